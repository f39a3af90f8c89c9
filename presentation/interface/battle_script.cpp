/*
 * Reads a battle script from JSON and plays it as one chain of driver nodes. parse_battle_script
 * takes the floor size first, because the cells of units and steps are checked against it, and
 * then drops entries it cannot read instead of failing. play_battle_script turns the steps into
 * facade commands hung one behind another, and hands the chain to the container when it is
 * complete. Hooks run as nodes of the chain, so they fire in step with the commands.
 */
#include "presentation/interface/battle_script.h"

#include <cmath>
#include <memory>
#include <set>

#include "base/debug_log.h"
#include "base/json.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/battle_script_marks.h"
#include "presentation/interface/facade.h"

namespace rothmel::Interface {

namespace {

// Too many units or steps are cut off with a log line, while a cell or number list over its limit
// makes its whole step unreadable.
constexpr std::size_t kMaxUnits = 64;
constexpr std::size_t kMaxSteps = 4096;
constexpr std::size_t kMaxCells = 256;
constexpr std::size_t kMaxList = 64;
constexpr std::int32_t kMaxFloor = 256;
// The time a warp back takes to grow the body again.
constexpr double kWarpSettle = 0.25;
// The time the jump off a hug takes.
constexpr double kHugSettle = 0.35;

const std::set<std::string>& known_operations()
{
    // A name added here also needs a branch in append_step; without one the step is accepted but
    // adds no command of its own.
    static const std::set<std::string> names{"run",  "fly",  "hop",     "turn", "toss",  "launch", "subside", "wait",
                                             "hide", "show", "voice",   "dead", "place", "scale",  "motion",  "follow", "warp", "hug",
                                             "blur", "hold", "vanish"};
    return names;
}

}  // namespace

bool read_int(const picojson::object& object, const char* key, std::int32_t& out, std::int32_t low, std::int32_t high)
{
    const auto found = object.find(key);
    // An absent key is a success that leaves out untouched, so the value the caller put there is
    // the default.
    if (found == object.end())
        return true;
    if (!found->second.is<std::int64_t>())
        return false;
    const std::int64_t value = found->second.get<std::int64_t>();
    // Compared in 64 bits before narrowing, so 5000000000 is refused instead of wrapping into
    // range.
    if (value < low || value > high)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool read_number(const picojson::object& object, const char* key, double& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    // picojson also counts an integer as a double, so 2 and 2.0 both pass.
    if (!found->second.is<double>())
        return false;
    // Written before the check, so after false it may hold the refused number; callers drop the
    // whole item then.
    out = found->second.get<double>();
    return std::isfinite(out) && std::fabs(out) <= 1e6;
}

namespace {

bool read_ints(const picojson::object& object, const char* key, std::vector<std::int32_t>& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return true;
    if (!found->second.is<picojson::array>() || found->second.get<picojson::array>().size() > kMaxList)
        return false;
    for (const picojson::value& entry : found->second.get<picojson::array>()) {
        if (!entry.is<std::int64_t>() || entry.get<std::int64_t>() < INT32_MIN || entry.get<std::int64_t>() > INT32_MAX)
            return false;
        out.push_back(static_cast<std::int32_t>(entry.get<std::int64_t>()));
    }
    return true;
}

bool read_cell(const picojson::value& value, std::int32_t width, std::int32_t height, std::pair<std::int32_t, std::int32_t>& out)
{
    if (!value.is<picojson::array>())
        return false;
    const picojson::array& pair = value.get<picojson::array>();
    if (pair.size() != 2 || !pair[0].is<std::int64_t>() || !pair[1].is<std::int64_t>())
        return false;
    const std::int64_t x = pair[0].get<std::int64_t>(), z = pair[1].get<std::int64_t>();
    // Cells count from 0, so on a floor 8 wide the last valid x is 7.
    if (x < 0 || z < 0 || x >= width || z >= height)
        return false;
    out = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(z)};
    return true;
}

bool read_step(const picojson::object& object, const battle_script_t& script, script_step_t& step)
{
    const auto op = object.find("op");
    // An unknown operation rejects the step as a whole, so it never reaches the chain.
    if (op == object.end() || !op->second.is<std::string>() ||
        !(known_operations().contains(op->second.get<std::string>()) || is_decoration_step(op->second.get<std::string>())))
        return false;
    step.op = op->second.get<std::string>();
    if (!read_int(object, "unit", step.unit, 0, INT32_MAX) || !read_int(object, "number", step.number, -1, 0xFFFF) ||
        !read_number(object, "time", step.time) || !read_number(object, "value", step.value) || step.time < 0.0 ||
        !read_number(object, "maximum", step.maximum) || !read_number(object, "scale", step.scale) ||
        !read_ints(object, "list", step.list))
        return false;
    const auto cells = object.find("cells");
    // Cells are optional here; operations that need them test for them in append_step. One bad
    // cell, though, rejects the step.
    if (cells == object.end())
        return true;
    if (!cells->second.is<picojson::array>() || cells->second.get<picojson::array>().size() > kMaxCells)
        return false;
    for (const picojson::value& cell : cells->second.get<picojson::array>()) {
        std::pair<std::int32_t, std::int32_t> read;
        if (!read_cell(cell, script.width, script.height, read))
            return false;
        step.cells.push_back(read);
    }
    return true;
}

bool read_unit(const picojson::object& object, const battle_script_t& script, presentation::unit_view_t& unit)
{
    std::pair<std::int32_t, std::int32_t> cell;
    const auto where = object.find("cell");
    std::int32_t facing = 0;
    // The cell is the one key that must be present. Its end test has to stand before read_cell,
    // which dereferences the iterator.
    if (!read_int(object, "id", unit.id, 1, INT32_MAX) || !read_int(object, "record", unit.actor_id, INT32_MIN, INT32_MAX) ||
        !read_int(object, "facing", facing, 0, 7) || !read_int(object, "kind", unit.kind, 0, 13) ||
        !read_int(object, "marker", unit.marker, 0, 13) || where == object.end() ||
        !read_cell(where->second, script.width, script.height, cell))
        return false;
    unit.facing = facing;
    unit.cell_x = cell.first;
    unit.cell_z = cell.second;
    double scale = 1.0;
    if (!read_number(object, "scale", scale) || !(scale > 0.0))
        return false;
    unit.scale = static_cast<float>(scale);
    unit.vanish = true;
    return true;
}

template <class T, class Read>
void read_list(std::string_view label, const picojson::object& root, const char* key, std::size_t limit,
               std::vector<T>& out, Read read)
{
    // A key that is absent or not an array leaves the list empty without a log line.
    const auto found = root.find(key);
    if (found == root.end() || !found->second.is<picojson::array>())
        return;
    std::size_t index = 0;
    for (const picojson::value& entry : found->second.get<picojson::array>()) {
        T item{};
        // The limit counts accepted entries, while index counts skipped ones too, so that the log
        // names the position in the file.
        if (out.size() >= limit) {
            DebugPrintf("%.*s: more %s than %zu; the rest is left out", static_cast<int>(label.size()), label.data(), key, limit);
            return;
        }
        if (entry.is<picojson::object>() && read(entry.get<picojson::object>(), item))
            out.push_back(std::move(item));
        else
            DebugPrintf("%.*s: %s %zu is not understood; skipped", static_cast<int>(label.size()), label.data(), key, index);
        ++index;
    }
}

}  // namespace

bool parse_battle_script(std::string_view label, std::string_view text, battle_script_t& out)
{
    picojson::value root;
    const std::string error = ParseJsonText(label, text, root);
    if (!error.empty() || !root.is<picojson::object>()) {
        DebugPrintf("%s", error.empty() ? (std::string(label) + ": not a JSON object").c_str() : error.c_str());
        return false;
    }
    const picojson::object& object = root.get<picojson::object>();
    // Has to come before the lists, since read_cell needs the width and height. Absent keys keep
    // what out holds and the lists are appended to, so pass a fresh script.
    if (!read_int(object, "width", out.width, 1, kMaxFloor) || !read_int(object, "height", out.height, 1, kMaxFloor) ||
        !read_int(object, "follow", out.follow, 0, INT32_MAX)) {
        DebugPrintf("%.*s: the floor or the followed unit is not understood", static_cast<int>(label.size()), label.data());
        return false;
    }
    read_list(label, object, "units", kMaxUnits, out.units,
              [&](const picojson::object& entry, presentation::unit_view_t& unit) { return read_unit(entry, out, unit); });
    read_list(label, object, "steps", kMaxSteps, out.steps,
              [&](const picojson::object& entry, script_step_t& step) { return read_step(entry, out, step); });
    // True even when entries were skipped; false is kept for text that is not a JSON object and
    // for a bad floor or followed unit.
    return true;
}

namespace {

// One command of a step; several for the runs and flights that cross several cells.
driver::node_ptr append_step(const interface_t& facade, driver::node_ptr tail, const script_step_t& step,
                             const script_hooks_t& hooks)
{
    // Moves the tail to the new node, so that the next command is hung behind it.
    const auto push = [&](driver::node_ptr next) {
        tail = tail->push(std::move(next));
    };
    // The step is copied into the callback, which runs later and so does not depend on the script
    // still being there.
    if (hooks.started)
        push(facade.call([started = hooks.started, step] { started(step); }));
    const std::int32_t unit = step.unit;
    if (is_decoration_step(step.op)) {
        tail = append_decoration_step(facade, tail, step, hooks);
    } else if (step.op == "run" || step.op == "fly") {
        for (const auto& [x, z] : step.cells) {
            // The step's time is handed to the command of each cell and not divided among them:
            // three cells at 0.2 make three commands of 0.2.
            push(step.op == "run" ? facade.run(unit, {x, z}, step.time) : facade.fly(unit, {x, z}, step.time));
            // Queued behind its own cell's command, so the hook hears of the cells one by one. The
            // coordinates are copied because the bindings refer into the step.
            if (hooks.arrived)
                push(facade.call([arrived = hooks.arrived, unit, x = x, z = z] { arrived(unit, x, z); }));
        }
    } else if (step.op == "hop" && !step.cells.empty()) {
        push(facade.move2(unit, {step.cells[0].first, step.cells[0].second}, step.time, static_cast<float>(step.value),
                          true, step.number));
    } else if (step.op == "place" && !step.cells.empty()) {
        push(facade.place(unit, {step.cells[0].first, step.cells[0].second}));
    } else if (step.op == "turn") {
        push(facade.turn(unit, static_cast<std::uint32_t>(step.number), false, true));
    } else if (step.op == "toss") {
        push(facade.toss(unit, static_cast<float>(step.value), 1.0, step.time));
    } else if (step.op == "launch") {
        push(facade.launch(unit, step.value));
    } else if (step.op == "subside") {
        push(facade.subside(unit, step.value));
    } else if (step.op == "wait") {
        push(facade.wait_time(step.time));
    } else if (step.op == "scale") {
        push(facade.scale(unit, static_cast<float>(step.value), step.time));
    } else if (step.op == "hide" || step.op == "show") {
        // The request lasts for the step's time.
        auto owner = std::make_shared<const int>(0);
        // The request gets a copy of the token and the callback behind the wait takes the
        // original, so no local keeps it alive and its life depends on the chain. The move must
        // stay last, as it leaves owner empty.
        push(step.op == "hide"
                 ? facade.hide(unit, owner, fade_timing_t::duration(0.3), fade_timing_t::duration(0.3), 0, step.value)
                 : facade.show(unit, owner, fade_timing_t::duration(0.3), fade_timing_t::duration(0.3), 0));
        push(facade.wait_time(step.time));
        push(facade.callback(std::move(owner)));
    } else if (step.op == "warp" && step.cells.size() == 2) {
        // To the first cell and, once the step's time is over, back to the second.
        auto to = std::make_shared<warp_destination_t>();
        to->x = step.cells[0].first;
        to->z = step.cells[0].second;
        // One number serves as the direction at both ends of the warp.
        to->direction = step.number;
        to->return_x = step.cells[1].first;
        to->return_z = step.cells[1].second;
        to->return_direction = step.number;
        auto hold = std::make_shared<const int>(0);
        push(facade.warp(unit, std::make_shared<warp_t>(unit, std::move(to)), hold));
        push(facade.wait_time(step.time));
        push(facade.callback(std::move(hold)));
        // Adds 0.25 s to the step's time, so that the next step does not start while the body is
        // still growing.
        push(facade.wait_time(kWarpSettle));
    } else if (step.op == "hug") {
        // The unit jumps onto the unit numbered, sits there for the step's time and jumps off.
        push(facade.begin_hug(unit, step.number, false));
        // The wait stands between the two jumps, and the settling time after the second holds back
        // the next step.
        push(facade.wait_time(step.time));
        push(facade.end_hug(unit));
        push(facade.wait_time(kHugSettle));
    } else if (step.op == "voice") {
        push(facade.voice(unit, step.number, {}));
    } else if (step.op == "dead") {
        push(facade.dead(unit, false));
    } else if (step.op == "motion") {
        push(facade.set_passive(unit, step.number, step.value != 0.0, false));
    } else if (step.op == "follow") {
        push(facade.follow(unit));
    } else if (step.op == "blur") {
        // Afterimages beside the following steps for the step's time.
        auto watched = std::make_shared<const int>(0);
        // Pushed without moving the tail, so the wait below hangs on the same node and runs
        // alongside. Behind the blur it would not start: blur_t finishes when the token expires,
        // and the token is held by the callback after that wait.
        tail->push(facade.blur(unit, watched));
        push(facade.wait_time(step.time));
        push(facade.callback(std::move(watched)));
    } else if (step.op == "hold") {
        // Frozen, stopped and colour-inverted for the step's time.
        auto token = std::make_shared<const int>(0);
        // The actor is looked up when the node runs, as it may be gone by then. The facade's
        // implement is captured by address and has to outlive the chain.
        push(facade.call([implement = &facade.implement(), unit, token, held = hooks.held] {
            const std::shared_ptr<actor_t> actor = implement->find_actor(unit);
            if (!actor)
                return;
            actor->take_along(token, true);
            if (held)
                held(unit, true);
        }));
        push(facade.wait_time(step.time));
        push(facade.callback(std::move(token)));
        // Does not look up the actor, so the hook also gets this false for a unit that was not
        // found above.
        if (hooks.held)
            push(facade.call([held = hooks.held, unit] { held(unit, false); }));
    } else if (step.op == "vanish") {
        push(facade.vanish(unit, step.number));
    }
    // The last node added, or the tail as it came in if the step added none.
    return tail;
}

}  // namespace

driver::node_ptr play_battle_script(const interface_t& facade, const battle_script_t& script,
                                    const script_hooks_t& hooks)
{
    // A wait of no length serves as an anchor, so an empty script still has a node to push and to
    // return.
    driver::node_ptr head = facade.wait_time(0.0);
    driver::node_ptr tail = head;
    for (const script_step_t& step : script.steps)
        tail = append_step(facade, tail, step, hooks);
    // Pushed after the loop, so the container receives a finished chain. The returned tail lets
    // the caller hang more behind the last step.
    facade.get_container()->push(head);
    return tail;
}

}  // namespace rothmel::Interface
