// A reaction to a use waits as a follow-up request on the battle's queue until the turn step
// carries it out as a use of its own: who acts, on whom, with which skill (none: the actor's
// attack) and under which announcement.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

namespace rothmel::info {
struct skillinf_t;
}
namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// Announcements of the follow-up uses.
inline constexpr std::int32_t kCounterAnnouncement = 0;
inline constexpr std::int32_t kResponseAnnouncement = 118;
inline constexpr std::int32_t kAssistAnnouncement = 232;

struct follow_up_request_t {
    std::weak_ptr<unit::unit_t> actor;
    std::weak_ptr<unit::unit_t> target;
    // Handed to the aiming as its forced argument; 0 for every reaction.
    std::int32_t reserved = 0;
    const info::skillinf_t* skill = nullptr;
    std::int32_t announcement = kCounterAnnouncement;
};

using follow_up_queue_t = std::deque<std::unique_ptr<follow_up_request_t>>;

void queue_follow_up(system_t& system, std::unique_ptr<follow_up_request_t> request);

}  // namespace rothmel::battle::logic
