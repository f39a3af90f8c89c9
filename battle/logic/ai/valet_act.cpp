/*
 * Runs one pass of a companion's act as a row of stages, where the first non-zero result ends the
 * pass. It settles whether an earlier use is to be followed up, reads the surroundings, keeps the
 * chain together and follows the leader, then tries a skill, a position and a late skill. The
 * stages share the situation and the act state, and later ones read flags set by earlier ones, so
 * their order matters. A skill use stamps the controller with the current counts, which later
 * passes compare to tell whether there is something new to follow up.
 */
#include "battle/logic/ai/valet_act.h"

#include <algorithm>
#include <deque>

#include "battle/logic/ai/companion_following.h"
#include "battle/logic/ai/companion_positioning.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/targeting/range_target_tests.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/logic/turn/warps.h"
#include "battle/support/chain_scans.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kDefensivePassive = 52;
constexpr std::int32_t kNoOwnSkillPassive = 161;
constexpr std::int32_t kStandStillCommand = 0x10000082;

// What the steps of one companion's act decide on the way.
struct act_state_t {
    bool in_hug = false;
    bool acts_freely = false;
    bool due = false;
    // Copy of due taken after find_follow_up, which may clear it; the movement gate reads this
    // one.
    bool saved_due = false;
    bool follow_up = false;
    // The companion before this one whose use is followed up in a pass of kind 3.
    unit_ptr follow_reference;
    // Set when the pass went to the action stage without keeping the chain or following the
    // leader.
    bool came_direct = false;
    bool far = false;
    bool stay = false;
    // Leaves a skill try for after the movement; it stays false when the skill gate was closed.
    bool late_skill = false;
};

// A pass of kind 3 is only for following up the companion before: without such a use, false.
bool find_follow_up(companion_situation_t& situation, act_state_t& state, bool ordinary_pass, bool no_follow_up)
{
    const dung2_t& dung2 = dung2_instance();
    const ai_t& controller = situation.valet.ai();
    if (situation.phase_kind != 3) {
        // Passes of other kinds go on with or without a follow-up. A companion that used a skill
        // at change count 7 carries stamp 7 and has nothing to follow up until the count differs.
        state.follow_up = !state.in_hug && !no_follow_up && dung2.marked && dung2.change_count != controller.turn_stamp_a;
        return true;
    }
    if (!ordinary_pass || no_follow_up || state.in_hug)
        return false;
    const unit_ptr before = situation.valet.owner->prev_chain_valet(situation.valet, true, true);
    // The cast gives null both for no unit and for a unit of another type, so the race is read
    // only from a real companion. An equal turn stamp means this companion already made its use in
    // this turn count.
    if (dynamic_cast<unit::valet_unit_t*>(before.get()) == nullptr || dung2.turn_count == controller.turn_stamp_b ||
        !dung2.turn_map.contains(before->race()))
        return false;
    state.follow_up = true;
    state.follow_reference = before;
    // valet_act copies due afterwards, so saved_due is false as well and cannot open the movement
    // gate.
    state.acts_freely = false;
    state.due = false;
    return true;
}

// Touching the leader, except diagonally in a corridor, where one cannot strike past the wall.
bool near_leader(const unit::unit_t& leader, const unit::unit_t& valet, bool outside_rooms)
{
    const stratum::both_edge_t& a = leader.area();
    const stratum::both_edge_t& b = valet.area();
    const bool one_wide = a.hi.x - a.lo.x == 1 && b.hi.x - b.lo.x == 1;
    // With the leader at (4, 4), a companion at (5, 5) differs on both axes and is not near, while
    // one at (5, 4) passes on to the adjacency test. Wider units skip this rule.
    if (outside_rooms && one_wide && a.lo.x != b.lo.x && a.hi.z != b.hi.z)
        return false;
    return areas_adjacent(a, b);
}

