// Suborders that make the markers, the radar and a time stop follow what the battle logic decided,
// at the right moment of the action: marking units, blinding every marker, resetting the
// presentation's marker value and applying it, cells the radar learns, one marker hidden while an
// object lives, and the running time stop handed to the battle.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "battle/act/order.h"
#include "battle/act/suborder.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::act {

// The presentation's marker value becomes the value when reset is set, and the command goes
// behind that; otherwise it goes at the node. Returns the command's node.
driver::node_ptr push_after_marker_reset(Interface::interface_t& facade, const start_t& at, bool reset,
                                         std::int32_t marker_value, driver::node_ptr command);

// Exactly the units of the set are marked; at anchor_400 when early, else at anchor_800.
class marker_so final : public suborder_t {
public:
    marker_so(std::set<std::int32_t> unit_ids, bool at_400) : units(std::move(unit_ids)), early(at_400) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::set<std::int32_t> units;
    bool early;
};

// Every marker is blind (or sees again) from anchor_800.
class marker_blind_so final : public suborder_t {
public:
    explicit marker_blind_so(bool on) : blind(on) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    bool blind;
};

// At anchor_400 the marker value is reset when asked, then the markers of the units updated.
class reset_marker_t final : public suborder_t {
public:
    reset_marker_t(bool reset_value, std::int32_t value, std::set<std::int32_t> unit_ids)
        : reset(reset_value), marker_value(value), units(std::move(unit_ids))
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    bool reset;
    std::int32_t marker_value;
    std::set<std::int32_t> units;
};

// The marker value is reset when asked, then the presentation's marker state follows it: at
// anchor_400, or, with a delay, that long after latest.
class update_marker_t final : public suborder_t {
public:
    update_marker_t(bool reset_value, std::int32_t value, bool radar, double seconds = kNoDelay)
        : reset(reset_value), marker_value(value), radar_flag(radar), delay(seconds)
    {
    }
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    static constexpr double kNoDelay = std::numeric_limits<double>::quiet_NaN();

    bool reset;
    std::int32_t marker_value;
    bool radar_flag;
    double delay;  // NaN: none
};

// The marker value is set one representable step before anchor_400, so that it is in place
// before anything queued at anchor_400 runs.
class update_detect_so final : public suborder_t {
public:
    explicit update_detect_so(std::int32_t value) : marker_value(value) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t marker_value;
};

// The radar learns the cells as seen one representable step before anchor_1000.
class touch_ladar_so final : public suborder_t {
public:
    explicit touch_ladar_so(std::vector<std::int32_t> grid_cells) : cells(std::move(grid_cells)) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::vector<std::int32_t> cells;  // floor grid numbers; -1 entries are skipped
};

// From 0.1 s before anchor_400 the unit's marker stays hidden while the object lives; nothing when
// the object is already gone.
class hide_marker_t final : public suborder_t {
public:
    hide_marker_t(std::int32_t unit_id, std::weak_ptr<const void> watched) : unit(unit_id), object(std::move(watched)) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    std::int32_t unit;
    std::weak_ptr<const void> object;
};

// Time stands still from anchor_end; the battle keeps the stop while its record of stopped time
// lasts. Without that record by then the stop ends at once.
class the_world_so final : public suborder_t {
public:
    explicit the_world_so(system_t* battle) : owner(battle) {}
    void body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock) override;

    system_t* owner;  // not owned; outlives the battle's actions
};

// The time one representable step before the anchor, toward 0 (0 itself stays).
double step_before_anchor(double anchor);

}  // namespace rothmel::battle::act
