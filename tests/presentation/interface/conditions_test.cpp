/*
 * Checks the row of condition icons a unit carries: which ids it keeps, which one shows, when it
 * flips and where it is drawn. Each case adds a unit through the fixture, gives it ids, then
 * either runs frames so that time turns the icons or calls follow() to place the group for the
 * current camera. Placement reads the global camera snapshot, so a case sets the camera before it
 * calls follow().
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/interface/decoration_camera.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/conditions.h"
#include "presentation/interface/screen_point.h"

namespace rothmel::Interface::interface_test {
namespace {

class ConditionIcons : public InterfaceFixture {};

TEST_F(ConditionIcons, FlipInAscendingOrderEveryHalfSecond)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_icons({7, 3, 7, 12});
    ASSERT_TRUE(actor->conditions);
    EXPECT_EQ(actor->conditions->ids(), (std::vector<std::int32_t>{3, 7, 12}));
    EXPECT_EQ(actor->conditions->current(), 3);
    std::vector<std::int32_t> seen;
    for (int step = 0; step < 4; ++step) {
        // The frames add up to 0.48 s, then 0.51 s. A flip must restart the timer in full: if the
        // extra 0.01 s were carried over each time, the fourth round would stand at 0.03 + 0.48 =
        // 0.51 s here and flip too early.
        frames(2, 0.24);
        EXPECT_EQ(actor->conditions->current(), step == 0 ? 3 : seen.back()) << "flipped before 0.5 s";
        frame(0.03);
        seen.push_back(actor->conditions->current());
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{7, 12, 3, 7}));
}

TEST_F(ConditionIcons, TheFacadeCommandSetsIconsWhenItRunsAndPassesWithoutAnActor)
{
    auto actor = add_unit(1, 3, 3);
    const driver::node_ptr command = facade_->actor_condition(1, {12, 5}, {});
    EXPECT_FALSE(actor->conditions) << "nothing before the command runs";
    implement_->back->push(command);
    // Unit 2 was never added; its command must neither fail nor touch the icons of unit 1.
    implement_->back->push(facade_->actor_condition(2, {4}, {{1, 0.5f, 0.5f}}));
    frame(0.0);
    ASSERT_TRUE(actor->conditions);
    EXPECT_EQ(actor->conditions->ids(), (std::vector<std::int32_t>{5, 12}));
}

TEST_F(ConditionIcons, StoppedTimeDoesNotFlip)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_icons({1, 2});
    for (int i = 0; i < 10; ++i)
        frame(0.1, false);
    EXPECT_EQ(actor->conditions->current(), 1);
}

TEST_F(ConditionIcons, SingleIconStaysUntilASecondArrives)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_icons({5});
    frames(20, 0.5);
    EXPECT_EQ(actor->conditions->current(), 5);
    // The address is kept to show that a longer list updates the existing group instead of
    // building a new one.
    const auto* group = actor->conditions.get();
    actor->set_condition_icons({5, 9});
    EXPECT_EQ(actor->conditions.get(), group);
    // After ten seconds alone the icon gives way to the newcomer at once, and the timer starts
    // again from its full length.
    EXPECT_EQ(actor->conditions->current(), 9);
    EXPECT_DOUBLE_EQ(actor->conditions->flip_timer, kFlipSeconds);
}

TEST_F(ConditionIcons, RemovingTheShownConditionSwitchesAtOnce)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_icons({2, 4, 6});
    frame(0.5);
    ASSERT_EQ(actor->conditions->current(), 4);
    actor->set_condition_icons({2, 6});
    // The next higher id after the removed 4 takes over, not the first of the list, which would be
    // 2.
    EXPECT_EQ(actor->conditions->current(), 6);
    actor->set_condition_icons({2, 6});
    EXPECT_EQ(actor->conditions->current(), 6) << "a list that keeps the shown icon does not flip";
    actor->set_condition_icons({});
    EXPECT_FALSE(actor->conditions);
}

TEST_F(ConditionIcons, OnlyNonPositiveIdsShowTheFirst)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_icons({0, -4});
    // Sorted, the list is -4, 0, so the first is -4 although 0 was given first.
    EXPECT_EQ(actor->conditions->current(), -4);
}

TEST_F(ConditionIcons, HeadPointBehindTheCameraHidesTheGroup)
{
    auto actor = add_unit(1, 3, 3);
    actor->set_condition_icons({3, 7});
    const D3DXVECTOR3 at = world(3, 3);
    decoration_camera_over(at);
    actor->conditions->follow();
    EXPECT_DOUBLE_EQ(actor->conditions->opacity, 1.0);
    EXPECT_EQ(actor->conditions->order, kConditionsDrawOrder);
    EXPECT_GT(actor->conditions->depth, 0.0f);
    EXPECT_LT(actor->conditions->depth, 1.0f);
    decoration_camera_away(at);
    actor->conditions->follow();
    EXPECT_DOUBLE_EQ(actor->conditions->opacity, 0.0);
    // Bringing the camera back proves that hiding is decided anew by each follow() and does not
    // stick.
    decoration_camera_over(at);
    actor->conditions->follow();
    EXPECT_DOUBLE_EQ(actor->conditions->opacity, 1.0);
}

TEST_F(ConditionIcons, IconsSitRightOfTheFeetAndEmotionsLeft)
{
    auto actor = add_unit(1, 3, 3);
    decoration_camera_over(world(3, 3));
    actor->set_condition_icons({3});
    auto emotion = make_manpu(actor, {1019, 1020}, 80.0f);
    actor->conditions->follow();
    emotion->follow();
    const D3DXVECTOR3 feet = project_to_window(actor->position());
    // In a D3DX matrix _41 and _42 hold the translation, here compared with window pixels; y grows
    // downward, so a smaller _42 is higher up.
    const auto& icon = *actor->conditions->bone;
    const auto& symbol = *emotion->bone;
    EXPECT_GT(icon._41, feet.x);
    EXPECT_LT(symbol._41, feet.x);
    EXPECT_LT(icon._42, feet.y) << "raised with the unit's height";
    EXPECT_EQ(emotion->current(), 1019);
}

TEST_F(ConditionIcons, GroupOfAGoneActorStaysButDoesNotMove)
{
    auto actor = add_unit(1, 3, 3);
    decoration_camera_over(world(3, 3));
    auto group = make_manpu(actor, {8}, 40.0f);
    group->follow();
    const float x = group->bone->_41;
    // The test's own pointer has to go as well as the entry in implement_, or the unit would live
    // on.
    actor.reset();
    implement_->erase_actor(1);
    // The view changes so that a group still following would land on a different x.
    decoration_camera_over(world(0, 0));
    group->follow();
    EXPECT_FLOAT_EQ(group->bone->_41, x);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
