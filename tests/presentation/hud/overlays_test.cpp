/*
 * Checks the full-screen effects that the cockpit lays over the field, both through pure helpers
 * and through live overlays. The fixture tests ask the cockpit for an effect, advance time with
 * frame or frames, and read the overlay's fields. The cockpit's overlay members are locked or
 * tested for expiry, so an overlay's lifetime is part of what is tested: a hidden effect fades
 * first and goes afterwards. A local weak pointer watches an overlay without keeping it alive,
 * while a local shared pointer keeps its fields readable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "framework/camera.h"
#include "framework/layer3d.h"
#include "presentation/hud/alert.h"
#include "presentation/hud/dark.h"
#include "presentation/hud/hp_drawer.h"
#include "presentation/hud/value_drawers.h"
#include "presentation/hud/loss.h"
#include "presentation/hud/miasma.h"
#include "presentation/hud/scope.h"
#include "presentation/hud/sound_fade.h"
#include "presentation/hud/hud_fixture.h"
#include "sound/volume_channels.h"
#include "ui/image_box.h"

namespace rothmel::Interface::hud_test {
namespace {

// The cockpit belongs to the base fixture; this class keeps a plain pointer to it, taken afresh
// for each test.
class HudOverlays : public HudFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next line already asks the fixture for its
        // cockpit.
        HudFixture::SetUp();
        overlays_ = &cockpit();
    }
    core::camera_block_t& camera() { return *implement_->camera(); }

    cockpit_t* overlays_ = nullptr;
};

TEST(HudScopeGeometry, TheHoleSnapsToPixelCentresAndTheRingReachesTheEdges)
{
    scope_grid_t grid{};
    const screen_rect_t screen{0.0f, 0.0f, 1280.0f, 720.0f, 1.0f};
    place_scope_grid(grid, screen, scope_size(0, 1.0f), {0.0f, 0.0f});
    // The 160 pixel hole is centred across the screen: 640 - 80 - 0.5 = 559.5 and 640 + 80 - 0.5 =
    // 719.5. Down the screen it runs from 229.5 to 389.5, so its middle lies 50 pixels above the
    // screen's middle even with a zero offset.
    const float xs[4] = {-0.5f, 559.5f, 719.5f, 1279.5f};
    const float ys[4] = {-0.5f, 229.5f, 389.5f, 719.5f};
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(grid[r * 4 + c].x, xs[c]) << r << c;
            EXPECT_FLOAT_EQ(grid[r * 4 + c].y, ys[r]) << r << c;
            // The texture spans only the middle cell. The outer columns and rows repeat its edge
            // coordinates, so the ring stretches the border of the picture out to the screen
            // edges.
            EXPECT_FLOAT_EQ(grid[r * 4 + c].u, c < 2 ? 0.0f : 1.0f);
            EXPECT_FLOAT_EQ(grid[r * 4 + c].v, r < 2 ? 0.0f : 1.0f);
        }
    }
    // The widest class is wider than the screen at scale 2: the ring follows the hole out.
    const screen_rect_t small{10.0f, 0.0f, 650.0f, 360.0f, 0.5f};
    place_scope_grid(grid, small, scope_size(9, 2.0f), {0.0f, 0.0f});
    // Equal x values give the left and right ring columns zero width. Without that the outer
    // points would lie inside the hole and the cells would fold over.
    EXPECT_FLOAT_EQ(grid[0].x, grid[1].x);
    EXPECT_FLOAT_EQ(grid[3].x, grid[2].x);
}

TEST_F(HudOverlays, ScopeStaysWhileAnyTargetOfItsClassLives)
{
    // The tokens stand for targets. The scope lives by whether they exist, so resetting the test's
    // pointer is the same as losing the target.
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    overlays_->set_scope(1, first, false);
    overlays_->set_scope(1, second, false);
    const std::weak_ptr<scope_t> scope = overlays_->scope;
    frame(0.2);
    // Alpha grows by 3 a second: 0.2 s gives 0.6, and the next 0.2 s would give 1.2 but stops at
    // 1.
    EXPECT_NEAR(scope.lock()->alpha, 0.6, 1e-12);
    frame(0.2);
    EXPECT_DOUBLE_EQ(scope.lock()->alpha, 1.0);
    first.reset();
    frame(0.2);
    EXPECT_DOUBLE_EQ(scope.lock()->alpha, 1.0) << "the second target still holds it";
    auto third = std::make_shared<int>(0);
    // Another class makes a new scope even though the second target of the old class still lives.
    // The immediate flag gives the new one full alpha before any frame has run.
    overlays_->set_scope(2, third, true);
    EXPECT_NE(overlays_->scope.lock(), scope.lock());
    EXPECT_DOUBLE_EQ(overlays_->scope.lock()->alpha, 1.0);
    // The old scope loses 0.6 in this frame and the remaining 0.4 in the next, which is why it is
    // still there after one and gone after two.
    frame(0.2);
    ASSERT_FALSE(scope.expired()) << "the old scope fades over a third of a second";
    frame(0.2);
    EXPECT_TRUE(scope.expired());
    EXPECT_FALSE(overlays_->scope.expired());
}

TEST_F(HudOverlays, ImmediateLossDimsOnTheNextFrameAndHidingRemovesTheOverlay)
{
    // The loss value is handed to the panels, so they must exist before there is anything to read.
    cockpit().make_drawers(kWalkerRecord, 5, drawer_values_t{100.0, 3, 50}, drawer_values_t{100.0, 5, 100}, 2);
    const auto panels = [&] {
        return std::vector<double>{cockpit().pc_drawer->loss, cockpit().mp_drawer->loss, cockpit().tp_drawer->loss};
    };
    // The scale runs downwards: 1 is a panel at its normal look and 0 is one fully dimmed. With no
    // overlay the value is 1.
    EXPECT_DOUBLE_EQ(overlays_->loss_value(), 1.0);
    // The first argument shows or hides and the second skips the fade. The panels are read only
    // after a frame, because that is when the value reaches them.
    overlays_->show_loss(true, true);
    frame(1.0 / 60.0);
    EXPECT_EQ(panels(), std::vector<double>(3, 0.0));
    EXPECT_DOUBLE_EQ(overlays_->loss_value(), 0.0);
    overlays_->show_loss(false, true);
    frame(1.0 / 60.0);
    EXPECT_EQ(panels(), std::vector<double>(3, 1.0));
    EXPECT_TRUE(overlays_->loss.expired());
    EXPECT_DOUBLE_EQ(overlays_->loss_value(), 1.0);
    overlays_->show_loss(false, false);
    EXPECT_TRUE(overlays_->loss.expired()) << "hiding without an overlay makes none";
}

TEST_F(HudOverlays, LossFadesAtTwoPerSecond)
{
    cockpit().make_drawers(kWalkerRecord, 5, drawer_values_t{100.0, 3, 50}, drawer_values_t{100.0, 5, 100}, 2);
    overlays_->show_loss(true, false);
    // 0.25 s at 2 a second takes the value from 1 to 0.5.
    frame(0.25);
    EXPECT_DOUBLE_EQ(cockpit().pc_drawer->loss, 0.5);
    // Hiding halfway turns the fade round from where it stands: 0.5 + 0.125 x 2 = 0.75, and the
    // same again ends at 1 and removes the overlay.
    overlays_->show_loss(false, false);
    frame(0.125);
    EXPECT_DOUBLE_EQ(cockpit().pc_drawer->loss, 0.75);
    frame(0.125);
    EXPECT_DOUBLE_EQ(cockpit().tp_drawer->loss, 1.0);
    EXPECT_TRUE(overlays_->loss.expired());
}

TEST(HudDarkening, RepeatedApplicationCompoundsOnTheWorkingColour)
{
    std::uint32_t channel = 200;
    // Each result is the next input, and halves round up: 12.5 gives 13, 6.5 gives 7, 3.5 gives 4.
    // At the bottom 0.5 rounds up to 1 again, so repeated halving stays at 1 and does not reach
    // black.
    const std::uint32_t expected[] = {100, 50, 25, 13, 7, 4, 2, 1, 1};
    for (const std::uint32_t value : expected) {
        channel = darken_channel(channel, 0.5);
        EXPECT_EQ(channel, value);
    }
    // 0xC8 is 200 and 0x64 is 100, the first step of the table above in all three colour channels.
    EXPECT_EQ(darken_colour(0x80C8C8C8u, 0.5), 0x80646464u) << "alpha kept";
}

TEST_F(HudOverlays, TheStrongestDarkRequestWinsAndEachChangeStartsAFreshOverlay)
{
    // Requests are kept by their first argument, so several can stand at the same time and each is
    // withdrawn under its own number.
    overlays_->show_dark(1, 0.4f);
    overlays_->show_dark(2, 0.7f);
    const std::weak_ptr<dark_t> strong = overlays_->dark;
    EXPECT_FLOAT_EQ(static_cast<float>(strong.lock()->target), 0.7f);
    // Strength 0 withdraws request 2, and the weaker request 1 takes over through a new overlay.
    // The old overlay is only marked inactive and still exists, which is why it can be locked
    // here.
    overlays_->show_dark(2, 0.0f);
    EXPECT_FALSE(strong.lock()->active);
    EXPECT_FLOAT_EQ(static_cast<float>(overlays_->dark.lock()->target), 0.4f);
    const std::weak_ptr<dark_t> weak = overlays_->dark;
    // A negative strength withdraws a request just as 0 does. With the last one gone the request
    // list itself is dropped.
    overlays_->show_dark(1, -1.0f);
    EXPECT_FALSE(weak.lock()->active);
    EXPECT_EQ(overlays_->dark_requests, nullptr);
}

TEST_F(HudOverlays, DarknessTakesALightSlotAndGivesTheFieldItsColourBack)
{
    // The field's own setting and the one in use start out equal, so a later difference in the
    // current colour comes from the darkness.
    camera().field_setting.ambientColor = 0xFFC8C8C8u;
    camera().current_setting.ambientColor = 0xFFC8C8C8u;
    overlays_->show_dark(1, 0.5f);
    const std::weak_ptr<dark_t> dark = overlays_->dark;
    frame(0.75);  // fully in
    // This is a copy, so the slot number is still at hand for the check made after the overlay has
    // gone.
    const dark_state_t state = overlays_->dark_state();
    ASSERT_TRUE(state.active);
    EXPECT_EQ(camera().current_setting.lightEnabled[static_cast<std::size_t>(state.light_slot)], 1);
    // The light has a negative colour and so takes light away, by the requested strength of 0.5.
    EXPECT_FLOAT_EQ(camera().current_setting.lights[static_cast<std::size_t>(state.light_slot)].Diffuse.r, -0.5f);
    // The untouched ambient colour is remembered beside the darkened one. Darkening compounds when
    // it is applied to its own result, so the way back must start from this base.
    EXPECT_EQ(state.base_ambient, 0xFFC8C8C8u);
    EXPECT_EQ(camera().current_setting.ambientColor, 0xFF646464u);
    overlays_->show_dark(1, 0.0f);
    frames(3, 0.75);  // out over 1.5 s
    EXPECT_EQ(camera().current_setting.ambientColor, 0xFFC8C8C8u);
    frame(0.75);
    EXPECT_TRUE(dark.expired());
    EXPECT_EQ(camera().current_setting.lightEnabled[static_cast<std::size_t>(state.light_slot)], 0);
    EXPECT_FALSE(overlays_->dark_state().active);
}

TEST_F(HudOverlays, DarknessHiddenWhileFadingInFadesOutFromItsFullStrengthFormula)
{
    overlays_->show_dark(1, 0.6f);
    // A shared pointer keeps the overlay readable here through both fades.
    const std::shared_ptr<dark_t> dark = overlays_->dark.lock();
    frame(0.3);
    // The fade in takes 0.75 s: 0.6 x 0.3 / 0.75 = 0.24.
    EXPECT_NEAR(dark->current, 0.24, 1e-6);
    // Clearing the flag directly ends the overlay without going through the cockpit's requests.
    dark->active = false;
    frame(0.3);
    EXPECT_EQ(dark->state, 2);
    // The strength jumps from 0.24 up to 0.6, as the fade out is worked out from the target and
    // not from the strength reached. After 0.75 of its 1.5 s it is at half, 0.3.
    EXPECT_NEAR(dark->current, 0.6, 1e-6) << "the fade out starts its clock at 0";
    frame(0.75);
    EXPECT_NEAR(dark->current, 0.3, 1e-6);
}

TEST_F(HudOverlays, AlertBlinksPlaysAndFinishesItsFadeOnceHidden)
{
    overlays_->show_alert(*core_);
    const std::weak_ptr<alert_t> alert = overlays_->alert;
    // The picture is held separately so that its alpha can be read without locking the alert each
    // time.
    const std::shared_ptr<widget::image_box_t> picture = alert.lock()->image;
    EXPECT_EQ(picture->order, 4);
    frame(0.1);
    // The largest double serves as a time that does not come round again, which makes the effect
    // sound a one-off.
    EXPECT_EQ(alert.lock()->effect_timer, std::numeric_limits<double>::max()) << "\"ef026\" played once at 0.1 s";
    frames(13, 0.05);
    EXPECT_DOUBLE_EQ(picture->alpha, 1.0);
    frames(5, 0.05);  // shown for 1 s
    overlays_->hide_alert();
    frame(0.05);
    EXPECT_EQ(alert.lock()->state, 2);
    frames(30, 0.05);
    EXPECT_NEAR(picture->alpha, 0.0, 1e-9);
    // The timer counts down from 2 s. By now 0.1 + 0.65 + 0.25 + 0.05 + 1.5 = 2.55 s have run, so
    // it is below zero, and a hidden alert does not wind it up again.
    EXPECT_LT(alert.lock()->sound_timer, 0.0) << "its first warning was due at 2 s, after the hide: never played";
    EXPECT_TRUE(alert.lock()->sounds.empty());
    frame(0.05);
    EXPECT_TRUE(alert.expired());
}

TEST_F(HudOverlays, AlertWarnsEveryTwelveSecondsWhileActive)
{
    overlays_->show_alert(*core_);
    const std::shared_ptr<alert_t> alert = overlays_->alert.lock();
    std::vector<double> warnings;
    double clock = 0.0;
    // 240 frames of 0.125 s make 30 s, enough for warnings at 2, 14 and 26 s but not for one at 38
    // s. A step of 0.125 is exact in binary, so the clock gathers no rounding error.
    for (int i = 0; i < 240; ++i) {
        const double before = alert->sound_timer;
        frame(0.125);
        clock += 0.125;
        // The timer only falls between warnings, so a rise within one frame marks the moment it
        // was wound up for the next.
        if (alert->sound_timer > before)
            warnings.push_back(clock);
    }
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NEAR(warnings[0], 2.0, 1e-6);
    EXPECT_NEAR(warnings[1], 14.0, 1e-6);
    EXPECT_NEAR(warnings[2], 26.0, 1e-6);
}

TEST_F(HudOverlays, NoSoundSilencesEffectsAtOnceAndTheMusicOverASecond)
{
    overlays_->show_anacoustic(*core_);
    frame(0.5);
    // Effects are cut by the first frame, while the music has lost half of its factor after half a
    // second. The next 0.6 s would take it below zero, and it stops at 0.
    EXPECT_DOUBLE_EQ(sound::effect_channel_factor(), 0.0);
    EXPECT_DOUBLE_EQ(sound::music_channel_factor(), 0.5);
    frame(0.6);
    EXPECT_DOUBLE_EQ(sound::music_channel_factor(), 0.0);
    overlays_->hide_anacoustic();
    // Coming back mirrors this: effects return in one frame, and the music climbs from 0 by 0.25
    // in a quarter second.
    frame(0.25);
    EXPECT_DOUBLE_EQ(sound::effect_channel_factor(), 1.0);
    EXPECT_DOUBLE_EQ(sound::music_channel_factor(), 0.25);
    frames(3, 0.25);
    EXPECT_DOUBLE_EQ(sound::music_channel_factor(), 1.0) << "the mute has gone with its channels";
    // Ten more seconds go by before the overlay is required to be gone, well after the music is
    // back at full.
    frames(200, 0.05);
    EXPECT_TRUE(overlays_->anacoustic.expired());
}

TEST_F(HudOverlays, MiasmaLevelsPastTheCountOrNegativeTakeTheLast)
{
    implement_->tuning = [](std::int32_t id, double fallback) {
        switch (id) {
        // Setting 53 is the number of levels, and the strengths of levels 0, 1 and 2 sit three ids
        // apart at 55, 58 and 61.
        case 53: return 3.0;
        case 55: return 0.2;
        case 58: return 0.5;
        case 61: return 1.0;
        default: return fallback;
        }
    };
    // Strengths scale to 255 and the fraction is cut off: 0.2 gives 51 and 0.5 gives 127.5, so
    // 127. Levels 7 and -1 lie outside the three and use level 2.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 51}, {1, 127}, {2, 255}, {7, 255}, {-1, 255}};
    for (const auto& [level, alpha] : cases)
        EXPECT_EQ(miasma_alpha(*implement_, level), alpha) << level;
    // Setting 53 now gives the caller's own fallback, and level 4 then ends at level 0: 0.2 x 255
    // = 51.
    implement_->tuning = [](std::int32_t id, double fallback) { return id == 55 ? 0.2 : fallback; };
    EXPECT_EQ(miasma_alpha(*implement_, 4), 51) << "no count: level 0";
}

TEST_F(HudOverlays, MiasmaJumpsOnTheFirstLevelAndRollsAfterwards)
{
    implement_->tuning = [](std::int32_t id, double fallback) {
        return id == 53 ? 2.0 : id == 55 ? 0.0 : id == 58 ? 1.0 : fallback;
    };
    overlays_->set_miasma(1, false);
    const std::shared_ptr<miasma_t> miasma = overlays_->miasma.lock();
    // The first level shows at once although the immediate flag is false, since there is no
    // earlier level to roll from.
    EXPECT_DOUBLE_EQ(miasma->shown, 255.0);
    overlays_->set_miasma(0, false);
    EXPECT_TRUE(miasma->rolling);
    frame(1.0);
    // The strict bounds prove that the value is on its way and did not jump; they do not pin the
    // speed.
    EXPECT_LT(miasma->shown, 255.0);
    EXPECT_GT(miasma->shown, 0.0);
    frames(200, 1.0);
    EXPECT_DOUBLE_EQ(miasma->shown, 0.0);
    EXPECT_DOUBLE_EQ(miasma->image->alpha, 0.0);
    // Once the value has arrived nothing is left to redraw.
    EXPECT_FALSE(miasma->dirty);
    overlays_->set_miasma(1, true);
    EXPECT_DOUBLE_EQ(miasma->image->alpha, 1.0) << "immediate shows at once";
}

TEST(HudSoundFade, EachStepTakesATenthOfTheGain)
{
    std::int32_t volume = 0;
    int steps = 0;
    // The helper holds no state: each result is fed back as the next volume. Every step must be
    // strictly quieter, otherwise the loop would not come to its end.
    for (fade_volume_t next = next_fade_volume(volume); next.playing; next = next_fade_volume(volume)) {
        EXPECT_LT(next.volume, volume);
        volume = next.volume;
        ++steps;
    }
    EXPECT_EQ(steps, 10) << "ten 100 ms steps: about a second";
    EXPECT_EQ(next_fade_volume(0).volume, -151);
    EXPECT_FALSE(next_fade_volume(-10000).playing);
    // A volume above 0 is still a playing sound and must fade like the rest.
    EXPECT_TRUE(next_fade_volume(500).playing);
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
