// One battle turn of 100 units on the demo layout's open field through the headless turn driver:
// the player, 3 companions and 96 enemies of the demo's kinds (losses and regeneration every turn,
// sleepers among them), 20 items and 10 traps. Against it the same units in the same order making
// the same table lookups and appending as many orders of the same classes, without the rules.
// The same turn again as the player's step command, with every NPC stepping one free cell first so
// that the moved-unit notices run. The aim: both turns under 1 ms. Then one whole turn step of
// the turn logic (passes, re-sorts, follow-ups, upkeep) where every NPC's act is one scripted step
// through step_unit; the aim: under 16 ms. The same turn step on a 65 x 65 one-room floor with
// 100 and with 400 units packed in a block 20 wide (items and traps after them); the aim: the
// 400-unit turn at most 5 times the 100-unit one, as its cost must grow with the units, not
// with their square. Last, the battle driver's step: Enter and Space (the
// player acts in place; every cell around the hero is taken) injected into the running driver,
// timed from the step that takes it to the end of the after-action pipeline once the turn's
// presentation has played (the playing itself untimed), against the same turn counted, advanced
// and played straight; the aim: at most 1.2x. Needs the demo data (target demo_data).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "base/debug_log.h"
#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/logic/turn/turn_start.h"
#include "battle/support/cell_passing.h"
#include "battle/support/command_steps.h"
#include "battle/support/moved_unit_notices.h"
#include "battle/unit/enemy_sleep.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_cell_snapshot.h"
#include "battle/unit/unit_entries.h"
#include "battle/battle_system.h"
#include "battle/keys/key_bindings.h"
#include "battle/support/battle_main.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/turn_advance.h"
#include "bench/battle/demo_stage.h"
#include "bench/timed_by_hand.h"
#include "framework/core.h"
#include "framework/driver.h"
#include "framework/frame.h"
#include "framework/input_info.h"
#include "framework/layer3d.h"
#include "input/input_devices.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "tests/battle/turn_driver/turn_driver.h"

