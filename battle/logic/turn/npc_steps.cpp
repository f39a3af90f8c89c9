/*
 * Carries out single-cell steps and picks the first possible one from a list of candidates.
 * step_unit asks choose_direction for the final direction, moves and turns the unit, and only then
 * builds the move order, which reads the new position and facing. At most one deviation applies to
 * a step: confusion, then veering, then the side step. try_steps tests candidates in list order
 * and hands the first passable one to step_unit, so the deviation comes after the test. Random
 * choices draw on the movement seeds or on the unit's own move engine.
 */
#include "battle/logic/turn/npc_steps.h"

#include <cassert>
#include <limits>
#include <memory>
#include <utility>

#include "app/settings_values.h"
#include "base/random.h"
#include "battle/act/move.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/support/cell_passing.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/lower.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_hp_changes.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kConfusedKind = 26;
constexpr std::int32_t kVeerKind = 43;
constexpr std::int32_t kSideStepKind = 166;
constexpr std::uint32_t kConfusedStepKey = 32;
constexpr std::uint32_t kConfusedStayKey = 33;
constexpr double kDefaultChance = 0.5;
constexpr std::int32_t kDirections = 8;
constexpr std::int32_t kGeneralMoveKind = 3;
constexpr std::uint32_t kCompanionSide = 0x02u;
constexpr std::int32_t kWatchDistance = 4;
constexpr std::int32_t kUnnoticedObject = 1014;
constexpr std::size_t kMoveFramesOffset = 0x18;
constexpr double kFramesPerSecond = 30.0;
constexpr std::int32_t kQuickPace = 1;
constexpr std::int32_t kInterruptedPace = 2;

// The second remainder handles negative input, for which % gives a negative result: -1 becomes 7,
// and 9 becomes 1.
std::int32_t wrap_direction(std::int32_t direction) { return ((direction % kDirections) + kDirections) % kDirections; }

bool is_player(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0; }

// Gives -1 without a floor; side_step_applies takes -1 as standing in no room.
std::int32_t room_of(const system_t& battle, stratum::horizontal_t position)
{
    const stratum::floor_t* floor = battle.floor();
    return floor != nullptr ? floor->room_index_at(position).first : -1;
}

bool interrupt_pending(system_t& battle)
{
    return battle.hooks.interrupt_pending.is_set() && battle.hooks.interrupt_pending.call_or(false);
}

// A confused unit may stay where it is (no order), or step in a random direction other than
// the one it faces.
struct deviation_t {
    std::int32_t direction = 0;
    bool stays = false;
};

// With both chances at the default 0.5, half the steps go as wanted, a quarter stay in place and a
// quarter look for a random direction. A player with an interrupt pending is not confused at all,
// and nothing is drawn.
deviation_t confused_direction(unit::unit_t& unit, std::int32_t wanted)
{
    if (is_player(unit) && unit.owner != nullptr && interrupt_pending(*unit.owner))
        return {wanted};
    touch_seeds();
    if (!draw_chance(seed_role_t::movement_a, bt_config_double(kConfusedStepKey, kDefaultChance)))
        return {wanted};
    if (draw_chance(seed_role_t::movement_b, bt_config_double(kConfusedStayKey, kDefaultChance)))
        return {wanted, true};
    // The random start only sets where the scan begins; all eight directions are tried in turn, so
    // a start of 6 tries 6, 7, 0, 1 and so on. The wanted direction can come up too if the unit is
    // not facing it. When nothing fits, the step goes ahead as wanted.
    const std::int32_t start = draw_in_range(seed_role_t::movement_b, 0, kDirections - 1);
    for (std::int32_t i = 0; i < kDirections; ++i) {
        const std::int32_t candidate = wrap_direction(start + i);
        if (candidate != unit.dir && can_step(unit, candidate, kStepOrdinary))
            return {candidate};
    }
    return {wanted};
}

