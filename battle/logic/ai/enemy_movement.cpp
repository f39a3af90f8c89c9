// The enemy's steps: it perceives the party, counts its chase, then chases, side-steps, keeps
// away, patrols its room around quarter points, or wanders the corridors and its room's exits.
#include <algorithm>
#include <cstdlib>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/ai/enemy_turn.h"
#include "battle/logic/ai/evaluation_state.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/ai/step_toward.h"
#include "battle/logic/ai/wandering.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/support/chain_scans.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/unit_entries.h"
#include "dungeon/floor.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kMeetingChase = 15;
constexpr std::int32_t kDefaultBasicAttack = 0x22000001;
constexpr std::int32_t kSideStepCondition = 0x24000034;
constexpr std::int32_t kWanderRestart = 100;
constexpr std::int32_t kLongPatrolBase = 10;
constexpr std::uint32_t kLongPatrolSpread = 21;
// Turns tried outward from the facing, covering the eight directions once: facing 0 gives 0, 7, 1,
// 6, 2, 5, 3, 4.
constexpr std::int32_t kContactOffsets[] = {0, -1, 1, -2, 2, -3, 3, 4};

using unit_ptr = std::shared_ptr<unit::unit_t>;

// Dereferences owner and floor untested. enemy_movement returns early when either is null, so
// helpers that use this must be reached through it.
const stratum::floor_t& floor_of(const enemy_turn_t& turn) { return *turn.enemy.owner->floor(); }

area_options_t sight_options(const enemy_turn_t& turn) { return {std::max(turn.sight.radius, 0), turn.sight.blind}; }

bool in_sight(const enemy_turn_t& turn, const unit::unit_t& unit)
{
    return unit_in_area(turn.enemy, unit, turn.room, sight_options(turn));
}

// An unset cell of -1 gives -1, the same answer as a corridor cell, without asking the floor.
std::int32_t room_of_cell(const enemy_turn_t& turn, stratum::grid_no cell)
{
    return cell < 0 ? -1 : floor_of(turn).room_of_cell(cell);
}

bool met_in_room(const enemy_turn_t& turn)
{
    // The corridor is ruled out first: its units share the key -1 wherever they stand, so an equal
    // key there would not mean a meeting.
    return turn.room != -1 && !turn.sight.blind && turn.perceived.contains(turn.room);
}

// Renews or ends the chase count. A meeting in the room gives 15 whatever the arguments are.
// Otherwise a positive `sign` sets `value`, a negative one does not, and 0 sets it if a perceived
// unit is unhidden and in sight. If nothing sets it, the count drops to 0 for an enemy in the
// corridor whose newest history cell lies in a room, and else stays as it was. The remembered
// contact is dropped in each case.
void chase_update(enemy_turn_t& turn, std::int32_t sign, std::int32_t value)
{
    ai_t& ai = turn.ai;
    ai.party_moved = false;
    if (met_in_room(turn)) {
        ai.chase_turns = kMeetingChase;
    } else {
        bool set = sign > 0;
        if (sign == 0)
            set = std::any_of(turn.perceived.begin(), turn.perceived.end(), [&](const auto& entry) {
                return !entry.second->is_hidden() && in_sight(turn, *entry.second);
            });
        if (set)
            ai.chase_turns = value;
        else if (turn.room == -1 && !ai.history.empty() && room_of_cell(turn, ai.history.front()) != -1)
            ai.chase_turns = 0;
    }
    ai.seen_enemy = remembered_target_t{};
}

