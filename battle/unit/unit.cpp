/*
 * Gives a battle unit its area, its saved form, its holds and the values worked out from its
 * records and passives. Passive queries combine the unit's table by kind, its granted entries and
 * the field map; the statistics, the basic attack and the turn's advance build on them. The field
 * map and the attack stay cached until release_unit_caches, while the cached base statistics are
 * checked against level and sides at each request. Units share a field map through a weak pointer,
 * so changed field conditions reach a unit only after drop_shared_passive_map and a release of its
 * own caches.
 */
#include "battle/unit/unit.h"

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/unit/hold.h"
#include "battle/unit/saved_record.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_statistics.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/condition_passives.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kFieldConditionSource = 0x2400002F;
// Condition ids like this one are matched against the source of a granted entry by
// own_set_contains; the constants ending in Kind are passive kinds and go through has_passive and
// its relatives.
constexpr std::int32_t kSilenced = 0x24000005;
constexpr std::int32_t kChangedForm = 0x24000012;
constexpr std::int32_t kFormSwitch = 0x24000035;
constexpr std::int32_t kStatBonusKind = 1;
constexpr std::int32_t kAttackOverrideKind = 94;
constexpr std::int32_t kAttackConditionKind = 86;
constexpr std::int32_t kFallbackAttack = 0x22000001;
constexpr std::int32_t kBareAttack = 0x220000F1;
constexpr std::int32_t kIdListKind = 32;
constexpr std::int32_t kRecoveryKind = 56;
constexpr std::int32_t kAlternationKind = 28;
constexpr std::int32_t kHeldConditions = 0x24000009;
// Belongs to the friendly byte of sides. The same value in the hostile byte is the boss bit, so
// the byte has to be taken out before the test.
constexpr std::uint32_t kPartyBit = 0x02u;

// The master record's first band holding the level.
std::int32_t master_attack(const info::unitinf_t* record, std::int32_t highest)
{
    const info::masterinf_t* master = record != nullptr ? find_masterinf(&record->id) : nullptr;
    if (master == nullptr)
        return 0;
    // A band includes its low end but not its high end: with bands 1 to 10 and 10 to 20, level 10
    // takes the second. Entries with id 0 are passed over, and 0 comes back when no band fits.
    for (const masterinf_entry_t& entry : master->entries)
        if (entry.id != 0 && entry.low <= highest && highest < entry.high)
            return entry.id;
    return 0;
}

// Weak on purpose: the units hold the map, and it is freed once the last of them lets go.
std::weak_ptr<const field_passive_map_t>& last_field_map()
{
    static std::weak_ptr<const field_passive_map_t> map;
    return map;
}

const std::shared_ptr<const field_passive_map_t>& empty_field_map()
{
    static const auto map = std::make_shared<const field_passive_map_t>();
    return map;
}

// The map stores pointers to the table's rows, not copies, so it must not outlive the table. With
// field conditions off it stays empty.
std::shared_ptr<const field_passive_map_t> build_field_map(bool field_conditions)
{
    auto map = std::make_shared<field_passive_map_t>();
    if (field_conditions) {
        const auto [first, last] = find_passiveinf_range(kFieldConditionSource);
        for (const info::passiveinf_t* row = first; row != last; ++row)
            map->emplace(fields::passive_kind(*row), row);
    }
    return map;
}

// At least 1, also without a record, so that a unit's area never shrinks to nothing.
std::int32_t record_size(const info::unitinf_t* record)
{
    return record != nullptr ? std::max(1, fields::unit_size(*record)) : 1;
}

}  // namespace

// Units that already hold the map keep it until their own caches are released; only a unit asking
// without one gets the fresh map.
void drop_shared_passive_map() { last_field_map().reset(); }

stat_block_t finished_statistics(const stat_block_t& with_passives, const stat_block_t& adjustments)
{
    stat_block_t out = add_stat_blocks(with_passives, adjustments);
    // Only the maximum HP has a floor: a sum of -20 becomes 1, while the other statistics may stay
    // negative.
    out[0] = std::max(out[0], 1.0);
    return out;
}

