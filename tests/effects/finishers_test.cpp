/*
 * Steps the god power and two sword skills through short and long frames and checks what they
 * release and when they leave the task table. CGodPower makes its charge rings in the constructor,
 * waits 0.15 s for each, and then gives off sparks and release rings on separate counters. The
 * release itself happens once, and only when there was at least one charge ring. The sword skills
 * are judged by their own ring and smoke counters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect_log_support.h"
#include "effects/classes/finishers.h"
#include "effects/classes/skill_hit.h"
#include "effects/classes/thrust.h"
#include "effects/framework/effect_mesh.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kFinisherAt(0.0f, 0.0f, 40.0f);

class finishers_test : public element_effect_test {
protected:
    void SetUp() override
    {
        // The log is emptied before the base fixture sets up, so anything logged during that setup
        // is kept.
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // Matches the name anywhere in the played path, so callers can leave out the folder and
    // extension. Repeated plays are counted separately.
    std::size_t TimesHeardFinishing(const std::u16string& name) const
    {
        std::size_t n = 0;
        for (const played_sound_t& sound : played)
            if (sound.path.find(name) != std::u16string::npos) ++n;
        return n;
    }
    // Whether the task is still in the table.
    static bool Running(const CEffect* task)
    {
        // The pointer is only compared, not dereferenced, so the function can be asked about a
        // task that has already left the table.
        for (const CEffect* t : TaskTable())
            if (t == task) return true;
        return false;
    }
    // Recognises sparks by their 0.4 s lifetime and alpha 0x64, and returns their colours in list
    // order, which the palette test relies on.
    static std::vector<std::uint32_t> SparkColours()
    {
        std::vector<std::uint32_t> out;
        for (const CBillboard* p : LiveParticles(5))
            if (p->Lifetime == 0.4 && (p->StartDesc.colour >> 24) == 0x64u) out.push_back(p->StartDesc.colour);
        return out;
    }
};

TEST_F(finishers_test, the_god_power_charges_a_ring_each_fifteen_hundredths_then_releases_once)
{
    // The direction has length 2 on purpose: the power must bring it to length 1. Six rings of
    // 0.15 s give the 0.9 s charge.
    auto* power = new efEffect::CGodPower(kFinisherAt, D3DXVECTOR3(0.0f, 2.0f, 0.0f), 6, 2.0f);
    EXPECT_DOUBLE_EQ(power->ChargeTime, 0.9);
    EXPECT_FLOAT_EQ(power->Direction.y, 1.0f);
    const auto rings = TasksOf<CEffectModel>();
    ASSERT_EQ(rings.size(), 6u);
    // All six rings exist from the start and differ only in their wait: 0, 0.15, 0.30 and so on up
    // to 0.75 s.
    for (std::size_t i = 0; i < rings.size(); ++i) EXPECT_NEAR(rings[i]->Elapsed, -0.15 * static_cast<double>(i), 1e-12);
    UpdateEffects(0.0);
    // 53 frames reach about 0.883 s; the 54th brings the total to 0.9 s and triggers the release.
    for (int frame = 0; frame < 53; ++frame) UpdateEffects(1.0 / 60.0);  // just short of 0.9 s
    EXPECT_TRUE(TasksOf<efEffect::CHitThrust2>().empty());
    EXPECT_TRUE(SparkColours().empty());
    UpdateEffects(1.0 / 60.0);
    EXPECT_EQ(TasksOf<efEffect::CHitThrust2>().size(), 1u);
    EXPECT_EQ(TimesHeardFinishing(u"ef931"), 1u);
    RunFrames(0.6);
    EXPECT_FALSE(Running(power));
    // The count is taken again after the power has ended, to show that later frames did not repeat
    // the release sound.
    EXPECT_EQ(TimesHeardFinishing(u"ef931"), 1u);
}

TEST_F(finishers_test, a_god_power_without_charge_rings_never_releases_but_still_sparks_and_rings)
{
    auto* power = new efEffect::CGodPower(kFinisherAt, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 0, 2.0f);
    EXPECT_TRUE(TasksOf<CEffectModel>().empty());
    UpdateEffects(0.0);
    RunFrames(0.35);
    // An ASSERT, because the next lines read the power's counters and need the object to be alive.
    ASSERT_TRUE(Running(power));  // the rings are complete, the sparks not yet
    EXPECT_EQ(power->RingCount, efEffect::kGodPowerReleaseRings);
    EXPECT_LT(power->SparkCount, efEffect::kGodPowerSparks);
    RunFrames(0.25);
    EXPECT_FALSE(Running(power));
    EXPECT_TRUE(TasksOf<efEffect::CHitThrust2>().empty());
    EXPECT_EQ(TimesHeardFinishing(u"ef933"), 0u);
}

TEST_F(finishers_test, a_long_frame_gives_several_sparks_in_the_palettes_order)
{
    new efEffect::CGodPower(kFinisherAt, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 0, 2.0f);
    UpdateEffects(0.0);
    // Five sparks come from one frame, and each must take the next palette colour instead of
    // sharing the frame's colour.
    UpdateEffects(0.1);  // five ticks of 0.02 s
    const std::vector<std::uint32_t> expected = {0x64FFFFFFu, 0x6464FA14u, 0x6432C832u, 0x646464C8u, 0x643232C8u};
    EXPECT_EQ(SparkColours(), expected);
}

// One direction and the offset expected for it. The offset is per unit of size, so 0.8 at size 2
// puts the ring 1.6 ahead.
struct god_ring_case_t {
    D3DXVECTOR3 direction;
    float aheadBy;  // where the release rings start along the direction, per size
};

class god_ring_test : public finishers_test, public ::testing::WithParamInterface<god_ring_case_t> {};

TEST_P(god_ring_test, release_rings_start_ahead_unless_the_power_points_straight_up)
{
    const god_ring_case_t c = GetParam();
    new efEffect::CGodPower(kFinisherAt, c.direction, 0, 2.0f);
    UpdateEffects(0.0);
    // Just one release ring is out after 0.1 s, so its base position can be read without
    // searching.
    UpdateEffects(0.1);
    const auto rings = TasksOf<CEffectModel>();
    ASSERT_EQ(rings.size(), 1u);
    const D3DXVECTOR3 start = rings[0]->Base.position - kFinisherAt;
    EXPECT_NEAR(start.x, c.direction.x * c.aheadBy * 2.0f, 1e-5f);
    EXPECT_NEAR(start.y, c.direction.y * c.aheadBy * 2.0f, 1e-5f);
}

// Straight down still starts ahead, which shows that only the upward direction is special and not
// the vertical axis as a whole.
INSTANTIATE_TEST_SUITE_P(directions, god_ring_test,
                         ::testing::Values(god_ring_case_t{{0.0f, 1.0f, 0.0f}, 0.0f}, god_ring_case_t{{1.0f, 0.0f, 0.0f}, 0.8f},
                                           god_ring_case_t{{0.0f, -1.0f, 0.0f}, 0.8f}));

TEST_F(finishers_test, charge_ring_counts_beyond_reason_are_capped_and_negative_ones_make_none)
{
    // The charge time must follow the capped count too; otherwise the power would wait for about a
    // billion rings that were not made.
    const auto* many = new efEffect::CGodPower(kFinisherAt, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 1 << 30, 1.0f);
    EXPECT_EQ(TasksOf<CEffectModel>().size(), static_cast<std::size_t>(efEffect::kGodPowerMaxChargeRings));
    EXPECT_DOUBLE_EQ(many->ChargeTime, 0.15 * efEffect::kGodPowerMaxChargeRings);
    ::ClearTasks();
    // A negative count is treated as zero, so the charge time is 0 and not -0.6.
    const auto* none = new efEffect::CGodPower(kFinisherAt, D3DXVECTOR3(0.0f, 1.0f, 0.0f), -4, 1.0f);
    EXPECT_TRUE(TasksOf<CEffectModel>().empty());
    EXPECT_DOUBLE_EQ(none->ChargeTime, 0.0);
}

TEST_F(finishers_test, the_fourth_sword_skill_ends_with_its_sixth_ring_while_its_pillar_lasts_a_second)
{
    auto* skill = new efEffect::CSwordSkill04(kFinisherAt, 4.0f);
    EXPECT_EQ(LiveCount(5), 4u);  // the beam and three glows
    EXPECT_EQ(TimesHeardFinishing(u"ef072"), 1u);
    UpdateEffects(0.0);
    // Nine steps reach 0.5625 s, short of the sixth ring, and the tenth reaches 0.625. Since
    // 0.0625 is exact in binary, no rounding error builds up.
    for (int frame = 0; frame < 9; ++frame) UpdateEffects(0.0625);
    EXPECT_TRUE(Running(skill));
    EXPECT_EQ(skill->RingCount, 5);
    UpdateEffects(0.0625);  // past 0.6 s: the sixth ring
    EXPECT_FALSE(Running(skill));
}

TEST_F(finishers_test, the_fifth_sword_skill_lays_two_hundred_smoke_pairs_a_second_along_its_spiral)
{
    efEffect::CSwordSkill05* spiral = NewSwordSkill05(kFinisherAt, 10.0f);
    ASSERT_NE(spiral, nullptr);
    EXPECT_EQ(TasksOf<efEffect::CRotateAttack>().size(), 1u);
    UpdateEffects(0.0);
    // At 200 pairs a second a tick lasts 0.005 s, so 0.0525 s is ten and a half ticks. The spare
    // half keeps rounding from changing the count.
    UpdateEffects(0.0525);  // ten ticks in one frame
    EXPECT_EQ(spiral->SmokeCount, 10);
    std::size_t puffs = 0;
    // Colour and lifetime together pick out the smoke from other particles of this render type;
    // ten pairs make twenty puffs.
    for (const CBillboard* p : LiveParticles(5)) puffs += p->StartDesc.colour == 0xC8C85032u && p->Lifetime == 0.5 ? 1u : 0u;
    EXPECT_EQ(puffs, 20u);
    // The first pair at the inner end of the spiral, straight ahead and behind.
    std::size_t inner = 0;
    // The spiral's inner end lies 5 from the centre, half the size of 10. The absolute value
    // accepts the puff on either side, so both halves of the pair are found.
    for (const CBillboard* p : LiveParticles(5))
        if (p->StartDesc.colour == 0xC8C85032u && std::fabs(std::fabs(p->StartDesc.position.z - kFinisherAt.z) - 5.0f) < 1e-4f &&
            std::fabs(p->StartDesc.position.x - kFinisherAt.x) < 1e-4f)
            ++inner;
    EXPECT_EQ(inner, 2u);
    RunFrames(1.0);
    EXPECT_FALSE(Running(spiral));
    // Counted after the spiral has ended, so this is the total over its whole run.
    EXPECT_EQ(TimesHeardFinishing(u"ef810"), 3u);
}

}  // namespace
}  // namespace rothmel::test
