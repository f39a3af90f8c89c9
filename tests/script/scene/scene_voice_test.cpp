// Character voices: the volume each voice name plays at under the player's settings, the
// settings dialog's refresh, and the foreground voices on a sound device.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "base/registry_settings.h"
#include "script/scene/anime_page.h"
#include "script/scene/scene_page.h"
#include "sound/sound_cache.h"
#include "script/scene/scene_audio_test_support.h"

namespace {

// Checks what volume a voice name gets and what the voice player then does with it. The settings
// tests work on the global voiceSettings rows and voiceLevel, with the registry held in memory: a
// row marked unset is filled from the registry at its first use, and later queries read the row.
// The device tests write short wave files and follow PlayVoice through its return value, the list
// of playing voices and the log. Flags, hooks and settings are globals, so the order in which a
// test sets and clears them decides what PlayVoice does.
constexpr std::int32_t kOff = 0x10000;
// Both bits sit above the volume in a slot's word: 40 | kOff is 0x10028 and 60 | kGenderOff is
// 0x2003C. A switched-off word therefore still carries its volume.
constexpr std::int32_t kGenderOff = 0x20000;

// Names one row of voiceSettings and the whole word to put there, switch bits included.
struct SlotSetting {
    int index;
    std::int32_t value;
};

// One row of the volume table. An empty optional leaves that setting unwritten, which is not the
// same as 0: an unwritten switch lets the voice sound, while a 0 turns it off.
struct VolumeCase {
    const char* why;
    std::u16string name;
    std::optional<std::int32_t> male;
    std::optional<std::int32_t> female;
    std::optional<SlotSetting> slot;
    // The overall level for voices. At 0 a character's voice is silent, but a name starting with
    // '_' still gets 100.
    std::int32_t voiceLevel;
    std::int32_t expected;
};

class VoiceSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Volume queries store settings at first use, so the registry is moved into memory before
        // anything asks for a volume; otherwise the tests would write to the stored settings of
        // the machine.
        rothmel::registry::use_memory();
        savedLevel_ = voiceLevel;
        // The leading 1 marks the row as not yet loaded, so the first query for its character goes
        // to the registry. Without it a row filled by an earlier test would be used as it stands.
        for (VoiceSetting& slot : voiceSettings)
            slot = {1, 100};
    }
    void TearDown() override { voiceLevel = savedLevel_; }
    std::int32_t savedLevel_ = 0;
};

class VoiceVolumeTest : public VoiceSettingsTest, public ::testing::WithParamInterface<VolumeCase>
{
};

TEST_P(VoiceVolumeTest, NameAndSettingsGiveTheVolume)
{
    const VolumeCase& c = GetParam();
    if (c.male)
        WriteRegistryDword(static_cast<std::uint32_t>(*c.male), u"voice", u"male");
    if (c.female)
        WriteRegistryDword(static_cast<std::uint32_t>(*c.female), u"voice", u"female");
    // The 0 marks the row as loaded, so the word given by the case is used instead of one built
    // from the registry at first use.
    if (c.slot)
        voiceSettings[c.slot->index] = {0, c.slot->value};
    voiceLevel = c.voiceLevel;
    EXPECT_EQ(GetCharacterVoiceVolume(c.name, false), c.expected) << c.why;
}

// The letters in front of the digits choose the row without regard to case: rB0001 reads row 1 and
// gets the 40 stored there. Ms0001 has no row under its own letters and shares row 3, so the 30
// put there is its volume. With kOff set, the same 40 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceVolumeTest,
    ::testing::Values(
        VolumeCase{"no name is silent", u"", {}, {}, {}, 10000, 0},
        VolumeCase{"'_' ignores every switch", u"_chime", 0, 0, SlotSetting{3, kOff | kGenderOff}, 10000, 100},
        VolumeCase{"'_' even at voice level 0", u"_chime", {}, {}, {}, 0, 100},
        VolumeCase{"'*' is always silent", u"*Rb0001", {}, {}, {}, 10000, 0},
        VolumeCase{"the heroine starts at 100", u"Rb0001", {}, {}, {}, 10000, 100},
        VolumeCase{"prefixes ignore case", u"rB0001", {}, {}, SlotSetting{1, 40}, 10000, 40},
        VolumeCase{"a character switched off", u"Rb0001", {}, {}, SlotSetting{1, 40 | kOff}, 10000, 0},
        VolumeCase{"the female switch at first use", u"La0001", 1, 0, {}, 10000, 0},
        VolumeCase{"the male switch leaves women speaking", u"La0001", 0, 1, {}, 10000, 100},
        VolumeCase{"men follow the male switch", u"Me0001", 0, 1, {}, 10000, 0},
        VolumeCase{"an unlisted speaker follows the male switch", u"Ms0001", 0, 1, {}, 10000, 0},
        VolumeCase{"an unlisted speaker starts at 100", u"Ms0001", {}, {}, {}, 10000, 100},
        VolumeCase{"an unlisted speaker has a slot of its own", u"Ms0001", {}, {}, SlotSetting{3, 30}, 10000, 30},
        VolumeCase{"voice level 0 silences characters", u"Rb0001", {}, {}, {}, 0, 0}));

