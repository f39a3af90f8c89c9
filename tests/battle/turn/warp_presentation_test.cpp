// A use made from a warp shows the user's actor going to the warp's destination and back to where
// it came from, naming the active player and holding the warp; a use without a warp shows none.
#include "battle/logic/turn/warp_presentation.h"

#include <gtest/gtest.h>

#include "battle/logic/turn/warps.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace warp_presentation_test {

using WarpPresentation = use_fixture;

TEST_F(WarpPresentation, AUseWithoutAWarpShowsNone)
{
    act::action_t order;
    logic::make_warp_presentation(order, *companion, nullptr);
    EXPECT_EQ(nullptr, order.warp);
}

TEST_F(WarpPresentation, TheWarpGoesToTheDestinationAndBackToTheOrigin)
{
    logic::warpable_t warpable;
    warpable.origin = {3, 2, 6};
    warpable.destination = {7, 4, 1};
    const auto warping = std::make_shared<logic::warping_t>(warpable);
    act::action_t order;
    logic::make_warp_presentation(order, *companion, warping);
    ASSERT_NE(nullptr, order.warp);
    EXPECT_EQ(id_of(*companion), order.warp->unit);
    ASSERT_NE(nullptr, order.warp->destination);
    const Interface::warp_destination_t& to = *order.warp->destination;
    EXPECT_EQ(7, to.x);
    EXPECT_EQ(4, to.z);
    EXPECT_EQ(1, to.direction);
    EXPECT_EQ(3, to.return_x);
    EXPECT_EQ(2, to.return_z);
    EXPECT_EQ(6, to.return_direction);
    EXPECT_TRUE(order.warp->returns);
}

// The presentation names the active player and keeps the logic's warp alive after the logic
// let go of it.
TEST_F(WarpPresentation, ThePresentationNamesThePlayerAndHoldsTheWarp)
{
    auto warping = std::make_shared<logic::warping_t>(logic::warpable_t{});
    const std::weak_ptr<logic::warping_t> watched = warping;
    act::action_t order;
    logic::make_warp_presentation(order, *companion, warping);
    warping.reset();
    ASSERT_NE(nullptr, order.warp);
    EXPECT_EQ(id_of(*hero), order.warp->player);
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(watched.lock(), order.warp->warping);
}

}  // namespace warp_presentation_test

}  // namespace rothmel::battle::test
