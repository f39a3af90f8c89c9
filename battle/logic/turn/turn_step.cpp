#include "battle/logic/turn/turn_step.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "battle/act/action.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/actions/valet_entries.h"
#include "battle/logic/targeting/meddling_scope.h"
#include "battle/logic/targeting/unit_range_memo.h"
#include "battle/logic/turn/follow_ups.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/logic/turn/turn_order.h"
#include "battle/logic/turn/turn_upkeep.h"
#include "battle/support/moved_unit_notices.h"
#include "battle/support/order_stamp.h"
#include "battle/support/turn_passive_callbacks.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/npc_turn_end.h"
#include "battle/unit/pickup_orders.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/turn_end_conditions.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::logic {

namespace {

constexpr char kTurnStepPath[] = "battle/logic/turn/turn_step";
constexpr std::int32_t kOrderReservePercent = 120;
constexpr std::int32_t kPlayerAnswerKind = 127;
// A pass that keeps asking for another run past this many per unit is cut short.
constexpr std::size_t kRunsPerUnit = 4;
// Acting lists up to this long are sorted from serial order, so that units the comparators leave
// undecided keep it. Longer ones start from the order the pass's last run left, where most
// units are already in place, so that a sort after each act costs about one comparison a unit.
constexpr std::size_t kSerialOrderedUnits = 32;

// Into the acted set, and into its log once per entry that joins it.
void mark_acted(npc_step_context_t& context, serial_t serial)
{
    if (context.acted_set.insert(serial).second)
        context.acted_log.push_back(serial);
}

bool is_companion_group(std::int32_t group) { return group == kCompanionGroup || group == kCompanionExtraGroup; }
bool is_extra_group(std::int32_t group) { return group == kCompanionExtraGroup || group == kEnemyExtraGroup; }
bool is_player(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0; }

// The group's kind of unit: a type test, so it holds for the unit's life.
bool of_group_kind(unit::unit_t& unit, std::int32_t group)
{
    if (is_companion_group(group))
        return dynamic_cast<unit::valet_unit_t*>(&unit) != nullptr;
    return dynamic_cast<unit::enemy_unit_t*>(&unit) != nullptr;
}

bool in_group_of_its_kind(unit::unit_t& unit, std::int32_t group)
{
    return is_companion_group(group) || !unit.free_target();
}

bool in_group(unit::unit_t& unit, std::int32_t group)
{
    return of_group_kind(unit, group) && in_group_of_its_kind(unit, group);
}

void clear_player_command(system_t& battle)
{
    if (const std::shared_ptr<unit::player_unit_t> player = battle.active_player()) {
        pc_t& controller = player->pc();
        controller.command_flag = false;
        controller.command_arg = 0;
        controller.command_id = 0;
    }
}

// The units of a pass's group kind that have not acted, in the battle's order, kept over the
// pass's reruns. Within one pass a unit only ever joins the acted set (a re-arm pass takes units
// out, and it is a pass of its own), so a unit that acted is dropped for good, found through the
// acted log rather than by asking the set for every unit; a change to the battle's units takes
// the list again.
struct group_members_t {
    bool taken = false;
    std::uint32_t revision = 0;
    std::size_t battle_units = 0;
    struct member_t {
        std::weak_ptr<unit::unit_t> unit;
        // Valid while `unit` has not expired.
        unit::unit_t* address;
    };
    // Every member taken; `live` holds the indices of those not dropped, in the battle's order.
    std::vector<member_t> units;
    std::vector<std::uint32_t> live;
    // (serial, index) of every member, by serial.
    std::vector<std::pair<serial_t, std::uint32_t>> by_serial;
    std::vector<bool> dropped;
    // How much of the acted log has been read.
    std::size_t acted_read = 0;
};

constexpr std::uint32_t kNoMember = 0xFFFFFFFFu;

// What the filter and a key read of a member, as a look found them. A unit with no controller
// yet, or in a slow phase (which the filter may reset), is looked at in full every time.
struct member_look_t {
    bool taken = false;
    bool free_target = false;
    bool held = false;
    bool acted = false;
    bool passed = false;
    std::uint32_t sides = 0;
    std::int32_t size = 0;
    std::int32_t dir = 0;
    stratum::both_edge_t area{};

