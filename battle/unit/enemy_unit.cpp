/*
 * Keeps an enemy's own state (levels, HP, carried items, money and changed record) and converts it
 * to and from the saved byte form. A new enemy fills this state from its starting level, a loaded
 * one decodes it and reapplies its changed record. Later changes go through changed_record, which
 * marks the cached bytes stale, and save encodes again only then. Passive sources are cached
 * separately and must be released when the record or the transformed mark changes.
 */
#include "battle/unit/enemy_unit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/reseed.h"
#include "battle/unit/saved_record.h"
#include "battle/unit/unit_statistics.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::uint32_t kBossMark = 0x02u;
constexpr std::uint32_t kTransformedMark = 0x04u;
constexpr std::int32_t kActivePassive = 91;
constexpr double kFullHealthRequest = 99999.0;
constexpr std::int32_t kLongestNotice = 5;
constexpr std::string_view kSourcePath = "battle/unit/enemy_unit";
// The values one saved enemy state may hold: its eight words and a bag of items, many times over.
constexpr std::size_t kSavedEnemyNodeLimit = 4096;

// A missing record counts as having no flag.
bool has_flag(const info::unitinf_t* record, std::uint32_t flag)
{
    return record != nullptr && (fields::unit_flag_word(*record) & flag) != 0;
}

// Missing or unreadable values give the fallback without a log line, while a number out of range
// is logged and pulled to the nearer end: 0 becomes 1, and a value above the cap becomes the cap.
std::int32_t saved_level(const document_value_t* value, std::int32_t fallback, const char* what)
{
    const std::optional<std::int32_t> read = value != nullptr ? read_int(*value) : std::nullopt;
    if (!read)
        return fallback;
    if (*read < 1 || *read > kEnemyLevelCap) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "saved enemy " << what << " out of range: " << *read;
        return std::clamp(*read, 1, kEnemyLevelCap);
    }
    return *read;
}

// The shape tells the reader how many items there are: null for none, one flat array for a single
// item, an array of arrays for more. read_items looks at the first element to tell the last two
// apart, so both functions must change together.
void put_items(tagged_writer_t& writer, const std::deque<item_t>& items)
{
    if (items.empty()) {
        writer.put_null();
        return;
    }
    if (items.size() == 1) {
        tagged_writer_t single = writer.begin_array();
        serialize_item(single, items.front());
        return;
    }
    tagged_writer_t list = writer.begin_array();
    for (const item_t& item : items) {
        tagged_writer_t element = list.begin_array();
        serialize_item(element, item);
    }
}

// One item record (an array of scalars) or an array of them.
void read_items(const document_value_t& value, std::deque<item_t>& items)
{
    const document_value_t::array_t* elements = value.as_array();
    if (elements == nullptr)
        return;
    if (elements->empty() || elements->front().is_array()) {
        for (const document_value_t& element : *elements)
            if (const document_value_t::array_t* item = element.as_array())
                items.push_back(deserialize_item(*item));
        return;
    }
    items.push_back(deserialize_item(*elements));
}

}  // namespace

// The order of these writes is the format, as decode_enemy_record reads by position. A new value
// belongs at the end.
std::vector<std::uint8_t> encode_enemy_record(const enemy_record_t& record)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    root.put_int(record.levels.level);
    root.put_int(record.levels.best_level);
    root.put_double(record.hp);
    // Holds position 3, where the decoder looks for a single item id in states with fewer than six
    // values.
    root.put_int(0);
    root.put_int(record.changed_record_id);
    put_items(root, record.held_items);
    root.put_int(record.base_level);
    // Null keeps "never set" apart from an amount of 0: carried_money falls back to its rule only
    // for the former.
    if (record.money_set)
        root.put_int(record.money);
    else
        root.put_null();
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

