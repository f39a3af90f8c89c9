/*
 * Puts candidate units through one row's test and gathers the answers into the candidates and an
 * optional set of directions. Both evaluations go through ai_test_memo, which applies the row's
 * target filter before it looks at the memo or calls the test. The memo belongs to the caller and
 * is keyed by unit alone, so it must start empty for each row. The direction evaluation turns the
 * acting unit itself, since the tests read its state directly.
 */
#include "battle/logic/actions/ai_target_tests.h"

#include <algorithm>

#include "battle/logic/actions/ai_test_kinds.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint8_t kNotWeighed = 0x20;   // byte 0x56
constexpr std::uint8_t kHitTested = 0x10;    // byte 0x55
constexpr std::uint8_t kPartyFirst = 0x02;   // byte 0x55, kind 37
constexpr std::int32_t kStealKind = 37;

// An empty pointer counts as not on the player's side, so it sorts behind the party.
bool player_side(const std::shared_ptr<unit::unit_t>& unit)
{
    return unit && (unit::friendly_byte(unit->sides) & unit::kPlayerSide) != 0;
}

// Works on a copy, so the candidate's own list keeps its order. The partition is stable because
// order matters: the first unit answered fixes the prior that later units are tested with.
std::vector<std::shared_ptr<unit::unit_t>> judging_order(const std::vector<std::shared_ptr<unit::unit_t>>& units,
                                                         bool player_side_first)
{
    std::vector<std::shared_ptr<unit::unit_t>> ordered = units;
    if (player_side_first && ordered.size() >= 2)
        std::ranges::stable_partition(ordered, player_side);
    return ordered;
}

// Restores the acting unit's direction on every way out.
class facing_guard_t {
public:
    explicit facing_guard_t(unit::unit_t& unit) : unit_(unit), kept_(unit.dir) {}
    ~facing_guard_t() { unit_.dir = kept_; }
    facing_guard_t(const facing_guard_t&) = delete;
    facing_guard_t& operator=(const facing_guard_t&) = delete;

private:
    unit::unit_t& unit_;
    std::int32_t kept_;
};

}  // namespace

std::int32_t ai_test_memo(unit::unit_t& actor, const std::shared_ptr<unit::unit_t>* candidate,
                          const info::skillinf_t& row, ai_answer_memo& memo, ai_target_test_t test,
                          std::int32_t prior)
{
    unit::unit_t* unit = candidate != nullptr ? candidate->get() : nullptr;
    if (unit == nullptr || !admits_target(row, *unit))
        return kAiNotApplicable;
    // A unit listed under two directions is tested once, facing the first of them; under the
    // second it gets the same answer, whatever the facing or prior is then.
    if (const auto found = memo.find(unit); found != memo.end())
        return found->second;
    const std::int32_t answer = test(actor, *unit, row, prior);
    memo.emplace(unit, answer);
    return answer;
}

bool ai_test_directions(unit::unit_t& actor, std::vector<direction_candidate_t>& candidates,
                        const info::skillinf_t& row, ai_answer_memo& memo, ai_target_test_t test,
                        direction_set_t* directions, bool player_side_first)
{
    const facing_guard_t guard(actor);
    bool seen = false;
    for (direction_candidate_t& candidate : candidates) {
        actor.dir = candidate.direction;
        std::int32_t prior = 0;
        for (const std::shared_ptr<unit::unit_t>& unit : judging_order(candidate.units, player_side_first)) {
            const std::int32_t answer = ai_test_memo(actor, &unit, row, memo, test, prior);
            if (answer == kAiNotApplicable)
                continue;
            // An answer from the memo counts like a fresh one, so one good unit can raise the
            // count of several directions.
            seen = true;
            if (answer == kAiGood)
                ++candidate.good_count;
            else if (answer == kAiNoteDirection && directions != nullptr)
                directions->insert(candidate.direction);
            // Set once per candidate, by the first applicable answer. Answers 3, 0, 2, 0 come from
            // tests given priors 0, 0, 1, 1 and add 2 to good_count.
            if (prior == 0)
                prior = answer == kAiGood ? 1 : 2;
        }
    }
    return seen;
}

bool ai_test_single(unit::unit_t& actor, single_candidate_t& candidate, const info::skillinf_t& row,
                    ai_answer_memo& memo, ai_target_test_t test, direction_set_t* directions)
{
    // Nothing is turned here, so a noted direction is the one the acting unit already faces.
    const std::int32_t answer = ai_test_memo(actor, &candidate.unit, row, memo, test, 0);
    if (answer == kAiGood)
        candidate.good = true;
    else if (answer == kAiNoteDirection && directions != nullptr)
        directions->insert(actor.dir);
    return answer != kAiNotApplicable;
}

ai_target_test_t ai_target_test_for(const info::skillinf_t& row)
{
    if ((row.flags_85[1] & kNotWeighed) != 0 || (row.flags_85[0] & kHitTested) == 0)
        return nullptr;
    return ai_test_of_kind(row.kind);
}

bool ai_player_side_first(const info::skillinf_t& row)
{
    return row.kind == kStealKind && (row.flags_85[0] & kPartyFirst) != 0;
}

}  // namespace rothmel::battle::logic
