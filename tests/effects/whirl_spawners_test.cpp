/*
 * Checks spawners that set up a large effect in one call by creating many tasks and particles with
 * staggered start delays. Most checks therefore read the result straight after the call, taking
 * positions relative to the spawn point and the delay as the negated Elapsed. Some tests pass a
 * scale of zero to show which sizes depend on the scale and which are fixed. Updates run only
 * where sounds must come later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/classes/byako.h"
#include "effects/classes/cure.h"
#include "effects/classes/explosion.h"
#include "effects/classes/upper.h"
#include "effects/spawners/whirl_spawners.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kWhirlAt(5.0f, 1.0f, 20.0f);

class whirl_spawners_test : public element_effect_test {
protected:
    // The log reset has to come before the base set-up, because it also provides the folder names
    // used for the sounds.
    void SetUp() override
    {
        ResetEffectLog();  // also names the data folders, sounds among them
        element_effect_test::SetUp();
    }
    // Counts every start of a sound since the record began, so a repeat shows up as 2. The added
    // dot makes the name end where the extension begins, and a shorter name can't match a longer
    // one.
    std::size_t TimesPlayed(const std::u16string& name) const
    {
        std::size_t n = 0;
        for (const played_sound_t& sound : played)
            if (sound.path.find(name + u".") != std::u16string::npos) ++n;
        return n;
    }
};

// Scale 0 shrinks the width of the wind column to nothing, but the sparkles keep their radius of
// 11 units, give or take a fifth (8.8 to 13.2).
TEST_F(whirl_spawners_test, the_sparkle_whirl_spirals_keep_their_radius_when_the_column_collapses)
{
    SpawnSparkleWhirl(kWhirlAt, 0.0f);
    const auto column = LiveParticles(2);
    ASSERT_EQ(column.size(), 200u);
    for (const CBillboard* wind : column) {
        EXPECT_EQ(wind->StartDesc.width, 0.0f);
        EXPECT_GE(-wind->Elapsed, 0.0);
        EXPECT_LT(-wind->Elapsed, 1.3);
    }
    const auto sparkles = LiveParticles(5);
    ASSERT_EQ(sparkles.size(), 1500u);
    std::size_t east = 0;
    for (const CBillboard* sparkle : sparkles) {
        const D3DXVECTOR3 offset = sparkle->StartDesc.position - kWhirlAt;
        const float radius = std::hypot(offset.x, offset.z);
        EXPECT_GE(radius, 8.8f - 1e-3f);
        EXPECT_LT(radius, 13.2f + 1e-3f);
        // Height and start delay follow one another: 12 units over 1.7 s.
        EXPECT_NEAR(offset.y, 12.0f * static_cast<float>(-sparkle->Elapsed / 1.7), 1e-3);
        EXPECT_EQ(sparkle->TimeScale, 1.5);
        EXPECT_EQ(sparkle->StartDesc.colour, 0xC86464C8u);
        east += offset.x > 0.0f ? 1 : 0;
    }
    // Mirrored through the centre about half of the time: both sides are well filled.
    EXPECT_GT(east, 500u);
    EXPECT_LT(east, 1000u);
}

TEST_F(whirl_spawners_test, the_sparkle_whirl_raises_two_cure_columns_and_sounds_in_two_steps)
{
    SpawnSparkleWhirl(kWhirlAt, 2.0f);
    const auto cures = TasksOf<efEffect::CCureBadStatus>();
    ASSERT_EQ(cures.size(), 2u);
    EXPECT_EQ(cures[0]->Position, kWhirlAt);
    EXPECT_EQ(cures[1]->Position, kWhirlAt + D3DXVECTOR3(0.0f, 3.6f, 0.0f));
    EXPECT_EQ(cures[1]->Elapsed, -0.5);
    // In numbers: twice the scale is 4, and a quarter of that is 1.
    EXPECT_FLOAT_EQ(cures[0]->QuarterSize, 1.0f);  // a quarter of 2 s
    EXPECT_FLOAT_EQ(cures[0]->Spread, 32.0f);
    // Four sounds start with the call; the next ones need running time and have come by 0.35 s.
    for (const char16_t* name : {u"ef048", u"ef071", u"ef075", u"ef121"}) EXPECT_EQ(TimesPlayed(name), 1u);
    EXPECT_EQ(TimesPlayed(u"ef108"), 0u);
    UpdateEffects(0.0);
    RunFrames(0.35);
    EXPECT_EQ(TimesPlayed(u"ef108"), 1u);
    EXPECT_EQ(TimesPlayed(u"ef112"), 1u);
}

// Delay and place go together: the spokes start at the centre at once and reach the rim, 16 * 2 =
// 32 units out, after 0.5 s. The rim runs on until 2 s, while the colour moves from red over
// orange to green.
TEST_F(whirl_spawners_test, the_pentagram_runs_spokes_out_and_the_rim_round_from_red_to_green)
{
    constexpr float s = 2.0f;
    SpawnUpperPentagram(kWhirlAt, s);
    const auto uppers = TasksOf<efEffect::CUpper>();
    ASSERT_EQ(uppers.size(), 157u);
    std::size_t centre = 0, lastRim = 0, outerSpoke = 0;
    for (const efEffect::CUpper* upper : uppers) {
        EXPECT_EQ(upper->Size, s);
        EXPECT_EQ(upper->RenderType, 5);
        const D3DXVECTOR3 offset = upper->Position - kWhirlAt;
        const float reach = std::hypot(offset.x, offset.z);
        // Delay and distance are both needed to single out the first ring of each of the five
        // spokes.
        if (upper->Elapsed == 0.0 && reach < 1e-4f) {
            ++centre;
            EXPECT_EQ(upper->Colour, 0xC8C83232u);  // the first spoke ring, red
        }
        if (upper->Elapsed == -2.0) {
            ++lastRim;
            EXPECT_EQ(upper->Colour, 0xC832C832u);  // the last rim step, green
            // Two rings share the last step, on opposite sides, so only the size of the z offset
            // is compared.
            EXPECT_NEAR(std::fabs(offset.z), 16.0f * s, 1e-3);  // a full turn: where the first stood
        }
        if (upper->Elapsed == -0.5) {
            ++outerSpoke;
            EXPECT_EQ(upper->Colour, 0xC8C85032u);
            EXPECT_NEAR(reach, 16.0f * s, 1e-3);
        }
    }
    EXPECT_EQ(centre, 5u);
    EXPECT_EQ(lastRim, 2u);
    EXPECT_EQ(outerSpoke, 5u);
    const auto circle = LiveParticles(5);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0]->StartDesc.width, 16.0f * s);
    EXPECT_EQ(TimesPlayed(u"ef104"), 1u);
}

// At scale 0 the glows grow to size 0, but their number, their spread over the disc and the
// strength of the flash don't follow the scale.
TEST_F(whirl_spawners_test, the_tiger_rain_strikes_thirty_points_in_a_disc_of_twenty_even_when_the_scale_is_zero)
{
    SpawnByakoRain(kWhirlAt, 0.0f);
    const auto glows = LiveParticles(5);
    ASSERT_EQ(glows.size(), 30u);
    std::vector<double> waits;
    for (CBillboard* glow : glows) {
        const D3DXVECTOR3 d = glow->StartDesc.position - kWhirlAt;
        EXPECT_LE(std::hypot(d.x, d.z), 20.0f);
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_EQ(glow->StartDesc.colour, 0xF0C85032u);
        EXPECT_EQ(glow->Channels[kChannelSize].a[0], 0.0f);
        waits.push_back(-glow->Elapsed);
    }
    std::sort(waits.begin(), waits.end());
    // Strikes come 0.075 s apart, so the thirtieth waits 2.175 s.
    EXPECT_DOUBLE_EQ(waits.back(), 0.075 * 29);
    const auto explosions = TasksOf<efEffect::CExplosion>();
    ASSERT_EQ(explosions.size(), 30u);
    // Only a third of the explosions carry a sound.
    EXPECT_EQ(std::count_if(explosions.begin(), explosions.end(), [](auto* e) { return e->WithSound; }), 10);
    for (const auto* explosion : explosions) {
        EXPECT_FLOAT_EQ(explosion->FlashStrength, 0.3f);
        EXPECT_EQ(explosion->PaletteKind, 1);
    }
}

// Tigers and explosions are matched by creation order, two tigers to each explosion. For n = 5 the
// strike is number 2: the tiger waits 0.15 + 1.0 = 1.15 s and the explosion below it 1.25 s.
TEST_F(whirl_spawners_test, the_tiger_rain_drops_two_tigers_from_the_sky_a_second_after_each_glow)
{
    SpawnByakoRain(kWhirlAt, 1.5f);
    const auto tigers = TasksOf<efEffect::CByako>();
    ASSERT_EQ(tigers.size(), 60u);
    const auto explosions = TasksOf<efEffect::CExplosion>();
    for (std::size_t n = 0; n < tigers.size(); ++n) {
        const efEffect::CByako* tiger = tigers[n];
        const efEffect::CExplosion* below = explosions[n / 2];
        EXPECT_EQ(tiger->Head(), below->Position + D3DXVECTOR3(5.0f, 20.0f, 0.0f));
        // The width is twice the scale and the explosion's size eight times: 3 and 12 at scale
        // 1.5.
        EXPECT_FLOAT_EQ(tiger->Width(), 3.0f);
        EXPECT_DOUBLE_EQ(tiger->Elapsed, -(0.075 * static_cast<double>(n / 2) + 1.0));
        EXPECT_DOUBLE_EQ(below->Elapsed, tiger->Elapsed - 0.1);
        EXPECT_FLOAT_EQ(below->Size, 12.0f);
    }
    for (const char16_t* name : {u"ef077", u"ef147", u"ef148", u"ef104"}) EXPECT_EQ(TimesPlayed(name), 1u);
    EXPECT_EQ(TimesPlayed(u"ef044"), 0u);
    UpdateEffects(0.0);
    // 1.05 s lies after the first tigers at 1.0 s and before the second pair at 1.075 s, so the
    // landing sound must have been heard exactly once.
    RunFrames(1.05);
    // The first strike's tigers land with their three sounds; the rumble has come round again.
    EXPECT_EQ(TimesPlayed(u"ef044"), 1u);
    EXPECT_EQ(TimesPlayed(u"ef077"), 2u);
}

}  // namespace
}  // namespace rothmel::test
