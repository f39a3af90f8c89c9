#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/zip.h"

namespace {

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 engine(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(engine());
    return bytes;
}

std::vector<std::uint8_t> RepeatedText(std::size_t size)
{
    const std::string line = "The lantern flickers in the cave. ";
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(line[i % line.size()]);
    return bytes;
}

std::vector<std::uint8_t> Zip(const std::vector<std::uint8_t>& plain)
{
    std::uint32_t total = 0;
    const local_bytes_t block = ByteToZip(Z_DEFAULT_COMPRESSION, plain.data(), static_cast<std::uint32_t>(plain.size()), &total);
    EXPECT_TRUE(block);
    return block ? std::vector<std::uint8_t>(block.get(), block.get() + total) : std::vector<std::uint8_t>{};
}

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutU32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct RoundTripCase {
    const char* name;
    std::vector<std::uint8_t> plain;
};

TEST(CompressedBlock, RoundTripsAnyContent)
{
    const RoundTripCase cases[] = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"text", RepeatedText(5000)},
        {"incompressible", RandomBytes(100000, 7)},
        {"large compressible", RepeatedText(1 << 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> block = Zip(c.plain);
        ASSERT_GE(block.size(), kZipBlockHeaderSize);
        EXPECT_EQ(block[0], 'Z');
        EXPECT_EQ(block[1], 'F');
        EXPECT_EQ(block[2] | block[3] << 8, 1);
        EXPECT_EQ(U32At(block, 4), c.plain.size());
        EXPECT_EQ(U32At(block, 8) + kZipBlockHeaderSize, block.size());

        std::uint32_t size = 123;
        const local_bytes_t plain = ZipToByte(block.data(), static_cast<std::uint32_t>(block.size()), &size);
        ASSERT_TRUE(plain);
        ASSERT_EQ(size, c.plain.size());
        EXPECT_TRUE(size == 0 || std::memcmp(plain.get(), c.plain.data(), size) == 0);
        // Four zero bytes follow the data, so text can be used in place.
        EXPECT_EQ(std::memcmp(plain.get() + size, "\0\0\0\0", 4), 0);
    }
}

TEST(CompressedBlock, EmptyInputGivesFourteenBytes)
{
    const std::vector<std::uint8_t> block = Zip({});
    EXPECT_EQ(block.size(), 14u);
    EXPECT_EQ(U32At(block, 8), 2u);
}

// Every damaged or foreign block is refused as a whole: never a buffer with unwritten bytes.
TEST(CompressedBlock, RefusesDamagedBlocks)
{
    const std::vector<std::uint8_t> plain = RepeatedText(4000);
    const std::vector<std::uint8_t> good = Zip(plain);
    using Edit = std::vector<std::uint8_t> (*)(std::vector<std::uint8_t>);
    struct Case {
        const char* name;
        Edit edit;
    };
    const Case cases[] = {
        {"shorter than the header", [](std::vector<std::uint8_t> b) { b.resize(11); return b; }},
        {"wrong magic", [](std::vector<std::uint8_t> b) { b[0] = 'X'; return b; }},
        {"version 2", [](std::vector<std::uint8_t> b) { b[2] = 2; return b; }},
        {"packed size beyond the block", [](std::vector<std::uint8_t> b) { PutU32At(b, 8, U32At(b, 8) + 1); return b; }},
        {"stream cut short", [](std::vector<std::uint8_t> b) {
             b.resize(b.size() - 10);
             PutU32At(b, 8, static_cast<std::uint32_t>(b.size() - 12));
             return b;
         }},
        {"plain size larger than the stream", [](std::vector<std::uint8_t> b) { PutU32At(b, 4, U32At(b, 4) + 1); return b; }},
        {"plain size smaller than the stream", [](std::vector<std::uint8_t> b) { PutU32At(b, 4, U32At(b, 4) - 1); return b; }},
        {"plain size beyond any deflate ratio", [](std::vector<std::uint8_t> b) { PutU32At(b, 4, 0xFFFFFFF0u); return b; }},
        {"garbled stream", [](std::vector<std::uint8_t> b) {
             for (std::size_t i = 12; i < b.size(); ++i)
                 b[i] = static_cast<std::uint8_t>(b[i] ^ 0xA5);
             return b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> block = c.edit(good);
        std::uint32_t size = 99;
        EXPECT_FALSE(ZipToByte(block.data(), static_cast<std::uint32_t>(block.size()), &size));
        EXPECT_EQ(size, 0u);
    }
    std::uint32_t size = 99;
    EXPECT_FALSE(ZipToByte(nullptr, 100, &size));
}

TEST(CompressedBlock, NamesZlibResults)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Ok"}, {1, "Stream end"}, {2, "Need dict"}, {-1, "Errno"}, {-2, "Stream error"}, {-3, "Data error"},
        {-4, "Mem error"}, {-5, "Buf error"}, {-6, "Version error"}, {3, "Unknown ok"}, {-7, "Unknown error"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_STREQ(ZlibResultName(code), name) << code;
}

// Runs data through a _CZip chunk by chunk, taking output as it comes.
std::vector<std::uint8_t> Stream(_CZip& zip, const std::vector<std::uint8_t>& input, std::size_t chunk)
{
    std::vector<std::uint8_t> output;
    std::uint8_t buffer[777];
    auto drain = [&] {
        while (std::uint32_t got = zip.read(buffer, sizeof buffer))
            output.insert(output.end(), buffer, buffer + got);
    };
    for (std::size_t at = 0; at < input.size(); at += chunk) {
        const auto length = static_cast<std::uint32_t>(std::min(chunk, input.size() - at));
        int result = zip.write(input.data() + at, length);
        // Input left pending: the work area is full, take its output and go on.
        while (result == Z_BUF_ERROR && zip.stream().avail_in > 0) {
            drain();
            result = zip.write(nullptr, 0);
        }
        EXPECT_TRUE(result >= 0 || result == Z_BUF_ERROR) << result;
    }
    int result = Z_OK;
    for (int round = 0; round < 100000 && result != Z_STREAM_END && result >= Z_OK; ++round) {
        drain();
        result = zip.flush(Z_FINISH);
        if (result == Z_BUF_ERROR)
            result = Z_OK;  // output area full: take it and go on
    }
    EXPECT_EQ(result, Z_STREAM_END);
    drain();
    return output;
}

TEST(StreamWrapper, DeflatesAndInflatesInChunks)
{
    const std::vector<std::uint8_t> plain = RepeatedText(200000);
    _CZip deflater(1024);
    ASSERT_EQ(deflater.begin_deflate(6), Z_OK);
    const std::vector<std::uint8_t> packed = Stream(deflater, plain, 5000);
    EXPECT_LT(packed.size(), plain.size() / 10);

    _CZip inflater;
    ASSERT_EQ(inflater.begin_inflate(), Z_OK);
    EXPECT_EQ(Stream(inflater, packed, 100), plain);
}

TEST(StreamWrapper, WriteWithoutStreamFails)
{
    _CZip zip;
    const std::uint8_t byte = 1;
    EXPECT_EQ(zip.write(&byte, 1), -1);
    EXPECT_STREQ(zip.stream().msg, "Call deflate/inflate first.");
    EXPECT_EQ(zip.flush(Z_FINISH), 0);
}

}  // namespace
