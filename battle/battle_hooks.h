// Calls from the units into parts of the battle built elsewhere (the battle driver's spawns and
// reward rolls, the turn logic's NPC updates, the field's object filter) and the link to the
// actors that show the units. Each is a function object the part that builds it fills; until
// then the call answers the least it may and says so once on the log.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/battle_ids.h"
#include "dungeon/floor_geometry.h"
#include "zentlib/store/item_container.h"

namespace rothmel::driver {
class has_push_t;
}

namespace rothmel::info {
struct skillinf_t;
struct conditioninf_t;
struct unitinf_t;
}  // namespace rothmel::info

namespace rothmel::data {
struct reserve_t;
}

namespace rothmel::battle {

namespace unit {
class unit_t;
class npc_unit_t;
class valet_unit_t;
class lower_t;
class litem_t;
}  // namespace unit

namespace logic {
class log_t;
}

namespace act {
class action_t;
class order_t;
}

class system_t;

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

// An item put on the floor: the new floor item (empty when it could not be placed) and the
// presentation queue its actor is to be built on.
struct floor_item_placement_t {
    std::shared_ptr<unit::litem_t> item;
    std::shared_ptr<driver::has_push_t> queue;
};

// What picking up the items under a unit did, each list in the floor index's order.
struct pickup_result_t {
    std::vector<std::shared_ptr<unit::litem_t>> left;
    std::vector<std::shared_ptr<unit::litem_t>> taken;
    bool flag = false;
};

// A condition laid on a unit by the action code: its sorted ids before and after, and whether
// it took effect.
struct condition_effect_t {
    std::vector<std::int32_t> before;
    std::vector<std::int32_t> after;
    bool took_effect = false;
};

// A new NPC unit asked of the battle: the kind at the cell facing the direction. Level mode 1 adds
// the difficulty's offset for the floor; a level of 0x80000000 is the floor's own. The boss and
// variant marks choose the unit's hostility class; without presentation the caller shows the unit
// itself; the counter, when given, is held by the unit's appearance.
struct unit_spawn_t {
    const info::unitinf_t* record = nullptr;
    stratum::horizontal_t cell{};
    std::int32_t facing = 0;
    std::int32_t level_mode = 0;
    std::int32_t level = stratum::kMissing;
    bool boss = false;
    bool variant = false;
    bool no_presentation = false;
    std::shared_ptr<std::int32_t> counter;
};

// A companion asked of the battle: its kind, the id it is summoned by (0, an effect row's id or
// a btParam id), the unit whose place is the default entry, the area it enters near and the cell
// it takes when that is free. `by_summon_id` is set when the caller's id is 1.
struct valet_spawn_t {
    std::int32_t kind = 0;
    std::int32_t source_id = 0;
    std::shared_ptr<unit::unit_t> chain_anchor;
    stratum::both_edge_t position{};
    std::optional<stratum::horizontal_t> spawn_cell;
    bool by_summon_id = false;
};

struct system_hooks_t {
    // Whether an NPC whose notice is not pending looks around this early turn anyway (unset: no).
    hook_t<bool(unit::npc_unit_t&)> npc_notice_test{"npc_notice_test"};
    // The per-NPC update of the turn logic at each decision (unset: nothing).
    hook_t<void(unit::npc_unit_t&)> npc_turn_update{"npc_turn_update"};
    // Spawns that many enemies from the floor's tables, their presentation holding the token; how
    // many came (unset: none).
    hook_t<std::int32_t(std::int32_t, const std::shared_ptr<void>&)> spawn_units{"spawn_units"};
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
    // A reservation that fell due at the turn's end, with the turn's orders: kind 2 removes its
    // objects, kind 3 brings its owner back (unset: nothing happens; the record ends all the same).
    hook_t<void(const data::reserve_t&, std::vector<std::shared_ptr<act::order_t>>&)> reservation_expired{
        "reservation_expired"};