// The area is computed from size, which works because size is declared before area_ and so is
// initialised first. The generator points at this object's own seeds, so a memberwise copy would
// go on drawing from the original's.
unit_t::unit_t(const unit_init_t& init)
    : object_t(init.owner, init.serial, init.record), size(record_size(init.record)), dir(init.dir),
      generator(&seeds), sides(init.sides), general(init.general), hold(init.hold),
      area_{{init.x, init.z}, {init.x + size, init.z + size}}, plain_controller_(init.plain_controller), ai_(init.ai),
      pc_(init.pc)
{
    seeds.low = init.seed_lo;
    seeds.high = init.seed_hi;
}

void unit_t::save(tagged_writer_t& writer) const
{
    object_t::save(writer);
    put_position(writer, area_.lo.x, area_.lo.z);
    put_key(writer, saved_keys::dir);
    writer.put_int(dir);
    put_key(writer, saved_keys::seeds);
    writer.put_uint64(seeds.state());
    put_key(writer, saved_keys::type);
    writer.put_uint(sides);
    put_key(writer, saved_keys::general);
    writer.begin_array().put_int(general);
    // Without a hold the key is left out altogether. Otherwise nine words follow in a fixed order:
    // the two serials, the direction, then three x and z pairs.
    if (!hold)
        return;
    put_key(writer, saved_keys::hug2);
    tagged_writer_t words = writer.begin_array();
    for (const std::int32_t word :
         {static_cast<std::int32_t>(hold->held.serial), static_cast<std::int32_t>(hold->holder.serial), hold->dir,
          hold->current.x, hold->current.z, hold->waypoint.x, hold->waypoint.z, hold->after_waypoint.x,
          hold->after_waypoint.z})
        words.put_int(word);
}

bool unit_t::relink(const serial_map_t& serials)
{
    // A live hold_link means the hold is already in force, so a second call changes nothing.
    if (!hold || !hold_link.expired())
        return false;
    // Saved serials may have been replaced on loading; one that is not in the map is taken as
    // unchanged.
    const auto mapped = [&](serial_t old) {
        const auto found = serials.find(old);
        return found != serials.end() ? found->second : old;
    };
    const serial_t holder = mapped(hold->holder.serial);
    const std::shared_ptr<unit_t> held = owner != nullptr ? owner->find_unit(mapped(hold->held.serial)) : nullptr;
    // The saved hold is dropped when its holder is another unit, when the held unit cannot be
    // found, or when the unit would hold itself.
    if (holder != serial || !held || held.get() == this) {
        drop_hold(*this);
        return false;
    }
    // A unit is held by one holder at most: the first restored keeps it.
    if (const std::shared_ptr<unit_t> other = lock_chain(*held); other && other.get() != this) {
        log_line_t("battle/unit/unit", __LINE__, log_line_t::error)
            << "saved unit held by two holders: the second hold dropped, holder " << serial;
        drop_hold(*this);
        return false;
    }
    restore_hold(*this, *held);
    return true;
}

void unit_t::move_to(stratum::horizontal_t position)
{
    // The area is replaced before the owner is told, so unit_moved already sees the new cells. A
    // unit of size 2 moved to (3, 5) gets the corners (3, 5) and (5, 7).
    area_ = {position, {position.x + size, position.z + size}};
    if (owner != nullptr)
        owner->unit_moved(*this);
}

std::int32_t unit_t::record_word() const { return record != nullptr ? fields::unit_record_word(*record) : 0; }

double unit_t::stored_hp_limited(double x) const { return unit::stored_hp_limited(stored_hp(), x); }

double unit_t::hp() { return hp_of(stored_hp(), max_hp()); }

bool unit_t::dying_at_max(double max_hp) { return is_dying_at(stored_hp(), max_hp, bt_config_double(26, 0.2)); }