    bool operator==(const member_look_t&) const = default;
};

// `controller`: the unit's controller, which lives as long as the unit once made; none when
// not known yet.
member_look_t look_at(const unit::unit_t& unit, const ai_t* controller)
{
    if (controller == nullptr)
        controller = unit.ai_if_made().get();
    if (controller == nullptr || controller->slow_phase != 0)
        return {};
    return {true,       unit.free_target(), controller->held, controller->acted, controller->passed,
            unit.sides, unit.size,          unit.dir,         unit.area()};
}

// By member index, what a rerun's sort may take from the runs before it: the member's last look
// and what the filter made of it.
struct member_memo_t {
    member_look_t look;
    const ai_t* controller = nullptr;
    bool acting = false;
};

// By member index: the member just ahead of it in the last sort, and whether it stays behind that
// one for as long as neither changes. Apart from the looks, as the sort's order reaches them.
struct member_neighbour_t {
    std::uint32_t ahead = kNoMember;
    bool settles = false;
};

// What the reruns of one pass carry over; emptied when the loop moves to another pass.
struct pass_memo_t {
    // The acting list of the pass's last run, sorted, as member indices (kNoMember: a unit that
    // is no member since the members were taken again).
    std::vector<std::uint32_t> last_order;
    group_members_t members;
    turn_order_memo_t order;
    // Taken again by every run, so that the reruns allocate nothing.
    std::vector<std::uint32_t> acting;
    std::vector<std::uint32_t> followed;
    std::vector<std::uint8_t> member_state;
    std::vector<std::uint32_t> sorted;
    std::vector<member_memo_t> kept;
    std::vector<member_neighbour_t> neighbours;
    // By member index: looked at in full by this run; by place in `followed`: settled.
    std::vector<std::uint8_t> changed;
    std::vector<std::uint8_t> settled;
};


// The passes' work that outlives one run of a pass.
struct pass_loop_t {
    npc_step_context_t& context;
    turn_scope_t& scope;
    bool& companions_only;
    bool no_player_action;
    bool world_stopped;
    pass_memo_t memo;
};

enum class pass_outcome_t { next, again, skip_companion_extras, leave_loop };

// NPCs that asked to step at once take their step now, in the order they asked.
void run_immediate_steps(npc_step_context_t& context)
{
    system_t& battle = *context.system;
    if (!battle.turn_step.immediate_steps)
        return;
    const std::deque<serial_t> serials = std::move(*battle.turn_step.immediate_steps);
    battle.turn_step.immediate_steps.reset();
    for (const serial_t serial : serials) {
        const std::shared_ptr<unit::unit_t> unit = battle.find_unit(serial);
        auto* npc = dynamic_cast<unit::npc_unit_t*>(unit.get());
        if (npc != nullptr && npc->record != nullptr && (fields::unit_flag_word(*npc->record) & unit::kFlagFixedHp) != 0)
            run_npc_step(context, *npc, 0, 1, true, false);
    }
}

bool rearm_group(npc_step_context_t& context, std::int32_t group)
{
    bool any = false;
    for (const auto& [serial, unit] : context.system->units) {
        if (!unit || !in_group(*unit, group))
            continue;
        const std::int32_t speed = unit::passive_27_sign(*unit);
        ai_t& controller = unit->ai();
        if (speed == 0 || controller.no_extra_action || (speed < 0 && controller.acted))
            continue;
        ++order_stamp();
        const bool passed_round = controller.passed_round;
        controller.reset_turn();
        controller.passed_round = passed_round;
        context.acted_set.erase(serial);
        any = true;
    }
    return any;
}

// The start-of-pass updates, once per round and group.
void open_group(npc_step_context_t& context, turn_pass_t pass, bool world_stopped)
{
    system_t& battle = *context.system;
    bool& armed = is_companion_group(pass.group) ? battle.turn_step.companions_armed : battle.turn_step.enemies_armed;
    if (!armed)
        return;
    armed = false;
    std::vector<std::shared_ptr<unit::unit_t>> opened;
    std::vector<std::shared_ptr<unit::unit_t>> slow;
    for (const auto& [serial, unit] : battle.units) {
        if (!unit || !in_group(*unit, pass.group) || unit->ai().held)
            continue;
        if (!is_extra_group(pass.group) || split_by_speed(slow, *unit))
            opened.push_back(unit);
    }
    act::order_list_t& orders = *context.orders;
    for (const std::shared_ptr<unit::unit_t>& unit : opened) {
        const std::shared_ptr<unit::unit_t> last = context.last_actor.lock();
        if (auto* valet = dynamic_cast<unit::valet_unit_t*>(unit.get()))
            unit::valet_turn_end(*valet, orders, last.get(), pass.kind != 0);
        else if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(unit.get()))
            unit::enemy_turn_end(*enemy, orders, last.get());
    }
    for (const std::shared_ptr<unit::unit_t>& unit : slow) {
        const std::shared_ptr<unit::unit_t> last = context.last_actor.lock();
        const bool hold_back = !is_companion_group(pass.group) && world_stopped;
        unit::turn_end_conditions(*unit, orders, last.get(), hold_back);
    }
}

