// Rig2D characters of the scene on a fake model: the mouths that follow their voices, the eyes
// that follow the cursor and fade out, touch and idle reactions, and the commands that make them.
#include <limits>
#include <map>
#include <set>

#include "app/shell_services.h"
#include "app/startup.h"
#include "base/random.h"
#include "framework/scene_links.h"
#include "platform/codepage.h"
#include "script/scene/anime_page.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_rig2d.h"
#include "script/scene/scene_stage_api.h"
#include "script/scene/fake_character.h"
#include "script/script_test_support.h"

namespace {

// Replaces the voice, Rig2D and menu hooks with lambdas that record calls in the vectors below, so
// a test can read what the scene asked for. The scene list holds plain pointers to the fake
// characters, while models_ owns them until the fixture is destroyed.
class SceneRig2DTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Start();
        ComputeLetterbox(1280, 720);
        LastEntryName().clear();
        // The lambda returns a copy of voices_ as it is at the call, so a test changes what is
        // heard by assigning voices_ before the next update.
        Rig2DVoices().playingVoices = [this] { return voices_; };
        Rig2DVoices().playVoice = [this](std::u16string_view name) { played_.emplace_back(name); };
        auto& link = rothmel::Rig2DLink();
        link.running = [] { return true; };
        // The pointer handed out stays valid when models_ grows, because growth moves the
        // unique_ptrs and not the characters they own.
        link.load_model = [this](const std::u16string& file, std::int32_t) -> rothmel::scene_model_t* {
            files_.push_back(file);
            return models_.emplace_back(std::make_unique<FakeCharacter>()).get();
        };
        // Gives a new fake without looking at the source model and without adding to files_, so a
        // copy leaves no trace of a file load.
        link.copy_model = [this](rothmel::scene_model_t*, std::int32_t) -> rothmel::scene_model_t* {
            return models_.emplace_back(std::make_unique<FakeCharacter>()).get();
        };
        rothmel::app::ShellServices().menus.set_me_flag = [this](const std::u16string& name) { seen_.push_back(name); };
    }
    void TearDown() override
    {
        // The stage and the list are emptied while models_ still owns the characters they point
        // to. The hooks go next, because their lambdas capture this fixture and must not outlive
        // it.
        ResetSceneStage();
        SceneList().clear();
        Rig2DVoices() = Rig2DVoiceHooks{};
        rothmel::Rig2DLink() = rothmel::rig2d_link_t{};
        rothmel::app::ShellServices().menus.set_me_flag = {};
        ScriptTest::TearDown();
    }
    // The cast holds because both model hooks create nothing but FakeCharacter. The check is an
    // EXPECT, since ASSERT cannot be used in a function that returns a value, so a failed creation
    // still returns null to the caller.
    FakeCharacter* Character(const std::u16string& name, std::int32_t kind)
    {
        auto* model = static_cast<FakeCharacter*>(CreateModelEntry(name, kind, name, 100));
        EXPECT_NE(model, nullptr);
        return model;
    }

    std::vector<VoiceLevel> voices_;
    std::vector<std::u16string> played_;
    std::vector<std::u16string> files_;
    std::vector<std::u16string> seen_;
    std::vector<std::unique_ptr<FakeCharacter>> models_;
};

struct LipCase {
    const char16_t* entry;
    std::int32_t kind;
    const char16_t* voice;
    bool playing;
    float mouth;
};

TEST_F(SceneRig2DTest, MsVoicesMoveTheMouthsOfTheGuideStandsAndOfBackgroundCharacters)
{
    const LipCase cases[] = {
        {u"s_vevuzaz", 3, u"Ms_0001", true, 0.5f},
        {u"S_VEVUZAZ2", 3, u"ms_0001", true, 0.5f},  // names compare without regard to case
        {u"BG", kEntryBackgroundModel, u"Ms_0001", true, 0.5f},
        {u"s_mia", 3, u"Ms_0001", true, 0.0f},       // another character's stand
        {u"s_vevuzaz", 3, u"Mi_0001", true, 0.0f},   // another character's voice
        {u"s_vevuzaz", 3, u"Ms_0001", false, 0.0f},  // a voice that has ended
        {u"s_vevuzaz", 3, u"", true, 0.0f},
    };
    for (const LipCase& c : cases) {
        // Leaves one entry per case. The characters of earlier cases stay alive in models_ but are
        // no longer in the scene.
        SceneList().clear();
        FakeCharacter* model = Character(c.entry, c.kind);
        voices_ = {VoiceLevel{c.voice, c.playing, 0.5f}};
        UpdateLipSync();
        // The message narrows the first two characters of the entry name, which works because the
        // shortest name, BG, has exactly two.
        EXPECT_NEAR(model->mouth, c.mouth, 1e-3) << std::string(c.entry, c.entry + 2);
    }
}