// The hidden units that blocked the approach tell the enemy where to look next turn.
void remember_contact(enemy_turn_t& turn)
{
    // One contact is kept per call. The flag is set on success alone, so a later approach in the
    // same call can still supply blockers.
    if (turn.contact_remembered)
        return;
    auto& blockers = turn.hidden_blockers.by_direction;
    const bool party_enemy = unit::friendly_byte(turn.enemy.sides) != 0;
    for (auto entry = blockers.begin(); entry != blockers.end();) {
        // Units that are gone or on the enemy's own side are struck out, and emptied directions go
        // with them, so that `contains` below means an opposing unit.
        std::erase_if(entry->second, [&](serial_t serial) {
            const unit_ptr unit = turn.enemy.owner->find_unit(serial);
            return !unit || (unit::friendly_byte(unit->sides) != 0) == party_enemy;
        });
        entry = entry->second.empty() ? blockers.erase(entry) : std::next(entry);
    }
    if (blockers.empty() || turn.enemy.dir < 0 || turn.enemy.dir > 7)
        return;
    for (const std::int32_t k : kContactOffsets) {
        // Adding 8 keeps the remainder from going negative. With facing 0 and blockers at 6 and 1,
        // the order 0, 7, 1 picks 1.
        const std::int32_t d = (turn.enemy.dir + k + 8) % 8;
        if (!blockers.contains(d))
            continue;
        const stratum::horizontal_t offset = stratum::dir_offset(d);
        const stratum::grid_no cell =
            stratum::to_grid_no(turn.enemy.position().x + offset.x, turn.enemy.position().z + offset.z);
        remembered_target_t& seen = turn.ai.seen_enemy;
        // An unchanged contact keeps its first turn number, which remembered_direction uses to
        // tell a repeat from an older memory.
        if (seen.cell != cell || seen.target != d)
            seen.set(cell, d, static_cast<std::int32_t>(turn.turn));
        turn.contact_remembered = true;
        return;
    }
}

// Fills `perceived` and moves the controller's mode. The mode becomes 2 while someone is perceived
// and then falls by one per call, 2 to 1 to 0. The value from before is saved first, for
// wander_room.
void perceive(enemy_turn_t& turn)
{
    turn.sees_opponent = !turn.opponent.is_hidden() && in_sight(turn, turn.opponent);
    std::multimap<std::int32_t, unit_ptr> members;
    chain_members_by_room(*turn.enemy.owner, turn.enemy, turn.room, sight_options(turn), members);
    // Copied into the map with the unsigned order, so chase comes to the corridor's units last.
    turn.perceived.insert(members.begin(), members.end());
    ai_t& ai = turn.ai;
    turn.previous_mode = ai.ai_mode;
    if (!turn.perceived.empty()) {
        turn.perceived_any = turn.perceiving = true;
        ai.ai_mode = 2;
        return;
    }
    turn.perceived.emplace(floor_of(turn).room_index_at(turn.opponent.position()).first, turn.opponent.shared_unit());
    turn.perceived_any = false;
    turn.perceiving = turn.sees_opponent;
    ai.ai_mode = turn.perceiving ? 2 : (ai.ai_mode != 0 ? ai.ai_mode - 1 : 0);
}

void threat_check(enemy_turn_t& turn, unit::unit_t& unit)
{
    // A unit can turn up both in `perceived` and in the chain; the set keeps it from being tested
    // twice. Once one unit threatens, free_to_fight stays false and further tests are skipped.
    if (!turn.threat_checked.insert(&unit).second || !turn.free_to_fight)
        return;
    const info::skillinf_t* attack = unit.attack_skill().row;
    // Units whose attack is not the default basic one are not tested and leave the flag alone.
    if (attack != nullptr && attack->effective == kDefaultBasicAttack)
        turn.free_to_fight = !basic_attack_threatens(unit, turn.enemy);
}

// A keep-distance enemy does not fight while a party unit could strike it.
void check_threats(enemy_turn_t& turn)
{
    if ((unit_record_byte(turn.enemy, 0x46) & 0x10) == 0)
        return;
    for (const auto& entry : turn.perceived)
        threat_check(turn, *entry.second);
    for_each_chain_member(*turn.enemy.owner, [&](unit::unit_t& valet) { threat_check(turn, valet); });
}

