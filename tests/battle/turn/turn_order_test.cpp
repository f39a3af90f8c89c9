// The order in which a group's units act: the speed filter of the extra passes, companions on a
// shared cell first and then by chain position, and enemies by side, size, corridor file and
// distance, with units the rules do not tell apart keeping their serial order.
#include <gtest/gtest.h>

#include "battle/logic/turn/turn_order.h"
#include "battle/turn/turn_step_fixture.h"

namespace rothmel::battle::test {
namespace {

class TurnOrder : public turn_step_fixture {
protected:
    void SetUp() override
    {
        turn_step_fixture::SetUp();
        player_ = make_living_player({5, 5});
    }

    static std::vector<serial_t> serials_of(const weak_unit_list_t& units)
    {
        std::vector<serial_t> serials;
        for (const auto& unit : units)
            serials.push_back(unit.lock()->serial);
        return serials;
    }
};

TEST_F(TurnOrder, TheSpeedFilterKeepsFastUnitsAndSetsSlowOnesAside)
{
    const auto fast = make_enemy(kGoblin, 3);
    const auto slow = make_enemy(kGoblin, 3);
    const auto normal = make_enemy(kGoblin, 3);
    unit::add_passives_of(*fast, kFast, 1.0);
    unit::add_passives_of(*slow, kSlow, 1.0);
    std::vector<std::shared_ptr<unit::unit_t>> slow_list;
    EXPECT_TRUE(logic::split_by_speed(slow_list, *fast));
    EXPECT_FALSE(logic::split_by_speed(slow_list, *slow));
    EXPECT_FALSE(logic::split_by_speed(slow_list, *normal));
    ASSERT_EQ(slow_list.size(), 1u);
    EXPECT_EQ(slow_list.front(), slow);
}

TEST_F(TurnOrder, ACompanionOnThePlayersCellActsFirstThenTheChainFrontToBack)
{
    const auto back = make_companion(kCompanion, {7, 5}, 1);
    const auto front = make_companion(kSecondCompanion, {6, 5}, 0);
    const auto stacked = make_companion(kThirdCompanion, {5, 5}, 2);
    weak_unit_list_t units{back, front, stacked};
    logic::sort_companions(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{stacked->serial, front->serial, back->serial}));
}

TEST_F(TurnOrder, UnitsThatAreNoPartyCompanionsKeepTheirSerialOrder)
{
    const auto first = make_enemy(kGoblin, 3, 0x0100, {9, 9});
    const auto second = make_enemy(kGoblin, 3, 0x0100, {6, 5});
    weak_unit_list_t units{first, second};
    logic::sort_companions(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{first->serial, second->serial}));
}

TEST_F(TurnOrder, EnemiesGoBySideMarkThenSizeThenDistance)
{
    const auto far = make_enemy(kGoblin, 3, 0x0200, {12, 12});
    const auto near = make_enemy(kGoblin, 3, 0x0200, {7, 7});
    const auto marked = make_enemy(kGoblin, 3, 0x0100, {14, 14});
    weak_unit_list_t units{far, near, marked};
    logic::sort_enemies(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{marked->serial, near->serial, far->serial}));
    near->size = 2;
    units = {near, far};
    logic::sort_enemies(system_, units);
    EXPECT_EQ(serials_of(units), (std::vector<serial_t>{far->serial, near->serial}));
}

TEST_F(TurnOrder, AFileOfEnemiesInACorridorMovesFromItsHead)
{
    struct case_t {
        std::int32_t facing;
        bool back_first;
    };
    // Off the floor every cell is a corridor cell; the two stand side by side along x.
    for (const case_t& c : {case_t{2, false}, case_t{6, true}, case_t{1, true}}) {
        SCOPED_TRACE(c.facing);
        const auto back = make_enemy(kGoblin, 3, 0x0100, {20, 20});
        const auto head = make_enemy(kGoblin, 3, 0x0100, {21, 20});
        back->dir = head->dir = c.facing;
        weak_unit_list_t units{back, head};
        logic::sort_enemies(system_, units);
        const serial_t first = c.back_first ? back->serial : head->serial;
        EXPECT_EQ(units.front().lock()->serial, first);
        system_.remove_unit(back->serial);
        system_.remove_unit(head->serial);
    }
}

TEST_F(TurnOrder, AGoneUnitGoesLast)
{
    auto gone = make_enemy(kGoblin, 3, 0x0100, {6, 6});
    const auto kept = make_enemy(kGoblin, 3, 0x0100, {12, 12});
    weak_unit_list_t units{gone, kept};
    system_.remove_unit(gone->serial);
    gone.reset();
    logic::sort_enemies(system_, units);
    EXPECT_FALSE(units.front().expired());
    EXPECT_TRUE(units.back().expired());
}

}  // namespace
}  // namespace rothmel::battle::test
