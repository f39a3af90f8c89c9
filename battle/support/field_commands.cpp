// The driver's field commands: reading the confirm, act and direction keys into one command a
// step, and carrying it out as the player's turn through the command steps.
#include <cmath>
#include <memory>
#include <numbers>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/act/battle_utilities.h"
#include "battle/keys/binding_queries.h"
#include "battle/keys/key_states.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/resume_point.h"
#include "battle/support/after_action.h"
#include "battle/support/battle_main.h"
#include "battle/support/command_steps.h"
#include "battle/support/unit_step.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "framework/driver.h"
#include "framework/input_info.h"
#include "platform/clock.h"
#include "presentation/hud/hud_services.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kKeyboardKind = 1;
constexpr std::int32_t kPadKind = 2;
constexpr std::int32_t kDirectionCount = 8;
// The notice of a step refused, and the passive that names it otherwise.
constexpr std::int32_t kStepRefusedText = 141;
constexpr std::int32_t kStepRefusedHeldText = 142;
constexpr std::int32_t kHeldPassive = 0x24000007;
constexpr std::int32_t kAfterPass = 5;

bool bound_on(const binding_entry_t& entry, std::int32_t kind)
{
    return kind == kKeyboardKind ? entry.binding.key != 0 : entry.binding.pad > 0;
}

bool valid_direction(std::int32_t direction) { return direction >= 0 && direction < kDirectionCount; }

constexpr std::int32_t kLeftPointerButton = 0;

// The direction the input layer reads from the direction keys, pad and stick, while held: a
// released direction keeps its last value, so one press would otherwise walk on to the wall.
std::int32_t held_direction(const driver_input_t& in)
{
    return in.devices != nullptr && in.devices->combined.source != -1 ? in.devices->combined.dir8 : -1;
}

// The way from the middle of the player's cells to the middle of a cell (-1 on the player).
std::int32_t direction_to_cell(const unit::player_unit_t& player, stratum::grid_no cell)
{
    const stratum::horizontal_t at = stratum::grid_point(cell);
    const stratum::float_point_t from = stratum::rect_center(player.area());
    const stratum::float_point_t to = stratum::rect_center({at, {at.x + 1, at.z + 1}});
    return act::dir8_from_offset(to.x - from.x, to.z - from.z);
}

}  // namespace

field_command_t main_t::read_command(driver_input_t& in)
{
    if (!in_control || !undecided || !in.available || bindings == nullptr)
        return {};
    if (const field_command_t confirm = read_confirm_command(); confirm.kind != 0)
        return confirm;
    const std::int32_t clicked = take_buffered_click();
    if (clicked != -1 && !pointer_steps())
        if (const field_command_t strike = read_click_command(clicked); strike.kind != 0)
            return strike;
    return read_direction_command(in);
}

bool main_t::pointer_steps() const
{
    const bool may_step = last_action == kLastNone || last_action == kLastStep || last_action == kAfterPass;
    return may_step && !facing_held && cursor.over_field && pointer_down(kLeftPointerButton);
}

// A click kept while busy strikes toward its cell: the player turns to it first. With the
// facing key held it counts off the field too.
field_command_t main_t::read_click_command(std::int32_t cell)
{
    if (last_action != kLastNone && last_action != kLastAttack)
        return {};
    if (!cursor.over_field && !facing_held)
        return {};
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (!player)
        return {};
    const std::int32_t direction = direction_to_cell(*player, cell);
    face(direction);
    DebugPrintf("battle: a kept click turns the player to %d and strikes", static_cast<int>(direction));
    return {kLastAttack, -1, 0};
}

bool main_t::take_buffered_confirm()
{
    const bool fresh = buf_confirm.press.pressed && replay_fresh(buf_confirm.time);
    buf_confirm.press = {};
    return fresh;
}

// Confirm alone strikes; confirm with the act key (or the fast-forward key forcing it) acts in
// place; the act-alone key acts in place on the devices it is bound on.
field_command_t main_t::read_confirm_command()
{
    const device_permissions_t all = device_permissions(true);
    auto& entries = bindings->entries;
    const bool buffered = take_buffered_confirm();
    if (binding_held(entries[kConfirmEntry], all, false) || buffered) {
        for (const std::int32_t kind : {kKeyboardKind, kPadKind}) {
            if (bound_on(entries[kActAloneEntry], kind))
                continue;
            const bool force = binding_down_by_kind(entries[kFastForwardEntry], kind, all, false);
            if (binding_down_by_kind(entries[kActEntry], kind, all, force))
                return {kLastActToward, -1, 0};
        }
        return {kLastAttack, -1, 0};
    }
    for (const std::int32_t kind : {kKeyboardKind, kPadKind})
        if (bound_on(entries[kActAloneEntry], kind) && binding_down_by_kind(entries[kActAloneEntry], kind, all, false))
            return {kLastActToward, -1, 0};
    return {};
}

void main_t::buffer_step_press(const driver_input_t& in)
{
    const std::int32_t held = held_direction(in);
    if (valid_direction(held) && !valid_direction(last_held_direction)) {
        buf_step = {GetElapsedSeconds(), held};
        buffered_any = true;
    }
    last_held_direction = held;
}

std::int32_t main_t::take_buffered_step()
{
    const std::int32_t direction = replay_fresh(buf_step.time) ? buf_step.direction : -1;
    buf_step.direction = -1;
    return direction;
}

