// The direction variant a sprite character shows as it turns against the camera.
#include "presentation/field/sprite_direction.h"

#include <gtest/gtest.h>

namespace senvaro {
namespace {

// Covers the three steps from a view angle to a motion name. snap_view_angle pulls an angle near a
// border to one side of it, using the last angle to avoid flicker; sprite_variant turns an angle
// into a drawing's index and a mirror flag for a direction mode; direction_motion_name puts the
// index into the name. The steps are plain functions and are tested apart, so the caller has to
// keep the last angle.
struct snap_case_t {
    std::int32_t degrees;
    std::int32_t last;
    bool snaps;
    std::int32_t snapped;
};

class SpriteViewSnap : public ::testing::TestWithParam<snap_case_t> {};

TEST_P(SpriteViewSnap, SnapsWithHysteresis)
{
    std::int32_t snapped = -1;
    EXPECT_EQ(snap_view_angle(GetParam().degrees, GetParam().last, snapped), GetParam().snaps);
    // Where no snap is expected the output is not looked at, and the table's last column is just a
    // filler.
    if (GetParam().snaps) {
        EXPECT_EQ(snapped, GetParam().snapped);
    }
}

// The last angle decides the side: 200 becomes 179 after 91 but 181 after 269, and 30 becomes 46
// after 46 but 44 after 0. Around zero, 350 becomes 1 after 10 and 359 after 200. 22 and 338 are
// left unsnapped.
INSTANTIATE_TEST_SUITE_P(Bands, SpriteViewSnap,
                         ::testing::Values(snap_case_t{100, 0, true, 91}, snap_case_t{200, 91, true, 179},
                                           snap_case_t{200, 269, true, 181}, snap_case_t{30, 46, true, 46},
                                           snap_case_t{30, 0, true, 44}, snap_case_t{350, 10, true, 1},
                                           snap_case_t{350, 200, true, 359}, snap_case_t{22, 0, false, 0},
                                           snap_case_t{338, 0, false, 0}));

struct variant_case_t {
    std::int32_t mode;
    float degrees;
    std::int32_t index;
    bool mirrored;
};

class SpriteVariantOfMode : public ::testing::TestWithParam<variant_case_t> {};

TEST_P(SpriteVariantOfMode, IndexAndMirror)
{
    const sprite_variant_t variant = sprite_variant(GetParam().mode, GetParam().degrees);
    EXPECT_EQ(variant.index, GetParam().index);
    EXPECT_EQ(variant.mirrored, GetParam().mirrored);
}

// In mode 4 the angles 179 and 181 share drawing 1 and differ in the mirror, which is why a snap
// lands beside 180 and not on it. In mode 8, 22 degrees still gives 4 and 44 gives 3. The negative
// modes here are unmirrored, and the unlisted mode 3 falls back to index 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, SpriteVariantOfMode,
    ::testing::Values(variant_case_t{4, 91.0f, 1, true}, variant_case_t{4, 179.0f, 1, true},
                      variant_case_t{4, 181.0f, 1, false}, variant_case_t{4, 1.0f, 3, true},
                      variant_case_t{4, 269.0f, 1, false}, variant_case_t{8, 22.0f, 4, false},
                      variant_case_t{8, 44.0f, 3, true}, variant_case_t{8, 46.0f, 3, true},
                      variant_case_t{8, 179.0f, 0, false}, variant_case_t{8, 269.0f, 2, false},
                      variant_case_t{1, 200.0f, 1, false}, variant_case_t{2, 100.0f, 1, true},
                      variant_case_t{-1, 100.0f, 0, false}, variant_case_t{-2, 200.0f, 7, false},
                      variant_case_t{-4, 100.0f, 7, false}, variant_case_t{-4, 10.0f, 5, false},
                      variant_case_t{-8, 46.0f, 5, false}, variant_case_t{3, 100.0f, 0, false}));

TEST(SpriteMotionName, ATrailingNumberMarkIsReplacedAndNothingElse)
{
    EXPECT_TRUE(is_direction_template("STAND_%d"));
    EXPECT_FALSE(is_direction_template("STAND"));
    EXPECT_EQ(direction_motion_name("STAND_%d", 1), "STAND_1");
    // Data is never a format: other marks stay as they are.
    EXPECT_EQ(direction_motion_name("%s%n_%d", 3), "%s%n_3");
    EXPECT_EQ(direction_motion_name("RUN_%x", 3), "RUN_%x");
    // The result is cut to 31 characters: 40 letters and "_2" would make 42, so the number itself
    // is lost.
    EXPECT_EQ(direction_motion_name(std::string(40, 'A') + "_%d", 2), std::string(31, 'A'));
}

}  // namespace
}  // namespace senvaro