// Settles the count before chase_stage spends one from it. Under alarm it is at least 1 while
// perceiving, else 0. With neither chase nor patrol running, chase_update starts it. A low count
// is topped up for a free enemy: at 2, a meeting in the room restores 15, while perceiving from
// elsewhere gives 1.
void count_chase(enemy_turn_t& turn)
{
    ai_t& ai = turn.ai;
    if (turn.alarmed())
        ai.chase_turns = turn.perceiving ? std::max(std::abs(ai.chase_turns), 1) : 0;
    else if (ai.chase_turns == 0 && ai.drift == 0)
        chase_update(turn, turn.perceiving ? 1 : -1, 1);
    else if (ai.party_moved && turn.perceiving)
        chase_update(turn, 1, 1);
    else if (turn.free_to_fight && ai.chase_turns < 3) {
        if (met_in_room(turn))
            ai.chase_turns = kMeetingChase;
        else if (turn.perceiving)
            ai.chase_turns = 1;
    }
    ai.party_moved = false;
}

// Nonzero means the approach settled the matter, above 0 by a step. Units in the way are gathered
// in hidden_blockers, which remember_contact reads after a failure.
std::int32_t approach_one(enemy_turn_t& turn, const stratum::both_edge_t& target, bool no_stay, bool local_first)
{
    approach_request_t request;
    request.step_mode = turn.use_mode;
    request.no_stay = no_stay;
    request.local_first = local_first;
    request.room = turn.room;
    request.hidden_blockers = &turn.hidden_blockers;
    return approach_area(turn.orders, turn.enemy, request, target);
}

// The opponent when it can be seen, then every perceived party unit; true once a step was made
// (or the enemy chose to stay where its attack reaches).
bool chase(enemy_turn_t& turn)
{
    if (turn.sees_opponent || (turn.alarmed() && !turn.opponent.is_hidden())) {
        const std::int32_t r = approach_one(turn, turn.opponent.area(), false, turn.sees_opponent);
        // A negative result is accepted just when the enemy's basic attack reaches the opponent;
        // otherwise the other perceived units get their turn.
        if (r > 0 || (r < 0 && basic_attack_threatens(turn.enemy, turn.opponent)))
            return true;
        remember_contact(turn);
    }
    if (!turn.perceived_any)
        return false;
    for (const auto& [room, unit] : turn.perceived) {
        if (approach_one(turn, unit->area(), false, true) != 0)
            return true;
        remember_contact(turn);
    }
    return false;
}

// Closes a step with chase_update: the count becomes 2 if someone is still in sight, and the
// remembered contact is cleared. chase does not come through here, so contacts it noted survive
// its step.
std::optional<std::int32_t> moved(enemy_turn_t& turn)
{
    chase_update(turn, 0, 2);
    return -1;
}

// A side step keeps next to the unit it steps from.
std::optional<std::int32_t> side_step(enemy_turn_t& turn, const unit::unit_t& threat, bool& stepped)
{
    stepped = false;
    if (!areas_adjacent(threat.area(), turn.enemy.area()))
        return std::nullopt;
    std::vector<direction_record_t> directions = shuffled_directions(turn.enemy);
    const stratum::both_edge_t area = turn.enemy.area();
    // Shifts the whole area, not one cell, so units larger than a cell are tested correctly
    // against the threat.
    std::erase_if(directions, [&](const direction_record_t& record) {
        const stratum::horizontal_t offset = stratum::dir_offset(record.direction);
        const stratum::both_edge_t moved_area{{area.lo.x + offset.x, area.lo.z + offset.z},
                                              {area.hi.x + offset.x, area.hi.z + offset.z}};
        return !areas_adjacent(moved_area, threat.area());
    });
    if (try_steps(turn.orders, turn.enemy, 2, 1, directions, 3) != 1)
        return std::nullopt;
    stepped = true;
    if (turn.use_mode == 1)
        unit::add_passives_of(turn.enemy, kSideStepCondition, 0.0);
    return moved(turn);
}

bool live_target(const bs_step_t& step) { return step.data && !step.data->target.expired(); }

// Where an unfinished chase stage leads; `wander` skips the patrol.
enum class next_t { patrol, wander };