void read_situation(companion_situation_t& situation)
{
    unit::valet_unit_t& valet = situation.valet;
    system_t& battle = *valet.owner;
    situation.leader = battle.prev_chain_valet(valet, false, true);
    // The first companion in the chain has none before it and takes the player as its leader, so
    // leader is set for all later stages.
    if (!situation.leader)
        situation.leader = situation.player.shared_unit();
    ai_t& controller = valet.ai();
    const stratum::grid_no leader_cell = stratum::to_grid_no(situation.leader->position());
    // Compared before the stored cell is dropped below; -1 means no cell is stored, which never
    // counts as still.
    situation.leader_still = controller.leader_cell != -1 && controller.leader_cell == leader_cell;
    if (controller.leader_cell != -1 && !situation.leader_still)
        controller.leader_cell = -1;
    situation.outside_rooms = is_corridor_cell(battle.floor(), valet.position());
    situation.near = near_leader(*situation.leader, valet, situation.outside_rooms);
    stacked_chain_valets(battle, valet, situation.stacked);
    std::reverse(situation.stacked.begin(), situation.stacked.end());
    // The player goes last, so keep_chain tries the cells left by companions first.
    if (situation.player.position() == valet.position())
        situation.stacked.push_back(situation.player.shared_unit());
}

// Keeping the chain together: into cells the units ahead left, off a shared cell.
std::int32_t keep_chain(companion_situation_t& situation)
{
    // Loops over a copy, because step_into_vacated receives the whole situation and a change to
    // the list would invalidate the iterators.
    for (const unit_ptr& ahead : std::vector<unit_ptr>(situation.stacked))
        if (const std::int32_t r = step_into_vacated(situation, *ahead, true); r != 0)
            return r;
    if (situation.leader->position() != situation.valet.position())
        if (const std::int32_t r = step_into_vacated(situation, *situation.leader, false); r != 0)
            return r;
    // When stepping off fails the result is 0, and the pass goes on with the cell still shared.
    return !situation.stacked.empty() && step_off_shared_cell(situation) ? -1 : 0;
}

// Stays beside a leader that did not move, else follows its trail; `far` when the leader is out
// of reach of the trail.
std::int32_t stay_or_follow(companion_situation_t& situation, act_state_t& state, std::int32_t skip)
{
    unit::valet_unit_t& valet = situation.valet;
    const unit::unit_t& leader = *situation.leader;
    // Use mode 2 stays even on a shared cell or when the leader moved; the other modes need an
    // unshared cell and a leader that did not move. In a pass of kind 1 the companion need not be
    // near.
    if ((situation.near || situation.phase_kind == 1) &&
        ((situation.stacked.empty() && !controller_of(*situation.leader).moved) || situation.use_mode == 2)) {
        state.stay = true;
        return 0;
    }
    situation.room = room_of_unit(valet);
    if ((skip < 0 && point_distance(valet.position(), leader.position()) > 2) || situation.sight.blind) {
        state.far = true;
        return 0;
    }
    situation.target_seen = situation.room != -1 && boss_target_in_sight(valet, situation.sight);
    // Already beside the leader, with a target seen or the leader still, there is no reason to
    // follow the trail. Sharing the leader's cell does not count as beside it.
    if ((situation.target_seen || situation.leader_still) && valet.position() != leader.position() &&
        areas_adjacent(leader.area(), valet.area()))
        return 0;
    return follow_trail(situation) ? -1 : 0;
}

bool skill_gate(companion_situation_t& situation, const act_state_t& state, bool ordinary_pass)
{
    unit::valet_unit_t& valet = situation.valet;
    const bool direct_follow_up = state.follow_up && state.came_direct;
    // Passes below kind 2 need a cause: a direct follow-up, a leader close by or a target in
    // sight. Later kinds need none.
    const bool may_consider = situation.phase_kind >= 2 || direct_follow_up || situation.near ||
                              boss_target_in_sight(valet, situation.sight);
    // passed_round closes the gate only outside ordinary passes or in use mode 2, so an ordinary
    // pass in another mode may still use a skill.
    return may_consider && !((!ordinary_pass || situation.use_mode == 2) && valet.ai().passed_round) &&
           !(situation.phase_kind == 3 && !state.follow_up) && valet.owner->turn_end.result_mark == 0 &&
           !valet.has_passive(kNoOwnSkillPassive);
}

// The warp of the use a follow-up answers: to the companion before it, or (in the early passes)
// to the player's spot.
warpable_t follow_up_warp(companion_situation_t& situation, const act_state_t& state)
{
    const std::shared_ptr<unit::npc_unit_t> self =
        std::static_pointer_cast<unit::npc_unit_t>(situation.valet.shared_unit());
    // Set only in passes of kind 3, so it cannot compete with the player's spot below.
    if (state.follow_reference)
        return make_warpable(state.follow_reference, self);
    if (situation.phase_kind < 2 && state.follow_up && state.came_direct)
        return make_warpable_saved(situation.player.shared_unit(), self);
    return warpable_t();
}

