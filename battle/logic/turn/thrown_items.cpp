/*
 * Settles where a thrown item ends up and records the throw for playback. `throw_carried_item`
 * takes the centre of the user's cells as its reference, lets `pick_landing_cell` choose one aimed
 * cell, and then settles the outcome: a hit, a rest on the floor, a break, or a loss. A resting
 * item is moved; in the other three cases its entry is erased from `lowers`. Break draws run on a
 * copy of the dungeon's breakage seed word, so how many draws a throw makes does not change the
 * stored sequence.
 */
#include "battle/logic/turn/thrown_items.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/debug_log.h"
#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/support/log_entries.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

using stratum::both_edge_t;
using stratum::float_point_t;
using stratum::horizontal_t;

constexpr std::int32_t kBreakChanceKey = 227;
constexpr std::int32_t kBreakWeightKeys[3] = {228, 229, 230};
constexpr std::int32_t kThrowBreakPassive = 128;
constexpr std::int32_t kBrokenItemText = 246;

// A missing coordinate becomes NaN instead of a huge number. Distances computed from it are NaN
// too, and since comparisons with NaN are false, such a cell wins no distance tiebreak.
float missing_to_nan(std::int32_t v)
{
    return v == stratum::kMissing ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(v);
}

// Floor rather than a plain cast, so negative coordinates round down: -0.5 belongs to cell -1,
// where a cast would give 0.
horizontal_t cell_under(float_point_t p)
{
    return {static_cast<std::int32_t>(std::floor(p.x)), static_cast<std::int32_t>(std::floor(p.z))};
}

float_point_t as_point(horizontal_t cell) { return {missing_to_nan(cell.x), missing_to_nan(cell.z)}; }

double euclid(float_point_t a, float_point_t b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Cells on the thrower's line come first: its row or column when it faces straight, its
// diagonals when it faces at a slant.
bool on_throw_line(horizontal_t cell, horizontal_t reference, std::int32_t facing)
{
    const std::int32_t dx = std::abs(cell.x - reference.x);
    const std::int32_t dz = std::abs(cell.z - reference.z);
    return (facing & 1) == 0 ? (dx == 0 || dz == 0) : dx == dz;
}

// Draws a count from 1 to 3 by the configured weights, then caps it at n: with n = 2, a drawn 3
// becomes 2. Zero weights are left out of the list, and with no weight set the answer is 1,
// because the caller has already decided that something breaks.
std::int32_t weighted_break_count(xorshift32_t& engine, std::int32_t n)
{
    weighted_list_t<std::int32_t> weights;
    for (std::int32_t count = 1; count <= 3; ++count)
        if (const double weight = bt_config_double(kBreakWeightKeys[count - 1], 0.0); weight != 0.0)
            weights.add(weight, count);
    if (weights.entries.empty())
        return 1;
    return std::min(*weighted_pick(engine, weights), n);
}

struct item_shape_t {
    std::int32_t kind = 0;
    std::int32_t size = 1;
    std::int32_t mover = 0;
};

// An item without a record counts as a single cell with kind and mover 0. A recorded size below 1
// is raised to 1, so the passability test gets a footprint of at least one cell.
item_shape_t shape_of(const unit::litem_t& item)
{
    if (item.record == nullptr)
        return {};
    return {fields::read_at<std::int32_t>(*item.record, 0x0c), std::max(fields::unit_size(*item.record), 1),
            item.record->id};
}

bool can_take(system_t& system, const unit::litem_t& item, horizontal_t cell)
{
    const item_shape_t shape = shape_of(item);
    return is_rect_passable(system, cell, shape.mover, shape.size, shape.kind, false, nullptr, item.serial);
}

struct landing_t {
    horizontal_t cell{};
    bool found = false;
};

// Tries the landing cell, then free cells near it, then the thrower's own reference cell, and
// gives up only when all of them refuse. The first test is skipped when the item already lies on
// the landing cell. `found` has to be checked before `cell` is used, since a failed search leaves
// the default cell.
landing_t find_resting_cell(system_t& system, const unit::litem_t& item, horizontal_t landing, horizontal_t reference,
                            std::int32_t facing)
{
    if (item.position() != landing && can_take(system, item, landing))
        return {landing, true};
    const cell_search_t near = find_free_cell_near(
        landing, facing, [&](horizontal_t cell) { return can_take(system, item, cell); }, 0, std::nullopt);
    if (near.found)
        return {{near.x, near.z}, true};
    if (can_take(system, item, reference))
        return {reference, true};
    return {};
}

// The order of the tests matters: `break_count` advances the breakage seed, so items without info
// or of another race must be ruled out first, or they would shift later break draws.
bool breaks_on_landing(const unit::litem_t& item)
{
    return item.item.info != nullptr && item.item.info->is_race_0x21000061() && break_count(1) == 1;
}

log_text_t broken_item_line(const unit::litem_t& item)
{
    bttext_message_t message = bttext_plain_text(kBrokenItemText, 0);
    append_item_with_count(message, item.item);
    return unit::shared_text(message.text);
}

}  // namespace

