/*
 * Checks the wave header parser, the Ogg Vorbis decoder and the MPEG audio code on small inputs.
 * Wave data is built in memory by MakeWave from a wave_spec_t, so a test changes just the field it
 * is about. The Ogg tests read a recorded tone from the fixture folder, and the MPEG tests use
 * hand-written bytes. Broken input has to be reported by the return value and must produce no
 * sound data.
 */
#include "platform/audio/decoders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace platform::audio;

// Writes the low byte first, as RIFF files require, whatever the byte order of the machine:
// 0x01020304 becomes 04 03 02 01.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Copies exactly four characters without the terminator, so the tag must have at least four.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The defaults describe a valid file with 50 frames of 16-bit mono. claimedData is the size
// written in the data chunk and presentData the number of bytes that really follow, so the two can
// disagree.
struct wave_spec_t {
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 2;
    std::uint32_t claimedData = 100;
    std::uint32_t presentData = 100;
    bool listChunk = false;
    const char* riff = "RIFF";
};

std::vector<std::uint8_t> MakeWave(const wave_spec_t& spec)
{
    std::vector<std::uint8_t> out;
    PutTag(out, spec.riff);
    // The overall RIFF size is left at 0. Since such files have to be accepted, the parser cannot
    // rely on this field.
    Put32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, spec.channels);
    Put32(out, spec.rate);
    Put32(out, spec.rate * spec.blockAlign);
    Put16(out, spec.blockAlign);
    Put16(out, spec.bits);
    if (spec.listChunk) {
        PutTag(out, "LIST");
        Put32(out, 5);
        out.insert(out.end(), 6, 'x');  // odd size plus its pad byte
    }
    PutTag(out, "data");
    Put32(out, spec.claimedData);
    out.insert(out.end(), spec.presentData, 0x11);
    return out;
}

TEST(AudioWaveHeader, AcceptsPcmAndWalksChunks)
{
    wave_layout_t layout;
    std::string error;
    const auto plain = MakeWave({});
    ASSERT_TRUE(ParseWaveHeader(plain, plain.size(), layout, error)) << error;
    // 12 bytes of RIFF header, 8 + 16 for the format chunk and 8 for the head of the data chunk
    // make 44.
    EXPECT_EQ(layout.dataOffset, 44u);
    EXPECT_EQ(layout.dataSize, 100u);
    EXPECT_EQ(layout.format.avgBytesPerSec, 44100u);

    wave_spec_t spec;
    spec.listChunk = true;
    const auto withList = MakeWave(spec);
    ASSERT_TRUE(ParseWaveHeader(withList, withList.size(), layout, error)) << error;
    // The extra chunk takes 8 + 5 + 1 = 14 bytes, so the data moves from 44 to 58. A parser that
    // forgot the pad byte would look for the next chunk one byte too early.
    EXPECT_EQ(layout.dataOffset, 58u);
    EXPECT_EQ(layout.dataSize, 100u);
}

// Of 51 bytes present, 50 form whole frames of two bytes. The claimed size is chosen near the
// 32-bit limit: added to the offset 44 in 32 bits it would wrap round to 28 and slip past a simple
// range check.
TEST(AudioWaveHeader, ClampsTheDataToTheBytesPresentInWholeFrames)
{
    wave_spec_t spec;
    spec.claimedData = 0xFFFFFFF0u;
    spec.presentData = 51;
    const auto bytes = MakeWave(spec);
    wave_layout_t layout;
    std::string error;
    ASSERT_TRUE(ParseWaveHeader(bytes, bytes.size(), layout, error)) << error;
    EXPECT_EQ(layout.dataSize, 50u);
}

TEST(AudioWaveHeader, RefusesBrokenHeaders)
{
    struct bad_case_t {
        const char* name;
        wave_spec_t spec;
        std::size_t cut;  // bytes kept, 0 = all
    };
    const bad_case_t cases[] = {
        {"truncated", {}, 40},
        {"not RIFF", {.riff = "RIFX"}, 0},
        {"three channels", {.channels = 3, .blockAlign = 6}, 0},
        {"24 bits", {.bits = 24, .blockAlign = 3}, 0},
        {"zero rate", {.rate = 0}, 0},
        {"zero block align", {.blockAlign = 0}, 0},
    };
    for (const bad_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = MakeWave(c.spec);
        if (c.cut != 0) {
            bytes.resize(c.cut);
        }
        wave_layout_t layout;
        std::string error;
        EXPECT_FALSE(ParseWaveHeader(bytes, bytes.size(), layout, error));
        EXPECT_FALSE(error.empty());
    }
}