enemy_record_t decode_enemy_record(const std::vector<std::uint8_t>& bytes)
{
    enemy_record_t record;
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    // The node limit bounds what one saved state can make the parser build; a failed parse yields
    // a default record.
    if (!parse_tagged_document_within(root, cursor, bytes.data() + bytes.size(), false, kSavedEnemyNodeLimit)) {
        log_line_t(kSourcePath, __LINE__, log_line_t::error) << "saved enemy state holds more values than any enemy's";
        return record;
    }
    const document_value_t::array_t* elements = root.as_array();
    if (elements == nullptr)
        return record;
    // Positions past the end give null, so shorter states load with the defaults for what they
    // lack.
    const auto at = [&](std::size_t i) { return i < elements->size() ? &(*elements)[i] : nullptr; };
    record.levels.level = saved_level(at(0), 1, "level");
    record.levels.best_level = saved_level(at(1), 1, "highest level");
    if (const document_value_t* hp = at(2)) {
        // A living enemy has HP above 0; any other saved value reads as absent: full health.
        const tagged_result_t<double> read = tagged_value_try_real(*hp);
        if (read.converted && std::isfinite(read.value) && read.value > 0.0)
            record.hp = read.value;
        else if (read.converted)
            log_line_t(kSourcePath, __LINE__, log_line_t::error) << "saved enemy HP is no number above 0";
    }
    if (const document_value_t* changed = at(4))
        record.changed_record_id = read_int(*changed).value_or(0);
    if (const document_value_t* items = at(5))
        read_items(*items, record.held_items);
    // Short states have no item list, so position 3 may name one carried item by its id. An id
    // without a record adds nothing.
    if (elements->size() < 6) {
        const std::int32_t single = at(3) != nullptr ? read_int(*at(3)).value_or(0) : 0;
        if (single != 0)
            if (const info::unitinf_t* item = find_unitinf(single))
                record.held_items.push_back(make_carried_item(*item));
    }
    // Without a saved base level the current one stands in, so the level must already be read.
    record.base_level = saved_level(at(6), record.levels.level, "base level");
    if (const document_value_t* money = at(7))
        if (const std::optional<std::int32_t> amount = read_int(*money)) {
            record.money = *amount;
            record.money_set = true;
        }
    // Runs last because the experience is fitted to the levels read above.
    clamp_exp_to_level(record.levels, 0);
    return record;
}

// The item keeps a pointer to the record, which must outlive it. Types 7 to 9 are marked
// individual and get no stack count; others start as a stack of one.
item_t make_carried_item(const info::unitinf_t& record)
{
    item_t item;
    item.id = record.id;
    item.info = &record;
    if (record.type >= 7 && record.type <= 9)
        item.flags = item_flags::individual;
    else
        item.stack.count = 1;
    return item;
}

enemy_unit_t::enemy_unit_t(const unit_init_t& init) : npc_unit_t(init)
{
    if (init.fresh) {
        reseed();
        record_.base_level = init.initial_level;
        // The level is set before the HP is taken from the unit's maximum, so a new enemy starts
        // with the full HP of its starting level.
        set_level_capped(record_.levels, init.initial_level, kEnemyLevelCap, 0);
        record_.hp = unit_max_hp();
        add_initial_item();
    } else {
        restore_record(init.saved_state);
    }
    active = has_passive(kActivePassive);
    shown_hide_level = 1.0;
    observer_state = active ? -1 : 1;
}

void enemy_unit_t::restore_record(const std::vector<std::uint8_t>& saved)
{
    record_ = decode_enemy_record(saved);
    if (record_.changed_record_id != 0)
        if (const info::unitinf_t* changed = find_unitinf(record_.changed_record_id))
            unit_t::set_record(changed, false, record_switch);
    // The full-health marker of a record saved without HP: the unit's maximum.
    if (record_.hp == DBL_MAX)
        record_.hp = unit_max_hp();
}

void enemy_unit_t::save(tagged_writer_t& writer) const
{
    unit_t::save(writer);
    // The bytes are reused until changed_record marks them stale. A write to record_ that bypasses
    // it after a save would be missing from the next one.
    if (!saved_state_valid_) {
        saved_state_ = encode_enemy_record(record_);
        saved_state_valid_ = true;
    }
    put_key(writer, saved_keys::npc);
    writer.put_binary(saved_state_.data(), saved_state_.data() + saved_state_.size());
}

void enemy_unit_t::add_initial_item()
{
    // These exclusions come before the draws, so an enemy that can get no item takes nothing from
    // the battle's random sequence. The null test on owner also guards the use of it below.
    if ((hostile_byte(sides) & (kBossMark | kTransformedMark)) || (friendly_byte(sides) & 0x0Cu) ||
        has_flag(base_record, kFlagNoInitialItem) || has_flag(record, kFlagObject) || owner == nullptr)
        return;
    if (!xorshift64_chance(owner->random, bt_config_double(127, 0.0)))
        return;
    const std::int32_t id = pick_weighted_tuning_value(false, owner->random);
    if (id == 0)
        return;
    if (const info::unitinf_t* item_record = find_unitinf(id))
        record_.held_items.push_front(make_carried_item(*item_record));
}

// The cached bytes are marked stale when the reference is handed out, not when it is written, so
// do not keep the reference across a save.
enemy_record_t& enemy_unit_t::changed_record()
{
    saved_state_valid_ = false;
    return record_;
}

