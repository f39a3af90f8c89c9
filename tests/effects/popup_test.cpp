/*
 * Plays number and label popups and reads the result back from the particles of render type 8:
 * which cell of the sheet they show, where they stand and how large they are. Number tests go
 * through PlayNumber, which fires a catalogue entry and runs one zero-length frame so that the
 * digits are seen before they age. Two tests move the camera first, since digit size and the
 * direction of the row depend on it. Loops over cases let old particles age out, because the
 * counts cover whatever is alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "effects/catalogue/play_effect.h"
#include "effects/classes/popup.h"
#include "element_effect_support.h"

namespace rothmel::test {
namespace {

class popup_test : public element_effect_test {
protected:
    // The digits shown, left to right, read back from the particles' cells on the sheet.
    static std::string ShownDigits()
    {
        std::vector<CBillboard*> digits = LiveParticles(8);
        std::sort(digits.begin(), digits.end(), [](const CBillboard* a, const CBillboard* b) {
            return D3DXVec3Dot(&a->StartDesc.position, &kRight) < D3DXVec3Dot(&b->StartDesc.position, &kRight);
        });
        // Undoes the sheet layout of 32-pixel cells in a width of 320. A left edge of 129/320
        // gives 129 / 32 = 4; the one-pixel inset keeps a slightly low float from falling into the
        // cell before.
        std::string shown;
        for (const CBillboard* digit : digits)
            shown += static_cast<char>('0' + static_cast<int>(digit->StartDesc.uv[0] * 320.0f) / 32);
        return shown;
    }
    static void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
    {
        D3D_SetLookAt(eye, at, up);
        EffectView::Capture();
    }
    // The cameras set through Look keep world +x on the right; ShownDigits could read the digits
    // of another view in the wrong order.
    static inline D3DXVECTOR3 kRight{1.0f, 0.0f, 0.0f};
};

const D3DXVECTOR3 kPopupAt(0.0f, 0.0f, 20.0f);

void PlayNumber(std::int32_t number, std::int32_t entry, bool large)
{
    EffectRequest request;
    request.number = entry;
    request.position = kPopupAt;
    request.param1 = IntegerParam(number);
    request.param2 = IntegerParam(large ? 1 : 0);
    EXPECT_EQ(PlayEffect(request), nullptr);
    UpdateEffects(0.0);
}

TEST_F(popup_test, a_number_shows_its_digits_centred_with_the_least_significant_rightmost)
{
    PlayNumber(1234, 706, false);
    const std::vector<CBillboard*> digits = LiveParticles(8);
    ASSERT_EQ(digits.size(), 4u);
    EXPECT_EQ(ShownDigits(), "1234");
    const float w = 0.84f * 0.93f;
    for (const CBillboard* digit : digits) {
        const int d = static_cast<int>(digit->StartDesc.uv[0] * 320.0f) / 32;
        // Row 0 of the sheet, one pixel inside the cell.
        EXPECT_FLOAT_EQ(digit->StartDesc.uv[0], (32.0f * static_cast<float>(d) + 1.0f) / 320.0f);
        EXPECT_FLOAT_EQ(digit->StartDesc.uv[2], (32.0f * static_cast<float>(d) + 31.0f) / 320.0f);
        EXPECT_FLOAT_EQ(digit->StartDesc.uv[1], 1.0f / 192.0f);
        EXPECT_FLOAT_EQ(digit->StartDesc.uv[3], 39.0f / 192.0f);
        EXPECT_FLOAT_EQ(digit->StartDesc.width, w);
        EXPECT_FLOAT_EQ(digit->Lifetime, 0.7);
        EXPECT_FALSE(digit->DepthTest);
        EXPECT_EQ(digit->Channels[kChannelPosition].motion, AnimDrift3);
    }
    // The "4" sits 1.68 right of the place, the "1" as far left.
    const auto [left, right] = std::minmax_element(digits.begin(), digits.end(), [](const CBillboard* a, const CBillboard* b) {
        return a->StartDesc.position.x < b->StartDesc.position.x;
    });
    // Neighbouring digits are 1.12 apart, so four reach 1.5 * 1.12 = 1.68 either side and two
    // reach 0.56.
    EXPECT_NEAR((*right)->StartDesc.position.x, 1.68f, 1e-5f);
    EXPECT_NEAR((*left)->StartDesc.position.x, -1.68f, 1e-5f);
}

TEST_F(popup_test, zero_negative_and_the_lowest_integer_show_their_magnitudes)
{
    const struct {
        std::int32_t number;
        // Zero still needs one digit. The magnitude of INT_MIN is one more than INT_MAX, so
        // negating it as a 32-bit int would overflow.
        const char* shown;
    } cases[] = {{0, "0"}, {-56, "56"}, {INT_MIN, "2147483648"}, {INT_MAX, "2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        PlayNumber(c.number, 707, false);
        EXPECT_EQ(ShownDigits(), c.shown);
        RunFrames(2.0);  // the particles age out
    }
}

TEST_F(popup_test, the_last_colour_row_is_a_shorter_cell_at_the_sheet_bottom)
{
    PlayNumber(7, 710, false);
    const std::vector<CBillboard*> digits = LiveParticles(8);
    ASSERT_EQ(digits.size(), 1u);
    // Entry 710 is four rows below entry 706: 4 * 40 + 1 = 161. The sheet is 192 high, so this row
    // has 32 pixels instead of 40, and its lower edge has no inset.
    EXPECT_FLOAT_EQ(digits[0]->StartDesc.uv[1], 161.0f / 192.0f);
    EXPECT_FLOAT_EQ(digits[0]->StartDesc.uv[3], 192.0f / 192.0f);
}

TEST_F(popup_test, a_far_camera_grows_the_digits_and_a_large_number_slams_in_larger_still)
{
    Look(kPopupAt - D3DXVECTOR3(0.0f, 0.0f, 80.0f), kPopupAt, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    PlayNumber(5, 706, false);
    ASSERT_EQ(LiveParticles(8).size(), 1u);
    const float w = 0.84f * 0.93f;
    EXPECT_FLOAT_EQ(LiveParticles(8)[0]->StartDesc.width, 2.0f * w);
    RunFrames(2.0);
    PlayNumber(5, 706, true);
    const std::vector<CBillboard*> large = LiveParticles(8);
    ASSERT_EQ(large.size(), 1u);
    // At 80 units a plain digit is 2w wide, while a large one settles at 3w and starts at three
    // times that, 9w or about 7.03.
    EXPECT_FLOAT_EQ(large[0]->StartDesc.width, 3.0f * 3.0f * w);
    EXPECT_FLOAT_EQ(large[0]->StartDesc.position.y, kPopupAt.y + 0.75f * 3.0f);
    EXPECT_EQ(large[0]->Channels[kChannelSize].motion, AnimLerp2);
    EXPECT_FLOAT_EQ(large[0]->Channels[kChannelSize].a[0], 3.0f * w);
}

TEST_F(popup_test, a_camera_looking_straight_down_lays_the_digits_along_x)
{
    // The view runs along y, so the camera's up has to be z here. The finite check catches a row
    // direction normalised from a zero vector, which can turn positions into NaN.
    Look(kPopupAt + D3DXVECTOR3(0.0f, 30.0f, 0.0f), kPopupAt, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    PlayNumber(12, 706, false);
    const std::vector<CBillboard*> digits = LiveParticles(8);
    ASSERT_EQ(digits.size(), 2u);
    for (const CBillboard* digit : digits) {
        EXPECT_TRUE(std::isfinite(digit->StartDesc.position.x));
        EXPECT_NEAR(std::fabs(digit->StartDesc.position.x), 0.56f, 1e-5f);
        EXPECT_FLOAT_EQ(digit->StartDesc.position.z, kPopupAt.z);
    }
    EXPECT_EQ(ShownDigits(), "12");
}

TEST_F(popup_test, miss_has_one_glow_and_level_up_two_each_delayed_behind_the_label)
{
    const struct {
        std::int32_t entry;
        std::size_t glows;
    } cases[] = {{702, 1u}, {703, 2u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EffectRequest request;
        request.number = c.entry;
        request.position = kPopupAt;
        EXPECT_EQ(PlayEffect(request), nullptr);
        UpdateEffects(0.0);
        // Label and glows share the render type, so the colour 0x28FFFFFF sorts them.
        std::vector<CBillboard*> glows;
        std::vector<CBillboard*> labels;
        for (CBillboard* particle : LiveParticles(8))
            (particle->StartDesc.colour == 0x28FFFFFFu ? glows : labels).push_back(particle);
        ASSERT_EQ(labels.size(), 1u);
        ASSERT_EQ(glows.size(), c.glows);
        EXPECT_FLOAT_EQ(labels[0]->StartDesc.width, 3.5f / 2.0f);
        EXPECT_FLOAT_EQ(labels[0]->Lifetime, 1.2);
        for (std::size_t j = 0; j < glows.size(); ++j) {
            EXPECT_NEAR(glows[j]->Elapsed, -(0.36 + 0.1 * static_cast<double>(j)), 1e-9);
            EXPECT_FLOAT_EQ(glows[j]->StartDesc.position.y, kPopupAt.y + 1.5f);
        }
        RunFrames(2.0);  // the particles age out
    }
}

TEST_F(popup_test, kinds_without_a_look_show_nothing)
{
    new efEffect::CPopup(kPopupAt, 42, 7, false);
    new efEffect::CPopup(kPopupAt, 12);
    UpdateEffects(0.0);
    EXPECT_EQ(LiveCount(8), 0u);
    // The popup ends even when it shows nothing, so a kind without a look leaves no task behind.
    EXPECT_TRUE(TasksOf<efEffect::CPopup>().empty());
}

TEST_F(popup_test, the_label_bounce_peaks_early_and_settles_at_half)
{
    const struct {
        double t;
        // The curve peaks at 0.15 s, dips to a half at 0.3, bounces to 0.75 at 0.4 and is back at
        // a half by 0.5, where it stays.
        float value;
    } cases[] = {{0.0, 0.0f}, {0.15, 1.0f}, {0.3, 0.5f}, {0.4, 0.75f}, {0.5, 0.5f}, {2.0, 0.5f}};
    for (const auto& c : cases) EXPECT_NEAR(EasePopBounce(c.t), c.value, 1e-5f) << c.t;
    EXPECT_FLOAT_EQ(EaseRamp30(0.15), 0.5f);
    EXPECT_FLOAT_EQ(EaseRamp30(0.9), 1.0f);
    // Halfway through 0.2 s, 0.5 squared gives 0.25; past 0.2 s the value is held at 1.
    EXPECT_FLOAT_EQ(EaseSquareIn20(0.1), 0.25f);
    EXPECT_FLOAT_EQ(EaseSquareIn20(0.5), 1.0f);
}

}  // namespace
}  // namespace rothmel::test