// A missing file gives an empty vector and no error, so the decoding test first asserts that there
// are bytes.
std::vector<std::uint8_t> ReadFixture(const char* name)
{
    std::ifstream in(std::string(ROTHMEL_TEST_FIXTURES) + "/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioOgg, DecodesFormatAndStopsAtTheBufferSize)
{
    const auto bytes = ReadFixture("tone_22050_mono.ogg");
    ASSERT_FALSE(bytes.empty());
    ogg_decoder_t decoder;
    ASSERT_EQ(decoder.Open(bytes), 0);
    const wave_format_t format = decoder.Format();
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samplesPerSec, 22050u);
    EXPECT_EQ(format.bitsPerSample, 16);

    // A buffer smaller than the stream is filled exactly and nothing is written past it.
    std::vector<std::uint8_t> small(1000 + 16, 0xEE);
    EXPECT_EQ(decoder.Read(small.data(), 1000), 1000u);
    for (std::size_t i = 1000; i < small.size(); ++i) {
        ASSERT_EQ(small[i], 0xEE);
    }
    std::vector<std::uint8_t> rest(20000);
    // The tone decodes to 8820 bytes, which is 4410 frames or 0.2 seconds. The second read asks
    // for more than remains and gets the 7820 left, so reading continues where the first one
    // stopped.
    EXPECT_EQ(decoder.Read(rest.data(), rest.size()), 8820u - 1000u);
}

TEST(AudioOgg, RefusesWhatIsNotVorbis)
{
    const auto good = ReadFixture("tone_22050_mono.ogg");
    const std::vector<std::uint8_t> garbage(500, 0x42);
    // 60 bytes keep the Ogg signature but are too few for the complete set of Vorbis headers.
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 60);
    const std::vector<std::uint8_t> empty;
    for (const auto* bytes : {&garbage, &truncated, &empty}) {
        ogg_decoder_t decoder;
        EXPECT_LT(decoder.Open(*bytes), 0);
        std::uint8_t out[16];
        // A decoder whose Open failed can still be asked to read and delivers nothing.
        EXPECT_EQ(decoder.Read(out, sizeof out), 0u);
    }
}

TEST(AudioMpeg, FrameHeadersGiveVersionRateAndChannels)
{
    struct frame_case_t {
        std::uint8_t bytes[4];
        // Version 25 stands for MPEG 2.5; bit rates are in kbit/s and sample rates in Hz.
        int version, bitRate, sampleRate, channels;
    };
    const frame_case_t cases[] = {
        {{0xFF, 0xFB, 0x90, 0x64}, 1, 128, 44100, 2},
        {{0xFF, 0xF3, 0x50, 0xC4}, 2, 40, 22050, 1},
        {{0xFF, 0xE3, 0x84, 0xC4}, 25, 64, 12000, 1},
    };
    for (const frame_case_t& c : cases) {
        mpeg_frame_info_t info;
        ASSERT_TRUE(ParseMpegFrameHeader(c.bytes, info));
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(info.layer, 3);
        EXPECT_EQ(info.bitRate, c.bitRate);
        EXPECT_EQ(info.sampleRate, c.sampleRate);
        EXPECT_EQ(info.channels, c.channels);
    }
    // 0xEB has the version bits 01, which the standard reserves, so the header is refused although
    // its sync bits are right.
    const std::uint8_t reserved[] = {0xFF, 0xEB, 0x90, 0x64};
    mpeg_frame_info_t info;
    EXPECT_FALSE(ParseMpegFrameHeader(reserved, info));
}

// The first two bytes look like the start of an MPEG 1 layer III frame, but zeros follow. Finding
// a sync word is not enough to succeed, and pcm has to stay empty on failure.
TEST(AudioMpeg, GarbageAfterASyncWordFailsWithoutOutput)
{
    std::vector<std::uint8_t> bytes(2000, 0);
    bytes[0] = 0xFF;
    bytes[1] = 0xFB;
    wave_format_t format;
    std::vector<std::uint8_t> pcm;
    EXPECT_NE(DecodeMpegAudio(bytes, format, pcm), 0);
    EXPECT_TRUE(pcm.empty());
}

}  // namespace
