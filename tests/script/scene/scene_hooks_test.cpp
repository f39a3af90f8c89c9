// The scene's parts joined at start-up: a scene voice moves a character's mouth, the scene reset
// ends the voices, sounds, back voices, links and choices, the fast-forward asks the backlog,
// the choices and the links whether it may skip, and back voices wake when it ends.
#include "script/scene/scene_hooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/startup.h"
#include "framework/recording_device.h"
#include "framework/scene_links.h"
#include "script/scene/back_voice.h"
#include "script/scene/backlog_view.h"
#include "script/scene/choice_menu.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_links.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_process.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_rig2d.h"
#include "script/scene/scene_sound.h"
#include "script/scene/fake_character.h"
#include "script/scene/scene_audio_test_support.h"

namespace {

// Checks the connections made by InstallSceneHooks by acting on one part of the scene and watching
// another: voices and mouths, the reset and everything it ends, the pause, and the questions the
// fast-forward asks. Sounds play through the captured device of the base fixture, while characters
// are fakes handed out by a replaced loader. The hooks are globals, saved before the installation
// and put back afterwards.
class SceneHooksTest : public SceneAudioTest
{
protected:
    void SetUp() override
    {
        SceneAudioTest::SetUp();
        // Taken before InstallSceneHooks overwrites them, so TearDown can bring back the earlier
        // set.
        savedReplay_ = ReplayHooks();
        Start();
        ComputeLetterbox(1280, 720);
        InstallSceneHooks();
        auto& link = rothmel::Rig2DLink();
        link.running = [] { return true; };
        link.load_model = [this](const std::u16string&, std::int32_t) -> rothmel::scene_model_t* {
            // The fixture owns the model and the scene gets a bare pointer, so TearDown clears the
            // scene while models_ is still alive.
            return models_.emplace_back(std::make_unique<FakeCharacter>()).get();
        };
        WriteWave("voice", "Ms0001", 1.0);
        WriteWave("voice", "Rb0001", 1.0);
        WriteWave("sound", "rain", 1.0);
    }
    void TearDown() override
    {
        ResetSceneLayer();
        SceneList().clear();
        ReplayHooks() = savedReplay_;
        SetChoiceMenuLimitSource(nullptr);
        Rig2DVoices() = Rig2DVoiceHooks{};
        rothmel::Rig2DLink() = rothmel::rig2d_link_t{};
        SceneAudioTest::TearDown();
    }

