/*
 * Drives the debug log's writers against a real file and compares its bytes or decoded text with
 * what was written. The fixture resets the log file before a test and turns the process-wide
 * switch debugLogEnabled back on afterwards, so a test may clear it. Most tests read the text
 * through ReadLogText, which drops the byte order mark; the raw bytes are compared where the mark
 * or the encoding matters. The last two tests rename the file while it is open and restart the log
 * at other paths, the latter in a child process.
 */
#include "base/debug_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <set>
#include <thread>
#include <vector>

#include "base/log_file.h"
#include "log_test_support.h"
#include "platform/format.h"
#include "platform/fs.h"

namespace rothmel::testing {
namespace {

class DebugLog : public ::testing::Test {
protected:
    void SetUp() override { ResetLogFile(); }
    void TearDown() override { debugLogEnabled = 1; }
};

const std::string kBom = "\xff\xfe";

TEST_F(DebugLog, FileIsUtf16WithOneByteOrderMark)
{
    WriteDebugLog(u"first", true);
    // Passing false leaves the line open, so the "!" of the next call ends up on the same line.
    WriteDebugLog(u"日本", false);
    WriteDebugLog(u"!", true);
    const std::string bytes = ReadLogFile();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(kBom, bytes.substr(0, 2));
    EXPECT_EQ(u"first\r\n日本!\r\n", ReadLogText());
}

TEST_F(DebugLog, NarrowWriters)
{
    WriteDebugLogA(932, "\x93\xfa\x96\x7b", true);  // 日本 in Shift-JIS
    WriteDebugLogA(CP_UTF8, "caf\xc3\xa9", true);
    // A null text still writes its line end when asked for one and writes nothing otherwise. The
    // unknown code page below loses its text but keeps its line end, which gives the two empty
    // lines before "text".
    WriteDebugLogA(CP_UTF8, nullptr, true);
    WriteDebugLogA(CP_UTF8, nullptr, false);
    WriteDebugLogA(12345, "unknown code page", true);
    LogText("text", false);
    LogText("", true);
    LogText(nullptr, false);
    EXPECT_EQ(u"日本\r\ncafé\r\n\r\n\r\ntext\r\n", ReadLogText());
}

TEST_F(DebugLog, LineEndAloneStartsAnEmptyFileWithTheMark)
{
    WriteDebugLogA(CP_UTF8, nullptr, true);
    // The length 4 is needed because the literal holds zero bytes; without it the string would
    // stop after "\r".
    EXPECT_EQ(kBom + std::string("\r\0\n\0", 4), ReadLogFile());
}

TEST_F(DebugLog, ConditionalWritersFollowTheSwitch)
{
    // LogTextIfEnabled adds no line end and LogLineIfEnabled does, so "a", "", "b" and "" give
    // "ab" and one empty line.
    LogTextIfEnabled("a");
    LogTextIfEnabled("");
    LogLineIfEnabled("b");
    LogLineIfEnabled("");
    DebugPrintf("%d-%s", 1, "narrow");
    DebugPrintfW(u"%d-%s-%S", 2, u"wide", "narrow");
    debugLogEnabled = 0;
    LogTextIfEnabled("hidden");
    LogLineIfEnabled("hidden");
    DebugPrintf("%s", "hidden");
    DebugPrintfW(u"%s", u"hidden");
    // What was logged while the switch was 0 is dropped, not held back: "shown" follows directly
    // after the second formatted line.
    debugLogEnabled = 1;
    LogText("shown", true);
    EXPECT_EQ(u"ab\r\n\r\n1-narrow\r\n2-wide-narrow\r\nshown\r\n", ReadLogText());
}

// LogFormatUtf8 takes a va_list, which only a variadic function can build from plain arguments;
// FormatA does the same for LogFormatA.
void FormatUtf8(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogFormatUtf8(format, args);
    va_end(args);
}

void FormatA(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogFormatA(format, args);
    va_end(args);
}

TEST_F(DebugLog, FormattedLines)
{
    // In a narrow format %s takes narrow text and %S wide text; in the wide format of DebugPrintfW
    // above it is the other way round.
    FormatUtf8("%s %S", "\xe6\x97\xa5", u"本");
    FormatA("%s", "");
    FormatA("");
    FormatA("%n");  // invalid: only the line end
    EXPECT_EQ(u"日 本\r\n\r\n\r\n\r\n", ReadLogText());
}

TEST_F(DebugLog, LongLinesAreCut)
{
    // 0x40010 characters are 17 more than the 0x3FFFF that a line keeps. The line end is added
    // after the cut, so the text has 0x3FFFF + 2 units and still ends in "\r\n".
    const std::string longText(0x40010, 'x');
    DebugPrintf("%s", longText.c_str());
    const std::u16string text = ReadLogText();
    EXPECT_EQ(0x3FFFFu + 2, text.size());
    EXPECT_EQ(u"x\r\n", text.substr(text.size() - 3));
}

// Lines written from several threads at once all arrive, whole.
TEST_F(DebugLog, ThreadsLoseNoLine)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // Alternating the narrow and the wide writer makes both compete for the file at
                // the same time.
                if (i % 2 == 0)
                    DebugPrintf("thread %d line %d", t, i);
                else
                    DebugPrintfW(u"thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const std::u16string text = ReadLogText();
    std::set<std::u16string> lines;
    std::size_t count = 0;
    for (std::size_t start = 0; start < text.size();) {
        // Every line must end in "\r\n", the last one too; a torn tail stops the test here instead
        // of being counted as a line.
        const std::size_t end = text.find(u"\r\n", start);
        ASSERT_NE(std::u16string::npos, end);
        lines.insert(text.substr(start, end - start));
        ++count;
        start = end + 2;
    }
    // The count and the set work together: 8 * 150 = 1200 lines in the file and 1200 distinct
    // expected lines found mean that each arrived once, with none split or mixed.
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kLines), count);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLines; ++i)
            EXPECT_TRUE(lines.count(platform::format(u"thread %d line %d", t, i))) << t << " " << i;
    }
}

