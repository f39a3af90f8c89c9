// The demo skills' targets for 100 units in eight facings: collect_targets against the same
// range offsets tested cell by cell, each open cell with one scan of the unit map. The aim:
// BM_CollectTargets at most 2 times BM_CellByCell. Needs the demo data target (demo_data).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "battle/battle_system.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/support/cell_passing.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/unit_init.h"
#include "bench/battle/demo_stage.h"
#include "dungeon/floor.h"
#include "platform/fs.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle;
using stratum::horizontal_t;

constexpr std::int32_t kRows = 10;
constexpr std::int32_t kSpacing = 3;
// Ten units three cells apart take 30 cells a side: they stand at 1, 4, ... 28, and 29 and 30 stay
// free. The floor adds a wall on each side, which makes 32.
constexpr std::int32_t kRoomSide = kRows * kSpacing;
constexpr std::int32_t kFloorSide = kRoomSide + 2;
constexpr std::int32_t kFacings = 8;
constexpr std::int32_t kDemoSlime = 0x01000101;

// The demo's tables as the game reads them, a fresh store and 100 slimes on a 10 x 10 grid.
struct targets_stage_t {
    targets_stage_t()
    {
        // The folder and name tables come first, as the unit, skill and range lookups further down
        // read the demo's data through them.
        const std::string folder = std::string(ROTHMEL_BINARY_DIR) + "/demo/stage";
        platform::SetProgramFolder(std::u16string(folder.begin(), folder.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        clear_all_sections();
        install_status(std::make_unique<status_section_t>());
        install_dungeon(std::make_unique<dungeon_section_t>());
        system.floor_holder.floor =
            std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, bench::fill_one_room<kFloorSide>);
        const info::unitinf_t* slime = find_unitinf(kDemoSlime);
        // Both lists stay empty then, and stage_ready skips the benchmarks.
        if (slime == nullptr)
            return;
        for (std::int32_t row = 0; row < kRows; ++row)
            for (std::int32_t column = 0; column < kRows; ++column) {
                const horizontal_t at{1 + column * kSpacing, 1 + row * kSpacing};
                // Held by the battle and by the stage's own list. The benchmarks walk that list,
                // so both take the users in the same order, row by row.
                auto unit = std::make_shared<unit::enemy_unit_t>(
                    unit::make_unit_init(system, slime, at, 0, 0x0100, {1, 2, 3, 4}, nullptr));
                system.add_unit(unit);
                units.push_back(unit);
            }
        // Only skills with an entry in the range table are kept, since BM_CellByCell looks up a
        // range record for each one.
        for (const info::skillinf_t& skill : tables::btSkill)
            if (logic::load_range_table().has_id(skill.effective))
                skills.push_back(skill);
    }
    ~targets_stage_t() { clear_all_sections(); }

    system_t system;
    std::vector<std::shared_ptr<unit::unit_t>> units;
    std::vector<info::skillinf_t> skills;
};

// Made once, on the first call, and shared by both benchmarks; neither one moves or turns a unit
// itself, the facing being passed as an argument.
targets_stage_t& stage()
{
    static targets_stage_t made;
    return made;
}

// The first call also builds the stage, so it belongs before the timing loop. After false the
// benchmark must return at once.
bool stage_ready(benchmark::State& state)
{
    if (stage().units.empty() || stage().skills.empty()) {
        state.SkipWithError("no demo units or ranged demo skills (build demo_data)");
        return false;
    }
    return true;
}

// The units standing on the cell, found by one scan of the unit map.
void units_on_cell(unit::unit_t& user, std::int32_t kind, horizontal_t cell,
                   std::vector<std::shared_ptr<unit::unit_t>>& found)
{
    // Appends to found without clearing it, so the caller decides how many cells one list covers.
    // A unit larger than one cell is added again for each of its cells that is asked about.
    for (const auto& [serial, unit] : user.owner->units) {
        // The area is half open: one from {4, 4} to {5, 5} holds the cell {4, 4} alone. The cheap
        // tests come first, so visibility is worked out just for units on the cell with at least 1
        // HP.
        const stratum::both_edge_t& area = unit->area();
        if (cell.x >= area.lo.x && cell.x < area.hi.x && cell.z >= area.lo.z && cell.z < area.hi.z &&
            unit->stored_hp() >= 1.0 && logic::unit_visible_to(user, *unit, kind))
            found.push_back(unit);
    }
}

void BM_CollectTargets(benchmark::State& state)
{
    if (!stage_ready(state))
        return;
    std::size_t cells = 0;
    for (auto _ : state) {
        cells = 0;
        for (const auto& unit : stage().units)
            for (std::int32_t facing = 0; facing < kFacings; ++facing)
                for (const info::skillinf_t& skill : stage().skills) {
                    // The roll seed is made from the skill's own value, so each iteration repeats
                    // the same rolls and does the same work.
                    const logic::skill_targets_t targets = logic::collect_targets(
                        skill, {}, logic::skill_line_test(skill), *unit, facing, false, false, false,
                        logic::skill_roll_seed_init(static_cast<std::uint32_t>(skill.value)));
                    cells += targets.cells.size();
                    benchmark::DoNotOptimize(targets.entries.data());
                }
    }
    state.counters["cells"] = static_cast<double>(cells);
}
// One iteration is 100 users x 8 facings = 800 calls for each skill.
BENCHMARK(BM_CollectTargets)->Unit(benchmark::kMillisecond);

void BM_CellByCell(benchmark::State& state)
{
    if (!stage_ready(state))
        return;
    const stratum::floor_t* floor = stage().system.floor();
    std::size_t cells = 0;
    // Kept outside the loop so that its storage can be reused; once it has grown, the baseline
    // spends little on allocation.
    std::vector<std::shared_ptr<unit::unit_t>> found;
    for (auto _ : state) {
        cells = 0;
        for (const auto& unit : stage().units)
            for (std::int32_t facing = 0; facing < kFacings; ++facing)
                for (const info::skillinf_t& skill : stage().skills) {
                    // Looked up inside the loop on purpose of the comparison: finding the record
                    // by skill and user size is part of the time measured here.
                    logic::rangeinf_t* record = logic::rangeinf_find({skill.effective, {}, 0}, unit->size);
                    const std::int32_t kind = logic::skill_relation_kind(skill);
                    // One list per user, facing and skill; without this the units of earlier
                    // skills would pile up.
                    found.clear();
                    const horizontal_t at = unit->position();
                    // The facing goes into range_offsets, so the offsets are just added to the
                    // user's position with no turning here.
                    for (const horizontal_t offset :
                         logic::range_offsets(record, logic::range_line_mode(*unit, skill), facing)) {
                        // An offset can lead into the wall: from {1, 1}, {-1, 0} gives {0, 1}. The
                        // rectangle ends one past the cell on both axes, so it tests exactly that
                        // cell.
                        const horizontal_t cell{at.x + offset.x, at.z + offset.z};
                        if (!rect_all_open(floor, {cell, {cell.x + 1, cell.z + 1}}))
                            continue;
                        // Counts open cells whether or not a unit stands there. Each one costs a
                        // scan of all 100 units, the work this baseline stands for.
                        ++cells;
                        units_on_cell(*unit, kind, cell, found);
                    }
                    benchmark::DoNotOptimize(found.data());
                }
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_CellByCell)->Unit(benchmark::kMillisecond);

}  // namespace
