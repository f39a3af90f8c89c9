/*
 * Plans new places for the player's valets, then applies them target by target. The planner moves
 * the real units about while it searches, so every free-cell test sees the places already given;
 * finish then reads off the result and puts everyone back. global_before_compute stores that plan
 * in the placements, compute moves each target to its entry, and global_after_compute marks the
 * valets as moved. A plan either restores the remembered formation or makes a fresh one from the
 * row's range cells.
 */
#include "battle/logic/actions/repos_valet_action.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "base/numeric.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/controllers.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/support/cell_passing.h"
#include "battle/support/formation_cells.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kReposKind = 55;
constexpr std::int32_t kSpiralSteps = 99;
constexpr std::size_t kPatternWord = 16;
constexpr std::size_t kRangeWord = 12;
// A lifted valet waits here, off the floor, so that its old cell counts as free.
constexpr stratum::horizontal_t kLiftedCell{stratum::kMissing, stratum::kMissing};
// The fan's turns from the facing, and how much each turn costs on top of the line distance.
constexpr std::array<std::int32_t, 8> kFanTurns = {0, 7, 1, 6, 2, 5, 3, 4};
// The cost grows with the square of the turn: 0.25625 times 1, 4, 9 and 16 for one to four steps
// to either side.
constexpr std::array<double, 8> kFanBias = {0.0, 0.25625, 0.25625, 1.025, 1.025, 2.30625, 2.30625, 4.1};
// The turns a failed pair tries around its cell; the sign flips after every placement.
constexpr std::array<std::int32_t, 8> kNeighbourTurns = {0, 6, 2, 5, 3, 7, 1, 4};

// The direction and cell keep the state from before planning, which finish restores. to_place is
// true while the valet is lifted and still needs a cell. An involved valet is in a hold and is
// never lifted.
struct valet_entry_t {
    std::shared_ptr<unit::unit_t> unit;
    // The companion's number, the key of its place in the remembered formation.
    std::int32_t number = 0;
    std::int32_t direction = 0;
    stratum::horizontal_t cell;
    bool to_place = false;
    bool involved = false;
};

// The remainder of a negative number is negative in C++, so 8 is added before the second one: -3
// gives 5.
std::int32_t wrap8(std::int32_t d) { return ((d % 8) + 8) % 8; }

// The pointer leads into the planner's entries, which must not grow or be reordered while such
// places are in use.
struct remembered_place_t {
    valet_entry_t* entry = nullptr;
    stratum::horizontal_t cell;
    std::int32_t direction = 0;
};

// One planner serves one plan: it is built from the current positions, one formation method runs,
// and finish comes last. Skipping finish after valets were lifted would leave them off the floor
// or in planned cells.
class planner_t {
public:
    planner_t(system_t& system, unit::unit_t& player) : system_(system), p_(player.position()), facing_(player.dir)
    {
        for (const auto& [serial, unit] : system.units)
            if (const auto* valet = dynamic_cast<unit::valet_unit_t*>(unit.get());
                valet != nullptr && (unit::friendly_byte(unit->sides) & kValetSide) != 0 && unit->stored_hp() >= 1.0)
                entries_.push_back({unit, valet->valet_id, unit->dir, unit->position(), false, unit::in_hold(*unit)});
    }

    // Everyone back where they stood, after the placements were read off.
    void finish(valet_placements_t& placements)
    {
        // Placements are taken from the units' planned positions, so this loop must run before the
        // one that moves them back. A valet still lifted gets no placement and simply returns to
        // its old cell.
        for (const valet_entry_t& entry : entries_)
            if (!entry.to_place)
                placements.emplace(static_cast<std::int32_t>(entry.unit->serial),
                                   valet_placement_t{entry.unit->dir, entry.unit->position().x, entry.unit->position().z});
        for (valet_entry_t& entry : entries_) {
            entry.unit->dir = entry.direction;
            entry.unit->move_to(entry.cell);
        }
    }

