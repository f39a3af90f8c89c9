// The voices an action's units answer with, and the units it brings down: which get a down
// record and in which order, when each voice is said, and where each down starts.
#pragma once
#include <cstdint>
#include <vector>

#include "base/basic_string.h"
#include "battle/act/action.h"

namespace rothmel::battle::act {

// Fills the action's downs (before anything is pushed): the targets that go down, then units that
// only their crashes name, then the acting unit.
void collect_downs(action_t& action);
// The reaction voices of the targets, their pile-ups and the user, and what the costs' records
// say (a TP running low).
void play_action_voices(const action_t& action, Interface::interface_t& facade, timelines_t& timelines,
                        const motion_clock_t& clock);
// The reaction voices of one record, said at the voice time.
void unit_voices(const pre_unit_t& record, double voice_time, const action_t& action, Interface::interface_t& facade,
                 timelines_t& timelines, const motion_clock_t& clock);
// Sorted without duplicates; of two kinds that exclude each other only the later one stays.
std::vector<std::int32_t> settle_voice_kinds(std::vector<std::int32_t> kinds);
// The acting unit's voice when every target was missed, from the reactions' answers.
void play_miss_voice(const action_t& action, std::int32_t struck, std::int32_t missed, Interface::interface_t& facade,
                     timelines_t& timelines, const motion_clock_t& clock);
// Every down record's log line and down; true when one of them was a capture.
bool play_downs(const action_t& action, Interface::interface_t& facade, timelines_t& timelines,
                const motion_clock_t& clock);
// The acting unit's voice after a capture.
void play_capture_voice(const action_t& action, bool captured, Interface::interface_t& facade,
                        timelines_t& timelines, const motion_clock_t& clock);
// The battle-log line of a down record of a unit on no side; the acting unit stands in for a
// missing captor.
basic_string_t<char16_t> down_text(const down_record_t& down, const user_t& user);

}  // namespace rothmel::battle::act