namespace {

using namespace rothmel;

constexpr std::int32_t kFieldWidth = 17;
constexpr std::int32_t kFieldDepth = 13;
constexpr std::int32_t kEnemies = 96;
constexpr std::int32_t kCompanions = 3;
constexpr std::int32_t kItems = 20;
constexpr std::int32_t kTraps = 10;
constexpr std::int32_t kFirstSerial = 0x20000000;
constexpr std::int32_t kDemoHero = 0x01000001;
constexpr std::int32_t kDemoCompanion = 0x01000010;
constexpr std::int32_t kDemoEnemies[] = {0x01000101, 0x01000102, 0x01000103, 0x01000104};
constexpr std::int32_t kDemoSleeper = 0x01000103;  // the kind that falls asleep
constexpr std::int32_t kLossCondition = 0x04000002;   // 5 HP a turn
constexpr std::int32_t kRegainCondition = 0x04000004;  // 10% a turn
constexpr std::int32_t kDemoItem = 0x00000101;
constexpr std::int32_t kDemoTrap = 0x2B000001;

using battle::bench::use_demo_data;
using bench::seconds_taken;

void put_place(tagged_writer_t& entry, std::int32_t serial, std::int32_t race, stratum::horizontal_t cell)
{
    entry.put_string("unit");
    entry.put_int(serial);
    entry.put_string("race");
    entry.put_int(race);
    entry.put_string("x");
    entry.put_int(cell.x);
    entry.put_string("z");
    entry.put_int(cell.z);
}

void put_unit(tagged_writer_t& list, std::int32_t serial, std::int32_t race, stratum::horizontal_t cell,
              std::uint32_t sides)
{
    tagged_writer_t entry = list.begin_array();
    put_place(entry, serial, race, cell);
    entry.put_string("seeds");
    entry.put_uint64(0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(serial));
    entry.put_string("type");
    entry.put_uint(sides);
    if (sides == 0x02) {
        entry.put_string("valet");
        tagged_writer_t valet = entry.begin_array();
        valet.put_uint(static_cast<std::uint32_t>(serial - kFirstSerial));
        valet.put_bool(false);
        valet.put_int(0);
    }
}

// The open cells of the driver's field, row by row.
std::vector<stratum::horizontal_t> open_cells()
{
    stratum::floor_holder_t holder;
    stratum::build_floor(holder, {}, nullptr, nullptr, 1, battle::test::kDriverLayout, nullptr);
    std::vector<stratum::horizontal_t> cells;
    for (std::int32_t z = 0; z < kFieldDepth; ++z)
        for (std::int32_t x = 0; x < kFieldWidth; ++x)
            if (battle::rect_all_open(holder.floor.get(), {{x, z}, {x + 1, z + 1}}))
                cells.push_back({x, z});
    return cells;
}

// The units (the player, the companions, then `enemies` enemies) on the first open cells, one
// to a cell; the items and traps on the open cells after.
std::vector<std::uint8_t> unit_battle(const std::vector<stratum::horizontal_t>& cells, std::int32_t enemies)
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    std::int32_t serial = kFirstSerial;
    std::size_t cell = 0;
    {
        tagged_writer_t units = root.begin_array();
        put_unit(units, serial++, kDemoHero, cells.at(cell++), 0x01);
        for (std::int32_t i = 0; i < kCompanions; ++i)
            put_unit(units, serial++, kDemoCompanion, cells.at(cell++), 0x02);
        for (std::int32_t i = 0; i < enemies; ++i)
            put_unit(units, serial++, kDemoEnemies[i % 4], cells.at(cell++), 0x0100);
    }
    {
        tagged_writer_t lowers = root.begin_array();
        for (std::int32_t i = 0; i < kItems + kTraps; ++i) {
            tagged_writer_t entry = lowers.begin_array();
            put_place(entry, serial++, i < kItems ? kDemoItem : kDemoTrap, cells.at(cell++));
        }
    }
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

std::vector<std::uint8_t> hundred_unit_battle() { return unit_battle(open_cells(), kEnemies); }

// Every other enemy loses HP each turn, the others regain it; the enemies of the sleeping kind
// start asleep (those next to the party wake in the turn).
void add_turn_conditions(battle::system_t& battle)
{
    std::int32_t n = 0;
    for (const auto& [serial, unit] : battle.units) {
        if (battle::unit::hostile_byte(unit->sides) == 0)
            continue;
        battle::unit::add_passives_of(*unit, n++ % 2 == 0 ? kLossCondition : kRegainCondition, 10.0);
        if (unit->race() == kDemoSleeper)
            battle::unit::add_passives_of(*unit, battle::unit::kSleepCondition, 2147483647.0);
    }
}

std::unique_ptr<battle::test::turn_driver_t> fresh_battle(const std::vector<std::uint8_t>& saved)
{
    battle::test::reset_driver_store();
    auto driver = std::make_unique<battle::test::turn_driver_t>(saved);
    add_turn_conditions(driver->battle);
    return driver;
}

// A room wide enough for 400 units and the room they need to step: the units stand packed in
// a block of kBlockColumns columns from its corner, row after row.
constexpr std::int32_t kRoomSide = 65;
constexpr std::int32_t kBlockColumns = 20;

std::vector<stratum::horizontal_t> block_cells(std::int32_t count)
{
    std::vector<stratum::horizontal_t> cells;
    for (std::int32_t i = 0; i < count; ++i)
        cells.push_back({2 + i % kBlockColumns, 2 + i / kBlockColumns});
    return cells;
}

std::vector<std::uint8_t> room_battle_bytes(std::int32_t units)
{
    const std::int32_t enemies = units - 1 - kCompanions;
    return unit_battle(block_cells(units + kItems + kTraps), enemies);
}

struct room_battle_t {
    battle::system_t battle;
};

std::unique_ptr<room_battle_t> fresh_room_battle(const std::vector<std::uint8_t>& saved)
{
    battle::test::reset_driver_store();
    auto room = std::make_unique<room_battle_t>();
    room->battle.floor_holder.floor = std::make_unique<stratum::floor_t>(
        stratum::seed_words_t{}, nullptr, nullptr, battle::bench::fill_one_room<kRoomSide>);
    document_value_t root;
    const std::uint8_t* cursor = saved.data();
    parse_tagged_document(root, cursor, saved.data() + saved.size(), false);
    battle::unit::restore_battle(room->battle, root);
    add_turn_conditions(room->battle);
    return room;
}

// How many units the last stepping turn moved, shown beside the figures.
std::size_t last_moved_count = 0;

// The bench's own turn: every NPC steps to the first free cell around it, the last on the field
// first so that the packed block opens row by row; the moves are told to the battle, then the
// driver's turn runs.
void stepping_turn(battle::system_t& battle, battle::act::order_list_t& orders,
                   const battle::player_part_t& player_part)
{
    battle::unit::unit_cell_snapshot_t snapshot = battle::unit::take_unit_cell_snapshot(battle);
    for (auto entry = battle.units.rbegin(); entry != battle.units.rend(); ++entry) {
        battle::unit::unit_t& unit = *entry->second;
        if (dynamic_cast<battle::unit::npc_unit_t*>(&unit) == nullptr)
            continue;
        for (const std::int32_t direction : {4, 3, 5, 2, 6, 1, 7, 0})
            if (battle::logic::can_step(unit, direction, battle::logic::kStepGeneral)) {
                const stratum::horizontal_t offset = stratum::dir_offset(direction);
                unit.move_to({unit.position().x + offset.x, unit.position().z + offset.z});
                break;
            }
    }
    const battle::unit::moved_units_t moved = battle::unit::collect_moved_units(snapshot);
    last_moved_count = moved.old_cells.size();
    battle::notify_moved_units_ordered(battle, moved, orders, true);
    battle::unit::advance_turn(battle, orders, player_part);
}

struct stepping_battle_t {
    std::unique_ptr<battle::test::turn_driver_t> driver;
    std::shared_ptr<battle::main_t> main;
};

stepping_battle_t fresh_stepping_battle(const std::vector<std::uint8_t>& saved)
{
    stepping_battle_t fresh{fresh_battle(saved), nullptr};
    fresh.main = battle::make_battle_main(fresh.driver->battle, nullptr, nullptr);
    fresh.main->hooks.advance_turn.set(stepping_turn);
    return fresh;
}

// The player's step south; nobody fills the step itself here, so the player stays.
void step_command(stepping_battle_t& fresh, battle::act::order_list_t& orders)
{
    battle::player_step_command(*fresh.main, orders, *fresh.driver->battle.active_player(), 0, 4);
}

// An empty order of the same class, for the classes a turn makes.
std::shared_ptr<battle::act::order_t> same_class(const battle::act::order_t& order)
{
    using namespace battle::act;
    static const std::map<std::type_index, std::shared_ptr<order_t> (*)()> makers = {
        {typeid(log_t), [] { return std::shared_ptr<order_t>(std::make_shared<log_t>()); }},
        {typeid(on_enemy_t), [] { return std::shared_ptr<order_t>(std::make_shared<on_enemy_t>()); }},
        {typeid(change_hp_t), [] { return std::shared_ptr<order_t>(std::make_shared<change_hp_t>()); }},
        {typeid(pop_hp_t), [] { return std::shared_ptr<order_t>(std::make_shared<pop_hp_t>()); }},
        {typeid(change_tp_t), [] { return std::shared_ptr<order_t>(std::make_shared<change_tp_t>()); }},
        {typeid(actor_condition_t), [] { return std::shared_ptr<order_t>(std::make_shared<actor_condition_t>()); }},
    };
    const auto found = makers.find(typeid(order));
    return found != makers.end() ? found->second() : std::make_shared<on_enemy_t>();
}

// One timed turn of a fresh battle each iteration, through whatever fills the battle's turn.
template <class Fresh = decltype(&fresh_battle)>
void time_fresh_turns(benchmark::State& state, const std::vector<std::uint8_t>& saved, Fresh fresh = fresh_battle)
{
    for (auto _ : state) {
        auto driver = fresh(saved);
        battle::act::order_list_t orders;
        state.SetIterationTime(seconds_taken([&] {
            battle::unit::advance_turn(driver->battle, orders, {});
            benchmark::DoNotOptimize(orders.data());
        }));
        state.counters["orders"] = static_cast<double>(orders.size());
    }
}

void BM_TurnEnds(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    time_fresh_turns(state, hundred_unit_battle());
}

// The same units making the same passive lookups and appending as many orders of the same
// classes as the reference turn made.
void run_baseline(benchmark::State& state, const std::vector<std::uint8_t>& saved,
                  const battle::act::order_list_t& reference)
{
    for (auto _ : state) {
        std::unique_ptr<battle::test::turn_driver_t> driver = fresh_battle(saved);
        battle::act::order_list_t orders;
        state.SetIterationTime(seconds_taken([&] {
            for (const auto& [serial, unit] : driver->battle.units)
                for (const std::int32_t kind : {22, 23, 74, 84, 44, 124, 76, 135, 92, 24, 82, 131})
                    benchmark::DoNotOptimize(unit->collect_passives(kind).size());
            for (const auto& order : reference)
                orders.push_back(same_class(*order));
            benchmark::DoNotOptimize(orders.data());
        }));
    }
}

void BM_TurnBaseline(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    const std::vector<std::uint8_t> saved = hundred_unit_battle();
    battle::act::order_list_t reference;
    {
        std::unique_ptr<battle::test::turn_driver_t> driver = fresh_battle(saved);
        battle::unit::advance_turn(driver->battle, reference, {});
    }
    run_baseline(state, saved, reference);
}

void BM_TurnStepCommand(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    const std::vector<std::uint8_t> saved = hundred_unit_battle();
    for (auto _ : state) {
        stepping_battle_t fresh = fresh_stepping_battle(saved);
        battle::act::order_list_t orders;
        state.SetIterationTime(seconds_taken([&] {
            step_command(fresh, orders);
            benchmark::DoNotOptimize(orders.data());
        }));
        state.counters["orders"] = static_cast<double>(orders.size());
        state.counters["moved"] = static_cast<double>(last_moved_count);
    }
}

void BM_TurnStepBaseline(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    const std::vector<std::uint8_t> saved = hundred_unit_battle();
    battle::act::order_list_t reference;
    {
        stepping_battle_t fresh = fresh_stepping_battle(saved);
        step_command(fresh, reference);
    }
    run_baseline(state, saved, reference);
}

// Every NPC's act: one step into the first open cell around it, else it passes.
std::int32_t scripted_step(battle::act::order_list_t& orders, std::shared_ptr<battle::act::action_t>&,
                           battle::unit::unit_t& unit, std::int32_t, battle::unit::unit_t&, std::int32_t, bool, bool,
                           bool)
{
    for (const std::int32_t direction : {4, 3, 5, 2, 6, 1, 7, 0})
        if (battle::logic::can_step(unit, direction, battle::logic::kStepOrdinary)) {
            battle::logic::step_unit(orders, unit, 0, 0, direction, true);
            return -1;
        }
    return -1;
}

void BM_TurnStep(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    battle::logic::install_turn_step();
    battle::logic::turn_step_hooks().npc_act.set(scripted_step);
    time_fresh_turns(state, hundred_unit_battle());
    battle::logic::turn_step_hooks() = battle::logic::turn_step_hooks_t{};
    battle::logic::remove_turn_step();
}

// The same scripted turn step on the room floor, with the argument's number of units; the
// aim: 400 units at most 5 times 100.
void BM_TurnStepInRoom(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    battle::logic::install_turn_step();
    battle::logic::turn_step_hooks().npc_act.set(scripted_step);
    time_fresh_turns(state, room_battle_bytes(static_cast<std::int32_t>(state.range(0))), fresh_room_battle);
    battle::logic::turn_step_hooks() = battle::logic::turn_step_hooks_t{};
    battle::logic::remove_turn_step();
}

BENCHMARK(BM_TurnEnds)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnBaseline)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnStepCommand)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnStepBaseline)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnStepInRoom)->Arg(100)->Arg(400)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);

