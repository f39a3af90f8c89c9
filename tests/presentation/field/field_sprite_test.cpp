// A sprite character of the field: the demo unit's direction variants as the character turns
// against the camera, an animation that goes on when only the direction changes, and the draw of
// a translucent character after the opaque ones.
#include "presentation/field/field_character.h"
#include "presentation/field/field_sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

#include "base/file_names.h"
#include "framework/recording_device.h"
#include "platform/fs.h"
#include "presentation/field/field_timeline.h"
#include "script/sprite/sprite.h"

namespace senvaro {
namespace {

// Drives one sprite character, made from the demo data, through yaw changes, motion changes and
// draws. SetMotion takes a name template, the yaw and the direction mode pick the number put into
// it, and applied_motion() and the mirror flag show the outcome. Turning alone takes effect at the
// next Update, whereas SetMotion applies its variant at once. Draws are counted in the log of a
// recording device.
const std::filesystem::path kFieldSpriteStage = std::filesystem::path(ROTHMEL_BINARY_DIR) / "demo/stage";

// SetYaw takes radians, while the view angles in these tests are easier to read in degrees.
float FieldSpriteDegrees(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

class FieldSprite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs.
        ASSERT_TRUE(std::filesystem::exists(kFieldSpriteStage / "sprite/unit/CH001.spr")) << "the demo data is not built";
        // The folder and the name tables must be set before the character is created, because its
        // sprite file is looked up through them.
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(kFieldSpriteStage.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        unit_ = std::static_pointer_cast<CSpriteObj>(CreateFieldObject(kSpriteObject, u"UNIT\\CH001"));
        ASSERT_NE(unit_, nullptr);
        unit_->info.direction_mode = 4;
    }
    void TearDown() override
    {
        // The object list holds the character as well, so both references have to go before it is
        // released, while device_ still exists.
        unit_.reset();
        FieldObjectList().clear();
        ObjectTimelineList().clear();
        rothmel::platform::SetProgramFolder(u"");
    }
    bool Mirrored() const { return (unit_->sprite()->flags & sprite::kSpriteMirrorX) != 0; }

    rothmel::test::recording_device_t device_;
    std::shared_ptr<CSpriteObj> unit_;
};

TEST_F(FieldSprite, TurningPicksTheVariantWithHysteresis)
{
    EXPECT_EQ(FieldObjectList().back(), unit_);
    unit_->SetYaw(FieldSpriteDegrees(100.0f));
    unit_->SetMotion("STAND_0%d", true, 0.0);
    EXPECT_EQ(unit_->applied_motion(), "STAND_01");
    EXPECT_TRUE(Mirrored());
    // The same yaw of 200 degrees is tried from both sides. Coming from 100 it stays below 180 and
    // mirrored; coming from 269 it stays above 180 and unmirrored. The motion name is STAND_01
    // both times, so only the flag tells them apart.
    unit_->SetYaw(FieldSpriteDegrees(200.0f));
    unit_->Update(0.1);
    EXPECT_EQ(unit_->applied_motion(), "STAND_01") << "snapped to 179 degrees";
    EXPECT_TRUE(Mirrored());
    unit_->SetYaw(FieldSpriteDegrees(269.0f));
    unit_->Update(0.1);
    unit_->SetYaw(FieldSpriteDegrees(200.0f));
    unit_->Update(0.1);
    EXPECT_EQ(unit_->applied_motion(), "STAND_01") << "snapped to 181 degrees";
    EXPECT_FALSE(Mirrored());
}

TEST_F(FieldSprite, OnlyATurnKeepsTheAnimationTime)
{
    unit_->SetYaw(FieldSpriteDegrees(1.0f));
    unit_->SetMotion("RUN_0%d", true, 0.0);
    EXPECT_EQ(unit_->applied_motion(), "RUN_03");
    unit_->Update(0.15);
    const double played = unit_->sprite()->elapsed;
    EXPECT_GT(played, 0.0);
    unit_->SetYaw(FieldSpriteDegrees(100.0f));
    // A step of zero seconds picks the new variant without playing on, so the elapsed time can be
    // compared exactly.
    unit_->Update(0.0);
    EXPECT_EQ(unit_->applied_motion(), "RUN_01");
    EXPECT_DOUBLE_EQ(unit_->sprite()->elapsed, played);
    // A different template is a new motion and starts from 0, though the direction is the same.
    unit_->SetMotion("STAND_0%d", true, 0.0);
    EXPECT_EQ(unit_->applied_motion(), "STAND_01");
    EXPECT_DOUBLE_EQ(unit_->sprite()->elapsed, 0.0);
    // Names must match in full: the data has RUN_04, and RUN_4 is not taken for it.
    EXPECT_TRUE(unit_->HasMotion("RUN_04"));
    EXPECT_FALSE(unit_->HasMotion("RUN_4"));
    EXPECT_GT(unit_->GetMotionLength("RUN_04"), 0.0);
}

TEST_F(FieldSprite, ATranslucentCharacterDrawsOnlyInTheSecondSubpass)
{
    unit_->SetMotion("STAND_0%d", true, 0.0);
    unit_->SetColor(1.0f, 1.0f, 1.0f, 0.5f);
    unit_->Update(0.1);
    // The log keeps growing, so the draws are compared with the count before rather than with
    // zero.
    const std::size_t before = device_.log().draws.size();
    unit_->Draw(0, 1);
    EXPECT_EQ(device_.log().draws.size(), before);
    unit_->Draw(1, 1);
    EXPECT_GT(device_.log().draws.size(), before);
    const std::size_t after = device_.log().draws.size();
    unit_->Draw(1, 2);  // another layer
    EXPECT_EQ(device_.log().draws.size(), after);
}

TEST_F(FieldSprite, OnlySpritesOfNamesThatLoadAreMade)
{
    // A name that does not load and a kind other than a sprite both give null, and neither leaves
    // an entry behind: the list still holds just the fixture's character.
    EXPECT_EQ(CreateFieldObject(kSpriteObject, u"UNIT\\nobody"), nullptr);
    EXPECT_EQ(CreateFieldObject(kPlainObject, u"UNIT\\CH001"), nullptr);
    EXPECT_EQ(FieldObjectList().size(), 1u);
}

}  // namespace
}  // namespace senvaro
