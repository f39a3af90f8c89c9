/*
 * Answers conditions that landed during a skill use with further conditions, in the pass that
 * follows the targets' own computation. Both reactions take the same path: read what the snapshot
 * recorded, collect the unit's passive rows of one kind, look up the condition each row names and
 * hand it to add_condition_to_target. The reacting unit is its own subject, so it puts the
 * conditions on itself. The display is refreshed once at the end, and only when at least one
 * condition was added.
 */
#include "battle/logic/actions/condition_reactions.h"

#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/text/battle_message.h"
#include "battle/text/battle_texts.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kBadConditionPassive = 114;
constexpr std::int32_t kHugPassive = 120;
constexpr std::int32_t kOneBadCondition = 212;
constexpr std::int32_t kSeveralBadConditions = 213;

// The line naming the lowest bad condition put on the unit, for one or for several of them.
condition_line_t bad_condition_line(const unit::unit_snapshot_t& snapshot)
{
    // A count of 0 or 1 takes the single line, 2 or more the other; either way only the one
    // recorded id is named.
    bttext_message_t message =
        bttext_plain_text(snapshot.bad_condition_count <= 1 ? kOneBadCondition : kSeveralBadConditions, 0);
    bttext_put_unit_of(message, *snapshot.unit);
    bttext_replace_tag(message, bttext_tag_str, bttext_wide_text(bttext_get(1, snapshot.bad_condition_id)).view(),
                       nullptr);
    return {std::move(message.text), 0};
}

// Every passive entry of the kind, as often as the unit carries it, in visiting order.
std::vector<const info::passiveinf_t*> visited_entries(unit::unit_t& unit, std::int32_t kind)
{
    // The rows are gathered before any is acted on, because putting a condition changes the unit's
    // entries and must not happen while they are being walked. The visitor returns false since
    // true would end the walk at the first row.
    std::vector<const info::passiveinf_t*> rows;
    unit.for_each_passive(kind, [&](const info::passiveinf_t& row) {
        rows.push_back(&row);
        return false;
    });
    return rows;
}

}  // namespace

void bad_condition_t::react(unit::unit_snapshot_t& snapshot)
{
    // An id of 0 means the use recorded no bad condition on this unit, so there is nothing to
    // answer.
    if (snapshot.bad_condition_id == 0 || !snapshot.unit->has_passive(kBadConditionPassive))
        return;
    const subject_ref_t subject = subject_of(*snapshot.unit);
    condition_line_t line = bad_condition_line(snapshot);
    condition_line_t none;
    bool any_added = false;
    // The call stands to the left of the ||, so it runs for every row with a known condition; with
    // any_added in front, the first success would skip the remaining rows.
    for (const info::passiveinf_t* row : visited_entries(*snapshot.unit, kBadConditionPassive)) {
        const info::conditioninf_t* condition = find_conditioninf(fields::passive_param(*row, 0));
        if (condition == nullptr)
            continue;
        // The line goes with the first attempt only: logging it empties it.
        any_added = add_condition_to_target(*this, subject, snapshot, *condition, fields::passive_param(*row, 1),
                                            kDurationFromTable, 0, true, line, none)
                        .added ||
                    any_added;
    }
    if (any_added)
        show_unit_conditions(*order, snapshot);
}

void bad_condition_t::global_after_compute(target_list& targets, std::int32_t)
{
    // The user's snapshot is kept apart from the target list and needs its own call; it reacts
    // before the targets do.
    react(*user);
    for (const std::unique_ptr<unit::unit_snapshot_t>& target : targets)
        react(*target);
}

void hug_condition_t::global_after_compute(target_list&, std::int32_t)
{
    unit::unit_t& self = *user->unit;
    // The flag is read from the user's snapshot, so the passive alone does nothing in a use that
    // began no hug.
    if (!user->hug_started || !self.has_passive(kHugPassive))
        return;
    const subject_ref_t subject = subject_of(self);
    bool any_added = false;
    for (const info::passiveinf_t* row : visited_entries(self, kHugPassive)) {
        const info::conditioninf_t* condition = find_conditioninf(fields::passive_param(*row, 0));
        if (condition == nullptr)
            continue;
        // Both lines start empty for each row, so this reaction hands over no text of its own.
        condition_line_t none;
        condition_line_t also_none;
        if (!add_condition_to_target(*this, subject, *user, *condition, fields::passive_param(*row, 1),
                                     kDurationFromTable, 0, true, none, also_none)
                 .added)
            continue;
        // A subject that stood as missed becomes a hit once a condition was really added; other
        // hit states stay as they are, and a failed attempt never gets here.
        if (hit_state(*subject) == kMissed)
            hit_state(*subject) = kHit;
        any_added = true;
    }
    if (any_added)
        show_unit_conditions(*order, *user);
}

}  // namespace rothmel::battle::logic
