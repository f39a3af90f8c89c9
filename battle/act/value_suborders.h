// Suborders that show a unit's values when the action's hit lands: its HP on its panel and
// footer, a level gained, and the player's MP, TP and DP after a skill's costs.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "battle/act/suborder.h"
#include "battle/act/unit_records.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle::act {

// The unit's HP as it stands after the action; the unit record part is left empty.
class show_hp_t final : public suborder_t, public unit_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::uint8_t panels = 0;  // panel_flag_t bits
    std::int32_t shown_unit = 0;
    double hp = 0.0;
    double max_hp = 0.0;
    std::int32_t footer_flag = 0;
    bool at_start = false;  // at the free track's start instead of the action's latest moment
};

class show_levelup_t final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::uint8_t panels = 0;
    std::int32_t unit = 0;
    stratum::both_edge_t cells;
    std::int32_t level = 0;
    double hp = 0.0;
    double max_hp = 0.0;
    std::int32_t footer_flag = 0;
    std::int32_t mark_count = 0;  // the level-up mark shows only when above 0
    bool mark_sound = false;
};

// The player's values after the costs; each unset value leaves its panel alone.
class show_consumed_t final : public suborder_t {
public:
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit = 0;
    double hp = std::numeric_limits<double>::quiet_NaN();
    std::int32_t mp = stratum::kMissing;
    std::int32_t tp = stratum::kMissing;
    float dp = std::numeric_limits<float>::quiet_NaN();
    double max_hp = 0.0;
    std::int32_t max_mp = 0;
    std::int32_t max_tp = 0;
    float max_dp = std::numeric_limits<float>::quiet_NaN();
    // What the unit says about its new values (low TP).
    std::vector<Interface::voice_request_t> voices;
};

}  // namespace rothmel::battle::act
