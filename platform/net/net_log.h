// Diagnostics of the web client. It sits below the program's debug log, so the program hands
// it a sink at start-up; until then lines go to stderr. Lines never carry a query or a body.
#pragma once
#include <functional>
#include <string_view>

namespace rothmel::net {

using net_log_sink_t = std::function<void(std::string_view line)>;

// Replaces the sink; an empty function restores the stderr default.
void SetNetLogSink(net_log_sink_t sink);
void NetLog(std::string_view line);

} // namespace rothmel::net
