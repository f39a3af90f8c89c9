#include "base/debug_log.h"

#include <climits>
#include <cstdio>
#include <string>

#include "base/error_text.h"
#include "base/log_file.h"
#include "base/trans_code.h"
#include "platform/format.h"
#include "platform/fs.h"

std::atomic<std::int32_t> debugLogEnabled{1};

namespace rothmel::log_detail {

char16_t* LogPathBuffer()
{
    static char16_t path[kLogPathSize] = {};
    return path;
}

std::mutex& LogFileLock()
{
    // Never destroyed: objects torn down at exit may still log.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

}  // namespace rothmel::log_detail

namespace {

namespace log_detail = rothmel::log_detail;

// Longest text one formatted line or conversion holds, as the per-line buffers allowed.
constexpr std::size_t kLineLimit = 0x3FFFF;

// The debugger output of this platform: standard error, in UTF-8.
void WriteToStandardError(std::u16string_view text, bool lineEnd)
{
    std::string bytes;
    if (!text.empty()) {
        const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
        const int needed = rothmel::platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), length,
                                                                  nullptr, 0, nullptr, nullptr);
        bytes.resize(static_cast<std::size_t>(std::max(needed, 0)));
        if (needed > 0)
            rothmel::platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(),
                                                   needed, nullptr, nullptr);
    }
    if (lineEnd)
        bytes += '\n';
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

// Most text held for the log before its file is started; later lines still reach stderr.
constexpr std::size_t kHeldLimit = 0x40000;

// The log file, open from its start to the end of the process. Each line is handed to the system
// as soon as it is written, so the file is complete up to the last line if the process dies.
// Lines logged before the file is started (settings problems, the archives) are held and written
// at its start; a file that cannot be made or written is said once on stderr, with its path.
struct log_sink_t {
    rothmel::platform::file_t file;
    std::u16string path;
    std::u16string held;
    bool markDue = false;  // the byte-order mark comes with the first text
    bool failureSaid = false;

    void say_failure(const char* what, std::uint32_t error)
    {
        if (failureSaid)
            return;
        failureSaid = true;
        const std::string text = FormatErrorText(HRESULT_FROM_WIN32(error));
        std::fprintf(stderr, "Debug log: cannot %s \"%s\": %s\n", what,
                     rothmel::platform::ToHostPath(path).c_str(), text.c_str());
    }

    void append(std::u16string_view text)
    {
        if (!file.is_open()) {
            if (held.size() + text.size() <= kHeldLimit)
                held += text;
            return;
        }
        if (markDue) {
            markDue = false;
            write(u"\xFEFF");
        }
        write(text);
    }

    void write(std::u16string_view text)
    {
        std::uint32_t written = 0;
        const std::uint32_t error =
            file.write(text.data(), static_cast<std::uint32_t>(text.size() * sizeof(char16_t)), written);
        if (error != 0)
            say_failure("write", error);
    }

    bool start(const char16_t* logPath)
    {
        file.close();
        path = logPath;
        failureSaid = false;
        const std::u16string folder = path.substr(0, rothmel::platform::FileNamePosition(path));
        std::uint32_t error = folder.empty() ? 0 : rothmel::platform::CreateDirectories(folder);
        if (error == 0)
            error = file.open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, 0);
        if (error != 0) {
            say_failure("make", error);
            return false;
        }
        markDue = true;
        const std::u16string content = std::move(held);
        held.clear();
        if (!content.empty())
            append(content);
        return !failureSaid;
    }
};

log_sink_t& Sink()
{
    // Never destroyed, as the lock: objects torn down at exit may still log.
    static log_sink_t* sink = new log_sink_t;
    return *sink;
}

// Formats one line of at most kLineLimit units; empty for an empty or invalid format.
template <class C>
std::basic_string<C> FormatLine(const C* format, va_list args, std::uint32_t codePage)
{
    if (!format || format[0] == 0)
        return {};
    const int count = rothmel::platform::vformat_count(format, args, codePage);
    if (count <= 0)
        return {};
    std::basic_string<C> line(std::min<std::size_t>(static_cast<std::size_t>(count), kLineLimit), C{});
    rothmel::platform::vformat_to(line.data(), line.size() + 1, format, args, codePage);
    return line;
}

}  // namespace

void WriteDebugLog(const char16_t* text, bool lineEnd)
{
    const std::u16string_view view = text ? std::u16string_view(text) : std::u16string_view();
    std::lock_guard lock(log_detail::LogFileLock());
    WriteToStandardError(view, lineEnd);
    if (view.empty() && !lineEnd)
        return;
    std::u16string line(view);
    if (lineEnd)
        line += u"\r\n";
    Sink().append(line);
}

bool StartDebugLogFile()
{
    const char16_t* path = GetLogFilePath();
    std::lock_guard lock(log_detail::LogFileLock());
    if (path[0] == 0)
        return false;
    return Sink().start(path);
}

void WriteDebugLogA(std::uint32_t codePage, const char* text, bool lineEnd)
{
    std::u16string wide;
    bool converted = false;
    if (text) {
        const TRANS_CODE::result_t needed = TRANS_CODE::ToWide(codePage, text, -1, nullptr, 0);
        if (SUCCEEDED(needed.hr) && static_cast<std::size_t>(needed.count) <= kLineLimit) {
            wide.resize(static_cast<std::size_t>(needed.count));
            const TRANS_CODE::result_t done =
                TRANS_CODE::ToWide(codePage, text, -1, wide.data(), needed.count + 1);
            converted = SUCCEEDED(done.hr);
        }
    }
    if (converted)
        WriteDebugLog(wide.c_str(), lineEnd);
    else if (lineEnd)
        WriteDebugLog(nullptr, true);
}

void LogText(const char* text, bool lineEnd)
{
    if (text && text[0] != 0)
        WriteDebugLogA(CP_THREAD_ACP, text, lineEnd);
    else if (lineEnd)
        WriteDebugLog(nullptr, true);
}

void LogTextIfEnabled(const char* text)
{
    if (debugLogEnabled.load() != 0 && text && text[0] != 0)
        WriteDebugLogA(CP_THREAD_ACP, text, false);
}

void LogLineIfEnabled(const char* text)
{
    if (debugLogEnabled.load() != 0)
        LogText(text, true);
}

void LogFormatA(const char* format, va_list args)
{
    const std::string line = FormatLine(format, args, CP_THREAD_ACP);
    LogText(line.c_str(), true);
}

void LogFormatUtf8(const char* format, va_list args)
{
    const std::string line = FormatLine(format, args, CP_UTF8);
    if (line.empty())
        WriteDebugLog(nullptr, true);
    else
        WriteDebugLogA(CP_UTF8, line.c_str(), true);
}

void LogFormatW(const char16_t* format, va_list args)
{
    const std::u16string line = FormatLine(format, args, CP_THREAD_ACP);
    WriteDebugLog(line.empty() ? nullptr : line.c_str(), true);
}

void DebugPrintf(const char* format, ...)
{
    if (debugLogEnabled.load() == 0)
        return;
    va_list args;
    va_start(args, format);
    LogFormatA(format, args);
    va_end(args);
}

void DebugPrintfW(const char16_t* format, ...)
{
    if (debugLogEnabled.load() == 0)
        return;
    va_list args;
    va_start(args, format);
    LogFormatW(format, args);
    va_end(args);
}
