/*
 * Checks how a HUD object enters the core's families when it is built and leaves them when it
 * dies. The probes call enter_core from their constructors, and the tests then ask the fixture
 * whether the draw, advance and input containers can see them. The core's keeper owns a probe
 * until suicide, so the tests hold weak references to tell the keeper's share from their own. The
 * last test covers the set-up hook that make_implement runs on a new cockpit.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/pre_shared.h"
#include "presentation/hud/hud_object.h"
#include "presentation/hud/hud_fixture.h"

namespace rothmel::Interface::hud_test {
namespace {

// A HUD object in every family.
class hud_object_probe_t final : public suicider::node_t,
                                 public advancer::node_t,
                                 public draw::node_t,
                                 public inputter::node_t {
public:
    hud_object_probe_t(const pre_shared::self_t<hud_object_probe_t>& self, core::core_t& core)
    {
        enter_core(core, self);
    }
    void advance(core::frame_t&) override { ++advanced; }
    void draw(draw::context_t&) override {}
    void input(core::frame_t&) override {}

    int advanced = 0;
};

// One that only advances and draws nothing.
class hud_ticker_probe_t final : public suicider::node_t, public advancer::node_t {
public:
    hud_ticker_probe_t(const pre_shared::self_t<hud_ticker_probe_t>& self, core::core_t& core)
    {
        enter_core(core, self);
    }
    void advance(core::frame_t&) override {}
};

using HudObject = HudFixture;

TEST_F(HudObject, EntersEveryFamilyItBelongsToAndLeavesThemByItsOwnSuicide)
{
    // The shared pointer returned here is dropped at the end of the statement, so the lock below
    // succeeds only if the core kept its own reference.
    std::weak_ptr<hud_object_probe_t> weak = make_pre_shared<hud_object_probe_t>(*core_);
    const std::shared_ptr<hud_object_probe_t> probe = weak.lock();
    ASSERT_TRUE(probe) << "the core's keeper holds it";
    EXPECT_TRUE(drawn(probe.get()));
    EXPECT_TRUE(advanced(probe.get()));
    EXPECT_TRUE(given_input(probe.get()));
    frame(1.0 / 30.0);
    EXPECT_EQ(probe->advanced, 1);

    const hud_object_probe_t* address = probe.get();
    EXPECT_TRUE(probe->suicide());
    // Suicide gave up the keeper's reference, and the one that remains is probe.
    EXPECT_EQ(weak.use_count(), 1) << "only the test's reference is left";
    EXPECT_TRUE(drawn(address)) << "the containers see it while someone holds it";
}

TEST_F(HudObject, DiesWithTheLastReferenceAfterSuicide)
{
    std::weak_ptr<hud_object_probe_t> weak = make_pre_shared<hud_object_probe_t>(*core_);
    // Only a key for the lookup below: the object is gone by then, so it must not be dereferenced.
    const draw::node_t* address = weak.lock().get();
    weak.lock()->suicide();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(drawn(address));
}

TEST_F(HudObject, JoinsOnlyItsOwnFamilies)
{
    // Counts taken beforehand make the check independent of nodes the fixture has already entered.
    const std::size_t drawing = core_->draw_nodes.entry_count();
    const std::size_t listening = core_->inputters.entry_count();
    const std::shared_ptr<hud_ticker_probe_t> ticker = make_pre_shared<hud_ticker_probe_t>(*core_);
    EXPECT_TRUE(advanced(ticker.get()));
    EXPECT_EQ(core_->draw_nodes.entry_count(), drawing);
    EXPECT_EQ(core_->inputters.entry_count(), listening);
}

TEST_F(HudObject, TheCockpitSetUpFillsEveryNewCockpit)
{
    int filled = 0;
    cockpit_setup() = [&](cockpit_t& made) {
        ++filled;
        made.get_mode = [] { return 3; };
    };
    const std::shared_ptr<implement_t> another = make_implement(*core_, &layer_, floor_extent_t{4, 4});
    // The hook captures a local by reference, so it is cleared before the test goes on.
    cockpit_setup() = nullptr;
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(another->cockpit->display_mode(), 3);
    EXPECT_EQ(another->cockpit->owner, another.get());
    EXPECT_EQ(another->cockpit->core, core_.get());
    EXPECT_EQ(cockpit().display_mode(), 1) << "a cockpit made without a set-up keeps its points empty";
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
