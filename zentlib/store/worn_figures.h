// What a party member's equipment adds to its four figures, for the set it wears now or the set
// it would wear with one piece put on or taken off. The status panel's figures and its previews
// come from here alike, so a preview reads what wearing the piece then shows.
#pragma once
#include <cstdint>
#include <vector>

#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_container.h"

namespace rothmel {

// The pieces the owner wears, in bag order; with a candidate, the candidate is left out (replace
// clear: taking it off) or put in place of the worn pieces of its kind (replace set: wearing it).
std::vector<const item_t*> worn_pieces(std::int32_t owner, const item_container_t& items, const item_t* candidate,
                                       bool replace);

// The kind-60 set bonus of the pieces in out[1].
stat_block_t set_bonus_of(const stat_block_t& base, std::int32_t owner, const std::vector<const item_t*>& pieces);

// Each piece's own strength in the place of its kind: its table value, its bonuses, its kind-66
// passives and its plus (so refining and whetting count).
stat_block_t strength_of(const std::vector<const item_t*>& pieces, const stat_block_t& scales);

// How the owner's kind-1 bonuses change when it goes from wearing `now` to wearing `then`: the
// pieces taken off stop granting their rows, the pieces put on start to.
stat_block_t wearing_bonus_change(const stat_block_t& base, std::int32_t owner, const item_container_t& items,
                                  const std::vector<const item_t*>& now, const std::vector<const item_t*>& then);

// What the pieces the owner wears add over its stats and kind-1 bonuses: their set bonus and
// their own strength. A battle unit's figures take the same, so its blows follow the panel.
stat_block_t worn_adjustments(const stat_block_t& stats, std::int32_t owner, const item_container_t& items);

// The owner's four figures over its stats and kind-1 bonuses with the pieces it would wear.
stat_block_t worn_figures(const stat_block_t& stats, const stat_block_t& bonuses, std::int32_t owner,
                          const item_container_t& items, const item_t* candidate, bool replace);

}  // namespace rothmel