std::int32_t break_count(std::int32_t n)
{
    if (n <= 0)
        return 0;
    // The copy is taken before the stored word steps. The chance draw and the weighted draw both
    // use the copy, so the stored word moves once whether one draw or two are made.
    xorshift32_t copy(dungeon_instance().get().words[seed_position(seed_role_t::breakage)]);
    step_seed(seed_role_t::breakage);
    if (!engine_chance(copy, bt_config_double(kBreakChanceKey, 0.0)))
        return 0;
    if (n == 1)
        return 1;
    return weighted_break_count(copy, n);
}

// A strict comparison: equal cells give false both ways. With the reference at (5,5), (6,6) and
// (7,5) are both at Manhattan distance 2, so the Euclidean distance to the reference point decides
// between them.
bool landing_tiebreak(horizontal_t a, horizontal_t b, horizontal_t reference_cell, float_point_t reference_point)
{
    const auto manhattan = [&](horizontal_t c) {
        return std::abs(c.x - reference_cell.x) + std::abs(c.z - reference_cell.z);
    };
    if (manhattan(a) != manhattan(b))
        return manhattan(a) < manhattan(b);
    return euclid(as_point(a), reference_point) < euclid(as_point(b), reference_point);
}

// Lists the cells row by row, with the high edges excluded, and keeps the best in one pass. Cells
// on the throw line beat the others, then `landing_tiebreak` decides. A full tie keeps the cell
// listed first, which makes the result repeatable. An empty area gives its centre instead of a
// cell.
float_point_t pick_landing_cell(const both_edge_t& aim, horizontal_t reference_cell, float_point_t reference_point,
                                std::int32_t facing)
{
    std::vector<horizontal_t> cells;
    for (std::int32_t z = aim.lo.z; z < aim.hi.z; ++z)
        for (std::int32_t x = aim.lo.x; x < aim.hi.x; ++x)
            cells.push_back({x, z});
    if (cells.empty())
        return stratum::rect_center(aim);
    if (cells.size() == 1)
        return as_point(cells.front());
    const auto before = [&](horizontal_t a, horizontal_t b) {
        const bool a_line = on_throw_line(a, reference_cell, facing);
        const bool b_line = on_throw_line(b, reference_cell, facing);
        if (a_line != b_line)
            return a_line;
        return landing_tiebreak(a, b, reference_cell, reference_point);
    };
    horizontal_t best = cells.front();
    for (const horizontal_t cell : cells)
        if (before(cell, best))
            best = cell;
    return as_point(best);
}

