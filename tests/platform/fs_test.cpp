/*
 * Runs the Windows-style file functions against real files in a POSIX temporary directory. The
 * fixture gives each of its tests a fresh folder and removes it afterwards; a test creates files
 * by host path, then passes UTF-16 paths, often in another case or with backslashes, to the
 * functions it checks. Outcomes are judged by the Win32 error codes returned and by looking at the
 * disk through the standard library. The user folder tests instead change state of the whole
 * process, so they put it back before they end.
 */
#include <gmock/gmock.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "platform/codepage.h"
#include "platform/file_view.h"
#include "platform/fs.h"

namespace {

using namespace rothmel::platform;

std::u16string Wide(const std::string& utf8) { return FromHostPath(utf8); }

// root_ holds no trailing slash. The helpers add one before the relative part, so with an empty
// argument they address the test's folder itself.
class HostFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so it needs a writable string. If it fails, the
        // fatal assertion makes gtest skip the test body, and nothing is written through an empty
        // root_.
        std::string pattern = "/tmp/rothmel-fs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void Write(const std::string& relative, const std::string& content) const
    {
        // Parent folders are made as needed. The stream is a temporary that closes at the end of
        // its statement, so the content has reached the file before a test goes on to open it.
        const std::filesystem::path path = root_ + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) const
    {
        // A file that cannot be opened reads as empty text, not as an error.
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names(const std::string& relative = {}) const
    {
        // Directory iteration has no fixed order, so the names are sorted to let tests compare
        // them with a literal list. The list shows whatever the folder holds, which is how
        // leftover temporary files are caught.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/" + relative))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::u16string At(const std::string& relative) const { return Wide(root_ + "/" + relative); }

    std::string root_;
};

TEST_F(HostFiles, GamePathsResolveCaseInsensitively)
{
    Write("Data/Sub/File.TXT", "x");
    Write("Data/Ärger.txt", "x");
    Write("Data/日本語.dat", "x");
    struct Case {
        const char* game;
        const char* host;
    };
    // Each part that exists takes its spelling on disk, with case folding beyond ASCII as the
    // umlaut row shows. Doubled separators and "." parts vanish, and a trailing separator is kept.
    // From the first part that does not exist, the caller's spelling stays, as in Missing/New.txt
    // below the real Data.
    const Case cases[] = {
        {"DATA\\SUB\\FILE.txt", "Data/Sub/File.TXT"},
        {"data/sub/file.txt", "Data/Sub/File.TXT"},
        {"Data\\Sub\\File.TXT", "Data/Sub/File.TXT"},
        {"data\\\\sub\\.\\file.txt", "Data/Sub/File.TXT"},
        {"DATA\\ärger.TXT", "Data/Ärger.txt"},
        {"data\\日本語.DAT", "Data/日本語.dat"},
        {"data\\Missing\\New.txt", "Data/Missing/New.txt"},
        {"data\\sub\\", "Data/Sub/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHostPath(At(c.game)), root_ + "/" + c.host) << c.game;
}

TEST_F(HostFiles, NewEntriesAreSeenAtOnce)
{
    Write("Folder/First.txt", "1");
    EXPECT_EQ(ToHostPath(At("folder\\first.TXT")), root_ + "/Folder/First.txt");
    // Nothing matches the last part yet, so only the folder takes its spelling from disk.
    EXPECT_EQ(ToHostPath(At("folder\\second.TXT")), root_ + "/Folder/second.TXT");
    Write("Folder/Second.txt", "2");
    // The same query as before the write must now give another answer. Any remembered listing of
    // the folder has to notice the new file, or a program would keep missing files created while
    // it runs.
    EXPECT_EQ(ToHostPath(At("folder\\second.TXT")), root_ + "/Folder/Second.txt");
}

TEST_F(HostFiles, NamesDifferingOnlyInCase)
{
    // The two writes make two files only on a case-sensitive file system, which this test
    // therefore needs under the temporary directory.
    Write("dir/b.txt", "lower");
    Write("dir/B.txt", "upper");
    EXPECT_EQ(ToHostPath(At("dir/b.txt")), root_ + "/dir/b.txt");
    EXPECT_EQ(ToHostPath(At("dir/B.txt")), root_ + "/dir/B.txt");
    // An exact spelling wins in the two checks above. This one matches neither file exactly, and
    // the expected choice is B.txt, the first of the two in byte order.
    EXPECT_EQ(ToHostPath(At("DIR/B.TXT")), root_ + "/dir/B.txt");
}

TEST(FileWildcards, MatchAsWindowsListsNames)
{
    // "*.*" also accepts a name without a dot, and "*." accepts only such names. "?" stands for
    // exactly one character, so A?B does not match AB. The "*a*b*c" rows need the matcher to let
    // each star take a varying length: it finds a, b and a final c in the first name and no c in
    // the second.
    const std::tuple<const char16_t*, const char16_t*, bool> cases[] = {
        {u"*.pak", u"data.PAK", true},  {u"*.pak", u"data.pak2", false}, {u"*.pak", u"pak", false},
        {u"*.*", u"README", true},      {u"*.", u"README", true},        {u"*.", u"a.txt", false},
        {u"*", u"anything", true},      {u"A?B", u"AB", false},          {u"A?B", u"aXb", true},
        {u"*a*b*c", u"xxaxxbxxc", true}, {u"*a*b*c", u"xxaxxbxx", false}, {u"ä*", u"Ärger", true},
    };
    // ToHostPath serves here only to turn the UTF-16 text into bytes that the failure message can
    // print.
    for (const auto& [pattern, name, expected] : cases)
        EXPECT_EQ(MatchFileWildcard(pattern, name), expected)
            << ToHostPath(pattern) << " " << ToHostPath(name);
}

TEST_F(HostFiles, ListingsAreSortedAndFlagFolders)
{
    Write("b.pak", "bb");
    Write("A.PAK", "a");
    Write("c.txt", "c");
    // A folder whose name fits the pattern is listed among the files and told apart by its
    // attribute alone.
    std::filesystem::create_directories(root_ + "/d.pak");
    std::vector<find_data_t> found;
    ASSERT_EQ(FindFiles(At("*.pak"), found), 0u);
    // Later lines index the vector, so a wrong count must end the test here.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, u"A.PAK");
    EXPECT_EQ(found[1].name, u"b.pak");
    EXPECT_EQ(found[1].size, 2u);
    EXPECT_EQ(found[2].attributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    // FILETIME counts 100 ns units since 1601: any file of ours is past 2020.
    EXPECT_GT(found[1].lastWriteTime, 132223104000000000ull);

    // A folder without a match and a folder that does not exist give different errors, and callers
    // can tell the two apart.
    EXPECT_EQ(FindFiles(At("*.zip"), found), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFiles(At("none/*.pak"), found), ERROR_PATH_NOT_FOUND);
    // A name without wildcards works as a pattern too and returns the spelling found on disk.
    ASSERT_EQ(FindFiles(At("C.TXT"), found), 0u);
    EXPECT_EQ(found.at(0).name, u"c.txt");
}

TEST_F(HostFiles, OpenFilesFollowWindowsRules)
{
    file_t file;
    struct Case {
        const char* name;
        std::string path;
        std::uint32_t access;
        std::uint32_t disposition;
        win32_error_t error;
    };
    Write("exists.bin", "0123456789");
    // A missing last part gives ERROR_FILE_NOT_FOUND, but a missing parent gives
    // ERROR_PATH_NOT_FOUND, even for CREATE_ALWAYS, since opening never makes folders. Disposition
    // 9 lies outside the Windows values 1 to 5.
    const Case cases[] = {
        {"missing file", "nothing.bin", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing folder", "no/such.bin", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {"create in a missing folder", "no/such.bin", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {"folder", "", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"create new over existing", "exists.bin", GENERIC_WRITE, CREATE_NEW, ERROR_FILE_EXISTS},
        {"bad disposition", "exists.bin", GENERIC_READ, 9, ERROR_INVALID_PARAMETER},
        {"other case", "EXISTS.BIN", GENERIC_READ, OPEN_EXISTING, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file.open(At(c.path), c.access, FILE_SHARE_READ, c.disposition, 0), c.error) << c.name;

    // The last row succeeded and left this object open on exists.bin, so this call also checks
    // that open works on an object already holding a file.
    ASSERT_EQ(file.open(At("new.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS), 0u);
    std::uint32_t done = 0;
    ASSERT_EQ(file.write("hello world", 11, done), 0u);
    EXPECT_EQ(done, 11u);
    std::uint64_t size = 0;
    ASSERT_EQ(file.size(size), 0u);
    EXPECT_EQ(size, 11u);
    // Position 6 skips "hello ", so 5 bytes remain. The read below asks for 16 and still succeeds,
    // with done telling how many bytes of the buffer are valid.
    ASSERT_EQ(file.seek(6), 0u);
    char buffer[16] = {};
    ASSERT_EQ(file.read(buffer, sizeof buffer, done), 0u);
    EXPECT_EQ(std::string(buffer, done), "world");
    EXPECT_EQ(file.seek(-1), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(file.flush(), 0u);
    EXPECT_EQ(file.close(), 0u);
    // Closing is not repeatable: the first close gives up the handle, and later calls on the
    // object report that it has none.
    EXPECT_EQ(file.close(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(file.read(buffer, 1, done), ERROR_INVALID_HANDLE);
}

// A named pipe may never end: it opens and maps as no file, at once.
TEST_F(HostFiles, PipesAreNoFilesAndOpeningNeverWaits)
{
    ASSERT_EQ(::mkfifo((root_ + "/pipe.bin").c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer arrives. The calls run on another
    // thread so that a regression fails this test instead of hanging the whole run.
    auto opened = std::async(std::launch::async, [this] {
        file_t file;
        file_view_t view;
        return std::pair{file.open(At("pipe.bin"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0),
                         view.map(At("pipe.bin"))};
    });
    // On a timeout the write end is opened briefly to release a reader blocked in open; without
    // that, get() below could wait forever. O_NONBLOCK makes this open fail at once if no reader
    // is there, so it cannot block either.
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(::open((root_ + "/pipe.bin").c_str(), O_WRONLY | O_NONBLOCK));
        ADD_FAILURE() << "an open waited on the pipe";
    }
    const auto [opened_error, mapped_error] = opened.get();
    EXPECT_EQ(opened_error, static_cast<win32_error_t>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(mapped_error, static_cast<win32_error_t>(ERROR_ACCESS_DENIED));
}

TEST_F(HostFiles, TemporaryFilesAndMoves)
{
    std::u16string temp;
    ASSERT_EQ(CreateTempFile(At(""), u"QLW", temp), 0u);
    const std::string name = std::filesystem::path(ToHostPath(temp)).filename().string();
    // Seven characters are fixed, three of prefix and four of ".tmp". A name such as QLW1A.tmp has
    // nine, which leaves the two digits 1A.
    const std::string digits = name.substr(3, name.size() - 7);
    EXPECT_TRUE(name.starts_with("QLW") && name.ends_with(".tmp") && !digits.empty() &&
                digits.find_first_not_of("0123456789ABCDEF") == std::string::npos)
        << name;
    EXPECT_EQ(CreateTempFile(At("missing"), u"QLW", temp), ERROR_PATH_NOT_FOUND);

    Write("from.txt", "new");
    Write("to.txt", "old");
    EXPECT_EQ(MoveFile(At("from.txt"), At("to.txt"), 0), ERROR_ALREADY_EXISTS);
    ::chmod((root_ + "/to.txt").c_str(), 0444);
    // On POSIX a rename may replace a read-only file, because the folder's permissions decide. The
    // Windows refusal therefore has to come from a check of the target's own mode, and the old
    // content must survive it.
    EXPECT_EQ(MoveFile(At("from.txt"), At("TO.TXT"), MOVEFILE_REPLACE_EXISTING), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Read("to.txt"), "old");
    ::chmod((root_ + "/to.txt").c_str(), 0644);
    EXPECT_EQ(MoveFile(At("from.txt"), At("TO.TXT"), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), 0u);
    EXPECT_EQ(Read("to.txt"), "new");
    // The successful move above took the source away, so moving it again finds nothing.
    EXPECT_EQ(MoveFile(At("from.txt"), At("x.txt"), 0), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DeleteFile(At("TO.txt")), 0u);
    EXPECT_EQ(DeleteFile(At("to.txt")), ERROR_FILE_NOT_FOUND);
}

TEST_F(HostFiles, LeftoverReplacementTemporariesAreRemovedAndNothingElse)
{
    // Only the upper-case prefix, then hexadecimal digits, then .tmp at the very end counts as a
    // leftover. One and six digits are removed; no digits, seven digits, other letters or a
    // further extension keep the file. The pattern has to stay this narrow because the clean-up
    // runs in folders that also hold the user's files, such as save001.dat here.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"QLW1.tmp", true},      {"QLWA3F09C.tmp", true}, {"qlw1f.tmp", false},     {"QLW.tmp", false},
        {"QLW1234567.tmp", false}, {"QLWnotes.tmp", false}, {"QLW12.tmp.bak", false}, {"save001.dat", false},
    };
    for (const auto& c : cases)
        Write(c.name, "x");
    ::mkdir((root_ + "/QLW2.tmp").c_str(), 0755);
    // The result holds bare names rather than paths. It is sorted first, so the test does not
    // depend on the order of removal. The folder QLW2.tmp fits the name pattern but must be
    // neither listed nor removed.
    std::vector<std::u16string> removed = RemoveReplaceTempFiles(At(""));
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::u16string>{u"QLW1.tmp", u"QLWA3F09C.tmp"}));
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(root_ + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/QLW2.tmp"));
}

TEST_F(HostFiles, AtomicReplacement)
{
    const std::vector<std::uint8_t> first = {'o', 'n', 'e'}, second = {'t', 'w', 'o', '!'};
    // The parents deep and er do not exist yet, so this call has to create them. The next one
    // replaces a file that is already there.
    ASSERT_EQ(ReplaceFileContents(At("deep/er/settings.ini"), first), 0u);
    ASSERT_EQ(ReplaceFileContents(At("deep/er/settings.ini"), second), 0u);
    EXPECT_EQ(Read("deep/er/settings.ini"), "two!");
    // Exactly one name means that neither replacement left its temporary file behind.
    EXPECT_THAT(Names("deep/er"), ::testing::ElementsAre("settings.ini"));

    std::vector<std::uint8_t> back;
    ASSERT_EQ(ReadFileContents(At("DEEP/ER/SETTINGS.INI"), back), 0u);
    EXPECT_EQ(back, second);

    // A folder in the way: the replacement fails and leaves no temporary file.
    std::filesystem::create_directories(root_ + "/blocked/name");
    EXPECT_NE(ReplaceFileContents(At("blocked/name"), first), 0u);
    EXPECT_THAT(Names("blocked"), ::testing::ElementsAre("name"));
}

TEST_F(HostFiles, ReplacementThroughATempFileStopsAtTheFailingStepAndCleansUp)
{
    Write("kept/old.dat", "old");
    Write("kept/file", "a file, not a folder");
    std::filesystem::create_directories(root_ + "/kept/folder");
    // Builds a fill callback that writes the temporary file before it returns the given result. A
    // failing fill thus leaves real content behind, which the clean-up has to remove.
    const auto fillWith = [](win32_error_t result) {
        return [result](const std::u16string& temp) {
            std::ofstream(ToHostPath(temp), std::ios::binary) << "new";
            return result;
        };
    };
    // Each row breaks one step. A file used as a parent folder stops the temporary file from being
    // made, the callback's own error is passed on unchanged, and a folder in the target's place
    // makes the move fail.
    const struct {
        const char* target;
        win32_error_t fillResult;
        win32_error_t error;
        replace_step_t step;
    } cases[] = {
        {"kept/file/x.dat", 0, ERROR_DIRECTORY, replace_step_t::temp_file},
        {"kept/old.dat", ERROR_WRITE_FAULT, ERROR_WRITE_FAULT, replace_step_t::fill},
        {"kept/folder", 0, ERROR_ACCESS_DENIED, replace_step_t::move},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        replace_step_t step{};
        std::u16string temp;
        EXPECT_EQ(ReplaceThroughTempFile(At(c.target), fillWith(c.fillResult), MOVEFILE_REPLACE_EXISTING, &step, &temp),
                  c.error);
        EXPECT_EQ(step, c.step);
        // The rows share one folder, so each must leave it exactly as found. A fourth name here
        // would be a stray temporary file.
        EXPECT_THAT(Names("kept"), ::testing::ElementsAre("file", "folder", "old.dat"));
        EXPECT_EQ(Read("kept/old.dat"), "old");
    }

    replace_step_t step{};
    std::u16string temp;
    ASSERT_EQ(ReplaceThroughTempFile(At("made/here/new.dat"), fillWith(0), MOVEFILE_REPLACE_EXISTING, &step, &temp), 0u);
    // After success the step reads move, just as after a failed move, so a caller must look at the
    // returned error first.
    EXPECT_EQ(step, replace_step_t::move);
    // The temporary file is made beside its target. A rename then stays within one folder and
    // never has to copy between file systems.
    EXPECT_EQ(temp.substr(0, At("made/here/").size()), At("made/here/"));
    EXPECT_EQ(Read("made/here/new.dat"), "new");
    EXPECT_THAT(Names("made/here"), ::testing::ElementsAre("new.dat"));
}

TEST_F(HostFiles, MappedFilesShowTheirBytes)
{
    // The length is passed because the text contains a zero byte; without it the string would end
    // after "mapped", at 6 of the 12 bytes.
    Write("whole.bin", std::string("mapped\0bytes", 12));
    Write("empty.bin", "");
    file_view_t view;
    ASSERT_EQ(view.map(At("whole.bin")), 0u);
    EXPECT_EQ(std::string(view.bytes().begin(), view.bytes().end()), std::string("mapped\0bytes", 12));
    file_view_t moved = std::move(view);
    // The source must be empty after a move, or two objects would own and release the same
    // mapping.
    EXPECT_TRUE(view.bytes().empty());
    EXPECT_EQ(moved.bytes().size(), 12u);
    // Mapping again replaces what the object held. An empty file needs its own path, since mmap
    // refuses a length of zero, and it counts as success with no bytes.
    ASSERT_EQ(moved.map(At("empty.bin")), 0u);
    EXPECT_TRUE(moved.bytes().empty());
    EXPECT_EQ(moved.map(At("missing.bin")), static_cast<win32_error_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(moved.map(At("")), static_cast<win32_error_t>(ERROR_ACCESS_DENIED)) << "a folder is no file to map";
}

TEST_F(HostFiles, FoldersAreCreatedWithTheirParents)
{
    EXPECT_EQ(CreateDirectories(At("a/b/c")), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/a/b/c"));
    // Folders that already exist are a success, also when named in another case. A plain file in
    // the way, below, is an error.
    EXPECT_EQ(CreateDirectories(At("A\\B")), 0u);
    Write("file", "x");
    EXPECT_EQ(CreateDirectories(At("file")), ERROR_ALREADY_EXISTS);
    std::uint32_t attributes = 0;
    EXPECT_EQ(GetFileAttributes(At("a\\B"), attributes), 0u);
    EXPECT_EQ(attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(At("a\\none"), attributes), ERROR_FILE_NOT_FOUND);
    // A failed query overwrites the output, so the directory flag from the call before cannot be
    // taken for an answer.
    EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
}

// The user's folders follow the XDG variables; a relative value does not count.
TEST(UserFolders, FollowTheEnvironment)
{
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    // The values are copied because setenv may invalidate the pointers getenv returned. Null is
    // tested first, as a std::string cannot be built from it.
    const std::string saved[3] = {std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "",
                                  std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "",
                                  std::getenv("TMPDIR") ? std::getenv("TMPDIR") : ""};
    ::setenv("XDG_DATA_HOME", "/data/home/", 1);
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    ::setenv("TMPDIR", "/var/tmp/", 1);
    // The trailing slash of the variable is dropped, so callers can append a separator of their
    // own.
    EXPECT_EQ(GetDocumentsFolder(), u"/data/home");
    EXPECT_EQ(GetConfigFolder(), Wide(std::string(home) + "/.config"));
    EXPECT_EQ(GetTempFolder(), u"/var/tmp");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(GetDocumentsFolder(), Wide(std::string(home) + "/.local/share"));
    EXPECT_EQ(GetTempFolder(), u"/tmp");
    const char* names[3] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR"};
    // The checks since the first setenv are EXPECTs, which do not leave the test, so this loop
    // runs even after one has failed. A variable saved as empty is unset again.
    for (int i = 0; i < 3; ++i)
        if (!saved[i].empty())
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
}

TEST(UserFolders, ProgramFolder)
{
    const std::u16string exe = GetProgramFilePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(GetProgramFolder(), exe.substr(0, exe.find_last_of(u'/')));
    // The override is state of the whole process and must be withdrawn before the test ends, or
    // later tests would see this folder. The last check confirms that the executable's own folder
    // counts again.
    SetProgramFolder(u"/games/brenmora/");
    EXPECT_EQ(GetProgramFolder(), u"/games/brenmora");
    SetProgramFolder(u"");
    EXPECT_EQ(GetProgramFolder(), exe.substr(0, exe.find_last_of(u'/')));
}

}  // namespace