stat_block_t unit_t::statistics()
{
    const stat_block_t base = base_statistics();
    // Passives and adjustments both work from the same base values, so they add up and do not
    // compound. Only the base is cached; the rest is worked out anew on each call.
    return finished_statistics(add_stat_blocks(base, passive_stat_bonus(base)), stat_adjustments_for(base));
}

stat_block_t unit_t::base_statistics()
{
    const std::int32_t now = level();
    // Level and sides are compared here, so a change of either needs no explicit reset. Changing
    // the current record does not matter, as growth is read from base_record.
    if (stat_cache_valid_ && stat_cache_level_ == now && stat_cache_sides_ == sides)
        return stat_cache_;
    const stat_block_t grown =
        base_record != nullptr ? stats_at_level(now, false, false, false, *base_record) : stat_block_t{};
    stat_cache_ = scale_statistics_by_level(sides, grown, now, level_scaling_t::from_config());
    stat_cache_level_ = now;
    stat_cache_sides_ = sides;
    stat_cache_valid_ = true;
    return stat_cache_;
}

stat_block_t unit_t::passive_stat_bonus(const stat_block_t& base)
{
    stat_block_t out{};
    if (!has_passive(kStatBonusKind))
        return out;
    for_each_passive(kStatBonusKind, [&](const info::passiveinf_t& row) {
        const std::int32_t index = fields::passive_param(row, 0);
        if (index >= 0 && index < static_cast<std::int32_t>(out.size())) {
            const auto i = static_cast<std::size_t>(index);
            // Shares are taken of the base, not of the running sum: two rows with factor 0.1 on a
            // base of 100 add 20, not 21.
            out[i] += base[i] * fields::passive_factor(row) + fields::passive_addend(row);
        }
        // Returning false keeps the walk going, so that every row of the kind is counted.
        return false;
    });
    return out;
}

const field_passive_map_t& unit_t::passive_map()
{
    if (field_passives_)
        return *field_passives_;
    // Objects get the empty map and so feel no field conditions. It is not published in
    // last_field_map, or other units would pick it up.
    if (record != nullptr && (fields::unit_flag_word(*record) & kFlagObject)) {
        field_passives_ = empty_field_map();
    } else if (auto shared = last_field_map().lock()) {
        field_passives_ = std::move(shared);
    } else {
        field_passives_ = build_field_map(owner != nullptr && owner->field_conditions.active);
        // The member must be set first: the shared pointer is weak and would not keep a new map
        // alive by itself.
        last_field_map() = field_passives_;
    }
    return *field_passives_;
}

bool unit_t::sources_contain(std::int32_t kind)
{
    const passive_map_ptr& kept = kept_sources();
    return kept && passive_map_contains(*kept, kind);
}

bool unit_t::has_passive(std::int32_t kind)
{
    const passive_list_t* granted = entries();
    if (granted != nullptr && (sources_contain(kind) || granted->contains(kind)))
        return true;
    return passive_map().contains(kind);
}

passive_counts_t unit_t::collect_passives(std::int32_t kind)
{
    const passive_map_ptr sources = passive_sources();
    const passive_map_t none;
    return count_passives(kind, sources ? *sources : none, entries(), &passive_map());
}

bool unit_t::for_each_passive(std::int32_t kind, passive_predicate_t predicate)
{
    // The local share keeps the table alive during the walk, even if the predicate makes the unit
    // drop its caches.
    const passive_map_ptr sources = passive_sources();
    const passive_map_t none;
    return any_passive(kind, sources ? *sources : none, entries(), &passive_map(), predicate);
}

bool unit_t::free_target() const
{
    return record != nullptr && (fields::unit_flag_word(*record) & kFlagObject) != 0;
}

// The object bit comes from the current record, the exemption from the base record. An object
// without a base record is blocked.
bool unit_t::action_blocked()
{
    constexpr std::size_t kActingObjectOffset = 69;
    constexpr std::uint8_t kActingObject = 0x40;
    return free_target() &&
           (base_record == nullptr || (fields::unit_flag_byte(*base_record, kActingObjectOffset) & kActingObject) == 0);
}

