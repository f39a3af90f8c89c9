// Afterimages: copies of an actor's body left every 0.025 s while the watched object lives, each
// fading over 0.3 s on its own.
#include "presentation/interface/afterimage.h"

#include <gtest/gtest.h>

#include "interface_fixture.h"

namespace rothmel::Interface::interface_test {
namespace {

TEST(AfterimageLook, TurnsFromPaleToDarkerBlueWhileFading)
{
    struct look_case_t {
        double a;
        double alpha;
        int grey;
    };
    // Alpha is 0.75 * (1 - a) and grey is 128 - 80a cut to a whole number: 0.5 gives 0.375 and 88,
    // while 0.999 gives 48.08 and so 48.
    for (const look_case_t& c : {look_case_t{0.0, 0.75, 128}, look_case_t{0.5, 0.375, 88}, look_case_t{1.0, 0.0, 48},
                                 look_case_t{0.999, 0.00075, 48}}) {
        const afterimage_look_t look = afterimage_look(c.a);
        EXPECT_NEAR(look.alpha, c.alpha, 1e-9) << c.a;
        EXPECT_FLOAT_EQ(look.colour[0], c.grey / 255.0f) << c.a;
        EXPECT_FLOAT_EQ(look.colour[1], c.grey / 255.0f) << c.a;
        EXPECT_FLOAT_EQ(look.colour[2], 1.0f);
        EXPECT_FLOAT_EQ(look.colour[3], 1.0f);
    }
}

class Afterimages : public InterfaceFixture {
protected:
    // Live copies of the unit's body (the test and the body itself hold the counter too).
    long live_copies() const { return copies_.use_count() - 2; }

    // Only the use count matters, not the value: each living body that holds the pointer adds one.
    std::shared_ptr<int> copies_ = std::make_shared<int>(0);
};

TEST_F(Afterimages, ACopyEveryIntervalWhileWatchedEachFadingOnItsOwn)
{
    const auto actor = add_unit(1, 0, 0);
    part(actor).copies = copies_;
    // Halves the body's alpha, so a copy that keeps this source starts at 0.5 * 0.75.
    const auto half = actor->puppet->add_alpha_source(0.5);
    auto watched = std::make_shared<int>(0);
    driver::node_ptr blur = facade_->blur(1, watched);
    implement_->back->push(blur);
    frame(0.01);  // attached in this pass
    frame(0.01);
    EXPECT_EQ(live_copies(), 1) << "the first step leaves a copy";
    std::weak_ptr<puppet::implement_t> first;
    // The actor's own body is passed over, so what remains is the afterimage. It is kept as a weak
    // pointer, as a strong one would keep the copy alive and spoil the later counts.
    core_->advancers.pass([&](advancer::node_t& node) {
        auto* body = dynamic_cast<puppet::implement_t*>(&node);
        if (body != nullptr && body != actor->puppet.runtime.get())
            first = body->weak_from_this();
    });
    ASSERT_FALSE(first.expired());
    {
        // The strong reference ends with this block, before the fade is checked.
        const auto copy = first.lock();
        copy->update_modifiers();
        // A few hundredths into its fade: a little below 0.75, under the body's own half.
        EXPECT_LT(copy->alpha, 0.5f * 0.75f) << "the copy keeps the body's alpha sources";
        EXPECT_GT(copy->alpha, 0.5f * 0.75f * 0.8f);
        EXPECT_EQ(copy->base_position, actor->puppet->base_position);
    }
    frames(4, 0.01);  // 0.06 s: copies at 0.01 (first step), 0.035 and 0.06
    EXPECT_EQ(live_copies(), 3);
    // The command looks at the watched object only when its interval runs out. With the last copy
    // at 0.06 s the next look is due at 0.085 s, so the frame to 0.07 s changes nothing and the
    // two up to 0.09 s end it.
    watched.reset();
    frame(0.01);
    EXPECT_FALSE(blur->finished) << "it ends at its next countdown";
    frames(2, 0.01);
    EXPECT_TRUE(blur->finished);
    EXPECT_EQ(live_copies(), 3) << "the copies outlive the command";
    // The youngest copy has already faded for 0.03 s, so 0.3 s more outlasts them all.
    frames(30, 0.01);
    EXPECT_EQ(live_copies(), 0);
    EXPECT_TRUE(first.expired());
}

TEST_F(Afterimages, AnUncopyableBodyLeavesNothingAndKeepsTheCommandGoing)
{
    add_unit(1, 0, 0);
    auto watched = std::make_shared<int>(0);
    driver::node_ptr blur = facade_->blur(1, watched);
    implement_->back->push(blur);
    frame(0.01);
    // Counted after the frame that attaches the command, so a copy added later would show as a
    // higher count.
    const std::size_t before = core_->advancers.entry_count();
    frames(10, 0.01);
    EXPECT_EQ(core_->advancers.entry_count(), before);
    EXPECT_FALSE(blur->finished);
}

TEST_F(Afterimages, AnObjectGoneBeforeTheStartEndsItAtTheFirstStepWithoutACopy)
{
    const auto actor = add_unit(1, 0, 0);
    part(actor).copies = copies_;
    // An empty weak pointer counts as expired from the start, and that is checked before the first
    // copy is made.
    driver::node_ptr gone = facade_->blur(1, std::weak_ptr<const void>());
    implement_->back->push(gone);
    frame(0.01);
    frame(0.01);
    EXPECT_TRUE(gone->finished);
    EXPECT_EQ(live_copies(), 0);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
