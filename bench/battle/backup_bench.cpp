// A battle of 100 cave walkers, the hero and 40 floor objects on a 65 x 65 one-room floor, backed
// up as a save document carries it and rebuilt into a new battle (write_backup, check_backup,
// restore_backup), against the tagged writer and reader alone on that document: the same tree
// written out by a plain copy and parsed back. The aim: BM_BackupAndRestore at most 2 times
// BM_TaggedWriteAndRead. Needs the demo data target (demo_data).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/battle_backup.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/battle_system.h"
#include "battle/floor_objects.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_init.h"
#include "bench/battle/demo_stage.h"
#include "dungeon/floor.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tagged_value_utilities.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle;

constexpr std::int32_t kBackupSide = 65;
constexpr std::int32_t kBackupUnits = 100;
constexpr std::int32_t kBackupObjects = 40;
constexpr std::int32_t kBackupWalker = 0x01000101;
constexpr std::int32_t kBackupStop = 1011;
constexpr std::int32_t kBackupHero = 0x01000001;
constexpr std::int32_t kBackupLevel = 5;

struct backup_stage_t {
    backup_stage_t()
    {
        bench::use_demo_data();
        clear_all_sections();
        install_status(std::make_unique<status_section_t>());
        install_dungeon(std::make_unique<dungeon_section_t>());
        system.floor_holder.floor = std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr,
                                                                       bench::fill_one_room<kBackupSide>);
        seed_battle(system, seed_words_from({}));
        const info::unitinf_t* walker = find_unitinf(kBackupWalker);
        const info::unitinf_t* stop = find_unitinf(kBackupStop);
        if (walker == nullptr || stop == nullptr)
            return;
        for (std::int32_t i = 0; i < kBackupUnits; ++i) {
            unit_spawn_t request;
            request.record = walker;
            request.cell = {1 + i % 60, 1 + i / 60};
            request.facing = 4;
            request.level_mode = 1;
            request.level = kBackupLevel;  // the stage has no floor record to give one
            spawn_npc(system, request);
        }
        for (std::int32_t i = 0; i < kBackupObjects; ++i)
            add_floor_trap(system, *stop, {1 + i, 10}, 0);
        // A backup is restored with its floor and its player only: a room whose grid is the
        // stage's 65 x 65 cells, and the hero in its middle.
        system.stratum_source = stratum_source_t{2, 0, 0, 0, kBackupSide - 4, kBackupSide - 5, ""};
        system.add_unit(std::make_shared<unit::player_unit_t>(unit::make_unit_init(
            system, find_unitinf(kBackupHero), {kBackupSide / 2, kBackupSide / 2}, 0, unit::kPlayerSide, {1, 2, 3, 4},
            nullptr)));
        tagged_writer_t root = tagged_writer_t::begin_root_object();
        write_backup(system, {}, root);
        root.finish(document);
    }
    ~backup_stage_t() { clear_all_sections(); }

    system_t system;
    std::vector<std::uint8_t> document;
};

// A plain copy of a parsed tree: containers as they stand, each scalar by its kind.
void copy_value(const document_value_t& value, tagged_writer_t& writer)
{
    if (const document_value_t::array_t* elements = value.as_array()) {
        tagged_writer_t array = writer.begin_array();
        for (const document_value_t& element : *elements)
            copy_value(element, array);
        return;
    }
    if (const document_object_t* members = value.as_object()) {
        tagged_writer_t object = writer.begin_object();
        for (const auto& [key, member] : *members) {
            object.put_string(key);
            copy_value(member, object);
        }
        return;
    }
    if (const auto [begin, end] = tagged_value_binary_span(value); begin != nullptr) {
        writer.put_binary(begin, end);
        return;
    }
    if (const tagged_result_t<std::uint64_t> number = tagged_value_try_uint64(value); number.converted) {
        writer.put_uint64(number.value);
        return;
    }
    const tagged_result_t<double> real = tagged_value_try_real(value);
    writer.put_double(real.converted ? real.value : 0.0);
}

document_value_t parsed(const std::vector<std::uint8_t>& bytes)
{
    document_value_t root;
    const std::uint8_t* cursor = bytes.data();
    parse_tagged_document(root, cursor, bytes.data() + bytes.size(), false);
    return root;
}

void BM_BackupAndRestore(benchmark::State& state)
{
    backup_stage_t stage;
    if (stage.system.units.size() != kBackupUnits + 1) {
        state.SkipWithError("no demo walker (build demo_data)");
        return;
    }
    std::size_t restored = 0;
    for (auto _ : state) {
        tagged_writer_t root = tagged_writer_t::begin_root_object();
        write_backup(stage.system, {}, root);
        std::vector<std::uint8_t> bytes;
        root.finish(bytes);
        const std::optional<checked_backup_t> backup = check_backup(std::move(bytes));
        if (!backup) {
            state.SkipWithError("the backup is refused");
            return;
        }
        system_t rebuilt;
        restore_backup(rebuilt, {}, *backup, {});
        restored = rebuilt.units.size() + rebuilt.lowers.entries().size();
    }
    state.counters["objects"] = static_cast<double>(restored);
}

void BM_TaggedWriteAndRead(benchmark::State& state)
{
    backup_stage_t stage;
    const document_value_t source = parsed(stage.document);
    std::size_t members = 0;
    for (auto _ : state) {
        tagged_writer_t root = tagged_writer_t::begin_root_object();
        for (const auto& [key, member] : *source.as_object()) {
            root.put_string(key);
            copy_value(member, root);
        }
        std::vector<std::uint8_t> bytes;
        root.finish(bytes);
        members = parsed(bytes).as_object()->size();
    }
    state.counters["members"] = static_cast<double>(members);
}

BENCHMARK(BM_BackupAndRestore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaggedWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
