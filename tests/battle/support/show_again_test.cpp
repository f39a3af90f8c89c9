// A replaced unit's actor shown again: a busy actor is shown by the use order once its commands
// are over, an idle one at once through the presentation; both only while the token lives.
#include "battle/support/show_again.h"

#include <gtest/gtest.h>

#include "battle/act/actor_suborders.h"

namespace rothmel::battle::test {

namespace show_again_test {

// Fits both types it is compared in: serial_t in the hook and std::int32_t in the suborder's
// entry.
constexpr serial_t kReplaced = 41;

class ShowAgain : public ::testing::Test {
protected:
    void SetUp() override
    {
        show_actor_hook.set([this](serial_t serial, std::weak_ptr<const void> token) {
            shown_serial = serial;
            shown_token = std::move(token);
            ++shown;
        });
    }
    // The hook lives outside the fixture and its lambda captures this, so it must be cleared here,
    // or a later call would write into a destroyed object.
    void TearDown() override { show_actor_hook.set(nullptr); }

    // The fixture's strong reference; a test resets it to end the token's life.
    std::shared_ptr<const void> token = std::make_shared<int>(0);
    serial_t shown_serial = 0;
    // Weak, so that recording the call does not itself keep the token alive and spoil the expiry
    // check.
    std::weak_ptr<const void> shown_token;
    int shown = 0;
};

TEST_F(ShowAgain, ABusyActorIsShownByTheUseOrderWhileTheTokenLives)
{
    act::action_t order;
    // The last argument says the actor is busy: the show goes into the action as a suborder and
    // the hook is not called.
    show_actor_again(order, kReplaced, token, true);
    EXPECT_EQ(0, shown) << "nothing is shown at once";
    ASSERT_EQ(1u, order.suborders.size());
    const auto* shows = dynamic_cast<const act::shows_so<3>*>(order.suborders[0].get());
    ASSERT_NE(nullptr, shows);
    ASSERT_EQ(1u, shows->entries.size());
    EXPECT_EQ(static_cast<std::int32_t>(kReplaced), shows->entries[0].unit);
    EXPECT_EQ(token, shows->entries[0].token.lock());
    EXPECT_TRUE(shows->flag_a);
    EXPECT_TRUE(shows->flag_b);
    EXPECT_EQ(kShowAgainLayer, shows->value);
}

TEST_F(ShowAgain, AnIdleActorIsShownAtOnceBoundToTheToken)
{
    act::action_t order;
    show_actor_again(order, kReplaced, token, false);
    EXPECT_TRUE(order.suborders.empty());
    EXPECT_EQ(1, shown);
    EXPECT_EQ(kReplaced, shown_serial);
    EXPECT_EQ(token, shown_token.lock());
    token.reset();
    EXPECT_TRUE(shown_token.expired()) << "the show holds no token of its own";
}

TEST_F(ShowAgain, WithoutAPresentationNothingIsShown)
{
    // With the hook empty, the idle path must return quietly and must not fall back to adding a
    // suborder.
    show_actor_hook.set(nullptr);
    act::action_t order;
    show_actor_again(order, kReplaced, token, false);
    EXPECT_TRUE(order.suborders.empty());
}

}  // namespace show_again_test

}  // namespace rothmel::battle::test
