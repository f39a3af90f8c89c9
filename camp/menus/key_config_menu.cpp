/*
 * Lets the player view, change, clear and reset the key bindings of one device through nested
 * menus. open_key_configuration starts at the device choice or directly at the keyboard's command
 * list; deciding a command opens the reception node, whose listener feeds take_input alongside the
 * grid's own callbacks. The menus work on one shared table from key_bindings_instance(), so a
 * change is made there first and then written by save_bindings. Row values travel as integers in a
 * CAny. Later answers and input passes reach the nodes through weak pointers, so a node that is
 * gone is simply skipped.
 */
#include "camp/menus/key_config_menu.h"

#include <cmath>
#include <optional>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "battle/keys/key_assignments.h"
#include "battle/keys/key_bindings.h"
#include "battle/keys/key_states.h"
#include "battle/text/battle_message.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_links.h"
#include "camp/facilities.h"
#include "camp/menu_rows.h"
#include "camp/menus/config_menu.h"
#include "camp/text/description_texts.h"
#include "framework/frame.h"
#include "input/input_devices.h"

namespace rothmel::camp {
namespace {

using battle::key_bindings_instance;

constexpr std::uint32_t kKeyCellStyle = 0x800;

constexpr std::int32_t kUnbound = 15;
constexpr std::int32_t kKeyboardTitle = 64;
constexpr std::int32_t kPadTitle = 65;
// Serves both as the number of the help text and as the value of the reception's clear row. The
// row carries -66 instead when the command has nothing to clear, which on_decide answers with the
// refusal sound.
constexpr std::int32_t kClear = 66;
constexpr std::int32_t kResetHelp = 67;
constexpr std::int32_t kKeyboardHeading = 304;
constexpr std::int32_t kPadHeading = 305;
constexpr std::int32_t kCannotBind = 306;
constexpr std::int32_t kResetQuestion = 308;
constexpr std::int32_t kResetDone = 309;
constexpr std::int32_t kCancel = 310;
constexpr std::int32_t kClearKeyRow = 311;
constexpr std::int32_t kFieldCommandNoDiagonal = 312;
constexpr std::int32_t kFieldCommandDiagonal = 313;
// Differs from both device numbers (1 and 2). It is also the fallback for a row value that cannot
// be read, so such a row closes the menu instead of opening a device.
constexpr std::int32_t kDeviceClose = -1;
// The reception reads keys before the list does, whose filter swallows the keyboard.
constexpr std::int32_t kReceptionOrder = static_cast<std::int32_t>(0x80000004u);
constexpr std::int32_t kEscape = 0x1B;
constexpr std::int32_t kBackspace = 0x08;
constexpr std::int32_t kSpace = 0x20;
constexpr std::int32_t kReceptionButtons = 32;
constexpr std::int32_t kCommandTitleElement = 5;

std::u16string device_title(std::int32_t device)
{
    return CampText(0, device == kKeyboardDevice ? kKeyboardTitle : kPadTitle);
}

// The text with its first "%s" replaced (texts from data are never used as formats); a text
// without the place, or a missing one, still names what it is about.
std::u16string with_text(std::u16string text, const std::u16string& inserted)
{
    // Only the first place is filled: "Bind %s" with "Jump" gives "Bind Jump", "Bind" alone gives
    // "Bind Jump" through the append below, and an empty text gives just "Jump".
    if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos) return text.replace(at, 2, inserted);
    return text.empty() ? inserted : text + u" " + inserted;
}

// A command without keys shows the "unbound" text, so the key column is not left blank.
std::u16string command_keys(std::int32_t device, std::int32_t command)
{
    const std::u16string keys = key_bindings_instance().command_key_text(device, command, {});
    return keys.empty() ? CampText(0, kUnbound) : keys;
}

// Shared by the command list and the reception node. The reset row and the back row (0) are sorted
// out first because neither is a command with texts in group 4. The returned holder is null
// without a balloon viewer; callers keep it for as long as the page should show.
std::shared_ptr<void> describe_command(system_t& system, std::int32_t device, std::int32_t value)
{
    if (!system.balloon_viewer) return nullptr;
    balloon_viewer_t& viewer = *system.balloon_viewer;
    if (value == kResetRow) return show_command_help(viewer, kResetHelp);
    if (value == 0) return show_command_help(viewer, kBackRow);
    // The title element is optional: when it is empty the command's plain name heads the page.
    const std::u16string long_name = CampText(4, value, kCommandTitleElement);
    const std::u16string title = long_name.empty() ? CampText(4, value) : long_name;
    std::u16string body;
    if (value == 1) {
        // Command 1 has two descriptions, chosen by whether command 4 currently has a code on this
        // device. The device check keeps any other number from reaching command_code.
        const bool diagonal_bound = (device == kKeyboardDevice || device == kPadDevice) &&
                                    key_bindings_instance().command_code(device, 4) != 0;
        body = CampText(0, diagonal_bound ? kFieldCommandDiagonal : kFieldCommandNoDiagonal);
    } else {
        body = CampText(4, value, 1);
    }
    return show_title_and_text(viewer, title, body, true, true);
}

void save_bindings()
{
    battle::save_key_bindings(key_bindings_instance());
}

// Runs the reception's input pass while the node lives.
class reception_listener_t final : public inputter::node_t {
public:
    explicit reception_listener_t(std::weak_ptr<camp::node_t> node) : inputter::node_t(kReceptionOrder), node_(std::move(node)) {}
    void input(core::frame_t& frame) override
    {
        // The lock fails once the node is gone and the cast fails for any other node type; in both
        // cases the pass does nothing.
        if (auto node = std::dynamic_pointer_cast<kc_reception_node_t>(node_.lock())) node->take_input(frame);
    }

private:
    // Weak because the node owns the listener through listener_; a shared pointer back would form
    // a cycle and the node would never be destroyed.
    std::weak_ptr<camp::node_t> node_;
};

}  // namespace

