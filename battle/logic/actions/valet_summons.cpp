/*
 * Carries out three companion summons as a step that runs before the targets are computed: each
 * settles which kinds come, then hands a filled entry to add_valet_unit along with the target
 * list. The two replacing summons share one order: collect the present companions, check that the
 * newcomer could enter and find room as if they were gone, dismiss them, and only then add. The
 * random one dismisses nobody and draws from the collection with a stored dungeon seed. A false
 * result means that nobody was brought in.
 */
#include "battle/logic/actions/valet_summons.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/logic/actions/valet_entries.h"
#include "battle/logic/actions/valet_leaves.h"
#include "battle/support/chain_scans.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/text/battle_message.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kNoValetFloorLine = 236;
constexpr std::int32_t kGuardianPassive = 131;
constexpr std::uint8_t kSummonedKind = 0x04;  // byte 73 of the btUnit row
constexpr std::int32_t kRowIdBit = 0x00800000;
constexpr std::int32_t kPickFromList = -1;
constexpr std::int32_t kNoCellCheck = 0;      // the placement test of the cells alone

// The present companions the summons replace: every chain member but the guardians, standing or
// not.
unit_list_t present_valets(system_t& system)
{
    unit_list_t valets;
    chain_collect_shared(system, valets);
    // Null entries go as well, so callers may dereference every element, front() included, without
    // a test. A guardian dropped here is not treated as leaving, so the cells it covers still
    // count as taken in room_after_leaving.
    std::erase_if(valets, [](const unit_ptr& valet) { return valet == nullptr || valet->has_passive(kGuardianPassive); });
    return valets;
}

void say_no_valet_floor(act::action_t& order, std::int32_t kind)
{
    bttext_message_t message = bttext_plain_text(kNoValetFloorLine, 0);
    bttext_put_unit(message, kind);
    log_text_t line(std::u16string_view(message.text));
    push_show_log_taken<5>(order, line);
}

// Whether a companion of the kind will find a cell near the area once the leaving companions are
// gone: open cells that no other unit covers, within the spiral the placement searches.
bool room_after_leaving(system_t& system, const stratum::both_edge_t& near, std::int32_t dir, std::int32_t kind,
                        const unit_list_t& leaving)
{
    const info::unitinf_t* row = find_unitinf(kind);
    // The side length in cells comes from the unit row; a missing row or a value below 1 counts as
    // one cell, so the rectangle tested below is never empty.
    const std::int32_t size = row != nullptr ? std::max(1, fields::read_at<std::int32_t>(*row, 16)) : 1;
    const auto passable = [&](stratum::horizontal_t p) {
        if (!is_rect_passable(system, p, kind, size, kNoCellCheck, false, nullptr))
            return false;
        // The upper edge is exclusive: size 2 tried at (3, 5) ends at (5, 7) and covers x 3 and 4,
        // z 5 and 6.
        const stratum::both_edge_t rect{p, {p.x + size, p.z + size}};
        // The leaving units still stand on the floor at this moment, so they have to be skipped by
        // hand. They are matched by pointer, which means the list must hold the same shared
        // objects as system.units.
        for (const auto& [serial, unit] : system.units)
            if (unit != nullptr && cells_overlap(unit->area(), rect) && std::ranges::find(leaving, unit) == leaving.end())
                return false;
        return true;
    };
    return find_free_cell_near(near.lo, dir, passable, 0, std::nullopt).found;
}

// The companion may come once the present ones are gone; asked before they are sent away, so that
// a summon that cannot place its companion does not leave the party without any.
bool may_replace(system_t& system, const unit::unit_t& user, std::int32_t kind, const unit_list_t& leaving)
{
    return can_enter_valet(system, kind, leaving) && room_after_leaving(system, user.area(), user.dir, kind, leaving);
}

void keep_summon_anchor(act::action_t& order, const unit::unit_t& valet)
{
    order.summon_anchor = valet.area();
}