// A character counts as played once a setting is stored for it. The entry belongs to the speaker
// and not to one recording, which is why number 0001 is asked for and number 0002 is then found.
TEST_F(VoiceSettingsTest, FirstUseStoresTheSettingSoTheCharacterCountsAsPlayed)
{
    EXPECT_FALSE(IsOncePlayVoice(u"La0001"));
    EXPECT_FALSE(IsOncePlayVoice(u"Ms0001"));
    GetCharacterVoiceVolume(u"La0001", false);
    GetCharacterVoiceVolume(u"Ms0001", false);
    EXPECT_TRUE(IsOncePlayVoice(u"La0002"));
    EXPECT_TRUE(IsOncePlayVoice(u"Ms0002")) << "the unlisted slot is the section's unnamed value";
    // The two queries stored entries for their own speakers and left this one without any.
    EXPECT_FALSE(IsOncePlayVoice(u"Rb0001"));
    // The value is stored under LADIES, not under the letters of the voice name. Settings already
    // saved by players depend on that spelling.
    EXPECT_EQ(RegistryValueExists(u"voice", u"LADIES"), 1);
}

TEST_F(VoiceSettingsTest, RememberedNamesBecomeTheSamples)
{
    // Passing true has the call remember the name as the sample for its row: the listed speaker
    // lands at index 1, the unlisted one at the shared catch-all index.
    GetCharacterVoiceVolume(u"Rb0042", true);
    GetCharacterVoiceVolume(u"Ms0007", true);
    EXPECT_EQ(GetSampleVoiceNames()[1], u"Rb0042");
    EXPECT_EQ(GetSampleVoiceNames()[kCatchAllVoiceIndex], u"Ms0007");
}

// before and after hold the words of the first three rows, so a case also shows that the rows next
// to the changed one keep their contents.
struct RefreshCase {
    const char* why;
    // The control number picks the row: 1191 changes row 0, 1038 row 1 and 1192 row 2. A number
    // that belongs to no row, such as 4242, leaves the table as it was.
    std::uint32_t control;
    std::int32_t volume;
    bool enabled;
    std::int32_t female;
    std::int32_t before[3];
    std::int32_t after[3];
};

class VoiceRefreshTest : public VoiceSettingsTest, public ::testing::WithParamInterface<RefreshCase>
{
};

TEST_P(VoiceRefreshTest, OneCharactersWordFollowsTheDialog)
{
    const RefreshCase& c = GetParam();
    WriteRegistryDword(static_cast<std::uint32_t>(c.female), u"voice", u"female");
    // The rows are left marked unset on purpose, so that the check below can tell whether the
    // refresh touches that flag as well as the word.
    for (int i = 0; i < 3; ++i)
        voiceSettings[i] = {1, c.before[i]};
    RefreshCharacterVoiceSetting(c.control, c.volume, c.enabled);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(voiceSettings[i].value, c.after[i]) << c.why << ", row " << i;
        EXPECT_EQ(voiceSettings[i].unset, 1) << "the load flag stays";
    }
}

// The refresh replaces the volume and sets or clears the two switch bits, and it keeps the
// remaining bits. 0x40000 | 10 with volume 80 becomes 0x40000 | 80, and 70 | kOff becomes plain 70
// when enabled. The first row starts with kGenderOff and loses it because the female switch is 1.
// Volumes are held to 0 to 100 before they are stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceRefreshTest,
    ::testing::Values(
        RefreshCase{"150 is stored as 100", 1038, 150, true, 1, {100, 50 | kGenderOff, 100}, {100, 100, 100}},
        RefreshCase{"-5 is stored as 0", 1038, -5, true, 1, {100, 50, 100}, {100, 0, 100}},
        RefreshCase{"switching off", 1191, 70, false, 1, {100, 100, 100}, {70 | kOff, 100, 100}},
        RefreshCase{"switching on again", 1191, 70, true, 1, {70 | kOff, 100, 100}, {70, 100, 100}},
        RefreshCase{"the female switch is read at once", 1038, 60, true, 0, {100, 100, 100}, {100, 60 | kGenderOff, 100}},
        RefreshCase{"other bits stay", 1192, 80, true, 1, {100, 100, 0x40000 | 10}, {100, 100, 0x40000 | 80}},
        RefreshCase{"an unknown control changes nothing", 4242, 10, false, 0, {1, 2, 3}, {1, 2, 3}}));

