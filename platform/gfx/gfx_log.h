// Diagnostics of the device layer. The layer cannot reach the program's debug log (it sits
// below it), so the program hands it a sink at start-up; until then lines go to stderr.
#pragma once
#include <functional>
#include <string_view>

namespace rothmel::gfx {

using log_sink_t = std::function<void(std::string_view line)>;

// Replaces the sink; an empty function restores the stderr default.
void SetLogSink(log_sink_t sink);

// One line, printf-style (C rules: %s is a narrow string).
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace rothmel::gfx
