/*
 * Turns entries of a JSON list into battle orders, offering one maker per kind through the table
 * at the end. The makers here set defaults, check their fields through the shared readers and
 * build the order only once the checks have passed. A bad field therefore gives an empty pointer,
 * not a half-filled order. The readers report trouble only by returning false, so a caller has to
 * test the result before it uses what was read.
 */
#include "battle/act/stage_order_makers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "battle/act/actor_orders.h"
#include "battle/act/down_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/act/move.h"
#include "battle/act/stage_action_maker.h"
#include "presentation/interface/battle_script.h"

namespace rothmel::battle::act {

using Interface::read_int;
using Interface::read_number;

// out is written only on success, so after a false it still holds what the caller put there.
bool read_stage_cell(const picojson::object& entry, std::int32_t width, std::int32_t height, Interface::cell_t& out,
                     const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->second.is<picojson::array>())
        return false;
    const picojson::array& pair = found->second.get<picojson::array>();
    // Both numbers must be held as integers: a coordinate written as 2.0 is parsed as a double and
    // refuses the cell.
    if (pair.size() != 2 || !pair[0].is<std::int64_t>() || !pair[1].is<std::int64_t>())
        return false;
    const std::int64_t x = pair[0].get<std::int64_t>(), z = pair[1].get<std::int64_t>();
    // The bounds are tested in 64 bits, before the narrowing below, so a huge number cannot wrap
    // onto the floor. With a width of 10, x = 9 passes, while 10 and 4294967296 (which would
    // narrow to 0) are refused.
    if (x < 0 || x >= width || z < 0 || z >= height)
        return false;
    out = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(z)};
    return true;
}

bool read_stage_flag(const picojson::object& entry, const char* key, bool& out)
{
    const auto found = entry.find(key);
    // A missing flag counts as success, so the caller's initial value serves as the default.
    if (found == entry.end())
        return true;
    if (!found->second.is<bool>())
        return false;
    out = found->second.get<bool>();
    return true;
}

bool read_stage_unit(const picojson::object& entry, std::int32_t& unit)
{
    // The test against 0 is what makes the field required: a missing id leaves the caller's value
    // alone, so callers must start unit at 0.
    return read_int(entry, "unit", unit, 1, INT32_MAX) && unit != 0;
}

bool read_stage_seconds(const picojson::object& entry, const char* key, double& out)
{
    out = 0.0;
    // On false, out may already hold the refused number. The finite test keeps NaN and infinity
    // out of the delays and fades built from it.
    return read_number(entry, key, out) && std::isfinite(out) && out >= 0.0 && out <= 60.0;
}