std::optional<std::int32_t> chase_stage(enemy_turn_t& turn, next_t& next)
{
    ai_t& ai = turn.ai;
    next = next_t::patrol;
    if (ai.chase_turns <= 0)
        return std::nullopt;
    // Spent before the outcome is known, so a chase that gets nowhere runs out as well.
    --ai.chase_turns;
    if (!turn.free_to_fight) {
        if (flee_from_unit(turn.orders, turn.enemy, turn.use_mode, turn.opponent))
            return moved(turn);
        return std::nullopt;
    }
    if (const unit_ptr threat = ai.side_step.take_target()) {
        bool stepped = false;
        if (const std::optional<std::int32_t> r = side_step(turn, *threat, stepped))
            return r;
        // The skill stage stood aside for this step. As none was made, the skill is handed back
        // for the last evaluation, unless a step target is still live.
        turn.deferred_skill = turn.skills_ok && !live_target(ai.side_step) && !live_target(ai.back_step);
        ai.drift = 0;
        next = next_t::wander;
        return std::nullopt;
    }
    if (chase(turn))
        return -1;
    // Outside mode 1 a remembered contact ends the call with 0, so the enemy neither patrols off
    // nor reaches a deferred evaluation.
    if (turn.use_mode != 1 && ai.seen_enemy.is_set())
        return 0;
    return std::nullopt;
}

// True for an enemy that has just come in: its newest history cell is in the corridor, or is in
// this room with a corridor cell before it. This holds during a running patrol too and draws it
// afresh. With a shorter history, a patrol starts if none is running and the history is empty.
bool patrol_starts(enemy_turn_t& turn)
{
    const ai_t& ai = turn.ai;
    if (ai.drift == 0 && floor_of(turn).room_cells(turn.room).empty())
        return true;
    if (ai.history.size() >= 2) {
        const std::int32_t newest = room_of_cell(turn, ai.history[0]);
        return newest == -1 || (newest == turn.room && room_of_cell(turn, ai.history[1]) == -1);
    }
    return ai.drift == 0 && ai.history.empty();
}

// Clamps on the value's own side alone: below the middle against `lo`, from the middle on against
// `last`.
std::int32_t clamp_to_half(std::int32_t value, std::int32_t middle, std::int32_t lo, std::int32_t last)
{
    return value < middle ? std::max(value, lo) : std::min(value, last);
}

// The next goal of the patrol: a quarter point of the room, turning with the patrol's sense.
stratum::grid_no quarter_point(enemy_turn_t& turn)
{
    const stratum::both_edge_t room = floor_of(turn).room_rect(turn.room);
    const std::int32_t w = room.hi.x - room.lo.x;
    const std::int32_t h = room.hi.z - room.lo.z;
    const std::int32_t mx = room.lo.x + w / 2;
    const std::int32_t mz = room.lo.z + h / 2;
    std::int32_t sx = turn.enemy.position().x >= mx ? 1 : -1;
    std::int32_t sz = turn.enemy.position().z >= mz ? 1 : -1;
    // Flipping one sign picks the next quarter, and the patrol's sense decides which. In a room
    // from 0 to 8 on both axes the quarter points lie at 2 and 6. From (6, 2) a positive drift
    // leads to (6, 6), then (2, 6), (2, 2) and back; a negative one runs the other way round.
    if (turn.ai.drift > 0)
        sz = -sz;
    else
        sx = -sx;
    const std::int32_t tz = room.lo.z + (sx >= 0 ? 3 * h : h) / 4;
    const std::int32_t tx = room.lo.x + (sz >= 0 ? 3 * w : w) / 4;
    const std::int32_t rx = random_in_range(turn.ai.move_engine, {-1, 1});
    const std::int32_t rz = random_in_range(turn.ai.move_engine, {-1, 1});
    // The upper edge is exclusive, so the last cell is hi - 1. The clamp keeps the drawn shift
    // from leaving a small room.
    const std::int32_t x = clamp_to_half(tx + rx, mx, room.lo.x, room.hi.x - 1);
    const std::int32_t z = clamp_to_half(tz + rz, mz, room.lo.z, room.hi.z - 1);
    return stratum::to_grid_no(x, z);
}

// The size of `drift` counts the patrol's calls and its sign gives the sense of turning. A short
// patrol has size 1; a long one has 10 plus an index drawn below 21, so 10 to 30. The draws share
// one engine, so changing their number or order changes what later draws give.
void start_patrol(enemy_turn_t& turn)
{
    ai_t& ai = turn.ai;
    const bool short_patrol = (unit_record_byte(turn.enemy, 0x48) & 0x01) != 0;
    ai.drift = short_patrol ? 1 : kLongPatrolBase + static_cast<std::int32_t>(random_index(ai.move_engine, kLongPatrolSpread));
    if (xorshift64_chance(ai.move_engine, 0.5))
        ai.drift = -ai.drift;
}

