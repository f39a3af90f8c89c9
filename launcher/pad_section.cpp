/*
 * Shows the pad settings and the list of pads to choose from. RefreshPadControls reads the stored
 * settings and, when a particular pad is chosen, merges the XInput ports and the joysticks into
 * shownPads with the stored pad marked. List items carry indexes into shownPads, and PadListEntry
 * turns them back into entries. The busy count keeps a refresh from starting inside another one.
 */
#include "launcher/pad_section.h"

#include <algorithm>

#include "launcher/settings_page.h"
#include "platform/win/utf16.h"
#include "platform/input/pads.h"
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

namespace {

constexpr std::uint32_t kConnectedText = 206;
constexpr std::uint32_t kPortText = 207;
constexpr std::uint32_t kAutomaticText = 208;
constexpr std::uint32_t kChooseModeText = 209;
constexpr std::uint32_t kPleaseChooseText = 215;
constexpr std::uint32_t kMaxPorts = 4;

// Items of the pad list carry indexes into this list, rebuilt on every refresh.
pad_list_t shownPads;
int busy = 0;

// The destructor lowers the count on early returns too, so a refresh cannot leave the controls
// blocked.
struct busy_guard_t {
    busy_guard_t() { ++busy; }
    ~busy_guard_t() { --busy; }
    busy_guard_t(const busy_guard_t&) = delete;
    busy_guard_t& operator=(const busy_guard_t&) = delete;
};

void SelectModeItem(HWND page, std::uint32_t chosen)
{
    for (int i = 0; i < win::GetComboCount(page, kPadModeList); ++i)
        if (win::GetComboItemData(page, kPadModeList, i) == (chosen >= 1 ? 1 : 0))
            win::SetComboSelection(page, kPadModeList, i);
}

void FillPadList(HWND page)
{
    for (std::size_t i = 0; i < shownPads.entries.size(); ++i) {
        const int item = win::AddComboItem(page, kPadList, PadEntryText(shownPads.entries[i]), static_cast<LPARAM>(i));
        if (shownPads.selected == i) win::SetComboSelection(page, kPadList, item);
    }
    // When the stored pad is not among the entries, an extra item asks for a choice. Its data is
    // -1, for which PadListEntry returns null.
    if (!shownPads.selected)
        win::SetComboSelection(page, kPadList, win::AddComboItem(page, kPadList, SystemText(kPleaseChooseText), -1));
}

}  // namespace

pad_list_t BuildPadList(std::vector<pad_entry_t> ports, std::vector<pad_entry_t> joysticks,
                        const input::pad_identity_t& identity)
{
    // Joysticks are ordered by id, equal ids keep their order, and the ports stay in front of
    // them.
    std::stable_sort(joysticks.begin(), joysticks.end(),
                     [](const pad_entry_t& a, const pad_entry_t& b) { return a.joystickId < b.joystickId; });
    pad_list_t list;
    list.entries = std::move(ports);
    list.entries.insert(list.entries.end(), joysticks.begin(), joysticks.end());
    // Stops at the first match. Ports are compared by number and devices by GUID, each just with
    // entries of their own kind; without a match selected stays empty.
    for (std::size_t i = 0; i < list.entries.size() && !list.selected; ++i) {
        const pad_entry_t& e = list.entries[i];
        if (identity.kind == input::pad_identity_kind_t::port && e.isPort && e.port == identity.port) list.selected = i;
        if (identity.kind == input::pad_identity_kind_t::device && !e.isPort && e.instance == identity.guid)
            list.selected = i;
    }
    return list;
}

std::u16string PadEntryText(const pad_entry_t& entry)
{
    if (!entry.isPort) return entry.name;
    // Ports count from 0 but are shown from 1, so port 0 reads as 1. An unconnected port gets an
    // empty text for its state.
    return FormatSystemValues(kPortText, {NumberText(static_cast<int>(entry.port) + 1),
                                          entry.connected ? SystemText(kConnectedText) : std::u16string()});
}

std::vector<pad_entry_t> ListPadPorts()
{
    std::vector<pad_entry_t> ports;
    if (!::platform::input::InitPadSubsystem()) return ports;
    for (std::uint32_t port = 0; port < kMaxPorts; ++port) {
        ::platform::input::XINPUT_CAPABILITIES caps{};
        const std::uint32_t answer = ::platform::input::XInputGetCapabilities(port, ::platform::input::XINPUT_FLAG_GAMEPAD, caps);
        // An answer of 0 means a pad is there. An empty port is listed too, so it can be chosen
        // before a pad is plugged in; other errors leave the port out.
        if (answer != 0 && answer != ::platform::input::ERROR_DEVICE_NOT_CONNECTED) continue;
        pad_entry_t entry;
        entry.port = port;
        entry.connected = answer == 0;
        ports.push_back(entry);
    }
    return ports;
}

std::vector<pad_entry_t> ListJoysticks()
{
    std::vector<pad_entry_t> joysticks;
    if (!::platform::input::InitPadSubsystem()) return joysticks;
    for (const ::platform::input::pad_instance_t& pad : ::platform::input::EnumGamePads()) {
        pad_entry_t entry;
        entry.isPort = false;
        entry.instance = pad.instance.bytes;
        entry.joystickId = pad.joystickId;
        entry.name = win::Utf16FromUtf8(pad.instanceName);
        joysticks.push_back(entry);
    }
    return joysticks;
}

void InitPadControls(HWND page)
{
    {
        // The guard has to end with this block: RefreshPadControls returns at once while busy is
        // not 0, and the pad list would not be filled.
        const busy_guard_t guard;
        win::ResetCombo(page, kPadModeList);
        win::AddComboItem(page, kPadModeList, SystemText(kAutomaticText), 0);
        win::AddComboItem(page, kPadModeList, SystemText(kChooseModeText), 1);
    }
    RefreshPadControls(page);
}

void RefreshPadControls(HWND page)
{
    if (busy != 0) return;
    const busy_guard_t guard;
    const input::pad_settings_t settings = input::ReadPadSettings();
    win::CheckDlgButton(page, kPadEnableBox, settings.enabled);
    win::EnableDlgItem(page, kPadModeList, settings.enabled);
    SelectModeItem(page, settings.chosen);
    // The list is emptied and greyed before the early returns, so it stays that way when pads are
    // disabled or the choice is automatic.
    win::EnableDlgItem(page, kPadList, false);
    win::ResetCombo(page, kPadList);
    // Cleared along with the combo box, so that old item data cannot point to an entry of the
    // earlier list.
    shownPads = {};
    if (!settings.enabled || settings.chosen < 1) return;
    const input::pad_identity_t identity = input::ReadPadIdentity(settings.chosen);
    if (identity.kind == input::pad_identity_kind_t::automatic) return;
    input::WritePadState(0);
    shownPads = BuildPadList(ListPadPorts(), ListJoysticks(), identity);
    FillPadList(page);
    win::EnableDlgItem(page, kPadList, true);
    input::WritePadState(1);
}

const pad_entry_t* PadListEntry(LPARAM data)
{
    if (data < 0 || static_cast<std::size_t>(data) >= shownPads.entries.size()) return nullptr;
    // The pointer leads into shownPads and is valid until the next refresh replaces the list.
    return &shownPads.entries[static_cast<std::size_t>(data)];
}

}  // namespace rothmel::launcher