level_change_t enemy_unit_t::set_level(std::int32_t level)
{
    enemy_record_t& r = changed_record();
    const std::int32_t old_level = r.levels.level;
    if (level == old_level)
        return {};
    const level_change_t change = set_level_capped(r.levels, level, kEnemyLevelCap, level < old_level ? 1 : 0);
    // The base level moves by what was really gained or lost. Example: level 10 with base 8,
    // raised to 12, gives base 10; if the cap stops the level at 11, the base becomes 9.
    r.base_level += r.levels.level - old_level;
    if (change.kind == 2)
        release_caches();
    return change;
}

double enemy_unit_t::max_hp_of(const stat_block_t& statistics)
{
    if (has_flag(record, kFlagObject))
        return has_flag(record, kFlagFixedHp) ? 1.0 : statistics[0];
    // Stored HP above the statistic raises the maximum: a statistic of 120 with 150 stored gives
    // 150. Objects are handled above and do not get this.
    return std::max(statistics[0], record_.hp);
}

double enemy_unit_t::nominal_max_hp() { return has_flag(record, kFlagFixedHp) ? 1.0 : unit_max_hp(); }

// Returns true when the HP now stored lies above the cap. Example with cap 100 and 40 stored: a
// request of 130 stores 100 and returns false with clamp_heal, but stores 130 and returns true
// without it.
bool enemy_unit_t::set_stored_hp_capped(double hp, bool clamp_heal, double cap)
{
    enemy_record_t& r = changed_record();
    if (hp >= kFullHealthRequest)
        hp = cap;
    // Only a rise is limited; a decrease is stored as asked. Records with fixed HP skip the limit.
    if (clamp_heal && hp > r.hp && !has_flag(record, kFlagFixedHp)) {
        r.hp = std::min(cap, hp);
        return false;
    }
    r.hp = hp;
    return cap < hp;
}

bool enemy_unit_t::set_stored_hp(double hp, bool clamp_heal) { return set_stored_hp_capped(hp, clamp_heal, max_hp()); }

bool enemy_unit_t::dying_at_max(double max_hp)
{
    if (hostile_byte(sides) & kBossMark)
        return unit_t::dying_at_max(max_hp);
    const double stored = stored_hp();
    if (stored < 1.0)
        return true;
    // The maximum is at least 1, which keeps the division valid, and stored HP above it counts as
    // a ratio of 1. Example: 20 of 100 gives 0.2, which is dying when the threshold is 0.2 or
    // higher.
    const double m = std::max(1.0, max_hp);
    const double ratio = std::min(stored, m) / m;
    return enemy_dying_threshold(level(), bt_config_double(28, 0.1), bt_config_double(29, 0.4)) >= ratio;
}

// Built on first use and kept until release_caches. The result depends on the record, the highest
// level and the side marks, so code that changes one of these has to release it. Without a record
// the empty pointer is returned.
const passive_map_ptr& enemy_unit_t::kept_sources()
{
    if (passive_source_cache_ || record == nullptr)
        return passive_source_cache_;
    const bool transformed = (hostile_byte(sides) & kTransformedMark) || (friendly_byte(sides) & 0x0Cu);
    ensure_passive_map(passive_source_cache_, *record, masterinf_entries_in_range(record->id, highest_level(), 0),
                       transformed);
    return passive_source_cache_;
}

passive_list_t& enemy_unit_t::entries_for_update() { return changed_record().entries; }

bool enemy_unit_t::set_record(const info::unitinf_t* new_record, bool mark, std::uint8_t switch_byte)
{
    bool changed = unit_t::set_record(new_record, mark, switch_byte);
    // The shift turns 0x04 into 0x0400, its place in the whole side word. A change of the mark
    // alone also counts as a change, because kept_sources builds a different map for it.
    if (set_side_mark(kTransformedMark << 8, mark)) {
        release_caches();
        changed = true;
    }
    if (!changed)
        return false;
    const std::int32_t current = record != nullptr ? record->id : 0;
    // 0 stands for the enemy's own record, so restore_record then makes no switch.
    changed_record().changed_record_id = race() == current ? 0 : current;
    return true;
}

void enemy_unit_t::release_caches()
{
    passive_source_cache_.reset();
    npc_unit_t::release_caches();
}

std::int32_t enemy_unit_t::step_decision(bool forced)
{
    return decide_step(forced, [&] {
        const std::shared_ptr<player_unit_t> player = owner->active_player();
        if (!player || player->stored_hp() < 1.0)
            return false;
        // The tuning value can shorten the reach but not take it past 5.
        const std::int32_t reach = std::min(kLongestNotice, bt_config_int(83, 3));
        // One is taken off the distance, so a reach of 3 still notices a player at distance 4.
        return area_distance(area(), player->area()) - 1 <= reach;
    });
}

