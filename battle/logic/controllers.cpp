/*
 * Builds the controllers' random engines, clears their flags for each turn and keeps their lists
 * of cells in order. Engines are copies of the unit's seeds advanced by different counts, 0 to 3
 * in the ai_t constructor and 4 for the one made on demand, so the seeds themselves do not change.
 * Moves reach the lists through record_footprints and record_cell, which hold the limits, while
 * fill_memory appends without one.
 */
#include "battle/logic/controllers.h"

#include <algorithm>
#include <vector>

#include "battle/battle_system.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/saved_record.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kPartyMember = 0x02u;
constexpr std::int32_t kListedIdKind = 84;

void append_if_absent(cell_list_t& list, std::int32_t cell)
{
    if (std::find(list.begin(), list.end(), cell) == list.end())
        list.push_back(cell);
}

Xorshift::xorshift_t<64> engine_after(const Xorshift::xorshift_t<64>& seeds, std::uint64_t steps)
{
    Xorshift::xorshift_t<64> engine = seeds;
    engine.discard(steps);
    return engine;
}

// The ids of the unit table between both bounds: walked over the sorted table, so that a wide
// range costs no more than the table.
void append_unit_ids_in(std::vector<std::int32_t>& ids, std::int32_t first, std::int32_t last)
{
    // Both bounds are included: 10 to 20 over table ids 8, 10, 15 and 21 adds 10 and 15. A
    // reversed range adds nothing.
    if (first > last)
        return;
    const info::unitinf_t* begin = tables::btUnit.begin();
    const info::unitinf_t* end = tables::btUnit.end();
    const auto by_id = [](const info::unitinf_t& record, std::int32_t id) { return record.id < id; };
    for (const info::unitinf_t* record = std::lower_bound(begin, end, first, by_id);
         record != end && record->id <= last; ++record)
        ids.push_back(record->id);
}

}  // namespace

void record_cell(cell_list_t& list, std::int32_t cell, std::size_t limit)
{
    if (list.empty()) {
        list.push_back(cell);
        return;
    }
    if (list.front() == cell || cell == -1)
        return;
    // Drops the placeholder that an empty list accepted as its first entry; a -1 further back
    // stays.
    if (list.front() == -1)
        list.erase(list.begin());
    // Recording 3 in 5, 8, 3 gives 3, 5, 8: the cell moves to the front and the length is
    // unchanged.
    list.erase(std::remove(list.begin(), list.end(), cell), list.end());
    list.insert(list.begin(), cell);
    if (list.size() > limit)
        list.resize(limit);
}

void record_footprints(log_t& controller, std::int32_t turn, std::int32_t new_cell, std::int32_t old_cell)
{
    if (controller.history_reset_turn == turn) {
        // The mark is used up here, so a second move in the same turn adds to the new trail and
        // does not clear it again.
        controller.history_reset_turn = -1;
        controller.history_reset_at = turn;
        controller.history.clear();
    } else {
        // The old cell goes in first so that the new one ends up in front: a move from 4 to 5
        // leaves 5, 4 at the head.
        record_cell(controller.history, old_cell, kHistoryLimit);
        controller.moved = true;
    }
    record_cell(controller.history, new_cell, kHistoryLimit);
    controller.moved = true;
}

std::int32_t next_tagged_int_or(saved_cursor_t& cursor, std::int32_t fallback)
{
    if (cursor.current == cursor.end)
        return fallback;
    return unit::read_int(*cursor.current++).value_or(fallback);
}

void log_t::reset_turn() { moved = false; }

ai_t::ai_t(const unit::unit_t& unit)
    : move_engine(unit.seeds), pick_engine(engine_after(unit.seeds, 1)), action_engine(engine_after(unit.seeds, 2)),
      skill_engine(engine_after(unit.seeds, 3))
{
    if (unit::friendly_byte(unit.sides) & kPartyMember) {
        const dung2_t& counters = dung2_instance();
        // One below the counters, so the stamps differ from the current counts from the start.
        turn_stamp_a = counters.change_count - 1;
        turn_stamp_b = counters.turn_count - 1;
    }
}

void ai_t::reset_turn()
{
    log_t::reset_turn();
    acted = false;
    passed = false;
    passed_round = false;
    held = false;
    no_extra_action = false;
}

void ai_t::fill_memory(const stratum::floor_t& floor, stratum::horizontal_t position)
{
    for (std::int32_t d = 0; d < 8; ++d) {
        const stratum::horizontal_t offset = stratum::dir_offset(d);
        // The 64-bit sums cannot overflow. The bounds are tested per axis because x = -1, z = 2 on
        // a floor 10 wide would otherwise become cell 19, the end of the row before.
        const std::int64_t x = std::int64_t{position.x} + offset.x, z = std::int64_t{position.z} + offset.z;
        const bool inside = x >= 0 && z >= 0 && x < floor.width() && z < floor.height();
        append_if_absent(history, inside ? static_cast<std::int32_t>(x + z * floor.width()) : -1);
    }
    for (std::int32_t room = 0; room < floor.room_count(); ++room)
        for (const stratum::grid_no exit : floor.room_cells(room))
            append_if_absent(exit_memory, exit);
    goal_cell = -1;
}

Xorshift::xorshift_t<64>& controller_engine(log_t& controller, const unit::unit_t& unit)
{
    if (!controller.engine)
        controller.engine = std::make_shared<Xorshift::xorshift_t<64>>(engine_after(unit.seeds, 4));
    return *controller.engine;
}

log_t& controller_of(unit::unit_t& unit) { return unit.controller(); }

void mark_party_moved(system_t& system)
{
    for (const auto& [serial, unit] : system.units)
        if (dynamic_cast<unit::enemy_unit_t*>(unit.get()) != nullptr)
            unit->ai().party_moved = true;
}

listed_id_roll_t roll_listed_id(unit::unit_t& unit)
{
    listed_id_roll_t roll{unit.seeds, 0};
    std::vector<std::int32_t> ids;
    // Ranges that overlap list an id more than once, which makes it likelier to be drawn.
    for (const auto& [row, count] : unit.collect_passives(kListedIdKind))
        append_unit_ids_in(ids, fields::passive_param(*row, 0), fields::passive_param(*row, 1));
    if (ids.empty())
        return roll;
    const std::uint32_t draw = roll.state.next();
    // A draw of 17 over five ids takes index 2.
    roll.id = ids[draw % ids.size()];
    return roll;
}

}  // namespace rothmel::battle::logic