    // Each valet goes back to its remembered cell, else to the nearest free cell around it; one
    // with no remembered place (or none left) to the spiral around the player.
    void restore_remembered_formation()
    {
        // All are lifted before any is placed, since one valet's remembered cell may be where
        // another stands now.
        lift(entries_.size());
        const std::vector<remembered_place_t> places = remembered_places();
        // Exact cells are handed out to everyone first; a spiral search started earlier could take
        // a cell that another valet remembers.
        for (const remembered_place_t& place : places)
            if (place.entry->to_place && open_and_free(place.cell))
                put(*place.entry, place.cell, place.direction);
        for (const remembered_place_t& place : places)
            place_on_spiral(*place.entry, place.cell, place.direction, place.direction);
        // Valets placed above are passed over by place_on_spiral, so this reaches just those still
        // lifted.
        for (valet_entry_t& entry : entries_)
            place_on_spiral(entry, p_, facing_, facing_);
    }

    bool fresh_formation(const info::skillinf_t& row, unit::unit_t& player)
    {
        std::vector<stratum::horizontal_t> cells = candidate_cells(row, player);
        // No valet has been lifted yet, so the caller can give up here without calling finish.
        if (cells.empty())
            return false;
        order_cells(cells, fields::read_at<std::int32_t>(row, 36) != 0);
        // With 3 cells and 5 valets, the first 3 entries are planned and the other 2 keep their
        // places; with more cells than valets, the cells last in order are dropped.
        const std::size_t count = std::min(cells.size(), entries_.size());
        cells.resize(count);
        const remembered_formation_t collected = formation_to_remember();
        lift(count);
        // Pointers let pair_by_sector reorder the valets without touching the entries. Its order
        // also remains in this list, so the spiral below searches around the cell each valet was
        // paired with.
        std::vector<valet_entry_t*> paired;
        for (std::size_t i = 0; i < count; ++i)
            paired.push_back(&entries_[i]);
        if (fields::read_at<std::int32_t>(row, 36) == 0)
            pair_by_sector(paired, cells);
        else
            fan_out(count);
        // Catches the valets that the pairing or the fan left without a cell.
        for (std::size_t i = 0; i < count; ++i)
            place_on_spiral(*paired[i], cells[i], facing_, facing_);
        remember_formation(collected);
        return true;
    }

private:
    // The remembered places of the valets that have one on this floor, the facing kept in 0..7.
    std::vector<remembered_place_t> remembered_places()
    {
        const remembered_formation_t& formation = remembered_formation(dungeon_instance().get());
        std::vector<remembered_place_t> places;
        for (valet_entry_t& entry : entries_) {
            const auto found = formation.find(entry.number);
            if (found == formation.end())
                continue;
            // The formation stores a cell index, and one that gives no cell on this floor leaves
            // the valet without a remembered place.
            const stratum::horizontal_t cell = formation_cell(system_.floor(), found->second.first);
            if (cell.x != stratum::kMissing)
                places.push_back({&entry, cell, wrap8(found->second.second)});
        }
        return places;
    }

    // Where the valets stand now, to be remembered when the floor remembers no formation yet.
    remembered_formation_t formation_to_remember() const
    {
        remembered_formation_t collected;
        // An existing formation is never overwritten: the empty result makes remember_formation do
        // nothing.
        if (!remembered_formation(dungeon_instance().get()).empty())
            return collected;
        // Uses the cell saved in the entry, which stays the original one even when the unit has
        // been lifted.
        for (const valet_entry_t& entry : entries_)
            if (const std::optional<std::uint32_t> index = formation_index(system_.floor(), entry.cell))
                collected.emplace(entry.number, std::pair{*index, entry.direction});
        return collected;
    }

    static void remember_formation(const remembered_formation_t& collected)
    {
        // Looks through the read access first and asks for the writable record just when there is
        // something to store.
        if (!collected.empty() && remembered_formation(dungeon_instance().get()).empty())
            remembered_formation(dungeon_instance().for_update()) = collected;
    }