TEST_F(SceneRig2DTest, TheMouthFollowsTheFirstVoiceAndStopsWithoutOne)
{
    FakeCharacter* model = Character(u"s_vevuzaz", 3);
    // The first voice belongs to another character and is passed over. Of the two that match, the
    // earlier one at 1.0 must win; taking the last would give about 0.01.
    voices_ = {VoiceLevel{u"Mi_1", true, 1.0f}, VoiceLevel{u"Ms_1", true, 1.0f}, VoiceLevel{u"Ms_2", true, 0.01f}};
    PageHooks().updateLipSync();  // the page step runs the lip sync
    EXPECT_FLOAT_EQ(model->mouth, 1.0f);
    voices_.clear();
    UpdateLipSync();
    EXPECT_FLOAT_EQ(model->mouth, 0.0f);
    model->lipSync = false;
    // A value the voice levels used here would not produce, so finding it unchanged shows that a
    // model with lip sync off is not written to at all, not even with 0.
    model->mouth = -1.0f;
    voices_ = {VoiceLevel{u"Ms_1", true, 1.0f}};
    UpdateLipSync();
    EXPECT_FLOAT_EQ(model->mouth, -1.0f);
}

TEST_F(SceneRig2DTest, EyesFollowTheCursorAndFadeEightSecondsAfterTheLastInput)
{
    FakeCharacter* model = Character(u"s_vevuzaz", 3);
    EXPECT_EQ(Eval("_r2d_eyes(true, 's_vevuzaz') return 'ok'"), "ok");
    // The top right corner of the screen, which is (1, 1) for the eyes: screen y grows downwards
    // while the look direction grows upwards.
    StagePointer pointer{1280.0f, 0.0f, false, true, true};
    UpdateRig2DReactions(1.0 / 60.0, pointer);
    EXPECT_FLOAT_EQ(model->weight, 0.4f);
    EXPECT_NEAR(model->look.x, 0.3f, 1e-4);  // 0.3 of the way to (1, 1)
    EXPECT_NEAR(model->look.y, 0.3f, 1e-4);
    pointer.busy = false;
    struct Step {
        double dt;
        float weight;
    };
    // The times add up to 2, 3, 5.5 and 8 seconds without input. The weight is still full at 3 and
    // half at 5.5, which fits a linear fade from 3 to 8 seconds: 0.4 * (8 - 5.5) / 5 = 0.2.
    const Step steps[] = {{2.0, 0.4f}, {1.0, 0.4f}, {2.5, 0.2f}, {2.5, 0.0f}};
    for (const Step& step : steps) {
        UpdateRig2DReactions(step.dt, pointer);
        EXPECT_NEAR(model->weight, step.weight, 1e-5) << step.dt;
    }
    EXPECT_NEAR(model->look.x, 0.0f, 1e-5);  // back to the centre once the time is up
    // With a motion playing, the entry's timer reads 0 after the update even though the pointer is
    // busy.
    model->playing = "wave";
    pointer.busy = true;
    UpdateRig2DReactions(0.1, pointer);
    EXPECT_DOUBLE_EQ(Rig2DReactions()[0].timer, 0.0);
}

