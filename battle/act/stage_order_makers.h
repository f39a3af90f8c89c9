// The orders the test stage reads from its list, one maker per kind: moves, HP changes, battle
// log lines, markers, actors fading out and in or leaving, and downs.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/json.h"
#include "battle/act/order.h"

namespace rothmel::battle::act {

// Makes an order from a list entry on a floor of that size; empty when the entry is not understood.
using stage_order_maker_t =
    std::function<std::shared_ptr<order_t>(const picojson::object& entry, std::int32_t width, std::int32_t height)>;

const std::map<std::string, stage_order_maker_t, std::less<>>& stage_order_makers();

// The fields the makers share; each is false when the field is there but not usable.
// A cell [x, z] on the floor (required).
bool read_stage_cell(const picojson::object& entry, std::int32_t width, std::int32_t height, Interface::cell_t& out,
                     const char* key = "cell");
// Absent leaves out as it is.
bool read_stage_flag(const picojson::object& entry, const char* key, bool& out);
// "unit": a unit id (required).
bool read_stage_unit(const picojson::object& entry, std::int32_t& unit);
// Absent gives 0; else a finite number of seconds from 0 to a minute.
bool read_stage_seconds(const picojson::object& entry, const char* key, double& out);

}  // namespace rothmel::battle::act