std::shared_ptr<menu_node_t> open_key_configuration(menu_node_t& parent)
{
    // Without a pad there is no device to choose, so the device menu is skipped and the keyboard's
    // list opens at once.
    if (padAvailable) return make_pre_shared<key_config_menu_t>(*parent.system, parent.lineage);
    return make_pre_shared<kc_targets_menu_t>(*parent.system, parent.lineage, kKeyboardDevice);
}

// --- key_config_menu_t ------------------------------------------------------------------------

key_config_menu_t::key_config_menu_t(const pre_shared::self_t<key_config_menu_t>& self, system_t& system,
                                     const lineage_t& lineage)
    : menu_node_t(self, system, lineage)
{
    if (system.balloon_viewer) balloon_token = system.balloon_viewer->show();
    // Must be set before open(), which places the widget there.
    position = default_submenu_position();
    open();
}

void key_config_menu_t::open()
{
    // In battle a close button ends the menu, elsewhere an ordinary back row does. Both carry
    // kDeviceClose, so on_decide treats them alike.
    const bool battle = in_battle(*this);
    open_menu_at(position, [battle](widget::menu::menu_t& widget) {
        widget.add_label_row(CampText(0, 63), kHeadingColour);
        widget.add_item(device_title(kKeyboardDevice), any::CAny(kKeyboardDevice), kRowColour);
        widget.add_item(device_title(kPadDevice), any::CAny(kPadDevice), kRowColour);
        if (battle)
            widget.add_close_button(any::CAny(kDeviceClose));
        else
            widget.add_item(CampText(0, kBackRow), any::CAny(kDeviceClose), kRowColour);
    });
}

void key_config_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    if (!system->balloon_viewer) return;
    // No value under the cursor counts as the closing row, so the help falls back to the back
    // text.
    const std::int32_t row = value != nullptr ? row_value(*value).value_or(kDeviceClose) : kDeviceClose;
    const std::int32_t help = row == kKeyboardDevice ? kKeyboardTitle : row == kPadDevice ? kPadTitle : kBackRow;
    if (auto page = show_command_help(*system->balloon_viewer, help)) holders.push_back(std::move(page));
}

void key_config_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const std::int32_t row = row_value(value).value_or(kDeviceClose);
    if (row != kKeyboardDevice && row != kPadDevice) {
        cancel(frame);
        return;
    }
    open_child_menu(*this, frame, [this, row]() -> std::shared_ptr<menu_node_t> {
        return make_pre_shared<kc_targets_menu_t>(*system, lineage, row);
    });
}