// Needs a unit with an owner, which choose_direction has checked. The veer is one direction to a
// random side, then the other side if the first is refused: wanted 0 with side -1 tries 7, then 1.
// If both are refused the wanted step stands.
std::int32_t veer_direction(unit::unit_t& unit, std::int32_t step_mode, std::int32_t avoid_traps, std::int32_t wanted)
{
    if (step_mode != 1) {
        touch_seeds();
        if (!draw_chance(seed_role_t::movement_a, kDefaultChance))
            return wanted;
    }
    touch_seeds();
    const std::int32_t side = draw_chance(seed_role_t::movement_b, kDefaultChance) ? -1 : 1;
    system_t& battle = *unit.owner;
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    // A companion may veer only to an area that still touches the active player's; without an
    // active player this limit falls away.
    const bool near_player = (unit::friendly_byte(unit.sides) & kCompanionSide) != 0 && player;
    const bool traps = avoid_traps == 1;
    for (const std::int32_t candidate : {wrap_direction(wanted + side), wrap_direction(wanted - side)}) {
        if (!can_step(unit, candidate, kStepOrdinary))
            continue;
        const stratum::both_edge_t area = moved_area(unit.area(), candidate);
        if (near_player && !areas_adjacent(area, player->area()))
            continue;
        if (traps && unit::rect_hits_special_trap(battle, area))
            continue;
        return candidate;
    }
    return wanted;
}

// A unit whose basic attack might reach the planned area.
struct watcher_t {
    const info::skillinf_t* attack = nullptr;
    std::shared_ptr<unit::unit_t> unit;
};

// Gathers the active player and the NPC observers that still exist. Distance is measured to the
// planned area, not to where the unit stands now, and a unit without a basic attack is left out.
std::vector<watcher_t> collect_watchers(system_t& battle, const stratum::both_edge_t& planned,
                                        const std::shared_ptr<unit::player_unit_t>& player, std::int32_t player_room,
                                        std::int32_t own_room)
{
    std::vector<std::shared_ptr<unit::unit_t>> offered;
    if (player)
        offered.push_back(player);
    for (const std::weak_ptr<unit::npc_unit_t>& observer : battle.npc_observers)
        if (std::shared_ptr<unit::npc_unit_t> npc = observer.lock())
            offered.push_back(std::move(npc));
    std::vector<watcher_t> watchers;
    for (const std::shared_ptr<unit::unit_t>& unit : offered) {
        if (corner_distance_chebyshev(unit->position(), planned) > kWatchDistance)
            continue;
        if ((player ? player_room : room_of(battle, unit->position())) != own_room)
            continue;
        if (const info::skillinf_t* attack = unit->attack_skill().row)
            watchers.push_back({attack, unit});
    }
    return watchers;
}

// Packs two flag bits into 0..3: 0x10 adds 1 and 0x20 adds 2, so 0x30 gives 3.
std::int32_t relation_of(const info::skillinf_t& attack)
{
    const std::uint8_t flags = fields::read_at<std::uint8_t>(attack, 0x54);
    const std::int32_t own_side = (flags & 0x10u) != 0 ? 1 : 0;
    return (flags & 0x20u) != 0 ? 2 + own_side : own_side;
}

// Leaves the unit at the cell; the caller puts it back.
bool is_threatened_at(unit::unit_t& unit, const std::vector<watcher_t>& watchers, stratum::horizontal_t cell)
{
    // The visibility and range tests below take the unit itself and its area, so it has to stand
    // on the cell while they run.
    unit.move_to(cell);
    range_points_t unkept;
    for (const watcher_t& watcher : watchers) {
        const bool line_test = (fields::read_at<std::uint8_t>(*watcher.attack, 0x54) & 0x40u) != 0;
        if (unit_visible_to(*watcher.unit, unit, relation_of(*watcher.attack)) &&
            rect_touches_cells(*watcher.unit, unit.area(), line_test, unit_range_cells(*watcher.unit, unkept)))
            return true;
    }
    return false;
}

