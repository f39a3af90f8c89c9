// What one skill evaluation of an NPC carries from its candidate list to its facing search: the
// call's arguments, the flags derived from them once, the local copies of the controller's
// engines, and the candidate list with the skill slots made during the call.
#pragma once
#include <cstdint>
#include <list>

#include "battle/logic/ai/skill_evaluation.h"
#include "battle/logic/controllers.h"
#include "battle/support/skill_filters.h"
#include "zentlib/data/table_records.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle::logic {

inline constexpr std::int32_t kUnlimitedReach = 2147483647;

struct evaluation_state_t {
    evaluation_state_t(unit::unit_t& unit, unit::unit_t& opponent, warpable_t& warp, std::int32_t use_mode,
                       bool keep_facing, std::uint32_t min_candidates, std::int32_t pinned_direction,
                       evaluation_flags_t flags);
    evaluation_state_t(const evaluation_state_t&) = delete;
    evaluation_state_t& operator=(const evaluation_state_t&) = delete;

    unit::unit_t& unit;
    unit::unit_t& opponent;
    warpable_t& warp;
    ai_t& ai;
    std::int32_t use_mode;
    bool keep_facing;
    std::uint32_t min_candidates;
    std::int32_t pinned_direction;
    evaluation_flags_t flags;

    // The unit may not turn: it keeps its facing or uses the pinned one.
    bool fixed;
    // Passive 26: the unit takes no part in the target rules.
    bool p26;
    bool first_choice_probe = false;
    // Copies of the controller's action and skill engines; the real ones advance after a use.
    Xorshift::xorshift_t<64> e2;
    Xorshift::xorshift_t<64> e3;
    // Set by passive 98: this skill passes its usage chance.
    std::int32_t forced_skill = 0;
    std::int32_t reach = kUnlimitedReach;
    std::vector<std::int32_t> directions;
    skill_candidates_t candidates;
    // The candidates of the last-used skill that the repeat avoidance took out, in list order:
    // tried once nothing else can be used, so that a unit whose other skills all fail still acts.
    skill_candidates_t repeats;
    // Slots made during the call (skill-set members, swapped skills): a list never moves its
    // elements when it grows, so the candidates' pointers to them stay valid, and unlike a deque
    // it takes no memory in the many calls that make none.
    std::list<masterinf_entry_t> made_slots;
};

// Skill-row bytes the evaluation reads.
std::uint8_t row_byte(const info::skillinf_t& row, std::size_t offset);
bool is_first_choice(const info::skillinf_t& row);
bool is_regular(const info::skillinf_t& row);
bool is_non_directional(const info::skillinf_t& row);
bool is_standby(const info::skillinf_t& row);
bool usable_without_targets(const info::skillinf_t& row);
bool is_boss(const unit::unit_t& unit);
// A byte of the unit's kind record; 0 without a record.
std::uint8_t unit_record_byte(const unit::unit_t& unit, std::size_t offset);
bool is_companion(const unit::unit_t& unit);

}  // namespace rothmel::battle::logic
