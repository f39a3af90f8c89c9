// The music, sound, voice and movie commands as scripts call them: music by number through the
// music window, named looping sounds, voices recorded for the message, what a replay records,
// and the argument checks.
#include <gtest/gtest.h>

#include <chrono>

#include "script/scene/back_voice.h"
#include "script/scene/message_record.h"
#include "script/scene/scene_hooks.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_sound.h"
#include "script/host/script_variables.h"
#include "script/scene/scene_audio_test_support.h"
#include "sound/music_stream.h"
#include "sound/volume_limiter.h"

namespace {

// Adds the music window and two wave files, rain and Rb0001, to the audio fixture. The sound state
// is shared by the whole program, so it is emptied both before and after each test.
class SceneSoundApiTest : public SceneAudioTest
{
protected:
    void SetUp() override
    {
        SceneAudioTest::SetUp();
        savedMusicLevel_ = musicLevel;
        // A level below the maximum makes the share visible: music at 50 percent must aim at 4000,
        // which a calculation that ignores the level would miss.
        musicLevel = 8000;
        Start();
        // A fatal failure in SetUp keeps the test body from running, so no music test goes on
        // without its window.
        ASSERT_NE(CreateMusicWindow(window_), nullptr);
        music_paused = 0;
        GetSceneSoundState() = SceneSoundState{};
        WriteWave("sound", "rain", 1.0);
        WriteWave("voice", "Rb0001", 0.5);
    }
    void TearDown() override
    {
        // The music window goes first and the base class last, so the audio that the base set up
        // is still there while the window closes.
        DestroyMusicWindow();
        GetSceneSoundState() = SceneSoundState{};
        musicLevel = savedMusicLevel_;
        SceneAudioTest::TearDown();
    }

    // Number 1 with part "a" gives bgm01a. The zero is fixed text, so the helper suits the numbers
    // 1 to 9; 10 would give bgm010.
    void Piece(int number, const char* part, double seconds)
    {
        WriteWave("music", "bgm0" + std::to_string(number) + part, seconds);
    }
    std::int32_t savedMusicLevel_ = 0;

