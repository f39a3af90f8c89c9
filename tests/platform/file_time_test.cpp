#include "platform/file_time.h"

#include <gtest/gtest.h>

namespace {

using namespace rothmel::platform;

struct file_time_case_t {
    std::int64_t seconds;
    long nanoseconds;
    std::uint64_t fileTime;
};

// The host keeps the nanoseconds counting forwards, also before 1970.
constexpr file_time_case_t kFileTimeCases[] = {
    {0, 0, 116444736000000000ull},                     // 1970-01-01, the host epoch
    {0, 100, 116444736000000001ull},                   // one FILETIME unit after it
    {-1, 999999900, 116444735999999999ull},            // one unit before it
    {-1, 0, 116444735990000000ull},                    // one second before it
    {-11644473600, 0, 0},                              // 1601-01-01, the FILETIME epoch
    {1700000000, 123456700, 133444736001234567ull},    // 2023-11-14
    {-86400 * 365, 500000000, 116129376005000000ull},  // 1969-01-01 and a half second
};

TEST(FileTime, ConvertsBothWaysAroundTheEpochs)
{
    for (const file_time_case_t& c : kFileTimeCases) {
        SCOPED_TRACE(c.fileTime);
        timespec host{};
        host.tv_sec = static_cast<time_t>(c.seconds);
        host.tv_nsec = c.nanoseconds;
        EXPECT_EQ(FileTimeFromUnixTime(host), c.fileTime);
        const timespec back = UnixTimeFromFileTime(c.fileTime);
        EXPECT_EQ(back.tv_sec, c.seconds);
        EXPECT_EQ(back.tv_nsec, c.nanoseconds);
    }
}

TEST(FileTime, DropsTheNanosecondsAFileTimeCannotHold)
{
    timespec host{};
    host.tv_sec = 0;
    host.tv_nsec = 199;
    EXPECT_EQ(FileTimeFromUnixTime(host), kFileTimeOfUnixEpoch + 1);
}

}  // namespace
