// A reaction to a use waits as a follow-up request (`battle::follow_up_request_t`) on the turn
// step's queue until the step carries it out as a use of its own.
#pragma once
#include <cstdint>

namespace rothmel::battle {
class system_t;
struct follow_up_request_t;
}

namespace rothmel::battle::logic {

// Announcements of the follow-up uses.
inline constexpr std::int32_t kCounterAnnouncement = 0;
inline constexpr std::int32_t kResponseAnnouncement = 118;
inline constexpr std::int32_t kAssistAnnouncement = 232;

void queue_follow_up(system_t& system, follow_up_request_t request);

}  // namespace rothmel::battle::logic
