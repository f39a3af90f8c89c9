// The battle's input and turn driver, first cut: what its command steps keep between steps (the
// step flag, the last command and the word after it), the battle it drives, and how a step's
// orders are played. Made pre-shared, so that it can hand out references to itself while it is
// being built.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "battle/act/order.h"
#include "battle/battle_hooks.h"
#include "framework/pre_shared.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::battle {

class system_t;

// The last command a step took.
enum command_kind_t : std::int32_t {
    kNoCommand = 0,
    kStepCommand = 1,
    kStayCommand = 2,
    kActionCommand = 4,
    kPassCommand = 5,
};

// What the player does in a turn, recorded into the turn's orders (empty: nothing).
using player_part_t = std::function<void(act::order_list_t&)>;

namespace unit {
class player_unit_t;
struct skill_use_t;
}  // namespace unit

// Calls of the command steps into the parts of the battle built elsewhere.
struct command_hooks_t {
    // One turn of the battle with the player's part in it: a new driver runs the battle's own
    // turn; tests may answer it (unset: only the player's part runs).
    hook_t<void(system_t&, act::order_list_t&, const player_part_t&)> advance_turn{"advance_turn"};
    // Counts the turn on the battle's turn records before it runs (unset: nothing is counted).
    hook_t<void(system_t&)> count_turn{"count_turn"};
    // The main controller's step after each command, with its sound flag (unset: nothing).
    hook_t<void(std::int32_t, bool)> post_command_step{"post_command_step"};
    // Moves a unit one cell in a direction with its presentation (unset: the unit stays).
    hook_t<void(unit::unit_t&, act::order_list_t&, std::int32_t)> unit_step{"unit_step"};
    // The turn of a skill or item use the player chose through the data interface: the turn
    // step's action entry, which makes the player's part from the use and moves the order stamp
    // on itself (unset: the turn runs nothing and the stamp stays).
    hook_t<void(system_t&, act::order_list_t&, unit::player_unit_t&, unit::skill_use_t&)> player_action_turn{
        "player_action_turn"};
};

class main_t : public enable_pre_shared_from_this<main_t> {
public:
    // Without a core the steps give no booster; without a presentation nothing is played.
    main_t(const pre_shared::self_t<main_t>& self, system_t& system, core::core_t* core,
           Interface::interface_t* presentation);

    system_t* system;
    core::core_t* core;
    // Plays a step's orders; on the presentation the driver was made with.
    std::function<void(const act::order_list_t&)> play;
    command_hooks_t hooks;
    std::uint8_t step_flag = 0;
    std::int32_t last_command = kNoCommand;
    std::int32_t last_command_word = 0;

    // The after-action pipeline over the floor objects and traps under the player (after_action.h, trap_touch.h).
    struct touch_rect_t {
        stratum::both_edge_t rect;
        std::uint8_t stepped_on = 0;
    };
    struct pending_touch_t {
        std::weak_ptr<unit::lower_t> object;
        std::uint8_t stepped_on = 0;
    };
    // 0 gather, 1 handle objects, 2 end-of-move checks, 3 refresh, 4 idle; every turn sets 0.
    std::int32_t post_phase = 4;
    std::vector<touch_rect_t> touch_rects;
    std::shared_ptr<std::vector<pending_touch_t>> pending_touches;
    // Opens a yes/no question whose yes row reads yes_text; the answer comes once. The HUD's
    // question box on the driver's core (none without a core).
    std::function<std::weak_ptr<void>(const std::u16string& question, const std::u16string& yes_text,
                                      std::function<void(bool)> answer)>
        open_question;
    // One step of the pipeline while post_phase is below 4.
    void advance_after_action();
    // Takes the items under a unit moving several cells at once: what was taken and left.
    pickup_result_t pick_up_items_on_the_way(unit::unit_t& unit);
};

std::shared_ptr<main_t> make_battle_main(system_t& system, core::core_t* core, Interface::interface_t* presentation);

// Set by every command step before it plays its orders; the main controller's input step reads
// it, the script interface and the camp clear it.
std::uint8_t& command_taken_flag();

}  // namespace rothmel::battle
