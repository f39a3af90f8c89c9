/*
 * Runs the sound cache and the voice lookup against real files under root_ and checks the buffers
 * and playing sounds that come back. A test first writes short waves or copies the demo data, then
 * asks by name, and compares buffer pointers to tell a cached answer from a new decode. Sound
 * levels, voice tables and the character volume callback are global, so the fixture sets them
 * before a test and clears the voice state after it. Sounds collected in a caller's list have to
 * be released by the test.
 */
#include "audio_test_support.h"

#include "sound/sound_cache.h"
#include "sound/sound_levels.h"
#include "sound/volume_law.h"

#include <filesystem>

namespace {

using namespace audio_test;
namespace fs = std::filesystem;
namespace sound = rothmel::sound;

class SoundCache : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        sound::reset_voice_data();
        // Both levels at 10000 leave the volume unreduced, so the attenuations checked below come
        // from the loudness passed in alone.
        soundEffectLevel = 10000;
        voiceLevel = 10000;
        sound::SetVoicePowerSource(nullptr);
    }

    void TearDown() override
    {
        sound::reset_voice_data();
        // The callback would otherwise go on scaling the voices of later tests.
        sound::SetCharacterVoiceVolume(nullptr);
        SoundTest::TearDown();
    }

    // Writes a mono 440 Hz tone at 8000 Hz; the default 0.02 s is 160 samples, enough to decode.
    // Tests that look at a sound while it plays ask for a longer one.
    void Effect(const std::string& name, double seconds = 0.02)
    {
        WriteFile(root_ / "sound" / (name + ".wav"), MakeWave(Sine(440, seconds, 8000), 1, 8000));
    }

    // The demo's voice table and the files its records name, from the built demo data.
    void UseDemoVoices()
    {
        const fs::path stage = fs::path(ROTHMEL_BINARY_DIR) / "demo/stage";
        // Fails with a clear message when the demo has not been built, before a copy can throw.
        ASSERT_TRUE(fs::exists(stage / "data/btVoice.dat")) << "the demo data is not built";
        fs::create_directories(root_ / "data");
        fs::copy_file(stage / "data/btVoice.dat", root_ / "data/btVoice.dat");
        fs::copy(stage / "voice", root_ / "voice", fs::copy_options::recursive);
        fs::copy(stage / "sound", root_ / "sound", fs::copy_options::recursive);
    }
};

TEST_F(SoundCache, NamesAreCaseInsensitiveAndDecodedOnce)
{
    Effect("chime");
    const sound::buffer_ptr lower = sound::get_sound_data(1, u"chime", 0);
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->name, u"CHIME");
    EXPECT_EQ(lower->kind, 1);
    EXPECT_NEAR(lower->duration, 0.02, 1e-3);
    // The same pointer for another spelling shows that the file was not decoded a second time.
    EXPECT_EQ(sound::get_sound_data(1, u"CHIME", 0), lower);
    sound::clear_cache();
    const sound::buffer_ptr again = sound::get_sound_data(1, u"Chime", 0);
    ASSERT_TRUE(again);
    // lower still holds the old buffer, so the new one cannot have the same address by chance.
    EXPECT_NE(again, lower);
    EXPECT_FALSE(sound::get_sound_data(1, u"", 0));
}