constexpr int kPlayOutFrames = 400;
constexpr std::uint32_t kEnterKey = 0x0D;
constexpr std::uint32_t kSpaceKey = 0x20;

// A fresh battle with its presentation and its driver, which has control.
struct driven_battle_t {
    std::unique_ptr<battle::test::turn_driver_t> driver;
    core::has_3d_t layer;
    std::shared_ptr<core::core_t> core;
    std::shared_ptr<Interface::implement_t> implement;
    std::unique_ptr<Interface::interface_t> facade;
    std::shared_ptr<battle::main_t> main;
    input_info::input_inf_t input;

    bool playing() const
    {
        return !facade->get_container()->engine->is_empty() || !facade->get_front_container()->engine->is_empty();
    }
    void play_out()
    {
        for (int i = 0; i < kPlayOutFrames && playing(); ++i) {
            core::frame_t record;
            record.running = record.advancing = true;
            record.delta = record.elapsed = 0.125;
            core->advancers.advance_all(record);
        }
    }
    void step()
    {
        core::frame_t frame;
        frame.active = frame.on_top = frame.running = frame.input_enabled = true;
        frame.input = &input;
        main->input(frame);
    }
    // Enter and Space down in this frame, or every key up (and up before, so that nothing is
    // released either).
    static void hold(bool act)
    {
        std::fill(std::begin(diApplication->prev_keys), std::end(diApplication->prev_keys), 0);
        std::fill(std::begin(diApplication->keys), std::end(diApplication->keys), 0);
        if (act)
            diApplication->keys[kEnterKey] = diApplication->keys[kSpaceKey] = 0x80;
    }
};