TEST_F(SceneRig2DTest, TouchesPlayOneVoiceOfTheListAndTheMotion)
{
    FakeCharacter* model = Character(u"s_vevuzaz", 3);
    // The voice list mixes a comma, a space and a slash, and all three separate names, so it
    // splits into four voices.
    Eval("_r2d_touch('Head', 'tap', 'Ms_a,Ms_b Ms_c/Ms_d', 's_vevuzaz')");
    ASSERT_EQ(Rig2DReactions().size(), 1u);
    EXPECT_EQ(SplitVoiceList(Rig2DReactions()[0].voices).size(), 4u);
    const StagePointer onHead{640.0f, 140.0f, true, true, true};
    // A fixed generator state makes the 200 picks the same on each run. An even spread would be 50
    // per voice, so the bound of 20 catches a voice that is hardly ever chosen.
    xorshift128State = {1, 2, 3, 4};
    std::map<std::u16string, int> counts;
    for (int i = 0; i < 200; ++i) {
        UpdateRig2DReactions(0.016, onHead);
        // Stops the test before back() is read from an empty list, and checks that one click plays
        // exactly one voice.
        ASSERT_EQ(played_.size(), static_cast<std::size_t>(i + 1));
        ++counts[played_.back()];
    }
    EXPECT_EQ(counts.size(), 4u);
    for (const auto& [name, count] : counts)
        EXPECT_GT(count, 20) << std::string(name.begin(), name.end());
    EXPECT_EQ(model->randomGroups.size(), 200u);
    EXPECT_EQ(model->randomGroups.front(), "tap");
    EXPECT_EQ(model->fadesReset, 200);
    EXPECT_EQ(model->idleMarksCleared, 200);

    played_.clear();
    UpdateRig2DReactions(0.016, StagePointer{700.0f, 140.0f, true, true, true});   // off the head
    UpdateRig2DReactions(0.016, StagePointer{640.0f, 140.0f, false, true, true});  // no click
    UpdateRig2DReactions(0.016, StagePointer{640.0f, 140.0f, true, true, false});  // outside the scene
    // Set by hand because the fake does not become busy when a motion is started on it; the 200
    // clicks above were all answered for that reason.
    model->playing = "tap";
    UpdateRig2DReactions(0.016, onHead);                                           // busy with a motion
    EXPECT_TRUE(played_.empty());
}

TEST_F(SceneRig2DTest, IdleReactionsWaitForRestAndAnEmptyVoiceListPlaysNone)
{
    FakeCharacter* model = Character(u"s_vevuzaz", 3);
    AddIdleReaction(u"s_vevuzaz", "yawn", u"", 2.0);
    const StagePointer resting;
    StagePointer busy;
    busy.busy = true;
    // The wait is 2 seconds. 1.5 pass, the busy update starts the wait again, and the next 1.5
    // leave 0.5, so nothing has played yet. The following 1.0 runs it out.
    UpdateRig2DReactions(1.5, resting);
    UpdateRig2DReactions(1.0, busy);
    UpdateRig2DReactions(1.5, resting);
    EXPECT_TRUE(model->randomGroups.empty());
    UpdateRig2DReactions(1.0, resting);
    EXPECT_EQ(model->randomGroups, std::vector<std::string>{"yawn"});
    EXPECT_TRUE(played_.empty());
    // The wait restarts at its full length. The 0.5 seconds by which the last step overshot are
    // not carried over, which would have left 1.5.
    EXPECT_DOUBLE_EQ(Rig2DReactions()[0].remaining, 2.0);

    SceneList().clear();
    // Reactions whose character has left the scene are dropped by the next update, not by clearing
    // the list itself.
    UpdateRig2DReactions(0.1, resting);
    EXPECT_TRUE(Rig2DReactions().empty());
}

TEST_F(SceneRig2DTest, ReactionFieldsAreBoundedCopiesThatKeepWholeCharacters)
{
    const std::string longArea(40, 'a');
    std::u16string voices(62, u'v');
    // The pair takes two units after the 62 letters. Only one of them would fit, so the whole pair
    // is left out and 62 units remain.
    voices += u"\U0001F3B5";  // a pair that would straddle the end
    AddTouchReaction(u"s_x", longArea, "group", voices);
    const Rig2DReaction& reaction = Rig2DReactions().back();
    EXPECT_EQ(reaction.hitArea.size(), kReactionNameBytes);
    EXPECT_EQ(reaction.voices.size(), 62u);
    EXPECT_EQ(CutWide(u"ab\U0001F3B5", 4), u"ab\U0001F3B5");
    // Three units would end in the middle of the pair, so the cut falls back to two.
    EXPECT_EQ(CutWide(u"ab\U0001F3B5", 3), u"ab");
}

