// The settings file: defaults for every absent key, the extra keys of motion and expression
// entries, the texture folder, first-match groups and an unparsable text.
#include <gtest/gtest.h>

#include <string>

#include "rig2d/app/model_setting_json.h"
#include "rig2d/framework_support.h"

namespace {

using namespace Rig2D::Facet::Framework;
using rig2d_testing::FrameworkLogText;

class ModelSettingJsonTest : public ::testing::Test {
protected:
    void SetUp() override { rig2d_testing::StartFramework(); }

    // Each call replaces the previous settings object, so a reference from an earlier call dangles
    // after the next one. Tests that read twice finish with the first object before they read
    // again.
    ModelSettingJsonEx& Read(const std::string& text)
    {
        // The text is often a temporary that dies with the calling statement, so the object must
        // not depend on these bytes once it is built.
        settings_ = std::make_unique<ModelSettingJsonEx>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return *settings_;
    }

private:
    std::unique_ptr<ModelSettingJsonEx> settings_;
};

// Besides plain values it holds the awkward ones the tests below look for: a Layout outside
// FileReferences, a fade time of zero, motion groups out of alphabetical order, a Memo on a second
// entry and a repeated EyeBlink group.
const char* const kGuide = R"({
  "Layout": {"Width": 9},
  "FileReferences": {
    "Mold": "guide.mold3", "Textures": ["guide.1024/texture_00.png"], "Physics": "guide.rigphysics.json",
    "Layout": {"CenterX": 0.5, "Y": "high"},
    "Expressions": [{"Name": "smile", "File": "a.rigexp.json", "PartsNo": 1, "LipId": ["ParamMouthOpenY"]},
                    {"Name": "calm", "File": "b.rigexp.json"}],
    "Motions": {
      "Talk": [{"File": "talk.rigmotion.json", "FadeInTime": 0, "LipId": ["ParamA", "ParamB", "ParamC"],
                "LipWeight": [0.5], "LipTimer": [1.5, "open"], "Memo": "first"}],
      "Idle": [{"File": "idle_00.rigmotion.json", "BreathWeight": 0.25},
               {"File": "idle_01.rigmotion.json", "JumpIndex": 0, "EndDelay": 1.5, "Memo": "not read"}]}},
  "Groups": [{"Name": "LipSync", "Ids": ["ParamMouthOpenY"]},
             {"Name": "EyeBlink", "Ids": ["ParamEyeLOpen", "ParamEyeROpen"]},
             {"Name": "EyeBlink", "Ids": ["ParamOther"]}],
  "HitAreas": [{"Id": "Face", "Name": "Head"}, {"Id": "LanternBody", "Name": "Lantern", "ScaleX": 1.4, "OffsetY": -3}]
})";

TEST_F(ModelSettingJsonTest, AnswersTheFileReferences)
{
    ModelSettingJsonEx& s = Read(kGuide);
    EXPECT_STREQ(s.MoldFileName(), "guide.mold3");
    ASSERT_EQ(s.TextureCount(), 1);
    EXPECT_STREQ(s.TextureFileAt(0), "guide.1024/texture_00.png");
    EXPECT_STREQ(s.PhysicsFileName(), "guide.rigphysics.json");
    // An absent file name is an empty text and not null, so it can be compared or tested for
    // length directly.
    EXPECT_STREQ(s.PoseFileName(), "");
    EXPECT_STREQ(s.UserDataFileName(), "");
    ASSERT_EQ(s.ExpressionCount(), 2);
    EXPECT_STREQ(s.ExpressionNameAt(1), "calm");
    EXPECT_EQ(s.ExpressionPartsNo(0), 1);
    // The second expression has no PartsNo, which reads as 0.
    EXPECT_EQ(s.ExpressionPartsNo(1), 0);
    // Groups in the order they stand in the file, not sorted.
    ASSERT_EQ(s.MotionGroupCount(), 2);
    EXPECT_STREQ(s.MotionGroupNameAt(0), "Talk");
    EXPECT_STREQ(s.MotionGroupNameAt(1), "Idle");
    // An index past the last group gives null, unlike the absent file names above.
    EXPECT_EQ(s.MotionGroupNameAt(2), nullptr);
    EXPECT_EQ(s.MotionCountOf("Idle"), 2);
    // An unknown group counts no motions, and asking for a file in it gives an empty text.
    EXPECT_EQ(s.MotionCountOf("Missing"), 0);
    EXPECT_STREQ(s.MotionFileAt("Missing", 0), "");
    EXPECT_STREQ(s.MotionFileAt("Idle", 1), "idle_01.rigmotion.json");
}