void main_t::buffer_click()
{
    if (!cursor.over_field || !pointer_down(kLeftPointerButton) || cursor.x == kNoCursorCell)
        return;
    // Held on after a strike, the button keeps striking; otherwise only its press counts.
    if (last_action != kLastAttack && !pointer_pressed(kLeftPointerButton))
        return;
    const stratum::grid_no cell = stratum::to_grid_no(cursor.x, cursor.z);
    if (cell == -1)
        return;
    buf_click = {GetElapsedSeconds(), cell};
    buffered_any = true;
}

std::int32_t main_t::take_buffered_click()
{
    const std::int32_t cell = replay_fresh(buf_click.time) ? buf_click.cell : -1;
    buf_click.cell = -1;
    return cell;
}

// The direction keys (held, or tapped while the driver was busy), or the left pointer button held
// over the field toward the cursor.
field_command_t main_t::read_direction_command(const driver_input_t& in)
{
    const std::int32_t tapped = take_buffered_step();
    std::int32_t wanted = held_direction(in);
    if (!valid_direction(wanted))
        wanted = tapped;
    if (!valid_direction(wanted) && pointer_down(kLeftPointerButton) && cursor.over_field)
        wanted = cursor.direction;
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (!player)
        return {};
    if (!valid_direction(wanted) || facing_held) {
        refused_direction = -1;
        return {};
    }
    if (last_action != kLastNone && last_action != kLastStep && last_action != kAfterPass)
        return {};
    const float angle = static_cast<float>(wanted) * std::numbers::pi_v<float> / 4.0f;
    const std::int32_t step = logic::step_direction_toward(*player, wanted, angle);
    if (!valid_direction(step) || (diagonal_held && step % 2 == 0)) {
        // Once a press: a held key neither spends turns nor fills the log.
        if (wanted != refused_direction) {
            DebugPrintf("battle: the player cannot step toward %d", static_cast<int>(wanted));
            if (!valid_direction(step))
                tell_blocked_step(*player, wanted);
        }
        refused_direction = wanted;
        return {};
    }
    refused_direction = -1;
    return {kLastStep, step, 0};
}

void main_t::tell_blocked_step(unit::player_unit_t& player, std::int32_t direction)
{
    act::order_list_t orders;
    append_blocked_step_line(orders, player, direction);
    if (!orders.empty() && play)
        play(orders);
}

void main_t::face_by_direction_keys(const driver_input_t& in)
{
    const std::int32_t wanted = held_direction(in);
    if (in_control && undecided && facing_held && valid_direction(wanted) && (!diagonal_held || wanted % 2 == 1))
        face(wanted);
}

bool main_t::do_command(driver_input_t& in, const field_command_t& command)
{
    mouse_latch = false;
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (!player)
        return false;
    act::order_list_t orders;
    switch (command.kind) {
    case kLastStep:
        if (!logic::can_act_freely(*player)) {
            show_notice(player->own_set_contains(kHeldPassive) ? kStepRefusedHeldText : kStepRefusedText);
            Interface::play_hud_sound(u"se001");
            return false;
        }
        last_step_time = GetElapsedSeconds();
        player_step_command(*this, orders, *player, kLastStep, command.value);
        break;
    case kLastActToward:
        player_stay_command(*this, orders, *player, kLastActToward, {command.value, command.flag != 0});
        break;
    case kLastAttack:
        if (!logic::skills_unsealed(*player))
            return false;
        if (const info::skillinf_t* row = player->attack_skill().row) {
            unit::skill_use_t use(row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
            player_action_command(*this, orders, *player, kLastAttack, use);
        } else {
            // A pass runs no post-command step.
            player_pass_command(*this, orders);
            note_turn_started(kLastAttack);
        }
        break;
    default:
        return false;
    }
    swallow_next = true;
    accept_input(in, false);
    return true;
}

void main_t::use_skill_now(unit::player_unit_t& player, driver_input_t& in, unit::skill_use_t& use)
{
    act::order_list_t orders;
    player_action_command(*this, orders, player, kLastSkill, use);
    accept_input(in, false);
}

void main_t::note_turn_started(std::int32_t kind)
{
    mouse_latch = false;
    last_action = kind;
    post_phase = kGatherPhase;
    mark_resume_point_due();
}

void main_t::accept_input(driver_input_t& in, bool with_sound)
{
    if (with_sound)
        Interface::play_hud_sound(u"se001");
    in.available = false;
    end_checks(in);
}

void main_t::face(std::int32_t direction, bool from_pointer)
{
    last_step_time = GetElapsedSeconds();
    // The pointer has been taken into account where it is now.
    hover.pointer_x = cursor.screen_x;
    hover.pointer_y = cursor.screen_y;
    if (from_pointer)
        hover.last_x = kNoCursorCell;
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (!player || !valid_direction(direction) || player->dir == direction)
        return;
    player->dir = direction;
    if (from_pointer)
        DebugPrintf("battle: the pointer turns the player to %d", static_cast<int>(direction));
    // The range preview reaches the way the player faces.
    hover.last_x = kNoCursorCell;
    refresh_direction_guide();
    if (presentation != nullptr)
        presentation->get_container()->push(presentation->turn(static_cast<Interface::unit_id_t>(player->serial),
                                                               static_cast<std::uint32_t>(direction), false, false));
}

}  // namespace rothmel::battle
