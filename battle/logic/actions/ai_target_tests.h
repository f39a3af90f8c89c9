// How the AI weighs an effect row: a per-kind test judges one candidate unit for the acting unit,
// answers are remembered per unit for one evaluation of one row, and the evaluation runs over
// direction candidates (the acting unit turned to each in turn) or over one candidate.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "zentlib/data/table_records.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

// Answers of a test.
inline constexpr std::int32_t kAiGood = 0;
inline constexpr std::int32_t kAiNoteDirection = 1;
inline constexpr std::int32_t kAiNotGood = 2;
inline constexpr std::int32_t kAiNotApplicable = 3;

// (acting unit, candidate, effect row, prior): prior is 0 for the first unit of a candidate judged
// so far, else 1 when that unit was answered good and 2 when it was answered 1 or 2.
using ai_target_test_t = std::int32_t (*)(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                                          std::int32_t prior);
// The first answer for each unit in one evaluation of one row.
using ai_answer_memo = std::map<const unit::unit_t*, std::int32_t>;
using direction_set_t = std::set<std::int32_t>;

struct direction_candidate_t {
    std::int32_t direction = 0;
    std::int32_t good_count = 0;  // out: units answered good under this direction
    std::vector<std::shared_ptr<unit::unit_t>> units;
};

struct single_candidate_t {
    std::shared_ptr<unit::unit_t> unit;
    bool good = false;  // out
};

// 3 for no unit or one the row's target filter refuses; else the remembered answer, or the
// test's, remembered.
std::int32_t ai_test_memo(unit::unit_t& actor, const std::shared_ptr<unit::unit_t>* candidate,
                          const info::skillinf_t& row, ai_answer_memo& memo, ai_target_test_t test,
                          std::int32_t prior);
// True when some unit was answered other than 3. The acting unit faces each candidate's
// direction while its units are judged and its own direction afterwards.
bool ai_test_directions(unit::unit_t& actor, std::vector<direction_candidate_t>& candidates,
                        const info::skillinf_t& row, ai_answer_memo& memo, ai_target_test_t test,
                        direction_set_t* directions, bool player_side_first);
bool ai_test_single(unit::unit_t& actor, single_candidate_t& candidate, const info::skillinf_t& row,
                    ai_answer_memo& memo, ai_target_test_t test, direction_set_t* directions);

// The test of the row's kind; null for kinds without one and for rows the AI does not weigh
// (byte 0x56 bit 0x20, or no hit test: byte 0x55 without bit 0x10).
ai_target_test_t ai_target_test_for(const info::skillinf_t& row);
// Whether the direction evaluation judges the player's side first: kind 37 with bit 0x02 of
// byte 0x55.
bool ai_player_side_first(const info::skillinf_t& row);

}  // namespace rothmel::battle::logic
