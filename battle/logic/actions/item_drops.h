// Kind 32 knocks items out of the player's bag onto the floor around a player-side target, in an
// order drawn from the dungeon's drop word; fragile stacks may break at once. Each dropped item
// goes to the order's drop record, which the presentation plays. Also the pieces the equipment
// strippers share with it: the placement request of an item and the drop record's entries.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "battle/logic/actions/action.h"
#include "battle/support/cell_passing.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle::unit {
class litem_t;
}

namespace rothmel::battle::logic {

class drop_items_t : public action_t {
public:
    using action_t::action_t;
    bool compute(subject_ref_t subject, unit::unit_snapshot_t& target) override;
};

std::int32_t drop_items_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t& row,
                                std::int32_t prior);

// Not an individual item someone wears, and with a table row.
bool droppable_item(const item_t& item);

// Where an item of the record may lie: its type, size and id.
placement_query_t item_placement(const info::unitinf_t& record, system_t* system);

// The item put down on the floor as a drop of the actions (drop mode 6), holding the token; empty
// when the battle could not place it.
std::shared_ptr<unit::litem_t> put_item_on_floor(system_t& system, const item_t& item, stratum::horizontal_t cell,
                                                 const std::shared_ptr<void>& token);

// The order's drop record, made around the centre of the area at first use.
act::drops_t& drops_of(act::action_t& order, const stratum::both_edge_t& around);

// One entry of the drop record: a lying item (state 0), a broken one (1) or a reduced stack (2);
// both presentation flags take `flags`.
void add_drop_entry(act::drops_t& drops, std::int32_t object, stratum::horizontal_t cell, std::int32_t flags,
                    std::shared_ptr<void> token, std::int32_t state, std::u16string text);

}  // namespace rothmel::battle::logic
