/*
 * Takes worn pieces off a player-side unit and, for the dropping action, moves them from the bag
 * to the floor. Both actions pass through the same hit rule, which first looks for a removable
 * piece and then settles the row's chance in a memo by unit serial. Unequipping works slot by slot
 * and leaves the records in the bag. Dropping walks the bag records, finds a cell for a piece,
 * places it, erases its record, and writes the drop entries and log lines after the walk.
 */
#include "battle/logic/actions/equipment_strip.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/actions/item_drops.h"
#include "battle/logic/controllers.h"
#include "battle/support/log_entries.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/store/equipment.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::logic {

namespace {

// Item types 7, 8 and 9 stand for slots 0, 1 and 2, so a type minus 7 gives the bit to test in the
// row's mask.
constexpr std::int32_t kFirstSlotType = 7;
constexpr std::int32_t kSlotCount = 3;
constexpr std::int32_t kDroppedLine = 221;
constexpr std::int32_t kTakenOffLine = 228;
constexpr std::uint32_t kEquipmentDroppedVariable = 40;
constexpr std::int32_t kStripPresentationFlags = 1;

// Mask 5 (binary 101) allows slots 0 and 2 and spares slot 1.
bool slot_allowed(std::int32_t mask, std::int32_t slot) { return ((mask >> slot) & 1) != 0; }

std::u16string item_line(std::int32_t text_id, const item_t& item)
{
    bttext_message_t message = bttext_plain_text(text_id, 0);
    // A missing text stays empty instead of becoming a line with nothing but the item's name; the
    // callers leave empty lines out.
    if (message.text.empty())
        return {};
    append_item_with_count(message, item);
    return message.text;
}

void take_off(item_t& item)
{
    // The revision moves on only when a worn mark is really cleared, so a second call on the same
    // record has no effect.
    if (item.individual() && item.words[0] != 0) {
        item.words[0] = 0;
        bump_state_revision();
    }
}

struct candidate_cell_t {
    stratum::horizontal_t cell;
    std::int32_t distance_class = 0;
};

// Ranks a cell by the larger of its two axis distances. An offset of (2, -3) gives 3 and (4, 1)
// gives 5; the origin itself gets 4, so it is tried after the three rings around it but before the
// rest of the floor.
std::int32_t distance_class(stratum::horizontal_t cell, stratum::horizontal_t origin)
{
    const std::int32_t d = std::max(std::abs(cell.x - origin.x), std::abs(cell.z - origin.z));
    if (d == 0)
        return 4;
    return d <= 3 ? d : 5;
}

// Every inner cell of the floor, shuffled with a copy of the NPC's engine, nearest classes first.
std::vector<candidate_cell_t> scatter_cells(const system_t& system, stratum::horizontal_t origin,
                                            Xorshift::xorshift_t<64> engine)
{
    // The engine comes in by value, so these draws do not advance the one the NPC keeps.
    std::vector<candidate_cell_t> cells;
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return cells;
    for (std::int32_t z = 1; z < floor->height(); ++z)
        for (std::int32_t x = 1; x < floor->width(); ++x)
            cells.push_back({{x, z}, distance_class({x, z}, origin)});
    shuffle_range(engine, cells.begin(), cells.end());
    // Cells of one class owe their order to the shuffle and to this sort, which promises nothing
    // about equals. Another sort algorithm could therefore change which cells get picked.
    std::sort(cells.begin(), cells.end(),
              [](const candidate_cell_t& a, const candidate_cell_t& b) { return a.distance_class < b.distance_class; });
    return cells;
}

// Kept for a placed piece until the walk over the bag ends. The token is the one given to the
// floor placement, so the drop entry and the placement share it.
struct dropped_piece_t {
    std::int32_t object = 0;
    stratum::horizontal_t cell;
    std::shared_ptr<void> token;
};

}  // namespace

std::size_t drop_or_unequip_t::strippable_in_slot(const unit::unit_t& unit, std::int32_t slot) const
{
    if (!slot_allowed(param_word(0), slot))
        return item_container_t::npos;
    item_container_t& bag = items_container().view();
    const equipment_t worn(bag);
    const std::size_t index = worn.find_equipped(unit.race(), slot);
    if (index == item_container_t::npos || worn.can_unequip(index) != item_allowed)
        return item_container_t::npos;
    return index;
}

bool drop_or_unequip_t::is_hit(unit::unit_snapshot_t& target)
{
    const unit::unit_t& unit = *target.unit;
    if (!player_side(unit))
        return false;
    bool wears_some = false;
    // This test runs before the memo is asked, so a unit that has lost its last removable piece is
    // no longer hit, even if an earlier draw succeeded.
    for (std::int32_t slot = 0; slot < kSlotCount && !wears_some; ++slot)
        wears_some = strippable_in_slot(unit, slot) != item_container_t::npos;
    if (!wears_some)
        return false;
    const auto remembered = hit_memo.find(unit.serial);
    // In this memo 0 stands for a hit and 1 for a miss.
    if (remembered != hit_memo.end())
        return remembered->second == 0;
    const float chance = param_float(5);
    bool hit = true;
    // A NaN chance means the row sets none: the action lands without a draw, and the seeds stay
    // untouched.
    if (!std::isnan(chance)) {
        touch_seeds();
        hit = draw_chance(target.side_column == 0 ? seed_role_t::strip_first : seed_role_t::strip_second, chance);
    }
    hit_memo.emplace(unit.serial, hit ? 0 : 1);
    return hit;
}