bool side_step_applies(unit::unit_t& unit, std::int32_t avoid_traps)
{
    // Only an avoid_traps of exactly 0 lets the side step happen. The unit's owner is dereferenced
    // without a test, so choose_direction must have ruled out null first.
    return unit::hostile_byte(unit.sides) != 0 && avoid_traps == 0 && unit.has_passive(kSideStepKind) &&
           dynamic_cast<unit::npc_unit_t*>(&unit) != nullptr && room_of(*unit.owner, unit.position()) != -1;
}

// A turn of one or two steps aside that keeps as close to the player and out of every
// watcher's reach.
std::int32_t side_step_direction(unit::unit_t& unit, std::int32_t wanted)
{
    system_t& battle = *unit.owner;
    // A copy, since is_threatened_at moves the unit during the search; candidates are all measured
    // from this starting area.
    const stratum::both_edge_t origin = unit.area();
    const stratum::both_edge_t planned = moved_area(origin, wanted);
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    const std::int32_t own_room = room_of(battle, origin.lo);
    const std::int32_t player_room = player ? room_of(battle, player->position()) : -1;
    const std::vector<watcher_t> watchers = collect_watchers(battle, planned, player, player_room, own_room);
    std::int32_t chosen = wanted;
    for (const watcher_t& watcher : watchers) {
        // The wanted direction is kept unless some watcher reaches the planned cell.
        if (!is_threatened_at(unit, watchers, planned.lo))
            continue;
        const stratum::horizontal_t anchor = player ? player->position() : watcher.unit->position();
        const std::int32_t planned_distance = corner_distance_chebyshev(anchor, planned);
        std::vector<std::int32_t> candidates;
        // The wider turn is tried only when the narrow one yields nothing: for wanted 2,
        // directions 3 and 1 come first, then 4 and 0.
        for (std::int32_t turn = 1; turn <= 2 && candidates.empty(); ++turn) {
            for (const std::int32_t side : {1, -1}) {
                const std::int32_t candidate = wrap_direction(wanted + side * turn);
                const stratum::both_edge_t area = moved_area(origin, candidate);
                // A candidate may not end farther from the anchor than the planned step would. The
                // threat test stands last because it moves the unit, and a refused candidate then
                // never gets that far.
                if (corner_distance_chebyshev(anchor, area) <= planned_distance &&
                    is_rect_passable(battle, area.lo, unit.race(), unit.size, kMoveWalk, false, nullptr, unit.serial) &&
                    !is_threatened_at(unit, watchers, area.lo))
                    candidates.push_back(candidate);
            }
        }
        if (!candidates.empty()) {
            // Two equally narrow turns are decided by the unit's own move engine; a single
            // candidate draws nothing from it.
            if (candidates.size() == 2)
                shuffle_range(unit.ai().move_engine, candidates.begin(), candidates.end());
            chosen = candidates.front();
            break;
        }
    }
    // Puts the unit back whatever was chosen. step_unit adds the offset to the current position,
    // so a unit left on a tested cell would move from the wrong place.
    unit.move_to(origin.lo);
    return chosen;
}

// The first case that applies decides alone: a confused unit whose draw keeps the wanted direction
// does not go on to veer or side-step. no_confusion switches off only the first case, and step
// mode 2 only the veer. Without an owner there is no battle to test against, so the direction
// passes unchanged.
deviation_t choose_direction(unit::unit_t& unit, std::int32_t step_mode, std::int32_t avoid_traps, std::int32_t wanted,
                             bool no_confusion)
{
    if (unit.owner == nullptr)
        return {wanted};
    if (!no_confusion && unit.has_passive(kConfusedKind))
        return confused_direction(unit, wanted);
    if (step_mode != 2 && unit.has_passive(kVeerKind))
        return {veer_direction(unit, step_mode, avoid_traps, wanted)};
    if (side_step_applies(unit, avoid_traps))
        return {side_step_direction(unit, wanted)};
    return {wanted};
}

