// A reward on the demo's first cave floor, from drop tables of the test's own: each category
// fills to its quota for the rank and the rank's drop order places at most its share, the bonus
// chance gives its whole part in sure drops and the rest as a chance, the item and acquisition
// engines stay as they were, and a cell off the grid places nothing.
#include "battle/reward_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "battle/defeat_drops.h"
#include "battle/floor_choices.h"
#include "battle/populated_floor_fixture.h"
#include "battle/unit/player_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::test {

namespace reward_items_test {

constexpr std::int32_t kCaveFloor = 0x24000001;
constexpr std::int32_t kCharacter = 10;
// The number shared by the member's word_20 and the swords' stack_limit; the match is what lets
// the swords fit the member.
constexpr std::int32_t kSlot = 7;
constexpr std::int32_t kSword = 0x02000001;
constexpr std::int32_t kAxe = 0x02000002;
constexpr std::int32_t kTool = 0x02000003;
constexpr std::int32_t kExcludable = 0x02000004;
constexpr std::int32_t kFirstBonus = 0x06300001;

info::unitinf_t unit_record(std::int32_t id, std::int32_t type)
{
    info::unitinf_t record = rothmel::test::blank<info::unitinf_t>();
    record.id = id;
    record.race_id = 0x21ffffff;
    record.type = type;
    record.size = 1;
    record.stack_limit = 1;
    return record;
}

// Both the record and its one band cover levels 0 to 99, so the floor's level does not decide what
// can drop. The test's drops differ only in their id.
info::droppedinf_t sure_drop(std::int32_t id)
{
    info::droppedinf_t record = rothmel::test::blank<info::droppedinf_t>();
    record.id = id;
    record.first_level = 0;
    record.last_level = 99;
    record.bands[0] = {0, 99, 100, 100};
    record.mode_flags = 0x01;
    return record;
}

class RewardItems : public populated_floor_fixture {
protected:
    // The order matters: the base class fills the folder with the demo's tables, the unit table is
    // read and extended from there, and the floor is built only once the replaced tables are in
    // place.
    void SetUp() override
    {
        populated_floor_fixture::SetUp();
        ASSERT_NE(find_unitinf(kDemoHero), nullptr);
        // A copy, because the table itself is replaced and invalidated below while the demo's
        // other units, the hero among them, are still needed.
        std::vector<info::unitinf_t> units(tables::btUnit.begin(), tables::btUnit.end());
        // The demo's own member record gives way to this one, whose slot the swords fit.
        std::erase_if(units, [](const info::unitinf_t& unit) { return unit.id == kCharacter; });
        info::unitinf_t character = unit_record(kCharacter, 0);
        character.word_20 = kSlot;
        units.push_back(character);
        // Two weapons of type 7 share one category, so the tests count them together and do not
        // depend on which one is rolled.
        for (const std::int32_t id : {kSword, kAxe}) {
            info::unitinf_t sword = unit_record(id, 7);
            sword.stack_limit = kSlot;
            units.push_back(sword);
        }
        units.push_back(unit_record(kTool, 8));
        info::unitinf_t excludable = unit_record(kExcludable, 9);
        // Bit 0x02 of byte 68 is what a request with exclude set leaves out.
        fields::write_at<std::uint8_t>(excludable, 68, 0x02);
        units.push_back(excludable);
        // Eight units of type 6 with consecutive ids form the bonus pool; bonus_items recognises a
        // bonus by this same range.
        for (std::int32_t i = 0; i < 8; ++i)
            units.push_back(unit_record(kFirstBonus + i, 6));
        folder_.write("btUnit", rothmel::test::fld1_of(units));
        // A table that has already been read stays in memory, so writing the file alone would
        // leave the demo's units in use.
        tables::btUnit.invalidate();
        const std::vector<info::droppedinf_t> drops{sure_drop(kSword), sure_drop(kAxe), sure_drop(kTool),
                                                    sure_drop(kExcludable)};
        // The tables of the difficulties get the same drops, so the difficulty in force does not
        // change the outcome; the common table is emptied so that it adds nothing of its own.
        for (const char* table : {"btDroppedeasy", "btDroppednormal", "btDroppedveryeasy", "btDroppednightmare"})
            folder_.write(table, rothmel::test::fld1_of(drops));
        folder_.write("btDropped", rothmel::test::fld1_of(std::vector<info::droppedinf_t>{}));
        for (auto* table : {&tables::btDroppedeasy, &tables::btDroppednormal, &tables::btDroppedveryeasy,
                            &tables::btDroppednightmare, &tables::btDropped})
            table->invalidate();
        build(system_, kCaveFloor);
    }

    // How many objects of the ids lie on the floor.
    std::size_t lying(const std::set<std::int32_t>& ids) const
    {
        // Counts the whole floor, including what earlier calls in the same test placed; compare
        // with a count taken before where that matters.
        std::size_t n = 0;
        for (const auto& entry : system_.lowers.entries())
            n += ids.contains(entry.object->record->id) ? 1 : 0;
        return n;
    }

    std::size_t bonus_items() const
    {
        std::set<std::int32_t> ids;
        for (std::int32_t i = 0; i < 8; ++i)
            ids.insert(kFirstBonus + i);
        return lying(ids);
    }

