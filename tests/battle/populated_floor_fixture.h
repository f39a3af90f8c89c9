// A floor of the demo's Lantern Caves built headless from its record with the party placed, the
// spawns and floor objects answered as the game's battle answers them, and what lies on it.
#pragma once
#include <algorithm>
#include <filesystem>
#include <tuple>
#include <vector>

#include "battle/battle_floor.h"
#include "battle/battle_seeds.h"
#include "battle/battle_spawns.h"
#include "battle/demo_battle_fixture.h"
#include "battle/floor_objects.h"
#include "battle/floor_population.h"
#include "battle/player_placement.h"
#include "battle/unit/lower.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

// What lies on a floor: each unit's and object's record id and cell, sorted.
using placed_t = std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>>;

// Derived fixtures call build once per system and then either populate the floor or place things
// themselves. Each system gets its own hooks, so one test can build several floors and compare
// them.
class populated_floor_fixture : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        // Copies each demo table into the test folder under its bare name, so a derived fixture
        // can replace a single table there and keep the others.
        for (const auto& file : std::filesystem::directory_iterator(demo_stage() / "data"))
            if (file.path().extension() == ".dat")
                folder_.write(file.path().stem().string(), demo_file_bytes(file.path()));
    }

    void fill_population_hooks(system_t& system)
    {
        // The hooks capture the system by reference and this one also the fixture, so both must
        // outlive any use of them. A request is recorded before it can be refused, so requests_
        // holds refused ones too.
        system.hooks.spawn_unit.set([&system, this](const unit_spawn_t& request) {
            requests_.push_back(request);
            return refuse_spawns_ ? nullptr : spawn_npc(system, request);
        });
        system.hooks.spawn_valet.set([&system](const valet_spawn_t& r) { return spawn_companion(system, r); });
        system.hooks.floor_object_blocks.set([](const unit::lower_t&) { return true; });
        fill_floor_object_hooks(system);
    }

    // The hooks must be in place before anything can spawn, and the floor record must be entered
    // before the seeds are taken and the stratum is loaded. The player comes last, onto a finished
    // floor. A failed ASSERT leaves only this function, not the calling test.
    void build(system_t& system, std::int32_t floor_id)
    {
        fill_population_hooks(system);
        const info::floorinf_t* record = find_floor_record(floor_id);
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(enter_floor_record(*record));
        seed_battle(system, current_seed_words());
        ASSERT_TRUE(load_stratum(system, {}));
        ASSERT_TRUE(set_player(system, kDemoHero, {stratum::kMissing, stratum::kMissing}, -1).ok);
    }

    static placed_t placed(const system_t& system)
    {
        placed_t list;
        for (const auto& [serial, unit] : system.units)
            list.emplace_back(unit->record->id, unit->position().x, unit->position().z);
        for (const auto& entry : system.lowers.entries())
            list.emplace_back(entry.object->record->id, entry.object->area().lo.x, entry.object->area().lo.z);
        // Sorting removes the order of storage and serials, so two floors with the same contents
        // compare equal.
        std::sort(list.begin(), list.end());
        return list;
    }

    static std::size_t count_of(const system_t& system, unit::lower_kind_t kind)
    {
        std::size_t n = 0;
        for (const auto& entry : system.lowers.entries())
            n += unit::lower_kind_of(*entry.object->record) == kind ? 1 : 0;
        return n;
    }

    // The checks are non-fatal, so a step that fails does not keep the later ones from running.
    static void populate(system_t& system)
    {
        EXPECT_TRUE(add_initial_enemy(system, 0, kFloorCount));
        EXPECT_TRUE(add_initial_traps(system, false, false));
        add_initial_stops(system);
        EXPECT_TRUE(add_initial_items(system, false));
    }

    std::vector<unit_spawn_t> requests_;
    // Read at each request, so a test may switch it after the hooks have been filled.
    bool refuse_spawns_ = false;
};

}  // namespace rothmel::battle::test
