// Fading actors in and out by ignite, the smoke of a vanishing unit, and the effect warm-up.
#include "presentation/interface/ignite.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "effects/framework/effect_task.h"
#include "framework/scene_links.h"
#include "interface_fixture.h"
#include "presentation/interface/marker.h"
#include "presentation/puppet/puppet.h"

namespace rothmel::Interface::interface_test {
namespace {

class IgniteActors : public InterfaceFixture {
protected:
    // The vanish flag decides whether ignite has any effect on the unit, so the tests can add
    // units of both sorts.
    std::shared_ptr<actor_t> add_vanishing(unit_id_t id, bool vanish)
    {
        presentation::unit_view_t unit;
        unit.id = id;
        unit.actor_id = kWalkerRecord;
        unit.vanish = vanish;
        return implement_->add_unit_actor(unit);
    }
    static float alpha_of(const std::shared_ptr<actor_t>& actor)
    {
        // The alpha is worked out from the modifiers on request. Without this call the value of an
        // earlier update would be read.
        actor->puppet->update_modifiers();
        return actor->puppet->alpha;
    }
    void run(driver::node_ptr command)
    {
        implement_->back->push(std::move(command));
        // A frame of zero length starts the command without using up any of its fade time.
        frame(0.0);
    }
    // A fade held by the core alone.
    template <class Fade>
    std::weak_ptr<Fade> start(std::shared_ptr<double> level)
    {
        auto fade = std::make_shared<Fade>(std::move(level));
        // The fade is registered under both of its bases: the advancers step it, and the keeper
        // holds it until it ends itself. The caller gets a weak reference and can see when that
        // happens.
        core_->advancers.add(std::shared_ptr<advancer::node_t>(fade));
        core_->keeper.adopt(std::shared_ptr<suicider::node_t>(fade));
        return fade;
    }
};

TEST_F(IgniteActors, FadesOutAndInAtTwoPerSecondOfRunningTime)
{
    const auto actor = add_vanishing(1, true);
    run(facade_->ignite(1, false, false));
    // A quarter of a second at 2 per second takes the alpha from 1.0 to 0.5.
    frames(5, 0.05);
    EXPECT_NEAR(alpha_of(actor), 0.5f, 1e-5f);
    frame(0.1, false);
    EXPECT_NEAR(alpha_of(actor), 0.5f, 1e-5f) << "no fading while time stands";
    // Another 0.3 seconds would take off 0.6, so this also shows that the fade stops at 0.
    frames(6, 0.05);
    EXPECT_FLOAT_EQ(alpha_of(actor), 0.0f);

    run(facade_->ignite(1, true, false));
    frames(4, 0.05);
    EXPECT_NEAR(alpha_of(actor), 0.4f, 1e-5f);
    run(facade_->ignite(1, false, false));  // turning back goes on from where it stands
    // From 0.4 a tenth of a second takes off 0.2. A fade that began again at 1.0 would stand at
    // 0.8.
    frames(2, 0.05);
    EXPECT_NEAR(alpha_of(actor), 0.2f, 1e-5f);
    run(facade_->ignite(1, true, false));
    frames(20, 0.05);
    EXPECT_FLOAT_EQ(alpha_of(actor), 1.0f);
    EXPECT_FALSE(actor->visibility) << "a finished fade-in lets the token go";
}

TEST_F(IgniteActors, AtOnceAndOnlyForUnitsThatMayVanish)
{
    const auto vanishing = add_vanishing(1, true);
    const auto staying = add_vanishing(2, false);
    run(facade_->ignite(1, false, true));
    // Unit 2 may not vanish, so neither the immediate nor the gradual command may touch it.
    run(facade_->ignite(2, false, true));
    run(facade_->ignite(2, false, false));
    EXPECT_FLOAT_EQ(alpha_of(vanishing), 0.0f);
    frames(20, 0.05);
    EXPECT_FLOAT_EQ(alpha_of(staying), 1.0f);
    run(facade_->ignite(1, true, true));
    EXPECT_FLOAT_EQ(alpha_of(vanishing), 1.0f);
    run(facade_->ignite(1, true, false));  // nothing to fade in
    // The unit is already fully visible, so no fade is made that would run for nothing.
    EXPECT_FALSE(vanishing->ignite_fade.lock());
}

TEST_F(IgniteActors, AFadeStepsAtTwoPerSecondAndLetsItsTokenGo)
{
    auto level = std::make_shared<double>(0.0);
    const std::weak_ptr<fadein_t> watched = start<fadein_t>(level);
    frame(0.3);
    EXPECT_DOUBLE_EQ(*level, 0.6);
    // This step would reach 1.2, so the level is held at 1.0 and the fade ends.
    frame(0.3);
    EXPECT_DOUBLE_EQ(*level, 1.0);
    EXPECT_TRUE(watched.expired());
    // Only the test's own reference is left.
    EXPECT_EQ(level.use_count(), 1) << "the token was let go";

    const std::weak_ptr<fadeout_t> tokenless = start<fadeout_t>(nullptr);
    frame(0.1);
    EXPECT_TRUE(tokenless.expired()) << "a fade without a token removes itself";
}

TEST_F(IgniteActors, AMarkedUnitsMarkerWaitsWhileItIsFadedOut)
{
    presentation::unit_view_t unit;
    unit.id = 1;
    unit.actor_id = kWalkerRecord;
    unit.vanish = true;
    unit.marker = 2;
    const auto actor = implement_->add_unit_actor(unit);
    implement_->category_mask = 0;
    run(facade_->ignite(1, false, false));
    // The marker is asked for while the unit has barely begun to fade, and the request has to
    // outlast the time it is hidden.
    mark_units(*implement_, {1});
    frames(20, 0.05);
    EXPECT_FALSE(actor->marker.visible) << "hidden while faded out";
    run(facade_->ignite(1, true, false));
    frames(20, 0.05);
    EXPECT_FLOAT_EQ(alpha_of(actor), 1.0f);
    EXPECT_TRUE(actor->marker.visible) << "shown once faded in";
    EXPECT_TRUE(actor->marker.latched);
}

// Collects what vanish_puffs sends through the global puppet links: place and size of the puffs,
// the names of the sounds, and the state of the front switch at the moment a puff is made. It
// needs no actors, so it does without the interface fixture.
class VanishPuffs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The links are global and the lambdas hold this fixture's address, so they must not stay
        // in place after the test.
        saved_ = puppet::Links();
        puppet::Links().smoke_puff = [this](const float position[3], float size) {
            puffs_.push_back({position[0], position[1], position[2], size});
            front_.push_back(effect_front_switch);
        };
        puppet::Links().play_sound = [this](std::u16string_view name, float) { sounds_.emplace_back(name); };
    }
    void TearDown() override { puppet::Links() = saved_; }

