/*
 * Runs a companion whose lasting data live outside the object: its level in the companion record,
 * its HP and passive entries in the status table under valet_id, both looked up again on use. The
 * constructor makes or revives the table entry before anything reads HP or passives. HP writes go
 * through valet_set_hp, and release_from_battle settles the fall and refills the table, at the
 * latest from the destructor. Joining, leaving and crossing 1 HP raise the shared roster version.
 */
#include "battle/unit/valet_unit.h"

#include <algorithm>
#include <cfloat>
#include <climits>

#include "battle/btConfig.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/saved_record.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/condition_passives.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kChangedForm = 0x24000012;
constexpr std::uint32_t kValetFormBit = 0x08u;
constexpr std::uint8_t kSummonedKindBit = 0x04u;
constexpr std::int32_t kActivePassive = 91;
// The same number as kActivePassive: the passive that makes the companion active also supplies the
// rows hide_level() reads.
constexpr std::int32_t kHideKind = 91;
constexpr std::uint32_t kObjectFlag = 0x00020000u;
constexpr std::int32_t kValetReach = 3;

dvalet_record_t* companion_for_update(std::int32_t id) { return id != 0 ? find_companion_for_update(id) : nullptr; }

bool alive(double hp) { return hp >= 1.0; }

// Within `reach` cells of the valet, living.
bool within(const unit_t& valet, const unit_t& other, std::int32_t reach)
{
    // One is taken off the distance first, so a reach of 3 still accepts an area distance of 4.
    return other.stored_hp() >= 1.0 && area_distance(valet.area(), other.area()) - 1 <= reach;
}

}  // namespace

valet_unit_t::valet_unit_t(const unit_init_t& init)
    : npc_unit_t(init), valet_id(base_record != nullptr ? base_record->id : 0), summon_source_id(init.summon_source_id),
      chain_position(init.chain_position), chain_trailing(init.chain_devil),
      summoned(base_record != nullptr && (fields::unit_flag_byte(*base_record, 73) & kSummonedKindBit) != 0)
{
    ++valet_roster_version();
    status_t& status = status_instance().for_update();
    auto found = status.units.find(valet_id);
    if (found != status.units.end()) {
        double& hp = found->second.for_update().hp;
        // A companion stored at 0.4 HP joins with 1, one stored at 30 keeps its 30.
        hp = std::max(1.0, std::max(0.0, hp));
    } else {
        found = status.units.try_emplace(valet_id).first;
        if (dvalet_record_t* companion = companion_for_update(valet_id))
            clamp_exp_to_level(companion->levels, 0);
        // Means full health without knowing the maximum here: readers such as hp_of take the
        // smaller of stored and maximum HP.
        found->second.for_update().hp = DBL_MAX;
    }
    found->second.for_update().restore_value = summon_source_id;
    if (!in_battle) {
        in_battle = true;
        set_valet_active(valet_id, true);
    }
    // entries() hands out the passives of the table entry, so the form and the activity are
    // settled only once that entry exists.
    take_form_from_entries(kValetFormBit);
    active = has_passive(kActivePassive);
    shown_hide_level = 1.0;
    observer_state = active ? -1 : 1;
}

valet_unit_t::~valet_unit_t()
{
    // Safe to repeat after an earlier release: in_battle is then false, so fell keeps its first
    // answer. It has to run here, while virtual calls still reach this class.
    release_from_battle();
    ++valet_roster_version();
}

void valet_unit_t::save(tagged_writer_t& writer) const
{
    unit_t::save(writer);
    put_key(writer, saved_keys::valet);
    tagged_writer_t values = writer.begin_array();
    // The values carry no names, so their order is the format. The cast turns a chain position of
    // -2 into 4294967294.
    values.put_uint(static_cast<std::uint32_t>(chain_position));
    values.put_bool(chain_trailing);
    values.put_int(summon_source_id);
}

const level_record_t& valet_unit_t::level_record() const
{
    static const level_record_t none{1, 1, 0};
    return valet_id != 0 && companion_exists(valet_id) ? find_companion(valet_id).levels : none;
}

std::int32_t valet_unit_t::level_cap() const { return valet_max_level(); }

level_change_t valet_unit_t::set_level(std::int32_t level)
{
    dvalet_record_t* companion = companion_for_update(valet_id);
    if (companion == nullptr)
        return {};
    // Compared before set_level_capped runs, because that call works on the same record.
    const std::int32_t mode = level < companion->levels.level ? 1 : 0;
    const level_change_t change = set_level_capped(companion->levels, level, level_cap(), mode);
    // The passive sources are built from highest_level(), so a cache from before the change could
    // hold the wrong rows.
    if (change.kind == 2)
        release_caches();
    return change;
}

level_change_t valet_unit_t::gain_exp(std::int32_t delta)
{
    dvalet_record_t* companion = delta != 0 ? companion_for_update(valet_id) : nullptr;
    if (companion == nullptr)
        return {};
    // Summed in 64 bits: 2147483000 plus 1000 would overflow 32 bits and is held at INT32_MAX
    // instead, while a loss larger than the total stops at 0.
    const std::int64_t sum = std::int64_t{companion->levels.exp} + delta;
    const auto exp = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
    const level_change_t change = set_experience(companion->levels, exp, level_cap());
    if (change.kind == 2)
        release_caches();
    if (delta > 0)
        record_valet_best(valet_id);
    return change;
}