// The kind's collection record takes the level record when its kind is a summoned one: 1; -1 for
// other kinds; 0 without a record.
std::int32_t set_summoned_valet_level(std::int32_t kind, const level_record_t& levels)
{
    dvalet_record_t* record = find_companion_for_update(kind);
    if (record == nullptr)
        return 0;
    const info::unitinf_t* row = find_unitinf(kind);
    // Kinds without the summoned bit keep the level their record has; a missing unit row is
    // treated the same way.
    if (row == nullptr || (fields::unit_flag_byte(*row, 73) & kSummonedKind) == 0)
        return -1;
    assign_level_record(*record, levels);
    return 1;
}

}  // namespace

bool recallable_valet(unit::unit_t& valet)
{
    // HP below 1 counts as fallen. A fallen companion is thus never recalled, but it stays in the
    // list of present ones that a fixed summon replaces.
    if (valet.stored_hp() < 1.0)
        return false;
    const auto* companion = dynamic_cast<const unit::valet_unit_t*>(&valet);
    // The pointer cast gives null for a unit of another class, which can then qualify only through
    // the passive.
    return (companion != nullptr && companion->summoned) || valet.has_passive(kSuccessorPassive);
}

bool summon_t::global_before_compute(target_list& targets)
{
    // Cleared first, so that a summon refused further down leaves no targets behind.
    targets.clear();
    // The kind the player chose with the use.
    const std::int32_t kind = skill_use->user_value;
    if (no_valet_floor() != 0) {
        say_no_valet_floor(*order, kind);
        return false;
    }
    const unit_list_t present = present_valets(*system);
    unit::unit_t& summoner = *user->unit;
    if (!may_replace(*system, summoner, kind, present))
        return false;
    // From here on the old companions are sent away even if add_valet_unit then returns null,
    // which is why may_replace has to pass first.
    dismiss_valets(*system, *order, present, false);
    valet_entry_t entry;
    entry.kind = kind;
    entry.position = summoner.area();
    const unit::valet_unit_t* valet = add_valet_unit(*order, targets, *system, entry, 0);
    if (valet == nullptr)
        return false;
    keep_summon_anchor(*order, *valet);
    return true;
}

// A kind written in the row is taken as it is, 0 included; only -1 leads to a draw from the
// deliverable list.
std::int32_t s_summon_t::chosen_kind()
{
    const std::int32_t kind = param_word(0);
    if (kind != kPickFromList)
        return kind;
    // The list is looked up by the skill id with bit 0x00800000 removed, so the ids 0x00800005 and
    // 5 lead to the same list.
    const deliverable_units_t list = deliverable_list(bt_param_lookup(effect->id & ~kRowIdBit), 0);
    return list.entries.empty() ? kind : draw_valet_kind(list.entries);
}

// Picks the level the summoned kind gets. A nonzero third parameter outranks the type of the user
// and takes the player's stored levels, provided there is an active player; otherwise a companion
// passes on its own record, a player the stored one, and other units get a record built from their
// plain level.
level_record_t s_summon_t::summon_level_record()
{
    unit::unit_t& summoner = *user->unit;
    if (param_word(2) != 0 && system->active_player() != nullptr)
        return store_sections().pc.get();
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&summoner))
        return valet->level_record();
    if (dynamic_cast<const unit::player_unit_t*>(&summoner) != nullptr)
        return store_sections().pc.get();
    return make_level_record(summoner.level());
}