using SceneVoiceTest = SceneAudioTest;

TEST_F(SceneVoiceTest, AMissingVoicePlaysNothingAndIsLogged)
{
    // No wave file was written under this name, so the call returns 0, starts nothing and puts the
    // name in the log.
    EXPECT_EQ(PlayVoice(u"Rb9999", true), 0);
    EXPECT_TRUE(PlayingVoices().empty());
    EXPECT_NE(TakeLog().find("Rb9999"), std::string::npos);
}

TEST_F(SceneVoiceTest, ANameOutsideTheVoiceFolderIsRefused)
{
    // The dots lead out of the voice folder. The caller sees the same result as for a missing
    // file: 0, no sound and the name in the log.
    EXPECT_EQ(PlayVoice(u"..\\..\\secret", true), 0);
    EXPECT_TRUE(PlayingVoices().empty());
    EXPECT_NE(TakeLog().find("secret"), std::string::npos);
}

TEST_F(SceneVoiceTest, ASilentCharacterIsNotOpenedYetCountsAsPlayed)
{
    // The row is loaded and switched off. PlayVoice must notice the silence before it looks for
    // the file: Rb9999 does not exist, and with an audible row the same call returns 0.
    voiceSettings[1] = {0, 100 | kOff};
    EXPECT_EQ(PlayVoice(u"Rb9999", true), 1);
    EXPECT_TRUE(PlayingVoices().empty());
}

TEST_F(SceneVoiceTest, SkippingReportsAnExistingVoiceAsPlayedWithoutSound)
{
    WriteWave("voice", "Rb0001", 0.3);
    // Skipping suppresses the sound but not the search for the file, so the existing voice returns
    // 1 and the missing one still returns 0.
    SceneState.skipping = true;
    EXPECT_EQ(PlayVoice(u"Rb0001", true), 1);
    EXPECT_TRUE(PlayingVoices().empty());
    EXPECT_EQ(PlayVoice(u"Rb9999", true), 0);
}

TEST_F(SceneVoiceTest, CharacterStopsLeaveOtherSpeakersAndReplays)
{
    WriteWave("voice", "Rb0001", 1.0);
    WriteWave("voice", "Me0001", 1.0);
    ASSERT_EQ(PlayVoice(u"Rb0001", true), 1);
    // While the mark is set, a voice is started as a backlog replay and listed with "@@" in front
    // of its name. That keeps it apart from the scene's own Rb0001, and the two can play together.
    GetVoiceFlags().replay_mark = true;
    ASSERT_EQ(PlayVoice(u"Rb0001", true), 1);
    // The mark has to be cleared again before the next call, or Me0001 would be started as a
    // replay too.
    GetVoiceFlags().replay_mark = false;
    ASSERT_EQ(PlayVoice(u"Me0001", true), 1);
    ASSERT_EQ(PlayingVoices().size(), 3u);
    EXPECT_TRUE(AnyVoicePlaying());

    // Neither the case nor the number matches the playing file, so the stop has to go by
    // character. It removes Rb0001 and passes over @@Rb0001, whose name no longer starts with the
    // character's letters.
    StopCharacterVoices(u"rb0500");
    ASSERT_EQ(PlayingVoices().size(), 2u);
    EXPECT_EQ(PlayingVoices()[0]->name, u"@@Rb0001");
    EXPECT_EQ(PlayingVoices()[1]->name, u"Me0001");
    EXPECT_GT(GetVoiceTime(u""), 0.5);
    // The time asked for by name is the one second written to the file, although the scene's voice
    // of that name was stopped just above.
    EXPECT_NEAR(GetVoiceTime(u"Rb0001"), 1.0, 0.01);

    StopVoices();
    EXPECT_TRUE(PlayingVoices().empty());
    EXPECT_EQ(GetVoiceTime(u""), 0.0);
}