void valet_unit_t::normalize_level(std::int32_t mode)
{
    if (dvalet_record_t* companion = companion_for_update(valet_id))
        clamp_exp_to_level(companion->levels, mode);
}

unit_status_t* valet_unit_t::status_entry() const
{
    status_t& status = status_instance().get();
    const auto found = status.units.find(valet_id);
    return found != status.units.end() ? &found->second : nullptr;
}

unit_status_t& valet_unit_t::status_entry_for_update()
{
    // Unlike status_entry(), this creates the entry when the table has none.
    return status_instance().for_update().units[valet_id];
}

double valet_unit_t::stored_hp() const
{
    // Once fallen, the answer stays 0 even though release_from_battle has refilled the table for
    // the next battle.
    if (fell)
        return 0.0;
    const unit_status_t* entry = status_entry();
    return entry != nullptr ? std::max(0.0, const_cast<unit_status_t*>(entry)->get().hp) : 0.0;
}

bool valet_unit_t::valet_set_hp(double hp)
{
    const double before = stored_hp();
    double& stored = status_entry_for_update().for_update().hp;
    stored = hp_with_difficulty_floor(owner, hp == 0.0 ? DBL_MIN : hp);
    if (alive(before) != alive(stored_hp()))
        ++valet_roster_version();
    // True would tell callers such as unit_snapshot_t::set_hp to read the maximum again; storing
    // HP here does not call for that.
    return false;
}

bool valet_unit_t::set_stored_hp_capped(double hp, bool, double) { return valet_set_hp(hp); }

bool valet_unit_t::set_stored_hp(double hp, bool) { return valet_set_hp(hp); }

void valet_unit_t::release_from_battle()
{
    if (in_battle) {
        in_battle = false;
        fell = stored_hp() < 1.0;
    }
    erase_source_passives(entries_for_update(), kChangedForm);
    // Reads the HP before the refill below; the other way round, a release that has not set fell
    // would miss the fallen companion.
    if (stored_hp() < 1.0 && valet_id != 0)
        set_valet_active(valet_id, false);
    // Asks the table and not stored_hp(), which stays at 0 for a fallen companion whatever the
    // table holds.
    if (stored_unit_hp(valet_id) < 1.0)
        store_unit_hp(valet_id, DBL_MAX);
}

bool valet_unit_t::set_record(const info::unitinf_t* new_record, bool mark, std::uint8_t switch_byte)
{
    const bool marked = set_side_mark(kValetFormBit, mark);
    if (marked)
        release_caches();
    // The base call stands first, so that a changed mark cannot short-circuit it away.
    return unit_t::set_record(new_record, mark, switch_byte) || marked;
}

const passive_map_ptr& valet_unit_t::kept_sources()
{
    // Built once and kept until release_caches(); without a record the pointer stays empty and the
    // next call tries again.
    if (passive_source_cache_ || record == nullptr)
        return passive_source_cache_;
    const bool transformed = (hostile_byte(sides) & 0x04u) || (friendly_byte(sides) & 0x0Cu);
    ensure_valet_passive_map(passive_source_cache_, *record,
                             masterinf_entries_in_range(record->id, highest_level(), race_table_value()), transformed);
    return passive_source_cache_;
}

const passive_list_t* valet_unit_t::entries()
{
    static const passive_list_t none;
    unit_status_t* entry = status_entry();
    return entry != nullptr ? &entry->get().passives : &none;
}

passive_list_t& valet_unit_t::entries_for_update() { return status_entry_for_update().for_update().passives; }

void valet_unit_t::release_caches()
{
    passive_source_cache_.reset();
    npc_unit_t::release_caches();
}

std::int32_t valet_unit_t::race_table_value() { return valet_youriki_rank(valet_id); }

std::int32_t valet_unit_t::step_decision(bool forced)
{
    return decide_step(forced, [&] {
        // The weak pointer may have expired; then, or when the target is out of reach, the scan
        // below decides.
        if (const auto target = remembered_target.lock(); target && within(*this, *target, kValetReach))
            return true;
        for (const auto& [serial, unit] : owner->units)
            if (friendly_byte(unit->sides) == 0 && unit->record != nullptr &&
                !(fields::unit_flag_word(*unit->record) & kObjectFlag) && within(*this, *unit, kValetReach))
                return true;
        return false;
    });
}

double valet_unit_t::hide_level()
{
    if (!active || owner == nullptr)
        return 0.0;
    if (const auto player = owner->active_player(); player && player->has_passive(kBlindKind))
        return 0.0;
    double level = 0.0;
    // The largest row counts, not the sum: rows of 2 and 3 give 3, and negative ones leave the
    // level at 0.
    for (const auto& [row, count] : collect_passives(kHideKind))
        level = std::max(level, static_cast<double>(fields::passive_addend(*row)));
    return level;
}

std::shared_ptr<unit_t> valet_unit_t::prev_in_chain()
{
    return owner != nullptr ? owner->prev_chain_valet(*this, false, false) : nullptr;
}

std::shared_ptr<unit_t> valet_unit_t::next_in_chain(bool alive_only)
{
    return owner != nullptr ? owner->next_chain_valet(*this, alive_only) : nullptr;
}

}  // namespace rothmel::battle::unit
