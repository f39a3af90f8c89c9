/*
 * Checks the Base64 and URL encoders byte by byte, including their line breaks, broken escapes and
 * double-byte text. URL encoding depends on the thread's code page, so the tests that set it put
 * it back to 0 at the end.
 */
#include "platform/codepage.h"
#include "platform/net/url_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using rothmel::net::EncodeBase64;
using rothmel::net::UrlDecode;
using rothmel::net::UrlEncode;

// The piece after the last break is always added, even when empty, so "ab\r\n" gives two lines,
// "ab" and "".
std::vector<std::string> UrlCodecLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

struct UrlCodecBase64Case {
    std::string input;
    bool escape;
    std::string expected;
};

TEST(UrlCodecBase64, EncodesSmallInputs)
{
    const std::vector<UrlCodecBase64Case> cases = {
        {"", false, ""},
        {"A", false, "QQ=="},
        {"AB", false, "QUI="},
        {"ABC", false, "QUJD"},
        {"\xF8", true, "%2bA=="},
        {"\xFC", true, "%2fA=="},
        {"\xF8", false, "+A=="},
    };
    for (const auto& c : cases) EXPECT_EQ(EncodeBase64(c.input, c.escape), c.expected) << c.input;
}

// 57 bytes make exactly 76 characters, and the break follows even though no more text comes. 114
// bytes make 152 characters, split into 76, 74 and 2.
TEST(UrlCodecBase64, BreaksLinesAfter76AndThen74Characters)
{
    const std::string of57 = EncodeBase64(std::string(57, 'x'), false);
    ASSERT_EQ(of57.size(), 78u);
    EXPECT_EQ(of57.substr(76), "\r\n");

    const auto of58 = UrlCodecLines(EncodeBase64(std::string(58, 'x'), false));
    ASSERT_EQ(of58.size(), 2u);
    EXPECT_EQ(of58[0].size(), 76u);
    EXPECT_EQ(of58[1], "eA==");

    const auto of114 = UrlCodecLines(EncodeBase64(std::string(114, 'x'), false));
    ASSERT_EQ(of114.size(), 3u);
    EXPECT_EQ(of114[1].size(), 74u);
    EXPECT_EQ(of114[2].size(), 2u);
}

// Neither 76 nor 74 is a multiple of three, so breaking at a fixed column would cut through a
// "%2f". A cut escape would show up here as a group that is short or out of step.
TEST(UrlCodecBase64, NeverSplitsAnEscape)
{
    // Every Base64 character of 0xFF bytes is "/", written as "%2f".
    const std::string encoded = EncodeBase64(std::string(90, '\xFF'), true);
    for (const std::string& line : UrlCodecLines(encoded)) {
        for (std::size_t i = 0; i < line.size(); i += 3) EXPECT_EQ(line.substr(i, 3), "%2f") << encoded;
    }
}

TEST(UrlCodecUrl, EncodesReservedSpacesAndHighBytes)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a b&c", "a%20b%26c"},
        {"~!", "~!"},
        {";/?:@&=+,$#%<>\"", "%3B%2F%3F%3A%40%26%3D%2B%2C%24%23%25%3C%3E%22"},
        {"\x01\x7F\x80\xFF", "%01\x7F%80%FF"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(UrlEncode(input), expected);
}

TEST(UrlCodecUrl, EscapesBothBytesOfADoubleByteCharacter)
{
    rothmel::platform::SetThreadCodePage(932);
    // The trail byte 0x5C alone would stay as it is.
    EXPECT_EQ(UrlEncode("\x83\x5C" "a"), "%83%5Ca");
    // A lead byte at the very end has no partner; it is escaped alone, and nothing past the end is
    // read.
    EXPECT_EQ(UrlEncode("x\x83"), "x%83");
    rothmel::platform::SetThreadCodePage(0);
}

// A plus sign stays a plus and does not become a blank. An incomplete or invalid escape is copied
// as it stands, and decoding goes on behind it, so "%zz%41" gives "%zzA".
TEST(UrlCodecUrl, DecodesEscapesAndKeepsBrokenOnes)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a%20b%2B+", "a b++"},
        {"%4", "%4"},
        {"100%", "100%"},
        {"%zz%41", "%zzA"},
        {"%00x", std::string("\0x", 2)},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(UrlDecode(input), expected) << input;
}

TEST(UrlCodecUrl, DecodingUndoesEncodingOfAnyBytes)
{
    rothmel::platform::SetThreadCodePage(932);
    // The fixed seed makes every run try the same 200 strings of 0 to 39 bytes, so a failure can
    // be repeated. They include stray lead bytes and NULs.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 40, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        EXPECT_EQ(UrlDecode(UrlEncode(bytes)), bytes);
    }
    rothmel::platform::SetThreadCodePage(0);
}

} // namespace
