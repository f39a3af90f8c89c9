// FILETIME values (100 ns units since 1601-01-01 UTC) and the host's times since 1970.
#pragma once
#include <cstdint>
#include <ctime>

namespace rothmel::platform {

inline constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000ull;
// 1970-01-01 UTC as a FILETIME.
inline constexpr std::uint64_t kFileTimeOfUnixEpoch = 11644473600ull * kFileTimeUnitsPerSecond;

// Times before 1970 have negative seconds and still convert; the sum is taken modulo 2^64.
constexpr std::uint64_t FileTimeFromUnixTime(const timespec& time)
{
    return static_cast<std::uint64_t>(time.tv_sec) * kFileTimeUnitsPerSecond + kFileTimeOfUnixEpoch +
           static_cast<std::uint64_t>(time.tv_nsec) / 100u;
}

// The host time of a FILETIME; before 1970 the seconds are negative and the nanoseconds still count
// forwards from them.
constexpr timespec UnixTimeFromFileTime(std::uint64_t fileTime)
{
    const auto since1970 = static_cast<std::int64_t>(fileTime - kFileTimeOfUnixEpoch);
    const auto units = static_cast<std::int64_t>(kFileTimeUnitsPerSecond);
    std::int64_t seconds = since1970 / units;
    std::int64_t rest = since1970 % units;
    if (rest < 0) {
        seconds -= 1;
        rest += units;
    }
    timespec time{};
    time.tv_sec = static_cast<time_t>(seconds);
    time.tv_nsec = static_cast<long>(rest * 100);
    return time;
}

}  // namespace rothmel::platform
