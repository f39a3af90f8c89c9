/*
 * Formats a printf-style line and hands it to the installed sink, or to stderr while none is set;
 * one mutex guards the sink, so lines from several threads go out one at a time.
 */
#include "platform/gfx/gfx_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace rothmel::gfx {
namespace {

std::mutex& SinkLock()
{
    static std::mutex lock;
    return lock;
}

log_sink_t& Sink()
{
    static log_sink_t sink;
    return sink;
}

} // namespace

void SetLogSink(log_sink_t sink)
{
    std::lock_guard guard(SinkLock());
    Sink() = std::move(sink);
}

void LogLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and the original is left for
    // writing.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    va_end(args);

    // The sink runs under this lock, which is not recursive, so it must not call LogLine or
    // SetLogSink.
    std::lock_guard guard(SinkLock());
    if (Sink()) {
        Sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

} // namespace rothmel::gfx