    puppet::links_t saved_;
    std::vector<std::array<float, 4>> puffs_;
    std::vector<bool> front_;
    std::vector<std::u16string> sounds_;
};

TEST_F(VanishPuffs, SpawnInFrontOfTheFloorsEffectsAndPutTheSwitchBack)
{
    vanish_puffs(D3DXVECTOR3(0.0f, 0.0f, 0.0f), 1.0f);
    // The switch has to be on while each of the eight puffs is made and off again afterwards, or
    // later effects would be drawn in front as well.
    EXPECT_EQ(front_, std::vector<bool>(8, true));
    EXPECT_FALSE(effect_front_switch);
}

TEST_F(VanishPuffs, SizeZeroPutsEightPuffsAtTheFixedOffsets)
{
    vanish_puffs(D3DXVECTOR3(1.0f, 2.0f, 3.0f), 0.0f);
    ASSERT_EQ(puffs_.size(), 8u);
    for (std::size_t i = 0; i < puffs_.size(); ++i) {
        // The first four puffs form the nearer row and the last four the farther one. With size 0
        // nothing scatters, so exact values can be compared.
        const float depth = i < 4 ? 3.3f : 6.65f;
        EXPECT_EQ(puffs_[i], (std::array<float, 4>{1.0f, 2.0f, 3.0f - depth, 0.0f})) << i;
    }
    // Eight puffs make one sound between them.
    EXPECT_EQ(sounds_, std::vector<std::u16string>{u"sc113"});
}

TEST_F(VanishPuffs, APositiveSizeScattersTwoRowsAboveThePoint)
{
    const float s = 2.0f;
    vanish_puffs(D3DXVECTOR3(0.0f, 10.0f, 0.0f), s);
    ASSERT_EQ(puffs_.size(), 8u);
    for (std::size_t i = 0; i < puffs_.size(); ++i) {
        // The exact places are scattered, so only bounds are checked. With size 2 the first row
        // lies between 10 and 14 in height and the second between 12 and 16, while the depths do
        // not depend on the size.
        const float rise = i < 4 ? s : 2.0f * s;
        EXPECT_LE(std::fabs(puffs_[i][0]), s) << i;
        EXPECT_LE(std::fabs(puffs_[i][1] - (10.0f + rise)), s) << i;
        EXPECT_FLOAT_EQ(puffs_[i][2], i < 4 ? -3.3f : -6.65f);
        EXPECT_FLOAT_EQ(puffs_[i][3], 10.0f * s);
    }
}

TEST(EffectPrewarm, OneSecondOfUpdatesInThirtySteps)
{
    const effect_link_t saved = EffectLink();
    int captures = 0, clears = 0;
    std::vector<double> steps;
    bool dirty = false;
    EffectLink().capture_view = [&] { ++captures; };
    EffectLink().bind_lights = [] {};
    EffectLink().update = [&](double seconds) {
        steps.push_back(seconds);
        // The view is reported dirty after every second update, so 30 steps must lead to 15
        // clears. Clearing after each step regardless would give 30.
        dirty = steps.size() % 2 == 0;
    };
    EffectLink().view_dirty = [&] { return dirty; };
    EffectLink().clear_view_flags = [&] {
        ++clears;
        dirty = false;
    };
    interface_t::prewarm_effects();
    // Put back before the checks, because a failed ASSERT leaves the test at once and the lambdas
    // refer to its local variables.
    EffectLink() = saved;
    ASSERT_EQ(steps.size(), 30u);
    double total = 0.0;
    for (const double step : steps)
        total += step;
    EXPECT_NEAR(total, 1.0, 1e-12);
    EXPECT_EQ(captures, 30);
    EXPECT_EQ(clears, 15);
}

}  // namespace
}  // namespace rothmel::Interface::interface_test