TEST_F(SoundCache, AMissingFileGivesNothingAndNoLogLines)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sound::get_sound_data(1, u"nowhere", 0));
    EXPECT_FALSE(sound::play_system_se(u"nowhere", 1.0f, 0.0f, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The file appears only after the failed requests, which proves that a miss is not remembered.
    Effect("nowhere");
    EXPECT_TRUE(sound::get_sound_data(1, u"nowhere", 0));  // the next request tries again
}

TEST_F(SoundCache, TheEntryAfterTheLimitEvictsTheLeastRecentlyUsed)
{
    std::vector<sound::buffer_ptr> first;
    // Writes one file more than the cache holds, while the next loop loads exactly as many as fit.
    for (std::size_t i = 0; i <= sound::kSoundCacheEntries; ++i) {
        Effect("s" + std::to_string(i));
    }
    for (std::size_t i = 0; i < sound::kSoundCacheEntries; ++i) {
        const std::string name = "s" + std::to_string(i);
        first.push_back(sound::get_sound_data(1, std::u16string(name.begin(), name.end()), 0));
        ASSERT_TRUE(first.back());
        // Spaces the uses out, so that their order can be told from the time of each.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // s0 is used again, so s1 becomes the oldest.
    EXPECT_EQ(sound::get_sound_data(1, u"s0", 0), first[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    // The name is the first one not loaded yet only while kSoundCacheEntries is 128; changing the
    // limit means changing this name too.
    const sound::buffer_ptr newest = sound::get_sound_data(1, u"s128", 0);
    ASSERT_TRUE(newest);
    EXPECT_EQ(sound::get_sound_data(1, u"s128", 0), newest);
    EXPECT_EQ(sound::get_sound_data(1, u"s0", 0), first[0]);
    EXPECT_EQ(sound::get_sound_data(1, u"s2", 0), first[2]);
    // Asked for last, because the miss loads s1 again and pushes out another entry. Before the s2
    // check it would evict s2, by then the oldest. first[1] keeps the old buffer alive, so the
    // pointers must differ.
    EXPECT_NE(sound::get_sound_data(1, u"s1", 0), first[1]);
}

TEST_F(SoundCache, LoudnessAboveOnePlaysTwoBuffers)
{
    Effect("loud", 0.5);
    std::vector<DSSound*> playing;
    // A loudness of 1.6 is more than one buffer can give, so it is shared by two at 0.8 each, and
    // both carry the attenuation for 0.8.
    const sound::buffer_ptr data = sound::play_system_se(u"loud", 1.6f, 0.0f, &playing);
    ASSERT_TRUE(data);
    ASSERT_EQ(playing.size(), 2u);
    for (DSSound* sound : playing) {
        EXPECT_EQ(sound->volume, sound::scale_attenuation(0, 0.8));
        // The single reference belongs to the list's owner; after Release the device's own list is
        // empty again.
        EXPECT_EQ(sound->refs, 1);
        EXPECT_NE(sound->GetStatus(), 0u);
        sound->Release();
    }
    EXPECT_TRUE(directSound->sounds.empty());
    playing.clear();
    ASSERT_TRUE(sound::play_system_se(u"loud", 0.5f, -0.5f, &playing));
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->volume, sound::scale_attenuation(0, 0.5));
    playing[0]->Release();
}

TEST_F(SoundCache, NothingPlaysWhenSilent)
{
    Effect("quiet");
    // Silence comes from either factor, the loudness of the call or the global effect level; no
    // sound object is made in either case.
    EXPECT_FALSE(sound::play_system_se(u"quiet", 0.0f, 0.0f, nullptr));
    soundEffectLevel = 0;
    EXPECT_FALSE(sound::play_system_se(u"quiet", 1.0f, 0.0f, nullptr));
    EXPECT_TRUE(directSound->sounds.empty());
}

TEST_F(SoundCache, PlayedEffectsReleaseThemselves)
{
    Effect("blip", 0.05);
    // Without a list nobody else holds the sound, so it has to leave the device's list by itself
    // once it has ended.
    ASSERT_TRUE(sound::play_system_se(u"blip", 1.0f, 0.3f, nullptr));
    ASSERT_EQ(directSound->sounds.size(), 1u);
    EXPECT_TRUE(PumpUntil([] { return directSound->sounds.empty(); }, std::chrono::seconds(3)));
}

TEST_F(SoundCache, VoiceRecordsFromTheTable)
{
    UseDemoVoices();
    const sound::voiceinf_t* record = sound::find_voice(0x03000001);
    ASSERT_NE(record, nullptr);
    // A main name with "*" plays the sound effect it names.
    const sound::buffer_ptr effect = sound::play_voice_record(*record, 1.0f, 0.0f);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->kind, 1);
    EXPECT_EQ(effect->name, u"SE001");
    EXPECT_EQ(sound::find_voice(0x03000002), nullptr);

    EXPECT_FALSE(sound::play_voice_request({1, 0, 0}, 1.0f, 0.0f).data);  // group 0
    const sound::voice_result_t voice = sound::play_voice_request({1, 0, 1}, 1.0f, 0.0f);
    ASSERT_TRUE(voice.data);
    // Kind 2 marks a voice, where the "*" record above gave kind 1, an effect.
    EXPECT_EQ(voice.data->kind, 2);
    EXPECT_EQ(voice.data->name, u"ME0001");
}

TEST_F(SoundCache, CandidatesAreTriedByGroupPriority)
{
    UseDemoVoices();
    // Group 2 (priority 2) names a file that does not exist; group 1 (priority 1) plays.
    const sound::voice_t twoFirst[] = {{1, 0, 2}, {1, 0, 1}};
    // Lower priorities go first whatever the order of the array, so group 1 is reached although
    // group 2 is listed ahead of it.
    const sound::voice_result_t result = sound::play_voice(twoFirst, 1.0f, 0.0f);
    ASSERT_TRUE(result.data);
    EXPECT_EQ(result.voice.group, 1u);
    // Group 3 has no header record: priority 0 comes before group 1.
    const sound::voice_t withThree[] = {{1, 0, 1}, {1, 0, 3}};
    // Repeated, so that a choice left to chance between the two groups would show.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(sound::play_voice(withThree, 1.0f, 0.0f).voice.group, 3u);
    }
    const sound::voice_t unknown[] = {{9, 0, 9}, {8, 0, 9}};
    EXPECT_FALSE(sound::play_voice(unknown, 1.0f, 0.0f).data);
}

TEST_F(SoundCache, CharacterVoiceVolumeScalesAndSilencesVoices)
{
    UseDemoVoices();
    // The comparison is exact, so the refusal below also shows that the callback gets the name in
    // the record's own spelling, not in the cache's capitals. 0 silences the voice; 50 halves it,
    // hence the factor 0.5 further down.
    sound::SetCharacterVoiceVolume([](std::u16string_view name, std::uint8_t) { return name == u"Me0001" ? 0 : 50; });
    EXPECT_FALSE(sound::play_voice_request({1, 0, 1}, 1.0f, 0.0f).data);
    std::vector<DSSound*> playing;
    const sound::buffer_ptr data = sound::get_sound_data(2, u"Nm20040", 0);
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->play(10000, &playing, 1.0f, 0.0f));
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->volume, sound::scale_attenuation(0, 0.5));
    playing[0]->Release();
}

TEST(SoundRecords, NamesStopAtTheFieldWidth)
{
    // All eleven places are filled and no zero follows, so only the width passed in ends the name;
    // the shorter one ends at its zero.
    const char16_t full[11] = {u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K'};
    EXPECT_EQ(sound::record_name(full, 11), u"ABCDEFGHIJK");
    const char16_t shorter[12] = u"Me0001";
    EXPECT_EQ(sound::record_name(shorter, 12), u"Me0001");
}

}  // namespace
