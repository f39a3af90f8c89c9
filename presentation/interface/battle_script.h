// A list of presentation steps read from JSON: the units to place on a floor and the commands to
// play one after another. The test stage plays it; unknown or malformed steps are logged and
// skipped, so a broken list never stops the show.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "framework/driver.h"
#include "presentation/interface/unit_view.h"

namespace rothmel::Interface {

class interface_t;

struct script_step_t {
    std::string op;  // "run", "fly", "hop", "turn", "toss", "launch", "subside", "wait", "hide", "show",
                     // "voice", "dead", "place", "scale", "motion", "follow", "warp", "hug", "blur",
                     // "hold", "vanish", and the decorations: "footer", "conditions", "singly",
                     // "effect", "item", "ball", "flash", "mark", "keep-markers"
    std::int32_t unit = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    double time = 0.0;
    double value = 0.0;
    std::int32_t number = 0;
    double maximum = 0.0;
    double scale = 1.0;
    std::vector<std::int32_t> list;  // units or condition icons
};

struct battle_script_t {
    std::int32_t width = 10;
    std::int32_t height = 10;
    std::int32_t follow = 0;
    std::vector<presentation::unit_view_t> units;
    std::vector<script_step_t> steps;
};

// A member of a list entry: absent leaves out as it is (true); false when it is not a whole
// number within [low, high] (or not a finite number of at most 1e6).
bool read_int(const picojson::object& object, const char* key, std::int32_t& out, std::int32_t low, std::int32_t high);
bool read_number(const picojson::object& object, const char* key, double& out);

// Reads a list; false (logged under the label) when the text is no JSON object. Steps with an
// unknown operation or bad fields are logged and left out.
bool parse_battle_script(std::string_view label, std::string_view text, battle_script_t& out);

// Pushes the steps as one chain into the second container; `arrived` runs with the unit and its
// cell each time a run or fly reaches a cell, `held` when a hold takes the unit's actor and when
// it lets go. Returns the chain's last command.
struct script_hooks_t {
    std::function<void(std::int32_t unit, std::int32_t x, std::int32_t z)> arrived;
    std::function<void(std::int32_t unit, bool held)> held;
    std::function<void(const script_step_t& step)> started;
    // Each unit's marker after a marker step.
    std::function<void(std::int32_t unit, bool visible)> marker;
};
driver::node_ptr play_battle_script(const interface_t& facade, const battle_script_t& script,
                                    const script_hooks_t& hooks);

}  // namespace rothmel::Interface