// --- kc_targets_menu_t ------------------------------------------------------------------------

kc_targets_menu_t::kc_targets_menu_t(const pre_shared::self_t<kc_targets_menu_t>& self, system_t& system,
                                     const lineage_t& lineage, std::int32_t device)
    : menu_node_t(self, system, lineage), device(device)
{
    if (system.balloon_viewer) balloon_token = system.balloon_viewer->show();
    position = default_submenu_position();
    open();
}

void kc_targets_menu_t::open()
{
    const bool battle = in_battle(*this);
    std::int32_t listed = 0;
    open_menu_at(position, [&](widget::menu::menu_t& widget) {
        widget.add_label_row(device_title(device), kHeadingColour);
        for (const battle::bindable_command_t& entry : battle::bindable_commands()) {
            // A command hidden for this device gets no row and is not counted in the log line
            // below.
            if (entry.hidden_for == device) continue;
            widget.add_pair_item(CampText(4, entry.command), command_keys(device, entry.command), any::CAny(entry.command),
                                 kRowColour, 0, device == kKeyboardDevice ? kKeyCellStyle : 0);
            ++listed;
        }
        widget.add_pair_item(CampText(0, kResetHelp), u"", any::CAny(kResetRow), kRowColour);
        if (battle)
            widget.add_close_button(any::CAny(std::int32_t{0}));
        else
            widget.add_pair_item(CampText(0, kBackRow), u"", any::CAny(std::int32_t{0}), kRowColour);
    }, menu_shape_t{.two_columns = true, .rows = 15});
    // The temporary string from command_keys lives until the end of the whole statement, so its
    // c_str() is still valid inside the call.
    DebugPrintfW(u"Camp: key list of device %d with %d commands; command 2 on %s", device, listed,
                 command_keys(device, 2).c_str());
}

void kc_targets_menu_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    const std::int32_t row = value != nullptr ? row_value(*value).value_or(0) : 0;
    if (auto page = describe_command(*system, device, row)) holders.push_back(std::move(page));
}

void kc_targets_menu_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const std::int32_t row = row_value(value).value_or(0);
    if (row == kResetRow) {
        // Input is switched off for the rest of this pass before the question opens, so the press
        // that chose the reset row cannot also be taken as input by a reader that checks the flag.
        frame.input_enabled = false;
        reset();
        return;
    }
    if (row == 0) {
        cancel(frame);
        return;
    }
    open_child_menu(*this, frame, [this, row]() -> std::shared_ptr<menu_node_t> {
        return make_pre_shared<kc_reception_node_t>(*system, lineage, device, row);
    });
}

// Only asks; the bindings stay untouched until reset_answered(true) runs.
void kc_targets_menu_t::reset()
{
    PlayCampSound(u"se001");
    // The answer can arrive after this menu was closed, so the callback holds a weak pointer and
    // does nothing when the lock fails.
    const std::weak_ptr<node_t> weak = weak_self();
    const auto& ask = CampLinks().ask;
    const auto answered = [weak](bool yes) {
        if (auto self = std::dynamic_pointer_cast<kc_targets_menu_t>(weak.lock())) self->reset_answered(yes);
    };
    // The refusal sound covers both a missing question link and a question that could not be
    // shown.
    if (!ask || !ask(*system, with_text(CampText(0, kResetQuestion), device_title(device)), u"", answered, false))
        PlayCampSound(u"se003");
}

void kc_targets_menu_t::reset_answered(bool yes)
{
    if (!yes) {
        refocus();
        return;
    }
    // A complete default table is built aside and only this device's part is copied into the live
    // one. Resetting the keyboard therefore leaves changed pad buttons as they are, and the other
    // way round.
    battle::key_bindings defaults;
    battle::default_key_bindings(defaults);
    if (device == kKeyboardDevice)
        battle::copy_keyboard_bindings(defaults, key_bindings_instance());
    else
        battle::copy_pad_bindings(defaults, key_bindings_instance());
    save_bindings();
    DebugPrintf("Camp: the keys of device %d are the defaults again", device);
    // The rows were filled with the old key texts, so the list is rebuilt before the notice goes
    // up. The focus returns to it only through the notice's callback.
    reopen();
    const std::weak_ptr<node_t> weak = weak_self();
    ShowCampNotice(*system, with_text(CampText(0, kResetDone), device_title(device)), [weak] {
        if (auto self = weak.lock()) self->refocus();
    });
}