    // A difficulty (the normal one, id 0) with the bonus chance for the floor's style.
    void set_bonus_chance(float chance)
    {
        // Starts from a blank record each time, so only the column for this floor's style has a
        // chance and no earlier case leaves one behind. The record is a member because the system
        // keeps a pointer to it.
        difficulty_ = rothmel::test::blank<info::difficultyinf_t>();
        difficulty_.bonus_chances[style_column(*item_floor_record(system_))] = chance;
        system_.difficulty = &difficulty_;
    }

    reward_request_t beside_the_hero()
    {
        reward_request_t request;
        // Needs the hero already placed, which build does at the end of SetUp.
        request.cell = system_.active_player()->position();
        return request;
    }

    system_t system_;
    defeat_drop_state_t drops_;
    info::difficultyinf_t difficulty_{};
};

TEST_F(RewardItems, RankOnePlacesThreeEquipmentAndTwoToolsAndLeavesTheEnginesAsTheyWere)
{
    // Copies of the engines, not references, so that their states can be compared after the call.
    // Rewards may draw from them but must put them back, or later item rolls would depend on
    // whether a reward was given.
    const auto item_engine = system_.rng_item;
    const auto acquire_engines = system_.rng_acquire;
    reward_request_t request = beside_the_hero();
    request.exclude = true;
    EXPECT_EQ(add_reward_items(system_, drops_, nullptr, request), 0) << "no bonus unit, no bonus";
    EXPECT_EQ(lying({kSword, kAxe}), 3u) << "four were rolled, the drop order has three places";
    EXPECT_EQ(lying({kTool}), 2u);
    EXPECT_EQ(lying({kExcludable}), 0u) << "left out";
    EXPECT_EQ(system_.rng_item.state(), item_engine.state());
    for (std::size_t i = 0; i < acquire_engines.size(); ++i)
        EXPECT_EQ(system_.rng_acquire[i].state(), acquire_engines[i].state()) << i;

    // The first call left none of these on the floor, so the one counted here comes from this call
    // alone.
    add_reward_items(system_, drops_, nullptr, beside_the_hero());
    EXPECT_EQ(lying({kExcludable}), 1u) << "without the exclusion it takes its category's place";
}

TEST_F(RewardItems, TheBonusChanceGivesItsWholePartSurelyAndTheRestByChance)
{
    struct case_t {
        float chance;
        float gate;
        std::size_t least;
        std::size_t most;
    };
    // A chance of 2.5 gives two for certain and a third half of the time, so 2 or 3. A chance of
    // 1.0 leaves no rest and gives exactly 1. A gate of 0 stops even the sure part, and a chance
    // that is not a number gives nothing.
    for (const case_t c : {case_t{2.5f, 1.0f, 2, 3}, case_t{1.0f, 1.0f, 1, 1}, case_t{2.5f, 0.0f, 0, 0},
                           case_t{std::numeric_limits<float>::quiet_NaN(), 1.0f, 0, 0}}) {
        // Bonuses of earlier cases stay on the floor, so each case is judged by the difference.
        const std::size_t before = bonus_items();
        set_bonus_chance(c.chance);
        reward_request_t request = beside_the_hero();
        request.bonus_gate = c.gate;
        add_reward_items(system_, drops_, nullptr, request);
        const std::size_t given = bonus_items() - before;
        EXPECT_GE(given, c.least) << c.chance << " at gate " << c.gate;
        EXPECT_LE(given, c.most) << c.chance << " at gate " << c.gate;
    }
}

// A missing coordinate takes the middle of the floor's first room, not a cell measured from the
// floor's corner.
TEST_F(RewardItems, AMissingCellScattersTheRewardsAroundTheFirstRoomsMiddle)
{
    const stratum::both_edge_t room = system_.floor()->room_rect(0);
    // The room's upper edge is exclusive, hence the - 1. A room from 4 to 9 holds cells 4 to 8,
    // and 4 + (9 - 4 - 1) / 2 gives 6; with an even width the lower of the two middle cells is
    // taken.
    const stratum::horizontal_t middle{room.lo.x + (room.hi.x - room.lo.x - 1) / 2,
                                       room.lo.z + (room.hi.z - room.lo.z - 1) / 2};
    const std::size_t before = system_.lowers.entries().size();
    add_reward_items(system_, drops_, nullptr, reward_request_t{});
    const auto& entries = system_.lowers.entries();
    ASSERT_GT(entries.size(), before);
    // New objects are appended, so those from the old size onward are the rewards.
    for (std::size_t i = before; i < entries.size(); ++i) {
        const stratum::horizontal_t cell = entries[i].object->area().lo;
        // The larger of the two axis distances is at most 2, which keeps the rewards in a 5 by 5
        // square around the middle.
        EXPECT_LE(std::max(std::abs(cell.x - middle.x), std::abs(cell.z - middle.z)), 2)
            << cell.x << "," << cell.z << " from " << middle.x << "," << middle.z;
    }
}

TEST_F(RewardItems, ACellOffTheGridPlacesNothing)
{
    const std::size_t before = system_.lowers.entries().size();
    // A chance of 3 with an open gate would give three sure bonuses on a valid cell, so the 0
    // below shows that the bad cell stops the bonuses as well as the drops.
    set_bonus_chance(3.0f);
    reward_request_t request;
    // The largest int also checks that the scatter around the cell does not overflow.
    request.cell = {std::numeric_limits<std::int32_t>::max(), 5};
    request.bonus_gate = 1.0f;
    EXPECT_EQ(add_reward_items(system_, drops_, nullptr, request), 0);
    EXPECT_EQ(system_.lowers.entries().size(), before);
}

}  // namespace reward_items_test

}  // namespace rothmel::battle::test
