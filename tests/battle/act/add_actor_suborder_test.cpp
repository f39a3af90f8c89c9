#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/act/add_unit_actor.h"
#include "battle/unit_fixture.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace rothmel::battle::test::add_actor_suborder {
namespace {

constexpr double kFrame = 0.1;
constexpr std::int32_t kNewActor = 9;

// Units of the battle over a headless presentation; the battle system's actor entry is played by
// a hook that notes where the unit stood and when the entry ran.
class add_actor_suborder_test : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{10, 10});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        act::actor_entry_command.set([this](Interface::interface_t& facade, const act::start_t& start,
                                            unit::unit_t& battle_unit) {
            seen_position_ = battle_unit.position();
            seen_dir_ = battle_unit.dir;
            if (throws_)
                throw std::runtime_error("no actor for the unit");
            start->push(facade.call([this] { built_at_ = elapsed_; }));
            return start;
        });
        clock_.anchor_400 = 0.4;
        timelines_ = std::make_unique<act::timelines_t>(act::timelines_t{
            act::timeline_t(*facade_, driver::make_dummy()), act::timeline_t(*facade_, driver::make_dummy())});
    }
    void TearDown() override
    {
        act::actor_entry_command.set(nullptr);
        timelines_.reset();
        facade_.reset();
        implement_.reset();
        core_.reset();
        unit_fixture::TearDown();
    }

    // Made with the goblin at (4, 7) facing 3; the goblin then moves to (6, 6) facing 5.
    std::unique_ptr<act::add_actor_t> make_suborder(std::int32_t entry)
    {
        goblin_ = make_enemy(kGoblin, 1, 0x0100, {4, 7});
        goblin_->dir = 3;
        auto suborder = std::make_unique<act::add_actor_t>(goblin_);
        suborder->entry = entry;
        suborder->actor_unit = kNewActor;
        goblin_->move_to({6, 6});
        goblin_->dir = 5;
        return suborder;
    }

    void play(double seconds)
    {
        implement_->back->push(timelines_->free.base());
        for (; elapsed_ < seconds - 1e-9; elapsed_ += kFrame) {
            core::frame_t record;
            record.running = record.advancing = true;
            record.delta = record.elapsed = kFrame;
            core_->advancers.advance_all(record);
            for (int pass = 0; pass < 16 && core_->repeat_step; ++pass) {
                core_->repeat_step = false;
                record.delta = 0.0;
                core_->advancers.advance_all(record);
            }
            if (released_at_ < 0.0 && kept_.expired())
                released_at_ = elapsed_;
        }
    }

    void expect_placement_restored() const
    {
        EXPECT_EQ(seen_position_.x, 4);
        EXPECT_EQ(seen_position_.z, 7);
        EXPECT_EQ(seen_dir_, 3);
        EXPECT_EQ(goblin_->position().x, 6);
        EXPECT_EQ(goblin_->position().z, 6);
        EXPECT_EQ(goblin_->dir, 5);
    }

    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
    std::unique_ptr<act::timelines_t> timelines_;
    act::motion_clock_t clock_;
    std::shared_ptr<unit::enemy_unit_t> goblin_;
    stratum::horizontal_t seen_position_{-1, -1};
    std::int32_t seen_dir_ = -1;
    bool throws_ = false;
    double elapsed_ = 0.0;
    double built_at_ = -1.0;
    double released_at_ = -1.0;
    std::weak_ptr<const void> kept_;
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
        TearDown();
        SetUp();
        auto suborder = make_suborder(c.entry);
        auto kept = std::make_shared<int>(0);
        kept_ = kept;
        suborder->keep.push_back(std::move(kept));
        suborder->body(*facade_, *timelines_, clock_);
        expect_placement_restored();
        play(1.0);
        EXPECT_NEAR(built_at_, c.built_at, kFrame + 1e-9);
        EXPECT_GE(built_at_, c.built_at - 1e-9);
        if (c.released) {
            EXPECT_NEAR(released_at_, 0.4, kFrame + 1e-9);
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
    throws_ = true;
    suborder->body(*facade_, *timelines_, clock_);
    expect_placement_restored();
    EXPECT_EQ(built_at_, -1.0);
}

TEST_F(add_actor_suborder_test, GoneUnitQueuesNothing)
{
    auto suborder = make_suborder(0);
    suborder->keep_unit.reset();
    goblin_.reset();
    system_.units.clear();
    suborder->body(*facade_, *timelines_, clock_);
    EXPECT_TRUE(timelines_->free.base()->followers.empty());
}

}  // namespace
}  // namespace rothmel::battle::test::add_actor_suborder
