// The driver's menu, shortcut and quick-command keys: presses kept like the confirm key's while
// the battle is busy, replayed while fresh once the player has control; the camp opened over the
// battle, and the quick commands' actions used as from the battle's menus.
#include "base/debug_log.h"
#include "battle/io/battle_io.h"
#include "battle/keys/binding_queries.h"
#include "battle/keys/key_bindings.h"
#include "battle/keys/key_states.h"
#include "battle/support/battle_main.h"
#include "platform/clock.h"
#include "presentation/hud/hud_services.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kKeyboardKind = 1;
constexpr std::int32_t kSecondaryButton = 1;
constexpr std::int32_t kCampCommand = 1;
constexpr std::int32_t kShortcutCommand = 10;
// The actions of the three quick-command keys, in the order of their entries.
constexpr std::int32_t kQuickCommands[] = {0x10000050, 0x10000051, 0x10000052};

}  // namespace

open_camp_t& open_camp_link()
{
    static open_camp_t link;
    return link;
}

press_t main_t::read_menu_press()
{
    // A right click on the field opens the menu on its release, when it also went down there.
    const bool latched = mouse_latch;
    if (mouse_latch && !pointer_down(kSecondaryButton))
        mouse_latch = false;
    bool force = false;
    if (cursor.over_field) {
        if (!latched && pointer_pressed(kSecondaryButton))
            mouse_latch = true;
        else if (latched && !mouse_latch)
            force = pointer_released(kSecondaryButton);
    }
    // Escape opens the menu at once, whatever the devices allow.
    force = force || key_pressed(kMenuSecondKey);
    const press_t press = query_binding(bindings->entries[kMenuEntry], device_permissions(true), force);
    if (!press.pressed)
        return {};
    return {!facing_held, press.on_release};
}

buffered_shortcut_t main_t::read_shortcut()
{
    buffered_shortcut_t chosen;
    // Every slot is asked, so that each keeps its shared-key state; the lowest slot wins.
    for (std::size_t slot = 0; slot < kShortcutSlotCount; ++slot) {
        binding_entry_t& entry = bindings->slots[slot];
        const press_t press = press_by_kind(entry, kKeyboardKind, true);
        track_shared_by_kind(entry, kKeyboardKind, true, press);
        if (press.pressed && chosen.slot == 0)
            chosen = {GetElapsedSeconds(), static_cast<std::int32_t>(slot) + 1, press.on_release};
    }
    return chosen;
}

buffered_quick_t main_t::read_quick_command()
{
    const device_permissions_t all = device_permissions(true);
    for (std::size_t i = 0; i < std::size(kQuickCommands); ++i) {
        const press_t press = query_binding(bindings->entries[kFirstQuickEntry + i], all, false);
        if (press.pressed)
            return {GetElapsedSeconds(), kQuickCommands[i], press.on_release};
    }
    return {};
}

void main_t::buffer_menu_presses()
{
    // A press that fires on its release right after a command is the tail of that command's key.
    const auto keep = [this](std::uint8_t on_release) {
        if (on_release != 0 && swallow_next) {
            swallow_next = false;
            return false;
        }
        buffered_any = true;
        return true;
    };
    if (const press_t menu = read_menu_press(); menu.pressed && keep(menu.on_release))
        buf_menu = {GetElapsedSeconds(), menu};
    if (const buffered_shortcut_t shortcut = read_shortcut(); shortcut.slot != 0 && keep(shortcut.on_release))
        buf_shortcut = shortcut;
    if (const buffered_quick_t quick = read_quick_command(); quick.command != 0 && keep(quick.on_release))
        buf_quick = quick;
}

std::int32_t main_t::replay_quick_command(const driver_input_t& in)
{
    if (!in_control || !undecided || !in.available)
        return 0;
    const std::int32_t command = replay_fresh(buf_quick.time) ? buf_quick.command : 0;
    buf_quick.command = 0;
    buf_quick.on_release = 0;
    return command;
}

bool main_t::use_quick_command(driver_input_t& in, std::int32_t id)
{
    mouse_latch = false;
    const info::skillinf_t* skill = find_skillinf(id);
    const std::shared_ptr<io_t> io = skill != nullptr ? make_io(lock_self()) : nullptr;
    if (io == nullptr || !io->can_use_skill(skill) || io->use_skill(skill, {}) == data::io_t::nothing) {
        DebugPrintf("battle: quick command 0x%08x refused", static_cast<std::uint32_t>(id));
        Interface::play_hud_sound(u"se003");
        return false;
    }
    swallow_next = true;
    in.available = false;
    return true;
}

void main_t::replay_menu_presses(driver_input_t& in)
{
    if (!in_control || !undecided || !in.available)
        return;
    const bool menu = buf_menu.press.pressed && replay_fresh(buf_menu.time);
    buf_menu.press = {};
    const std::int32_t slot = replay_fresh(buf_shortcut.time) ? buf_shortcut.slot : 0;
    buf_shortcut.slot = 0;
    buf_shortcut.on_release = 0;
    if (menu)
        open_camp_with(in, kCampCommand, 0);
    else if (slot != 0)
        open_camp_with(in, kShortcutCommand, slot - 1);
}

bool main_t::open_camp_with(driver_input_t& in, std::int32_t command, std::int32_t argument)
{
    mouse_latch = false;
    const std::weak_ptr<void> camp = open_camp.call_or(std::weak_ptr<void>{}, command, argument);
    if (camp.expired()) {
        if (!open_camp.is_set())
            Interface::play_hud_sound(u"se003");
        return false;
    }
    DebugPrintf("battle: the camp opens over the battle (command %d, %d)", command, argument);
    message_boxes.push_back(camp);
    accept_input(in, true);
    swallow_next = true;
    return true;
}

}  // namespace rothmel::battle
