// Calls from the units into parts of the battle built elsewhere (the battle driver's spawns and
// reward rolls, the turn logic's NPC updates, the field's object filter) and the link to the
// actors that show the units. Each is a function object the part that builds it fills; until
// then the call answers the least it may and says so once on the log.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/battle_ids.h"

namespace rothmel::data {
struct reserve_t;
}

namespace rothmel::battle {

namespace unit {
class unit_t;
class npc_unit_t;
class lower_t;
}  // namespace unit

namespace logic {
class log_t;
}

namespace act {
class action_t;
class order_t;
}

// Writes "<name> is not filled yet" once per hook object.
void log_unset_hook(std::string_view name);

template <class Signature>
class hook_t;

template <class Result, class... Args>
class hook_t<Result(Args...)> {
public:
    using function_t = std::function<Result(Args...)>;

    explicit hook_t(std::string_view name) : name_(name) {}

    void set(function_t function) { function_ = std::move(function); }
    bool is_set() const { return static_cast<bool>(function_); }

    // The hook's answer; unset, the fallback.
    template <class Fallback, class... CallArgs>
    Result call_or(Fallback&& fallback, CallArgs&&... args) const
        requires(!std::is_void_v<Result>)
    {
        if (function_)
            return function_(std::forward<CallArgs>(args)...);
        report_unset();
        return std::forward<Fallback>(fallback);
    }
    // Unset, nothing happens.
    template <class... CallArgs>
    void call(CallArgs&&... args) const
        requires std::is_void_v<Result>
    {
        if (function_)
            function_(std::forward<CallArgs>(args)...);
        else
            report_unset();
    }

private:
    void report_unset() const
    {
        if (!reported_)
            log_unset_hook(name_);
        reported_ = true;
    }

    std::string_view name_;
    function_t function_;
    mutable bool reported_ = false;
};

struct system_hooks_t {
    // Whether an NPC whose notice is not pending looks around this early turn anyway (unset: no).
    hook_t<bool(unit::npc_unit_t&)> npc_notice_test{"npc_notice_test"};
    // The per-NPC update of the turn logic at each decision (unset: nothing).
    hook_t<void(unit::npc_unit_t&)> npc_turn_update{"npc_turn_update"};
    // Spawns that many enemies from the floor's tables; how many came (unset: none).
    hook_t<std::int32_t(std::int32_t)> spawn_units{"spawn_units"};
    // A defeated unit's reward rolls: a record id, a count and what a count value stands for
    // (unset: nothing dropped).
    hook_t<std::int32_t(std::int32_t, bool)> defeat_record_roll{"defeat_record_roll"};
    hook_t<std::int32_t(bool, std::int32_t)> defeat_count_roll{"defeat_count_roll"};
    hook_t<std::int32_t(std::int32_t, unit::unit_t&, bool)> youriki_draw{"youriki_draw"};
    // Whether a floor object keeps units off its cell (unset: every object does).
    hook_t<bool(const unit::lower_t&)> floor_object_blocks{"floor_object_blocks"};
    // The player's turn empties the dungeon's pending list when its flag or count is set, and
    // clears the record value beside it (unset: nothing; the saved "dungeon" record holds no
    // such list).
    hook_t<void()> clear_dungeon_pending_list{"clear_dungeon_pending_list"};
    // The reservations' steps of the effect actions: a unit of the unit map taken off the grid
    // with the action recording it (unset: it stays), a reserved unit brought back (unset: it
    // stays away), and the floor objects of a record id removed, answering their serials in list
    // order (unset: none).
    hook_t<void(unit::unit_t&, act::action_t&)> reservation_depart{"reservation_depart"};
    hook_t<void(const data::reserve_t&, act::action_t&)> reservation_return{"reservation_return"};
    hook_t<std::vector<std::int32_t>(std::int32_t)> remove_objects_of_record{"remove_objects_of_record"};
};

// The actors that show the units: none headless, where nothing is ever busy.
struct actor_link_t {
    hook_t<bool(serial_t)> has_actor{"has_actor"};
    hook_t<bool(serial_t)> is_actor_busy{"is_actor_busy"};
    // Hands an object's presentation record to its actor (unset: kept by nobody).
    hook_t<void(serial_t)> attach_presentation{"attach_presentation"};
    // Plays a batch of orders on the actors at once (unset: nothing is played).
    hook_t<void(const std::vector<std::shared_ptr<act::order_t>>&)> play_orders{"play_orders"};
};

}  // namespace rothmel::battle
