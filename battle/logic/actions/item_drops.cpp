/*
 * Moves items from the player's bag to the floor around a hit target and reports them in the
 * order. compute shuffles the bag positions, walks them until the drop limit is used up, and takes
 * an item out of the bag only once the floor has accepted it. Breaking comes after the last
 * placement and recording after the breaking, so the states and texts in the drop record reflect
 * the final piece counts. The dungeon's seed words are shared state that the shuffles advance, so
 * adding or removing a draw changes the later ones.
 */
#include "battle/logic/actions/item_drops.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/logic/turn/thrown_items.h"
#include "battle/support/battle_random.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kDropPassive = 12;
constexpr std::int32_t kActionDropMode = 6;
constexpr std::int32_t kDroppedLine = 104;
constexpr std::int32_t kOneBrokeLine = 246;
constexpr std::int32_t kSomeBrokeLine = 247;
// Stands for "no limit": the drop loop then ends when it runs out of bag positions.
constexpr std::int32_t kNoLimit = 0x7fffffff;

// One item put down by this use: `status` 0 nothing broke, -n a stack lost n pieces and lies
// on, +n the item broke with n pieces in all.
struct drop_record_t {
    std::int32_t status = 0;
    std::shared_ptr<unit::litem_t> item;
    std::shared_ptr<void> token;
    stratum::horizontal_t cell;
};

// A copy of the breakage word drives the shuffle; the stored word moves on by one step only.
template <class Range>
void shuffle_with_breakage_copy(Range& range)
{
    touch_seeds();
    // The engine works on a copy, so the number of draws the shuffle makes, which grows with the
    // number of pieces, has no influence on the stored word.
    xorshift32_t engine(dungeon_instance().get().words[seed_position(seed_role_t::breakage)]);
    step_seed(seed_role_t::breakage);
    shuffle_range(engine, range.begin(), range.end());
}

// Erases record `index` and keeps the remaining shuffled positions pointing at their records.
void erase_item_keeping_order(item_container_t& bag, std::size_t index, std::vector<std::size_t>& remaining)
{
    bag.records.erase(bag.records.begin() + static_cast<std::ptrdiff_t>(index));
    // Positions above the erased one slide down: erasing 1 turns {4, 1, 3} into {3, 1, 2}. Without
    // this the loop in compute would read the wrong records or run past the end of the bag.
    // Positions already visited are adjusted too, which does no harm because they are not read
    // again.
    for (std::size_t& other : remaining)
        if (other > index)
            --other;
}

// Draws the limit between low and high, both included, or takes low without a draw when the range
// is empty or a single value. For 2 and 4 the draw has three outcomes, giving 2, 3 or 4. A result
// below 1 lifts the limit instead of dropping nothing, so parameters 0 and 0 can empty the bag.
std::int32_t drop_limit(std::int32_t low, std::int32_t high)
{
    std::int64_t limit = low;
    if (low < high)
        limit += random_index(static_cast<std::uint32_t>(std::int64_t{high} - low + 1));
    return limit < 1 ? kNoLimit : static_cast<std::int32_t>(limit);
}

// Picks the breaking pieces out of all fragile pieces dropped by this use. The pointers it
// collects lead into `drops`, so that vector must not grow while this runs.
void break_fragile(system_t& system, std::vector<drop_record_t>& drops)
{
    std::vector<drop_record_t*> pieces;
    for (drop_record_t& drop : drops) {
        const item_t& item = drop.item->item;
        if (item.info == nullptr || !item.info->is_race_0x21000061())
            continue;
        const std::int32_t count = item.individual() ? 1 : std::max(item.stack.count, 0);
        // A stack enters once per piece, so a stack of 5 is five times as likely to be hit as a
        // single item.
        pieces.insert(pieces.end(), static_cast<std::size_t>(count), &drop);
    }
    const std::int32_t breaking = break_count(static_cast<std::int32_t>(pieces.size()));
    if (breaking <= 0)
        return;
    shuffle_with_breakage_copy(pieces);
    for (std::size_t i = 0; i < static_cast<std::size_t>(breaking) && i < pieces.size(); ++i) {
        drop_record_t& drop = *pieces[i];
        if (drop.status > 0)
            continue;
        // A stack of 3 hit three times goes to count 2 with status -1, then count 1 with status
        // -2, then leaves the floor with status 3.
        item_t& item = drop.item->item;
        if (!item.individual() && item.stack.count > 1) {
            --item.stack.count;
            --drop.status;
        } else {
            // Only the floor entry goes away here; `drop.item` still holds the object, so its
            // serial and record can be read for the drop record afterwards.
            system.lowers.erase_entries_with_key(drop.item->serial);
            drop.status = std::abs(drop.status) + 1;
        }
    }
}

std::u16string broken_text(const drop_record_t& drop)
{
    // The sign only tells a reduced stack from a broken item; -2 and 2 both report two pieces. A
    // number is filled in only when the line is the one for several pieces.
    const std::int32_t pieces = std::abs(drop.status);
    bttext_message_t message = bttext_plain_text(pieces > 1 ? kSomeBrokeLine : kOneBrokeLine, 0);
    // Every dropped object came out of the bag, so it is named as an item whatever its id.
    if (drop.item->record != nullptr)
        bttext_replace_tag(message, bttext_tag_item, bttext_wide_text(bttext_get(1, drop.item->record->id)).view(),
                           kItemColour);
    if (pieces > 1)
        bttext_put_num(message, pieces);
    return message.text;
}