// The first skill use of the action stage, then a use pinned on a target seen last turn. The
// detection scope stays open for the caller until the movement gate.
std::int32_t first_skill(companion_situation_t& situation, act_state_t& state, meddling_ptr& scope)
{
    unit::valet_unit_t& valet = situation.valet;
    // Set before the early return, so a shared cell leaves the try to late_skill. It is cleared at
    // the end, once the tries here came to nothing, so the same try is not repeated.
    state.late_skill = true;
    if (!situation.stacked.empty() || situation.phase_kind == 0 || !skills_unsealed(valet))
        return 0;
    scope = state.follow_up ? meddling_scope_all() : search_cell_scope(valet.ai());
    warpable_t warp = follow_up_warp(situation, state);
    // With direction -1 the first and third flags have no effect, since both need a pinned
    // direction; the second drops the seen enemy after a use.
    if (const std::int32_t used = companion_skill_use(situation, warp, -1, {0, 1, 1}); used != 0)
        return used;
    const remembered_target_t& seen = valet.ai().seen_target;
    // The memory counts for one turn and only on the cell where it was made: noted in turn 11, it
    // is used in turn 12 and ignored in turn 13.
    if (situation.phase_kind == 2 && seen.is_set() && seen.cell == stratum::to_grid_no(valet.position()) &&
        static_cast<std::uint32_t>(seen.turn) + 1 == valet.owner->turn.current) {
        const meddling_ptr all = meddling_scope_all();
        warpable_t no_warp;
        if (const std::int32_t used = companion_skill_use(situation, no_warp, seen.target, {1, 0, 1}); used != 0)
            return used;
    }
    state.late_skill = false;
    return 0;
}

bool movement_gate(companion_situation_t& situation, const act_state_t& state)
{
    if (situation.moving)
        return true;
    if (situation.phase_kind >= 2) {
        // Stored as well as returned, because position_and_wander reads moving again before it
        // wanders or approaches.
        situation.moving = state.saved_due;
        return situation.moving;
    }
    // Opens early passes for a shared cell only. As moving stays false, position_and_wander can
    // then do no more than position beside the leader.
    return state.acts_freely && !situation.stacked.empty();
}

// Beside the leader: holding back when defensive, else towards a cell to strike from, else
// away from hostile units when the record or a shared cell asks for it.
bool position_near_leader(companion_situation_t& situation, const act_state_t& state)
{
    unit::valet_unit_t& valet = situation.valet;
    const bool defensive = valet.has_passive(kDefensivePassive) || valet.owner->turn_end.result_mark != 0;
    situation.position_step_kind = situation.use_mode == 2 || state.follow_up ? kStepGeneral : kStepOrdinary;
    if (defensive)
        return hold_near_leader(situation);
    // An attack position is sought only when no enemy is in reach yet. If none can be taken,
    // control falls through to the distance rule below.
    const pc_t& commands = situation.player.pc();
    if (!(state.stay && situation.use_mode == 2) && commands.command_id != kStandStillCommand &&
        commands.command_arg == 0 && find_enemy_in_reach(valet) == nullptr && take_attack_position(situation))
        return true;
    return (keeps_distance(valet) || !situation.stacked.empty()) && hold_near_leader(situation);
}

std::int32_t position_and_wander(companion_situation_t& situation, const act_state_t& state)
{
    if (!situation.sight.blind && situation.near && position_near_leader(situation, state))
        return -1;
    // A companion near its leader ends here with 0 when positioning did nothing, so wandering and
    // approaching are left to those farther away.
    if (!situation.moving || situation.phase_kind < 2 || situation.near)
        return 0;
    if (situation.sight.blind)
        return blind_wander(situation) ? -1 : 0;
    return situation.outside_rooms ? 0 : approach_far_leader(situation, state.late_skill);
}

std::int32_t late_skill(companion_situation_t& situation, const act_state_t& state)
{
    // Reached only when no move was made. Kind 0 is tested again because first_skill sets the flag
    // for it too. The shared cell is not tested, so a companion that could not get off it may
    // still use a skill.
    if (!state.late_skill || situation.phase_kind < 1 || !skills_unsealed(situation.valet))
        return 0;
    const meddling_ptr scope = search_cell_scope(situation.valet.ai());
    warpable_t no_warp;
    return companion_skill_use(situation, no_warp, -1, {0, 1, 1});
}