// Whether a unit that has not acted yet in this step may act now.
bool may_act(unit::unit_t& unit, bool no_player_action)
{
    if (unit.free_target())
        return false;
    if (!is_player(unit)) {
        const ai_t& controller = unit.ai();
        if (no_player_action && (controller.acted || controller.passed))
            return false;
        if (controller.held && unit::hostile_byte(unit.sides) != 0)
            return false;
    }
    return is_valet(unit) || unit.passive_28_counter() >= 0;
}

// Takes the group's members again when the battle's units changed (true then); the last order
// is carried over to the new members by unit.
bool take_group_members(pass_memo_t& memo, const system_t& battle, std::int32_t group)
{
    group_members_t& members = memo.members;
    if (members.taken && members.revision == battle.units_revision && members.battle_units == battle.units.size())
        return false;
    group_members_t taken{true, battle.units_revision, battle.units.size(), {}, {}, {}, {}, 0};
    for (const auto& [serial, unit] : battle.units)
        if (unit && of_group_kind(*unit, group)) {
            const auto index = static_cast<std::uint32_t>(taken.units.size());
            taken.units.push_back({unit, unit.get()});
            taken.live.push_back(index);
            taken.by_serial.emplace_back(unit->serial, index);
        }
    std::ranges::sort(taken.by_serial);
    taken.dropped.assign(taken.units.size(), false);
    if (!memo.last_order.empty()) {
        std::unordered_map<const unit::unit_t*, std::uint32_t> index_of;
        for (std::uint32_t i = 0; i < taken.units.size(); ++i)
            index_of.emplace(taken.units[i].address, i);
        for (std::uint32_t& entry : memo.last_order) {
            const std::shared_ptr<unit::unit_t> unit =
                entry != kNoMember ? members.units[entry].unit.lock() : nullptr;
            const auto found = unit ? index_of.find(unit.get()) : index_of.end();
            entry = found != index_of.end() ? found->second : kNoMember;
        }
    }
    members = std::move(taken);
    memo.kept.assign(members.units.size(), {});
    memo.neighbours.assign(members.units.size(), {});
    return true;
}

// Drops the members the acted log names since it was last read, if they are still in the set.
void drop_acted_members(group_members_t& members, const npc_step_context_t& context)
{
    for (; members.acted_read < context.acted_log.size(); ++members.acted_read) {
        const serial_t serial = context.acted_log[members.acted_read];
        if (!context.acted_set.contains(serial))
            continue;
        const auto first = std::ranges::lower_bound(members.by_serial, std::pair<serial_t, std::uint32_t>{serial, 0});
        for (auto entry = first; entry != members.by_serial.end() && entry->first == serial; ++entry)
            members.dropped[entry->second] = true;
    }
}