    void lift(std::size_t count)
    {
        // A held valet keeps its cell and its cleared to_place mark, so the later steps pass over
        // it and its area goes on blocking that cell.
        for (std::size_t i = 0; i < count; ++i)
            if (!entries_[i].involved) {
                entries_[i].unit->move_to(kLiftedCell);
                entries_[i].to_place = true;
            }
    }

    bool open_and_free(stratum::horizontal_t cell) const
    {
        if (!rect_all_open(system_.floor(), {cell, {cell.x + 1, cell.z + 1}}))
            return false;
        // Tests whole areas rather than positions, so a unit covering several cells blocks each of
        // them. The player and valets already put down count too.
        return std::ranges::none_of(system_.units, [cell](const auto& entry) {
            return entry.second && area_contains(entry.second->area(), cell);
        });
    }

    void put(valet_entry_t& entry, stratum::horizontal_t cell, std::int32_t direction)
    {
        // The unit is moved at once, which is what makes the cell taken for the next search.
        entry.unit->move_to(cell);
        entry.unit->dir = direction;
        entry.to_place = false;
    }

    // The first open and free cell of the spiral around the centre turned by `turn`.
    void place_on_spiral(valet_entry_t& entry, stratum::horizontal_t centre, std::int32_t turn, std::int32_t facing)
    {
        if (!entry.to_place)
            return;
        // When none of the 99 steps finds a free cell the valet stays lifted, and a later pass or
        // finish deals with it.
        for (std::int32_t n = 1; n <= kSpiralSteps; ++n) {
            const stratum::horizontal_t cell = step_from(centre, spiral_offset(n, wrap8(turn)));
            if (open_and_free(cell)) {
                put(entry, cell, facing);
                return;
            }
        }
    }

    std::vector<stratum::horizontal_t> candidate_cells(const info::skillinf_t& row, unit::unit_t& player) const
    {
        // Works on a copy, because the pattern and range words are overwritten for kind 55 and the
        // caller's row must stay as it is. Other kinds are previewed with their own words.
        info::skillinf_t targeting = row;
        if (targeting.kind == kReposKind) {
            fields::write_at<std::int32_t>(targeting, kPatternWord, kRangeOpenFloor);
            fields::write_at<std::int32_t>(targeting, kRangeWord, fields::read_at<std::int32_t>(row, 32));
        }
        return preview_targets(targeting, player, facing_).cells;
    }

    void order_cells(std::vector<stratum::horizontal_t>& cells, bool fan) const
    {
        // Cells the order does not tell apart keep the order the range gave them.
        if (fan)
            std::ranges::stable_sort(cells, [this](auto a, auto b) { return fan_before(a, b); });
        else
            std::ranges::stable_sort(cells, [this](auto a, auto b) { return facing_row_before(a, b); });
    }

    bool facing_row_before(stratum::horizontal_t a, stratum::horizontal_t b) const
    {
        // Sorts cells across the facing. The even facings compare one axis and leave ties to the
        // stable sort, while the odd ones settle ties on the other axis. Facing 0 puts x 1 before
        // x 3 whatever their z.
        switch (wrap8(facing_)) {
        case 0: return a.x < b.x;
        case 1: return a.x < b.x || (a.x == b.x && a.z < b.z);
        case 2: return a.z < b.z;
        case 3: return a.z < b.z || (a.z == b.z && a.x > b.x);
        case 4: return a.x > b.x;
        case 5: return a.x > b.x || (a.x == b.x && a.z > b.z);
        case 6: return a.z > b.z;
        default: return a.z > b.z || (a.z == b.z && a.x < b.x);
        }
    }

    float cell_angle(stratum::horizontal_t c) const
    {
        // The added quarter turn is the same in facing_angle, so it cancels out wherever two of
        // these angles are subtracted.
        return std::atan2(static_cast<float>(c.z - p_.z), static_cast<float>(c.x - p_.x)) + std::numbers::pi_v<float> / 2;
    }

