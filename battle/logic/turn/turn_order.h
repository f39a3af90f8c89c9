// The order in which the members of a group act within one pass of the turn step: companions
// stacked on a shared cell first, then the party chain front to back; enemies that threaten the
// party before those that do not, and a file of enemies in a corridor from its head. Each sort
// keeps its own caches, since the comparators ask the same unit many times.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/support/battle_sorts.h"
#include "dungeon/floor_geometry.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// The extra-action passes' filter: fast units stay (true), slow ones go to the slow list, units
// of normal speed are dropped.
bool split_by_speed(std::vector<std::shared_ptr<unit::unit_t>>& slow, unit::unit_t& unit);

// One sort's view of the battle: the player's position and room taken once, and the caches.
class turn_order_t {
public:
    explicit turn_order_t(system_t& battle);

    bool companion_turn_order(const std::weak_ptr<unit::unit_t>& a, const std::weak_ptr<unit::unit_t>& b);
    bool enemy_turn_order(const std::weak_ptr<unit::unit_t>& a, const std::weak_ptr<unit::unit_t>& b);

    // Cached per unit for the sort.
    bool is_stacked(unit::unit_t& unit);
    bool threatens_party(unit::unit_t& unit);

private:
    bool threat_order(unit::unit_t& a, unit::unit_t& b, bool& decided);
    bool corridor_order(const unit::unit_t& a, const unit::unit_t& b, bool& decided) const;
    bool distance_order(unit::unit_t& a, unit::unit_t& b);
    std::int32_t room_of(stratum::horizontal_t position) const;

    system_t& battle_;
    std::shared_ptr<unit::unit_t> player_;
    stratum::horizontal_t player_position_{};
    std::int32_t player_room_ = -1;
    std::map<const unit::unit_t*, bool> stacked_;
    std::map<const unit::unit_t*, bool> threat_;
};

// Sorts an acting list of companions or of enemies; lists of fewer than two stay as they are.
// By insertion, as the comparators are no strict weak orders: units they do not tell apart keep
// their serial order.
void sort_companions(system_t& battle, weak_unit_list_t& units);
void sort_enemies(system_t& battle, weak_unit_list_t& units);

}  // namespace rothmel::battle::logic
