/*
 * Pins down the small helpers that the HUD drawers share, mainly at their limits: colour alpha,
 * the next float upwards, offset bones and short formatted text. Each is called directly with
 * fixed values, with no core or presentation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/draw_bone.h"
#include "framework/shared_records.h"
#include "presentation/hud/hud_helpers.h"

namespace rothmel::Interface {
namespace {

TEST(HudHelpers, ScaleColourAlphaScalesOnlyTheAlpha)
{
    struct case_t {
        D3DCOLOR colour;
        double widget;
        double inherited;
        D3DCOLOR expected;
    };
    // The alpha byte is multiplied by both opacities, truncated and held within 0 to 255: 0x80 is
    // 128, and 128 x 0.5 x 0.5 = 32 = 0x20. The colour bytes stay as they are even at alpha 0.
    const case_t cases[] = {
        {0xFF336699u, 0.5, 1.0, 0x7F336699u},  // 255 x 0.5 truncates to 127
        {0xFF336699u, 1.0, 1.0, 0xFF336699u},  // exactly 1: unchanged
        {0x80FFFFFFu, 0.5, 0.5, 0x20FFFFFFu},
        {0x80FFFFFFu, 4.0, 1.0, 0xFFFFFFFFu},  // clamped at 255
        {0xFFFFFFFFu, -1.0, 1.0, 0x00FFFFFFu},  // clamped at 0
        {0xFFFFFFFFu, 0.0, 1.0, 0x00FFFFFFu},
    };
    for (const case_t& c : cases) {
        draw::context_t context;
        context.opacity = c.inherited;
        EXPECT_EQ(scale_colour_alpha(context, c.colour, c.widget), c.expected) << c.widget << " x " << c.inherited;
    }
}

TEST(HudHelpers, NextFloatUp)
{
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(next_float_up(0.0f), tiny);
    EXPECT_EQ(next_float_up(-0.0f), tiny);
    EXPECT_EQ(next_float_up(1.0f), 1.0f + std::numeric_limits<float>::epsilon());
    // Floats just inside -1 lie half as far apart as those just above 1, hence half an epsilon.
    EXPECT_EQ(next_float_up(-1.0f), -1.0f + std::numeric_limits<float>::epsilon() / 2.0f);
    // The comparison treats both zeros as equal, so the sign of the result is not checked here.
    EXPECT_EQ(next_float_up(-tiny), -0.0f);
    EXPECT_EQ(next_float_up(inf), inf);
    // Infinities stay put in both directions; negative infinity does not step up to the lowest
    // finite float.
    EXPECT_EQ(next_float_up(-inf), -inf);
    EXPECT_TRUE(std::isnan(next_float_up(std::numeric_limits<float>::quiet_NaN())));
}

TEST(HudHelpers, OffsetBoneSharesTheIdentityForNoOffset)
{
    // The bones themselves are compared, not their matrices: no offset must hand back the shared
    // identity instead of a new bone.
    EXPECT_EQ(make_offset_bone(D3DXVECTOR2(0.0f, 0.0f)), GetIdentityBone());
    const bone_t moved = make_offset_bone(D3DXVECTOR2(3.0f, -4.0f));
    ASSERT_NE(moved, GetIdentityBone());
    EXPECT_EQ(moved->_41, 3.0f);
    EXPECT_EQ(moved->_42, -4.0f);
    EXPECT_EQ(moved->_43, 0.0f);
    EXPECT_EQ(moved->_11, 1.0f);
}

TEST(HudHelpers, ShortTextIsBounded)
{
    EXPECT_EQ(format_short_text(u"%d/%d", 40, 100), u"40/100");
    // Forty characters are asked for and 31 kept, 20 from the first string and 11 from the second,
    // as one place of the capacity is reserved.
    const std::u16string cut = format_short_text(u"%s%s", u"0123456789abcdefghij", u"0123456789abcdefghij");
    EXPECT_EQ(cut, u"0123456789abcdefghij0123456789a");
    EXPECT_EQ(cut.size(), kShortTextCapacity - 1);
    // An unknown conversion gives empty text, not the raw format.
    EXPECT_EQ(format_short_text(u"%q", 1), u"");
}

}  // namespace
}  // namespace rothmel::Interface