bool enemy_unit_t::is_present() const
{
    if (is_hidden())
        return false;
    // With bit 0x01 set the unit counts as present wherever it is; otherwise its area must start
    // at a column of 0 or more.
    return (hostile_byte(sides) & 0x01u) != 0 || area().lo.x >= 0;
}

void enemy_unit_t::reseed()
{
    // Other enemies keep the seeds they have.
    if (!(hostile_byte(sides) & kBossMark))
        return;
    unit::reseed(seeds);
    logic::ai_t& controller = ai();
    for (Xorshift::xorshift_t<64>* engine :
         {&controller.move_engine, &controller.pick_engine, &controller.action_engine, &controller.skill_engine})
        unit::reseed(*engine);
    // This engine is optional, unlike the four above, so it is tested first.
    if (controller.attack_engine)
        unit::reseed(*controller.attack_engine);
}

void enemy_unit_t::give_item(const item_t& item)
{
    if (item.id == 0)
        return;
    item_t copy = item;
    // The word is cleared in the copy, and the caller's item stays as it is.
    if (copy.individual())
        copy.words[0] = 0;
    // New items go to the front, so take_held_item, which searches from there, finds the latest
    // match first.
    changed_record().held_items.push_front(copy);
}

bool enemy_unit_t::any_saved_entry(const item_predicate_t& predicate) const
{
    return std::any_of(record_.held_items.begin(), record_.held_items.end(), predicate);
}

// The predicate may alter the items, so the saved bytes are marked stale even when it returns
// false throughout. The walk stops at the first true, and later items are not visited.
bool enemy_unit_t::any_saved_entry_for_update(const item_update_t& predicate)
{
    auto& items = changed_record().held_items;
    return std::any_of(items.begin(), items.end(), predicate);
}

item_t enemy_unit_t::take_held_item(const item_predicate_t& predicate)
{
    auto& items = changed_record().held_items;
    const auto found = std::find_if(items.begin(), items.end(), predicate);
    if (found == items.end())
        return {};
    // The item is copied out before erase, which destroys the one in the bag. Without a match the
    // caller gets a default item.
    item_t taken = *found;
    items.erase(found);
    return taken;
}

std::deque<item_t> enemy_unit_t::take_held_items() { return std::exchange(changed_record().held_items, {}); }

// An amount once set decides, with a negative one read as 0. Until then the rule gives the amount
// for the enemy's level, or 0 without a rule.
std::int32_t enemy_unit_t::carried_money(const cost_rule_t* take_rule) const
{
    if (record_.money_set)
        return std::max(0, record_.money);
    return take_rule != nullptr ? take_rule->evaluate(level()) : 0;
}

std::int32_t enemy_unit_t::add_money(std::int32_t amount)
{
    const std::int32_t before = record_.money_set ? std::max(0, record_.money) : 0;
    if (amount < 0)
        return 0;
    // The sum is formed in 64 bits and stops at INT_MAX. The return value is what was really
    // added: with 10 left to the limit, adding 50 returns 10.
    const auto after = static_cast<std::int32_t>(std::min<std::int64_t>(INT_MAX, std::int64_t{before} + amount));
    if (after > before) {
        enemy_record_t& r = changed_record();
        r.money = after;
        r.money_set = true;
    }
    return after - before;
}

std::int32_t enemy_unit_t::take_money(const cost_rule_t* take_rule, std::int32_t amount)
{
    if (take_rule == nullptr)
        return 0;
    const std::int32_t limit = take_rule->evaluate(level());
    const std::int32_t carried = carried_money(take_rule);
    // The rule's value is both the most one call takes and the amount carried when none was set.
    // Example with a rule value of 30: from 100 set, a request for 50 takes 30 and leaves 70; with
    // none set, it takes 30 and leaves 0.
    const std::int32_t left = std::max(0, carried - std::min(std::max(0, amount), limit));
    if (left < carried) {
        enemy_record_t& r = changed_record();
        r.money = left;
        // Marking the amount as set keeps a later call from reading the rule's value again after
        // the money is gone.
        r.money_set = true;
    }
    return carried - left;
}

std::int32_t enemy_unit_t::take_all_money()
{
    if (!record_.money_set || record_.money <= 0)
        return 0;
    // money_set stays true, so the enemy then carries 0 and does not return to the rule's amount.
    return std::exchange(changed_record().money, 0);
}

}  // namespace rothmel::battle::unit