// --- kc_reception_node_t ----------------------------------------------------------------------

kc_reception_node_t::kc_reception_node_t(const pre_shared::self_t<kc_reception_node_t>& self, system_t& system,
                                         const lineage_t& lineage, std::int32_t device, std::int32_t command)
    : menu_node_t(self, system, lineage), device(device), command(command)
{
    if (system.balloon_viewer) balloon_token = system.balloon_viewer->show();
    command_description = describe_command(system, device, command);
    // Everything counts as held at first, because what is down right now is not known here. This
    // has to precede adding the listener, whose passes read these arrays.
    key_held.fill(true);
    button_held.fill(true);
    listener_ = system.inputters.add(std::shared_ptr<inputter::node_t>(std::make_shared<reception_listener_t>(weak_self())));
    open();
    // Set last: while it is false on_cursor ignores rows, so building the list cannot disturb the
    // command's description.
    ready = true;
}

kc_reception_node_t::~kc_reception_node_t()
{
    stop_listening();
}

// Called from on_suicide and again from the destructor. Resetting listener_ makes the second call
// do nothing, and the system is touched only while the scene still exists.
void kc_reception_node_t::stop_listening()
{
    if (listener_ && !scene.expired()) system->inputters.remove(listener_.get());
    listener_.reset();
}

void kc_reception_node_t::on_suicide(bool forced)
{
    stop_listening();
    menu_node_t::on_suicide(forced);
}

void kc_reception_node_t::open()
{
    const auto& table = key_bindings_instance();
    // Code 0 means that the command has no binding, so there is nothing to clear and the row turns
    // grey. The device check comes first to keep an unknown device from reaching the table.
    const bool can_clear = (device == kKeyboardDevice || device == kPadDevice) && table.command_code(device, command) != 0;
    const std::int32_t heading = device == kKeyboardDevice ? kKeyboardHeading : kPadHeading;
    const auto made = open_menu_at({NAN, NAN}, [&](widget::menu::menu_t& widget) {
        widget.add_label_row(with_text(CampText(0, heading), CampText(4, command)), kHeadingColour);
        widget.add_item(CampText(0, kClearKeyRow), any::CAny(can_clear ? kClear : -kClear), can_clear ? kRowColour : kGreyColour);
        widget.add_item(CampText(0, kCancel), any::CAny(kBackRow), kRowColour);
    });
    // The pad gets no filter, so its input still reaches the list while a button is awaited.
    if (!made || device != kKeyboardDevice) return;
    // While a key is awaited the keyboard does not move the list: only the pointer and Escape
    // reach it.
    made->input_filter = [](core::frame_t&, menu2::CMenu2&, menu2::Input_ID& action, bool&, bool& by_mouse) {
        // Cancel passes only while Escape itself is down. Another key that happens to mean Cancel
        // is dropped here and stays free to be bound through take_input.
        if (by_mouse || (action == menu2::Cancel && battle::key_down(kEscape))) return false;
        action = menu2::kDroppedAction;
        return true;
    };
}

void kc_reception_node_t::on_cursor(const any::CAny* value, holders_t& holders)
{
    if (!ready || !system->balloon_viewer || value == nullptr) return;
    // The greyed clear row carries -66, and its help is the same as that of the active one.
    const std::int32_t row = std::abs(row_value(*value).value_or(0));
    // The command's description stays the page for the back row until the clear row has been
    // visited once; from then on the back row shows its own help.
    if (row == kBackRow && !showing_command) {
        if (auto page = show_command_help(*system->balloon_viewer, kBackRow)) holders.push_back(std::move(page));
    } else if (row == kClear) {
        showing_command = false;
        if (auto page = show_command_help(*system->balloon_viewer, kClear)) holders.push_back(std::move(page));
    }
}

