// The target tests over a unit's ranges: a skill's range in a direction, the basic attack's
// cells, and the searches of the AI and the screens built on them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "battle/logic/targeting/range_table.h"
#include "battle/logic/targeting/target_tests.h"

namespace rothmel::battle::logic {

// Within the record's cells from the user's low corner in its facing (mode 0 full, 1 lines).
bool target_in_range(unit::unit_t& user, unit::unit_t& target, std::int32_t kind, bool line_test, std::int32_t mode,
                     rangeinf_t* range);
// Within the basic attack's cells in the direction, as the skill row's kind and line test ask.
bool target_in_attack_range(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& skill,
                            std::int32_t direction);
// The same over the attack's cells in every direction.
bool target_in_attack_cells(unit::unit_t& user, unit::unit_t& target, const info::skillinf_t& skill);
bool target_in_reach_cells(unit::unit_t& user, unit::unit_t& target);

std::shared_ptr<unit::unit_t> find_enemy_in_reach(unit::unit_t& user);
std::shared_ptr<unit::unit_t> find_enemy_near(unit::unit_t& user, std::optional<margin_options_t> margin);
// The first unit the skill's relation and line test take among the user's range cells; the
// margin stands for the user's sight (its radius, enabled while blind).
std::shared_ptr<unit::unit_t> find_target_for_skill(unit::unit_t& user, const info::skillinf_t& skill,
                                                    margin_options_t sight, bool chain);
std::shared_ptr<unit::unit_t> find_target_in_direction(unit::unit_t& user, std::int32_t kind, std::int32_t direction,
                                                       std::optional<margin_options_t> margin);
// As find_unit_at_cell, the unit within the record's reach of the user.
std::shared_ptr<unit::unit_t> find_unit_in_range(unit::unit_t& user, stratum::horizontal_t point, bool line_test,
                                                 rangeinf_t* range, std::optional<margin_options_t> margin,
                                                 std::int32_t area_mode);

}  // namespace rothmel::battle::logic
