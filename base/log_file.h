// What the log writers and GetLogFilePath share: the path buffer and the lock of the file.
#pragma once
#include <cstddef>
#include <mutex>

namespace rothmel::log_detail {

inline constexpr std::size_t kLogPathSize = 32768;

// Empty until GetLogFilePath fills it; read and written under LogFileLock.
char16_t* LogPathBuffer();
// Serialises every write to the debugger output and the file, so that lines from several
// threads are never lost or mixed.
std::mutex& LogFileLock();

}  // namespace rothmel::log_detail
