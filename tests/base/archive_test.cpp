/*
 * Builds .pak files in memory, writes them to the test's program folder, mounts them and checks
 * what lookups and reads return. Most tests follow one path: a pak_tree_t is filled, BuildPak
 * turns it into bytes, WriteArchive stores them, Mount indexes them and Member reads a file back
 * as text. Mounted archives and the language are state shared beyond a single call, so tests that
 * loop over cases unmount and close the archive events before they write the next file. The later
 * tests damage a finished archive at fixed byte offsets or pack a handmade index, to show that bad
 * input is refused without harming its neighbours.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <zlib.h>

#include "base/archive.h"
#include "base/file_test_support.h"
#include "base/localized_path.h"
#include "tools/paktool/pak_writer.h"

namespace files_test {
namespace {

using ::testing::HasSubstr;

// Only the order of the two times matters: among members of equal rank the larger one wins.
constexpr std::uint64_t kOlder = 130000000000000000ull;
constexpr std::uint64_t kNewer = 130000000100000000ull;

class Archives : public FileLayerTest {
protected:
    // The result is 1 when the matching archives were mounted, and 0 when there were none or when
    // one of them was broken. A 0 therefore does not mean that nothing can be read.
    int Mount() { return MountArchives(programWide("*.pak")); }

    // Content of a member through the archive reader, or "<missing>".
    std::string Member(const std::u16string& path)
    {
        // The first call has no buffer and only asks for the size; the second fetches the bytes. A
        // member that is found but cannot be inflated gives "<unreadable>", so damage is not
        // mistaken for absence.
        std::uint32_t size = 0;
        if (!ReadArchiveMember(path, nullptr, 0, &size))
            return "<missing>";
        std::string data(size, '\0');
        std::uint32_t got = 0;
        if (!ReadArchiveMember(path, data.data(), size, &got))
            return "<unreadable>";
        data.resize(got);
        return data;
    }
};

// All members carry the same time, so in tests that use this tree alone the language rank decides
// between versions of a file, not their age. The en-US folder below data is there to show that
// only folders at the root count as languages.
paktool::pak_tree_t SampleTree()
{
    paktool::pak_tree_t tree;
    paktool::AddFile(tree, "README", Bytes("read me"), kOlder);
    paktool::AddFile(tree, "data/a.dat", Bytes("neutral a"), kOlder);
    paktool::AddFile(tree, "data/b.dat", Bytes(std::string(10000, 'b')), kOlder);
    paktool::AddFile(tree, "data/nested/deep/c.txt", Bytes("deep c"), kOlder);
    paktool::AddFile(tree, "data/en-US/plain.txt", Bytes("not a language folder"), kOlder);
    paktool::AddFile(tree, "ja-JP/data/a.dat", Bytes("japanese a"), kOlder);
    paktool::AddFile(tree, "en-US/data/a.dat", Bytes("english a"), kOlder);
    paktool::AddFile(tree, "en-US/data/only_en.dat", Bytes("english only"), kOlder);
    paktool::AddFile(tree, "fr-FR/data/a.dat", Bytes("french a"), kOlder);
    return tree;
}

TEST_F(Archives, LookupsAreCaseInsensitiveAndStripTheProgramFolder)
{
    WriteArchive("data.pak", paktool::BuildPak(SampleTree()));
    EXPECT_EQ(Mount(), 1);
    // The program folder may be followed by either slash, but from there on only a backslash
    // separates folders.
    for (const std::u16string& path :
         {std::u16string(u"data\\a.dat"), std::u16string(u"DATA\\A.DAT"), std::u16string(u"\\Data\\A.dat"),
          programWide() + u"\\DATA\\A.DAT", programWide() + u"/data\\a.dat"}) {
        ArchiveFindData found;
        ASSERT_TRUE(FindArchiveEntry(found, path)) << Narrow(path);
        // The name comes back in upper case however the path was spelled. Nine bytes is the length
        // of "neutral a" and "english a", and rules out the Japanese (10) and French (8) versions.
        EXPECT_EQ(found.name, u"A.DAT");
        EXPECT_EQ(found.size, 9u);
    }
    EXPECT_EQ(Member(u"data\\nested\\deep\\C.TXT"), "deep c");
    EXPECT_EQ(Member(u"data\\b.dat"), std::string(10000, 'b'));

    ArchiveFindData found;
    EXPECT_FALSE(FindArchiveEntry(found, u"data\\missing.dat"));
    EXPECT_EQ(GetLastArchiveError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(FindArchiveEntry(found, u"nofolder\\a.dat"));
    // A trailing backslash leaves an empty last name, which matches nothing, not even the folder
    // itself.
    EXPECT_FALSE(FindArchiveEntry(found, u"data\\"));
    EXPECT_FALSE(FindArchiveEntry(found, u"data/a.dat")) << "'/' is an ordinary character inside archives";
}

TEST_F(Archives, LanguageFoldersMergeIntoTheRoot)
{
    struct Case {
        const char16_t* tag;
        const char16_t* path;
        const char* expected;
    };
    // The current language ranks first, then the neutral file, and en-US only fills gaps: under
    // ja-JP, only_en.dat comes from English, while under de-DE a.dat stays neutral although an
    // English one exists. The current language's folder disappears as a folder once merged, and
    // other languages stay reachable under their own tag.
    const Case cases[] = {
        {u"ja-JP", u"data\\a.dat", "japanese a"},
        {u"ja-JP", u"data\\only_en.dat", "english only"},
        {u"ja-JP", u"fr-FR\\data\\a.dat", "french a"},
        {u"ja-JP", u"data\\en-US\\plain.txt", "not a language folder"},
        {u"ja-JP", u"ja-JP\\data\\a.dat", "<missing>"},
        {u"en-US", u"data\\a.dat", "english a"},
        {u"en-US", u"ja-JP\\data\\a.dat", "japanese a"},
        {u"fr-FR", u"data\\a.dat", "french a"},
        {u"de-DE", u"data\\a.dat", "neutral a"},
    };
    const std::vector<std::uint8_t> archive = paktool::BuildPak(SampleTree());
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.tag) + " " + Narrow(c.path));
        // The old archive is released before its file is written again, and the language is set
        // before mounting so that the index is merged for this tag.
        UnmountArchives();
        CloseArchiveEvents();
        SetLanguage(c.tag);
        WriteArchive("data.pak", archive);
        ASSERT_EQ(Mount(), 1);
        EXPECT_EQ(Member(c.path), c.expected);
    }
}

// Across archives: the current language beats a neutral member however new, and among
// members of one rank the newest wins whichever archive was indexed first.
TEST_F(Archives, PrioritiesAcrossArchives)
{
    SetLanguage(u"ja-JP");
    paktool::pak_tree_t first, second;
    paktool::AddFile(first, "ja-JP/data/lang.dat", Bytes("japanese, old"), kOlder);
    paktool::AddFile(first, "data/time.dat", Bytes("older"), kOlder);
    paktool::AddFile(first, "data/time2.dat", Bytes("newer"), kNewer);
    paktool::AddFile(first, "en-US/data/en.dat", Bytes("english"), kNewer);
    paktool::AddFile(second, "data/lang.dat", Bytes("neutral, new"), kNewer);
    paktool::AddFile(second, "data/time.dat", Bytes("newer"), kNewer);
    paktool::AddFile(second, "data/time2.dat", Bytes("older"), kOlder);
    paktool::AddFile(second, "data/en.dat", Bytes("neutral"), kOlder);
    WriteArchive("a.pak", paktool::BuildPak(first));
    WriteArchive("b.pak", paktool::BuildPak(second));
    ASSERT_EQ(Mount(), 1);
    // The Japanese member is older but wins by rank.
    EXPECT_EQ(Member(u"data\\lang.dat"), "japanese, old");
    // time.dat is newer in the second archive and time2.dat in the first, so a rule that simply
    // took the first or the last archive would fail one of the two.
    EXPECT_EQ(Member(u"data\\time.dat"), "newer");
    EXPECT_EQ(Member(u"data\\time2.dat"), "newer");
    // English loses to neutral even though it is newer here, since age counts only within one
    // rank.
    EXPECT_EQ(Member(u"data\\en.dat"), "neutral");
}

TEST_F(Archives, WildcardLookups)
{
    WriteArchive("data.pak", paktool::BuildPak(SampleTree()));
    ASSERT_EQ(Mount(), 1);
    struct Case {
        const char16_t* path;
        const char16_t* found;  // null: no match
    };
    // "READM?" finds nothing because README is compared as "README.", and the question mark can
    // take the E but not the dot after it. The added dot is also what lets "*.*" match the folder
    // DATA. Folders answer as well as files, as DEEP shows.
    const Case cases[] = {
        // A dot is added to names without one before matching, and the smallest key answers.
        {u"*.*", u"DATA"},           {u"read*", u"README"},      {u"readme", u"README"},
        {u"READM?", nullptr},        {u"data\\*.DAT", u"A.DAT"}, {u"data\\?.dat", u"A.DAT"},
        {u"data\\b*", u"B.DAT"},     {u"data\\nested\\*", u"DEEP"}, {u"data\\x*", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        ArchiveFindData found;
        EXPECT_EQ(FindArchiveEntry(found, c.path), c.found != nullptr);
        if (c.found != nullptr) {
            EXPECT_EQ(found.name, c.found);
        }
    }
    // MatchWildcard adds no dot itself, so the first name brings its own. A question mark needs
    // exactly one character, case is ignored, and the pattern must cover the whole name: "*.pak"
    // does not match X.PAK2.
    const std::tuple<const char16_t*, const char16_t*, bool> matches[] = {
        {u"*.*", u"README.", true}, {u"*", u"ANYTHING", true}, {u"A?B", u"AB", false},
        {u"A?B", u"axb", true},     {u"*A*B*C", u"XXAXXBXXC", true}, {u"*.pak", u"X.PAK2", false},
    };
    for (const auto& [pattern, name, expected] : matches)
        EXPECT_EQ(MatchWildcard(pattern, name), expected) << Narrow(pattern) << " " << Narrow(name);
}

TEST_F(Archives, PartialAndSizeOnlyReads)
{
    WriteArchive("data.pak", paktool::BuildPak(SampleTree()));
    ASSERT_EQ(Mount(), 1);
    std::uint32_t size = 0;
    // Without a buffer the count is the member's full size; with one it is the number of bytes
    // delivered, 2048 in the read below.
    ASSERT_TRUE(ReadArchiveMember(u"data\\b.dat", nullptr, 0, &size));
    EXPECT_EQ(size, 10000u);
    std::string head(2048, '\0');
    ASSERT_TRUE(ReadArchiveMember(u"data\\b.dat", head.data(), 2048, &size));
    EXPECT_EQ(size, 2048u);
    EXPECT_EQ(head, std::string(2048, 'b'));
    // The inflate state a partial read left half-way serves the next member from its start.
    EXPECT_EQ(Member(u"data\\nested\\deep\\c.txt"), "deep c");
    EXPECT_EQ(Member(u"data\\b.dat"), std::string(10000, 'b'));
}

// A lookup right after mounting sees every archive, and reads from several threads at once
// each get their own member's bytes.
TEST_F(Archives, LookupsRightAfterMountingAndFromSeveralThreads)
{
    // The letter depends on the archive and the length on the member, so bytes taken from the
    // wrong archive or the wrong member can never equal the expected text.
    constexpr int kArchives = 8;
    for (int i = 0; i < kArchives; ++i) {
        paktool::pak_tree_t tree;
        for (int k = 0; k < 50; ++k)
            paktool::AddFile(tree, "data/" + std::to_string(i) + "_" + std::to_string(k) + ".dat",
                             Bytes(std::string(3000 + k, static_cast<char>('a' + i))));
        WriteArchive("part" + std::to_string(i) + ".pak", paktool::BuildPak(tree));
    }
    ASSERT_EQ(Mount(), 1);
    // There is deliberately no wait for ArchivesReady here: the lookup itself has to cover the
    // last member of the last archive written.
    ArchiveFindData found;
    EXPECT_TRUE(FindArchiveEntry(found, u"data\\7_49.dat"));

    std::vector<std::thread> readers;
    // The threads only count mismatches; the check is made on the main thread after all of them
    // have been joined.
    std::atomic<int> wrong = 0;
    for (int i = 0; i < kArchives; ++i) {
        // The index is captured by value because the loop changes it while earlier threads are
        // still running.
        readers.emplace_back([&, i] {
            for (int k = 0; k < 50; ++k) {
                const std::string expected(3000 + k, static_cast<char>('a' + i));
                if (Member(Wide("data\\" + std::to_string(i) + "_" + std::to_string(k) + ".dat")) != expected)
                    ++wrong;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(Archives, ZeroLengthArchiveIsEmpty)
{
    WriteArchive("empty.pak", {});
    // A file of zero bytes mounts successfully, unlike one whose header is cut short, which makes
    // Mount return 0.
    EXPECT_EQ(Mount(), 1);
    ArchiveFindData found;
    EXPECT_FALSE(FindArchiveEntry(found, u"*"));
    EXPECT_TRUE(ArchivesReady());
}

// A reader that polls before mounting must not take "ready" for "nothing there".
TEST_F(Archives, ReadyOnlyOnceMountedAndIndexed)
{
    EXPECT_FALSE(ArchivesReady()) << "before mounting";
    // No file matches, so the result is 0, yet the state becomes ready: the question "is anything
    // there" has been answered.
    EXPECT_EQ(Mount(), 0);
    EXPECT_TRUE(ArchivesReady()) << "mounted, and there was nothing to mount";
    UnmountArchives();
    EXPECT_FALSE(ArchivesReady()) << "after unmounting";
    WriteArchive("data.pak", paktool::BuildPak(SampleTree()));
    ASSERT_EQ(Mount(), 1);
    // Indexing may still be going on when Mount returns, so the test polls for about a second (500
    // × 2 ms) before it gives up.
    for (int i = 0; i < 500 && !ArchivesReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(ArchivesReady());
}

// Byte offsets of a written sample archive, for damaging it on purpose.
constexpr std::size_t kIndexHeaderAt = 16;
// The 24-byte index header lies between the two offsets. It holds the root count at 24, the
// inflated index size at 28 and the packed size at 32; the damage cases below use the last two as
// plain numbers.
constexpr std::size_t kPackedIndexAt = 40;

// Writes the lowest byte first and overwrites in place, so the vector must already reach at + 4.
// 0x01020304 becomes 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // The top byte is cast before the shift because a value of 0x80 or more, moved up by 24 bits,
    // does not fit a signed int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// An archive whose inflated index is replaced by the given bytes.
std::vector<std::uint8_t> WithIndex(const std::vector<std::uint8_t>& index, std::uint32_t rootCount)
{
    paktool::pak_tree_t empty;
    std::vector<std::uint8_t> bytes = paktool::BuildPak(empty);
    // Keeps the valid headers of an empty archive and drops its packed index, so that the only
    // thing wrong with the result is what the caller put into the index or the root count.
    bytes.resize(kPackedIndexAt);
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is asked after the stream is set up, so the size fits these settings and one
    // Z_FINISH call is enough.
    std::vector<std::uint8_t> packed(deflateBound(&stream, index.size()));
    stream.next_in = const_cast<Bytef*>(index.data());
    stream.avail_in = static_cast<uInt>(index.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    // The root count is stored as given and not compared with the index, which is how a case can
    // claim two roots for a single record.
    PutU32(bytes, kIndexHeaderAt + 8, rootCount);
    PutU32(bytes, kIndexHeaderAt + 12, static_cast<std::uint32_t>(index.size()));
    PutU32(bytes, kIndexHeaderAt + 16, static_cast<std::uint32_t>(packed.size()));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

// A record is 52 fixed bytes, then the name and a zero byte. The data offset is at 0, the size at
// 8, the packed size at 16 and the attributes at 24. For a folder (attribute 0x10) the size field
// holds the number of children.
std::vector<std::uint8_t> Record(std::uint64_t size, std::uint32_t attributes, const std::string& name,
                                 std::uint64_t dataOffset = 0, std::uint32_t packedSize = 0)
{
    std::vector<std::uint8_t> record(52, 0);
    for (int i = 0; i < 8; ++i) {
        record[i] = static_cast<std::uint8_t>(dataOffset >> (8 * i));
        record[8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    PutU32(record, 16, packedSize);
    PutU32(record, 24, attributes);
    record.insert(record.end(), name.begin(), name.end());
    record.push_back(0);
    return record;
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Children follow their parent directly, so a chain is just one record after another. A depth of 2
// gives folder, folder, file, each folder claiming one child.
std::vector<std::uint8_t> NestedFolders(int depth)
{
    std::vector<std::uint8_t> index;
    for (int i = 0; i < depth; ++i) {
        const auto folder = Record(1, 0x10, "f");
        index.insert(index.end(), folder.begin(), folder.end());
    }
    const auto file = Record(0, 0x80, "x");
    index.insert(index.end(), file.begin(), file.end());
    return index;
}

// A broken archive is logged and skipped; the good one beside it still serves its files.
TEST_F(Archives, BrokenArchiveBesideAGoodOne)
{
    paktool::pak_tree_t goodTree;
    paktool::AddFile(goodTree, "data/good.dat", Bytes("good"), kOlder);
    const std::vector<std::uint8_t> good = paktool::BuildPak(goodTree);
    paktool::pak_tree_t badTree;
    paktool::AddFile(badTree, "data/bad.dat", Bytes(std::string(5000, 'z')), kOlder);
    const std::vector<std::uint8_t> sample = paktool::BuildPak(badTree);

    using Edit = std::vector<std::uint8_t> (*)(std::vector<std::uint8_t>);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The sample is passed by value, so each edit damages its own copy and the cases do not add
    // up.
    auto edited = [&](Edit edit) { return edit(sample); };
    // The edited cases break one header field or cut the file; the WithIndex cases have sound
    // headers and break the records instead. For example, 60 bytes of 'n' fill the 52 fixed bytes
    // and leave 8 name characters with no zero after them, while 40 bytes do not even fill the
    // fixed part.
    const Case cases[] = {
        {"version 1", edited([](std::vector<std::uint8_t> b) { b[10] = 1; return b; })},
        {"foreign magic", edited([](std::vector<std::uint8_t> b) { b[0] = 'Z'; return b; })},
        {"magic without its zero byte", edited([](std::vector<std::uint8_t> b) { b[3] = 'X'; return b; })},
        {"header cut short", edited([](std::vector<std::uint8_t> b) { b.resize(10); return b; })},
        {"index header cut short", edited([](std::vector<std::uint8_t> b) { b.resize(30); return b; })},
        {"index header beyond the file", edited([](std::vector<std::uint8_t> b) { b[4] = 0xF0; b[5] = 0xFF; return b; })},
        {"packed index beyond the file", edited([](std::vector<std::uint8_t> b) { PutU32(b, 32, U32(b, 32) + 100000); return b; })},
        {"index cut short", edited([](std::vector<std::uint8_t> b) { b.resize(kPackedIndexAt + 5); return b; })},
        {"garbled index", edited([](std::vector<std::uint8_t> b) {
             // The loop starts behind the headers, so the packed size at 32 that bounds it stays
             // intact while the bytes change.
             for (std::size_t i = kPackedIndexAt; i < kPackedIndexAt + U32(b, 32); ++i)
                 b[i] ^= 0x5A;
             return b;
         })},
        {"index size larger than inflated", edited([](std::vector<std::uint8_t> b) { PutU32(b, 28, U32(b, 28) + 1); return b; })},
        {"index size smaller than inflated", edited([](std::vector<std::uint8_t> b) { PutU32(b, 28, U32(b, 28) - 1); return b; })},
        {"index size beyond any ratio", edited([](std::vector<std::uint8_t> b) { PutU32(b, 28, 0x7FFFFFFF); return b; })},
        {"more roots than records", WithIndex(Record(0, 0x80, "x"), 2)},
        {"child count beyond the index", WithIndex(Record(1000000, 0x10, "f"), 1)},
        {"name without its zero byte", WithIndex(std::vector<std::uint8_t>(60, 'n'), 1)},
        {"record cut short", WithIndex(std::vector<std::uint8_t>(40, 0), 1)},
        {"member beyond the data area", WithIndex(Record(5, 0x80, "x", 1000, 10), 1)},
        {"member size beyond any ratio", WithIndex(Record(1u << 30, 0x80, "x", 0, 0), 1)},
        {"name with a separator", WithIndex(Record(0, 0x80, "a\\b"), 1)},
        {"dot-dot name", WithIndex(Concat({Record(1, 0x10, ".."), Record(0, 0x80, "x")}), 1)},
        {"folders nested too deep", WithIndex(NestedFolders(100), 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnmountArchives();
        CloseArchiveEvents();
        WriteArchive("a_broken.pak", c.bytes);
        WriteArchive("b_good.pak", good);
        // The 0 reports the broken archive only; the good one is mounted all the same, as the read
        // of good.dat shows.
        EXPECT_EQ(Mount(), 0) << "a broken archive is not mounted";
        std::uint32_t size = 0;
        EXPECT_EQ(Member(u"data\\good.dat"), "good");
        EXPECT_EQ(Member(u"data\\bad.dat"), "<missing>");
        EXPECT_FALSE(LoadFile(u"data\\bad.dat", &size));
        EXPECT_THAT(logSinceStart(), HasSubstr("a_broken.pak"));
    }
}

TEST_F(Archives, DamagedMemberDataIsAFailedRead)
{
    paktool::pak_tree_t tree;
    paktool::AddFile(tree, "data/ok.dat", Bytes("fine"), kOlder);
    paktool::AddFile(tree, "data/z.dat", Bytes(std::string(20000, 'z') + "tail"), kOlder);
    // The index comes before the member data, so changing bytes near the end leaves the index
    // valid.
    std::vector<std::uint8_t> bytes = paktool::BuildPak(tree);
    // The last member's stream sits at the end of the file: garble its middle.
    for (std::size_t i = bytes.size() - 20; i < bytes.size() - 10; ++i)
        bytes[i] ^= 0xFF;
    WriteArchive("data.pak", bytes);
    // Mounting reads the index and not the members' streams, so the damage goes unnoticed until
    // z.dat is read.
    ASSERT_EQ(Mount(), 1);
    EXPECT_EQ(Member(u"data\\ok.dat"), "fine");
    // The buffer takes the whole member, 20000 letters and the 4 of "tail". A short partial read
    // could stop before it reached the damaged bytes and succeed.
    std::string buffer(20004, '\0');
    std::uint32_t got = 0;
    EXPECT_FALSE(ReadArchiveMember(u"data\\z.dat", buffer.data(), 20004, &got));
    EXPECT_NE(GetLastArchiveError(), 0u);
    std::uint32_t size = 0;
    EXPECT_FALSE(LoadFile(u"data\\z.dat", &size));
    EXPECT_THAT(logSinceStart(), HasSubstr("damaged member data"));
    // A damaged stream leaves nothing behind for the next read on the thread.
    EXPECT_EQ(Member(u"data\\ok.dat"), "fine");
}

}  // namespace
}  // namespace files_test