// The acting units into `memo.followed` as member indices: in the order of the last list, those
// new to it after them in the battle's order; a list short enough is sorted from the battle's
// order, so that units the comparators leave undecided keep it.
void follow_last_order(pass_memo_t& memo)
{
    const std::vector<std::uint32_t>& acting = memo.acting;
    const std::vector<std::uint32_t>& last = memo.last_order;
    memo.followed.clear();
    if (acting.size() <= kSerialOrderedUnits || last.empty()) {
        memo.followed = acting;
        return;
    }
    enum : std::uint8_t { kIdle, kActing, kFollowed };
    std::vector<std::uint8_t>& state = memo.member_state;
    state.assign(memo.members.units.size(), kIdle);
    for (const std::uint32_t index : acting)
        state[index] = kActing;
    for (const std::uint32_t index : last)
        if (index != kNoMember && state[index] == kActing) {
            state[index] = kFollowed;
            memo.followed.push_back(index);
        }
    for (const std::uint32_t index : acting)
        if (state[index] == kActing)
            memo.followed.push_back(index);
}

// The places of `memo.followed` that may stay behind the one before them without a comparison:
// both were side by side in the last sort, in this order, and neither changed since.
void settle_followed(pass_memo_t& memo)
{
    const std::vector<std::uint32_t>& followed = memo.followed;
    memo.settled.assign(followed.size(), 0);
    for (std::size_t i = 1; i < followed.size(); ++i) {
        const std::uint32_t ahead = followed[i - 1];
        const std::uint32_t index = followed[i];
        const member_neighbour_t& kept = memo.neighbours[index];
        memo.settled[i] = kept.ahead == ahead && kept.settles && memo.changed[ahead] == 0 && memo.changed[index] == 0;
    }
}

// After a sort: each member's neighbour ahead, and whether it settles behind it, worked out anew
// where the pair is new or one of them changed.
void note_neighbours(pass_memo_t& memo, const turn_order_t& view)
{
    std::uint32_t ahead = kNoMember;
    for (const std::uint32_t index : memo.last_order) {
        member_neighbour_t& kept = memo.neighbours[index];
        if (kept.ahead != ahead || memo.changed[index] != 0 || (ahead != kNoMember && memo.changed[ahead] != 0)) {
            kept.ahead = ahead;
            kept.settles = ahead != kNoMember && view.settles_behind(ahead, index);
        }
        ahead = index;
    }
}

// The pass's acting list, sorted, into `memo.last_order`. A member whose look finds what the last
// one found keeps its filter's answer and its key, when the keys were made against the view of
// the battle this sort has; and two such members that stood side by side are not compared again
// where their order turns on nothing else. So a rerun after an act that changed a few units costs
// a look at each member and comparisons around those few, and it sorts as a sort from new keys.
void take_acting_list(npc_step_context_t& context, std::int32_t group, bool no_player_action, pass_memo_t& memo)
{
    const bool retaken = take_group_members(memo, *context.system, group);
    group_members_t& members = memo.members;
    drop_acted_members(members, context);
    memo.acting.clear();
    turn_order_t view(*context.system, &memo.order);
    view.use_places(members.units.size());
    // Asked every run, so that the view it compares with is always the last sort's.
    const bool keys_hold = view.keys_hold();
    const bool keep = keys_hold && !retaken && !is_companion_group(group);
    memo.changed.assign(members.units.size(), 0);
    std::erase_if(members.live, [&](std::uint32_t index) {
        const group_members_t::member_t& member = members.units[index];
        // Units that acted are out before any other test: most of a long pass's reruns meet them.
        // Members not taken again are the units the battle still holds: none has expired.
        if (members.dropped[index] || (!keep && member.unit.expired()))
            return true;
        unit::unit_t& unit = *member.address;
        member_memo_t& kept = memo.kept[index];
        const member_look_t look = look_at(unit, kept.controller);
        if (keep && look.taken && look == kept.look) {
            if (kept.acting)
                memo.acting.push_back(index);
            return false;
        }
        memo.changed[index] = 1;
        kept.look = look;
        kept.acting = in_group_of_its_kind(unit, group) && may_act(unit, no_player_action);
        kept.controller = unit.ai_if_made().get();
        if (kept.acting) {
            memo.acting.push_back(index);
            // Keyed while its fields are at hand: the sort reads the key only.
            view.key_at(&unit, index);
        }
        return false;
    });
    follow_last_order(memo);
    const std::vector<std::size_t>& order = [&]() -> const std::vector<std::size_t>& {
        if (is_companion_group(group))
            return view.companion_order_of(memo.followed);
        settle_followed(memo);
        return view.enemy_order_of(memo.followed, memo.settled);
    }();
    memo.sorted.clear();
    for (const std::size_t index : order)
        memo.sorted.push_back(memo.followed[index]);
    std::swap(memo.last_order, memo.sorted);
    if (!is_companion_group(group))
        note_neighbours(memo, view);
}

