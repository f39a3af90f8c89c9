/*
 * Checks the pictures and numbers that pop up over the field, first their look and then their
 * lifetime. The look helpers are pure functions of a motion record and a time, so they are tested
 * without a fixture. The fixture tests start real pops and follow them through the number of
 * advancers, because a running pop adds one and takes it away when its time is over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "presentation/hud/hud_fixture.h"
#include "presentation/hud/pop.h"

namespace rothmel::Interface::hud_test {
namespace {

class HudPop : public HudFixture {
protected:
    // Walks the whole list and counts what it visits. The list may already hold other advancers,
    // so the tests compare with a count taken beforehand and not with zero.
    std::size_t advancer_count()
    {
        std::size_t count = 0;
        core_->advancers.pass([&](auto&) { ++count; });
        return count;
    }
};

TEST(HudPopLook, RecordTwoShowsAtOnceAndKeepsItsScale)
{
    const pop_motion_t& quick = pop_motions()[2];
    const pop_look_t first = pop_look(quick, 0.0);
    EXPECT_DOUBLE_EQ(first.alpha, 1.0);
    // A scale that is not a number means the record sets none and the picture keeps its own. It
    // has to be tested with isnan, as it compares unequal even to itself.
    EXPECT_TRUE(std::isnan(first.scale));
    EXPECT_FLOAT_EQ(first.y, -75.0f);
    const pop_look_t risen = pop_look(quick, 0.4);
    EXPECT_FLOAT_EQ(risen.y, -150.0f);
    // 0.535 s is the middle of this record's fade out.
    EXPECT_NEAR(pop_look(quick, 0.535).alpha, 0.5, 1e-9);
}

TEST(HudPopLook, TheMainRecordGrowsRisesAndFades)
{
    const pop_motion_t& main = pop_motions()[0];
    // The growth is eased by a power of 0.2, so the picture starts at about 0.76 of its size and
    // not at a quarter.
    EXPECT_FLOAT_EQ(pop_look(main, 0.0).scale, std::pow(0.25f, 0.2f));
    EXPECT_FLOAT_EQ(pop_look(main, 0.6).scale, 1.0f);
    EXPECT_FLOAT_EQ(pop_look(main, 5.0).scale, 1.0f) << "clamped at the end value";
    EXPECT_DOUBLE_EQ(pop_look(main, 0.0).alpha, 0.0);
    EXPECT_DOUBLE_EQ(pop_look(main, 1.0).alpha, 1.0);
    EXPECT_NEAR(pop_look(main, 2.335).alpha, 0.5, 1e-9);
}

TEST(HudPopLook, ItemKindsPickTheirRecordAndNumbersTheirPicture)
{
    // Kinds 0 to 4 take the record of the same number; 7 and -1 fall back to record 1.
    const std::pair<std::int32_t, std::size_t> kinds[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 1}, {-1, 1}};
    for (const auto& [kind, record] : kinds)
        EXPECT_EQ(&item_pop_motion(kind), &pop_motions()[record]) << kind;
    EXPECT_DOUBLE_EQ(item_pop_motion(7).end, 1.25);
    // The digit in bits 20 to 23 is added to 1015: 0xF gives 1015 + 15 = 1030.
    EXPECT_EQ(pop_number_picture(0x00F00000), 1030);
    EXPECT_EQ(pop_number_picture(0x00100000), 1016);
    EXPECT_EQ(pop_number_picture(0), 1015);
}

TEST(HudPopLook, TheExclamationSquashesAndSpringsBack)
{
    // It springs open from 0.05 to full in 0.15 s, dips to 0.95 at 0.25 s and rests at 1 from 0.35
    // s on.
    const std::pair<double, double> cases[] = {{0.0, 0.05}, {0.15, 1.0}, {0.25, 0.95}, {0.35, 1.0}, {0.9, 1.0}};
    for (const auto& [t, squash] : cases)
        EXPECT_NEAR(exclamation_look(t).squash, squash, 1e-9) << t;
    // Half alpha at 0.05 s and at 0.95 s places the fades at the two ends of a one second life.
    EXPECT_NEAR(exclamation_look(0.05).alpha, 0.5, 1e-9);
    EXPECT_NEAR(exclamation_look(0.95).alpha, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(exclamation_look(2.0).alpha, 0.0);
}

TEST_F(HudPop, APopLivesItsRecordsTimeOfRunningTime)
{
    const std::size_t before = advancer_count();
    pop_picture(*implement_, 2, 3, 1014);
    EXPECT_EQ(advancer_count(), before + 1);
    // The second that passes with time stopped would carry the pop past its end if it counted. Two
    // running seconds leave it alive and 2.5 do not.
    frame(1.0, false);
    frames(2, 1.0);
    EXPECT_EQ(advancer_count(), before + 1) << "stopped time does not count";
    frame(0.5);
    EXPECT_EQ(advancer_count(), before);
}

TEST_F(HudPop, TheExclamationEndsAfterASecondAndUnknownItemsPopNothing)
{
    const std::size_t before = advancer_count();
    cockpit().pop_item(987654, 1, 1, 0);
    EXPECT_EQ(advancer_count(), before);
    cockpit().pop_exclamation(1, 1);
    EXPECT_EQ(advancer_count(), before + 1);
    // Nine frames reach 0.9 s, inside the fade out; the next reaches 1.1 s and ends it.
    frames(9, 0.1);
    EXPECT_EQ(advancer_count(), before + 1);
    frame(0.2);
    EXPECT_EQ(advancer_count(), before);
    pop_figure(*implement_, 987654, 1, 1);
    EXPECT_EQ(advancer_count(), before) << "no actor record: no pop";
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