TEST_F(ModelSettingJsonTest, MotionEntriesKeepTheirDefaultsApartFromRealZeros)
{
    ModelSettingJsonEx& s = Read(kGuide);
    // A written 0 has to stay apart from an absent key: Talk asks for a fade-in of 0 s, while Idle
    // says nothing and answers -1.
    EXPECT_FLOAT_EQ(s.MotionFadeInAt("Talk", 0), 0.0f);
    EXPECT_FLOAT_EQ(s.MotionFadeInAt("Idle", 0), -1.0f);
    EXPECT_FLOAT_EQ(s.MotionFadeOutAt("Talk", 0), -1.0f);
    EXPECT_EQ(s.MotionJumpIndex("Idle", 0), -1);
    // Index 0 is a real jump target, which is why an absent JumpIndex is -1 and not 0.
    EXPECT_EQ(s.MotionJumpIndex("Idle", 1), 0);
    EXPECT_FLOAT_EQ(s.MotionEndDelay("Idle", 0), 0.0f);
    EXPECT_FLOAT_EQ(s.MotionEndDelay("Idle", 1), 1.5f);
    EXPECT_FLOAT_EQ(s.MotionBreathWeight("Idle", 0), 0.25f);
    EXPECT_FLOAT_EQ(s.MotionBreathWeight("Idle", 1), 1.0f);
    EXPECT_STREQ(s.MotionGroupMemo("Talk"), "first");
    // The group's memo comes from its first entry. Idle has one on its second entry, and that is
    // not picked up.
    EXPECT_STREQ(s.MotionGroupMemo("Idle"), "");

    fctVector<FacetId*> ids;
    fctVector<float> weights, timers;
    EXPECT_EQ(s.MotionLipIds("Talk", 0, ids), 3);
    EXPECT_EQ(ids[1], InternName("ParamB"));
    EXPECT_EQ(s.MotionLipWeights("Talk", 0, weights), 1);  // later ids take weight 1 from the model
    EXPECT_FLOAT_EQ(weights[0], 0.5f);
    ASSERT_EQ(s.MotionLipTimers("Talk", 0, timers), 2);
    EXPECT_FLOAT_EQ(timers[0], 1.5f);
    EXPECT_FLOAT_EQ(timers[1], -1.0f);  // a text is an open window
    // The list still holds the three ids of Talk here, so the call has to empty it even though
    // this motion names none.
    EXPECT_EQ(s.MotionLipIds("Idle", 0, ids), 0);
    EXPECT_EQ(ids.Count(), 0);
    EXPECT_EQ(s.ExpressionLipIds(0, ids), 1);
}

TEST_F(ModelSettingJsonTest, LayoutIsReadUnderFileReferencesOnly)
{
    fctMap<fctString, float> layout;
    // A preset value the file does not override: the Layout under FileReferences has no Width, and
    // the outer Layout with 9 must not be read.
    layout["Width"] = 2.0f;
    ASSERT_TRUE(Read(kGuide).ReadLayout(layout));
    // The preset Width plus CenterX and Y from the file.
    EXPECT_EQ(layout.Count(), 3);
    EXPECT_FLOAT_EQ(layout["Width"], 2.0f);
    EXPECT_FLOAT_EQ(layout["CenterX"], 0.5f);
    // Y holds a text in the file; it still gets an entry, with the value 0.
    EXPECT_FLOAT_EQ(layout["Y"], 0.0f);

    fctMap<fctString, float> untouched;
    // An empty Layout counts as none, whatever stands outside FileReferences, and the map stays as
    // it was.
    EXPECT_FALSE(Read(R"({"Layout": {"Width": 9}, "FileReferences": {"Layout": {}}})").ReadLayout(untouched));
    EXPECT_EQ(untouched.Count(), 0);
}

