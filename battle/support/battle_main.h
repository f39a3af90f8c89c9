// The battle's driver: the one object that turns the player's keys into turns of play while a
// battle runs. Each frame the battle core's input pass calls its step: it registers the key
// table's bindings, buffers presses made while the presentation still plays, decides whether the
// player has control, reads one field command and carries it out as a turn through the command
// steps, and runs the end checks (defeat, win). Made pre-shared, so that it can hand out
// references to itself while it is being built. Without a core (tests, tools) only the command
// steps are used.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "battle/act/order.h"
#include "battle/battle_hooks.h"
#include "battle/keys/key_bindings.h"
#include "battle/support/field_cursor.h"
#include "framework/input_bindings.h"
#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"

namespace rothmel::core {
class core_t;
struct frame_t;
}  // namespace rothmel::core
namespace rothmel::input_info {
class input_inf_t;
}

namespace rothmel::battle {

class system_t;
struct turn_pair_t;
struct ensuite_entry_t;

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

// A field command: kind 0 none, 1 a step (value: direction 0-7, clockwise from north), 2 an act
// toward a direction (value: direction or -1), 3 the basic attack the way the player faces.
struct field_command_t {
    std::int32_t kind = 0;
    std::int32_t value = -1;
    std::uint8_t flag = 0;
};

// The kinds of action the driver started last.
enum last_action_t : std::int32_t {
    kLastNone = 0,
    kLastStep = 1,
    kLastActToward = 2,
    kLastAttack = 3,
    kLastSkill = 4,
};

// A press kept while the driver was busy, with the time it was made.
struct buffered_press_t {
    double time = std::numeric_limits<double>::lowest();
    press_t press;
};

// A shortcut key kept the same way: its slot (1 to 10, 0 none) and its release flag.
struct buffered_shortcut_t {
    double time = std::numeric_limits<double>::lowest();
    std::int32_t slot = 0;
    std::uint8_t on_release = 0;
};

// A quick-command key kept the same way: the action id it names (0 none) and its release flag.
struct buffered_quick_t {
    double time = std::numeric_limits<double>::lowest();
    std::int32_t command = 0;
    std::uint8_t on_release = 0;
};

// A direction pressed while the driver could not take it: its time and direction (-1 none).
struct buffered_step_t {
    double time = std::numeric_limits<double>::lowest();
    std::int32_t direction = -1;
};

// A click on a floor cell kept the same way: its cell number (-1 none).
struct buffered_click_t {
    double time = std::numeric_limits<double>::lowest();
    std::int32_t cell = -1;
};

// What the pointer hovers: the range preview of the hovered cell. Active while the hovered cell
// is the player's own or holds a unit the player's basic attack reaches; the rectangle is that
// unit's (where it stands after its holder's next step, when it is held) or the player's.
struct hover_t {
    bool preview_active = false;
    std::int32_t last_x = kNoCursorCell;
    std::int32_t last_z = kNoCursorCell;
    stratum::both_edge_t preview_rect{};
    bool on_player = false;
    // The outline of the preview's cells on the floor while the player has control.
    std::shared_ptr<void> marker;
    stratum::both_edge_t marked_rect{};
    // The hover markers while the player has control and the pointer is on the field: the
    // hovered cell's outline, and the way from the player toward it (kind 3) or none (kind 2:
    // the pointer on the player). Kind 0 while none is shown.
    std::vector<std::shared_ptr<void>> cell_markers;
    std::int32_t marker_kind = 0;
    // The pointer on the screen when the player last turned; unset until the pointer is first
    // seen, so that a pointer resting where it was turns nobody.
    static constexpr float kUnsetPointer = -1.0f;
    float pointer_x = kUnsetPointer;
    float pointer_y = kUnsetPointer;
};

// What the facing reader gives: a direction (-1 none), and whether the pointer gave it.
struct facing_result_t {
    std::int32_t value = -1;
    bool from_pointer = false;
};

// Opens the camp over the running battle: command 1 its command menu, 10 the shortcut list of a
// slot (the argument, 0 to 9). The camp's scene while it lives, or empty when nothing opened.
using open_camp_t = std::function<std::weak_ptr<void>(std::int32_t command, std::int32_t argument)>;
// Filled by game/ at start-up (the camp stands above the battle); every new driver takes it.
open_camp_t& open_camp_link();

// What the driver reads of a frame: whether the window has the focus, whether the battle's core
// is on top and steps, and whether the input is still there for the driver to take.
struct driver_input_t {
    input_info::input_inf_t* devices = nullptr;
    bool focused = false;
    bool topmost = false;
    bool active = false;
    bool available = false;
    // The frame's logic time (0 while the core does not advance).
    double delta = 0.0;
};

// The field entries of the key table the driver reads.
enum field_binding_t : std::size_t {
    kFastForwardEntry = 0,
    kConfirmEntry = 1,
    kActEntry = 2,
    kActAloneEntry = 3,
    kDiagonalEntry = 4,
    kFacingEntry = 5,
    kFacingTapEntry = 6,
    kMenuEntry = 7,
    kFirstQuickEntry = 12,
};

// Presses replayed only this long after they were made.
inline constexpr double kReplaySeconds = 0.3;
// Whether a press made at `time` (elapsed seconds) may still be replayed.
bool replay_fresh(double time);

class main_t : public enable_pre_shared_from_this<main_t>,
               public suicider::node_t,
               public suicider::has_on_suicide,
               public inputter::node_t {
public:
    // Without a core the steps give no booster and the driver takes no input; without a
    // presentation nothing is played.
    main_t(const pre_shared::self_t<main_t>& self, system_t& system, core::core_t* core,
           Interface::interface_t* presentation);
    ~main_t() override;
    main_t(const main_t&) = delete;
    main_t& operator=(const main_t&) = delete;

    // The driver's step, once a frame.
    void input(core::frame_t& frame) override;
    void on_suicide(bool) override {}

    system_t* system;
    core::core_t* core;
    Interface::interface_t* presentation;
    // Plays a step's orders; on the presentation the driver was made with.
    std::function<void(const act::order_list_t&)> play;
    command_hooks_t hooks;
    // Unset: the menu and shortcut keys play the refusal sound.
    hook_t<std::weak_ptr<void>(std::int32_t, std::int32_t)> open_camp{"open_camp"};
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
    // The pipeline's steps while a turn waits for them and nothing plays.
    void catch_up_after_action();
    // Takes the items under a unit moving several cells at once: what was taken and left.
    pickup_result_t pick_up_items_on_the_way(unit::unit_t& unit);

    // Busy while the presentation plays, a box, menu or help page the driver opened lives, a child
    // run suspends the core or the core waits to be on top again.
    bool is_busy();
    // The player may act: the after-action handling caught up with the turn, nothing plays and
    // no lock holds (in control answers at once).
    bool accepting_input();
    bool ready_for_input();
    // A turn was taken that the after-action handling has not seen yet.
    bool pipeline_pending();
    // No input before now + seconds; NaN does nothing.
    void lock_input(double seconds);
    bool confirm_allowed(const driver_input_t& in);

    // The control flags, then the defeat and the win checks.
    void update_control_state(const driver_input_t& in);
    void end_checks(driver_input_t& in);
    bool has_player();

    // The field command of this step, and carrying it out; true when a turn started.
    field_command_t read_command(driver_input_t& in);
    bool do_command(driver_input_t& in, const field_command_t& command);
    // A skill use the player chose elsewhere, run as the player's turn.
    void use_skill_now(unit::player_unit_t& player, driver_input_t& in, unit::skill_use_t& use);
    // The skill-table action a quick-command key names, used as from the battle's menus when the
    // player may use it now; otherwise the refusal sound. True when it was used.
    bool use_quick_command(driver_input_t& in, std::int32_t id);
    // The skills the player's skills queued to follow them, taken off the queue and played as one
    // batch: one turn for the batch and one more for each but the last, which runs as the
    // player's turn of the turn step; the others run as plain uses. Follow-ups they queue in
    // turn wait for the next step.
    void run_follow_up_skills(unit::player_unit_t& player, driver_input_t& in, std::deque<ensuite_entry_t>& queue);
    // What every turn the player started notes: its kind, the after-action handling to start
    // over and a resume point to store once the player has control (the post-command step).
    void note_turn_started(std::int32_t kind);
    // Takes the frame's input (with the accept sound when asked) and runs the end checks.
    void accept_input(driver_input_t& in, bool with_sound);
    // Turns the player in place without spending a turn; the pointer's position is noted either
    // way. Turned by the pointer, the range preview is worked out again.
    void face(std::int32_t direction, bool from_pointer = false);
    // The camp over the battle (command 1 the command menu, 10 a shortcut slot's list); the
    // driver waits while it lives. False, with the refusal sound, when nothing opened.
    bool open_camp_with(driver_input_t& in, std::int32_t command, std::int32_t argument);

    // A menu, view or help page the caller opened holds the driver while it lives; the input
    // taken with the accept sound. False when it is already gone.
    bool push_menu(driver_input_t& in, const std::weak_ptr<void>& menu);
    // The battle log view, opened by the wheel (up: back) and the log keys while ready; the help
    // pages by F2 and the radar's mode stepped by the radar keys while in control.
    void step_log_view(driver_input_t& in);
    void step_help_and_radar(driver_input_t& in);
    // One request to open the log view a step back.
    bool log_view_request = false;
    // The wheel's count when the driver last became ready or took a wheel step.
    std::int64_t wheel_base = 0;

    // Leaves the core: the battle has no driver from now on.
    void end_driver();
    // The battle's text of group 0 in a notice box the driver keeps until it closes.
    void show_notice(std::int32_t text_id);
    // On a monster floor its warning goes to the battle log and into a notice box the driver
    // keeps until it closes; nothing when the text is missing.
    void show_monster_floor_notice();

    // Refreshes the field cursor from the pointer and the camera.
    void update_field_cursor(const driver_input_t& in);
    // The range preview of the hovered cell, worked out again only when that cell changed, and
    // its outline on the floor while the player has control.
    void update_range_preview();
    void show_range_preview();
    hover_t hover;
    // The hovered cell's markers; the pointer moved over the field turns the player toward that
    // cell. Without control, a decided battle or the pointer off the field, none is shown.
    void refresh_hover_markers();
    // No directional marker was shown at the last refresh: the facing reader may then turn the
    // player by the pointer's way within the player's own cell.
    bool hover_dirty = false;

    // The aim aids on the floor: with the facing key held the grid and the rays of the player's
    // facing, with the diagonal key held the grid and the diagonal rays, and the cells the basic
    // attack would reach the way the player faces, shown a moment after the player stops
    // turning or stepping (suppressed: hidden, the step just taken).
    void update_direction_guide();
    void refresh_direction_guide();
    void update_grid_overlay();
    void update_attack_preview(bool suppressed);
    struct attack_preview_t {
        // 0 idle, the time it shows at, or the largest double once shown.
        double timer = 0.0;
        std::int32_t facing = -1;
        std::shared_ptr<void> marker;
    };
    attack_preview_t attack_preview;
    std::vector<std::shared_ptr<void>> direction_guide;
    std::vector<std::shared_ptr<void>> grid_overlay;
    // The condition displays are drawn afresh a quarter second into control after each turn.
    std::uint32_t condition_refresh_mark = 0;
    double condition_refresh_timer = 0.0;

    // The key table read each step.
    key_bindings* bindings = nullptr;
    // Boxes, menus and help pages opened by the driver, newest last.
    std::vector<std::weak_ptr<void>> message_boxes;
    double last_step_time = 0.0;
    // The (turn, phase) pair last acknowledged after the player's turn.
    turn_pair_t* input_point = nullptr;
    bool ready = false;
    bool in_control = false;
    bool undecided = true;
    bool defeat_pending = true;
    // Set once the driver has removed itself.
    bool ended = false;
    std::int32_t last_action = kLastNone;
    bool mouse_latch = false;
    bool facing_held = false;
    press_t facing_press;
    bool diagonal_held = false;
    // The direction last refused a step: a key held against a wall is logged once, not each frame.
    std::int32_t refused_direction = -1;
    bool buffered_any = false;
    bool swallow_next = false;
    buffered_press_t buf_confirm;
    buffered_press_t buf_menu;
    buffered_shortcut_t buf_shortcut;
    buffered_step_t buf_step;
    buffered_quick_t buf_quick;
    buffered_click_t buf_click;
    // The direction the devices held at the last buffering pass (-1 none): a press is a new hold.
    std::int32_t last_held_direction = -1;
    double input_lock_until = std::numeric_limits<double>::lowest();
    // The handles of the key table's bindings on the input layer (0: not registered).
    std::uint32_t binding_handle = 0;
    std::uint32_t dir_handle_1 = 0;
    std::uint32_t dir_handle_2 = 0;
    field_cursor_t cursor;
    // The driver's three lines on the core's debug overlay, held while the driver lives.
    std::vector<std::shared_ptr<void>> debug_lines;

    // Registers the lines on the core's debug overlay.
    void add_debug_lines();

private:
    // The follow-up skills, then the first hand-over skill, while nothing plays; true when the
    // step has no room for more.
    bool serve_requests(driver_input_t& in);
    bool serve_follow_ups(driver_input_t& in);
    bool serve_handovers(driver_input_t& in);
    // The NPCs kept awake take their quiet turn step; their orders play as one batch.
    void step_awake_units();
    // The turn's captures, youkon and kotodama reported one list at a time while nothing plays.
    void run_event_reports(const driver_input_t& in);
    // While in control: the presentation's pending object let go and the condition refresh.
    void keep_up_in_control(const driver_input_t& in);
    // Once the phase-1 flag is up: in phase 1 every NPC watching the player steps with it, the
    // player's sight following what they did.
    void step_watchers_in_phase_one();
    // The companion a leaving one left a request for comes in, its orders played as one batch.
    void serve_companion_arrival();
    void refresh_conditions(double delta);
    void register_bindings(const driver_input_t& in);
    void drop_bindings();
    void buffer_presses(const driver_input_t& in);
    void clear_buffers();
    void read_held_bindings();
    void check_defeat(driver_input_t& in);
    // The defeat's box, held by the driver until it closes; false when none could be made.
    bool show_defeat_message();
    // The radar made again in its mode, its actors gathered afresh (a defeat took the party away).
    void rebuild_radar();
    // On first control of a floor: the bosses' appearance voices on a boss floor not yet greeted
    // so, else the active player's entry voices once an expedition.
    void play_floor_voices();
    void check_win(driver_input_t& in, bool before_control);
    field_command_t read_confirm_command();
    field_command_t read_direction_command(const driver_input_t& in);
    // The battle log's line about a step refused (a wall, a unit in the way).
    void tell_blocked_step(unit::player_unit_t& player, std::int32_t direction);
    // While the facing key is held the direction keys turn the player instead.
    void face_by_direction_keys(const driver_input_t& in);
    // A press of the facing key (or of the fourth pointer button while facing): the direction of
    // the first unit the basic attack reaches, clockwise from the one after the facing, or of the
    // nearest when one stands in every direction; -1 for none. Enemies are looked for first, then
    // free targets, then allies. Takes the press either way. Without a press, the pointer moved
    // over the player's own cell gives its way from the player's middle.
    facing_result_t read_facing();
    std::int32_t facing_target();
    // Whether the pointer left the place it had when the player last turned; the first sight of
    // it is only noted.
    bool pointer_moved_since_turn();
    bool pointer_moved_since_facing_read(float previous_x, float previous_y) const;
    // The hover markers go, until the next refresh shows them again.
    void drop_hover_markers();
    bool take_buffered_confirm();
    // A direction pressed while busy, tapped and let go before the driver could take it; taken
    // once, and only while fresh.
    void buffer_step_press(const driver_input_t& in);
    std::int32_t take_buffered_step();
    // A left click on a floor cell made while busy (or the button held on after a strike): once
    // control comes back, and only while fresh, the player turns toward that cell and strikes.
    // Taken once; a held pointer that steps takes it too.
    void buffer_click();
    std::int32_t take_buffered_click();
    bool pointer_steps() const;
    field_command_t read_click_command(std::int32_t cell);
    // The menu key (its binding, or Escape at once) and the shortcut keys as the devices give
    // them now, kept in their buffers; replayed while fresh once the player has control.
    press_t read_menu_press();
    buffered_shortcut_t read_shortcut();
    // The first of the three quick-command keys pressed now: its action id, or 0.
    buffered_quick_t read_quick_command();
    void buffer_menu_presses();
    void replay_menu_presses(driver_input_t& in);
    // The buffered quick command, taken once while fresh and while the player may act (0: none).
    std::int32_t replay_quick_command(const driver_input_t& in);

    // What the input layer reads while the bindings are registered.
    fast_forward_binding_t fast_forward_;
    direction_binding_t directions_;
    // The second direction table: the four diagonal keys, up-left, up-right, down-right, down-left.
    diagonal_binding_t diagonals_;
};

std::shared_ptr<main_t> make_battle_main(system_t& system, core::core_t* core, Interface::interface_t* presentation);

// Makes the running battle's driver: it joins the core's input nodes and keeper and waits on
// the battle's acknowledged turn.
std::shared_ptr<main_t> start_battle_driver(system_t& system, core::core_t& core, Interface::interface_t& presentation);

// The radar mode after a step from the stored one (0 or out of range counts as 2): forward
// 1, 2, 3, 1; back 1, 3, 2, 1.
std::int32_t next_radar_mode(std::int32_t stored, std::int32_t step);

// How much faster the battle plays while the fast-forward key is held: five times, but not at
// all while the driver waits for the player, unless skipping is on in the battle options.
double fast_forward_factor(bool skip_enabled, main_t* driver);

// Set by every command step before it plays its orders; the main controller's input step reads
// it, the script interface and the camp clear it.
std::uint8_t& command_taken_flag();

}  // namespace rothmel::battle