TEST_F(SceneVoiceTest, ASceneVoiceCutsOffABacklogReplay)
{
    WriteWave("voice", "Rb0001", 1.0);
    GetVoiceFlags().replay_mark = true;
    ASSERT_EQ(PlayVoice(u"Rb0001", true), 1);
    GetVoiceFlags().replay_mark = false;
    // This flag makes the difference from the test before: with it set, a scene voice ends the
    // running replay and clears the flag. With it clear, replay and scene voice play side by side.
    GetVoiceFlags().replay_playing = true;
    ASSERT_EQ(PlayVoice(u"Rb0001", true), 1);
    ASSERT_EQ(PlayingVoices().size(), 1u);
    EXPECT_EQ(PlayingVoices()[0]->name, u"Rb0001");
    EXPECT_FALSE(GetVoiceFlags().replay_playing);
}

TEST_F(SceneVoiceTest, ADeviceShutdownLeavesNoDanglingVoice)
{
    WriteWave("voice", "Rb0001", 1.0);
    ASSERT_EQ(PlayVoice(u"Rb0001", true), 1);
    // The device goes away while the voice is still playing. The list of playing voices has to
    // drop its entry here, because the calls below would otherwise reach into a sound that is
    // gone.
    DirectSound::Uninitialize();
    EXPECT_FALSE(AnyVoicePlaying());
    EXPECT_EQ(GetVoiceTime(u""), 0.0);
    // Stopping has to work with no device and no voices left.
    StopVoices();
    // Gives the fixture a device again, as it had before the shutdown.
    EXPECT_EQ(DirectSound::Initialize(window_), S_OK);
}

TEST_F(SceneVoiceTest, StartUpHandsTheVoiceTableToTheCacheAndThePages)
{
    WriteWave("voice", "Rb0001", 1.0);
    WriteWave("voice", "Rb0002", 1.0);
    // Installs two connections: the sound cache asks the voice table for a character's volume, and
    // the pages get a function that plays voices.
    InstallSceneVoiceHooks();
    // Empties the cache before the row is set to 50, so that the sound fetched below is built with
    // the new hook and volume.
    rothmel::sound::clear_cache();
    voiceSettings[1] = {0, 50};
    std::vector<DSSound*> cached;
    const rothmel::sound::buffer_ptr data = rothmel::sound::get_sound_data(2, u"Rb0001", 0);
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->play(10000, &cached, 1.0f, 0.0f));
    ASSERT_EQ(cached.size(), 1u);
    // Row 1 holds 50 of 100, so the expected attenuation is that of factor 0.5.
    EXPECT_EQ(cached[0]->volume, rothmel::sound::scale_attenuation(0, 0.5));
    cached[0]->Release();

    PageHooks().playVoice(u"Rb0001");
    PageHooks().playVoice(u"Rb0002");
    ASSERT_EQ(PlayingVoices().size(), 1u) << "a page voice stops its character's voice first";
    EXPECT_EQ(PlayingVoices()[0]->name, u"Rb0002");

    // The hooks are global and outlast the test. They are taken out, and the cache is emptied
    // again, so that later tests do not get sounds scaled by this voice table.
    rothmel::sound::SetCharacterVoiceVolume(nullptr);
    PageHooks().playVoice = nullptr;
    rothmel::sound::clear_cache();
}

TEST_F(SceneVoiceTest, AutoModeWaitsForAPlayingVoice)
{
    WriteWave("voice", "Rb0001", 0.4);
    mainSettings.MsgAutoInterval = 10;
    SceneState.click_wait = true;
    SceneState.auto_mode = true;
    ASSERT_EQ(PlayVoice(u"Rb0001", true), 1);
    // Two clocks are at work: the gate counts the seconds passed to it, while the voice plays in
    // real time on the device. The first small step merely starts the countdown.
    EXPECT_FALSE(UpdatePageGate(0.001)) << "the shown page starts the auto countdown";
    ASSERT_GT(SceneState.auto_countdown, 0u);
    EXPECT_FALSE(UpdatePageGate(1.0)) << "a whole second passes, yet the voice still plays";
    EXPECT_TRUE(SceneState.click_wait);
    // The voice lasts 0.4 seconds, so three seconds of pumping leave ample room for it to end.
    ASSERT_TRUE(audio_test::PumpUntil([] { return !AnyVoicePlaying(); }, std::chrono::seconds(3)));
    // One millisecond is too short to finish the countdown, but the call already lets go of the
    // ended voice. The following step of a whole second releases the page.
    EXPECT_FALSE(UpdatePageGate(0.001)) << "the countdown runs once the voice has ended";
    EXPECT_TRUE(PlayingVoices().empty()) << "the finished voice was let go";
    EXPECT_TRUE(UpdatePageGate(1.0));
    EXPECT_FALSE(SceneState.click_wait);
}

}  // namespace