pass_outcome_t run_pass(pass_loop_t& loop, turn_pass_t pass)
{
    npc_step_context_t& context = loop.context;
    system_t& battle = *context.system;
    if (context.reaction_happened && !is_companion_group(pass.group))
        context.reaction_happened = false;
    run_immediate_steps(context);
    if (unit::battle_result_decided())
        return pass_outcome_t::leave_loop;
    if (context.stop) {
        loop.companions_only = true;
        loop.scope.round_counted = false;
        return pass_outcome_t::leave_loop;
    }
    if (pass.kind == kRearmKind) {
        if (rearm_group(context, pass.group)) {
            (is_companion_group(pass.group) ? battle.turn_step.companions_armed : battle.turn_step.enemies_armed) = true;
            return pass_outcome_t::next;
        }
        return pass.group == kCompanionExtraGroup ? pass_outcome_t::skip_companion_extras : pass_outcome_t::leave_loop;
    }
    open_group(context, pass, loop.world_stopped);
    // Stopped time holds every unit but the party: their turn ends run, their acts do not.
    if (loop.world_stopped && !is_companion_group(pass.group))
        return pass_outcome_t::next;
    take_acting_list(context, pass.group, loop.no_player_action, loop.memo);
    const std::vector<std::uint32_t>& units = loop.memo.last_order;
    if (units.empty())
        return pass_outcome_t::next;
    battle.turn_step.follow_ups.clear();
    const std::size_t count0 = context.orders->size();
    const std::size_t acted0 = context.acted_set.size();
    for (const std::uint32_t index : units) {
        const std::shared_ptr<unit::unit_t> unit = loop.memo.members.units[index].unit.lock();
        if (!unit)
            continue;
        const npc_action_result_t acted = try_npc_action(context, *unit, pass, count0);
        if (acted.more || context.stop)
            break;
    }
    carry_out_follow_ups(context, pass.group);
    if (context.stop) {
        loop.companions_only = true;
        loop.scope.round_counted = false;
        return pass_outcome_t::leave_loop;
    }
    const bool again = battle.turn_step.immediate_steps.has_value() || context.orders->size() > count0 ||
                       context.acted_set.size() > acted0;
    return again ? pass_outcome_t::again : pass_outcome_t::next;
}

void run_passes(pass_loop_t& loop, std::span<const turn_pass_t> passes)
{
    bool skip_companion_extras = false;
    std::size_t runs = 0;
    for (std::size_t index = 0; index < passes.size();) {
        const turn_pass_t pass = passes[index];
        if (skip_companion_extras && pass.group == kCompanionExtraGroup) {
            ++index;
            loop.memo = {};
            continue;
        }
        const pass_outcome_t outcome = run_pass(loop, pass);
        if (outcome == pass_outcome_t::leave_loop)
            return;
        skip_companion_extras = skip_companion_extras || outcome == pass_outcome_t::skip_companion_extras;
        // Acts that add orders while reporting nothing would run the pass for ever.
        const std::size_t limit = kRunsPerUnit * std::max<std::size_t>(1, loop.context.system->units.size());
        if (outcome == pass_outcome_t::again && ++runs < limit)
            continue;
        if (outcome == pass_outcome_t::again)
            log_line_t(kTurnStepPath, __LINE__, log_line_t::warning)
                << "pass (" << pass.kind << ", " << pass.group << ") ran " << runs << " times; going on";
        runs = 0;
        ++index;
        loop.memo = {};
    }
}

