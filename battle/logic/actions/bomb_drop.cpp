/*
 * Scatters bombs over the floor for one skill use. Open cells are first grouped into lists by
 * distance from the user, then living units' cells are taken out and a sorted list of blocked
 * cells is built. Placing draws from the nearest list that still yields a spot and updates both
 * after a bomb lands. The landed bombs enter the battle together at the end. A separate test tells
 * the AI whether too many live objects already stand.
 */
#include "battle/logic/actions/bomb_drop.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/call_support.h"
#include "battle/support/cell_passing.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/text/battle_texts.h"
#include "battle/text/object_names.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

// Past this many draws onto blocked cells the last drawn cell is taken all the same.
constexpr std::int32_t kBlockedDraws = 8;
constexpr std::int32_t kDropFacing = 4;

using cell_points_t = std::vector<stratum::horizontal_t>;
// Cells by their distance from the user, each list in cell order.
using buckets_t = std::map<std::int32_t, cell_points_t>;

stratum::both_edge_t widened(const stratum::both_edge_t& area)
{
    return {{area.lo.x - 1, area.lo.z - 1}, {area.hi.x + 1, area.hi.z + 1}};
}

bool inside(const stratum::both_edge_t& area, stratum::horizontal_t cell)
{
    // Areas are half-open: lo belongs to them and hi does not, so the single cell (5, 5) is lo (5,
    // 5), hi (6, 6).
    return cell.x >= area.lo.x && cell.x < area.hi.x && cell.z >= area.lo.z && cell.z < area.hi.z;
}

void add_area_cells(cell_points_t& cells, const stratum::both_edge_t& area)
{
    for (std::int32_t z = area.lo.z; z < area.hi.z; ++z)
        for (std::int32_t x = area.lo.x; x < area.hi.x; ++x)
            cells.push_back({x, z});
}

void remove_rect_cells(buckets_t& buckets, const stratum::both_edge_t& area)
{
    for (auto& [distance, cells] : buckets)
        std::erase_if(cells, [&](stratum::horizontal_t cell) { return inside(area, cell); });
}

std::int32_t distance_from(const stratum::both_edge_t& area, stratum::horizontal_t cell)
{
    if (area.hi.x - area.lo.x == 1 && area.hi.z - area.lo.z == 1)
        return std::max(std::abs(cell.x - area.lo.x), std::abs(cell.z - area.lo.z));
    return corner_distance_chebyshev(cell, area);
}

// The floor's open cells by distance from the user (at least the least distance), without the
// cells of living units.
buckets_t candidate_buckets(const system_t& system, const stratum::both_edge_t& user_area, std::int32_t least)
{
    buckets_t buckets;
    const stratum::floor_size_t size = stratum::current_floor_size;
    for (std::uint32_t z = 0; z < size.height; ++z)
        for (std::uint32_t x = 0; x < size.width; ++x) {
            const stratum::horizontal_t cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(z)};
            // Cells nearer than `least` are not left out but share its list: with least 3, cells
            // at distances 1, 2 and 3 are all drawn from list 3. The map keeps its keys ascending,
            // which is what makes the nearest-first search work.
            if (rect_all_open(system.floor(), {cell, {cell.x + 1, cell.z + 1}}))
                buckets[std::max(distance_from(user_area, cell), least)].push_back(cell);
        }
    return buckets;
}

// Living units' cells, an object's widened by one cell on every side; their cells leave the
// buckets.
cell_points_t blocked_cells(const system_t& system, buckets_t& buckets)
{
    cell_points_t blocked;
    for (const auto& [serial, unit] : system.units) {
        if (!unit || unit->stored_hp() < 1.0)
            continue;
        // A unit's own cells are removed outright, while the blocked list merely causes a redraw,
        // so a cell beside an object can still be taken.
        remove_rect_cells(buckets, unit->area());
        add_area_cells(blocked, unit->free_target() ? widened(unit->area()) : unit->area());
    }
    sort_unique_cells(blocked);
    return blocked;
}

struct bomb_drop_run_t {
    system_t& system;
    const info::unitinf_t& bomb;
    xorshift32_t engine;
    buckets_t buckets;
    cell_points_t blocked;

    bool is_blocked(stratum::horizontal_t cell) const
    {
        return std::binary_search(blocked.begin(), blocked.end(), cell, cell_order_less);
    }

    // A cell of the bucket, drawn again while it is blocked, up to the limit.
    std::size_t draw_index(const cell_points_t& cells)
    {
        std::size_t index = 0;
        for (std::int32_t draws = 0; draws < kBlockedDraws; ++draws) {
            // Needs a non-empty list, which the caller's loop guarantees. Draws may repeat a cell,
            // and the eighth is returned even if it is blocked.
            index = random_index(engine, static_cast<std::uint32_t>(cells.size()));
            if (!is_blocked(cells[index]))
                break;
        }
        return index;
    }

