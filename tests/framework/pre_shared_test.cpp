/*
 * Checks that an object can hand out shared references to itself from inside its own constructor,
 * and what stays behind when that constructor throws. A container with weak entries shows whether
 * the object was registered, and a destructor count shows whether a complete object was destroyed.
 * The last test covers how a stack of weak references drops dead entries.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/frame.h"
#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/weak_stack.h"

using namespace rothmel;

namespace {

// Shared by the tests, so each one that reads it sets it to 0 first.
int destructions = 0;

// Adds itself to a container from its constructor; may throw after registering.
struct self_registering_t : enable_pre_shared_from_this<self_registering_t>, advancer::node_t {
    self_registering_t(const pre_shared::self_t<self_registering_t>& self, advancer::container_t& container, bool fail)
        : enable_pre_shared_from_this<self_registering_t>(self)
    {
        // Works this early because self is handed to the base before this body runs.
        auto me = lock_self();
        EXPECT_TRUE(me);
        container.add(me);
        if (fail) throw std::runtime_error("refused");
    }
    ~self_registering_t() override { ++destructions; }
    void advance(core::frame_t&) override { ++advanced; }
    int advanced = 0;
};

}  // namespace

TEST(PreShared, TheConstructorCanRegisterTheObjectThroughItsSelfReference)
{
    destructions = 0;
    advancer::container_t container;
    auto object = make_pre_shared<self_registering_t>(container, false);
    core::frame_t frame;
    container.advance_all(frame);
    EXPECT_EQ(object->advanced, 1);
    EXPECT_EQ(object->lock_self(), object);
    std::weak_ptr<self_registering_t> weak = object;
    object.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(destructions, 1);
    container.advance_all(frame);
    EXPECT_EQ(container.entry_count(), 0u);
}

TEST(PreShared, AThrowingConstructorLeavesNoObjectAndOnlyAnExpiredRegistration)
{
    destructions = 0;
    advancer::container_t container;
    EXPECT_THROW(make_pre_shared<self_registering_t>(container, true), std::runtime_error);
    // C++ runs no destructor for an object whose constructor threw, so the count stays 0, while
    // the expired entry remains until the next pass.
    EXPECT_EQ(destructions, 0);
    EXPECT_EQ(container.entry_count(), 1u);
    core::frame_t frame;
    container.advance_all(frame);
    EXPECT_EQ(container.entry_count(), 0u);
}

TEST(WeakStack, PushAndLivenessPruneOnlyDeadEntries)
{
    weak_stack_t stack;
    std::weak_ptr<int> expired;
    {
        auto gone = std::make_shared<int>(0);
        expired = gone;
    }
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    stack.push(a);
    stack.push(expired);
    EXPECT_EQ(stack.size(), 1u);
    stack.push(b);
    a.reset();
    EXPECT_TRUE(stack.has_live());
    // The dead "a" lies beneath the live "b", yet has_live removes it too.
    EXPECT_EQ(stack.size(), 1u);
    b.reset();
    EXPECT_FALSE(stack.has_live());
    EXPECT_EQ(stack.size(), 0u);
}
