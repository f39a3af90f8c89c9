/*
 * Passes each diagnostic line to one process-wide sink, or to stderr while none is set; both
 * functions share one lock.
 */
#include "platform/net/net_log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace rothmel::net {
namespace {

struct NetLogState {
    std::mutex lock;
    net_log_sink_t sink;
};

NetLogState& LogState()
{
    static NetLogState state;
    return state;
}

} // namespace

void SetNetLogSink(net_log_sink_t sink)
{
    std::lock_guard guard(LogState().lock);
    LogState().sink = std::move(sink);
}

void NetLog(std::string_view line)
{
    NetLogState& state = LogState();
    std::lock_guard guard(state.lock);
    if (state.sink) {
        // Runs under the lock, so a sink must not call NetLog or SetNetLogSink itself.
        state.sink(line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

} // namespace rothmel::net