namespace {

// {"order": "move", "unit", "cell": [x, z], "direction" 0-7, "leader", "time" (whole step, seconds),
// "speed" 0-2, "follow" (a unit the camera follows)}
std::shared_ptr<order_t> make_stage_move(const picojson::object& entry, std::int32_t width, std::int32_t height)
{
    std::int32_t unit = 0, direction = 0, speed = 0, follow = 0;
    bool leader = false;
    // NaN means that no time was given and is passed on as the duration, which keeps it distinct
    // from a time of 0. A given time may not be negative but has no upper limit here.
    double time = std::numeric_limits<double>::quiet_NaN();
    Interface::cell_t cell;
    if (!read_stage_cell(entry, width, height, cell) || !read_stage_unit(entry, unit) ||
        !read_int(entry, "direction", direction, 0, 7) || !read_int(entry, "speed", speed, 0, 2) ||
        !read_int(entry, "follow", follow, 0, INT32_MAX) || !read_stage_flag(entry, "leader", leader) ||
        !read_number(entry, "time", time) || !(std::isnan(time) || time >= 0.0))
        return nullptr;
    auto move = std::make_shared<move_t>(unit, cell, direction, leader);
    move->duration = time;
    move->speed_class = speed;
    move->follow_unit = follow;
    return move;
}

// {"order": "hp", "unit", "cell", "from", "to", "max", "panel": "player" | "valet", "pop", "delay"}:
// the unit's HP goes from one value to the other on its panel and footer, with the pop-up number.
std::shared_ptr<order_t> make_stage_hp(const picojson::object& entry, std::int32_t width, std::int32_t height)
{
    std::int32_t unit = 0, from = 0, to = 0, max = 1;
    bool pop = false;
    double delay = 0.0;
    Interface::cell_t cell;
    std::string panel;
    if (const auto found = entry.find("panel"); found != entry.end()) {
        if (!found->second.is<std::string>())
            return nullptr;
        panel = found->second.get<std::string>();
    }
    // max has to be read before from and to, because it is their upper bound: with max 50, a from
    // of 60 refuses the entry. Without a max the bound is 1. A missing or empty panel is accepted
    // and leaves both panel flags false.
    if (!read_stage_unit(entry, unit) || !read_stage_cell(entry, width, height, cell) ||
        !read_int(entry, "max", max, 1, 999999) || !read_int(entry, "from", from, 0, max) ||
        !read_int(entry, "to", to, 0, max) || !read_stage_flag(entry, "pop", pop) ||
        !read_stage_seconds(entry, "delay", delay) || !(panel.empty() || panel == "player" || panel == "valet"))
        return nullptr;
    auto order = std::make_shared<change_hp_t>();
    order->unit = unit;
    order->target = unit;
    // The last argument is the signed change: from 30 to 12 gives -18.
    order->hp = hp_ex(from, to, max, static_cast<double>(to) - from);
    // The cell as two corners, the second one further on both axes: [3, 4] gives (3, 4) and (4,
    // 5).
    order->cells = {{cell.x, cell.z}, {cell.x + 1, cell.z + 1}};
    order->player = panel == "player";
    order->valet = panel == "valet";
    order->pop = pop;
    order->delay = delay;
    return order;
}

// {"order": "log", "text", "delay"}: a line in the battle log.
std::shared_ptr<order_t> make_stage_log(const picojson::object& entry, std::int32_t, std::int32_t)
{
    const auto found = entry.find("text");
    double delay = 0.0;
    std::u16string text;
    // The lookup is tested first, since the later conditions read through it. Text that cannot be
    // converted refuses the whole entry.
    if (found == entry.end() || !found->second.is<std::string>() ||
        FAILED(JsonStringToWide(found->second.get<std::string>(), text)) || !read_stage_seconds(entry, "delay", delay))
        return nullptr;
    auto order = std::make_shared<log_t>();
    order->text = basic_string_t<char16_t>(text.data(), text.size());
    order->delay = delay;
    return order;
}

// {"order": "marker", "units": [ids]}: exactly these units show as marked.
std::shared_ptr<order_t> make_stage_marker(const picojson::object& entry, std::int32_t, std::int32_t)
{
    const auto found = entry.find("units");
    if (found == entry.end() || !found->second.is<picojson::array>())
        return nullptr;
    // The set sorts the ids and drops repeats, so [5, 2, 5] becomes 2, 5. An empty list is valid
    // and gives an order that names no unit.
    std::set<std::int32_t> units;
    for (const picojson::value& id : found->second.get<picojson::array>()) {
        if (!id.is<std::int64_t>() || id.get<std::int64_t>() < 1 || id.get<std::int64_t>() > INT32_MAX)
            return nullptr;
        units.insert(static_cast<std::int32_t>(id.get<std::int64_t>()));
    }
    auto order = std::make_shared<marker_t>();
    // targets must be copied before the set is moved into units, or it would be filled from an
    // emptied set.
    order->targets.assign(units.begin(), units.end());
    order->units = std::move(units);
    return order;
}

// {"order": "leave", "unit", "fade"}: the actor fades out and is erased.
std::shared_ptr<order_t> make_stage_leave(const picojson::object& entry, std::int32_t, std::int32_t)
{
    std::int32_t unit = 0;
    double fade = 0.0;
    if (!read_stage_unit(entry, unit) || !read_stage_seconds(entry, "fade", fade))
        return nullptr;
    auto order = std::make_shared<del_unit_actor_t>();
    order->unit = unit;
    order->target = unit;
    order->fade = fade;
    return order;
}

// {"order": "down", "unit", "record", "cell", "kind", "result"}: the unit goes down; the scenario
// hears "kill" (kind 0 or less) or "seize".
std::shared_ptr<order_t> make_stage_down(const picojson::object& entry, std::int32_t width, std::int32_t height)
{
    std::int32_t unit = 0, record = 0, kind = 0;
    bool result = false;
    Interface::cell_t cell;
    // Negative kinds are refused, so an entry gets the "kill" case only with kind 0, given or by
    // default. The record id may be any 32-bit value.
    if (!read_stage_unit(entry, unit) || !read_int(entry, "record", record, INT32_MIN, INT32_MAX) ||
        !read_stage_cell(entry, width, height, cell) || !read_int(entry, "kind", kind, 0, 5) ||
        !read_stage_flag(entry, "result", result))
        return nullptr;
    auto order = std::make_shared<dead_to_hide_t>();
    order->unit = unit;
    order->target = unit;
    order->sub_id = record;
    order->cells = {{cell.x, cell.z}, {cell.x + 1, cell.z + 1}};
    order->kind = kind;
    order->result_flag = result;
    return order;
}

}  // namespace

const std::map<std::string, stage_order_maker_t, std::less<>>& stage_order_makers()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. std::less<> allows a lookup by literal or string view without making a std::string.
    static const std::map<std::string, stage_order_maker_t, std::less<>> makers{
        {"move", make_stage_move}, {"hp", make_stage_hp},       {"log", make_stage_log},
        {"marker", make_stage_marker}, {"leave", make_stage_leave}, {"down", make_stage_down},
        {"action", make_stage_action},
    };
    return makers;
}

}  // namespace rothmel::battle::act