    float facing_angle() const
    {
        const stratum::horizontal_t o = stratum::dir_offset(facing_);
        return std::atan2(static_cast<float>(o.z), static_cast<float>(o.x)) + std::numbers::pi_v<float> / 2;
    }

    // The angular deviation from the facing in steps of 15 degrees, rounded half to even.
    double deviation_steps(stratum::horizontal_t c) const
    {
        constexpr double pi = std::numbers::pi;
        double d = static_cast<double>(cell_angle(c)) - facing_angle();
        // Brings the difference into the range from -pi up to pi, so that a turn of 270 degrees
        // counts as -90 and not as the long way round.
        d -= 2 * pi * std::floor((d + pi) / (2 * pi));
        // 20 degrees is 1.33 steps and becomes 1, while 45 degrees becomes 3. Cells in the same
        // step count as equally far from the facing.
        return rothmel::round_half_even_double(std::fabs(d) / (pi / 12));
    }

    bool fan_before(stratum::horizontal_t a, stratum::horizontal_t b) const
    {
        // Nearer cells come first, then those closer to the facing direction.
        const std::int32_t da = point_distance(a, p_), db = point_distance(b, p_);
        if (da != db)
            return da < db;
        const double ea = deviation_steps(a), eb = deviation_steps(b);
        if (ea != eb)
            return ea < eb;
        constexpr double pi = std::numbers::pi;
        double turn = static_cast<double>(cell_angle(b)) - cell_angle(a);
        turn -= 2 * pi * std::floor((turn + pi) / (2 * pi));
        // Among cells equal so far, the one from which a positive turn of less than half a circle
        // leads to the other comes first. This separates the cells to the left and right of the
        // facing.
        return turn > 0.0;
    }

    std::int32_t sector_key(const valet_entry_t& entry) const
    {
        const std::int32_t d = direction_toward(stratum::to_float_point(p_), stratum::to_float_point(entry.cell));
        // A valet straight behind the player gets 0 and one straight ahead 4. With facing 2,
        // direction 6 gives 0, 7 gives 1 and 5 gives 7.
        return wrap8(d - facing_ - 4);
    }