    // Puts an item on the floor at the cell with the drop mode (4 the death's own drop, 5 what
    // the unit carried) and the token its presentation holds (unset: nothing is placed).
    hook_t<floor_item_placement_t(const item_t&, stratum::horizontal_t, std::int32_t, const std::shared_ptr<void>&)>
        add_floor_item{"add_floor_item"};
    // Puts a trap or plain object of the row at the position with its flag and mark, the token
    // its presentation holds, shown at once or later (unset: nothing is placed). Item rows place
    // nothing.
    hook_t<std::shared_ptr<unit::lower_t>(const info::unitinf_t&, stratum::horizontal_t, std::int32_t, std::int32_t,
                                          const std::shared_ptr<void>&, bool)>
        add_floor_trap{"add_floor_trap"};
    // The units that come and go in a skill use: a new NPC unit (unset: nobody is spawned), a new
    // companion (unset: nobody comes), units of the floor's enemy pool placed near the area facing
    // the direction in that many attempts, with the flag and the spread factor, answered in order
    // (unset: nobody is called), and a unit taken out of the unit map (unset: nothing is erased).
    hook_t<std::shared_ptr<unit::npc_unit_t>(const unit_spawn_t&)> spawn_unit{"spawn_unit"};
    hook_t<std::shared_ptr<unit::valet_unit_t>(const valet_spawn_t&)> spawn_valet{"spawn_valet"};
    hook_t<std::vector<std::shared_ptr<unit::unit_t>>(const stratum::both_edge_t&, std::int32_t, std::int32_t, bool,
                                                      float)>
        call_units_near{"call_units_near"};
    hook_t<void(serial_t)> erase_unit{"erase_unit"};
    // Picks up the items under the unit (unset: nothing lies there).
    hook_t<pickup_result_t(unit::unit_t&)> pick_up_items{"pick_up_items"};
    // The DP a defeat pays for tuning key 48 to 51 (unset: the key's value, 1 without one).
    hook_t<std::int32_t(std::int32_t)> defeat_dp{"defeat_dp"};
    // The DP change the player's turn end shows when the player acted with living companions
    // and no drain was shown (unset: none).
    hook_t<std::int32_t()> step_dp_delta{"step_dp_delta"};
    // Whether no other living opponent of the unit's record group is left, answered once per
    // group (unset: never).
    hook_t<bool(unit::unit_t&)> last_of_group{"last_of_group"};
    // How many defeat entries a count roll's value stands for (unset: none).
    hook_t<std::int32_t(std::int32_t)> defeat_count_value{"defeat_count_value"};
    // The item record id a breaking object leaves, from the floor's candidates (unset: none).
    hook_t<std::int32_t()> object_drop_roll{"object_drop_roll"};
    // Frees the small record the battle keeps pending for the current step (unset: nothing is
    // kept).
    hook_t<void(system_t&)> release_pending_record{"release_pending_record"};

    // The action code's condition application with the condition's default duration, and the
    // log line of a condition's change on the unit, given its ids before and after and whether
    // the condition is among them after and before (unset: nothing takes effect, no line).
    hook_t<condition_effect_t(unit::unit_t&, const info::conditioninf_t&)> apply_condition_effect{
        "apply_condition_effect"};
    hook_t<std::u16string(const unit::unit_t&, const info::conditioninf_t&, const std::vector<std::int32_t>&,
                          const std::vector<std::int32_t>&, bool, bool)>
        condition_log_text{"condition_log_text"};
    // Whether the unit may act at all, may use the skill under its conditions, and reaches the
    // target with it facing the direction: a new battle system fills them from the targeting
    // code; tests may answer them instead.
    hook_t<bool(unit::unit_t&)> cannot_act{"cannot_act"};
    hook_t<bool(unit::unit_t&, const info::skillinf_t&)> skill_unsealed{"skill_unsealed"};
    hook_t<bool(unit::unit_t&, unit::unit_t&, const info::skillinf_t&, std::int32_t)> skill_reaches_target{
        "skill_reaches_target"};
    // Whether the battle's input node has an interruption pending (unset: never).
    hook_t<bool()> interrupt_pending{"interrupt_pending"};
    // Places that many wandering NPCs of the spawn parameter, at the position or anywhere when a
    // coordinate is missing, and answers them (unset: nobody arrives).
    hook_t<std::vector<std::shared_ptr<unit::unit_t>>(stratum::horizontal_t, std::int32_t, std::int32_t)>
        spawn_wanderers{"spawn_wanderers"};
};

// The actors that show the units: none headless, where nothing is ever busy.
struct actor_link_t {
    hook_t<bool(serial_t)> has_actor{"has_actor"};
    hook_t<bool(serial_t)> is_actor_busy{"is_actor_busy"};
    // Hands an object's presentation record to its actor (unset: kept by nobody).
    hook_t<void(serial_t)> attach_presentation{"attach_presentation"};
    // Plays a batch of orders on the actors at once (unset: nothing is played).
    hook_t<void(const std::vector<std::shared_ptr<act::order_t>>&)> play_orders{"play_orders"};
    // Takes an object's presentation record back from its actor (unset: none was handed over).
    hook_t<void(serial_t)> detach_presentation{"detach_presentation"};
    // Builds a floor item's actor on the queue after the delay in seconds; the token stays
    // with the actor until the presentation lets it go (unset: no actor).
    hook_t<void(const std::shared_ptr<driver::has_push_t>&, unit::litem_t&, std::shared_ptr<void>, double)>
        attach_object_actor{"attach_object_actor"};
};

}  // namespace rothmel::battle
