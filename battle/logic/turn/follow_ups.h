// The follow-up requests skill uses queue (counters, response skills, assists), carried out by
// the turn step: one before the passes, the rest after each run of a pass.
#pragma once
#include <cstdint>

namespace rothmel::battle::logic {

struct npc_step_context_t;

// Before the passes: the first request whose actor and target live and whose actor is hostile
// or uses a skill of class 0x13 is carried out; the others stay queued.
void carry_out_first_follow_up(npc_step_context_t& context);
// After a run of a pass of the group: every request with a live actor and target, in order;
// the others are dropped.
void carry_out_follow_ups(npc_step_context_t& context, std::int32_t group);

}  // namespace rothmel::battle::logic