bool is_noticed_object(unit::lower_t& object, stratum::horizontal_t corner)
{
    if (object.record != nullptr && object.record->id == kUnnoticedObject)
        return false;
    // A trap with state.ext set does not stop the player.
    if (const auto* trap = dynamic_cast<const unit::ltrap_t*>(&object); trap != nullptr && trap->state.ext)
        return false;
    return point_distance(object.area().lo, corner) <= 1;
}

bool overlaps(const stratum::both_edge_t& a, const stratum::both_edge_t& b)
{
    // The high edges are exclusive, so areas that merely share an edge do not overlap: for 2..3
    // and 3..4 on x, the test 3 < 3 fails.
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.z < b.hi.z && b.lo.z < a.hi.z;
}

// The overlap test comes early as a cheap filter; the final distance test then measures from the
// player's low corner.
bool is_noticed_unit(unit::unit_t& other, const stratum::both_edge_t& around, stratum::horizontal_t corner)
{
    return other.stored_hp() >= 1.0 && overlaps(other.area(), around) && !other.is_hidden() &&
           corner_distance_chebyshev(corner, other.area()) <= 1;
}

// The last hostile unit that made the player's step noticed; only a shortcut for the next test.
std::weak_ptr<unit::unit_t>& remembered_noticed_unit()
{
    // Held weakly, so remembering a unit never keeps it in memory; once it is gone, lock gives
    // null and the full scan runs.
    static std::weak_ptr<unit::unit_t> remembered;
    return remembered;
}

bool notices_unit(system_t& battle, const stratum::both_edge_t& around, stratum::horizontal_t corner)
{
    std::weak_ptr<unit::unit_t>& remembered = remembered_noticed_unit();
    const std::shared_ptr<unit::unit_t> last = remembered.lock();
    // A unit noticed last time is likely still near, so it is tested before the map is walked. If
    // it fails, the scan below skips it rather than testing it twice.
    if (last && is_noticed_unit(*last, around, corner))
        return true;
    for (const auto& [serial, other] : battle.units) {
        if (other && other != last && unit::hostile_byte(other->sides) != 0 && is_noticed_unit(*other, around, corner)) {
            remembered = other;
            return true;
        }
    }
    // Nothing was noticed, so the next call starts with the full scan.
    remembered.reset();
    return false;
}

// Whether the player's step stops for what lies or stands next to where it arrives.
bool player_notices(unit::unit_t& player)
{
    if (mainSettings.BtlSkipEnable != 0 || player.owner == nullptr)
        return false;
    const stratum::both_edge_t& area = player.area();
    // Grows the area by one cell on each side: a unit on 5..6 looks at 4..7, which with the
    // exclusive high edge covers cells 4, 5 and 6.
    const stratum::both_edge_t around{{area.lo.x - 1, area.lo.z - 1}, {area.hi.x + 1, area.hi.z + 1}};
    if (player.owner->lowers.any_in_area(around, [&](unit::lower_t& object) { return is_noticed_object(object, area.lo); }))
        return true;
    return notices_unit(*player.owner, around, area.lo);
}