    // The free cell near a drawn cell of the nearest bucket that gives one; the drawn cells are
    // used up, and the bucket it came from is handed back.
    std::optional<std::pair<stratum::horizontal_t, cell_points_t*>> next_place()
    {
        const placement_query_t query{false, bomb.type, bomb.size, bomb.id, &system};
        for (auto& [distance, cells] : buckets)
            while (!cells.empty()) {
                const std::size_t index = draw_index(cells);
                const cell_search_t found = find_free_cell_near(cells[index], kDropFacing, query, 0, std::nullopt);
                // The drawn cell is used up whether or not the search succeeded, so the loop ends
                // even when no place is found. The search may answer with a cell other than the
                // drawn one, so the place returned need not be in this list.
                cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(index));
                if (found.found)
                    return std::make_pair(stratum::horizontal_t{found.x, found.z}, &cells);
            }
        return std::nullopt;
    }
};


}  // namespace

bool take_bomb_t::global_before_compute(target_list&)
{
    const info::unitinf_t* bomb = find_unitinf(param_word(0));
    if (bomb == nullptr || system == nullptr)
        return true;
    unit::unit_t& dropper = *user->unit;
    // The stored word moves one step however many numbers this use draws, since the draws run on
    // the copy.
    const xorshift32_t engine = take_engine_copy(dungeon_instance().for_update().words[seed_position(seed_role_t::placing)]);
    bomb_drop_run_t run{*system, *bomb, engine, candidate_buckets(*system, dropper.area(), param_word(4)), {}};
    // Has to follow the building of the buckets, because it also removes unit cells from them.
    run.blocked = blocked_cells(*system, run.buckets);
    const std::int32_t least = cap_to_floor_cells(param_word(1));
    const std::int32_t greatest = cap_to_floor_cells(param_word(2));
    // At least one bomb is tried: bounds 0 and 0 give 1, and reversed bounds such as 5 and 2 give
    // 2 without a draw.
    const std::int32_t count = std::max(1, least < greatest ? random_in_range(run.engine, int_range_t{least, greatest}) : greatest);
    const auto shared_counter = std::make_shared<std::int32_t>(0);
    called_list_t called;
    for (std::int32_t repetition = 0; repetition < count; ++repetition) {
        // A missing place or a failed spawn uses up its repetition, so fewer than `count` bombs
        // may land.
        const auto place = run.next_place();
        if (!place)
            continue;
        const auto own_counter = std::make_shared<std::int32_t>(0);
        std::shared_ptr<unit::npc_unit_t> dropped =
            spawn_npc(*system, *bomb, place->first, kDropFacing, stratum::kMissing, 0, true, own_counter);
        if (!dropped)
            continue;
        if (!order->drops) {
            order->drops = std::make_unique<act::drops_t>();
            const stratum::float_point_t centre = stratum::rect_center(dropper.area());
            order->drops->origin_x = centre.x;
            order->drops->origin_z = centre.z;
        }
        act::drop_entry_t& entry = order->drops->entries.emplace_back();
        entry.object = static_cast<std::int32_t>(dropped->serial);
        entry.target[0] = place->first.x;
        entry.target[1] = place->first.z;
        entry.source = own_counter;
        entry.token = shared_counter;
        // The covered cells leave the list this place came from; those in other lists stay but
        // fall under the widened area blocked next. The list pointer still holds because the map
        // gains and loses no entries once it is built.
        std::erase_if(*place->second, [&](stratum::horizontal_t cell) { return inside(dropped->area(), cell); });
        add_area_cells(run.blocked, widened(dropped->area()));
        sort_unique_cells(run.blocked);
        called.push_back(std::move(dropped));
    }
    bttext_message_t text = bttext_plain_text(kBombDropLine, 0);
    bttext_put_unit_of(text, dropper);
    bttext_replace_tag(text, bttext_tag_str, bttext_wide_text(bttext_get(1, param_word(0))).view(), nullptr);
    // The units enter first, whatever the text; the log line needs both an entered unit and a
    // non-empty text.
    if (enter_called_units(*order, called, true, 0, false) && !text.text.empty())
        show_log_push_3(*order, log_text_t(std::u16string_view(text.text)));
    return true;
}

std::int32_t take_bomb_ai_test(unit::unit_t& actor, unit::unit_t&, const info::skillinf_t& row, std::int32_t)
{
    if (actor.owner == nullptr)
        return kAiGood;
    const auto live_objects = std::count_if(actor.owner->units.begin(), actor.owner->units.end(), [](const auto& entry) {
        const std::shared_ptr<unit::unit_t>& unit = entry.second;
        return unit && unit::hostile_byte(unit->sides) != 0 && unit->free_target() && unit->stored_hp() >= 1.0;
    });
    // The limit itself is still allowed: with P3 at 3, three live objects answer good and four do
    // not.
    return live_objects > row_word(row, 3) ? kAiNotGood : kAiGood;
}

}  // namespace rothmel::battle::logic
