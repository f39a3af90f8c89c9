// The presentation of a change of a unit's conditions inside the action being recorded: each
// emitter serves one report of the condition change and appends suborders to the action's list,
// which the action plays at its anchors. A log line's timing (the caller's default when 0)
// chooses its anchor: -4 to 4 the slots 0 to 8, 5 drops the line, anything else slot 4.
#pragma once
#include <cstdint>

#include "battle/act/action.h"
#include "battle/support/log_entries.h"
#include "battle/unit/unit_change_orders.h"
#include "zentlib/data/level_rules.h"

namespace rothmel::battle::unit {

class unit_t;

class unit_change_suborders_t {
public:
    unit_change_suborders_t(act::action_t& action, unit_t& unit, std::int32_t default_timing);

    void push_condition_log_so(const log_text_t& text, std::int32_t timing, bool flag);
    void push_marker_sos(const form_change_t& form);
    void push_aura_so(bool on);
    // The unit goes on the displaced-unit list, to be looked at when the moves are collected.
    void queue_sight_refresh(bool present);
    // A null text adds no line.
    void push_levelup_so(const level_change_t& result, const log_text_t& text);
    // On release the action's own records of the partner move to where it stands now, so that
    // the rest of the action shows it there.
    void push_hold_sos(unit_t& partner, bool released);
    void push_face_so(std::int32_t face);
    void push_passive_so(std::int32_t kind, bool on);

private:
    act::action_t& action_;
    unit_t& unit_;
    std::int32_t default_timing_;
};

// The log-line slot of a timing after the default has been applied; -1 when the line is dropped.
std::int32_t log_slot_of_timing(std::int32_t timing);

}  // namespace rothmel::battle::unit