// Call it after the unit has moved and turned, because position and facing are read from the unit.
std::shared_ptr<act::move_t> make_move_order(unit::unit_t& unit, std::int32_t step_mode)
{
    auto order = std::make_shared<act::move_t>(static_cast<std::int32_t>(unit.serial),
                                               Interface::cell_t{unit.position().x, unit.position().z}, unit.dir,
                                               is_player(unit));
    const std::int32_t frames =
        unit.record != nullptr ? fields::read_at<std::int32_t>(*unit.record, kMoveFramesOffset) : 0;
    // The record counts frames at 30 per second, so 15 frames last 0.5. A missing record or a
    // count of 0 gives NaN instead of a duration.
    order->duration = frames != 0 ? frames / kFramesPerSecond : std::numeric_limits<double>::quiet_NaN();
    order->aux_flag = (unit::friendly_byte(unit.sides) & kCompanionSide) != 0;
    if (!is_player(unit)) {
        order->speed_class = step_mode != 0 ? kQuickPace : 0;
        return order;
    }
    order->follow_unit = static_cast<std::int32_t>(unit.serial);
    order->push_token = player_notices(unit);
    // Comes after the notice test to override it: a pending interrupt clears push_token and sets
    // the pace to 2, whatever lies nearby.
    if (unit.owner != nullptr && interrupt_pending(*unit.owner)) {
        order->push_token = false;
        order->speed_class = kInterruptedPace;
    }
    return order;
}

}  // namespace

direction_record_t::direction_record_t(stratum::horizontal_t point, std::int32_t step) : direction(step)
{
    // A stay record gets a zero offset directly, as -1 is not a direction to look up.
    const stratum::horizontal_t offset = step == -1 ? stratum::horizontal_t{0, 0} : stratum::dir_offset(step);
    x = point.x + offset.x;
    z = point.z + offset.z;
    cell = stratum::to_grid_no(x, z);
}

bool step_unit(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, std::int32_t avoid_traps,
               std::int32_t direction, bool no_confusion)
{
    // The callers test the wanted step first; a step into a wall means a caller forgot to.
    assert(direction == kDirections || unit.owner == nullptr ||
           can_step(unit, direction, step_mode == 2 ? kGeneralMoveKind : kStepOrdinary));
    // Chosen before anything changes, since the choice depends on the unit's old position and
    // facing.
    const deviation_t step = choose_direction(unit, step_mode, avoid_traps, direction, no_confusion);
    // The unit keeps its cell and facing and no order is appended, yet the step counts as taken.
    if (step.stays)
        return true;
    const stratum::horizontal_t offset = stratum::dir_offset(step.direction);
    // Position and facing are set before the order is built; the other way round it would show the
    // cell just left.
    unit.move_to({unit.position().x + offset.x, unit.position().z + offset.z});
    unit.dir = step.direction;
    out_orders.push_back(make_move_order(unit, step_mode));
    return true;
}

std::vector<direction_record_t> shuffled_directions(unit::unit_t& unit)
{
    std::vector<direction_record_t> records;
    for (std::int32_t direction = 0; direction < kDirections; ++direction)
        records.emplace_back(unit.position(), direction);
    // Uses up draws of the unit's move engine, so an extra call changes that unit's later random
    // choices.
    shuffle_range(unit.ai().move_engine, records.begin(), records.end());
    return records;
}

// Only each record's direction is read. can_step tests from where the unit stands now, so a list
// built at an earlier position still gives valid tests.
std::int32_t try_steps(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode,
                       std::int32_t avoid_traps, const std::vector<direction_record_t>& list, std::int32_t kind)
{
    for (const direction_record_t& record : list) {
        // A stay record ends the walk, so directions listed after it are never tried.
        if (record.direction == -1)
            return -1;
        if (can_step(unit, record.direction, kind)) {
            // Confusion stays allowed here, so the unit may go another way or not move at all, and
            // the result is still 1.
            step_unit(out_orders, unit, step_mode, avoid_traps, record.direction, false);
            return 1;
        }
    }
    return 0;
}

bool try_steps_for_mode(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode,
                        std::int32_t avoid_traps, const std::vector<direction_record_t>& list)
{
    // Both 1 and -1 count as success: a unit told to stay has been dealt with, and only a list
    // without any usable step gives false.
    return try_steps(out_orders, unit, step_mode, avoid_traps, list, step_mode == 2 ? kGeneralMoveKind : kStepOrdinary) != 0;
}

}  // namespace rothmel::battle::logic
