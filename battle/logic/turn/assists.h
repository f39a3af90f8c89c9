// Nearby NPCs joining a use that calls for assistance: the first one with a fitting skill within
// reach of the user queues it as a follow-up of its own, at most once for each use it answers.
#pragma once
#include <cstdint>

#include "battle/logic/turn/reactions.h"

namespace rothmel::battle::logic {

// How far an assistant sees the player: 0 near it or in its room, 1 while the player is in another
// room, 2 while the player is in no room or there is none.
std::int32_t assist_visibility(system_t& battle, const unit::unit_t& assistant);

// True when an assist was queued.
bool try_assist(const reaction_context_t& context);

}  // namespace rothmel::battle::logic
