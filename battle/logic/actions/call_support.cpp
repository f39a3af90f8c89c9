/*
 * Small helpers for actions that bring units onto the floor: they bound counts, put cell lists in
 * order, read skill parameters and hand out random engines. Spawning is passed on to a battle
 * hook, so no unit is built here.
 */
#include "battle/logic/actions/call_support.h"

#include <algorithm>

#include "battle/battle_system.h"
#include "battle/unit/npc_unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::size_t kFirstParamOffset = 32;

}  // namespace

std::int32_t cap_to_floor_cells(std::int64_t count)
{
    const std::int64_t cells = stratum::current_floor_size.count;
    // A negative count becomes 0, so callers can loop on the result; the 64-bit input lets a
    // difference of two counts arrive without overflow.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, cells));
}

void sort_unique_cells(std::vector<stratum::horizontal_t>& cells)
{
    std::sort(cells.begin(), cells.end(), cell_order_less);
    // unique drops equal neighbours only, so the sort has to come first.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

Xorshift::xorshift_t<64> take_engine_copy(Xorshift::xorshift_t<64>& stored)
{
    const Xorshift::xorshift_t<64> copy = stored;
    stored.discard(1);
    return copy;
}

xorshift32_t take_engine_copy(std::uint32_t& stored)
{
    const xorshift32_t copy(stored);
    xorshift32_t step(stored);
    step();
    stored = step.x;
    return copy;
}

std::int32_t row_word(const info::skillinf_t& row, std::size_t n)
{
    // P3, for example, is read at byte 32 + 4 * 3 = 44.
    return fields::read_at<std::int32_t>(row, kFirstParamOffset + 4 * n);
}

float row_float(const info::skillinf_t& row, std::size_t n)
{
    return fields::read_at<float>(row, kFirstParamOffset + 4 * n);
}

std::shared_ptr<unit::npc_unit_t> spawn_npc(system_t& system, const info::unitinf_t& record,
                                            stratum::horizontal_t cell, std::int32_t facing, std::int32_t level,
                                            std::int32_t level_mode, bool shown, std::shared_ptr<std::int32_t> counter)
{
    unit_spawn_t request;
    request.record = &record;
    request.cell = cell;
    request.facing = facing;
    request.level_mode = level_mode;
    request.level = level;
    request.no_presentation = !shown;
    request.counter = std::move(counter);
    // The answer can be null, which callers have to test for.
    return system.hooks.spawn_unit.call_or(nullptr, request);
}

}  // namespace rothmel::battle::logic
