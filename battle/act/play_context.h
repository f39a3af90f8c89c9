// The state of one batch of orders being played: where each unit's work ends so far, the current
// group of moves or actions, the holds later steps pass through, and the pending camera regard
// and combined-attack latch that the batch's end releases.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "framework/driver.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle::act {

struct subject_t;

// A cell rectangle as the action playback stores it.
struct cell_rect_t {
    std::int32_t low_x = 0;
    std::int32_t low_z = 0;
    std::int32_t high_x = 0;
    std::int32_t high_z = 0;
};

// The same rectangle as the floor geometry writes it.
inline stratum::both_edge_t both_edge_of(const cell_rect_t& rect)
{
    return {{rect.low_x, rect.low_z}, {rect.high_x, rect.high_z}};
}

struct group_opening_t {
    std::int32_t previous = 0;
    bool repeated = false;
};

class play_context_t {
public:
    explicit play_context_t(Interface::interface_t* facade);
    ~play_context_t();
    play_context_t(const play_context_t&) = delete;
    play_context_t& operator=(const play_context_t&) = delete;

    driver::node_ptr begin_unit_step(std::int32_t unit);
    driver::node_ptr begin_action_step(std::int32_t unit, const std::vector<subject_t>& targets,
                                       std::int32_t combination, bool combined);
    // The same with the target records' unit ids.
    driver::node_ptr begin_action_step(std::int32_t unit, const std::vector<std::int32_t>& target_units,
                                       std::int32_t combination, bool combined);
    group_opening_t open_group(std::int32_t kind, std::int32_t unit, std::int32_t combination);
    driver::node_ptr end_step(driver::node_ptr& node, std::int32_t unit, bool joined, bool combined);
    bool flush_regard(const driver::node_ptr& tail);
    // Holds the combination record (or a warp) with the unit's actor until its command runs.
    void add_combine(const driver::node_ptr& tail, std::int32_t unit, const std::shared_ptr<const void>& combine);
    bool flush_combine(const driver::node_ptr& tail);

    Interface::interface_t* facade = nullptr;
    std::map<std::int32_t, driver::node_ptr> tracks;
    driver::node_ptr hold;
    driver::node_ptr combined_hold;
    bool combine_seen = false;
    std::int32_t group_unit = 0;
    std::int32_t group_kind = 0;  // 0 none, 1 unit step, 2 action step
    std::int32_t group_combination = 0;
    std::weak_ptr<driver::node_t> group_end;
    std::int32_t mirror_unit = 0;
    std::set<std::int32_t> group_units;
    std::int32_t last_step = 0;  // 0 at start, 1 after a unit step, 2 after an action step
    cell_rect_t regard_area;
    std::int32_t regard_mode = 0;
    bool regard_pending = false;
    std::shared_ptr<std::int32_t> combine_latch;
};

}  // namespace rothmel::battle::act
