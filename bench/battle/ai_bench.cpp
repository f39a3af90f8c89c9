// The NPCs' own decisions against what they decided, applied directly. A room of the demo's open
// field holds the hero, 3 companions beside it and 100 demo enemies on every other cell nearest
// the hero first, so that some stand next to the party and the rest have room to close in.
// BM_AiTurn: one whole turn after the hero's wait, every NPC's act decided by npc_act.
// BM_RecordedActsTurn: the same turn with every act replaced by what the decision did in a
// recording of the same battle made by the same run: its steps moved and ordered as they were,
// its uses executed with the same skill, facing and aimed unit, in the same order. Aims: the
// turn under 16 ms and at most 3 times the recorded one.
// BM_EnemyAct: the act of the enemy next to the hero, made in its place in the turn after the
// acts before it (the argument: its distance to the hero), against BM_EnemyActTargets: the
// collect_targets_with_roll calls that act made, made directly in the same place (aim: at most
// 2 times), and against BM_EnemyActPlainly: the same enumerations and then the use it chose
// executed straight, the act's whole work done plainly. Each times its part by hand (its "Time";
// its CPU column counts the whole iteration). Needs the demo data (target demo_data).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "battle/act/action.h"
#include "battle/act/move.h"
#include "battle/logic/ai/enemy_act.h"
#include "battle/logic/ai/evaluation_state.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/support/order_stamp.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "bench/battle/demo_stage.h"
#include "bench/timed_by_hand.h"
#include "tools/battlesim/scenario_battle.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::bench {

// One call of the target enumeration as the AI made it.
struct targets_call_t {
    const info::skillinf_t* skill = nullptr;
    logic::skill_roll_t roll;
    serial_t user = 0;
    std::int32_t direction = 0;
    bool force_target = false;
    bool indiscriminate = false;
};

// Where the enumeration's calls are recorded while an act runs; none the rest of the time.
std::vector<targets_call_t>* targets_recorder = nullptr;

}  // namespace rothmel::battle::bench

// The bench program is linked with --wrap for collect_targets_with_roll (bench.cmake), so that
// every call the battle code makes comes through here and can be recorded.
extern "C" {
rothmel::battle::logic::skill_targets_t
__real__ZN7rothmel6battle5logic25collect_targets_with_rollERKNS_4info10skillinf_tERKNS1_12skill_roll_tERNS0_4unit6unit_tEibb(
    const rothmel::info::skillinf_t& skill, const rothmel::battle::logic::skill_roll_t& roll,
    rothmel::battle::unit::unit_t& user, std::int32_t direction, bool force_target, bool indiscriminate);

rothmel::battle::logic::skill_targets_t
__wrap__ZN7rothmel6battle5logic25collect_targets_with_rollERKNS_4info10skillinf_tERKNS1_12skill_roll_tERNS0_4unit6unit_tEibb(
    const rothmel::info::skillinf_t& skill, const rothmel::battle::logic::skill_roll_t& roll,
    rothmel::battle::unit::unit_t& user, std::int32_t direction, bool force_target, bool indiscriminate)
{
    if (rothmel::battle::bench::targets_recorder != nullptr)
        rothmel::battle::bench::targets_recorder->push_back(
            {&skill, roll, user.serial, direction, force_target, indiscriminate});
    return __real__ZN7rothmel6battle5logic25collect_targets_with_rollERKNS_4info10skillinf_tERKNS1_12skill_roll_tERNS0_4unit6unit_tEibb(
        skill, roll, user, direction, force_target, indiscriminate);
}
}

