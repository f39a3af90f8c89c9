// One battle turn of 100 units on the demo layout's open field through the headless turn driver:
// the player, 3 companions and 96 enemies of the demo's kinds (losses and regeneration every turn,
// sleepers among them), 20 items and 10 traps. Against it the same units in the same order making
// the same table lookups and appending as many orders of the same classes, without the rules.
// The aim: BM_TurnEnds under 1 ms per turn. Needs the demo data (target demo_data).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "base/debug_log.h"
#include "base/file_names.h"
#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "platform/fs.h"
#include "tests/battle/turn_driver/turn_driver.h"

namespace {

using namespace rothmel;

constexpr std::int32_t kFieldWidth = 17;
constexpr std::int32_t kEnemies = 96;
constexpr std::int32_t kCompanions = 3;
constexpr std::int32_t kItems = 20;
constexpr std::int32_t kTraps = 10;
constexpr std::int32_t kFirstSerial = 0x20000000;
constexpr std::int32_t kDemoHero = 0x01000001;
constexpr std::int32_t kDemoCompanion = 0x01000010;
constexpr std::int32_t kDemoEnemies[] = {0x01000101, 0x01000102, 0x01000103, 0x01000104};
constexpr std::int32_t kLossCondition = 0x04000002;   // 5 HP a turn
constexpr std::int32_t kRegainCondition = 0x04000004;  // 10% a turn
constexpr std::int32_t kDemoItem = 0x00000101;
constexpr std::int32_t kDemoTrap = 0x2B000001;

void use_demo_data()
{
    static const bool installed = [] {
        const std::string folder = std::string(ROTHMEL_BINARY_DIR) + "/demo/stage";
        platform::SetProgramFolder(std::u16string(folder.begin(), folder.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        return true;
    }();
    (void)installed;
}

void put_place(tagged_writer_t& entry, std::int32_t serial, std::int32_t race, std::int32_t cell)
{
    entry.put_string("unit");
    entry.put_int(serial);
    entry.put_string("race");
    entry.put_int(race);
    entry.put_string("x");
    entry.put_int(cell % kFieldWidth);
    entry.put_string("z");
    entry.put_int(cell / kFieldWidth);
}

void put_unit(tagged_writer_t& list, std::int32_t serial, std::int32_t race, std::int32_t cell, std::uint32_t sides)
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

// The 100 units on the first 100 cells, one to a cell; the items and traps on the cells after.
std::vector<std::uint8_t> hundred_unit_battle()
{
    tagged_writer_t root = tagged_writer_t::begin_root_array();
    std::int32_t serial = kFirstSerial, cell = 0;
    {
        tagged_writer_t units = root.begin_array();
        put_unit(units, serial++, kDemoHero, cell++, 0x01);
        for (std::int32_t i = 0; i < kCompanions; ++i)
            put_unit(units, serial++, kDemoCompanion, cell++, 0x02);
        for (std::int32_t i = 0; i < kEnemies; ++i)
            put_unit(units, serial++, kDemoEnemies[i % 4], cell++, 0x0100);
    }
    {
        tagged_writer_t lowers = root.begin_array();
        for (std::int32_t i = 0; i < kItems + kTraps; ++i) {
            tagged_writer_t entry = lowers.begin_array();
            put_place(entry, serial++, i < kItems ? kDemoItem : kDemoTrap, cell++);
        }
    }
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

// A fresh battle: every other enemy loses HP each turn, the others regain it.
std::unique_ptr<battle::test::turn_driver_t> fresh_battle(const std::vector<std::uint8_t>& saved)
{
    battle::test::reset_driver_store();
    auto driver = std::make_unique<battle::test::turn_driver_t>(saved);
    std::int32_t n = 0;
    for (const auto& [serial, unit] : driver->battle.units)
        if (battle::unit::hostile_byte(unit->sides) != 0)
            battle::unit::add_passives_of(*unit, n++ % 2 == 0 ? kLossCondition : kRegainCondition, 10.0);
    return driver;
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

void BM_TurnEnds(benchmark::State& state)
{
    debugLogEnabled = 0;
    use_demo_data();
    const std::vector<std::uint8_t> saved = hundred_unit_battle();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<battle::test::turn_driver_t> driver = fresh_battle(saved);
        battle::act::order_list_t orders;
        state.ResumeTiming();
        battle::unit::advance_turn(driver->battle, orders, {});
        benchmark::DoNotOptimize(orders.data());
        state.PauseTiming();
        state.counters["orders"] = static_cast<double>(orders.size());
        driver.reset();
        state.ResumeTiming();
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
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<battle::test::turn_driver_t> driver = fresh_battle(saved);
        battle::act::order_list_t orders;
        state.ResumeTiming();
        for (const auto& [serial, unit] : driver->battle.units)
            for (const std::int32_t kind : {22, 23, 74, 84, 44, 124, 76, 135, 92, 24, 82, 131})
                benchmark::DoNotOptimize(unit->collect_passives(kind).size());
        for (const auto& order : reference)
            orders.push_back(same_class(*order));
        benchmark::DoNotOptimize(orders.data());
        state.PauseTiming();
        driver.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_TurnEnds)->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TurnBaseline)->Unit(benchmark::kMicrosecond)->Iterations(10)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