// Distance is the larger of the two axis offsets, so a diagonal step costs as much as a straight
// one. Offsets of 4 and 2 with a range of 8 give 4 / 8 = 0.5; anything beyond the range is capped
// at 1. The negated speed test also sends a NaN speed to the early return.
double flight_ratio(const info::skillinf_t& row, horizontal_t cell, float_point_t reference_point)
{
    const float speed = fields::read_at<float>(row, 0x34);
    const std::int32_t range = fields::read_at<std::int32_t>(row, 0x20);
    if (!(speed > 0.01f) || range <= 0)
        return 1.0;
    const double dx = std::abs(static_cast<double>(cell.x) - reference_point.x);
    const double dz = std::abs(static_cast<double>(cell.z) - reference_point.z);
    return std::min(std::max(dx, dz) / range, 1.0);
}

void throw_carried_item(act::action_t& order, const unit::skill_use_t& use, unit::unit_t& user, bool hit)
{
    // The lock keeps the item alive to the end of the function, even after its entry has been
    // erased from `lowers`. When the item, its owner or the skill is absent, the order gets no
    // throw record.
    const std::shared_ptr<unit::litem_t> item = use.source.lock();
    if (item == nullptr || item->owner == nullptr || use.skill == nullptr)
        return;
    system_t& system = *item->owner;
    const info::skillinf_t& row = *use.skill;
    const float_point_t reference_point = stratum::rect_center(order.user.cells);
    const horizontal_t reference_cell = cell_under(reference_point);
    const float_point_t landing_point = pick_landing_cell(act::both_edge_of(order.focus_cells), reference_cell, reference_point, user.dir);
    const horizontal_t landing = cell_under(landing_point);

    auto flight = std::make_unique<act::thrown_t>();
    flight->unit = static_cast<std::int32_t>(item->serial);
    flight->count = static_cast<float>(euclid(reference_point, landing_point));
    flight->from_cell[0] = reference_cell.x;
    flight->from_cell[1] = reference_cell.z;
    flight->to_cell[0] = landing.x;
    flight->to_cell[1] = landing.z;
    flight->latch = use.held;
    flight->pace = fields::read_at<float>(row, 0x34);
    flight->height = fields::read_at<float>(row, 0x38);
    flight->reverse = user.has_passive(kThrowBreakPassive) ? 1 : 0;

    horizontal_t final_cell = landing;
    std::int32_t outcome = kThrowHit;
    if (!hit) {
        const landing_t rest = find_resting_cell(system, *item, landing, reference_cell, user.dir);
        // The break draw is made only once a resting cell exists, so a lost item leaves the
        // breakage seed alone. A broken item keeps the aimed landing cell as its final cell; only
        // one that lands intact takes the resting cell.
        outcome = !rest.found ? kThrowLost : breaks_on_landing(*item) ? kThrowBroke : kThrowLanded;
        if (outcome == kThrowLanded)
            final_cell = rest.cell;
    }
    flight->spare_cell[0] = final_cell.x;
    flight->spare_cell[1] = final_cell.z;
    // Measured to the final cell, which can differ from the landing cell that `to_cell` and the
    // distance above were taken from.
    flight->arc = flight_ratio(row, final_cell, reference_point);
    flight->kind = outcome;
    DebugPrintf("battle: thrown item 0x%08x from cell %d,%d: outcome %d at cell %d,%d",
                static_cast<std::uint32_t>(item->item.id), reference_cell.x, reference_cell.z, outcome, final_cell.x,
                final_cell.z);
    // An intact item stays on the floor at its new cell. After a hit, a loss or a break, the entry
    // is erased by serial, and the log line for a break is built before that.
    if (outcome == kThrowLanded) {
        item->move_to(final_cell);
        system.lowers.touch();
    } else {
        if (outcome == kThrowBroke)
            flight->text = std::make_shared<const basic_string_t<char16_t>>(broken_item_line(*item));
        system.lowers.erase_entries_with_key(item->serial);
    }
    order.thrown = std::move(flight);
}

}  // namespace rothmel::battle::logic
