#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/log_file.h"

#include <string>

const char16_t* GetLogFilePath()
{
    namespace log_detail = rothmel::log_detail;
    char16_t* path = log_detail::LogPathBuffer();
    {
        std::lock_guard lock(log_detail::LogFileLock());
        if (path[0] != 0)
            return path;
    }
    // Built outside the lock: a failing name builder logs, and logging takes the lock.
    std::u16string built(log_detail::kLogPathSize, u'\0');
    if (FAILED(CreateSaveFileNameTo(built.data(), built.size(), 0, u"brenmora_2.log")))
        return path;
    std::lock_guard lock(log_detail::LogFileLock());
    if (path[0] == 0)
        std::copy(built.begin(), built.end(), path);
    return path;
}
