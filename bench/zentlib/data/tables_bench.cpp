// Loading the game tables: all demo tables as the game reads them, and one table of 100,000
// unit records (read, ordered by id with file order kept, then searched).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "base/file_names.h"
#include "platform/fs.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"

namespace {

using namespace rothmel;

// Each byte of the path becomes one char16_t with no decoding, so the path has to be ASCII to come
// out unchanged.
std::u16string to_u16(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

// The tables are invalidated last, once the folder and file names are in place, so the next read
// takes the new files instead of records kept from an earlier benchmark.
void use_program_folder(const std::filesystem::path& folder)
{
    platform::SetProgramFolder(to_u16(folder));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    for (fld_base_t* table : tables::fld_catalogue())
        table->invalidate();
}

// Asking an invalidated table for its size makes it read its file, which is how the benchmarks
// trigger a load. The fold has no starting value, so at least one table has to be passed.
template <class... Tables>
std::size_t record_count(Tables&... tables)
{
    return (tables.size() + ...);
}

std::size_t load_every_table()
{
    using namespace tables;
    return record_count(btActor, btSingly, btEffect, btUnit, btGrow, btLevel, btSkill, btMaster, btShop, btExchange,
                        btPassive, btCondition, btDifficulty, btMaze, btCapture, btDeviltry, btRemover, btRaceNo,
                        btExpansion, btFloorBrenmora, btDropped, btDroppedkaeraz1, btDroppedkaeraz2, btDroppedkodoku1,
                        btDroppedveryeasy, btDroppedeasy, btDroppednormal, btDroppedhard, btDroppednightmare, btField,
                        btRoom, btVoice, btImage, btChCode);
}

// The demo data staged by the build, beside the program's folder.
void BM_LoadDemoTables(benchmark::State& state)
{
    const std::filesystem::path stage = std::filesystem::path(platform::GetProgramFolder()).parent_path() / "demo" / "stage";
    // Only btUnit.dat is looked for; its presence stands for the whole stage.
    if (!std::filesystem::exists(stage / "data" / "btUnit.dat")) {
        state.SkipWithError("build the demo data first (target demo_data)");
        return;
    }
    use_program_folder(stage);
    std::size_t records = 0;
    for (auto _ : state) {
        // Without this, passes after the first would count records already in memory. It runs
        // inside the timed loop, so its cost is part of the figure.
        for (fld_base_t* table : tables::fld_catalogue())
            table->invalidate();
        records += load_every_table();
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    platform::SetProgramFolder(u"");
}
BENCHMARK(BM_LoadDemoTables)->Unit(benchmark::kMicrosecond);

// A folder with data\btUnit.dat of n records in shuffled order, ids repeating in pairs.
class large_unit_table_t {
public:
    explicit large_unit_table_t(std::uint32_t n)
    {
        // mkdtemp writes the unique name over the X characters, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "rothmel_bench_XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "data");
        std::vector<info::unitinf_t> units(n);
        std::mt19937 random(12345);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::memset(&units[i], 0, sizeof units[i]);
            // Records 6 and 7 both get id 3, with types 6 and 7; 100,000 records give ids 0 to
            // 49,999, each twice.
            units[i].id = static_cast<std::int32_t>(i / 2);
            units[i].type = static_cast<std::int32_t>(i % 12);
        }
        std::shuffle(units.begin(), units.end(), random);
        const std::uint32_t bytes = n * sizeof(info::unitinf_t);
        // Four 32-bit words: magic, size of the whole file including these 16 bytes, size of one
        // record, number of records.
        const std::uint32_t header[4] = {fld1_magic, 16 + bytes, sizeof(info::unitinf_t), n};
        // The stream closes when the constructor returns, so the file is complete before a table
        // opens it.
        std::ofstream out(root_ / "data" / "btUnit.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out.write(reinterpret_cast<const char*>(units.data()), bytes);
    }
    ~large_unit_table_t()
    {
        platform::SetProgramFolder(u"");
        // With an error code a failed deletion is dropped instead of thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

constexpr std::uint32_t large_count = 100000;

void BM_LoadLargeTable(benchmark::State& state)
{
    // Built before the loop, so making the file is not timed, and kept until after it, because its
    // destructor deletes the file.
    const large_unit_table_t folder(large_count);
    use_program_folder(folder.root());
    std::size_t records = 0;
    for (auto _ : state) {
        tables::btUnit.invalidate();
        records += tables::btUnit.size();
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadLargeTable)->Unit(benchmark::kMillisecond);

void BM_FindInLargeTable(benchmark::State& state)
{
    const large_unit_table_t folder(large_count);
    use_program_folder(folder.root());
    std::int32_t id = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        found += find_unitinf(id) != nullptr;
        // 7919 shares no factor with 50,000, so all 50,000 ids are visited before one repeats: 0,
        // 7919 and so on to 47514, then 55433 wraps to 5433.
        id = (id + 7919) % static_cast<std::int32_t>(large_count / 2);
    }
    benchmark::DoNotOptimize(found);
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindInLargeTable);

}  // namespace