bool unequip_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    // The hit state is checked first, so a subject that missed causes no chance draw.
    if (hit_state(*subject) < kHit || !is_hit(target) || !player_side(unit))
        return false;
    item_container_t& bag = items_container().view_for_update();
    std::vector<std::u16string> lines;
    for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
        const std::size_t index = strippable_in_slot(unit, slot);
        if (index == item_container_t::npos)
            continue;
        std::u16string line = item_line(kTakenOffLine, bag.records[index]);
        if (!line.empty())
            lines.push_back(std::move(line));
        take_off(bag.records[index]);
    }
    if (lines.empty())
        return false;
    unit.release_caches();
    for (const std::u16string& line : lines)
        push_kind4_line(*order, {line, 0});
    return true;
}

bool drop_equip_t::global_before_compute(target_list& targets)
{
    // Only the first player-side target is stripped; later ones in the list are not looked at.
    const auto first = std::ranges::find_if(targets, [](const auto& snapshot) { return player_side(*snapshot->unit); });
    if (first == targets.end() || system == nullptr || !is_hit(**first))
        return true;
    unit::unit_t& unit = *(*first)->unit;
    const stratum::horizontal_t origin = unit.position();
    const bool near = param_word(1) == 0 && param_word(2) == 0;
    // Scattering draws its cells from the user's AI engine: a user without an AI controller
    // drops nothing, and everything stays worn.
    auto* npc = dynamic_cast<unit::npc_unit_t*>(user->unit.get());
    if (!near && npc == nullptr)
        return true;
    item_container_t& bag = items_container().view_for_update();
    // Built when the first piece needs it and then shared by the later pieces, so that cells
    // already used can be struck out.
    std::optional<std::vector<candidate_cell_t>> scatter;
    std::vector<dropped_piece_t> dropped;
    std::vector<std::u16string> lines;
    // Runs from the back because erasing shifts the records behind the index. In a bag of five,
    // erasing 3 moves the old record 4 to 3, which has been visited already, and the walk goes on
    // at 2.
    for (std::size_t index = bag.records.size(); index-- > 0;) {
        const item_t& record = bag.records[index];
        // The null test on the row must precede the reads of its type, and the type range must
        // hold before the type is turned into a mask bit.
        if (!record.individual() || record.owner() != unit.race() || record.info == nullptr ||
            record.info->type < kFirstSlotType || record.info->type >= kFirstSlotType + kSlotCount ||
            (record.flags & item_flags::locked) != 0 || !slot_allowed(param_word(0), record.info->type - kFirstSlotType))
            continue;
        const placement_query_t query = item_placement(*record.info, system);
        std::optional<stratum::horizontal_t> cell;
        std::vector<candidate_cell_t>::iterator used;
        if (near) {
            const cell_search_t found = find_passable_cell_near(origin, user->unit->dir, query);
            if (found.found)
                cell = stratum::horizontal_t{found.x, found.z};
        } else {
            if (!scatter)
                scatter = scatter_cells(*system, origin, npc->ai().action_engine);
            const floor_object_filter_t filter = floor_object_filter(*system);
            // The list is sorted by class, so the first passable cell is also one of the best
            // class still free.
            used = std::ranges::find_if(*scatter, [&](const candidate_cell_t& candidate) {
                return is_rect_passable(*system, candidate.cell, query.mover, 1, query.kind, false, &filter);
            });
            if (used != scatter->end())
                cell = used->cell;
        }
        // Without a cell the piece stays worn and the walk moves on to the next record.
        if (!cell)
            continue;
        // The worn mark goes first, so the record handed to the floor no longer carries it.
        take_off(bag.records[index]);
        auto token = std::make_shared<std::int32_t>(0);
        const std::shared_ptr<unit::litem_t> placed = put_item_on_floor(*system, bag.records[index], *cell, token);
        if (!placed)
            continue;
        dropped.push_back({static_cast<std::int32_t>(placed->serial), *cell, token});
        std::u16string line = item_line(kDroppedLine, bag.records[index]);
        if (!line.empty())
            lines.push_back(std::move(line));
        // Must come after the line is built, since the index names another record, or none, once
        // this one is gone.
        bag.records.erase(bag.records.begin() + static_cast<std::ptrdiff_t>(index));
        // Striking out the cell keeps two scattered pieces of this use from choosing the same one.
        if (!near)
            scatter->erase(used);
    }
    if (dropped.empty())
        return true;
    act::drops_t& record = drops_of(*order, unit.area());
    for (const dropped_piece_t& piece : dropped)
        add_drop_entry(record, piece.object, piece.cell, kStripPresentationFlags, piece.token, 0, {});
    unit.release_caches();
    for (const std::u16string& line : lines)
        push_kind4_line(*order, {line, 0});
    if (get_ivalue(kEquipmentDroppedVariable) != 1)
        set_ivalue(kEquipmentDroppedVariable, 1);
    return true;
}

}  // namespace rothmel::battle::logic
