// Building a floor as a battle does: build_floor with the floor object (cells, rooms, doorways,
// traced corridors, the route graph and the minimap textures on the recording device), for the
// built-in default layout and the demo's layouts, one seed set per iteration. Warm floors follow
// one another on one device; a cold floor is the first on a device just made, with the memory
// the process freed given back to the system first, as the first floor of a game run meets it.
// The baseline, in the same run, allocates the same cell grid and fills it with one engine draw
// per cell: the least any generator of that grid must do. Goal: under 1 ms per floor, cold and
// warm. Each warm floor benchmark reports its ratio to the baseline of the same layout as
// "per_baseline".
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/file_names.h"
#include "bench/timed_by_hand.h"
#include "dungeon/floor.h"
#include "dungeon/room_layouts.h"
#include "graphics/device/d3d_application.h"
#include "platform/fs.h"
#include "platform/gfx/recording_backend.h"
#include "tools/datatool/fld_commands.h"
#include "platform/gfx/windowed_parameters.h"

namespace {

using namespace rothmel;
using rothmel::bench::seconds_taken;

// A program folder with the demo's btRoom table, and the application on a recording device.
class floor_world_t {
public:
    floor_world_t()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rothmel_bench_XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "data");
        std::ifstream in(std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo" / "tables" / "btRoom.json");
        std::stringstream text;
        text << in.rdbuf();
        picojson::value json;
        ParseJsonText("btRoom.json", text.str(), json);
        const auto image = datatool::build_fld(json);
        std::ofstream(root_ / "data" / "btRoom.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        const std::string root = root_.string();
        platform::SetProgramFolder(std::u16string(root.begin(), root.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        setup_ = gfx::UseRecordingBackend();
        make_device();
    }
    ~floor_world_t()
    {
        D3D_DestroyApplication();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // A new application and device, with the pages the heap holds free handed back.
    void restart_device()
    {
        D3D_DestroyApplication();
        malloc_trim(0);
        make_device();
    }

private:
    static void make_device()
    {
        D3D_CreateApplication(false);
        D3DPRESENT_PARAMETERS params = WindowedPresentParameters(1280, 720);
        D3DApp::SetDevice(&params, D3DDEVTYPE_HAL);
    }

    std::filesystem::path root_;
    gfx::recording_setup_t setup_;
};

floor_world_t& world()
{
    static floor_world_t instance;
    return instance;
}

// Not in the demo's table from 1000 up: the built-in default layout.
constexpr std::uint32_t kDefaultLayout = 7000;

stratum::seed_words_t seeds_of(std::uint32_t n) { return {0x9E3779B9u * (n + 1), 0x7F4A7C15u ^ n, 0x94D049BBu + n, n | 1u}; }

std::size_t cell_count(std::uint32_t id)
{
    ROGUE::CRogueMap sized;
    stratum::CreateRogueMap(sized, id, seeds_of(0));
    return static_cast<std::size_t>(sized.cells_w * sized.cells_h);
}

// One baseline floor: the grid allocated and filled with one draw of the global engine a cell.
void baseline_floor(std::size_t count, std::uint32_t n)
{
    xorshift128State = seeds_of(n);
    std::vector<ROGUE::floor_cell_t> cells(count);
    for (auto& c : cells)
        c.flags = static_cast<std::uint8_t>(NextRandom() & 1u);
    benchmark::DoNotOptimize(cells.data());
}

void BM_Baseline(benchmark::State& state)
{
    world();
    const std::size_t count = cell_count(static_cast<std::uint32_t>(state.range(0)));
    std::uint32_t n = 0;
    for (auto _ : state)
        baseline_floor(count, n++);
    state.counters["cells"] = static_cast<double>(count);
}

// Reports the mean time of a floor, the baseline's over as many floors run right after, their
// ratio, and whether a floor took under 1 ms.
void BM_BuildFloor(benchmark::State& state)
{
    world();
    const auto id = static_cast<std::uint32_t>(state.range(0));
    std::uint32_t n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        stratum::floor_holder_t holder;
        stratum::build_floor(holder, seeds_of(n++), nullptr, nullptr, 0, id, nullptr);
        benchmark::DoNotOptimize(holder.floor.get());
    }
    const std::chrono::duration<double, std::micro> floors = std::chrono::steady_clock::now() - start;
    const std::size_t count = cell_count(id);
    const auto baseline_start = std::chrono::steady_clock::now();
    for (std::uint32_t i = 0; i < n; ++i)
        baseline_floor(count, i);
    const std::chrono::duration<double, std::micro> baseline = std::chrono::steady_clock::now() - baseline_start;
    const double per_floor = floors.count() / n;
    state.counters["floor_us"] = per_floor;
    state.counters["baseline_us"] = baseline.count() / n;
    state.counters["per_baseline"] = floors.count() / baseline.count();
    state.counters["under_1ms"] = per_floor < 1000.0 ? 1.0 : 0.0;
}

// The first floor on a fresh device, every iteration.
void BM_BuildColdFloor(benchmark::State& state)
{
    world();
    const auto id = static_cast<std::uint32_t>(state.range(0));
    std::uint32_t n = 0;
    for (auto _ : state) {
        world().restart_device();
        stratum::floor_holder_t holder;
        state.SetIterationTime(seconds_taken([&] {
            stratum::build_floor(holder, seeds_of(n++), nullptr, nullptr, 0, id, nullptr);
            benchmark::DoNotOptimize(holder.floor.get());
        }));
        holder.floor.reset();
    }
}

}  // namespace

BENCHMARK(BM_BuildColdFloor)->Arg(kDefaultLayout)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline)->Arg(kDefaultLayout)->Arg(1)->Arg(2)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildFloor)->Arg(kDefaultLayout)->Arg(1)->Arg(2)->Arg(1000)->Unit(benchmark::kMicrosecond);
