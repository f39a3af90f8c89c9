/*
 * Exercises the sound device with files written or copied under root_: decoding waves and Ogg
 * streams, playing, volume, caps and fades, and work without an output. DecodeSoundFile is checked
 * on its own for sizes and bytes, while CreateWaveBuffer and PlaySoundOnce take the same files on
 * to the device. A sound from CreateWaveBuffer belongs to the caller, who releases it; one from
 * PlaySoundOnce leaves the device's list by itself. The device and the volume cap are global, so a
 * test that changes the cap sets it back to 0.
 */
#include "audio_test_support.h"

#include "sound/music_stream.h"
#include "sound/volume_law.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace {

using namespace audio_test;
namespace fs = std::filesystem;

class SoundDevice : public SoundTest {
protected:
    // The name carries no extension: the same call finds level.wav in one test and tone.ogg in
    // another.
    std::u16string Sound(const char16_t* name) { return CreateFileName(8, name); }
};

TEST_F(SoundDevice, DemoEffectIsHeardAndItsSoundGoesASecondAfterItEnds)
{
    const fs::path demo = fs::path(ROTHMEL_BINARY_DIR) / "demo/stage/sound/se001.wav";
    ASSERT_TRUE(fs::exists(demo)) << "the demo data is not built: " << demo;
    fs::create_directories(root_ / "sound");
    fs::copy_file(demo, root_ / "sound/se001.wav");

    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(PlaySoundOnce(Sound(u"se001"), 0, 0, 1.0), S_OK);
    ASSERT_EQ(directSound->sounds.size(), 1u);
    // The pointer is good only while the device lists the sound, so the second wait below looks at
    // the list and no longer at the sound.
    DSSound* sound = directSound->sounds.front();
    double length = 0.0;
    ASSERT_EQ(sound->GetDuration(length), S_OK);
    EXPECT_NEAR(length, 0.15, 0.01);
    EXPECT_TRUE(PumpUntil([&] { return sound->GetStatus() == 0; }, std::chrono::seconds(2)));
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_TRUE(PumpUntil([&] { return directSound->sounds.empty(); }, std::chrono::seconds(2)));
    const auto gone = std::chrono::steady_clock::now();
    // The sound runs for 0.15 s and stays about a second more. The limits leave room for timers
    // that fire early or late: no sooner than 0.9 s after the start, no later than 1.3 s after the
    // end.
    EXPECT_GE(gone - start, std::chrono::milliseconds(900));
    EXPECT_LE(gone - ended, std::chrono::milliseconds(1300));

    DirectSound::Uninitialize();  // closes the output file
    const std::vector<std::int16_t> samples = CapturedSamples();
    const std::size_t onset = FirstLoudFrame(samples, 4000);
    ASSERT_NE(onset, std::string::npos) << "nothing was played";
    // 4410 frames are 0.1 s, which stays inside the 0.15 s of the effect, so no silence enters the
    // count.
    EXPECT_NEAR(CrossingRate(samples, onset, 4410), 1000.0, 60.0);
}

TEST_F(SoundDevice, TruncatedAndBrokenWaveFilesAreRefusedWithALogLine)
{
    auto good = MakeWave(Sine(440, 0.05, 22050), 1, 22050);
    // Thirty bytes end inside the 44-byte header, before the data chunk is named.
    WriteFile(root_ / "sound/short.wav", std::vector<std::uint8_t>(good.begin(), good.begin() + 30));
    auto threeChannels = good;
    // Byte 22 is the low byte of the channel count in a plain wave header.
    threeChannels[22] = 3;
    WriteFile(root_ / "sound/three.wav", threeChannels);
    WriteFile(root_ / "sound/noise.wav", std::vector<std::uint8_t>(400, 0x5A));
    // A well-formed header with no samples counts as a failure too, not as a sound of length zero.
    WriteFile(root_ / "sound/empty.wav", MakeWave({}, 1, 22050));
    for (const char16_t* name : {u"short", u"three", u"noise", u"empty"}) {
        testing::internal::CaptureStderr();
        wave_format_t format;
        std::vector<std::uint8_t> data;
        EXPECT_EQ(DecodeSoundFile(Sound(name), &format, &data, 0, 1.0), 0u);
        DSSound* sound = nullptr;
        // The sound starts as null and has to stay so on failure, since there is nothing to
        // release.
        EXPECT_EQ(directSound->CreateWaveBuffer(Sound(name), 0, 0, 1.0, sound), E_FAIL);
        EXPECT_EQ(sound, nullptr);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("varneth:Wave Error("), std::string::npos) << log;
        EXPECT_NE(log.find("DirectSound::CreateWaveBuffer"), std::string::npos) << log;
    }
    EXPECT_TRUE(directSound->sounds.empty());
}