namespace rothmel::battle::bench {
namespace {

using ::rothmel::bench::seconds_taken;
using battlesim::side_t;
using stratum::horizontal_t;

constexpr std::int32_t kRoomWidth = 30;
constexpr std::int32_t kRoomDepth = 20;
constexpr std::int32_t kEnemies = 100;
constexpr std::int32_t kUnitLevel = 3;
constexpr std::int32_t kDemoHero = 0x01000001;
constexpr std::int32_t kDemoCompanion = 0x01000010;
constexpr std::int32_t kDemoEnemies[] = {0x01000102, 0x01000101, 0x01000103, 0x01000104};
constexpr horizontal_t kHeroCell{battlesim::kFieldFirstCell + kRoomWidth / 2,
                                 battlesim::kFieldFirstCell + kRoomDepth / 2};
constexpr horizontal_t kCompanionOffsets[] = {{-1, 0}, {1, 0}, {0, 1}};
constexpr std::int32_t kNorth = 0;

std::int32_t distance_to_hero(horizontal_t cell)
{
    return std::max(std::abs(cell.x - kHeroCell.x), std::abs(cell.z - kHeroCell.z));
}

battlesim::scenario_unit_t placed(std::int32_t id, side_t side, horizontal_t at)
{
    battlesim::scenario_unit_t unit;
    unit.id = id;
    unit.side = side;
    unit.x = at.x;
    unit.z = at.z;
    unit.dir = kNorth;
    unit.level = kUnitLevel;
    return unit;
}

battlesim::scenario_t crowded_room()
{
    battlesim::scenario_t scenario;
    scenario.width = kRoomWidth;
    scenario.height = kRoomDepth;
    scenario.units.push_back(placed(kDemoHero, side_t::player, kHeroCell));
    std::vector<horizontal_t> taken{kHeroCell};
    for (const horizontal_t offset : kCompanionOffsets) {
        taken.push_back({kHeroCell.x + offset.x, kHeroCell.z + offset.z});
        scenario.units.push_back(placed(kDemoCompanion, side_t::companion, taken.back()));
    }
    std::vector<horizontal_t> cells;
    for (std::int32_t z = 0; z < kRoomDepth; ++z)
        for (std::int32_t x = 0; x < kRoomWidth; ++x) {
            const horizontal_t cell{battlesim::kFieldFirstCell + x, battlesim::kFieldFirstCell + z};
            if ((cell.x + cell.z) % 2 == 0 && std::find(taken.begin(), taken.end(), cell) == taken.end())
                cells.push_back(cell);
        }
    std::stable_sort(cells.begin(), cells.end(),
                     [](horizontal_t a, horizontal_t b) { return distance_to_hero(a) < distance_to_hero(b); });
    for (std::int32_t i = 0; i < kEnemies; ++i)
        scenario.units.push_back(
            placed(kDemoEnemies[i % std::size(kDemoEnemies)], side_t::enemy, cells.at(static_cast<std::size_t>(i))));
    return scenario;
}

const battlesim::scenario_t& scenario()
{
    static const battlesim::scenario_t made = crowded_room();
    return made;
}

using npc_act_t = std::function<std::int32_t(act::order_list_t&, std::shared_ptr<act::action_t>&, unit::unit_t&,
                                             std::int32_t, unit::unit_t&, std::int32_t, bool, bool, bool)>;

// A fresh battle of the scenario with the given act for every NPC. The one before must be gone
// first: a scenario battle fills the battle's hooks while it lives and empties them after. The
// game reads the battle texts once and keeps each text's converted forms from its first use on,
// so the battles keep the texts the first one read, untimed rather than by the first use's
// announcement.
std::unique_ptr<battlesim::scenario_battle_t> fresh_battle(npc_act_t act)
{
    auto battle = std::make_unique<battlesim::scenario_battle_t>(scenario(), battlesim::floor_layout_t{},
                                                                 battlesim::texts_t::keep_read);
    bttext_load();
    logic::turn_step_hooks().npc_act.set(std::move(act));
    return battle;
}

battlesim::scenario_command_t hero_waits()
{
    battlesim::scenario_command_t command;
    command.kind = battlesim::command_kind_t::wait;
    return command;
}

// What one NPC's act did, with what the turn asked of it.
struct recorded_act_t {
    serial_t unit = 0;
    std::int32_t result = 0;
    std::int32_t use_mode = 0;
    std::int32_t phase_kind = 0;
    bool ordinary_pass = false;
    bool free_move_allowed = false;
    std::int32_t facing = 0;  // after the act
    act::order_list_t orders;  // appended by the act
};

struct turn_record_t {
    std::vector<recorded_act_t> acts;
    std::size_t orders = 0;
    std::size_t uses = 0;
    std::size_t steps = 0;
    std::map<serial_t, horizontal_t> positions;  // after the turn
};

const act::action_t* use_by(const act::order_t& order, serial_t unit)
{
    const auto* use = dynamic_cast<const act::action_t*>(&order);
    return use != nullptr && use->user.unit == static_cast<std::int32_t>(unit) ? use : nullptr;
}

const act::move_t* step_by(const act::order_t& order, serial_t unit)
{
    const auto* move = dynamic_cast<const act::move_t*>(&order);
    return move != nullptr && move->unit == static_cast<std::int32_t>(unit) ? move : nullptr;
}

void tally_turn(turn_record_t& record, const battlesim::scenario_battle_t& played, const act::order_list_t& orders)
{
    record.orders = orders.size();
    for (const recorded_act_t& act : record.acts)
        for (const auto& order : act.orders) {
            record.uses += use_by(*order, act.unit) != nullptr ? 1 : 0;
            record.steps += step_by(*order, act.unit) != nullptr ? 1 : 0;
        }
    for (const auto& [serial, unit] : played.battle.units)
        record.positions[serial] = unit->position();
}

// The turn decided by the NPCs themselves, each act recorded.
turn_record_t recorded_turn()
{
    turn_record_t record;
    std::unique_ptr<battlesim::scenario_battle_t> played =
        fresh_battle([&](act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& unit,
                         std::int32_t use_mode, unit::unit_t& opponent, std::int32_t phase_kind, bool ordinary_pass,
                         bool free_move_allowed, bool no_follow_up) {
            const std::size_t before = orders.size();
            const std::int32_t result = logic::npc_act(orders, out_action, unit, use_mode, opponent, phase_kind,
                                                       ordinary_pass, free_move_allowed, no_follow_up);
            record.acts.push_back({unit.serial, result, use_mode, phase_kind, ordinary_pass, free_move_allowed,
                                   unit.dir, act::order_list_t(orders.begin() + static_cast<std::ptrdiff_t>(before),
                                                               orders.end())});
            return result;
        });
    const act::order_list_t orders = played->run(hero_waits());
    tally_turn(record, *played, orders);
    return record;
}

const turn_record_t& reference_turn()
{
    static const turn_record_t made = recorded_turn();
    return made;
}

// A recorded use made again: the same skill from the same facing at the same aimed unit.
// Whether it was executed.
bool use_again(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& unit,
               const act::action_t& recorded, const recorded_act_t& act)
{
    const info::skillinf_t* row = find_skillinf(recorded.skill.id);
    if (row == nullptr)
        return false;
    const bool turned = unit.dir != act.facing;
    unit.dir = act.facing;
    logic::unit_list_t aimed;
    if (recorded.preset_mark != 0 && !recorded.targets.empty())
        if (std::shared_ptr<unit::unit_t> target =
                unit.owner->find_unit(static_cast<serial_t>(recorded.targets.front().unit)))
            aimed.push_back(target);
    unit::skill_use_t use(row, 0, 0, aimed.empty() ? std::weak_ptr<unit::object_t>{} : aimed.front(), 0);
    std::uint8_t flags = recorded.use_flags;
    return logic::execute_skill(orders, out_action, unit, turned, use, nullptr,
                                logic::usable_without_targets(*row) ? 1 : 0, act.use_mode == 2 ? 1 : 0, nullptr, &flags,
                                nullptr, &aimed, nullptr, -1, -1, {}) != logic::kUseNotExecuted;
}

// The recorded acts in their order; an act asked of another unit than recorded marks the turn
// as gone its own way.
struct replay_t {
    const std::vector<recorded_act_t>& acts;
    std::size_t next = 0;
    std::size_t uses = 0;
    bool diverged = false;

