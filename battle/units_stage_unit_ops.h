// The battle's unit operations done plainly, standing in for the battle system that owns them:
// the test stages fill `spawn_unit`, `spawn_valet`, `call_units_near`, `erase_unit` and
// `add_floor_trap` with them, and the tests build their fixture on them. A new unit takes the
// asked cell when it is open and nobody stands there; called units and companions take the first
// free cell in rings around the area; called units come from the pool's kinds in turn.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/battle_hooks.h"

namespace rothmel::battle {

class system_t;

class stage_unit_ops_t {
public:
    explicit stage_unit_ops_t(system_t& battle);
    stage_unit_ops_t(const stage_unit_ops_t&) = delete;
    stage_unit_ops_t& operator=(const stage_unit_ops_t&) = delete;

    // Fills the battle's hooks with the operations below; the object must outlive the battle.
    void install();

    std::shared_ptr<unit::npc_unit_t> spawn(const unit_spawn_t& request);
    std::shared_ptr<unit::valet_unit_t> spawn_valet(const valet_spawn_t& request);
    // Each unit comes through the battle's `spawn_unit`, as a caller's would.
    std::vector<std::shared_ptr<unit::unit_t>> call_near(const stratum::both_edge_t& area, std::int32_t direction,
                                                         std::int32_t count);
    void erase(serial_t serial);
    std::shared_ptr<unit::lower_t> add_trap(const info::unitinf_t& record, stratum::horizontal_t position);

    // The kinds the floor's enemy pool gives the calls, in turn; empty: nobody comes.
    std::vector<std::int32_t> pool_kinds;
    // Cells where no unit may stand; unset, the floor's closed cells.
    std::function<bool(stratum::horizontal_t)> closed_cell;
    // The level a spawn asking for the floor's level gets.
    std::int32_t floor_level = 1;
    // Shows a companion that came in (unset: nothing is shown).
    std::function<void(unit::valet_unit_t&)> show_valet;

private:
    bool is_free(stratum::horizontal_t cell, std::int32_t side) const;
    std::optional<stratum::horizontal_t> free_cell_near(const stratum::both_edge_t& area, std::int32_t side) const;
    std::int32_t next_chain_position() const;

    system_t& battle_;
};

}  // namespace rothmel::battle
