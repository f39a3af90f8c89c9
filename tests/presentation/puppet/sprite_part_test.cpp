/*
 * These tests drive a sprite part without a device: they build a sprite from animation names, play
 * a base name and look at which animation the sprite ends up on. The part finds the suffixed
 * variants of the name, picks one from its facing and sets the mirror flag; advance then moves
 * time and ends counted plays. Cloning and parts without a sprite are covered as well.
 */
#include "presentation/puppet/sprite_part.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

namespace rothmel::puppet {
namespace {


// A sprite with an animation of three 100 ms frames under each given name.
sprite::ISprite* sprite_with(const std::vector<std::string>& names)
{
    auto* data = new sprite::SpriteData;
    for (const std::string& name : names)
        sprite::CompileAnimation(name, "s100p1,2,3", {}, data->contents);
    auto* made = new sprite::ISprite;
    made->Attach(data);
    sprite::ReleaseSpriteData(data);
    return made;
}

// name_format selects how the direction is written after the name: 0 looks for RUN_0 and 1 for
// RUN_00. shown is the full name expected on the sprite.
struct variant_case_t {
    const char* label;
    std::vector<std::string> names;
    std::int32_t name_format;
    float facing;
    std::int32_t mode;
    const char* shown;
    bool mirrored;
};

class SpritePartVariants : public ::testing::TestWithParam<variant_case_t> {};

TEST_P(SpritePartVariants, FacingPicksTheVariant)
{
    const variant_case_t& c = GetParam();
    sprite_part_t part(sprite_with(c.names), c.name_format);
    // Set before play, which picks the variant from the facing it finds.
    part.facing = c.facing;
    ASSERT_TRUE(part.play(name_t("RUN"), kNaN, false));
    EXPECT_EQ(part.variant_mode(), c.mode);
    EXPECT_EQ(part.sprite()->GetCurrentAnimation(), part.sprite()->GetAnimation(c.shown));
    EXPECT_EQ((part.sprite()->flags & sprite::kSpriteMirrorX) != 0, c.mirrored);
}

// In the case with one variant, 0.35 radians is about 20 degrees, past the 15 at which mirroring
// begins. An animation without a suffix gives mode 0 and ignores the facing.
INSTANTIATE_TEST_SUITE_P(
    Modes, SpritePartVariants,
    ::testing::Values(
        variant_case_t{"five_front", {"RUN_0", "RUN_1", "RUN_2", "RUN_3", "RUN_4"}, 0, 0.0f, 4, "RUN_4", false},
        variant_case_t{"five_back", {"RUN_0", "RUN_1", "RUN_2", "RUN_3", "RUN_4"}, 0, std::numbers::pi_v<float>, 4, "RUN_0", false},
        variant_case_t{"five_side", {"RUN_0", "RUN_1", "RUN_2", "RUN_3", "RUN_4"}, 0, std::numbers::pi_v<float> / 2, 4, "RUN_2", true},
        variant_case_t{"zero_padded", {"RUN_00", "RUN_01", "RUN_02", "RUN_03", "RUN_04"}, 1, std::numbers::pi_v<float>, 4, "RUN_00", false},
        variant_case_t{"diagonals", {"RUN_1", "RUN_3"}, 0, std::numbers::pi_v<float> / 2, 2, "RUN_1", true},
        variant_case_t{"one", {"RUN_0"}, 0, 0.35f, 1, "RUN_0", true},
        variant_case_t{"exact_name", {"RUN"}, 0, 0.0f, 0, "RUN", false}),
    [](const ::testing::TestParamInfo<variant_case_t>& info) { return info.param.label; });

// Changing facing alone does nothing visible here until apply_facing() picks the variant again;
// the part keeps playing without a new play call.
TEST(SpritePart, TurningSwitchesTheVariantInPlace)
{
    sprite_part_t part(sprite_with({"RUN_0", "RUN_1", "RUN_2", "RUN_3", "RUN_4"}), 0);
    ASSERT_TRUE(part.play(name_t("RUN"), kNaN, false));
    part.advance(0.15);
    part.facing = std::numbers::pi_v<float>;
    part.apply_facing();
    EXPECT_EQ(part.sprite()->GetCurrentAnimation(), part.sprite()->GetAnimation("RUN_0"));
    EXPECT_TRUE(part.playing);
}

// NaN means no hint. Placing the part again must clear the flag, not merely leave it unset.
TEST(SpritePart, ALayoutHintStandsTheSpriteUprightAndNaNFreesItAgain)
{
    sprite_part_t part(sprite_with({"RUN_0"}), 0);
    part_pose_t pose;
    pose.layout_hint = 0.01f;
    part.place(pose);
    EXPECT_NE(part.sprite()->flags & sprite::kSpriteSubpixel, 0u);
    pose.layout_hint = kNaN;
    part.place(pose);
    EXPECT_EQ(part.sprite()->flags & sprite::kSpriteSubpixel, 0u);
}

// Three frames of 100 ms make 0.3 s, so two repeats end at 0.6 s. At 0.35 the second run is under
// way; at 0.7 both are over.
TEST(SpritePart, CountedPlayStopsAfterItsRepeats)
{
    sprite_part_t part(sprite_with({"HIT"}), 0);
    EXPECT_DOUBLE_EQ(part.length(name_t("HIT")), 0.3);
    ASSERT_TRUE(part.play_counted(name_t("HIT"), kNaN, 0.0, 2));
    part.advance(0.35);
    EXPECT_TRUE(part.playing);
    part.advance(0.35);
    EXPECT_FALSE(part.playing);
}

// Both start from 0.15 s of a 0.6 s play. Advancing the copy by 0.5 brings it to 0.65 and ends it,
// while the original stays at 0.15 until it is advanced itself.
TEST(SpritePart, ACopyPlaysOnFromTheSamePoseAndCountsItsOwnRepeats)
{
    sprite_part_t part(sprite_with({"HIT_0", "HIT_1", "HIT_2", "HIT_3", "HIT_4"}), 0);
    part.facing = std::numbers::pi_v<float> / 2;
    ASSERT_TRUE(part.play_counted(name_t("HIT"), kNaN, 0.0, 2));
    part.advance(0.15);
    const std::unique_ptr<holder_t> copied = part.clone();
    ASSERT_NE(copied, nullptr);
    auto& copy = static_cast<sprite_part_t&>(*copied);
    ASSERT_NE(copy.sprite(), part.sprite());
    EXPECT_EQ(copy.sprite()->GetCurrentAnimation(), part.sprite()->GetAnimation("HIT_2"));
    EXPECT_EQ(copy.drawn_mirrored(), part.drawn_mirrored());
    EXPECT_DOUBLE_EQ(copy.sprite()->listTime, part.sprite()->listTime);
    EXPECT_TRUE(copy.playing);

    copied->advance(0.5);
    EXPECT_FALSE(copy.playing) << "the copy's end callback counts the copy";
    EXPECT_TRUE(part.playing);
    part.advance(0.5);
    EXPECT_FALSE(part.playing);

    // A part without a sprite still clones to a part, not to null, so callers need no special
    // case.
    sprite_part_t empty(nullptr, 0);
    const std::unique_ptr<holder_t> empty_copy = empty.clone();
    ASSERT_NE(empty_copy, nullptr);
    EXPECT_EQ(static_cast<sprite_part_t&>(*empty_copy).sprite(), nullptr);
}

// A missing animation and a missing sprite both make play return false. Length queries then give 0
// and advance has nothing to do.
TEST(SpritePart, MissingAnimationsAndSpritesPlayNothing)
{
    sprite_part_t part(sprite_with({"RUN_0"}), 0);
    EXPECT_FALSE(part.play(name_t("JUMP"), kNaN, false));
    sprite_part_t empty(nullptr, 0);
    EXPECT_FALSE(empty.play(name_t("RUN"), kNaN, true));
    EXPECT_EQ(empty.variant_length(name_t("RUN")), 0.0);
    empty.advance(1.0);
}

}  // namespace
}  // namespace rothmel::puppet
