// A battle set up from untrusted bytes: a floor record (160 bytes), the twelve game variables
// the seed words come from, then script arguments: the player's cell and facing, up to eight
// units added by script (record choice, cell, facing, level, flags), the boss look, then the
// floor's population (enemy kind and count, trap count; the other counts come from the floor
// record). No unit or floor object may stand off the grid.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/debug_log.h"
#include "battle/battle_floor.h"
#include "battle/battle_looks.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/battle_system.h"
#include "battle/floor_objects.h"
#include "battle/floor_population.h"
#include "battle/fuzz_tables.h"
#include "battle/player_placement.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "zentlib/store/game_store.h"

namespace {

using namespace rothmel;

constexpr std::int32_t kRecords[] = {0x21000001, 0x21000002, 0x21000101, 0x21000202, 0x21000301};
constexpr std::size_t kVariables = 12;
constexpr int kUnitCalls = 8;

void install_tables()
{
    static const fuzz::own_folder_t own("rothmel_battle_setup_fuzz");
    static const bool installed = [] {
        const info::unitinf_t records[] = {fuzz::unit_record(kRecords[0], 0), fuzz::unit_record(kRecords[1], 1),
                                           fuzz::unit_record(kRecords[2], 0), fuzz::unit_record(kRecords[3], 6),
                                           fuzz::unit_record(kRecords[4], 4)};
        fuzz::write_table(own.root, "btUnit", records);
        fuzz::use_program_folder(own.root);
        return true;
    }();
    (void)installed;
}

// Reads the input front to back; past its end every value reads 0.
class reader_t {
public:
    reader_t(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void bytes(void* out, std::size_t count)
    {
        std::memset(out, 0, count);
        const std::size_t taken = std::min(count, size_ - at_);
        if (taken > 0) std::memcpy(out, data_ + at_, taken);  // an empty input has no data pointer
        at_ += taken;
    }
    template <class T>
    T next()
    {
        T value;
        bytes(&value, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool on_grid(const battle::system_t& system, const stratum::both_edge_t& area)
{
    const stratum::floor_t* floor = system.floor();
    return floor != nullptr && area.lo.x >= 0 && area.lo.z >= 0 && area.hi.x <= floor->width() &&
           area.hi.z <= floor->height();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    install_tables();
    clear_all_sections();
    reader_t in(data, size);
    info::floorinf_t record;
    in.bytes(&record, sizeof record);
    std::vector<std::int32_t> variables(kVariables);
    for (std::int32_t& v : variables)
        v = in.next<std::int32_t>();

    battle::system_t system;
    system.hooks.spawn_unit.set([&system](const battle::unit_spawn_t& r) { return battle::spawn_npc(system, r); });
    system.hooks.spawn_valet.set([&system](const battle::valet_spawn_t& r) { return battle::spawn_companion(system, r); });
    battle::seed_battle(system, battle::seed_words_from(variables));
    battle::enter_floor_record(record);
    if (!battle::load_stratum_of(system, {}, &record))
        return 0;

    const stratum::horizontal_t at{in.next<std::int32_t>(), in.next<std::int32_t>()};
    battle::set_player(system, kRecords[0], battle::script_cell(at), in.next<std::int32_t>());
    for (int call = 0; call < kUnitCalls; ++call) {
        const std::int32_t id = kRecords[in.next<std::uint8_t>() % std::size(kRecords)];
        const stratum::horizontal_t cell{in.next<std::int32_t>(), in.next<std::int32_t>()};
        const std::int32_t facing = in.next<std::int32_t>();
        const std::int32_t level = in.next<std::int32_t>();
        battle::add_unit_by_script(system, id, battle::script_cell(cell), facing, level, in.next<std::int32_t>());
    }
    (void)battle::boss_frame_centre(system);
    battle::fill_floor_object_hooks(system);
    system.hooks.floor_object_blocks.set([](const battle::unit::lower_t&) { return true; });
    const std::int32_t kind = in.next<std::uint8_t>() % 3;
    battle::add_initial_enemy(system, kind, in.next<std::int32_t>());
    battle::place_traps(system, in.next<std::int32_t>(), false, false);
    battle::add_initial_traps(system, false, false);
    battle::add_initial_stops(system);
    battle::add_initial_items(system, false);

    for (const auto& [serial, unit] : system.units)
        if (!on_grid(system, unit->area()))
            __builtin_trap();
    for (const auto& entry : system.lowers.entries())
        if (!on_grid(system, entry.object->area()))
            __builtin_trap();
    return 0;
}