// The player's command, its moves' reactions, and one follow-up before the passes; true when
// the pick-up left the step free.
bool run_player_command(npc_step_context_t& context, const player_action_t& player_action)
{
    system_t& battle = *context.system;
    const meddling_ptr detection = meddling_scope_all();
    battle.turn_step.follow_ups.clear();
    const std::shared_ptr<unit::unit_t> player = context.player->shared_unit();
    context.current_actor = player;
    FLICK_WEAPON flick = kNoFlick;
    if (player_action(*context.orders, *context.action, flick)) {
        context.someone_acted = true;
        context.last_actor = player;
        if (flick == kFlickWeapon)
            turn_step_hooks().flick_weapon.call(*context.orders, *player);
    }
    bool free_step = false;
    const unit::moved_units_t moved = unit::collect_moved_units(context.tracker);
    if (!moved.old_cells.empty()) {
        const moved_notice_result_t report =
            *context.action ? notify_moved_units(battle, moved, **context.action, true)
                            : notify_moved_units_ordered(battle, moved, *context.orders, true);
        if (report == kPlayerMoved)
            free_step = unit::emit_pickup_orders(*context.orders, *player);
    }
    carry_out_first_follow_up(context);
    return free_step;
}

bool player_on_trap(system_t& battle)
{
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    if (!player || unit::unit_cell(*player) == battle.turn_step.last_pickup_cell)
        return false;
    return battle.lowers.any_in_area(player->area(),
                                     [](unit::lower_t& object) { return dynamic_cast<unit::ltrap_t*>(&object) != nullptr; });
}

bool answers_player_action(unit::unit_t& unit, const act::action_t& action)
{
    judged_action_t judged;
    judged.skill = action.skill.id;
    judged.actor_friendly = static_cast<std::uint8_t>(action.user.flags);
    for (const act::subject_t& target : action.targets) {
        judged.target_friendly.push_back(static_cast<std::uint8_t>(target.flags));
        judged.actor_is_target = judged.actor_is_target || target.unit == static_cast<std::int32_t>(unit.serial);
    }
    return unit.for_each_passive(kPlayerAnswerKind, [&](const info::passiveinf_t& row) {
        return action_rule_127_applies(row, judged);
    });
}

}  // namespace

turn_scope_t::turn_scope_t(system_t& system, act::order_list_t& orders) : system(&system), orders(&orders)
{
    orders.reserve(system.units.size() * kOrderReservePercent / 100);
    clear_player_command(system);
}

void turn_scope_t::close()
{
    if (step_counted)
        ++system->turn.steps;
    if (round_counted) {
        ++system->turn.current;
        clear_player_command(*system);
    }
    orders->push_back(std::make_shared<act::turnend_t>(step_counted, round_counted));
}

turn_step_hooks_t& turn_step_hooks()
{
    static turn_step_hooks_t hooks;
    return hooks;
}

void count_turn(system_t& battle)
{
    dung2_t& dung2 = dung2_instance();
    ++dung2.change_count;
    ++dung2.turn_count;
    dung2.marked = false;
    dung2.turn_map.clear();
    if (const std::shared_ptr<unit::player_unit_t> player = battle.active_player())
        player->touched_set.clear();
}

std::int32_t run_npc_step(npc_step_context_t& context, unit::unit_t& unit, std::int32_t use_mode,
                          std::int32_t phase_kind, bool ordinary_pass, bool free_move_allowed)
{
    system_t& battle = *context.system;
    turn_step_hooks_t& hooks = turn_step_hooks();
    context.current_actor = unit.shared_unit();
    if (hooks.resolve_companion_join.is_set())
        if (std::shared_ptr<unit::unit_t> joined = hooks.resolve_companion_join.call_or(nullptr, *context.orders))
            context.current_actor = joined;
    unit::refresh_unit_cell_snapshot(context.tracker, battle);
    const bool no_follow_up = context.reaction_happened && is_valet(unit);
    const std::int32_t result = hooks.npc_act.call_or(0, *context.orders, *context.action, unit, use_mode,
                                                      *context.player, phase_kind, ordinary_pass, free_move_allowed,
                                                      no_follow_up);
    if (result != 0) {
        context.reaction_happened = false;
        ai_t& controller = unit.ai();
        if (result < 0) {
            controller.passed = true;
            controller.passed_round = true;
        } else {
            context.last_actor = context.current_actor;
            context.someone_acted = true;
            controller.acted = true;
        }
        controller.result_flags = 0;
        mark_acted(context, unit.serial);
    }
    const unit::moved_units_t moved = unit::collect_moved_units(context.tracker);
    bool player_moved = false;
    if (!moved.old_cells.empty()) {
        player_moved = std::ranges::any_of(moved.old_cells, [](const auto& entry) { return is_player(*entry.first); });
        const moved_notice_result_t report =
            *context.action ? notify_moved_units(battle, moved, **context.action, false)
                            : notify_moved_units_ordered(battle, moved, *context.orders, false);
        if (report == kPlayerLeftAlone)
            context.refresh_state = -1;
        else if (report == kPlayerMoved)
            context.refresh_state = 0;
    }
    if (result > 0 && context.refresh_state == -1) {
        refresh_player_surroundings(context, *context.action == nullptr);
        context.refresh_state = 0;
    }
    if (player_moved && player_on_trap(battle))
        context.stop = true;
    return result;
}