// Looks only at the granted entries and compares the id of their source, not the passive kind; the
// table by kind and the field map are not asked.
bool unit_t::own_set_contains(std::int32_t source)
{
    const passive_list_t* granted = entries();
    return granted != nullptr && std::any_of(granted->begin(), granted->end(),
                                             [&](const auto& entry) { return entry.second.id == source; });
}

const basic_attack_t& unit_t::attack_skill()
{
    // Only the presence of kind 94 is compared on each call. Another override row, or a new
    // highest level, shows up once the cache is dropped. The returned reference points into that
    // cache and must not be kept across a reset.
    const bool overridden = has_passive(kAttackOverrideKind);
    if (overridden != attack_cache_has_override_) {
        attack_cache_has_override_ = overridden;
        attack_cache_.reset();
    }
    if (attack_cache_)
        return *attack_cache_;
    std::int32_t requested = 0;
    // The first nonzero parameter wins: rows giving 0 and then 500 request 500. If all give 0, the
    // master record decides as if there were no override.
    if (overridden)
        for (const auto& [row, count] : collect_passives(kAttackOverrideKind))
            if ((requested = fields::passive_param(*row, 0)) != 0)
                break;
    if (requested == 0)
        requested = master_attack(record, highest_level());
    const info::skillinf_t* row = find_skillinf(requested);
    attack_cache_ = basic_attack_t{requested, row, row != nullptr ? fields::read_at<std::int32_t>(*row, 12) : kFallbackAttack};
    return *attack_cache_;
}

std::int32_t unit_t::attack_info_ex(attack_description_t& description)
{
    const info::skillinf_t* row = attack_skill().row;
    description.conditions = passives_if_flag(row);
    description.zero = 0;
    description.one = 1;
    // Without a row the description names kBareAttack, not the kFallbackAttack that attack_skill
    // stores as effective. With a row, both read the same word.
    if (row == nullptr) {
        description.flag = true;
        description.skill = kBareAttack;
        return 0;
    }
    description.flag = (fields::read_at<std::uint8_t>(*row, 84) & 0x40) != 0;
    description.skill = fields::read_at<std::int32_t>(*row, 12);
    return fields::read_at<std::int32_t>(*row, 16);
}

passive_counts_t unit_t::passives_if_flag(const info::skillinf_t* row)
{
    if (row == nullptr || !(fields::read_at<std::uint8_t>(*row, 78) & 0x20))
        return {};
    return collect_passives(kAttackConditionKind);
}

bool unit_t::set_record(const info::unitinf_t* new_record, bool, std::uint8_t switch_byte)
{
    bool changed = false;
    if (new_record != record) {
        record = new_record;
        changed = true;
    }
    if (switch_byte != record_switch) {
        record_switch = switch_byte;
        changed = true;
    }
    // Goes through the virtual release_caches, so a derived unit can drop its own derived state as
    // well.
    if (changed)
        release_caches();
    return changed;
}

void unit_t::release_caches() { release_unit_caches(); }

void unit_t::release_unit_caches()
{
    field_passives_.reset();
    attack_cache_.reset();
}

bool unit_t::set_side_mark(std::uint32_t mark_bits, bool mark)
{
    if (((sides & mark_bits) != 0) == mark)
        return false;
    // The flip is right because the test above found the mark in the opposite state: clearing
    // 0x0200 in 0x0201 leaves 0x0001. A mask of several bits must have them all set or all clear.
    sides ^= mark_bits;
    return true;
}

void unit_t::take_form_from_entries(std::uint32_t mark_bit)
{
    const std::uint8_t form_switch = own_set_contains(kFormSwitch) ? 1 : 0;
    if (own_set_contains(kChangedForm)) {
        sides |= mark_bit;
        set_record(base_record, true, form_switch);
    } else {
        sides &= ~mark_bit;
        if (form_switch)
            set_record(base_record, false, form_switch);
    }
}

