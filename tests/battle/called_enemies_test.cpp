// Enemies called to a unit's side: each attempt draws one of the floor's enemy races and puts it
// on a free cell near the area, facing the caller's way; a refused spawn or no attempt calls
// nobody.
#include "battle/called_enemies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "battle/populated_floor_fixture.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle::test {

namespace called_enemies_test {

constexpr std::int32_t kCalledFloor = 0x24000001;
constexpr std::int32_t kCalledFacing = 6;
// The floors' enemy races (the slots of the record 0x80000000).
const std::set<std::int32_t> kFloorRaces{0x01000122, 0x01000120, 0x01000102, 0x01000104,
                                         0x010001a0, 0x010001b2, 0x01000250};

class called_enemies : public populated_floor_fixture {};

TEST_F(called_enemies, each_attempt_places_a_floor_race_near_the_area_facing_the_callers_way)
{
    system_t system;
    build(system, kCalledFloor);
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    ASSERT_TRUE(player);
    const std::size_t before = system.units.size();
    const auto called = call_enemies_near(system, player->area(), kCalledFacing, 3);
    ASSERT_EQ(called.size(), 3u);
    EXPECT_EQ(system.units.size(), before + 3);
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (const auto& unit : called) {
        EXPECT_TRUE(system.units.contains(unit->serial));
        EXPECT_TRUE(kFloorRaces.contains(unit->record->id)) << std::hex << unit->record->id;
        EXPECT_EQ(unit->dir, kCalledFacing);
        EXPECT_NE(unit::hostile_byte(unit->sides), 0u);
        EXPECT_LE(std::abs(unit->position().x - player->position().x), 3) << "near the caller";
        EXPECT_LE(std::abs(unit->position().z - player->position().z), 3);
        EXPECT_TRUE(cells.emplace(unit->position().x, unit->position().z).second) << "one unit a cell";
        EXPECT_NE(unit->position(), player->position());
    }
    for (const unit_spawn_t& request : requests_) {
        if (request.facing == kCalledFacing) {
            EXPECT_EQ(request.level_mode, 1) << "the difficulty's level offset applies";
        }
    }
}

TEST_F(called_enemies, nobody_comes_without_attempts_or_when_the_spawn_refuses)
{
    system_t system;
    build(system, kCalledFloor);
    const stratum::both_edge_t area = system.active_player()->area();
    EXPECT_TRUE(call_enemies_near(system, area, kCalledFacing, 0).empty());
    refuse_spawns_ = true;
    const std::size_t before = system.units.size();
    EXPECT_TRUE(call_enemies_near(system, area, kCalledFacing, 2).empty());
    EXPECT_EQ(system.units.size(), before);
}

}  // namespace called_enemies_test

}  // namespace rothmel::battle::test
