/*
 * Checks the conversions between linear volumes, attenuations and pan positions against fixed
 * numbers, then the limiters that scale music and sound volumes. The conversion tests are plain
 * calls without state. The limiter tests add entries to a shared table through a fixture that
 * keeps their ids and takes them out again. After a change they call GetVolumeFactors before they
 * read GetVolumeFactorA or GetVolumeFactorB.
 */
#include "sound/sound_levels.h"
#include "sound/volume_law.h"
#include "sound/volume_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(VolumeLaw, LinearLevelsToAttenuations)
{
    // The values follow 3320 times the base-10 logarithm, cut toward zero: 0.5 gives -999.4, so
    // -999. For 0.0009 the product is about -10112, below the floor of -10000. NaN gets the floor
    // too.
    const std::pair<double, std::int32_t> cases[] = {
        {0.5, -999}, {0.1, -3320}, {0.001, -9960}, {0.0009, -10000}, {1.0, 0}, {1.5, 0}, {0.0, -10000}, {-1.0, -10000},
        {std::numeric_limits<double>::quiet_NaN(), -10000},
    };
    for (const auto& [x, attenuation] : cases) {
        EXPECT_EQ(LinearToAttenuation(x), attenuation) << x;
    }
    // The same law moved up by 10000, so that silence is 0: 0.5 gives -999 + 10000 = 9001.
    EXPECT_EQ(VolumeToAttenuation(1.0), 10000);
    EXPECT_EQ(VolumeToAttenuation(0.0), 0);
    EXPECT_EQ(VolumeToAttenuation(0.5), 9001);
}

TEST(VolumeLaw, AttenuationsBackToLinear)
{
    // The floor means exact silence; the inverse power alone would give about 0.00097.
    EXPECT_EQ(AttenuationToLinear(-10000), 0.0);
    EXPECT_EQ(AttenuationToLinear(0), 1.0);
    EXPECT_EQ(AttenuationToLinear(500), 1.0);
    EXPECT_NEAR(AttenuationToLinear(-3320), 0.1, 1e-12);
}

TEST(VolumeLaw, PanPositions)
{
    // The side turned down gets the attenuation of 1 - |p|: 0.5 gives 999, while 0.999999 leaves
    // 0.000001, which is past the floor and counts as fully to one side.
    const std::pair<double, std::int32_t> cases[] = {{-1.0, -10000}, {-2.0, -10000}, {-0.5, -999}, {0.0, 0},
                                                     {0.5, 999},     {1.0, 10000},   {0.999999, 10000}};
    for (const auto& [p, pan] : cases) {
        EXPECT_EQ(PanToAttenuation(p), pan) << p;
    }
}

// Limiters live in one process-wide table: each test removes what it adds.
class VolumeLimiters : public ::testing::Test {
protected:
    std::uint32_t Add(double factor, std::uint8_t a, std::uint8_t b)
    {
        const std::uint32_t id = AddVolumeLimiter(factor, {a, b});
        // Id 0 marks a refused limiter, which leaves nothing to remove.
        if (id != 0) {
            handles_.push_back({id});
        }
        return id;
    }

    void TearDown() override
    {
        for (volume_limiter_handle_t& handle : handles_) {
            RemoveVolumeLimiter(handle);
        }
        GetVolumeFactors();
    }

    std::vector<volume_limiter_handle_t> handles_;
};

TEST_F(VolumeLimiters, NoLimiterChangesNothing)
{
    EXPECT_EQ(ApplyMasterVolume(7000), 7000);
    const volume_ducking_t ducking = GetVolumeFactors();
    EXPECT_EQ(ducking.duckA, 0);
    EXPECT_EQ(ducking.duckB, 0);
}

TEST_F(VolumeLimiters, ScaleBLowersSoundAttenuations)
{
    Add(0.5, 0, 1);
    // The factor acts on the logarithmic scale here: half of full volume is 9001, not 5000.
    EXPECT_EQ(ApplyMasterVolume(10000), VolumeToAttenuation(0.5));
    EXPECT_EQ(ApplyMasterVolume(0), 0);
    EXPECT_EQ(GetVolumeFactors().duckA, 0);
}

TEST_F(VolumeLimiters, TheStrongestLimiterWinsUntilRemoved)
{
    Add(0.5, 1, 0);
    Add(0.25, 1, 0);
    EXPECT_EQ(GetVolumeFactors().duckA, 1);
    // The smallest factor counts, not the product, which would be 0.125.
    EXPECT_EQ(GetVolumeFactorA(), 0.25);
    RemoveVolumeLimiter(handles_.back());
    handles_.pop_back();
    GetVolumeFactors();
    EXPECT_EQ(GetVolumeFactorA(), 0.5);
    EXPECT_EQ(GetVolumeFactorB(), 1.0);
}

TEST_F(VolumeLimiters, FactorsAreClampedAndNaNIsRefused)
{
    EXPECT_EQ(AddVolumeLimiter(std::numeric_limits<double>::quiet_NaN(), {1, 1}), 0u);
    const std::uint32_t loud = Add(1.5, 1, 1);
    EXPECT_NE(loud, 0u);
    EXPECT_EQ(GetVolumeFactors().duckA, 0);
    EXPECT_EQ(GetVolumeFactorA(), 1.0);
    const std::uint32_t next = Add(-3.0, 0, 1);
    EXPECT_EQ(next, loud + 1);
    GetVolumeFactors();
    EXPECT_EQ(GetVolumeFactorB(), 0.0);
    EXPECT_EQ(ApplyMasterVolume(10000), 0);
}

TEST_F(VolumeLimiters, ScaleALowersTheMusicLevel)
{
    // musicLevel is a global, so the test puts its value back at the end.
    const std::int32_t saved = musicLevel;
    musicLevel = 8000;
    EXPECT_EQ(GetEffectiveVolume(), 8000);
    Add(0.5, 1, 0);
    // The music level is scaled linearly, unlike ApplyMasterVolume: 8000 * 0.5 = 4000.
    EXPECT_EQ(GetEffectiveVolume(), 4000);
    musicLevel = 12000;  // clamped before scaling
    EXPECT_EQ(GetEffectiveVolume(), 5000);
    musicLevel = saved;
}

TEST_F(VolumeLimiters, RemovingAnUnknownIdIsHarmless)
{
    volume_limiter_handle_t none{0};
    RemoveVolumeLimiter(none);
    volume_limiter_handle_t stale{0xFFFFFFF0u};
    RemoveVolumeLimiter(stale);
    EXPECT_EQ(ApplyMasterVolume(7000), 7000);
}

}  // namespace