bool s_summon_t::global_before_compute(target_list& targets)
{
    targets.clear();
    unit_list_t present = present_valets(*system);
    unit_list_t recalled = present;
    std::erase_if(recalled, [](const unit_ptr& valet) { return !recallable_valet(*valet); });
    // One recallable companion is enough to turn the use into a recall: only the recallable ones
    // leave, nobody comes, and the result is true with an empty target list. With two summoned
    // companions of which one has fallen, the standing one leaves and the fallen one stays.
    if (!recalled.empty()) {
        dismiss_valets(*system, *order, recalled, false);
        return true;
    }
    const std::int32_t kind = chosen_kind();
    // Kind 0 ends the use without a message and with the present companions untouched.
    if (kind == 0)
        return false;
    if (no_valet_floor() != 0) {
        say_no_valet_floor(*order, kind);
        return false;
    }
    valet_entry_t entry;
    entry.kind = kind;
    entry.source_id = effect->id;
    entry.position = user->unit->area();
    entry.id = 0;
    // The newcomer takes over the record id and the cell of the first present companion. Both are
    // read before the dismissal below; with nobody present the id is 0 and spawn_cell keeps its
    // default.
    if (!present.empty()) {
        const unit::unit_t& previous = *present.front();
        entry.id = previous.record != nullptr ? previous.record->id : 0;
        entry.spawn_cell = previous.position();
    }
    // The result is not looked at: a kind that has no record, or is not a summoned one, goes on
    // without a level change.
    set_summoned_valet_level(kind, summon_level_record());
    if (!may_replace(*system, *user->unit, kind, present))
        return false;
    dismiss_valets(*system, *order, present, true);
    unit::unit_snapshot_t* snapshot = nullptr;
    unit::valet_unit_t* valet = add_valet_unit(*order, targets, *system, entry, param_word(2) != 0 ? 2 : 1, &snapshot);
    if (valet == nullptr)
        return false;
    // An id without a condition row adds no condition and does not fail the summon. The condition
    // itself does not depend on the snapshot, only its presentation in the order does.
    if (const info::conditioninf_t* condition = find_conditioninf(param_word(1))) {
        const condition_change_t change = put_condition(*user->unit, *valet, *condition, 0, kDurationFromTable, 0);
        if (snapshot != nullptr)
            present_condition_change(*order, std::nullopt, *snapshot, *condition, change.before, false);
    }
    keep_summon_anchor(*order, *valet);
    return true;
}

bool r_summon_t::global_before_compute(target_list& targets)
{
    std::vector<std::int32_t> candidates;
    // A record kept apart from the collection's summons leaves on the next reset.
    for (const auto& [kind, record] : dvalet_section())
        if (!record.leaves_on_reset && fighting_valet(*system, kind) == nullptr)
            candidates.push_back(kind);
    touch_seeds();
    // The shuffle runs on a local generator started from the stored word, read before that word is
    // stepped. The stored seed therefore moves by one step per use, however many numbers the
    // shuffle draws, and also when there are no candidates.
    xorshift32_t copy(dungeon_instance().get().words[seed_position(seed_role_t::valets)]);
    step_seed(seed_role_t::valets);
    shuffle_range(copy, candidates.begin(), candidates.end());
    if (candidates.empty())
        return false;
    const std::int32_t condition_id = param_word(1);
    const info::conditioninf_t* condition = condition_id != 0 ? find_conditioninf(condition_id) : nullptr;
    // Set once there is at least one candidate, before it is known whether anyone can be placed.
    set_summon_flag(dungeon_instance().for_update(), true);
    const std::int32_t wanted = param_word(0);
    std::int32_t brought = 0;
    while (brought < wanted && !candidates.empty()) {
        valet_entry_t entry;
        entry.kind = candidates.back();
        entry.source_id = effect->id;
        entry.position = user->unit->area();
        entry.id = 1;
        // Removed before the attempt, so a kind that cannot be added is not tried again and the
        // loop ends. With 2 wanted and three candidates left, a failure of the first still lets
        // the other two come.
        candidates.pop_back();
        unit::valet_unit_t* valet = add_valet_unit(*order, targets, *system, entry, 0);
        if (valet == nullptr)
            continue;
        if (condition != nullptr)
            put_condition(*user->unit, *valet, *condition, 0, param_word(2), 0);
        ++brought;
    }
    // Partial success counts: 1 brought of 3 wanted is true. A wanted count of 0 or less never
    // enters the loop and gives false.
    return brought != 0;
}

}  // namespace rothmel::battle::logic