std::optional<std::int32_t> patrol(enemy_turn_t& turn)
{
    ai_t& ai = turn.ai;
    if (patrol_starts(turn))
        start_patrol(turn);
    if (ai.drift == 0)
        return std::nullopt;
    // A goal is given up when it lies outside the current room or the enemy has come up to it.
    if (ai.goal_cell != -1 && (room_of_cell(turn, ai.goal_cell) != turn.room ||
                               cell_near_rect(stratum::grid_point(ai.goal_cell), turn.enemy.area())))
        ai.goal_cell = -1;
    if (ai.goal_cell == -1)
        ai.goal_cell = quarter_point(turn);
    // Counts toward 0 from either side. This must follow quarter_point, which reads the sign and
    // needs a drift that is not yet 0.
    ai.drift += ai.drift > 0 ? -1 : 1;
    const stratum::grid_no goal = ai.goal_cell;
    if (goal != -1) {
        // The last call of a patrol clears the goal and exit memory for the wandering to come, yet
        // still steps toward the copy in `goal`.
        if (ai.drift == 0) {
            ai.wander_steps = 0;
            ai.goal_cell = -1;
            ai.exit_memory.clear();
        }
        const stratum::grid_no kept_goal = ai.goal_cell;
        const remembered_target_t seen = ai.seen_enemy;
        const stratum::horizontal_t before = turn.enemy.position();
        const bool stepped =
            step_toward_cell(turn.orders, turn.enemy, turn.use_mode, false, 1, stratum::grid_point(goal));
        // Puts back the goal as it stood before the step, so nothing done to it meanwhile lasts.
        ai.goal_cell = kept_goal;
        if (stepped) {
            chase_update(turn, 0, 2);
            // chase_update has just wiped the contact. If the enemy counts as having stepped but
            // stands on the same cell, the memory is restored.
            if (seen.is_set() && turn.enemy.position() == before)
                ai.seen_enemy = seen;
            ++ai.wander_steps;
            return -1;
        }
    }
    if (ai.drift == 0)
        chase_update(turn, 0, 2);
    return std::nullopt;
}

// The memory's walk comes first: 1 is a step, -1 gives up, and other results go on. Then a free
// enemy approaches the opponent on half the draws and otherwise flees; one that is not free flees
// without a draw.
std::optional<std::int32_t> wander_corridor(enemy_turn_t& turn)
{
    const std::int32_t r = wander_by_memory(turn.orders, turn.enemy, turn.use_mode);
    if (r == 1)
        return moved(turn);
    if (r == -1)
        return std::nullopt;
    if (turn.free_to_fight && xorshift64_chance(turn.ai.move_engine, 0.5)) {
        if (approach_one(turn, turn.opponent.area(), true, turn.perceiving) != 0)
            return -1;
        remember_contact(turn);
        return std::nullopt;
    }
    if (flee_from_unit(turn.orders, turn.enemy, turn.use_mode, turn.opponent))
        return moved(turn);
    return std::nullopt;
}

// Aims the wandering at the exit the opponent used, provided it lies in this room. An opponent
// without a pc leaves the goal as it is.
void follow_opponent_exit(enemy_turn_t& turn)
{
    ai_t& ai = turn.ai;
    const std::shared_ptr<pc_t>& pc = turn.opponent.pc_if_made();
    const stratum::grid_no exit = pc ? pc->room_exit_cell : -1;
    if (exit != ai.goal_cell && exit != -1 && room_of_cell(turn, exit) == turn.room)
        ai.goal_cell = exit;
}

