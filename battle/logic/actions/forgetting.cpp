/*
 * Turns identified items in the player's bag back into unidentified ones, and wipes what an NPC's
 * AI remembers of the floor. The item action collects the indices of the items that count as
 * identified, works out how many may stay so, and forgets in shuffled order until that number is
 * reached. The same test for an identified item serves the action, its count and the AI test, so
 * the AI chooses the skill only when there is something to lose.
 */
#include "battle/logic/actions/forgetting.h"

#include <algorithm>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/logic/controllers.h"
#include "battle/support/battle_random.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kForgottenLine = 103;
constexpr std::uint8_t kKnownByDefault = 0x01;  // the record's byte 68

// Has a row that does not make it known, is no worn piece and has an id.
bool can_be_forgotten(const item_t& item)
{
    return item.info != nullptr && (item.info->flags & kKnownByDefault) == 0 && !(item.individual() && item.owner() != 0) &&
           item.id != 0;
}

// The two flags are switched together; the item's other flags stay as they were.
void forget(item_t& item)
{
    item.flags &= ~item_flags::identified;
    item.flags |= item_flags::unidentified;
}

std::int32_t identified_count(const std::vector<item_t>& records)
{
    return static_cast<std::int32_t>(std::ranges::count_if(records, forgettable_identified));
}

std::int32_t forget_count(std::int32_t low, std::int32_t high)
{
    // Equal or reversed bounds give the low one without a draw, so a negative low value can pass
    // through. Bounds 2 and 5 draw among 4 values; the width is computed in 64 bits because the
    // difference may exceed int32.
    if (low >= high)
        return low;
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(
                                               random_index(static_cast<std::uint32_t>(std::int64_t{high} - low + 1))));
}

}  // namespace

bool forgettable_identified(const item_t& item)
{
    return can_be_forgotten(item) && (item.flags & (item_flags::identified | item_flags::unidentified)) >= 0x10u;
}

std::int32_t identified_to_keep(std::int32_t known, std::int32_t to_forget)
{
    // A negative count means half, rounded up: of 5 known items 3 are forgotten and 2 kept.
    // Otherwise 5 known and 8 to forget gives 0, not -3.
    if (to_forget < 0)
        return known - (known + 1) / 2;
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{known} - to_forget));
}

bool forget_item_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    if (hit_state(*subject) < kHit || unit.stored_hp() < 1.0 || unit.free_target() || !player_side(unit))
        return false;
    std::vector<item_t>& records = items_container().view_for_update().records;
    touch_seeds();
    const bool shuffle_bag = param_word(2) != 0;
    // The bag has to be shuffled before the candidates are gathered, because they are indices into
    // it.
    if (shuffle_bag)
        shuffle_with_seed(seed_role_t::drop_order, records);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (forgettable_identified(records[i]))
            candidates.push_back(i);
    const auto known = static_cast<std::int32_t>(candidates.size());
    // With fewer than three identified items no number is drawn, and each item that can be
    // forgotten is.
    if (known < 3) {
        for (item_t& item : records)
            if (can_be_forgotten(item))
                forget(item);
    } else {
        shuffle_with_seed(seed_role_t::drop_order, candidates);
        const std::int32_t keep = identified_to_keep(known, forget_count(param_word(0), param_word(1)));
        for (const std::size_t index : candidates) {
            // Counted afresh from the records before each step. With 5 known and 2 to forget, keep
            // is 3 and the loop ends once 3 are left.
            if (identified_count(records) <= keep)
                break;
            forget(records[index]);
        }
    }
    const bool events = record_shows_events(subject->row) && order_collects_events(*order);
    if (!shuffle_bag && events)
        add_event(*subject, kTrapUseEvent);
    unit.release_caches();
    push_kind4_line(*order, bttext_plain_text(kForgottenLine, 0));
    if (trap_use(skill_use))
        add_event(*subject, kTrapUseEvent);
    return true;
}

bool rev_log_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    if (hit_state(*subject) < kHit || unit.stored_hp() < 1.0 || unit.free_target())
        return false;
    // The memory is filled again from the unit's present position after both clears, so the AI
    // starts over with what it knows from there. Other units pass through unchanged and still
    // count as affected.
    if (dynamic_cast<unit::npc_unit_t*>(&unit) != nullptr && system != nullptr && system->floor() != nullptr) {
        ai_t& ai = unit.ai();
        ai.history.clear();
        ai.exit_memory.clear();
        ai.fill_memory(*system->floor(), unit.position());
    }
    return true;
}

std::int32_t forget_item_ai_test(unit::unit_t&, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    if (candidate.excluded_as_enemy() || !player_side(candidate))
        return kAiNotGood;
    return identified_count(items_container().view().records) > 0 ? kAiGood : kAiNotGood;
}

}  // namespace rothmel::battle::logic
