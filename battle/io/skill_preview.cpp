/*
 * Runs the game's own target enumeration for a skill and turns the answer into three lists of
 * floor cells. While the enumeration runs, a scope guard may hold units the player cannot see off
 * the floor; it puts them back before the lists are put in order. The lists share one ordering,
 * row_first, because the later steps find cells by binary search: hits must be sorted before the
 * aim is chosen, and the aim must be in order before its cells are taken out of the range.
 */
#include "battle/io/skill_preview.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "battle/battle_system.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/support/battle_sorts.h"
#include "battle/support/sight_square.h"
#include "battle/unit/player_unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

namespace {

using cells_t = std::vector<stratum::horizontal_t>;

// Where set-aside units wait: far off every floor, their size kept.
constexpr stratum::horizontal_t kAside{327670, 327670};
constexpr std::size_t kPassThroughByte = 0x52;
constexpr std::uint8_t kPassThrough = 0x20;
constexpr std::size_t kMovementByte = 0x53;
constexpr std::uint8_t kMovement = 0x08;

// The sorts and the binary searches in this code must use this same order; a search with another
// order would miss cells that are there.
bool row_first(stratum::horizontal_t a, stratum::horizontal_t b) { return a.z != b.z ? a.z < b.z : a.x < b.x; }

void sort_cells(cells_t& cells)
{
    std::sort(cells.begin(), cells.end(), row_first);
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

// The high edge is exclusive: an area from (2, 3) to (4, 4) adds (2, 3) and (3, 3). A unit larger
// than one cell thus adds each cell it covers.
void add_area_cells(cells_t& cells, const stratum::both_edge_t& area)
{
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            cells.push_back({x, z});
}

// The player's view when it restricts what counts as seen: standing outside every room, or
// blind. None when every unit counts as seen.
struct sight_limit_t {
    std::int32_t room = -1;
    unit::sight_t sight;
};

// The room is -1 in a corridor and also without an owner or a floor, so those cases restrict the
// view as well. A room of 0 or above appears in the answer only when the player is blind.
std::optional<sight_limit_t> sight_limit(unit::player_unit_t& player)
{
    const stratum::floor_t* floor = player.owner != nullptr ? player.owner->floor() : nullptr;
    const std::int32_t room = floor != nullptr ? floor->room_index_at(player.position()).first : -1;
    const unit::sight_t sight = player.sight();
    if (room >= 0 && !sight.blind)
        return std::nullopt;
    return sight_limit_t{room, sight};
}

// A blind player in a room still counts the units of that room as seen, and nothing else. A blind
// player in a corridor sees none, and one who is not blind goes by the sight radius. The owner is
// used without a test, as preview_cells returns early when there is none.
bool seen_under(const sight_limit_t& limit, unit::player_unit_t& player, const unit::unit_t& unit)
{
    const stratum::floor_t* floor = player.owner->floor();
    if (limit.room >= 0 && floor != nullptr && floor->room_index_at(unit.position()).first == limit.room)
        return true;
    return !limit.sight.blind && object_within_margin(player, unit, limit.sight.radius);
}

// Sets the unseen units aside while it lives and puts each back on every way out.
class unseen_units_aside_t {
public:
    unseen_units_aside_t(const info::skillinf_t& skill, unit::player_unit_t& player)
    {
        // Either bit is enough. Without one no limit is worked out, and the guard moves nothing.
        const bool ignores_unseen = (fields::read_at<std::uint8_t>(skill, kPassThroughByte) & kPassThrough) != 0 ||
                                    (fields::read_at<std::uint8_t>(skill, kMovementByte) & kMovement) != 0;
        const std::optional<sight_limit_t> limit = ignores_unseen ? sight_limit(player) : std::nullopt;
        if (!limit)
            return;
        for (const auto& [serial, unit] : player.owner->units) {
            // A unit the player cannot see holds its presentation token.
            if (!unit || unit.get() == &player || unit->presentation == nullptr || seen_under(*limit, player, *unit))
                continue;
            // The position is read before the move overwrites it, and the shared pointer keeps the
            // unit alive until the destructor has put it back.
            moved_.emplace_back(unit, unit->position());
            unit->move_to(kAside);
        }
    }
    // A copy would hold the same list and move the units back while the first guard still needs
    // them aside.
    unseen_units_aside_t(const unseen_units_aside_t&) = delete;
    unseen_units_aside_t& operator=(const unseen_units_aside_t&) = delete;
    ~unseen_units_aside_t()
    {
        for (const auto& [unit, at] : moved_)
            unit->move_to(at);
    }

private:
    std::vector<std::pair<std::shared_ptr<unit::unit_t>, stratum::horizontal_t>> moved_;
};

// The cell nearest the player among the reached cells a unit it would hit stands on; none
// when no such unit stands there.
std::optional<stratum::horizontal_t> aimed_cell(const cells_t& reached, const cells_t& hits, unit::player_unit_t& player)
{
    cells_t candidates;
    for (const stratum::horizontal_t cell : reached)
        if (std::binary_search(hits.begin(), hits.end(), cell, row_first))
            candidates.push_back(cell);
    if (candidates.empty())
        return std::nullopt;
    // Nearness is measured from the centre of the player's whole area, not from its position cell.
    sort_cells_nearest(candidates, stratum::rect_center(player.area()));
    return candidates.front();
}

// With the player on row 5, a cell on row 6 does not count and one on row 7 does. An empty list is
// not low.
bool lies_low(const cells_t& cells, const unit::player_unit_t& player)
{
    const std::int32_t row = player.position().z;
    return std::any_of(cells.begin(), cells.end(), [row](stratum::horizontal_t cell) { return cell.z > row + 1; });
}

}  // namespace

preview_cells_t preview_cells(const info::skillinf_t& skill, unit::player_unit_t& player, preview_form_t form)
{
    preview_cells_t cells;
    if (player.owner == nullptr)
        return cells;
    cells_t reached;
    {
        // Must stand before the enumeration and last until the entries are read; the closing brace
        // of this block moves the units back.
        const unseen_units_aside_t aside(skill, player);
        const logic::skill_targets_t targets = logic::preview_targets(skill, player, player.dir);
        cells.range = targets.cells;
        for (const logic::target_entry_t& entry : targets.entries) {
            reached.insert(reached.end(), entry.cells.begin(), entry.cells.end());
            // A unit with less than one full point, such as 0.5, is not marked as hit, though the
            // cells of its entry still count as reached.
            for (const std::shared_ptr<unit::unit_t>& unit : entry.units)
                if (unit != nullptr && unit->stored_hp() >= 1.0)
                    add_area_cells(cells.hits, unit->area());
        }
    }
    sort_cells(reached);
    sort_cells(cells.hits);
    if (form == preview_form_t::skill) {
        cells.aim = std::move(reached);
    } else {
        // The reached cells join the range here, and the aim gets at most one of them. When no hit
        // unit stands on a reached cell, the aim stays empty.
        cells.range.insert(cells.range.end(), reached.begin(), reached.end());
        if (const std::optional<stratum::horizontal_t> aimed = aimed_cell(reached, cells.hits, player))
            cells.aim.push_back(*aimed);
    }
    sort_cells(cells.range);
    // Keeps the two lists disjoint: a range of A, B, C with the aim B leaves A and C. The aim is
    // in order in both forms, being either the sorted reach or at most one cell.
    std::erase_if(cells.range, [&cells](stratum::horizontal_t cell) {
        return std::binary_search(cells.aim.begin(), cells.aim.end(), cell, row_first);
    });
    cells.low = lies_low(cells.range, player) || lies_low(cells.aim, player);
    return cells;
}

}  // namespace rothmel::battle
