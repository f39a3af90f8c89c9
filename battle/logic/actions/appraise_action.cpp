/*
 * Identifies unknown records in the party's item container, with compute choosing the whole or the
 * single mode from the row's probability. Both modes need the subject's hit state to be at least
 * kHit and then the appraisal's own hit test to land. Each kind named goes through note_known,
 * which does nothing when the use carries no set for it.
 */
#include "battle/logic/actions/appraise_action.h"

#include <cmath>
#include <vector>

#include "battle/logic/actions/party_items.h"
#include "battle/logic/turn/item_marks.h"
#include "battle/support/hit_tests.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kAppraisedLine = 98;
constexpr std::int32_t kNothingUnknownLine = 147;
constexpr std::int32_t kAppraisalFailedLine = 148;

}  // namespace

bool appraise_t::is_hit(unit::unit_snapshot_t& target)
{
    return appraise_evaded(hit_memo, target, use_seed_selector(skill_use), *effect) == kLands;
}

bool appraise_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    // NaN marks the whole mode. It has to be tested with isnan, because NaN compares unequal even
    // to itself.
    return std::isnan(effect->probability) ? appraise_all(subject, target) : appraise_one(subject, target);
}

void appraise_t::note_known(std::int32_t kind)
{
    if (known_items != nullptr)
        known_items->insert(kind);
}

bool appraise_t::appraise_all(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    // A miss is silent here, while the single mode reports it with a line. After a hit the result
    // is true even if no record was unknown.
    if (hit_state(*subject) < kHit || !is_hit(target))
        return false;
    for (item_t& item : items_container().view_for_update().records) {
        if (!is_unidentified(item))
            continue;
        note_known(item.id);
        identify(item);
        push_item_line(*order, kAppraisedLine, item);
    }
    return true;
}

bool appraise_t::appraise_one(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    std::vector<item_t>& records = items_container().view_for_update().records;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (is_unidentified(records[i]))
            candidates.push_back(i);
    // Must come before the pick, which needs at least one candidate to index.
    if (candidates.empty()) {
        push_line(*order, bttext_plain_text(kNothingUnknownLine, 0));
        return false;
    }
    // The pick is an index into candidates, not into records: with unknown records at 1, 4 and 6,
    // a pick of 2 chooses record 6. It is made before the hit test, so a failed appraisal has made
    // it too.
    const std::size_t chosen = candidates[pick_choice(candidates.size())];
    if (hit_state(*subject) < kHit || !is_hit(target)) {
        push_line(*order, bttext_plain_text(kAppraisalFailedLine, 0));
        return false;
    }
    const std::int32_t kind = records[chosen].id;
    note_known(kind);
    if (kind != 0) {
        identify(records[chosen]);
        mark_item_known(kind);
    }
    // Read again from the container so that the line shows the record as it is after
    // identification.
    push_item_line(*order, kAppraisedLine, items_container().view().records[chosen]);
    return true;
}

}  // namespace rothmel::battle::logic