    // The entries sorted by their sector behind the player take the cells in turn.
    void pair_by_sector(std::vector<valet_entry_t*>& order, const std::vector<stratum::horizontal_t>& cells)
    {
        // The sort is stable, so valets in the same sector keep their entry order.
        std::ranges::stable_sort(order, {}, [this](const valet_entry_t* e) { return sector_key(*e); });
        // Failed pairs wait until every other pair has had its own cell; searching at once could
        // take a neighbour's cell that belongs to a later pair.
        std::vector<std::size_t> failed;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (!order[i]->to_place)
                continue;
            if (open_and_free(cells[i]))
                put(*order[i], cells[i], facing_);
            else
                failed.push_back(i);
        }
        // The sign mirrors the order in which neighbours are tried, so that valets placed this way
        // do not all lean to one side.
        std::int32_t sign = 1;
        for (const std::size_t i : failed)
            if (place_beside(*order[i], cells[i], sign))
                sign = -sign;
    }

    bool place_beside(valet_entry_t& entry, stratum::horizontal_t cell, std::int32_t sign)
    {
        std::optional<stratum::horizontal_t> best;
        for (const std::int32_t turn : kNeighbourTurns) {
            const stratum::horizontal_t next = step_from(cell, stratum::dir_offset(wrap8(facing_ + sign * turn)));
            // The neighbour nearest the player wins, and the strict comparison keeps the first one
            // tried on a tie. With facing 0, sign 1 tries direction 6 before 2, and sign -1 tries
            // 2 before 6.
            if (open_and_free(next) && (!best || point_distance(next, p_) < point_distance(*best, p_)))
                best = next;
        }
        if (best)
            put(entry, *best, facing_);
        return best.has_value();
    }

    void fan_out(std::size_t count)
    {
        const stratum::horizontal_t o = stratum::dir_offset(facing_);
        const double length = std::hypot(static_cast<double>(o.x), static_cast<double>(o.z));
        // The valets form a chain: the search starts beside the player, and each valet placed
        // becomes the anchor for the next.
        stratum::horizontal_t anchor = p_;
        for (std::size_t i = 0; i < count; ++i) {
            valet_entry_t& entry = entries_[i];
            // The length divides the line distance below, so a facing without an offset is left to
            // the spiral.
            if (entry.to_place && length > 0.0) {
                std::optional<stratum::horizontal_t> best;
                double best_score = 0.0;
                for (std::size_t k = 0; k < kFanTurns.size(); ++k) {
                    const stratum::horizontal_t c = step_from(anchor, stratum::dir_offset(wrap8(facing_ + kFanTurns[k])));
                    if (!open_and_free(c))
                        continue;
                    // The cross product over the length is the cell's distance from the line
                    // through the player along the facing. For facing offset (1, 1), a cell 2 to
                    // the side in x gives 2 / 1.41, about 1.41.
                    const double line = std::fabs(static_cast<double>(c.z - p_.z) * o.x - static_cast<double>(o.z) * (c.x - p_.x));
                    const double score = line / length + kFanBias[k];
                    // On equal scores the earlier turn in kFanTurns stays chosen.
                    if (!best || score < best_score) {
                        best = c;
                        best_score = score;
                    }
                }
                if (best) {
                    put(entry, *best, facing_);
                    anchor = *best;
                    continue;
                }
            }
            // A valet still lifted has no cell of its own to lend the anchor.
            if (!entry.to_place && point_distance(entry.unit->position(), anchor) <= 1)
                anchor = entry.unit->position();
        }
    }

    system_t& system_;
    // The player's cell and facing are copied when the planner is built, so the whole plan is
    // measured from one fixed point.
    stratum::horizontal_t p_;
    std::int32_t facing_;
    std::vector<valet_entry_t> entries_;
};

}  // namespace

// Fills the placements by unit serial and leaves the units where they stood. It returns false with
// the placements empty when the player has no owner or the range offers no cell.
bool plan_valet_positions(valet_placements_t& placements, unit::unit_t& player, const info::skillinf_t& row)
{
    placements.clear();
    if (player.owner == nullptr)
        return false;
    planner_t planner(*player.owner, player);
    // The word at offset 32 chooses between the remembered formation and a fresh one.
    if (fields::read_at<std::int32_t>(row, 32) == kRangeFormation)
        planner.restore_remembered_formation();
    else if (!planner.fresh_formation(row, player))
        return false;
    planner.finish(placements);
    return true;
}

bool repos_valet_t::global_before_compute(target_list&)
{
    // Clears the previous plan before the player test, so that a failed start leaves no old places
    // for compute to apply.
    placements.clear();
    const std::shared_ptr<unit::player_unit_t> player = system != nullptr ? system->active_player() : nullptr;
    return player && plan_valet_positions(placements, *player, *effect);
}

bool repos_valet_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    const auto found = placements.find(static_cast<std::int32_t>(target.unit->serial));
    // A target without a planned place still succeeds, but is neither moved nor marked as hit.
    if (found == placements.end())
        return true;
    target.unit->move_to({found->second.x, found->second.z});
    target.unit->dir = found->second.direction;
    turn_dir(*subject) = found->second.direction;
    // The area is read after the move, so the record carries the cells of the new place.
    subject->cells2 = target.unit->area();
    hit_state(*subject) = kHit;
    return true;
}

void repos_valet_t::global_after_compute(target_list&, std::int32_t)
{
    if (system == nullptr)
        return;
    // Goes through all units with the valet bit, including those the plan gave no place.
    for (const auto& [serial, unit] : system->units)
        if (unit && (unit::friendly_byte(unit->sides) & kValetSide) != 0)
            controller_of(*unit).moved = true;
    set_repositioned_flag(dungeon_instance().for_update(), true);
}

}  // namespace rothmel::battle::logic