    std::int32_t operator()(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& unit)
    {
        ++order_stamp();
        if (next >= acts.size() || acts[next].unit != unit.serial) {
            diverged = true;
            return 0;
        }
        const recorded_act_t& act = acts[next++];
        const bool used = std::any_of(act.orders.begin(), act.orders.end(),
                                      [&](const auto& order) { return use_by(*order, act.unit) != nullptr; });
        for (const auto& order : act.orders) {
            if (used) {
                if (const act::action_t* use = use_by(*order, act.unit))
                    uses += use_again(orders, out_action, unit, *use, act) ? 1 : 0;
            } else if (const act::move_t* step = step_by(*order, act.unit)) {
                unit.move_to({step->cell.x, step->cell.z});
                unit.dir = step->direction;
                orders.push_back(order);
            } else {
                orders.push_back(order);
            }
        }
        unit.dir = act.facing;
        return act.result;
    }
};

npc_act_t replaying(replay_t& replay)
{
    return [&replay](act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& unit,
                     std::int32_t, unit::unit_t&, std::int32_t, bool, bool, bool) {
        return replay(orders, out_action, unit);
    };
}

void show_turn(benchmark::State& state, const turn_record_t& record)
{
    state.counters["acts"] = static_cast<double>(record.acts.size());
    state.counters["uses"] = static_cast<double>(record.uses);
    state.counters["steps"] = static_cast<double>(record.steps);
    state.counters["orders"] = static_cast<double>(record.orders);
}

bool demo_ready(benchmark::State& state)
{
    use_demo_data();
    if (find_unitinf(kDemoHero) == nullptr) {
        state.SkipWithError("no demo units (build demo_data)");
        return false;
    }
    return true;
}

// Times `body` once an iteration by hand, each time on a fresh battle whose NPCs act as
// `make_act` says, made and dropped untimed.
template <class MakeAct, class Body>
void time_on_fresh_battles(benchmark::State& state, MakeAct make_act, Body body)
{
    for (auto _ : state) {
        std::unique_ptr<battlesim::scenario_battle_t> played = fresh_battle(make_act());
        state.SetIterationTime(seconds_taken([&] { body(*played); }));
    }
}

npc_act_t deciding() { return logic::npc_act; }

void run_turn(battlesim::scenario_battle_t& played)
{
    const act::order_list_t orders = played.run(hero_waits());
    benchmark::DoNotOptimize(orders.data());
}

void BM_AiTurn(benchmark::State& state)
{
    debugLogEnabled = 0;
    if (!demo_ready(state))
        return;
    time_on_fresh_battles(state, deciding, run_turn);
    show_turn(state, reference_turn());
}

void BM_RecordedActsTurn(benchmark::State& state)
{
    debugLogEnabled = 0;
    if (!demo_ready(state))
        return;
    const turn_record_t& reference = reference_turn();
    // The replay must take the same turn: the same acts of the same units, the same places after.
    {
        replay_t check{reference.acts};
        std::unique_ptr<battlesim::scenario_battle_t> played = fresh_battle(replaying(check));
        const act::order_list_t orders = played->run(hero_waits());
        turn_record_t replayed;
        tally_turn(replayed, *played, orders);
        if (check.diverged || check.next != reference.acts.size() || check.uses != reference.uses ||
            replayed.positions != reference.positions) {
            state.SkipWithError("the recorded acts took another turn than the decisions");
            return;
        }
    }
    const auto fresh_replay = [&] {
        auto replay = std::make_shared<replay_t>(replay_t{reference.acts});
        return npc_act_t([replay](act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action,
                                  unit::unit_t& unit, std::int32_t, unit::unit_t&, std::int32_t, bool, bool,
                                  bool) { return (*replay)(orders, out_action, unit); });
    };
    time_on_fresh_battles(state, fresh_replay, run_turn);
    show_turn(state, reference);
}

// The first enemy `steps` cells from the hero.
std::shared_ptr<unit::unit_t> enemy_at_distance(const battlesim::scenario_battle_t& played, std::int32_t steps)
{
    for (const auto& [serial, unit] : played.battle.units)
        if (unit::hostile_byte(unit->sides) != 0 && distance_to_hero(unit->position()) == steps)
            return unit;
    return nullptr;
}

// Where in the recorded turn the act is that did something for the enemy `steps` cells from the
// hero (a use or a step), else the first one asked of it; nothing when no such enemy acted.
std::optional<std::size_t> act_at_distance(std::int32_t steps)
{
    const std::vector<recorded_act_t>& acts = reference_turn().acts;
    serial_t enemy = 0;
    {
        std::unique_ptr<battlesim::scenario_battle_t> played = fresh_battle(deciding());
        const std::shared_ptr<unit::unit_t> found = enemy_at_distance(*played, steps);
        if (!found)
            return std::nullopt;
        enemy = found->serial;
    }
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < acts.size(); ++i)
        if (acts[i].unit == enemy) {
            if (acts[i].result != 0)
                return i;
            first = first ? first : i;
        }
    return first;
}

// One NPC act as the turn asked it.
struct act_call_t {
    act::order_list_t& orders;
    std::shared_ptr<act::action_t>& out_action;
    unit::unit_t& unit;
    std::int32_t use_mode;
    unit::unit_t& opponent;
    std::int32_t phase_kind;
    bool ordinary_pass;
    bool free_move_allowed;
    bool no_follow_up;
};

std::int32_t decide(const act_call_t& call)
{
    const std::int32_t result =
        logic::npc_act(call.orders, call.out_action, call.unit, call.use_mode, call.opponent, call.phase_kind,
                       call.ordinary_pass, call.free_move_allowed, call.no_follow_up);
    benchmark::DoNotOptimize(call.orders.data());
    return result;
}

// A fresh battle's turn after the hero's wait, its NPCs deciding as usual but for the act at
// `index` of the recorded turn, which `at_act(battle, call)` makes instead. Whether that act was
// asked of the unit the recording has there.
template <class AtAct>
bool turn_with_act_at(std::size_t index, AtAct at_act)
{
    std::size_t next = 0;
    bool same_unit = false;
    battlesim::scenario_battle_t* current = nullptr;
    std::unique_ptr<battlesim::scenario_battle_t> played =
        fresh_battle([&](act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& unit,
                         std::int32_t use_mode, unit::unit_t& opponent, std::int32_t phase_kind, bool ordinary_pass,
                         bool free_move_allowed, bool no_follow_up) {
            const act_call_t call{orders,      out_action,    unit,
                                  use_mode,    opponent,      phase_kind,
                                  ordinary_pass, free_move_allowed, no_follow_up};
            if (next++ != index)
                return decide(call);
            same_unit = unit.serial == reference_turn().acts[index].unit;
            return at_act(*current, call);
        });
    current = played.get();
    const act::order_list_t orders = played->run(hero_waits());
    benchmark::DoNotOptimize(orders.data());
    return same_unit;
}

// Times `timed(battle, call)` once an iteration: the act at `index` of a fresh battle's turn,
// with everything around it untimed. The act is timed where the game makes it, after the hero's
// command and the acts before it, not straight after a battle was built; by hand, as pausing the
// benchmark's timer around it cost about 3 µs, most of what an act's enumerations take.
template <class Timed>
void time_in_turn(benchmark::State& state, std::size_t index, Timed timed)
{
    for (auto _ : state) {
        double seconds = 0;
        turn_with_act_at(index, [&](battlesim::scenario_battle_t& played, const act_call_t& call) {
            std::int32_t result = 0;
            seconds = seconds_taken([&] { result = timed(played, call); });
            return result;
        });
        state.SetIterationTime(seconds);
    }
}

// The act and the target enumerations it made in its place in the turn, with what it did: its
// orders, its facing after, and the use among the orders if it made one.
struct act_record_t {
    std::size_t index = 0;
    bool made_here = false;  // the turn asked the act of the recorded unit
    std::vector<targets_call_t> calls;
    std::int32_t result = 0;
    recorded_act_t made;
    const act::action_t* use = nullptr;
};

const act_record_t* enemy_act_record(std::int32_t steps)
{
    static std::map<std::int32_t, std::optional<act_record_t>> made;
    const auto found = made.find(steps);
    if (found != made.end())
        return found->second ? &*found->second : nullptr;
    std::optional<act_record_t>& slot = made[steps];
    const std::optional<std::size_t> index = act_at_distance(steps);
    if (!index)
        return nullptr;
    act_record_t& record = slot.emplace();
    record.index = *index;
    record.made = reference_turn().acts[*index];
    record.made.orders.clear();
    record.made_here = turn_with_act_at(*index, [&](battlesim::scenario_battle_t&, const act_call_t& call) {
        const std::size_t before = call.orders.size();
        targets_recorder = &record.calls;
        record.result = decide(call);
        targets_recorder = nullptr;
        record.made.orders.assign(call.orders.begin() + static_cast<std::ptrdiff_t>(before), call.orders.end());
        record.made.facing = call.unit.dir;
        return record.result;
    });
    for (const auto& order : record.made.orders)
        if ((record.use = use_by(*order, record.made.unit)) != nullptr)
            break;
    return &record;
}

// The record of the act for the benchmark's distance, or nothing (the benchmark skipped) without
// the demo data, without such an act, or when the act made no target enumeration.
const act_record_t* act_with_enumerations(benchmark::State& state)
{
    debugLogEnabled = 0;
    if (!demo_ready(state))
        return nullptr;
    const act_record_t* record = enemy_act_record(static_cast<std::int32_t>(state.range(0)));
    if (record == nullptr || !record->made_here) {
        state.SkipWithError("no enemy at that distance acted in the turn");
        return nullptr;
    }
    if (record->calls.empty()) {
        state.SkipWithError("the act made no target enumeration");
        return nullptr;
    }
    return record;
}

void BM_EnemyAct(benchmark::State& state)
{
    const act_record_t* record = act_with_enumerations(state);
    if (record == nullptr)
        return;
    time_in_turn(state, record->index,
                 [](battlesim::scenario_battle_t&, const act_call_t& call) { return decide(call); });
    state.counters["calls"] = static_cast<double>(record->calls.size());
    state.counters["result"] = record->result;
}

// The target enumerations the act made, made directly.
void enumerate_targets(battlesim::scenario_battle_t& played, const act_record_t& record)
{
    for (const targets_call_t& call : record.calls) {
        const std::shared_ptr<unit::unit_t> user = played.battle.find_unit(call.user);
        const logic::skill_targets_t targets = logic::collect_targets_with_roll(
            *call.skill, call.roll, *user, call.direction, call.force_target, call.indiscriminate);
        benchmark::DoNotOptimize(targets.entries.data());
    }
}

// The act's work done plainly: the target enumerations it made, then the use it chose executed
// straight (the same skill from the same facing at the same aimed unit). Whether the use, if the
// act made one, was executed.
bool enumerate_and_use(battlesim::scenario_battle_t& played, const act_record_t& record, const act_call_t& call)
{
    enumerate_targets(played, record);
    if (record.use == nullptr)
        return true;
    const bool used = use_again(call.orders, call.out_action, call.unit, *record.use, record.made);
    benchmark::DoNotOptimize(call.orders.data());
    return used;
}

void BM_EnemyActTargets(benchmark::State& state)
{
    const act_record_t* record = act_with_enumerations(state);
    if (record == nullptr)
        return;
    // Nothing done in the act's place; the turn asks the unit again later, untimed.
    time_in_turn(state, record->index, [&](battlesim::scenario_battle_t& played, const act_call_t&) {
        enumerate_targets(played, *record);
        return 0;
    });
    state.counters["calls"] = static_cast<double>(record->calls.size());
}

void BM_EnemyActPlainly(benchmark::State& state)
{
    const act_record_t* record = act_with_enumerations(state);
    if (record == nullptr)
        return;
    bool used = false;
    turn_with_act_at(record->index, [&](battlesim::scenario_battle_t& played, const act_call_t& call) {
        used = enumerate_and_use(played, *record, call);
        return record->result;
    });
    if (!used) {
        state.SkipWithError("the act's use was not executed again");
        return;
    }
    time_in_turn(state, record->index, [&](battlesim::scenario_battle_t& played, const act_call_t& call) {
        enumerate_and_use(played, *record, call);
        return record->result;
    });
    state.counters["calls"] = static_cast<double>(record->calls.size());
    state.counters["uses"] = record->use != nullptr ? 1.0 : 0.0;
}

BENCHMARK(BM_AiTurn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecordedActsTurn)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_EnemyAct)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_EnemyActTargets)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_EnemyActPlainly)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace rothmel::battle::bench
