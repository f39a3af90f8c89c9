#include <gtest/gtest.h>

#include <memory>

#include "battle/act/actor_entry_fixture.h"
#include "battle/act/actor_suborders.h"

namespace rothmel::battle::test::add_actor_suborder {
namespace {

constexpr std::int32_t kNewActor = 9;

// The actor's entrance on the free track of an action whose anchor_400 is 0.4 s; the suborder
// keeps one object for the entrance to let go.
class add_actor_suborder_test : public actor_entry_fixture {
protected:
    void SetUp() override
    {
        actor_entry_fixture::SetUp();
        clock_.anchor_400 = 0.4;
        start_over();
    }
    // Fresh tracks, with the clock and what was seen started again.
    void start_over()
    {
        timelines_ = std::make_unique<act::timelines_t>(act::timelines_t{
            act::timeline_t(*facade_, driver::make_dummy()), act::timeline_t(*facade_, driver::make_dummy())});
        seen_ = {};
        elapsed_ = 0.0;
        released_at_ = -1.0;
    }
    void TearDown() override
    {
        timelines_.reset();
        actor_entry_fixture::TearDown();
    }

    std::unique_ptr<act::add_actor_t> make_suborder(std::int32_t entry)
    {
        auto suborder = made_before_a_move(
            [](const std::shared_ptr<unit::enemy_unit_t>& unit) { return std::make_unique<act::add_actor_t>(unit); });
        suborder->entry = entry;
        suborder->actor_unit = kNewActor;
        auto kept = std::make_shared<int>(0);
        kept_ = kept;
        suborder->keep.push_back(std::move(kept));
        return suborder;
    }

    void play(double seconds)
    {
        implement_->back->push(timelines_->free.base());
        run_until(seconds, [this] {
            if (released_at_ < 0.0 && kept_.expired())
                released_at_ = elapsed_;
        });
    }

    std::unique_ptr<act::timelines_t> timelines_;
    act::motion_clock_t clock_;
    std::weak_ptr<const void> kept_;
    double released_at_ = -1.0;
};

// The actor is built at anchor_400 where the unit stood, 0.2 s into the summoning effect for
// kinds 2 and 3; the kept objects go when the actor shows, except for the entrance motion.
TEST_F(add_actor_suborder_test, EntryKindsBuildAndLetGoOnTheirSchedule)
{
    struct case_t {
        std::int32_t entry;
        double built_at;
        bool released;
    };
    const case_t cases[] = {{0, 0.4, true}, {1, 0.4, true}, {2, 0.6, true}, {3, 0.6, true},
                            {4, 0.4, true}, {5, 0.4, false}, {6, 0.4, true}, {-1, 0.4, true}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.entry);
        start_over();
        auto suborder = make_suborder(c.entry);
        suborder->body(*facade_, *timelines_, clock_);
        expect_built_at_the_captured_place();
        play(1.0);
        EXPECT_GE(seen_.ran_at, c.built_at - 1e-9);
        EXPECT_LE(seen_.ran_at, c.built_at + kFrame + 1e-9);
        if (c.released) {
            EXPECT_GE(released_at_, 0.4 - 1e-9);
            EXPECT_LE(released_at_, 0.4 + kFrame + 1e-9);
        } else {
            EXPECT_LT(released_at_, 0.0) << "the entrance keeps its objects";
        }
        suborder.reset();
        EXPECT_TRUE(kept_.expired());
    }
}

// A build that throws leaves the unit where it stands; the exception goes no further.
TEST_F(add_actor_suborder_test, FailingBuildRestoresThePlacement)
{
    auto suborder = make_suborder(1);
    entry_throws_ = true;
    suborder->body(*facade_, *timelines_, clock_);
    EXPECT_EQ(seen_.calls, 1);
    expect_built_at_the_captured_place();
}

TEST_F(add_actor_suborder_test, GoneUnitQueuesNothing)
{
    auto suborder = make_suborder(0);
    suborder->keep_unit.reset();
    goblin_.reset();
    system_.units.clear();
    suborder->body(*facade_, *timelines_, clock_);
    EXPECT_EQ(seen_.calls, 0);
    EXPECT_TRUE(timelines_->free.base()->followers.empty());
}

}  // namespace
}  // namespace rothmel::battle::test::add_actor_suborder