void kc_reception_node_t::on_decide(const any::CAny& value, core::frame_t& frame)
{
    const std::int32_t row = row_value(value).value_or(0);
    if (row == kBackRow) {
        cancel(frame);
        return;
    }
    auto& table = key_bindings_instance();
    // Each device has its own "none": 0 for a key, but -1 for a button, since button 0 is a real
    // one. A greyed row yields -66, fails the first test and leaves the table alone.
    const bool cleared = row == kClear && (device == kKeyboardDevice ? battle::assign_key(table, command, 0)
                                                                   : battle::assign_button(table, command, -1));
    if (!cleared) {
        PlayCampSound(u"se003");
        return;
    }
    // Clearing goes straight to the assign functions, so the links between shared keys are renewed
    // here before finish() saves the table.
    battle::link_shared_keys(table);
    DebugPrintf("Camp: command %d of device %d cleared", command, device);
    finish(frame);
}

// The common end of a successful bind or clear. The table must already hold the change, because it
// is saved first; input is then switched off so the same press is not taken again in this pass,
// and the node closes.
void kc_reception_node_t::finish(core::frame_t& frame)
{
    save_bindings();
    PlayCampSound(u"se001");
    frame.input_enabled = false;
    suicide();
}

void kc_reception_node_t::take_input(core::frame_t& frame)
{
    // Waits while input is switched off or another window, such as the refusal notice, stands in
    // front of this list. Otherwise the key that dismisses it could be bound.
    if (!frame.input_enabled || !menu || !menu->grid().IsFront()) return;
    if (device == kKeyboardDevice) {
        // Escape is reserved for leaving and acts when let go; the loop below leaves it out, so it
        // can never be bound here.
        if (battle::key_released(kEscape)) {
            cancel(frame);
            return;
        }
        // Starts at 1 because 0 is the code for "no key". The first key that binds ends the scan;
        // a refused one does not, so a later key in the same pass can still be taken.
        for (std::int32_t key = 1; key < 256; ++key)
            if (key != kEscape && take_key(key, frame)) return;
        return;
    }
    for (std::int32_t button = 0; button < kReceptionButtons; ++button)
        if (take_button(button, frame)) return;
}

bool kc_reception_node_t::take_key(std::int32_t key, core::frame_t& frame)
{
    const auto code = static_cast<std::uint32_t>(key);
    bool fires = false;
    // These two fire on release, the other keys on press. With Space down at opening, passes that
    // see it down keep the flag, the pass that sees it up clears the flag and still returns, and
    // only the next press and release binds it.
    if (key == kBackspace || key == kSpace) {
        // A key held since the node opened is skipped until the pass that finds it up.
        bool& held = key_held[code];
        if (held) {
            held = battle::key_down(code);
            return false;
        }
        fires = battle::key_released(code);
    } else {
        fires = battle::key_pressed(code);
    }
    if (!fires) return false;
    // A refused key is named in a notice, a failed one only sounds. Either way false is returned
    // and the node keeps waiting for another key.
    switch (battle::bind_keyboard_key(key_bindings_instance(), command, key)) {
    case battle::bind_result_t::bound:
        DebugPrintfW(u"Camp: command %d takes the key %s", command, battle::input_key_text(code).c_str());
        finish(frame);
        return true;
    case battle::bind_result_t::refused:
        ShowCampNotice(*system, with_text(CampText(0, kCannotBind), battle::input_key_text(code)));
        PlayCampSound(u"se003");
        return false;
    case battle::bind_result_t::failed: PlayCampSound(u"se003"); return false;
    }
    return false;
}

bool kc_reception_node_t::take_button(std::int32_t button, core::frame_t& frame)
{
    bool fires = false;
    // These buttons follow the same rule as Backspace and Space in take_key: first seen up, then
    // bound on release. The rest fire on press.
    if (button == 1 || button == 2) {
        bool& held = button_held[static_cast<std::size_t>(button)];
        if (held) {
            held = battle::pad_button_down(button);
            return false;
        }
        fires = battle::pad_button_released(button);
    } else {
        // The pair counts buttons from 1 while this scan counts from 0, so button 3 is asked for
        // as 4.
        fires = battle::pair_pad_pressed({0, static_cast<std::int8_t>(button + 1), 0});
    }
    if (!fires) return false;
    if (battle::bind_pad_button(key_bindings_instance(), command, button) != battle::bind_result_t::bound) {
        PlayCampSound(u"se003");
        return false;
    }
    DebugPrintf("Camp: command %d takes pad button %d", command, button);
    finish(frame);
    return true;
}

}  // namespace rothmel::camp