TEST_F(SceneRig2DTest, CommandsMakeCharactersAndStartTheirMotionsAndExpressions)
{
    // An empty layer name makes the entry BG, and the order of -1 is stored as 0.
    Eval("_r2d_layer('guide', '', -1)");
    ASSERT_NE(FindModel(u"BG"), nullptr);
    EXPECT_EQ(SceneList().front().order, 0);
    EXPECT_NE(files_.back().find(u"guide\\guide"), std::u16string::npos);
    EXPECT_EQ(seen_.back(), u"guide");
    Eval("_r2d_layer('#', 'twin', 5)");
    EXPECT_NE(FindModel(u"twin"), nullptr);
    EXPECT_EQ(LastEntryName(), u"twin");

    auto* guide = static_cast<FakeCharacter*>(FindModel(u"BG"));
    // Set beforehand so that the check below can tell that the motion and expression commands
    // clear it.
    guide->drawn = true;
    // The option 2.9 loses its fraction and arrives as 2.
    Eval("_r2d_motion('wave', 'BG', 2.9) _r2d_express('smile', 'BG')");
    EXPECT_EQ(guide->motions, std::vector<std::u16string>{u"wave"});
    EXPECT_EQ(guide->lastOption, 2);
    EXPECT_EQ(guide->expression, "smile");
    EXPECT_FALSE(guide->drawn);
    EXPECT_EQ(seen_.back(), u"BG_smile");
    Eval("_r2d_motion('wave', 'BG', QuietNaN)");  // the int kind's NaN
    EXPECT_EQ(guide->lastOption, std::numeric_limits<std::int32_t>::min());
    // A layer that does not exist is passed over without a script error, so the rest of the script
    // still runs.
    EXPECT_EQ(Eval("_r2d_motion('wave', 'nobody', 0) return 'ok'"), "ok");
    for (const char* bad : {"_r2d_eyes(1)", "_r2d_eyes(true, 's', 3)", "_r2d_touch(1)", "_r2d_layer('a')",
                            "_r2d_motion('a', 'b')", "_r2d_express({}, 2)"})
        EXPECT_NE(Eval(bad).find("error in function '_r2d_"), std::string::npos) << bad;
}

}  // namespace

namespace {

TEST_F(SceneRig2DTest, SpeedLipSyncAndMemoReachTheLayersModel)
{
    FakeCharacter* model = Character(u"guide", 3);
    // Three UTF-8 bytes for one character. The command converts to the thread's code page, and in
    // 932 the same character is the two bytes expected below.
    model->memo = "\xE6\x97\xA5";
    rothmel::platform::SetThreadCodePage(932);
    EXPECT_EQ(Eval("return _r2d_motion_memo('wave', 'guide')"), "\x93\xFA");
    // Puts the code page back before the other checks. The check above is an EXPECT, so this line
    // is reached even when it fails.
    rothmel::platform::SetThreadCodePage(0);
    // Pins the result for an absent layer as a string and not nil, so a script can join it to
    // other text without a test.
    EXPECT_EQ(Eval("return type(_r2d_motion_memo('wave', 'nobody'))"), "string");
    EXPECT_EQ(Eval("return _r2d_motion_memo('wave', 'nobody')"), "");
    Eval("_r2d_speed(2.5, 'guide') _r2d_lipsync(false, 'guide')");
    EXPECT_EQ(model->speed, 2.5);
    EXPECT_FALSE(model->lipSync);
    // A speed that is no number is ignored, and the 2.5 set before stays.
    Eval("_r2d_speed(QuietNaN, 'guide')");
    EXPECT_EQ(model->speed, 2.5);
}

TEST_F(SceneRig2DTest, TheStarLayerSetsOnlyTheDefaultSpeed)
{
    FakeCharacter* model = Character(u"guide", 3);
    // The star changes the speed that later models start with. The model already in the scene
    // keeps 1.0, and the one made below starts at 0.5.
    Eval("_r2d_speed(0.5, '*')");
    EXPECT_EQ(model->speed, 1.0);
    Eval("_r2d_layer('guide', 'later', 2)");
    EXPECT_EQ(static_cast<FakeCharacter*>(FindModel(u"later"))->speed, 0.5);
    // Puts the default back to 1 here, without relying on TearDown, so that models of later tests
    // do not start at half speed.
    Eval("_r2d_speed(1, '*')");
}

TEST_F(SceneRig2DTest, FreeMotionAppendsAnIdleEntry)
{
    Character(u"guide", 3);
    // The arguments are the wait in seconds, the motion group, the voices and the layer. The wait
    // starts full, so remaining equals duration.
    Eval("_r2d_free(4, 'idle', 'v1 v2', 'guide')");
    ASSERT_EQ(Rig2DReactions().size(), 1u);
    const Rig2DReaction& reaction = Rig2DReactions().front();
    EXPECT_EQ(reaction.kind, kReactionIdle);
    EXPECT_EQ(reaction.model, u"guide");
    EXPECT_EQ(reaction.motionGroup, "idle");
    EXPECT_EQ(reaction.duration, 4.0);
    EXPECT_EQ(reaction.remaining, 4.0);
}

}  // namespace