    SceneReplayHooks savedReplay_;
    std::vector<std::unique_ptr<FakeCharacter>> models_;
};

TEST_F(SceneHooksTest, APlayingSceneVoiceMovesTheGuidesMouth)
{
    // The cast holds because the replaced loader creates nothing but FakeCharacter.
    auto* guide = static_cast<FakeCharacter*>(CreateModelEntry(u"s_vevuzaz", 3, u"s_vevuzaz", 100));
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(PlayVoice(u"Ms0001", false), 1);
    // The mouth follows sound that plays in real time, so the update is repeated until it opens,
    // for at most two seconds.
    EXPECT_TRUE(audio_test::PumpUntil(
        [&] {
            UpdateLipSync();
            return guide->mouth > 0.0f;
        },
        std::chrono::seconds(2)));
    StopVoices();
    // The mouth is moved by this update, so stopping the voice needs one more call to show.
    UpdateLipSync();
    EXPECT_EQ(guide->mouth, 0.0f) << "the mouth closes with the voice";
}

TEST_F(SceneHooksTest, AResetEndsTheScenesVoicesSoundsBackVoicesLinksAndChoices)
{
    ASSERT_EQ(PlayVoice(u"Rb0001", false), 1);
    ScriptPlaySound(u"rain", u"shower", 100, 1);
    // Indexing creates the back voice if there is none with this number.
    BackVoices()[1].AddLine(u"Rb0001", 100);
    SceneLinks().links.push_back(SceneLink{u"lantern", 1, {}});
    GetChoiceState().shown = true;
    // Confirms that there is something to end; otherwise the empty lists below would prove
    // nothing.
    ASSERT_FALSE(PlayingVoices().empty());
    ASSERT_EQ(GetSceneSoundState().named_sounds.size(), 1u);

    ResetScene();
    EXPECT_TRUE(PlayingVoices().empty());
    EXPECT_TRUE(GetSceneSoundState().named_sounds.empty());
    EXPECT_EQ(FindSoundByName(u"shower"), nullptr);
    EXPECT_TRUE(BackVoices().empty());
    EXPECT_TRUE(SceneLinks().links.empty());
    EXPECT_FALSE(GetChoiceState().shown);
}

TEST_F(SceneHooksTest, APauseHoldsTheLoopingSoundsAndSilencesTheVoicesUntilTheGameRunsAgain)
{
    using platform::audio::DSBSTATUS_LOOPING;
    using platform::audio::DSBSTATUS_PLAYING;
    ASSERT_EQ(PlayVoice(u"Rb0001", false), 1);
    ScriptPlaySound(u"rain", u"shower", 100, 1);
    DSSound* shower = FindSoundByName(u"shower");
    ASSERT_NE(shower, nullptr);
    ASSERT_TRUE(ReplayHooks().pause_scene_sounds);

    // The pause treats the two kinds differently: a looping sound keeps its object and name, a
    // voice is dropped.
    ReplayHooks().pause_scene_sounds(true);
    EXPECT_EQ(shower->GetStatus() & DSBSTATUS_PLAYING, 0u);
    EXPECT_EQ(FindSoundByName(u"shower"), shower) << "paused, not stopped for good";
    EXPECT_TRUE(PlayingVoices().empty());

    ReplayHooks().pause_scene_sounds(false);
    // Both bits are needed: the sound must run again and still loop, not play out once.
    EXPECT_EQ(shower->GetStatus() & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_TRUE(PlayingVoices().empty()) << "a voice cut by the pause does not come back";
}

TEST_F(SceneHooksTest, TheFastForwardSeesWhatHoldsTheScene)
{
    const SceneReplayHooks& hooks = ReplayHooks();
    const struct {
        const char* what;
        void (*hold)(bool on);
        // Refers to the installed hook itself, so the row tests what the fast-forward will call.
        const std::function<bool()>& asks;
    } cases[] = {
        {"a choice", [](bool on) { GetChoiceState().shown = on; }, hooks.choice_shown},
        {"a link choice", [](bool on) { SceneLinks().choiceActive = on ? 1 : 0; }, hooks.link_choice_active},
        {"the backlog", [](bool on) { on ? OpenBacklog(false) : ResetBacklog(); }, hooks.backlog_open},
        {"a voice", [](bool on) { on ? void(PlayVoice(u"Rb0001", false)) : StopVoices(); }, hooks.voices_playing},
    };
    for (const auto& c : cases) {
        // Calling an empty std::function throws, so a missing hook is reported by name first.
        ASSERT_TRUE(c.asks) << c.what;
        c.hold(true);
        EXPECT_TRUE(c.asks()) << c.what;
        // Each hold is released before the next row, and the answer has to follow the change both
        // ways.
        c.hold(false);
        EXPECT_FALSE(c.asks()) << c.what;
    }
}

TEST_F(SceneHooksTest, OpeningTheBacklogUnhoversTheLinkAndHushesVoicesUnderVoiceSkip)
{
    rothmel::test::recording_device_t device;
    ASSERT_EQ(CreateColorLayer(u"door", 0xFFFFFFFF, 1, 100, 100), D3D_OK);
    CLayer* door = FindLayer(u"door");
    // The same steps run with the setting off and on; the link loses its light in both rounds, the
    // voice falls silent in the second alone.
    for (const std::int32_t voiceSkip : {0, 1}) {
        mainSettings.VoiceSkip = voiceSkip;
        SetLink(u"door", 1, {});
        StartLink(false, u"", u"");
        HoverLink(0);
        // The hovered index is set by hand, so the -1 below shows that opening the backlog cleared
        // it.
        SceneLinks().hovered = 0;
        ASSERT_FLOAT_EQ(door->highlightFactors[0], kLinkLit);
        ASSERT_EQ(PlayVoice(u"Rb0001", false), 1);
        OpenBacklog(false);
        EXPECT_FLOAT_EQ(door->highlightFactors[0], kLinkUnlit);
        EXPECT_EQ(SceneLinks().hovered, -1);
        EXPECT_EQ(PlayingVoices().empty(), voiceSkip != 0) << "VoiceSkip " << voiceSkip;
        // Backlog, voice and link are undone here, since the second round starts in the same
        // scene.
        ResetBacklog();
        StopVoices();
        ResetSceneLinks();
    }
}

TEST_F(SceneHooksTest, AFastStepHidesTheWindowItsPageWaitedIn)
{
    MessageWindowRecord& window = GetMessageWindows().Current();
    // Sets up by hand a window whose page waits for a click; a fast step has to end that wait
    // without one.
    window.state = 2;
    window.page_lines = 1;
    SceneState.click_wait = true;
    StepSceneFast();
    EXPECT_NE(window.state, 2);
    // -1 marks that no page is left in the window.
    EXPECT_EQ(window.page_lines, -1);
}

TEST_F(SceneHooksTest, BackVoicesWithLinesWakeWhenTheReplayEnds)
{
    BackVoices()[1].AddLine(u"Rb0001", 100);
    // Creates a second back voice without lines, to compare with the first.
    BackVoices()[2];
    ReplayHooks().wake_back_voices();
    EXPECT_TRUE(BackVoices()[1].active);
    EXPECT_FALSE(BackVoices()[2].active) << "a back voice without lines stays at rest";
}

}  // namespace
