/*
 * Curses and frees equipment by setting or clearing the locked flag on the party's item records,
 * and resets the hunger counter. The curse kind works per target and splits on its probability:
 * not a number means everything the target wears, a real number means one picked cursed piece. The
 * other two kinds act once, before the targets are computed. The AI test only reads the same flags
 * to judge whether a target is worth the skill.
 */
#include "battle/logic/actions/curse_actions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/support/hit_tests.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kCursedLine = 82;
constexpr std::int32_t kFreedItemLine = 83;
constexpr std::int32_t kFreedUnitLine = 84;
constexpr std::int32_t kNothingCursedLine = 145;
constexpr std::int32_t kFreeingFailedLine = 146;
constexpr std::int32_t kFixedPowerEvent = 13;
// As the type parameter of the freeing kind, this bit pattern selects every worn piece instead of
// one item type.
constexpr std::int32_t kAllEquipment = static_cast<std::int32_t>(0x80000000u);

void set_cursed(item_t& item, bool cursed)
{
    if (cursed)
        item.flags |= item_flags::locked;
    else
        item.flags &= ~item_flags::locked;
}

// The cursed pieces the user wears, else every cursed piece of the party, in inventory order.
std::vector<std::size_t> freeing_candidates(const std::vector<item_t>& records, std::int32_t user_kind)
{
    // Both lists hold indices into the records. With cursed pieces at 1, 4 and 6, a user owning 4
    // gets {4}, and a user owning none of them gets {1, 4, 6}.
    std::vector<std::size_t> own;
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!is_cursed_equipment(records[i]))
            continue;
        all.push_back(i);
        if (records[i].owner() == user_kind)
            own.push_back(i);
    }
    return own.empty() ? all : own;
}

}  // namespace

bool curse_t::is_hit(unit::unit_snapshot_t& target)
{
    return curse_evaded(hit_memo, target, use_seed_selector(skill_use), *effect) == kLands;
}

bool curse_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    // The comparison has to be isnan, since NaN is unequal to every value, itself included.
    return std::isnan(effect->probability) ? curse_worn(subject, target) : free_one(subject, target);
}

// Called only after a success; a use without a skill or without a stats record adds no event.
void curse_t::note_fixed_power_use(subject_ref_t subject)
{
    if (skill_use != nullptr && skill_use->stats_record != nullptr)
        add_event(*subject, kFixedPowerEvent);
}

bool curse_t::curse_worn(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    // The subject's hit is tested first, so a missed subject never reaches the evasion test.
    if (hit_state(*subject) < kHit || !is_hit(target))
        return false;
    // Parameter 0 gives the direction: nonzero curses, 0 frees. The line is pushed once for the
    // target, however many pieces changed.
    const bool cursing = effect->params[0] != 0;
    const std::int32_t wearer = kind_id_of(*target.unit);
    for (item_t& item : items_container().view_for_update().records)
        if (worn_by(item, wearer))
            set_cursed(item, cursing);
    push_unit_line(*order, cursing ? kCursedLine : kFreedUnitLine, *target.unit);
    note_fixed_power_use(subject);
    return true;
}

bool curse_t::free_one(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    // The reference must be to the updatable records, because the chosen piece is changed in
    // place. The candidate indices hold since nothing is inserted or removed in between.
    std::vector<item_t>& records = items_container().view_for_update().records;
    const std::vector<std::size_t> candidates = freeing_candidates(records, kind_id_of(*user->unit));
    if (candidates.empty()) {
        push_line(*order, bttext_plain_text(kNothingCursedLine, 0));
        return false;
    }
    // The piece is picked before the hit is tested because the failure line names it too, so a
    // failed attempt also uses up a pick. The list is known not to be empty here.
    item_t& chosen = records[candidates[pick_choice(candidates.size())]];
    if (hit_state(*subject) < kHit || !is_hit(target)) {
        push_item_line(*order, kFreeingFailedLine, chosen);
        return false;
    }
    set_cursed(chosen, false);
    push_item_line(*order, kFreedItemLine, chosen);
    note_fixed_power_use(subject);
    return true;
}

bool decurse_t::global_before_compute(target_list&)
{
    const std::int32_t wearer = kind_id_of(*user->unit);
    const std::int32_t type = effect->params[0];
    std::vector<item_t>& records = items_container().view_for_update().records;
    if (type == kAllEquipment) {
        for (item_t& item : records)
            if (worn_by(item, wearer))
                set_cursed(item, false);
        push_unit_line(*order, kFreedUnitLine, *user->unit);
        return true;
    }
    for (item_t& item : records) {
        // The info pointer is tested before its type is read. Each matching piece gets its own
        // line, unlike the branch above, which pushes one line for the unit.
        if (!is_cursed_equipment(item) || item.info == nullptr || item.info->type != type || item.owner() != wearer)
            continue;
        set_cursed(item, false);
        push_item_line(*order, kFreedItemLine, item);
    }
    return true;
}

bool reset_hunger_t::global_before_compute(target_list&)
{
    if (system != nullptr)
        system->turn_end.hunger = 0;
    return true;
}

// For a player character, a freeing row (parameter 0 is 0) is good without a look at the
// equipment, while a cursing row is good only as long as some worn piece is still unlocked. Among
// other units, only a valet is judged not good.
std::int32_t curse_ai_test(unit::unit_t&, unit::unit_t& target, const info::skillinf_t& row, std::int32_t)
{
    if (is_player_character(target)) {
        if (row.params[0] == 0)
            return kAiGood;
        const std::int32_t wearer = kind_id_of(target);
        const auto& records = items_container().view().records;
        const bool uncursed_worn = std::ranges::any_of(records, [&](const item_t& item) {
            return worn_by(item, wearer) && (item.flags & item_flags::locked) == 0;
        });
        return uncursed_worn ? kAiGood : kAiNotGood;
    }
    return is_valet(target) ? kAiNotGood : kAiGood;
}

}  // namespace rothmel::battle::logic
