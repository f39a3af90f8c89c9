#include "battle/act/add_unit_actor.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/unit_fixture.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace rothmel::battle::test {
namespace {

struct add_actor_seen_t {
    int calls = 0;
    stratum::horizontal_t position{};
    std::int32_t dir = -1;
};

// Units of the battle, a headless presentation, and the battle system's actor entry played by a
// hook that notes where the unit stood and queues a zero wait.
class add_unit_actor_test : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{10, 10});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        act::actor_entry_command.set([this](Interface::interface_t& facade, const act::start_t& start,
                                            unit::unit_t& battle_unit) {
            ++seen_.calls;
            seen_.position = battle_unit.position();
            seen_.dir = battle_unit.dir;
            start->push(facade.wait_time(0.0));
            return start;
        });
    }
    void TearDown() override
    {
        act::actor_entry_command.set(nullptr);
        facade_.reset();
        implement_.reset();
        core_.reset();
        unit_fixture::TearDown();
    }

    // The order is made with the goblin at (4, 7) facing 3; the goblin then moves to (6, 6).
    std::shared_ptr<act::add_unit_actor_t> make_order(std::int32_t entry)
    {
        goblin_ = make_enemy(kGoblin, 1, 0x0100, {4, 7});
        goblin_->dir = 3;
        auto order = std::make_shared<act::add_unit_actor_t>(goblin_);
        order->entry = entry;
        goblin_->move_to({6, 6});
        goblin_->dir = 5;
        return order;
    }

    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
    std::shared_ptr<unit::enemy_unit_t> goblin_;
    add_actor_seen_t seen_;
};

TEST_F(add_unit_actor_test, ActorIsBuiltWhereTheUnitStoodAndEntryOneDropsIn)
{
    struct case_t {
        std::int32_t entry;
        std::size_t followers;  // the build, and the drop-in chain for entry 1
    };
    for (const case_t c : {case_t{0, 1}, case_t{1, 2}}) {
        seen_ = {};
        const auto order = make_order(c.entry);
        const driver::node_ptr start = facade_->wait_time(1.0);
        driver::node_ptr out;
        order->body(out, *facade_, start);
        EXPECT_EQ(1, seen_.calls) << "entry " << c.entry;
        EXPECT_EQ(4, seen_.position.x) << "entry " << c.entry;
        EXPECT_EQ(7, seen_.position.z) << "entry " << c.entry;
        EXPECT_EQ(3, seen_.dir) << "entry " << c.entry;
        EXPECT_EQ(6, goblin_->position().x) << "entry " << c.entry;
        EXPECT_EQ(5, goblin_->dir) << "entry " << c.entry;
        EXPECT_EQ(start, out) << "entry " << c.entry << ": the order takes no time on the track";
        EXPECT_EQ(c.followers, start->followers.size()) << "entry " << c.entry;
    }
}

TEST_F(add_unit_actor_test, GoneUnitQueuesNothing)
{
    const auto order = make_order(1);
    goblin_.reset();
    system_.units.clear();
    const driver::node_ptr start = facade_->wait_time(1.0);
    driver::node_ptr out;
    order->body(out, *facade_, start);
    EXPECT_EQ(0, seen_.calls);
    EXPECT_TRUE(start->followers.empty());
}

}  // namespace
}  // namespace rothmel::battle::test
