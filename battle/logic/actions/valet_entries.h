// Companions entering the battle: one a summon brings in during a skill use (it becomes a target of
// the running use), and the successor of a companion with passive 134 that left, drawn from the
// list the leaving companion came from and brought in at the next step with its own orders.
// Companions come only through the battle system's spawn; these keep the books and queue what the
// player sees.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/act/order.h"
#include "battle/logic/actions/action.h"
#include "battle/support/log_entries.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::unit {
class valet_unit_t;
}

namespace rothmel::battle::logic {

using unit_list_t = std::vector<std::shared_ptr<unit::unit_t>>;

// A companion of the kind may come: none of its kind is in the battle but those `leaving`, there
// is an active player and the kind has a btUnit row.
bool can_enter_valet(system_t& system, std::int32_t kind, const unit_list_t& leaving = {});
// Whose area a companion enters near when the caller names none: the active player.
std::shared_ptr<unit::unit_t> chain_anchor(system_t& system);

// The kind drawn from the weighted entries on a copy of the companion stream, the stored stream
// advanced by exactly one step whatever the draw takes; 0 for no entries.
std::int32_t draw_valet_kind(const std::vector<std::pair<double, const info::unitinf_t*>>& candidates);

// Where and how a companion enters: the area it enters near (the anchor's when none), the cell it
// takes when that is free, and the id the entry names (1: by a summon's own list).
struct valet_entry_t {
    std::int32_t kind = 0;
    std::int32_t source_id = 0;
    std::optional<stratum::both_edge_t> position;
    std::optional<stratum::horizontal_t> spawn_cell;
    std::int32_t id = 0;
};

// The new companion, sitting out the rest of the turn and queued as pending; none when the kind
// may not come or the battle placed nobody.
std::shared_ptr<unit::valet_unit_t> create_valet_unit(system_t& system, const valet_entry_t& entry);

// The entry line: 238 names the summoning id (mode 1 with an id above 1), 243 the kind it
// succeeds (mode 2), 88 otherwise.
log_text_t valet_entry_text(std::int32_t mode, const unit::unit_t& unit, std::int32_t id);

// A companion a summon brings in: appended to the targets as a new snapshot (handed back through
// `snapshot` when asked), held by the order until its timing, its cockpit panel and its line
// queued. Null when nobody came.
unit::valet_unit_t* add_valet_unit(act::action_t& order, target_list& targets, system_t& system,
                                   const valet_entry_t& entry, std::int32_t mode,
                                   unit::unit_snapshot_t** snapshot = nullptr);

// A companion brought in outside a skill use, with its four orders (kept alive, the entry effect,
// its cockpit panel, line 243), children of the parent order when one is given.
std::shared_ptr<unit::valet_unit_t> emit_valet_cockpit_orders(system_t& system, act::order_list_t& orders,
                                                              const valet_entry_t& entry, act::order_t* parent);

// The successor of the companion the request describes: drawn from the request's list without
// the leaving kind (the companion stream advanced by exactly one step for the draw), given the
// leaving companion's level record where its kind keeps one, entering at its cell under the
// successor's condition. None when the list offers nobody else or nobody could come.
std::shared_ptr<unit::valet_unit_t> enter_successor_valet(system_t& system, act::order_list_t& orders,
                                                          const successor_request_t& request, act::order_t* parent);
// Takes the dungeon's pending successor request, if any, and brings the successor in.
std::shared_ptr<unit::valet_unit_t> enter_pending_successor(system_t& system, act::order_list_t& orders);

// The kind's collection record takes the level record when its kind keeps one: 1; -1 when the
// kind does not keep one (a record made here stays); 0 without a record.
std::int32_t store_entry_set_value(std::int32_t kind, const level_record_t& levels);

// A companion with passive 134 loses the successor's condition, without presentation.
void lift_passive_134_condition(unit::unit_t& unit);

}  // namespace rothmel::battle::logic