// Where the log goes: the next start opens the file at this path.
void PointLogAt(const std::string& hostPath)
{
    const std::u16string path = platform::FromHostPath(hostPath);
    std::lock_guard lock(log_detail::LogFileLock());
    // The copy leaves out the terminator, so the zero is written separately; otherwise the tail of
    // a longer earlier path would remain behind a shorter one. The lock is held for both steps, so
    // no holder of it sees a half-written path.
    std::copy(path.begin(), path.end(), log_detail::LogPathBuffer());
    log_detail::LogPathBuffer()[path.size()] = 0;
}

std::string ReadHost(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The search resumes one character after each hit, so overlapping hits count as well: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The file stays open: the lines of a run land in the file that was started even when the file
// is renamed meanwhile, as an open file follows its renames.
TEST_F(DebugLog, TheStartedFileStaysOpen)
{
    const std::string path = platform::ToHostPath(GetLogFilePath());
    WriteDebugLog(u"one", true);
    std::filesystem::rename(path, path + ".moved");
    WriteDebugLog(u"two", true);
    // Two lines of five units make 20 bytes, behind a single mark: the second write neither
    // reopened the file nor began a new one at the old path.
    EXPECT_EQ(kBom + std::string("o\0n\0e\0\r\0\n\0t\0w\0o\0\r\0\n\0", 20), ReadHost(path + ".moved"));
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove(path + ".moved");
}

// Lines logged while the file cannot be made are held and written at the next good start; a
// file that cannot be made or written is said once on stderr with its path, not once per line.
TEST_F(DebugLog, LinesBeforeAGoodStartAreKeptAndFailuresAreSaidOnce)
{
    const std::string folder = ::testing::TempDir() + "held_log_XXXXXX";
    std::string made = folder;
    ASSERT_NE(nullptr, mkdtemp(made.data()));
    const std::string said = made + "/said.txt";
    // The block runs in a child process, so the redirected stderr and the changed log path do not
    // reach the other tests. /dev/full can be opened but refuses every write, so that start
    // succeeds and the writes fail; the /proc path cannot be made at all. The child reports the
    // three start results through its exit code, and the parent then reads the files it left.
    EXPECT_EXIT(
        {
            if (!std::freopen(said.c_str(), "w", stderr))
                std::exit(2);
            PointLogAt("/dev/full");
            const bool full = StartDebugLogFile();
            WriteDebugLog(u"lost", true);
            WriteDebugLog(u"lost", true);
            PointLogAt("/proc/no-such-folder/x.log");
            const bool unmade = !StartDebugLogFile();
            WriteDebugLog(u"held one", true);
            WriteDebugLog(u"held two", true);
            PointLogAt(made + "/good.log");
            const bool good = StartDebugLogFile();
            WriteDebugLog(u"after", true);
            std::exit(unmade && full && good ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string stderrText = ReadHost(said);
    EXPECT_EQ(1u, Occurrences(stderrText, "Debug log: cannot make \"/proc/no-such-folder/x.log\": ")) << stderrText;
    const std::string full = "Debug log: cannot write \"/dev/full\": There is not enough space on the disk.";
    EXPECT_EQ(1u, Occurrences(stderrText, full)) << stderrText;
    // Two messages in all, one per path, although four lines were logged while the log had no
    // working file.
    EXPECT_EQ(2u, Occurrences(stderrText, "Debug log:")) << stderrText;
    std::u16string text;
    const std::string raw = ReadHost(made + "/good.log");
    // Starts behind the two bytes of the mark and joins the low byte with the high byte. The casts
    // keep bytes from 0x80 up from being sign-extended into the other half.
    for (std::size_t i = 2; i + 1 < raw.size(); i += 2)
        text += char16_t(std::uint8_t(raw[i]) | std::uint8_t(raw[i + 1]) << 8);
    // The two "lost" lines are missing because their file had been started; just the lines logged
    // while no file could be made are carried over.
    EXPECT_EQ(u"held one\r\nheld two\r\nafter\r\n", text);
    std::filesystem::remove_all(made);
}

}  // namespace
}  // namespace rothmel::testing