npc_action_result_t try_npc_action(npc_step_context_t& context, unit::unit_t& unit, turn_pass_t pass, std::size_t count0)
{
    const auto use_mode = [&] {
        if (is_extra_group(pass.group))
            return 2;
        return unit::passive_27_sign(unit) != 0 ? 1 : 0;
    };
    const auto grew = [&] { return context.orders->size() > count0; };
    npc_action_result_t acted;
    acted.result = run_npc_step(context, unit, use_mode(), pass.kind, true, true);
    acted.more = grew();
    if (acted.result == 1 && unit.stored_hp() >= 1.0 && unit.has_passive(kPlayerAnswerKind) && *context.action &&
        answers_player_action(unit, **context.action)) {
        acted.result = run_npc_step(context, unit, use_mode(), pass.kind, true, true);
        acted.more = acted.more || grew();
    }
    if (acted.result == 2 && unit.stored_hp() >= 1.0) {
        acted.result = run_npc_step(context, unit, use_mode(), 2, false, true);
        acted.more = acted.more || grew();
    }
    return acted;
}

act::order_list_t advance_turn(unit::unit_t& player_unit, const player_action_t& player_action, bool companions_only,
                               bool no_player_action)
{
    act::order_list_t orders;
    if (player_unit.owner == nullptr) {
        log_line_t(kTurnStepPath, __LINE__, log_line_t::error) << "a turn step for a player outside a battle";
        orders.push_back(std::make_shared<act::turnend_t>(false, false));
        return orders;
    }
    const std::shared_ptr<unit::unit_t> player = player_unit.shared_unit();
    system_t& battle = *player_unit.owner;
    turn_scope_t scope(battle, orders);
    const unit_range_memo_scope_t kept_reach(battle);
    // A companion with passive 134 that left asked for a successor; it comes before the command.
    enter_pending_successor(battle, orders);
    std::shared_ptr<act::action_t> action;
    npc_step_context_t context;
    context.system = &battle;
    context.orders = &orders;
    context.action = &action;
    context.player = player.get();
    context.tracker = unit::take_unit_cell_snapshot(battle);

    bool free_step = false;
    if (player_action && !no_player_action)
        free_step = run_player_command(context, player_action);
    mark_acted(context, player->serial);
    if (no_player_action)
        scope.step_counted = false;

    if (free_step)
        scope.round_counted = false;
    companions_only = companions_only || free_step;
    bool no_passes = false;
    if (battle.hooks.interrupt_pending.is_set() && battle.hooks.interrupt_pending.call_or(false)) {
        companions_only = no_passes = true;
        scope.step_counted = scope.round_counted = false;
    }
    const bool world_stopped = battle.field_conditions.time_stop > 0;
    std::span<const turn_pass_t> passes;
    if (!no_passes)
        passes = companions_only ? std::span<const turn_pass_t>(kCompanionsOnlyPasses) : kFullTurnPasses;
    pass_loop_t loop{context, scope, companions_only, no_player_action, world_stopped, {}};
    run_passes(loop, passes);
    run_turn_upkeep(context, companions_only, world_stopped);
    scope.close();
    return orders;
}

}  // namespace rothmel::battle::logic