std::int32_t action_stage(companion_situation_t& situation, act_state_t& state, bool ordinary_pass)
{
    unit::valet_unit_t& valet = situation.valet;
    const std::int32_t skip = valet.passive_28_counter();
    // A positive count stops free movement but not skills. The movement gate cannot switch moving
    // back on, since due required a count of 0. A negative count ends the stage altogether.
    if (skip > 0)
        situation.moving = false;
    if (skip < 0)
        return 0;
    if (state.far && situation.moving && situation.phase_kind >= 2 && !situation.near && !situation.sight.blind)
        if (const std::int32_t r = approach_far_leader(situation, false); r != 0)
            return r;
    meddling_ptr scope;
    if (skill_gate(situation, state, ordinary_pass)) {
        if (const std::int32_t used = first_skill(situation, state, scope); used != 0)
            return used;
    }
    const bool go_on = movement_gate(situation, state);
    // The scope from first_skill covers the movement gate and must end before positioning starts;
    // late_skill opens its own.
    scope.reset();
    if (go_on)
        if (const std::int32_t r = position_and_wander(situation, state); r != 0)
            return r;
    return late_skill(situation, state);
}

}  // namespace

meddling_ptr search_cell_scope(const ai_t& controller)
{
    return meddling_scope_cells(std::deque<stratum::grid_no>(controller.search_cells.begin(), controller.search_cells.end()));
}

std::int32_t companion_skill_use(companion_situation_t& situation, warpable_t& warp, std::int32_t pinned_direction,
                                 evaluation_flags_t flags)
{
    unit::valet_unit_t& valet = situation.valet;
    // The companion keeps its facing while blind. With a minimum of 2, the last-used skill is
    // already passed over in a list of two, and candidates never used by chance stay in.
    const std::int32_t used = evaluate_skill_use(situation.out_orders, situation.out_action, valet, situation.player,
                                                 situation.use_mode, warp, situation.sight.blind, nullptr, 2,
                                                 pinned_direction, flags);
    // The counts are read after the use, so a change made by the use itself is included and does
    // not look like a new one to follow up.
    if (used != 0) {
        const dung2_t& dung2 = dung2_instance();
        valet.ai().turn_stamp_a = dung2.change_count;
        valet.ai().turn_stamp_b = dung2.turn_count;
    }
    return used;
}

std::int32_t valet_act(act::order_list_t& out_orders, std::shared_ptr<act::action_t>& out_action,
                       unit::valet_unit_t& valet, std::int32_t use_mode, unit::unit_t& player, std::int32_t phase_kind,
                       bool ordinary_pass, bool free_move_allowed, bool no_follow_up)
{
    if (valet.owner == nullptr)
        return 0;
    companion_situation_t situation{out_orders, out_action, valet, player};
    situation.use_mode = use_mode;
    situation.phase_kind = phase_kind;
    act_state_t state;
    state.in_hug = unit::in_hold(valet);
    // Passes of kind 1 never act freely, so moving and due stay off in them.
    state.acts_freely = free_move_allowed && !state.in_hug && phase_kind != 1 && can_act_freely(valet);
    const std::int32_t skip = valet.passive_28_counter();
    state.due = state.acts_freely && skip == 0;
    situation.sight = valet.sight();
    // Must run after acts_freely and due are set, because a pass of kind 3 clears both, and before
    // due is copied.
    if (!find_follow_up(situation, state, ordinary_pass, no_follow_up))
        return 0;
    read_situation(situation);
    state.saved_due = state.due;
    // A companion in a hold, or one with a follow-up on an unshared cell, skips the chain and the
    // trail. On a shared cell even a follow-up waits until keep_chain has tried to separate the
    // units.
    if ((situation.stacked.empty() && state.follow_up) || state.in_hug) {
        state.came_direct = true;
    } else {
        situation.moving = state.acts_freely;
        if (const std::int32_t r = keep_chain(situation); r != 0)
            return r;
        if (const std::int32_t r = stay_or_follow(situation, state, skip); r != 0)
            return r;
    }
    return action_stage(situation, state, ordinary_pass);
}

}  // namespace rothmel::battle::logic