void unit_t::collect_passive_32_ids(std::vector<std::int32_t>& ids)
{
    if (!has_passive(kIdListKind))
        return;
    // Ids are appended behind what the vector already holds, and duplicates stay: parameters 5 and
    // 0 on a row granted twice add 5 twice.
    for_each_passive(kIdListKind, [&](const info::passiveinf_t& row) {
        for (const int p : {0, 1})
            if (const std::int32_t id = fields::passive_param(row, p))
                ids.push_back(id);
        return false;
    });
}

std::unique_ptr<advance_conditions_result_t> unit_t::advance_conditions()
{
    auto result = std::make_unique<advance_conditions_result_t>();
    advance_unit_entries(*result);
    return result;
}

void unit_t::advance_unit_entries(advance_conditions_result_t& result)
{
    const passive_list_t* current = entries();
    if (current != nullptr && !current->empty()) {
        // These are read before the entries are advanced, so a condition that ends in this very
        // step still counts for it.
        const bool hold = own_set_contains(kHeldConditions);
        const bool half = (friendly_byte(sides) & kPartyBit) != 0;
        const passive_counts_t recovery = collect_passives(kRecoveryKind);
        // For units other than the player the report is null and extra_ids stays empty.
        std::vector<std::int32_t>* report = (friendly_byte(sides) & kPlayerSide) ? &result.extra_ids : nullptr;
        change_record_t change = tick_condition_passives(entries_for_update(), recovery, hold, half, report);
        result.changed = change.changed;
        result.ids_before = std::move(change.before);
    }
    // Runs even for a unit without entries, and after their advance. With a constant sign of 1 the
    // phase goes 0, 1, 0, 1; a sign of 0 sets it to 0 at once.
    const std::int32_t sign = passive_28_sign(*this);
    std::int32_t& phase = logic::controller_of(*this).slow_phase;
    phase = sign == 0 || phase != 0 ? 0 : sign;
}

std::int32_t unit_t::passive_28_counter()
{
    std::int32_t& phase = logic::controller_of(*this).slow_phase;
    // A phase of 0 stays 0 either way: most units are never slowed, and the pass asks each of them.
    if (phase != 0 && !has_passive(kAlternationKind))
        phase = 0;
    return phase;
}

logic::ai_t& unit_t::ai()
{
    if (!ai_)
        ai_ = std::make_shared<logic::ai_t>(*this);
    return *ai_;
}

logic::pc_t& unit_t::pc()
{
    if (!pc_)
        pc_ = std::make_shared<logic::pc_t>();
    return *pc_;
}

logic::log_t& unit_t::plain_controller()
{
    if (!plain_controller_)
        plain_controller_ = std::make_shared<logic::log_t>();
    return *plain_controller_;
}

// The controllers are shared, not duplicated, so their state carries over to the unit built from
// init. One not made yet stays null and is made on first request.
void unit_t::copy_controllers_to(unit_init_t& init) const
{
    init.plain_controller = plain_controller_;
    init.ai = ai_;
    init.pc = pc_;
}

bool unit_t::can_speak(std::int32_t occasion)
{
    // Occasions 16 and 17 skip the HP test, so they can be spoken below 1 HP. Occasion 22 is the
    // reverse: it needs the HP but ignores silence. Others need both.
    if (occasion == 16 || occasion == 17)
        return !own_set_contains(kSilenced);
    if (stored_hp() < 1.0)
        return false;
    if (occasion == 22)
        return true;
    return !own_set_contains(kSilenced);
}

std::vector<speech_entry_t> unit_t::speech_lines(std::int32_t occasion)
{
    std::vector<speech_entry_t> lines;
    append_speech_lines(lines, occasion);
    return lines;
}

bool unit_t::append_speech_lines(std::vector<speech_entry_t>& lines, std::int32_t occasion)
{
    // The record and its flag are tested before can_speak, which walks the entries. On false the
    // list is left as it was.
    if (record == nullptr || !(fields::unit_flag_word(*record) & kFlagSpeaks) || !can_speak(occasion))
        return false;
    lines.push_back({record->id, 0, occasion});
    return true;
}

}  // namespace rothmel::battle::unit
