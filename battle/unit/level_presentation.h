// How a level change that a defeat's experience caused is shown: the unit's new level, a log
// line, one line for every skill the new level teaches, and a sparkle on each unit that learned
// something. One form appends suborders to the action being recorded, the other top-level orders
// to an order list.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/basic_string.h"
#include "battle/act/action.h"
#include "battle/act/actor_orders.h"
#include "battle/act/level_orders.h"
#include "battle/act/order.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/data/level_rules.h"

namespace rothmel::battle::unit {

class unit_t;

// The friendly side's bit of a companion (0x01 is the player's).
inline constexpr std::uint32_t kCompanionSide = 0x02u;

// The one-shot effect of a unit that learned a skill.
inline constexpr std::int32_t kLearnedSparkle = 345;

// Every level change of a defeat: the gainer, the defeated unit, the result, the gainer's level
// before the gain, and whether it is the first level change of this defeat.
using level_hook_t = std::function<void(unit_t&, unit_t&, const level_change_t&, std::int32_t, bool)>;

struct level_lines_t {
    std::vector<basic_string_t<char16_t>> lines;
    // The cells of every unit that learned a skill, by its order id.
    std::map<std::int32_t, stratum::both_edge_t> learned;
};

// The "rose" or "fell" line and the skill lines; `position` is given only inside an action.
level_lines_t level_change_lines(unit_t& gainer, const level_change_t& result, std::int32_t old_level,
                                 std::optional<stratum::horizontal_t> position);
// One line for each skill the master record grants at `to` but not at `from`; true when any.
bool learned_skill_lines(std::vector<basic_string_t<char16_t>>& lines, const unit_t& gainer, std::int32_t master_id,
                         std::int32_t from, std::int32_t to);
// A companion given a position sparkles there with its own size; everyone else on its area.
void add_learned_rect(std::map<std::int32_t, stratum::both_edge_t>& learned,
                      std::optional<stratum::horizontal_t> position, const unit_t& gainer);

void present_level_change(act::action_t& action, unit_t& gainer, const level_change_t& result, std::int32_t old_level,
                          bool first, std::optional<stratum::horizontal_t> position);
// A level a skill moved by `difference`: the new level without the level-up mark and the "rose"
// or "fell" line, no skills learned.
void present_level_shift(act::action_t& action, unit_t& gainer, std::int32_t difference);
// Every order names the source, or the source and the partner when one is given.
void push_level_change(act::order_list_t& orders, unit_t& gainer, const unit_t& source, const level_change_t& result,
                       const unit_t* partner, std::int32_t old_level, bool first);

std::shared_ptr<act::change_lv_t> make_change_lv(const unit_t* partner, const unit_t& gainer, const unit_t& source,
                                                 std::int32_t level, double stored_hp, double max_hp, bool dying,
                                                 bool first, const level_change_t& result);
std::shared_ptr<act::singly_od> make_learned_singly(const unit_t* partner, const unit_t& source, std::int32_t effect,
                                                    std::int32_t unit_id, const stratum::both_edge_t& cells);

}  // namespace rothmel::battle::unit
