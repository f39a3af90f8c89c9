// What one call of the enemy's routine keeps while it decides: its arguments, its controller and
// sight, the flags its stages hand on, and the party units it perceives. Lives for one call.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/logic/ai/approach.h"
#include "battle/logic/ai/reserved_position.h"
#include "battle/logic/controllers.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

// Room indices compared as unsigned, so that the corridor's -1 comes last.
struct room_order_t {
    bool operator()(std::int32_t a, std::int32_t b) const
    {
        return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
    }
};
using perceived_t = std::multimap<std::int32_t, std::shared_ptr<unit::unit_t>, room_order_t>;

struct enemy_turn_t {
    act::order_list_t& orders;
    std::shared_ptr<act::action_t>& out_action;
    unit::unit_t& enemy;
    unit::unit_t& opponent;
    ai_t& ai;
    std::int32_t use_mode;
    std::int32_t phase_kind;
    unit::sight_t sight;
    std::uint32_t turn;
    std::unique_ptr<reserved_position_t> held{};
    bool move_ok = false;
    bool free_to_fight = true;
    bool skills_ok = false;
    bool deferred_skill = false;
    std::int32_t room = -1;
    bool sees_opponent = false;
    bool perceiving = false;
    bool perceived_any = false;
    // The controller's mode before this call perceived anything.
    std::int32_t previous_mode = 0;
    perceived_t perceived{};
    hidden_blockers_record_t hidden_blockers{};
    bool contact_remembered = false;
    std::set<const unit::unit_t*> threat_checked{};

    bool alarmed() const;
    // The minimum candidate count of the enemy's evaluations.
    std::uint32_t min_candidates() const;
};

// Stage 5 of the routine, the steps: -1 moved (or chose to end its act), 0 nothing, and
// `std::nullopt` to go on to the last evaluation.
std::optional<std::int32_t> enemy_movement(enemy_turn_t& turn);

}  // namespace rothmel::battle::logic