TEST_F(ModelSettingJsonTest, TheFirstGroupOfANameCounts)
{
    ModelSettingJsonEx& s = Read(kGuide);
    EXPECT_TRUE(s.HasEyeBlinkGroup());
    // The first EyeBlink group has two ids; merging the later group of the same name would give
    // three.
    ASSERT_EQ(s.EyeBlinkIdCount(), 2);
    EXPECT_EQ(s.EyeBlinkIdAt(1), InternName("ParamEyeROpen"));
    ASSERT_EQ(s.LipSyncIdCount(), 1);
    EXPECT_EQ(s.LipSyncIdAt(0), InternName("ParamMouthOpenY"));

    // A null entry among the groups has no name to compare and must be passed over without ending
    // the search.
    ModelSettingJsonEx& none = Read(R"({"Groups": [null, {"Name": "Other", "Ids": ["X"]}]})");
    EXPECT_FALSE(none.HasEyeBlinkGroup());
    EXPECT_EQ(none.EyeBlinkIdCount(), 0);
    EXPECT_EQ(none.EyeBlinkIdAt(0), nullptr);
}

TEST_F(ModelSettingJsonTest, HitAreasCarryTheirAdjustments)
{
    ModelSettingJsonEx& s = Read(kGuide);
    ASSERT_EQ(s.HitAreaCount(), 2);
    EXPECT_EQ(s.HitAreaIdAt(1), InternName("LanternBody"));
    EXPECT_STREQ(s.HitAreaNameAt(1), "Lantern");
    // An entry without adjustment keys gets scale 1 and offset 0, which leave the area as it is.
    const HitAreaAdjustment plain = s.HitAreaAdjustmentAt(0);
    EXPECT_FLOAT_EQ(plain.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(plain.offsetY, 0.0f);
    const HitAreaAdjustment lantern = s.HitAreaAdjustmentAt(1);
    EXPECT_FLOAT_EQ(lantern.scaleX, 1.4f);
    // Each key defaults by itself: ScaleX and OffsetY are given for the lantern, ScaleY is not.
    EXPECT_FLOAT_EQ(lantern.scaleY, 1.0f);
    EXPECT_FLOAT_EQ(lantern.offsetY, -3.0f);
}

TEST_F(ModelSettingJsonTest, TextureFolderIsThePathBeforeTheLastSlash)
{
    // The cut is at the last slash, so a/b/c.png keeps the inner one, and a name without a slash
    // has an empty folder.
    const std::pair<const char*, const char*> cases[] = {
        {"tex/body.png", "tex"}, {"a/b/c.png", "a/b"}, {"c.png", ""}};
    for (const auto& [name, folder] : cases) {
        ModelSettingJsonEx& s = Read(std::string(R"({"FileReferences": {"Textures": [")") + name + "\"]}}");
        EXPECT_STREQ(s.TextureFolder(), folder) << name;
    }
    EXPECT_STREQ(Read("{}").TextureFolder(), "");
}

TEST_F(ModelSettingJsonTest, WithoutFileReferencesThereIsNothingToLoad)
{
    ModelSettingJsonEx& s = Read(R"({"Version": 3, "Groups": []})");
    // The text does parse, so the defaults below come from the missing section and not from a
    // missing document.
    ASSERT_NE(s.Document(), nullptr);
    EXPECT_STREQ(s.MoldFileName(), "");
    EXPECT_EQ(s.TextureCount(), 0);
    EXPECT_EQ(s.ExpressionCount(), 0);
    EXPECT_EQ(s.MotionGroupCount(), 0);
    EXPECT_EQ(s.MotionGroupNameAt(0), nullptr);
}

TEST_F(ModelSettingJsonTest, AnUnparsableTextIsLoggedAndAnswersDefaults)
{
    // The text breaks off after the Mold key. The object is still built, without a document, and
    // each getter below has to cope with that.
    ModelSettingJsonEx& s = Read(R"({"FileReferences": {"Mold": )");
    EXPECT_EQ(s.Document(), nullptr);
    EXPECT_NE(FrameworkLogText().find("[FCT][E][FacetJsonHolder] Invalid Json document."), std::string::npos)
        << FrameworkLogText();
    EXPECT_STREQ(s.MoldFileName(), "");
    EXPECT_EQ(s.MotionCountOf("Idle"), 0);
    EXPECT_EQ(s.EyeBlinkIdCount(), 0);
    EXPECT_STREQ(s.UserDataFileName(), "");
}

}  // namespace