std::unique_ptr<driven_battle_t> fresh_driven_battle(const std::vector<std::uint8_t>& saved, battle::key_bindings& keys)
{
    auto fresh = std::make_unique<driven_battle_t>();
    fresh->driver = fresh_battle(saved);
    fresh->core = make_pre_shared<core::core_t>(&fresh->layer);
    fresh->implement = Interface::make_implement(*fresh->core, &fresh->layer,
                                                 Interface::floor_extent_t{kFieldWidth, kFieldDepth});
    fresh->facade = std::make_unique<Interface::interface_t>(fresh->implement);
    fresh->main = battle::start_battle_driver(fresh->driver->battle, *fresh->core, *fresh->facade);
    fresh->main->bindings = &keys;
    driven_battle_t::hold(false);
    fresh->step();
    return fresh;
}

// The devices the key queries read, for the whole program.
battle::key_bindings& bench_keys()
{
    static const std::unique_ptr<DIApplication> devices = std::make_unique<DIApplication>();
    static battle::key_bindings keys;
    static const bool ready = [] {
        diApplication = devices.get();
        battle::default_key_bindings(keys);
        return true;
    }();
    (void)ready;
    return keys;
}

void BM_DriverStep(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    battle::key_bindings& keys = bench_keys();
    const std::vector<std::uint8_t> saved = hundred_unit_battle();
    for (auto _ : state) {
        std::unique_ptr<driven_battle_t> fresh = fresh_driven_battle(saved, keys);
        if (!fresh->main->in_control) {
            state.SkipWithError("the driver never took control");
            break;
        }
        driven_battle_t::hold(true);
        double seconds = seconds_taken([&] { fresh->step(); });
        driven_battle_t::hold(false);
        fresh->play_out();
        battle::system_t& battle = fresh->driver->battle;
        seconds += seconds_taken([&] {
            while (!(battle.current_turn_pair() == battle.acknowledged_turn) || fresh->main->pipeline_pending())
                fresh->step();
        });
        state.SetIterationTime(seconds);
        state.counters["turns"] = static_cast<double>(battle.turn.counted);
    }
}

void BM_DriverStepDirect(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    battle::key_bindings& keys = bench_keys();
    const std::vector<std::uint8_t> saved = hundred_unit_battle();
    for (auto _ : state) {
        std::unique_ptr<driven_battle_t> fresh = fresh_driven_battle(saved, keys);
        battle::system_t& battle = fresh->driver->battle;
        battle::unit::player_unit_t& player = *battle.active_player();
        battle::act::order_list_t orders;
        state.SetIterationTime(seconds_taken([&] {
            battle::unit::count_turn(battle);
            ++battle::order_stamp();
            battle::unit::advance_turn(battle, orders, [&](battle::act::order_list_t& part) {
                battle::stay_part(player, {-1, false}, part);
            });
            battle::act::play_orders(fresh->facade.get(), orders);
        }));
        fresh->play_out();
    }
}

BENCHMARK(BM_DriverStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DriverStepDirect)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
