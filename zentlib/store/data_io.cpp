/*
 * Answers the screens' questions about items, equipment and stats from the game data store, and
 * carries out their item commands on its containers. Queries read a container through view(),
 * while commands take view_for_update() before they change records. The slots for the current
 * character look it up with get_ivalue(0) and pass it to the general ones. The equip preview
 * builds on the stat slots: base stats first, then the bonuses worked out from them, then the worn
 * figures with and without a candidate.
 */
#include "zentlib/store/data_io.h"

#include <algorithm>
#include <limits>

#include "platform/format.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_names.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/store/passive_map.h"
#include "zentlib/store/worn_figures.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel {

namespace {

constexpr std::int32_t equipping_unit = 10;

// Sums and differences are formed in 64 bits and saturated here, so an extreme value stops at the
// int32 limit instead of wrapping.
std::int32_t clamp_to_int(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::int32_t plus_cap() { return config::tuning_int(10, 99); }

bool inside(const item_container_t& container, std::size_t index) { return index < container.records.size(); }

// Only logs; the caller must still return its own refusal and leave the container as it is.
void refuse_index(const char* slot, std::size_t index)
{
    log_store_error(u"data::io_t", std::string(slot) + ": item index " + std::to_string(index) +
                                       " is outside its container; nothing changed");
}

// When the candidate is the same item id and a mark colour is given, the candidate's plus is
// appended in that colour: colour 0xff8000 and plus 3 add " [ff8000]+3[]".
std::u16string worn_name(const item_t& worn, const item_t* candidate, std::uint32_t mark_colour)
{
    if (mark_colour == 0 || candidate == nullptr || worn.id != candidate->id)
        return format_item_name(worn, {0, 3, 8, 3, 8, true, true, false});
    return format_item_name(worn, {0, 3, 8, 3, 8, true, false, false}) +
           platform::format(u" [%02x%02x%02x]%+d[]", (mark_colour >> 16) & 0xFFu, (mark_colour >> 8) & 0xFFu,
                            mark_colour & 0xFFu, candidate->plus());
}

}  // namespace

namespace camp {

io_t::equip_preview_t& io_t::get_current_equip_preview_with(equip_preview_t& out, const item_t* candidate,
                                                            bool replace, std::uint32_t mark_colour)
{
    get_current_equip_preview(out, candidate, replace, mark_colour);
    return out;
}

// Goes through the virtual slot, so an override serves this one too. With no candidate, data::io_t
// leaves the differences at zero.
io_t::equip_preview_t& io_t::get_current_equip_preview_default(equip_preview_t& out)
{
    get_current_equip_preview(out, nullptr, true, 0);
    return out;
}

}  // namespace camp

namespace data {

void io_t::get_player_summary(player_summary_t& out)
{
    out = {};
    out.valid = true;
    out.character = get_ivalue(0);
    const level_record_t& pc = store_sections().pc.get();
    out.level = pc.level;
    out.best_level = pc.best_level;
    // At the level cap exp and missing both stay 0.
    if (pc.level < config::tuning_int(6, 1)) {
        out.exp = pc.exp;
        // At least 1 while a level remains: with 500 needed, 430 experience gives 70 and 520 gives
        // 1.
        out.missing = clamp_to_int(std::max<std::int64_t>(1, std::int64_t{levelinf_exp(pc.level + 1)} - pc.exp));
    }
}

void io_t::get_equip_preview(equip_preview_t& out, std::int32_t character, const item_t* candidate, bool replace,
                             std::uint32_t mark_colour)
{
    out = {};
    stat_block_t stats{};
    get_character_stats(stats, character);
    stat_block_t bonuses{};
    get_character_bonuses(bonuses, character, stats);
    const item_container_t& items = items_container().view();
    out.values = truncate_to_ints(worn_figures(stats, bonuses, character, items, nullptr, true));
    if (candidate != nullptr) {
        const std::array<std::int32_t, 4> changed =
            truncate_to_ints(worn_figures(stats, bonuses, character, items, candidate, replace));
        // Both sets are already whole numbers here, so a difference matches the figures shown: 12
        // worn and 15 with the candidate gives 3.
        for (std::size_t i = 0; i < 4; ++i)
            out.differences[i] = clamp_to_int(std::int64_t{changed[i]} - out.values[i]);
    }
    // A zero colour makes worn_name print plain names. Only an individual candidate that would
    // replace the worn piece is marked.
    if (candidate == nullptr || !replace || !candidate->individual())
        mark_colour = 0;
    // Owner 0 means nobody wears the item, so matching character 0 below would list unworn pieces
    // as worn.
    if (character == 0)
        return;
    for (const item_t& item : items.records) {
        const std::int32_t kind = item_kind(item);
        // Kinds 7, 8 and 9 fill names 0, 1 and 2; if two items match one kind, the later record
        // wins.
        if (item.individual() && item.info != nullptr && item.owner() == character && kind >= 7 && kind <= 9)
            out.worn_names[static_cast<std::size_t>(kind - 7)] = worn_name(item, candidate, mark_colour);
    }
}

void io_t::get_current_equip_preview(equip_preview_t& out, const item_t* candidate, bool replace,
                                     std::uint32_t mark_colour)
{
    get_equip_preview(out, get_ivalue(0), candidate, replace, mark_colour);
}

bool io_t::can_use_item(const item_t& item)
{
    // An individual item that has an owner is refused before the container's own check is asked.
    if (item.individual() && item.owner() != 0)
        return false;
    return items_container().view().check_item(item) == item_allowed;
}

io_t::result_id io_t::add_item(const item_t& item)
{
    item_container_t& items = items_container().view_for_update();
    const std::size_t record = items.add(item);
    // An index at or past the end of the records means the add stored nothing.
    return record < items.records.size() ? data_changed : nothing;
}

bool io_t::can_discard_item(item_container_t& container, std::size_t index)
{
    container.view();
    return inside(container, index) && !container.records[index].locked_and_worn();
}

// A stack is lowered to no less than 1 and its last unit leaves by erasing the record. Taking 3
// from a stack of 5 leaves 2; taking 3 from a stack of 3 first lowers it to 1, then erases it and
// still reports 3. Asking for 5 from a stack of 2 reports 2. An individual item counts as one
// unit.
void io_t::take_items(command_result_t& out, item_container_t& container, std::size_t index, std::int32_t count)
{
    if (!inside(container.view(), index)) {
        refuse_index("take_items", index);
        out = {nothing, 0};
        return;
    }
    container.view_for_update();
    if (count <= 0) {
        out = {data_changed, 0};
        return;
    }
    item_t& record = container.records[index];
    std::int32_t taken = 0;
    if (!record.individual()) {
        taken = std::min(record.stack.count >= 2 ? record.stack.count - 1 : 0, count);
        record.stack.count -= taken;
    }
    if (taken == count) {
        out = {data_changed, taken};
        return;
    }
    if (record.individual() && record.owner() != 0 && !record.locked_and_worn()) {
        // Must come before the erase, after which the reference no longer names this item.
        record.words[0] = 0;
        bump_state_revision();
    }
    container.records.erase(container.records.begin() + static_cast<std::ptrdiff_t>(index));
    out = {data_changed, taken + 1};
}

bool io_t::can_change_plus(item_container_t& container, std::size_t index, std::int32_t delta)
{
    if (!inside(container.view(), index))
        return false;
    const item_t& item = container.records[index];
    const std::int32_t kind = item_kind(item);
    if (kind < 7 || kind > 9)
        return false;
    const std::int32_t max = plus_cap();
    if (!item.individual())
        return max > 0;
    // The whole delta need not fit, only some room be left: plus 97 with delta 5 passes at a cap
    // of 99, and change_plus clips it.
    return delta >= 0 ? item.plus() < max : std::int64_t{item.plus()} > -std::int64_t{max};
}

void io_t::change_plus(command_result_t& out, item_container_t& container, std::size_t index, std::int32_t delta)
{
    if (delta == 0) {
        out = {nothing, 0};
        return;
    }
    container.view_for_update();
    // Set ahead of the checks, so an index outside, a stack or an item already at the cap answers
    // data_changed with a count of 0.
    out = {data_changed, 0};
    if (!inside(container, index))
        return;
    item_t& item = container.records[index];
    const std::int32_t max = plus_cap();
    if (!item.individual() || delta < 0 || item.plus() >= max)
        return;
    const std::int32_t old = item.plus();
    item.words[1] = clamp_to_int(std::min<std::int64_t>(std::int64_t{old} + delta, max));
    // Reports the rise that took effect: from 97 by 5 at a cap of 99 this is 2.
    out.count = item.words[1] - old;
}

bool io_t::can_move_item(item_container_t& target, item_container_t& source, std::size_t index)
{
    return target.view().can_transfer(source.view(), index) == item_allowed;
}

bool io_t::move_item(item_container_t& target, item_container_t& source, std::size_t index, bool repeat)
{
    if (!can_move_item(target, source, index)) {
        // Only a bad index is logged; other refusals are ordinary answers and stay silent.
        if (!inside(source, index))
            refuse_index("move_item", index);
        return false;
    }
    // The insert works on both containers, so both are taken for update first.
    target.view_for_update();
    source.view_for_update();
    target.insert(source, index, repeat);
    return true;
}

bool io_t::can_equip_ref(item_ref_t ref) { return can_equip(ref, false); }

// Lenient also accepts item_locked, so asking both ways tells a lock from other refusals. A
// negative index is stopped before its converted value is used.
bool io_t::can_equip(const item_ref_t& ref, bool lenient)
{
    item_container_t& items = items_container().view();
    const auto index = static_cast<std::size_t>(ref.index);
    const std::int32_t state =
        ref.index >= 0 && inside(items, index) ? equipment_t(items).can_equip(index, equipping_unit) : item_not_here;
    return state == item_allowed || (lenient && state == item_locked);
}

bool io_t::can_unequip(const item_ref_t& ref, bool lenient)
{
    item_container_t& items = items_container().view();
    const std::int32_t state =
        ref.index >= 0 ? equipment_t(items).can_unequip(static_cast<std::size_t>(ref.index)) : item_not_here;
    return state == item_allowed || (lenient && state == item_locked);
}

// The level is the player's, whichever character is asked for; an id without a unit record gives a
// default block.
void io_t::get_character_stats(stat_block_t& out, std::int32_t character)
{
    const info::unitinf_t* unit = find_unitinf(character);
    out = unit != nullptr ? stats_at_level(store_sections().pc.get().level, false, false, false, *unit) : stat_block_t{};
}

// Base must already hold the character's stats, since the bonuses are worked out from it.
void io_t::get_character_bonuses(stat_block_t& out, std::int32_t character, const stat_block_t& base)
{
    out = stat_passive_bonuses(base, count_passives(1, *passive_map_of(character)));
}

void io_t::get_current_character_bonuses(stat_block_t& out, const stat_block_t& base)
{
    get_character_bonuses(out, get_ivalue(0), base);
}

}  // namespace data

}  // namespace rothmel