// Expects break_fragile to have run, since the sign of the status selects the entry's state: 0
// stays 0 without text, negative becomes 2, positive becomes 1.
void record_drops(act::action_t& order, const unit::unit_t& target, const std::vector<drop_record_t>& drops)
{
    act::drops_t& record = drops_of(order, target.area());
    for (const drop_record_t& drop : drops) {
        const auto object = static_cast<std::int32_t>(drop.item->serial);
        if (drop.status == 0)
            add_drop_entry(record, object, drop.cell, 0, drop.token, 0, {});
        else
            add_drop_entry(record, object, drop.cell, 0, drop.token, drop.status < 0 ? 2 : 1, broken_text(drop));
    }
}

}  // namespace

// The check on `info` also protects compute, which dereferences it to build the placement request.
bool droppable_item(const item_t& item) { return item.info != nullptr && !(item.individual() && item.owner() != 0); }

placement_query_t item_placement(const info::unitinf_t& record, system_t* system)
{
    return {false, record.type, std::max(fields::unit_size(record), 1), record.id, system};
}

std::shared_ptr<unit::litem_t> put_item_on_floor(system_t& system, const item_t& item, stratum::horizontal_t cell,
                                                 const std::shared_ptr<void>& token)
{
    return system.hooks.add_floor_item.call_or(floor_item_placement_t{}, item, cell, kActionDropMode, token).item;
}

act::drops_t& drops_of(act::action_t& order, const stratum::both_edge_t& around)
{
    // Only the first call fixes the origin. Later calls on the same order get the existing record,
    // even when they pass a different area.
    if (!order.drops) {
        order.drops = std::make_unique<act::drops_t>();
        const stratum::float_point_t centre = stratum::rect_center(around);
        order.drops->origin_x = centre.x;
        order.drops->origin_z = centre.z;
    }
    return *order.drops;
}

void add_drop_entry(act::drops_t& drops, std::int32_t object, stratum::horizontal_t cell, std::int32_t flags,
                    std::shared_ptr<void> token, std::int32_t state, std::u16string text)
{
    act::drop_entry_t& entry = drops.entries.emplace_back();
    entry.object = object;
    entry.late = flags;
    entry.high = flags;
    entry.token = std::move(token);
    entry.target[0] = cell.x;
    entry.target[1] = cell.z;
    entry.state = state;
    // With an empty text the entry's text pointer is left unset.
    if (!text.empty())
        entry.text = std::make_shared<const basic_string_t<char16_t>>(std::u16string_view(text));
}

// Returns false when the target cannot lose items at all, and true once the bag has been gone
// through, even if nothing could be dropped.
bool drop_items_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& holder = *target.unit;
    if (hit_state(*subject) < kHit || holder.stored_hp() < 1.0 || holder.free_target() || !player_side(holder) ||
        system == nullptr)
        return false;
    const std::int32_t flag_word = param_word(2);
    // The passive keeps the whole bag in place. The hit is marked as not affected only when the
    // flag word is 0; otherwise the hit state stays as it was.
    if (holder.has_passive(kDropPassive)) {
        if (flag_word == 0)
            hit_state(*subject) = kNotAffected;
        return false;
    }
    item_container_t& bag = items_container().view_for_update();
    // Positions are shuffled rather than records, so the items that stay keep their order in the
    // bag.
    std::vector<std::size_t> order_of_drops(bag.records.size());
    for (std::size_t i = 0; i < order_of_drops.size(); ++i)
        order_of_drops[i] = i;
    shuffle_with_seed(seed_role_t::drop_order, order_of_drops);
    std::int32_t limit = drop_limit(param_word(0), param_word(1));
    std::vector<drop_record_t> drops;
    // Only items that reach the floor count against the limit; undroppable ones and those without
    // a free cell are passed over.
    for (std::size_t position = 0; position < order_of_drops.size() && limit > 0; ++position) {
        const std::size_t index = order_of_drops[position];
        if (!droppable_item(bag.records[index]))
            continue;
        const item_t item = bag.records[index];
        const cell_search_t cell =
            find_free_cell_near(holder.position(), holder.dir, item_placement(*item.info, system), 1, std::nullopt);
        // The same token goes to the floor placement and into the drop record, so both refer to
        // one shared object.
        auto token = std::make_shared<std::int32_t>(0);
        std::shared_ptr<unit::litem_t> placed;
        if (cell.found)
            placed = put_item_on_floor(*system, item, {cell.x, cell.z}, token);
        // An item with nowhere to go stays in the bag rather than vanishing unseen.
        if (!placed)
            continue;
        drops.push_back({0, placed, token, {cell.x, cell.z}});
        erase_item_keeping_order(bag, index, order_of_drops);
        --limit;
    }
    // This stands before the check for an empty result, so the event is added even when no item
    // fell.
    if ((flag_word == 0 || trap_use(skill_use)) && record_shows_events(subject->row) && order_collects_events(*order))
        add_event(*subject, kTrapUseEvent);
    if (drops.empty())
        return true;
    // Breaking must precede recording, because record_drops reads the status that break_fragile
    // sets.
    break_fragile(*system, drops);
    record_drops(*order, holder, drops);
    holder.release_caches();
    push_kind4_line(*order, bttext_plain_text(kDroppedLine, 0));
    return true;
}

std::int32_t drop_items_ai_test(unit::unit_t&, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    if (candidate.stored_hp() < 1.0 || candidate.excluded_as_enemy() || !player_side(candidate))
        return kAiNotGood;
    // One droppable item in the shared bag is enough; neither the blocking passive nor the room on
    // the floor is looked at here.
    const item_container_t& bag = items_container().view();
    return std::ranges::any_of(bag.records, droppable_item) ? kAiGood : kAiNotGood;
}

}  // namespace rothmel::battle::logic