std::optional<std::int32_t> wander_room(enemy_turn_t& turn)
{
    ai_t& ai = turn.ai;
    // previous_mode outlasts sight by two calls. After a call that perceived someone, the next two
    // blind to the party still see 2 and 1, and the third sees 0.
    if (turn.free_to_fight && turn.previous_mode > 0)
        follow_opponent_exit(turn);
    // At the hundredth step the memory is renewed. A goal in this room is kept and the exits are
    // forgotten; otherwise the goal goes and just this room's exits stay.
    if (++ai.wander_steps >= kWanderRestart) {
        ai.wander_steps = 0;
        if (ai.goal_cell != -1 && room_of_cell(turn, ai.goal_cell) == turn.room) {
            ai.exit_memory.clear();
        } else {
            ai.goal_cell = -1;
            std::erase_if(ai.exit_memory, [&](std::int32_t cell) { return room_of_cell(turn, cell) != turn.room; });
        }
    }
    if (roam_room(turn.orders, turn.enemy, turn.use_mode, turn.room))
        return moved(turn);
    return std::nullopt;
}

std::optional<std::int32_t> wander(enemy_turn_t& turn)
{
    if (turn.room == -1)
        return wander_corridor(turn);
    // Under alarm a failed chase ends here without roaming. chase_stage may have been passed over
    // with a count of 0, so this is where an alarmed enemy that perceives nobody gets to chase.
    if (turn.free_to_fight && turn.alarmed()) {
        if (chase(turn))
            return -1;
        return std::nullopt;
    }
    return wander_room(turn);
}

std::optional<std::int32_t> blind_steps(enemy_turn_t& turn)
{
    std::vector<direction_record_t> directions;
    if (turn.room == -1) {
        directions.emplace_back(turn.enemy.position(), turn.enemy.dir);
    } else {
        directions = shuffled_directions(turn.enemy);
        // The partition is stable, so the facing goes first and the other directions keep their
        // shuffled order. In the corridor the facing is the one direction tried.
        std::stable_partition(directions.begin(), directions.end(),
                              [&](const direction_record_t& record) { return record.direction == turn.enemy.dir; });
    }
    if (try_steps_for_mode(turn.orders, turn.enemy, turn.use_mode, 0, directions))
        return moved(turn);
    return wander(turn);
}

// A thief keeps away while it may not fight.
std::optional<std::int32_t> keep_away(enemy_turn_t& turn)
{
    ai_t& ai = turn.ai;
    if (turn.free_to_fight) {
        ai.loot_turns = 0;
        return std::nullopt;
    }
    if (ai.loot_turns <= 0)
        return std::nullopt;
    --ai.loot_turns;
    // A count of at least 2 lets chase_stage enter its flee branch if no retreat is made here,
    // except when count_chase zeroes it under alarm.
    ai.chase_turns = std::max(ai.chase_turns, 2);
    if (turn.room != -1 && retreat_in_room(turn.orders, turn.enemy, turn.use_mode, turn.room, turn.opponent))
        return moved(turn);
    return std::nullopt;
}

}  // namespace

// Runs the steps in a fixed order. perceive comes first because the later stages read its results,
// and blind enemies branch off before the chase count is touched. Threats are checked before
// keep_away and chase_stage, as they can clear free_to_fight.
std::optional<std::int32_t> enemy_movement(enemy_turn_t& turn)
{
    if (turn.enemy.owner == nullptr || turn.enemy.owner->floor() == nullptr)
        return std::nullopt;
    // Read once: after a step, turn.room still names the room where the call began.
    turn.room = floor_of(turn).room_index_at(turn.enemy.position()).first;
    perceive(turn);
    if (turn.sight.blind)
        return blind_steps(turn);
    if (turn.perceiving || turn.alarmed()) {
        check_threats(turn);
        if (const std::optional<std::int32_t> r = keep_away(turn))
            return r;
    }
    count_chase(turn);
    next_t next = next_t::patrol;
    if (const std::optional<std::int32_t> r = chase_stage(turn, next))
        return r;
    if (next == next_t::patrol) {
        if (turn.room != -1 && !turn.alarmed()) {
            if (const std::optional<std::int32_t> r = patrol(turn))
                return r;
        } else {
            // A patrol belongs to a quiet room, so the corridor or an alarm cancels it, and the
            // wandering follows.
            turn.ai.drift = 0;
        }
    }
    return wander(turn);
}

}  // namespace rothmel::battle::logic
