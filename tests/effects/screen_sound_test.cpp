/*
 * Checks sound playback, screen and field fades, and effect lights. Sounds that get through end up
 * in the fixture's played list with their attenuation, fades are read through their colour and
 * their draw calls, and lights through the device's light slots. Time passes only through
 * UpdateEffects, which also decides when a sound name may play again.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "effect_device_support.h"
#include "effects/framework/screen_effects.h"
#include "sound/sound_levels.h"

namespace rothmel::test {
namespace {

// Sets the global sound level to 10000, the level at which a sound of volume 100 has attenuation
// 0, and puts the old value back afterwards for other tests.
class screen_sound_test : public effect_device_test {
protected:
    void SetUp() override
    {
        effect_device_test::SetUp();
        savedLevel_ = soundEffectLevel;
        soundEffectLevel = 10000;
    }
    void TearDown() override
    {
        soundEffectLevel = savedLevel_;
        effect_device_test::TearDown();
    }

private:
    std::int32_t savedLevel_ = 0;
};

TEST_F(screen_sound_test, one_name_plays_once_per_frame_until_its_time_has_run)
{
    PlaySE(u"ef044", 100, 0.0);
    PlaySE(u"ef044", 100, 0.0);
    PlaySE(u"ef048", 100, 0.0);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].attenuation, 0);
    UpdateEffects(0.0);  // a paused frame counts nothing down
    PlaySE(u"ef044", 100, 0.0);
    EXPECT_EQ(played.size(), 2u);
    // 0.05 s is enough to free the name. Another name, such as ef048 above, is not held back by
    // it.
    UpdateEffects(0.05);
    PlaySE(u"ef044", 100, 0.0);
    EXPECT_EQ(played.size(), 3u);
}

TEST_F(screen_sound_test, sound_levels_follow_the_effect_volume_in_whole_percent)
{
    struct row_t {
        std::int32_t volume;
        std::int32_t effectVolume;
        std::int32_t attenuation;
    };
    // The two volumes multiply to a whole percent, and each percent below 100 costs 100 units: 50
    // gives (50 - 100) x 100 = -5000. 150 is capped at 100, and 1 x 50 / 100 is cut to 0, which
    // gives the full -10000.
    const row_t rows[] = {{100, 100, 0}, {150, 100, 0}, {50, 100, -5000}, {1, 50, -10000}};
    for (const row_t& row : rows) {
        ::ClearTasks();
        played.clear();
        EffectVolumePercent = row.effectVolume;
        PlaySE(u"ef060", row.volume, 0.0);
        // The global goes back to 100 before the ASSERT, which could leave the test early and pass
        // the changed volume on.
        EffectVolumePercent = 100;
        ASSERT_EQ(played.size(), 1u) << row.volume;
        EXPECT_EQ(played[0].attenuation, row.attenuation) << row.volume;
    }
}

TEST_F(screen_sound_test, a_delayed_sound_waits_and_is_dropped_when_its_name_just_played)
{
    PlaySE(u"ef061", 100, 0.2);
    EXPECT_TRUE(played.empty());
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    EXPECT_EQ(played.size(), 1u);
    PlaySE(u"ef063", 100, 0.1);
    UpdateEffects(0.08);
    PlaySE(u"ef063", 100, 0.0);
    UpdateEffects(0.03);  // the delay ends less than 0.05 s after the direct play
    EXPECT_EQ(played.size(), 2u);
    // The table is either empty or has all its slots on the free list, so the dropped sound leaves
    // no task behind.
    EXPECT_TRUE(TaskTable().empty() || TaskTable().size() == FreeTaskSlots().size());
}

TEST_F(screen_sound_test, a_screen_fade_is_at_half_alpha_at_the_end_of_its_fade_in)
{
    // The last two arguments are fractions of the 2 s: the fade in ends at 0.25 x 2 = 0.5 s and
    // the fade out starts at 0.75 x 2 = 1.5 s. Halfway through either, at 0.25 s and 1.75 s, alpha
    // is 127.
    auto* fade = NewScreenFade(0xFF204060u, 2.0, 0.25f, 0.75f);
    const struct {
        double step;
        std::uint32_t alpha;
    } rows[] = {{0.0, 0}, {0.25, 127}, {0.25, 255}, {1.0, 255}, {0.25, 127}};
    for (const auto& row : rows) {
        UpdateEffects(row.step);
        EXPECT_EQ(fade->CurrentColor() >> 24, row.alpha) << fade->Elapsed;
    }
    log().Clear();
    ::DrawEffectLayer(8, kAllBits);
    EXPECT_EQ(log().draws.size(), 1u);
    UpdateEffects(0.25);
    EXPECT_EQ(LayerTaskCount(8), 0);
}

TEST_F(screen_sound_test, an_effect_light_takes_the_first_free_device_light)
{
    D3DLIGHT9 engineLight{};
    engineLight.Type = D3DLIGHT_POINT;
    // Lights 1 to 4 are enabled as if the engine used them, so 5 is the first index an effect
    // light may take without overwriting one.
    for (std::uint32_t i = 1; i <= 4; ++i) {
        device()->SetLight(i, &engineLight);
        device()->LightEnable(i, true);
    }
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    NewAutoLight(D3DXVECTOR3(0.0f, 0.0f, 10.0f), white, 20.0f, 0.5, 1.0, 0.5);
    efEffect::CLight::BindAll();
    ASSERT_EQ(efEffect::CLight::LiveLights().size(), 1u);
    const efEffect::CLight* light = efEffect::CLight::LiveLights().front();
    EXPECT_EQ(light->DeviceIndex, 5);
    ::ClearTasks();
    // Starts at 1, so the check passes only if the device really reports the light as off.
    std::int32_t enabled = 1;
    device()->GetLightEnable(5, &enabled);
    EXPECT_EQ(enabled, 0);
}

TEST_F(screen_sound_test, a_light_of_radius_0_gives_nothing)
{
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    NewAutoLight(D3DXVECTOR3(0.0f, 0.0f, 10.0f), white, 0.0f, 0.5, 1.0, 0.5);
    UpdateEffects(0.0);
    UpdateEffects(0.25);
    const efEffect::CLight* light = efEffect::CLight::LiveLights().front();
    EXPECT_EQ(light->Light.Range, 0.0f);
    // Direct3D divides a light by its attenuation sum, so FLT_MAX in the constant and quadratic
    // terms leaves practically nothing at any distance.
    EXPECT_EQ(light->Light.Attenuation0, FLT_MAX);
    EXPECT_EQ(light->Light.Attenuation2, FLT_MAX);
}

TEST_F(screen_sound_test, a_field_fade_of_no_time_is_not_made)
{
    EXPECT_EQ(NewFieldFade(0.0, 1.0f, 0.0), nullptr);
    // One time above zero is enough for the fade to be made.
    EXPECT_NE(NewFieldFade(0.0, 1.0f, 0.5), nullptr);
}

}  // namespace
}  // namespace rothmel::test
