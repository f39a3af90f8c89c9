/*
 * Covers the dark charge with its burst of black holes, the fatal hit and the dark impact. A
 * CDarkMagic lays out its motes and glows when it is created, waits for its charge time, then in
 * one update ends itself and leaves CBlackHole tasks behind. The tests stop just before that frame
 * and just after it to see the change. DarkColoured counts particles by their exact colour with
 * alpha, which is how the parts of an effect are told apart, and DarkLookAlong turns the camera
 * before an effect is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/classes/black_hole.h"
#include "effects/classes/dark_magic.h"
#include "effects/framework/particle_kinds.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

const D3DXVECTOR3 kDarkCentre(0.0f, 0.0f, 40.0f);

class dark_magic_test : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    static std::size_t DarkColoured(std::int32_t renderType, std::uint32_t colour)
    {
        const auto particles = LiveParticles(renderType);
        return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [&](const CBillboard* p) {
            return p->StartDesc.colour == colour;
        }));
    }
    // Faces the camera straight along the view direction.
    static void DarkLookAlong(const D3DXVECTOR3& direction)
    {
        // The up vector must not be parallel to the view direction, or the camera has no defined
        // roll. Looking nearly straight up or down therefore uses the z axis instead of y.
        const D3DXVECTOR3 up =
            std::fabs(direction.y) > 0.9f ? D3DXVECTOR3(0.0f, 0.0f, 1.0f) : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        D3D_SetLookAt(kDarkCentre - direction * 30.0f, kDarkCentre, up);
        // Takes over the new camera for the effects, so it has to follow the call that sets it.
        EffectView::Capture();
    }
};

TEST_F(dark_magic_test, the_charge_gathers_sixty_motes_and_four_glows_that_wait_for_a_third_of_it)
{
    new efEffect::CDarkMagic(kDarkCentre, 2.0f, false, 0, true, 1.2);
    // Thirty purple motes and two purple glows on type 5, thirty bright motes and two glows on 6.
    EXPECT_EQ(DarkColoured(5, 0xC8643296u), 30u);
    EXPECT_EQ(DarkColoured(5, 0xB4643296u), 2u);
    // The thirty bright motes and two glows share this colour, so they are counted together.
    EXPECT_EQ(DarkColoured(6, 0xF0F0F0F0u), 32u);
    for (const CBillboard* p : LiveParticles(5))
        if (p->StartDesc.colour == 0xB4643296u) {
            // The glows wait for 0.3 of the charge: 0.3 * 1.2 = 0.36 s.
            EXPECT_NEAR(p->Elapsed, -0.36, 1e-9);
        }
    double lastMote = 0.0;
    for (const CBillboard* p : LiveParticles(6))
        if (p->StartDesc.width > 0.0f) lastMote = std::min(lastMote, p->Elapsed);
    // The sixty motes start one after another over the first 0.7 of the charge, 0.7 * 1.2 / 60 =
    // 0.014 s apart. The last has index 59 and waits 0.826 s.
    EXPECT_NEAR(lastMote, -59 * 0.7 * 1.2 / 60.0, 1e-9);
    EXPECT_EQ(PlayedNames(0), (std::vector<std::u16string>{u"ef075", u"ef109", u"ef104"}));
}

TEST_F(dark_magic_test, only_the_frame_reaching_the_charge_time_bursts_with_its_holes_and_sounds)
{
    struct dark_case_t {
        bool extra;
        std::int32_t holes;
        bool flash;
        std::vector<std::u16string> sounds;
    };
    const std::vector<dark_case_t> cases = {
        {false, 0, false, {u"ef098", u"ef153", u"ef073"}},
        {true, 16, false, {u"ef098", u"ef153", u"ef073", u"ef931", u"ef077b"}},
        {true, 20, true, {u"ef098", u"ef153", u"ef073", u"ef931", u"ef077b", u"ef044", u"ef082", u"ef147"}},
        {false, -5, false, {u"ef098", u"ef153", u"ef073"}},
    };
    for (const dark_case_t& c : cases) {
        SCOPED_TRACE(c.holes);
        ::ClearTasks();
        played.clear();
        new efEffect::CDarkMagic(kDarkCentre, 2.0f, c.extra, c.holes, c.flash, 1.0);
        UpdateEffects(0.0);
        // The clock stops at 0.98 s, just short of the charge time of 1.0, and the next step takes
        // it to 1.02.
        RunFrames(0.98, 0.02);
        ASSERT_EQ(TasksOf<efEffect::CDarkMagic>().size(), 1u);
        EXPECT_TRUE(TasksOf<efEffect::CBlackHole>().empty());
        // Marks the end of the charge sounds, so that the names compared below are those of the
        // burst alone.
        const std::size_t before = played.size();
        UpdateEffects(0.04);
        EXPECT_TRUE(TasksOf<efEffect::CDarkMagic>().empty());
        // The burst adds one large hole to the small ones asked for: 16 gives 17, and -5 gives 1.
        EXPECT_EQ(TasksOf<efEffect::CBlackHole>().size(), static_cast<std::size_t>(std::max(c.holes, 0) + 1));
        EXPECT_EQ(PlayedNames(before), c.sounds);
        EXPECT_EQ(DarkColoured(6, 0xA0F0F0F0u), c.flash ? 1u : 0u);
    }
}

TEST_F(dark_magic_test, a_charge_time_of_zero_or_not_a_number_bursts_on_the_first_update)
{
    // A comparison with a NaN is false, so a plain check for elapsed >= charge would never fire
    // and the charge would stay forever.
    for (const double charge : {0.0, -1.0, std::nan("")}) {
        ::ClearTasks();
        new efEffect::CDarkMagic(kDarkCentre, 1.0f, false, 3, false, charge);
        UpdateEffects(0.0);
        EXPECT_TRUE(TasksOf<efEffect::CDarkMagic>().empty()) << charge;
        EXPECT_EQ(TasksOf<efEffect::CBlackHole>().size(), 4u) << charge;
    }
}

TEST_F(dark_magic_test, the_small_black_holes_lie_in_a_disk_facing_the_camera)
{
    struct facing_case_t {
        D3DXVECTOR3 view;
        D3DXVECTOR3 normal;
    };
    // The views straight down and straight up share one normal, because the sign does not matter
    // when the offset along it has to be zero.
    const std::vector<facing_case_t> cases = {
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const facing_case_t& c : cases) {
        SCOPED_TRACE(c.view.y);
        ::ClearTasks();
        DarkLookAlong(c.view);
        new efEffect::CDarkMagic(kDarkCentre, 3.0f, false, 12, false, 0.5);
        UpdateEffects(0.0);
        UpdateEffects(0.6);
        std::size_t small = 0;
        for (const efEffect::CBlackHole* hole : TasksOf<efEffect::CBlackHole>()) {
            const D3DXVECTOR3 off = hole->Position - kDarkCentre;
            const float along = off.x * c.normal.x + off.y * c.normal.y + off.z * c.normal.z;
            // The part of the offset along the normal must vanish, which puts the holes in a plane
            // across the view. This holds for the large hole as well.
            EXPECT_NEAR(along, 0.0f, 1e-4f);
            EXPECT_LE(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), 3.0f + 1e-4f);
            // A duration of 1.0 tells the small holes from the large one. With a scale of 3 their
            // size runs from 0.3 * 3 = 0.9 up to 0.4 * 3 = 1.2, and a time of zero or less means
            // that they start now or later.
            if (hole->Duration == 1.0) {
                ++small;
                EXPECT_GE(hole->Size, 0.9f - 1e-5f);
                EXPECT_LT(hole->Size, 1.2f);
                EXPECT_LE(hole->Elapsed, 0.0);
            }
        }
        EXPECT_EQ(small, 12u);
    }
}

TEST_F(dark_magic_test, a_fatal_hit_draws_its_lines_three_times_and_ends)
{
    struct fatal_case_t {
        double frame;
        std::int32_t ticks;
        bool alive;
    };
    // A tick draws two lines. A frame of 0.13 s makes up three ticks at once, which gives six
    // lines and ends the hit; 0.1 s makes two ticks, so four lines, and the hit lives on.
    for (const fatal_case_t c : {fatal_case_t{0.13, 3, false}, fatal_case_t{0.1, 2, true}}) {
        SCOPED_TRACE(c.frame);
        ::ClearTasks();
        auto* hit = new efEffect::CFatalHit(kDarkCentre, {6.0f, 0x96C83232u, -0.1f, 1.0f});
        UpdateEffects(0.0);
        EXPECT_EQ(DarkColoured(5, 0x96C83232u), 0u);
        UpdateEffects(c.frame);
        EXPECT_EQ(DarkColoured(5, 0x96C83232u), 2u * static_cast<std::size_t>(c.ticks));
        ASSERT_EQ(TasksOf<efEffect::CFatalHit>().size(), c.alive ? 1u : 0u);
        // The pointer is read only while the table still holds the hit.
        if (c.alive) {
            EXPECT_EQ(hit->Ticks(), c.ticks);
        }
    }
}

TEST_F(dark_magic_test, a_fatal_hit_fades_its_colour_by_fifths_and_crosses_its_lines)
{
    SpawnFatalHit(kDarkCentre, 0xC8C83232u, 0xC8969632u, 2.0f);
    EXPECT_EQ(PlayedNames(0), (std::vector<std::u16string>{u"sb021", u"sb023"}));
    EXPECT_EQ(DarkColoured(5, 0x64C83232u), 2u);  // the rings at half alpha
    // Alpha is divided before it is multiplied: 0xC8 is 200, a fifth is 40, so four fifths are 160
    // (0xA0) and three fifths are 120 (0x78).
    EXPECT_EQ(DarkColoured(5, 0xA0C83232u), 2u);  // the flashes at 4/5: 4 * (200 / 5)
    EXPECT_EQ(DarkColoured(6, 0x78F0F0F0u), 2u);
    UpdateEffects(0.0);
    UpdateEffects(0.05);
    std::vector<float> rotations;
    for (const CBillboard* p : LiveParticles(5))
        if (p->StartDesc.colour == 0x78C83232u) {  // the lines at 3/5
            rotations.push_back(p->StartDesc.rotation);
            // 7.5 * 1.6 / 20 gives a line height of 0.6.
            EXPECT_NEAR(p->StartDesc.height, 7.5f * 1.6f / 20.0f, 1e-5f);
        }
    ASSERT_EQ(rotations.size(), 2u);
    // Sorting makes the check independent of the order in which the lines were spawned.
    std::sort(rotations.begin(), rotations.end());
    // The lines stand at 45 and 135 degrees, both turned by the same -0.1 radian, so they still
    // cross at a right angle.
    EXPECT_NEAR(rotations[0], 3.1415927f / 4.0f - 0.1f, 1e-5f);
    EXPECT_NEAR(rotations[1], 3.0f * 3.1415927f / 4.0f - 0.1f, 1e-5f);
}

TEST_F(dark_magic_test, a_dark_impact_lays_thirteen_rings_and_a_spray_that_starts_within_a_fifth_of_a_second)
{
    SpawnDarkImpact(kDarkCentre, 2.0f);
    // The three counts on render type 5 add up to 6 + 4 + 3 = 13.
    EXPECT_EQ(DarkColoured(5, 0x50644BC8u), 6u);
    EXPECT_EQ(DarkColoured(6, 0x80808080u), 6u);
    EXPECT_EQ(DarkColoured(5, 0x50FFFFFFu), 4u);
    EXPECT_EQ(DarkColoured(5, 0x64C86496u), 3u);
    std::size_t spray = 0;
    for (const CBillboard* p : LiveParticles(5)) {
        // The burst's streaks share the colour; the spray is plain billboards.
        if (p->StartDesc.colour != 0xC8643296u || dynamic_cast<const CPrimitive*>(p) != nullptr) continue;
        ++spray;
        EXPECT_LE(p->Elapsed, 0.0);
        // The start times are spread over less than 0.2 s, and a piece may also start at once.
        EXPECT_GT(p->Elapsed, -0.2);
        const D3DXVECTOR3 off = p->StartDesc.position - kDarkCentre;
        // At a scale of 2 the spray starts within 0.4 * 2 = 0.8 units of the centre.
        EXPECT_LE(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), 0.4f * 2.0f + 1e-4f);
    }
    EXPECT_EQ(spray, 32u);
}

}  // namespace
}  // namespace rothmel::test