    static bool MusicPlaying()
    {
        // Music starts some time after the command, so messages are pumped until it plays. After
        // two seconds without music the result is false.
        return audio_test::PumpUntil([] { return music_playing != 0; }, std::chrono::seconds(2));
    }
};

TEST_F(SceneSoundApiTest, MusicPlaysByNumberInTheScriptsModeOnce)
{
    Piece(1, "a", 0.5);
    Piece(1, "b", 0.5);
    // The arguments are the number, the mode and the volume in percent. The script variable
    // MusicNo follows the number at once.
    EXPECT_EQ(Eval("_playmusic(1, 2, 50) return GetVar('MusicNo')"), "1");
    ASSERT_TRUE(MusicPlaying());
    EXPECT_EQ(music_mode, 2);
    // The target checked next is 50 percent of this value, 8000 * 50 / 100 = 4000, so the test
    // stops here if the basis is different.
    ASSERT_EQ(GetEffectiveVolume(), 8000);
    EXPECT_EQ(music_target, 4000);
    EXPECT_NE(GetMusicName().find(u"bgm01"), std::u16string::npos);

    Eval("_playmusic(1, 1, 100)");
    EXPECT_EQ(music_mode, 2) << "the number already playing does nothing";
    // The flag counts for one call: the same number now plays again in the new mode, and the flag
    // is off afterwards.
    GetSceneSoundState().force_music = true;
    Eval("_playmusic(1, 1, 100)");
    ASSERT_TRUE(MusicPlaying());
    EXPECT_EQ(music_mode, 1) << "a forced restart plays it again";
    EXPECT_FALSE(GetSceneSoundState().force_music);

    EXPECT_EQ(Eval("_stopmusic() return GetVar('MusicNo')"), "0");
    EXPECT_EQ(music_playing, 0);
}

TEST_F(SceneSoundApiTest, AReplayRecordsMusicInsteadOfPlaying)
{
    Piece(2, "a", 0.5);
    SceneState.replaying = true;
    Eval("_playmusic(2, 1, 80)");
    // Changes the volume of the recorded music from 80 to 40. Nothing is playing yet, so the
    // record is the only place where the change can be kept.
    Eval("_volume(40, 1)");
    EXPECT_EQ(GetVar("MusicNo"), 2);
    EXPECT_EQ(GetSceneSoundState().pending_music.number, 2);
    EXPECT_EQ(GetSceneSoundState().pending_music.parameter, 1);
    EXPECT_EQ(GetSceneSoundState().pending_music.volume, 40);
    EXPECT_EQ(music_playing, 0);
    Eval("_stopmusic()");
    // Number 0 in the record stands for a stop asked for during the replay.
    EXPECT_EQ(GetSceneSoundState().pending_music.number, 0);
    EXPECT_EQ(GetVar("MusicNo"), 0);
}

TEST_F(SceneSoundApiTest, AFastForwardEndsWithTheMusicAndLoopingSoundsItAskedFor)
{
    Piece(2, "a", 0.5);
    InstallSceneHooks();
    // The hooks are called by hand in this test, after replaying is switched off, in the place of
    // the replay's own end.
    const SceneReplayHooks& hooks = ReplayHooks();
    SceneState.replaying = true;
    Eval("_playmusic(2, 1, 80) _playsound('rain', 'shower', 100, 1)");
    SceneState.replaying = false;
    hooks.start_recorded_music();
    ASSERT_TRUE(MusicPlaying()) << "the replay wrote MusicNo, yet its music starts";
    EXPECT_EQ(GetVar("MusicNo"), 2);
    hooks.restart_loop_sounds();
    ASSERT_EQ(GetSceneSoundState().named_sounds.size(), 1u);
    DSSound* sound = FindSoundByName(u"shower");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(GetSceneSoundState().named_sounds[0].sound, sound);
    // The status bit tells a looping sound from one that was merely started and is still running.
    EXPECT_NE(sound->GetStatus() & platform::audio::DSBSTATUS_LOOPING, 0u);

    // A skip over pages without a music command leaves the scene's music playing.
    SceneState.replaying = true;
    SceneState.replaying = false;
    hooks.start_recorded_music();
    EXPECT_NE(music_playing, 0);
    SceneState.replaying = true;
    Eval("_stopmusic()");
    SceneState.replaying = false;
    // The stop recorded in the replay has taken effect once this hook has run, unlike the skip
    // above, which recorded nothing and left the music alone.
    hooks.start_recorded_music();
    EXPECT_EQ(music_playing, 0);
    // The hooks are global and would otherwise stay installed for the tests that follow.
    ReplayHooks() = SceneReplayHooks{};
}

TEST_F(SceneSoundApiTest, ANegativeLoopLoopsANamedSound)
{
    // The loop argument counts as set when it is not 0, so -1 loops just as 1 does.
    Eval("_playsound('rain', 'shower', 100, -1)");
    ASSERT_EQ(GetSceneSoundState().named_sounds.size(), 1u);
    DSSound* sound = FindSoundByName(u"shower");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(GetSceneSoundState().named_sounds[0].sound, sound);
    EXPECT_NE(sound->GetStatus() & platform::audio::DSBSTATUS_LOOPING, 0u);

    Eval("_playsound('rain', '', 100, -1)");
    EXPECT_EQ(GetSceneSoundState().named_sounds.size(), 1u) << "without a name it plays once";
}

TEST_F(SceneSoundApiTest, ANameReplacesItsSoundAndStopsIt)
{
    Eval("_playsound('rain', 'shower', 100, 1)");
    Eval("_playsound('rain', 'shower', 60, 1)");
    ASSERT_EQ(GetSceneSoundState().named_sounds.size(), 1u);
    // One entry with the volume of the second call shows that the old sound was replaced and not
    // merely joined by another.
    EXPECT_EQ(GetSceneSoundState().named_sounds[0].volume, 60);
    Eval("_playsound('rain', 'drops', 100, 1)");
    Eval("_stopsound('shower')");
    EXPECT_EQ(FindSoundByName(u"shower"), nullptr);
    ASSERT_EQ(GetSceneSoundState().named_sounds.size(), 1u);
    // With nil in place of a name all named sounds stop, here the remaining one, drops.
    Eval("_stopsound(nil)");
    EXPECT_EQ(FindSoundByName(u"drops"), nullptr);
    EXPECT_TRUE(GetSceneSoundState().named_sounds.empty());
}

TEST_F(SceneSoundApiTest, FadesReachTheirShareOfTheLevel)
{
    // Two different levels show that each fade uses its own: 50 percent of 8000 is 4000 for the
    // sound, and 50 percent of 6000 is 3000 for the voice.
    soundEffectLevel = 8000;
    voiceLevel = 6000;
    Eval("_playsound('rain', 'shower', 100, 1)");
    ASSERT_EQ(Eval("return _playvoice('Rb0001')"), "true");
    // The name in the middle belongs to no sound. Its fade is passed over and the voice fade after
    // it still runs.
    Eval("_fadesound('shower', 50, 0.1) _fadesound('nothing', 50, 0.1) _fadevoice(50, 0.1)");
    // The entry takes the target volume at once, before the fade of 0.1 seconds has run.
    EXPECT_EQ(GetSceneSoundState().named_sounds[0].volume, 50);
    DSSound* sound = FindSoundByName(u"shower");
    DSSound* voice = PlayingVoices().front();
    // Buffer volumes go from -10000 for silence up to 0, so the levels 4000 and 3000 appear as
    // -6000 and -7000.
    EXPECT_TRUE(audio_test::PumpUntil([&] { return sound->volume == 4000 - 10000 && voice->volume == 3000 - 10000; },
                                      std::chrono::seconds(2)))
        << sound->volume << " " << voice->volume;
}

TEST_F(SceneSoundApiTest, AReplayStartsOnlyLoopingSounds)
{
    SceneState.replaying = true;
    // A sound that plays once would be heard out of its moment after a replay, so it is left out,
    // while the looping one is started.
    Eval("_playsound('rain', 'once', 100, 0)");
    Eval("_playsound('rain', 'loop', 100, 1)");
    EXPECT_EQ(FindSoundByName(u"once"), nullptr);
    EXPECT_NE(FindSoundByName(u"loop"), nullptr);
}

TEST_F(SceneSoundApiTest, SoundEffectsOffPlayNothing)
{
    soundEffectLevel = 0;
    // At level 0 the sound is not even created, and no named entry is left that a later command
    // could find.
    Eval("_playsound('rain', 'shower', 100, 1)");
    EXPECT_EQ(FindSoundByName(u"shower"), nullptr);
    EXPECT_TRUE(GetSceneSoundState().named_sounds.empty());
}

TEST_F(SceneSoundApiTest, BadSoundFilesAreLoggedAndSkipped)
{
    // The backslashes are escaped twice, for C++ and for the script, so the command receives
    // single ones. The path climbs out of the sound folder and must be treated like a missing
    // file.
    for (const char* file : {"missing", "..\\\\..\\\\etc\\\\passwd"}) {
        Eval(std::string("_playsound('") + file + "', 'bad', 100, 1)");
        EXPECT_EQ(FindSoundByName(u"bad"), nullptr) << file;
        EXPECT_TRUE(GetSceneSoundState().named_sounds.empty()) << file;
        EXPECT_FALSE(TakeLog().empty()) << file;
    }
}

TEST_F(SceneSoundApiTest, VoicesAreRecordedForTheMessageAndPlayed)
{
    ClearMessageRecord(GetSceneTextState().current);
    EXPECT_EQ(Eval("return _playvoice('Rb0001')"), "true");
    EXPECT_EQ(PlayingVoices().size(), 1u);
    // There is no file for this voice, so the command returns false, yet the name is still
    // recorded for the message.
    EXPECT_EQ(Eval("return _playvoice('Rb9999', false)"), "false");
    const std::vector<std::u16string> expected = {u"Rb0001", u"Rb9999"};
    EXPECT_EQ(GetSceneTextState().current.voices, expected);
    EXPECT_EQ(Eval("return _getvoicevolume('Rb0001')"), "100");
    EXPECT_EQ(Eval("return _is_onceplayvoice('Rb0001')"), "true");
    EXPECT_EQ(Eval("_stopvoice() return _getvoicetime('*')"), "0");
    EXPECT_TRUE(PlayingVoices().empty());
    ClearMessageRecord(GetSceneTextState().current);
}

TEST_F(SceneSoundApiTest, AForcedVoicePlaysWhileSkipping)
{
    SceneState.skipping = true;
    // The result is true although nothing is heard, so a script cannot tell a skipped voice from a
    // played one by it.
    EXPECT_EQ(Eval("return _playvoice('Rb0001', false)"), "true");
    EXPECT_TRUE(PlayingVoices().empty()) << "skipped over";
    EXPECT_EQ(Eval("return _playvoice('Rb0001', true)"), "true");
    EXPECT_EQ(PlayingVoices().size(), 1u);
    // Forcing one voice does not end the skipping.
    EXPECT_TRUE(SceneState.skipping);
}

TEST_F(SceneSoundApiTest, AReplayPlaysNoVoice)
{
    SceneState.replaying = true;
    // Outside a replay this name gives false because it has no file. True here shows that the file
    // is not needed while replaying.
    EXPECT_EQ(Eval("return _playvoice('Rb9999')"), "true");
    EXPECT_TRUE(PlayingVoices().empty());
    Eval("_backvoice(1, false, false, 'La0001', 100)");
    EXPECT_FALSE(BackVoices().at(1).active) << "the replay's end activates it";
    // The line is kept although the voice is inactive, so there is something to play once it is
    // activated.
    EXPECT_EQ(BackVoices().at(1).Lines().size(), 1u);
}

TEST_F(SceneSoundApiTest, AMovieClearsTheSceneAndReturnsFalse)
{
    EXPECT_EQ(Eval("return _playmovie('intro')"), "false");
    EXPECT_EQ(Eval("return _waitmovie()"), "false");
    // Stopping without a movie is no error, and the script goes on to its return.
    EXPECT_EQ(Eval("_stopmovie() return 1"), "1");
}

struct ArgumentCase {
    const char* call;
    const char* function;
};

// Joins the audio fixture with the parameter interface, so each case runs with its own complete
// setup.
class SceneSoundArgumentTest : public SceneSoundApiTest, public ::testing::WithParamInterface<ArgumentCase>
{
};

TEST_P(SceneSoundArgumentTest, WrongArgumentsNameTheCommand)
{
    const std::string result = Eval(GetParam().call);
    // The closing quote and the full stop are part of the search, so a command whose name merely
    // begins the same way does not match.
    EXPECT_NE(result.find(std::string("error in function '") + GetParam().function + "'."), std::string::npos)
        << result;
}

// The cases mix too few arguments, too many, as in _stopmusic(1), and values of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneSoundArgumentTest,
    ::testing::Values(ArgumentCase{"_playmusic(1, 2)", "_playmusic"}, ArgumentCase{"_stopmusic(1)", "_stopmusic"},
                      ArgumentCase{"_volume('loud', 1)", "_volume"},
                      ArgumentCase{"_playsound('rain', 'shower', 100)", "_playsound"},
                      ArgumentCase{"_stopsound({})", "_stopsound"},
                      ArgumentCase{"_fadesound('shower', 50)", "_fadesound"},
                      ArgumentCase{"_fadevoice(50, 'slowly')", "_fadevoice"},
                      ArgumentCase{"_playvoice('Rb0001', 1)", "_playvoice"},
                      ArgumentCase{"_getvoicetime({})", "_getvoicetime"},
                      ArgumentCase{"_backvoice(1, false, false, 'La0001', 'x')", "_backvoice"},
                      ArgumentCase{"_stopbackvoice()", "_stopbackvoice"},
                      ArgumentCase{"_playmovie()", "_playmovie"}));

}  // namespace