TEST_F(SoundDevice, DecodingHonoursLimitDataSizeAndGain)
{
    std::vector<std::int16_t> samples(1000, 12000);
    // One sample differs from the rest, loud enough to overflow when the gain is doubled below.
    samples[0] = -30000;
    auto bytes = MakeWave(samples, 1, 8000);
    // A data size larger than the file: only what is there counts.
    bytes[40] = 0xFF;
    // Bytes 40 and 41 are the low half of the data size. The true 2000 becomes 65535, so a reader
    // that believed the header would run past the end of the file.
    bytes[41] = 0xFF;
    WriteFile(root_ / "sound/level.wav", bytes);

    wave_format_t format;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(DecodeSoundFile(Sound(u"level"), &format, &data, 0, 1.0), 2000u);
    EXPECT_EQ(format.samplesPerSec, 8000u);
    // Without places for format and data the call only measures, and it must give the same size as
    // a real decode.
    EXPECT_EQ(DecodeSoundFile(Sound(u"level"), nullptr, nullptr, 0, 1.0), 2000u);

    // A limit above the 2000 bytes present sets the size of the result: the last sample ends at
    // byte 1999 and the rest is zero.
    ASSERT_EQ(DecodeSoundFile(Sound(u"level"), &format, &data, 3000, 1.0), 3000u);
    ASSERT_EQ(data.size(), 3000u);
    EXPECT_EQ(data[2999], 0);
    EXPECT_EQ(data[1998], static_cast<std::uint8_t>(12000 & 0xFF));

    ASSERT_EQ(DecodeSoundFile(Sound(u"level"), &format, &data, 0, 2.0), 2000u);
    // Twice -30000 is -60000, which stops at the 16-bit minimum instead of wrapping round; 12000
    // still fits when doubled to 24000.
    EXPECT_EQ(static_cast<std::int16_t>(data[0] | (data[1] << 8)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(data[2] | (data[3] << 8)), 24000);

    DSSound* sound = nullptr;
    ASSERT_EQ(directSound->CreateWaveBuffer(Sound(u"level"), 0, 4000, 1.0, sound), S_OK);
    // The limit also fixes the size of the device buffer, here 4000 bytes for 2000 bytes of audio.
    EXPECT_EQ(sound->buffer->Size(), 4000u);
    sound->Release();
    EXPECT_TRUE(directSound->sounds.empty());
}

TEST_F(SoundDevice, ChunksBeforeTheDataOfAnyLengthKeepTheAudio)
{
    std::vector<std::int16_t> samples(3000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A rising ramp, so audio read from the wrong place does not match. The last value, 2999 *
        // 7 + 1 = 20994, still fits in 16 bits.
        samples[i] = static_cast<std::int16_t>(i * 7 + 1);
    }
    const std::vector<std::uint8_t> plain = MakeWave(samples, 1, 8000);
    const std::vector<std::uint8_t> audio(plain.begin() + 44, plain.end());
    // No length at all, one longer than a small header buffer might hold, and one that does not
    // fit in 16 bits.
    for (const std::uint32_t chunk : {0u, 5000u, 70000u}) {
        SCOPED_TRACE(chunk);
        WriteFile(root_ / "sound/long.wav", WithChunkBeforeData(plain, chunk));
        EXPECT_EQ(DecodeSoundFile(Sound(u"long"), nullptr, nullptr, 0, 1.0), audio.size());
        wave_format_t format;
        std::vector<std::uint8_t> data;
        ASSERT_EQ(DecodeSoundFile(Sound(u"long"), &format, &data, 0, 1.0), audio.size());
        EXPECT_EQ(data, audio);
        // A limited decode holds the audio up to the limit, then silence.
        ASSERT_EQ(DecodeSoundFile(Sound(u"long"), &format, &data, 5000, 1.0), 5000u);
        EXPECT_TRUE(std::equal(audio.begin(), audio.begin() + 5000, data.begin()));
        // The audio is 3000 samples, 6000 bytes; a limit of 8000 leaves the last 2000 to be zero.
        ASSERT_EQ(DecodeSoundFile(Sound(u"long"), &format, &data, 8000, 1.0), 8000u);
        EXPECT_TRUE(std::equal(audio.begin(), audio.end(), data.begin()));
        EXPECT_TRUE(std::all_of(data.begin() + 6000, data.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

// Pages of an Ogg stream: where each starts and the sample count it ends on.
struct ogg_page_t {
    std::size_t offset;
    std::size_t size;
    std::int64_t granule;
};

// Walks from page to page by their lengths: a header of 27 bytes, a table with as many entries as
// byte 26 says, and the body, whose length is the sum of that table. A table of 255 and 40 makes a
// page of 27 + 2 + 295 = 324 bytes. The input must begin at a page and be whole, since neither the
// page mark nor the body's end is looked at.
std::vector<ogg_page_t> OggPages(const std::vector<std::uint8_t>& bytes)
{
    std::vector<ogg_page_t> pages;
    for (std::size_t at = 0; at + 27 <= bytes.size();) {
        const std::size_t segments = bytes[at + 26];
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) {
            size += bytes[at + 27 + i];
        }
        std::int64_t granule = 0;
        // The sample count sits at byte 6, low byte first; copying it straight into an integer
        // relies on a little-endian machine.
        std::memcpy(&granule, bytes.data() + at + 6, 8);
        pages.push_back({at, size, granule});
        at += size;
    }
    return pages;
}

// Sets a page's sample count and its checksum to match.
void SetOggGranule(std::vector<std::uint8_t>& bytes, const ogg_page_t& page, std::int64_t granule)
{
    std::memcpy(bytes.data() + page.offset + 6, &granule, 8);
    // Ogg computes the checksum with its own field set to zero, so the old value is wiped before
    // the sum is taken.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page.offset + 22), 4, 0);
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size; ++i) {
        crc ^= static_cast<std::uint32_t>(bytes[page.offset + i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            // The highest bit goes first, and nothing is inverted before or after, unlike the
            // CRC-32 used by zip.
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    // Without the new checksum a decoder would discard the changed page, and the test would
    // measure a missing page instead of a wrong count.
    std::memcpy(bytes.data() + page.offset + 22, &crc, 4);
}

TEST_F(SoundDevice, ACutOrDamagedOggDecodesWhatItHolds)
{
    std::ifstream in(std::string(ROTHMEL_TEST_FIXTURES) + "/noise_22050_mono.ogg", std::ios::binary);
    const std::vector<std::uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<ogg_page_t> pages = OggPages(whole);
    // The gap below needs pages 3, 4 and 5, so a shorter fixture must stop here.
    ASSERT_GE(pages.size(), 6u);
    const ogg_page_t& last = pages.back();
    const ogg_page_t& beforeLast = pages[pages.size() - 2];
    // Ends halfway through the last page, which makes the one before it the last that is whole.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(last.offset + last.size / 2));
    // The last whole page of the cut file claims no samples at all.
    std::vector<std::uint8_t> noClaim = cut;
    SetOggGranule(noClaim, beforeLast, 0);
    // The third audio page is missing.
    std::vector<std::uint8_t> gap(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(pages[4].offset));
    gap.insert(gap.end(), whole.begin() + static_cast<std::ptrdiff_t>(pages[5].offset), whole.end());

    // Samples decoded: exact where whole pages end the stream; past the gap, about the missing
    // page fewer than the whole (the decoder's windows blur the edges of a gap).
    struct case_t {
        const char* what;
        const std::vector<std::uint8_t>& bytes;
        std::int64_t least;
        std::int64_t most;
    };
    // The gap's lower bound counts the samples outside the lost page. If page 3 ended at 1000,
    // page 4 at 1500 and the stream at 4000, it would be 1000 + 2500 = 3500, and the upper bound
    // 3999. For the cut files both bounds are the same, so the count has to be exact.
    const case_t cases[] = {
        {"whole", whole, last.granule, last.granule},
        {"cut inside its last page", cut, beforeLast.granule, beforeLast.granule},
        {"cut, with no samples claimed", noClaim, beforeLast.granule, beforeLast.granule},
        {"a page missing", gap, pages[3].granule + (last.granule - pages[4].granule), last.granule - 1},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(root_ / "sound/cut.ogg", c.bytes);
        const std::uint32_t size = DecodeSoundFile(Sound(u"cut"), nullptr, nullptr, 0, 1.0);
        // The bounds are in samples and the size is in bytes, two for each 16-bit mono sample.
        EXPECT_GE(size, c.least * 2);
        EXPECT_LE(size, c.most * 2);
        wave_format_t format;
        std::vector<std::uint8_t> data;
        // Measuring and decoding have to agree on damaged streams as well, or a buffer made from
        // the first would not suit the second.
        EXPECT_EQ(DecodeSoundFile(Sound(u"cut"), &format, &data, 0, 1.0), size);
        EXPECT_EQ(data.size(), size);
    }
}

TEST_F(SoundDevice, OggEffectsDecodeAndStopAtTheLimit)
{
    fs::create_directories(root_ / "sound");
    fs::copy_file(fs::path(ROTHMEL_SOURCE_DIR) / "tests/platform/fixtures/audio/tone_22050_mono.ogg",
                  root_ / "sound/tone.ogg");
    wave_format_t format;
    std::vector<std::uint8_t> data;
    // 8820 bytes are 4410 mono samples, 0.2 s at 22050 Hz.
    EXPECT_EQ(DecodeSoundFile(Sound(u"tone"), &format, &data, 0, 1.0), 8820u);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(DecodeSoundFile(Sound(u"tone"), &format, &data, 1000, 1.0), 1000u);
    EXPECT_EQ(data.size(), 1000u);

    // The mark is enough to take the file for Ogg, but ten bytes are less than one page header.
    // The error must therefore come from the Ogg decoder and not from the wave reader.
    WriteFile(root_ / "sound/broken.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0});
    testing::internal::CaptureStderr();
    EXPECT_EQ(DecodeSoundFile(Sound(u"broken"), &format, &data, 0, 1.0), 0u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("varneth:Ogg/Vorbis Error("), std::string::npos) << log;
}

TEST_F(SoundDevice, AFileSlowToReadHoldsUpNoOtherSoundCall)
{
    const fs::path slow = root_ / "sound/slow.wav";
    MakeStuckFile(slow);
    std::thread player([this] { PlaySoundOnce(Sound(u"slow"), 0, 0, 1.0); });
    // Time for the player to reach the blocked read; a call made sooner might pass without meeting
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto cap = std::async(std::launch::async, [] {
        SetSoundCap(-100);
        return GetSoundCap();
    });
    const bool answered = cap.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    // Released whatever the answer was, because the player cannot be joined while its read is
    // blocked. The result is checked only after the join, when no thread is left running.
    ReleasePipe(slow);
    player.join();
    EXPECT_TRUE(answered) << "a sound call waited for another one's file read";
    EXPECT_EQ(cap.get(), -100);
    SetSoundCap(0);
}

TEST_F(SoundDevice, VolumeCapsFadesAndTimes)
{
    WriteFile(root_ / "sound/tone.wav", MakeWave(Sine(440, 1.0, 22050), 1, 22050));
    DSSound* sound = nullptr;
    ASSERT_EQ(directSound->CreateWaveBuffer(Sound(u"tone"), 0, 0, 1.0, sound), S_OK);
    // Starts at 1, which none of the expected volumes equals, so a call that wrote nothing would
    // be noticed.
    std::int32_t applied = 1;
    sound->SetVolume(-600);
    sound->buffer->GetVolume(applied);
    EXPECT_EQ(applied, -600);

    // The lower of the two values reaches the buffer: -2000 under the cap, although the sound's
    // own volume stays at -600. Lifting the cap brings -600 back without another SetVolume.
    SetSoundCap(-2000);
    EXPECT_EQ(sound->cap, -2000);
    sound->buffer->GetVolume(applied);
    EXPECT_EQ(applied, -2000);
    SetSoundCap(0);
    sound->buffer->GetVolume(applied);
    EXPECT_EQ(applied, -600);

    double seconds = 0.0;
    ASSERT_EQ(sound->GetRemainingTime(seconds), S_OK);
    // Before it is played, the whole length of one second remains; once looping, the time has no
    // end and is infinite.
    EXPECT_NEAR(seconds, 1.0, 1e-6);
    ASSERT_EQ(sound->Play(platform::audio::DSBPLAY_LOOPING), S_OK);
    ASSERT_EQ(sound->GetRemainingTime(seconds), S_OK);
    EXPECT_TRUE(std::isinf(seconds));

    sound->FadeVolume(-5000, 300);
    EXPECT_TRUE(PumpUntil([&] { return sound->volume == -5000; }, std::chrono::seconds(2)));
    // The volume field and the buffer are checked separately, since a fade has to carry each step
    // through to the device.
    sound->buffer->GetVolume(applied);
    EXPECT_EQ(applied, -5000);
    EXPECT_EQ(sound->fade_steps, 0);
    sound->Release();
}

TEST_F(SoundDevice, WithoutADeviceEverythingFailsQuietly)
{
    DirectSound::Uninitialize();
    EXPECT_EQ(directSound, nullptr);
    EXPECT_EQ(PlaySoundOnce(u"sound\\nothing.wav", 0, 0, 1.0), E_FAIL);
    // The cap is kept without a device and can be read back, although there is no sound to apply
    // it to.
    SetSoundCap(-1000);
    EXPECT_EQ(GetSoundCap(), -1000);
    SetSoundCap(0);
    EXPECT_EQ(CreateMusicWindow(window_), nullptr);
}

TEST_F(SoundDevice, TheDriverReportNamesTheLibraryVersionItHas)
{
    testing::internal::CaptureStderr();
    // SetUp has opened the device already; it is opened again here so that the report falls inside
    // the capture.
    ASSERT_EQ(DirectSound::Initialize(window_), S_OK);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(GetSoundDrivers().size(), 1u);
    const sound_driver_t& driver = GetSoundDrivers().front();
    EXPECT_NE(log.find("Sound Driver Name: " + driver.description), std::string::npos) << log;
    // OpenAL Soft 1.x: the version of the library itself, never a placeholder.
    EXPECT_EQ(driver.versionHigh >> 16, 1u);
    // Each version word holds two parts of 16 bits, the upper one first: 0x00010002 and 0x00030004
    // would print as 1.02.03.0004.
    char line[64];
    std::snprintf(line, sizeof line, "Driver Version: %u.%02u.%02u.%04u", driver.versionHigh >> 16,
                  driver.versionHigh & 0xFFFF, driver.versionLow >> 16, driver.versionLow & 0xFFFF);
    EXPECT_NE(log.find(line), std::string::npos) << log;
}

// OpenAL reads its driver list once per process, so the machine without an output is a fresh one.
TEST(SoundDeviceDeathTest, WithoutAnOutputTheLogNamesTheResultAndTheDeviceTried)
{
    // In this style the child process starts the test program afresh, so it does not inherit an
    // OpenAL that has read its drivers already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The environment is changed only in the child and before Initialize, which leaves the other
    // tests their output. Exit code 0 stands for both conditions together, the right result and no
    // device left behind. The expected text is a regular expression matched against the child's
    // error output, so any device name that is not empty will do.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_CONF", "/dev/null", 1);
            setenv("ALSOFT_DRIVERS", "nosuch", 1);
            const HRESULT result = DirectSound::Initialize(nullptr);
            std::exit(result == platform::audio::DSERR_NODRIVER && directSound == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "DirectSound::Initialize: DSERR_NODRIVER\n"
        "Sound Device Tried: default output device \".+\" of the drivers \"nosuch\"");
}

}  // namespace
