// A skill row's floor preview for the demo skills in a 100-unit battle: preview_cells (the
// target enumeration, the unseen units set aside and put back, the cells sorted into range, aim
// and hits) against the enumeration alone, collect_targets through its preview entry, for the
// same skills in the same eight facings. The aim: BM_PreviewSkill at most 1.5 times
// BM_CollectTargetsForPreview. Needs the demo data target (demo_data).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/battle_system.h"
#include "battle/io/skill_preview.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_init.h"
#include "bench/battle/demo_stage.h"
#include "dungeon/floor.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle;
using stratum::horizontal_t;

// Used for rows and columns alike, so the grid holds 10 x 10 = 100 units.
constexpr std::int32_t kRows = 10;
constexpr std::int32_t kSpacing = 3;
// The units stand at 1, 4, ... 28 with two free cells between neighbours. The room spans 1 to 30,
// and the 2 added are the walls on either side.
constexpr std::int32_t kFloorSide = kRows * kSpacing + 2;
constexpr std::int32_t kFacings = 8;
constexpr std::int32_t kDemoHero = 0x01000001;
constexpr std::int32_t kDemoSlime = 0x01000101;

// The demo's tables, a fresh store, the hero in the middle of a 10 x 10 grid and 99 slimes on the
// rest of it.
struct preview_stage_t {
    preview_stage_t()
    {
        bench::use_demo_data();
        clear_all_sections();
        install_status(std::make_unique<status_section_t>());
        install_dungeon(std::make_unique<dungeon_section_t>());
        system.floor_holder.floor =
            std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, bench::fill_one_room<kFloorSide>);
        const info::unitinf_t* hero_record = find_unitinf(kDemoHero);
        const info::unitinf_t* slime = find_unitinf(kDemoSlime);
        // Leaves hero null and skills empty, which stage_ready turns into a skipped benchmark.
        if (hero_record == nullptr || slime == nullptr)
            return;
        for (std::int32_t row = 0; row < kRows; ++row)
            for (std::int32_t column = 0; column < kRows; ++column) {
                const horizontal_t at{1 + column * kSpacing, 1 + row * kSpacing};
                // Row 5, column 5: the hero stands on cell {16, 16} in place of a slime.
                if (row == kRows / 2 && column == kRows / 2) {
                    // The stage and the battle share this one unit, so a facing set through the
                    // stage's pointer is the one the battle sees.
                    hero = std::make_shared<unit::player_unit_t>(
                        unit::make_unit_init(system, hero_record, at, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
                    system.add_unit(hero);
                    continue;
                }
                system.add_unit(std::make_shared<unit::enemy_unit_t>(
                    unit::make_unit_init(system, slime, at, 0, 0x0100, {1, 2, 3, 4}, nullptr)));
            }
        // Skills whose effective has no entry in the range table are left out, so both benchmarks
        // run over the same list of ranged skills.
        for (const info::skillinf_t& skill : tables::btSkill)
            if (logic::load_range_table().has_id(skill.effective))
                skills.push_back(skill);
    }
    ~preview_stage_t() { clear_all_sections(); }

    // Declared first and so destroyed last: the stage lets go of its hold on the hero while the
    // battle still exists.
    system_t system;
    std::shared_ptr<unit::player_unit_t> hero;
    std::vector<info::skillinf_t> skills;
};

// Built on the first call and kept until the program ends, so both benchmarks work on one battle.
// What a benchmark changes in it stays changed for the next, which is why each sets the hero's
// facing before every use.
preview_stage_t& stage()
{
    static preview_stage_t made;
    return made;
}

// Must be called ahead of the timing loop: its first call builds the stage, which would otherwise
// be timed. On false the caller has to return without entering the loop.
bool stage_ready(benchmark::State& state)
{
    if (stage().hero == nullptr || stage().skills.empty()) {
        state.SkipWithError("no demo hero or ranged demo skills (build demo_data)");
        return false;
    }
    return true;
}

void BM_PreviewSkill(benchmark::State& state)
{
    if (!stage_ready(state))
        return;
    unit::player_unit_t& hero = *stage().hero;
    std::size_t cells = 0;
    for (auto _ : state) {
        // Reset each iteration, so the counter is the count of one pass and does not grow with the
        // number of iterations.
        cells = 0;
        for (std::int32_t facing = 0; facing < kFacings; ++facing) {
            // preview_cells is given no facing of its own; the hero's dir carries it.
            hero.dir = facing;
            for (const info::skillinf_t& skill : stage().skills) {
                const preview_cells_t marked = preview_cells(skill, hero);
                // The sum of three lists, so this figure need not match the cells of
                // BM_CollectTargetsForPreview.
                cells += marked.range.size() + marked.aim.size() + marked.hits.size();
                // Keeps the compiler from dropping a result that is otherwise hardly used.
                benchmark::DoNotOptimize(marked.aim.data());
            }
        }
    }
    state.counters["cells"] = static_cast<double>(cells);
}
// No manual time here: the stage is shared and an iteration has no setup to leave out. One
// iteration is 8 previews for each skill.
BENCHMARK(BM_PreviewSkill)->Unit(benchmark::kMicrosecond);

void BM_CollectTargetsForPreview(benchmark::State& state)
{
    if (!stage_ready(state))
        return;
    unit::player_unit_t& hero = *stage().hero;
    std::size_t cells = 0;
    for (auto _ : state) {
        cells = 0;
        for (std::int32_t facing = 0; facing < kFacings; ++facing) {
            // The facing is passed to preview_targets as well; setting it here too keeps the hero
            // in the same state as in BM_PreviewSkill.
            hero.dir = facing;
            for (const info::skillinf_t& skill : stage().skills) {
                const logic::skill_targets_t targets = logic::preview_targets(skill, hero, facing);
                cells += targets.cells.size();
                benchmark::DoNotOptimize(targets.entries.data());
            }
        }
    }
    // The cells of one pass over all facings and skills, a check that the enumeration found
    // something to work on.
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_CollectTargetsForPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
