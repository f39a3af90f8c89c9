// The member-name rule that the archive reader and the archive writer share; members inflated
// from the archive's mapped bytes.
#include "base/archive_index.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "platform/codepage.h"
#include "platform/fs.h"
#include "tools/paktool/pak_writer.h"

namespace {

// The length is passed separately, so the stored bytes need no terminating zero.
bool Decodes(const std::string& stored, std::u16string& name)
{
    return DecodePakName(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size(), CP_UTF8, name);
}

TEST(PakNames, Utf8NamesHaveOneSpellingOnly)
{
    struct Case {
        std::string stored;
        bool taken;
    };
    // An overlong form would give one name a second spelling: C0 AF decodes loosely to "/". ED A0
    // 80 would be U+D800, and F4 90 80 80 would be U+110000, one past the last code point. The two
    // long names sit on either side of the length limit, 32767 characters.
    const Case cases[] = {
        {"plain.txt", true},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", true},   // 日本
        {"\xF0\x9F\x98\x80", true},                // a character beyond the BMP
        {"\xC0\xAF", false},                       // overlong "/"
        {"\xE0\x80\xAE", false},                   // overlong "."
        {"\xED\xA0\x80", false},                   // a surrogate
        {"\xF4\x90\x80\x80", false},               // beyond U+10FFFF
        {"cut\xE6\x97", false},
        {"..", false},
        {"a\\b", false},
        {std::string(32767, 'a'), true},
        {std::string(32768, 'a'), false},
    };
    for (const Case& c : cases) {
        // Only the first 16 bytes go into the trace, or a failure of the long names would print
        // some 32 thousand characters.
        SCOPED_TRACE(c.stored.substr(0, 16));
        std::u16string name;
        EXPECT_EQ(Decodes(c.stored, name), c.taken);
    }
}

TEST(PakNames, TheWriterRefusesWhatTheReaderWouldRefuse)
{
    // AddFile accepts the name as it is; the refusal comes from BuildPak, when the whole tree is
    // checked.
    paktool::pak_tree_t overlong;
    paktool::AddFile(overlong, "\xC0\xAF", {1});
    EXPECT_THROW(paktool::BuildPak(overlong), std::runtime_error);

    std::string path = "d";
    // The path starts with one folder and the loop adds kPakMaxDepth - 1 more, so it ends exactly
    // at the limit. With a limit of 3 it would be d/d/d.
    for (std::uint32_t depth = 1; depth < kPakMaxDepth; ++depth)
        path += "/d";
    paktool::pak_tree_t deepest;
    paktool::AddFolder(deepest, path);
    EXPECT_NO_THROW(paktool::BuildPak(deepest)) << "a folder at the last level the reader takes";
    paktool::AddFolder(deepest, path + "/d");
    EXPECT_THROW(paktool::BuildPak(deepest), std::runtime_error);
}

struct pak_error_case_t {
    std::uint32_t error;
    const char* text;
};

// The reader's failures each keep a reason of their own; the rest share one.
constexpr pak_error_case_t kPakErrorCases[] = {
    {ERROR_BAD_FORMAT, "not a .pak archive, or a newer version"},
    {ERROR_INVALID_DATA, "damaged archive"},
    {ERROR_HANDLE_EOF, "archive cut short"},
    {ERROR_FILE_NOT_FOUND, "file not found"},
    {ERROR_PATH_NOT_FOUND, "file not found"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {0xFFFFFFFFu, "cannot read the archive"},
    {0, "cannot read the archive"},
};

TEST(PakErrorText, NamesEachFailureOfTheReader)
{
    // Both not-found codes share one text, and 0 gets the general text like an unknown code, so
    // the function returns a usable string even when no error was recorded.
    for (const pak_error_case_t& c : kPakErrorCases)
        EXPECT_STREQ(PakErrorText(c.error), c.text) << c.error;
}

// A member's raw deflate stream placed `dataStart` + `offset` bytes into an archive image.
struct mapped_member_fixture_t {
    // The image ends with the last byte of the packed stream, so removing a single byte already
    // cuts the member short.
    std::vector<std::uint8_t> image;
    PakIndexRecord record;
    std::string content;

    mapped_member_fixture_t(std::string text, std::uint64_t dataStart)
        : content(std::move(text))
    {
        // deflate is called once with Z_FINISH, so the output buffer must hold the whole stream
        // from the start.
        uLongf bound = compressBound(static_cast<uLong>(content.size())) + 16;
        std::vector<std::uint8_t> packed(bound);
        z_stream stream{};
        // Negative window bits give raw deflate, without zlib header or checksum, which is the
        // form the reader is handed here.
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        stream.next_in = reinterpret_cast<Bytef*>(content.data());
        stream.avail_in = static_cast<uInt>(content.size());
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        deflate(&stream, Z_FINISH);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        // With a data start of 40 the stream begins at byte 43. A reader that left out either part
        // of the sum would land in the 0xEE filler.
        record.dataOffset = 3;
        record.size = content.size();
        record.packedSize = static_cast<std::uint32_t>(packed.size());
        image.assign(dataStart + record.dataOffset, 0xEE);
        image.insert(image.end(), packed.begin(), packed.end());
    }
};

TEST(PakMappedMembers, InflateFromTheArchiveBytesAndStopAtTheirEnd)
{
    constexpr std::uint64_t kDataStart = 40;
    // The different tail shows that the output is right up to its last byte and not merely a run
    // of one letter.
    mapped_member_fixture_t member(std::string(3000, 'q') + "end", kDataStart);
    std::string out(member.content.size(), '\0');
    ASSERT_EQ(ReadPakMemberMapped(member.image, kDataStart, member.record, out.data(),
                                  static_cast<std::uint32_t>(out.size())),
              0u);
    EXPECT_EQ(out, member.content);

    // Ten of 3003 bytes are asked for. The result is still 0, although the stream has not reached
    // its end.
    std::string head(10, '\0');
    ASSERT_EQ(ReadPakMemberMapped(member.image, kDataStart, member.record, head.data(), 10), 0u);
    EXPECT_EQ(head, member.content.substr(0, 10)) << "a partial read stops once enough is out";

    // The record still claims the full packed size, so the member now reaches one byte past the
    // span. That counts as a cut archive, not as damaged data.
    const std::span<const std::uint8_t> cut(member.image.data(), member.image.size() - 1);
    EXPECT_EQ(ReadPakMemberMapped(cut, kDataStart, member.record, out.data(), static_cast<std::uint32_t>(out.size())),
              static_cast<std::uint32_t>(ERROR_HANDLE_EOF));
    // The data start is added to this offset, so the member would begin 40 bytes behind the end of
    // the image.
    PakIndexRecord past = member.record;
    past.dataOffset = member.image.size();
    EXPECT_EQ(ReadPakMemberMapped(member.image, kDataStart, past, out.data(), static_cast<std::uint32_t>(out.size())),
              static_cast<std::uint32_t>(ERROR_HANDLE_EOF));
}

}  // namespace
