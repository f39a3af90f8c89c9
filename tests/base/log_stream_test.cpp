/*
 * Checks a UTF-16 log stream by writing to it and reading back the log file it feeds. Text gathers
 * in the stream until a flush, so the tests compare the file before and after one. Stream,
 * enabling switch and file are shared by the whole process, which is why the fixture empties the
 * file ahead of a test and restores switch and formatting afterwards.
 */
#include "base/log_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <vector>

#include "base/debug_log.h"
#include "base/log_file.h"
#include "platform/fs.h"
#include "log_test_support.h"

namespace rothmel::testing {
namespace {

class LogStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLogFile();
        // Leftover text of an earlier test goes into a file that the second reset then empties;
        // without this flush it would turn up in the new test's first read.
        stream().flush();
        ResetLogFile();
    }
    void TearDown() override
    {
        debugLogEnabled = 1;
        // Manipulators such as hex or fixed stick to the shared stream; assigning the whole flag
        // set drops them at once.
        stream().flags(std::ios_base::dec | std::ios_base::skipws);
        stream().precision(6);
    }
    static LOG::logstream& stream() { return LOG::get_stream(); }
};

TEST_F(LogStream, FlushWritesWhatWasCollected)
{
    // The zero character is left out of the file, so a, 0, b reads back as ab.
    stream() << u"a" << char16_t(0) << u'b';
    EXPECT_EQ(u"", ReadLogText());
    stream() << std::flush;
    EXPECT_EQ(u"ab", ReadLogText());
    stream() << u" line" << std::endl;
    EXPECT_EQ(u"ab line\n", ReadLogText());
}

TEST_F(LogStream, EmptyFlushWritesNothing)
{
    stream().flush();
    stream() << std::flush;
    EXPECT_EQ("", ReadLogFile());
}

TEST_F(LogStream, ClearedSwitchDiscardsTheText)
{
    stream() << u"dropped";
    debugLogEnabled = 0;
    stream().flush();
    debugLogEnabled = 1;
    stream() << u"kept" << std::flush;
    EXPECT_EQ(u"kept", ReadLogText());
}

TEST_F(LogStream, TextAndNumbers)
{
    // setw holds for one insertion, so it is repeated; hex shows -1 as its 32-bit pattern,
    // 0XFFFFFFFF.
    stream() << u"w " << "\x93\xfa" << u8" é " << basic_string_t<char16_t>(u"s") << u' '
             << 42 << u' ' << -7L << u' ' << 3000000000u << u' ' << true << u' '
             << std::boolalpha << false << u' ' << 1.5 << u' ' << 0.1f << u' '
             << std::hex << 255 << u' ' << std::showbase << std::uppercase << 255 << u' '
             << -1 << std::dec << std::noshowbase << std::nouppercase << u' '
             << std::fixed << std::setprecision(2) << 3.14159 << u' ' << std::scientific << 1500.0
             << u'|' << std::setw(5) << 42 << u'|' << std::left << std::setw(4) << u"ab" << u'|'
             << std::flush;
    EXPECT_EQ(u"w 日 é s 42 -7 3000000000 1 false 1.5 0.1 ff 0XFF 0XFFFFFFFF 3.14 1.50e+03|   42|ab  |",
              ReadLogText());
}

// Text still in the stream when the process ends is written by the stream's destruction. The
// child process logs into a file of its own, which no other test's clean-up at exit removes.
TEST_F(LogStream, PendingTextIsWrittenAtExit)
{
    std::string folder = ::testing::TempDir() + "exit_log_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder.data()));
    const std::string file = folder + "/exit.log";
    EXPECT_EXIT(
        {
            const std::u16string path = platform::FromHostPath(file);
            std::copy(path.begin(), path.end(), log_detail::LogPathBuffer());
            log_detail::LogPathBuffer()[path.size()] = 0;
            StartDebugLogFile();
            stream() << u"pending at exit";
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(0u, platform::ReadFileContents(platform::FromHostPath(file), bytes));
    // The length is given because the literal holds zero bytes: 2 for the mark plus 7 letters of 2
    // bytes make 16.
    EXPECT_EQ(std::string("\xff\xfep\0e\0n\0d\0i\0n\0g\0", 16), std::string(bytes.begin(), bytes.begin() + 16));
    EXPECT_EQ(2u + 15u * 2u, bytes.size());
}

}  // namespace
}  // namespace rothmel::testing
