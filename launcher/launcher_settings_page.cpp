/*
 * Turns the controls of the launcher's settings tab into stored values of section "main" and into
 * the settings held in memory. Command picks a handler, the handler writes its values, and a
 * refresh function then fills the controls again from the new state, so writing has to come before
 * refreshing. Handlers that change the mode also keep the global screen size and aspect in step. A
 * language change or an update can end the whole launcher from here, after which the page no
 * longer exists.
 */
#include "launcher/launcher_settings_page.h"

#include <array>

#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "base/language_record.h"
#include "base/registry_settings.h"
#include "graphics/device/d3d_application.h"
#include "launcher/display_settings.h"
#include "launcher/language_dialog.h"
#include "launcher/launcher_dialog.h"
#include "launcher/network_section.h"
#include "launcher/pad_section.h"
#include "launcher/settings_page.h"
#include "platform/win/message_box.h"
#include "platform/win/shell_open.h"

namespace rothmel::launcher {

namespace {

// The language dialog's list has the same number; the two do not clash because they belong to
// different dialogs.
constexpr int kLanguageButton = 1439;
constexpr int kResetPageButton = 1295;
constexpr std::uint32_t kRestartByHandText = 245;

// Pairs of control and help text. The array size has to match the list: too large a size would
// leave pairs of zeros at the end.
constexpr std::array<help_pair_t, 26> kHelp = {{
    {1272, 1},   {1273, 2},   {1274, 94},  {1275, 105}, {1277, 119}, {1276, 104}, {1278, 100},
    {1280, 101}, {1279, 107}, {1283, 108}, {1349, 205}, {1343, 205}, {1284, 127}, {1285, 109},
    {1286, 193}, {1281, 195}, {1282, 196}, {1296, 199}, {1295, 198}, {1287, 160}, {1288, 161},
    {1290, 162}, {1292, 163}, {1294, 164}, {1293, 165}, {1439, 246},
}};

constexpr std::array<const char16_t*, 4> kModeValues = {u"ScreenWidth", u"ScreenHeight", u"RefreshRate",
                                                        u"DisplayAdapter"};

bool Checked(HWND page, int id) { return win::IsDlgButtonChecked(page, id); }

void SetScreenSize(std::int32_t width, std::int32_t height)
{
    screenWidth = width;
    screenHeight = height;
    // The cast keeps the fraction: 1920 by 1080 gives about 1.78, where integer division would
    // give 1. A height of 0 falls back to 16:9 instead of dividing by zero.
    screenAspect = height != 0 ? static_cast<double>(width) / height : 16.0 / 9.0;
}

void SetStandardSize()
{
    const auto [width, height] = GetScreenSize();
    SetScreenSize(width, height);
}

D3DDISPLAYMODE DesktopMode()
{
    // The current screen size is the answer when there is no Direct3D object; otherwise adapter 0,
    // the primary one, is asked.
    D3DDISPLAYMODE desktop{static_cast<std::uint32_t>(screenWidth), static_cast<std::uint32_t>(screenHeight), 0,
                           D3DFMT_X8R8G8B8};
    if (d3dApplication && d3dApplication->d3d) d3dApplication->d3d->GetAdapterDisplayMode(0, &desktop);
    return desktop;
}

// Stores the mode and updates the global size together. The pixel format is not stored.
void StoreMode(const display_mode_t& mode)
{
    WriteRegistryDword(mode.width, u"main", u"ScreenWidth");
    WriteRegistryDword(mode.height, u"main", u"ScreenHeight");
    WriteRegistryDword(mode.refreshRate, u"main", u"RefreshRate");
    WriteRegistryDword(mode.adapter, u"main", u"DisplayAdapter");
    SetScreenSize(static_cast<std::int32_t>(mode.width), static_cast<std::int32_t>(mode.height));
}

// A window as large as the desktop is no window: leaving full screen then goes back to the
// standard size.
void FullScreenStep(HWND page)
{
    // Read before the size can change below, because DesktopMode may itself fall back on the
    // screen size.
    const D3DDISPLAYMODE desktop = DesktopMode();
    const bool fullScreen = Checked(page, kFullScreenBox);
    // One dimension is enough: on a 1920 by 1080 desktop, a 1920 by 900 window also returns to the
    // standard size.
    if (!fullScreen && (screenWidth >= static_cast<std::int32_t>(desktop.Width) ||
                        screenHeight >= static_cast<std::int32_t>(desktop.Height))) {
        SetStandardSize();
        for (const char16_t* name : {u"ScreenWidth", u"ScreenHeight", u"DisplayAdapter"})
            DeleteRegistryValue(u"main", name);
    }
    StoreMainDword(u"Fullscreen", fullScreen ? 1 : 0, 0);
    RefreshDisplaySettings(page);
}

void SwitchesChanged(HWND page)
{
    // The boxes are read together, so the handler need not know which one was clicked. The
    // settings in memory and the stored values are both updated before FullScreenStep refreshes
    // the page.
    auto& s = app::LauncherSettings();
    s.hwCursor = Checked(page, kHardwareCursorBox) ? 1 : 0;
    s.shaderEnable = Checked(page, kShaderBox) ? 1 : 0;
    s.wheelEnable = Checked(page, kWheelBox) ? 1 : 0;
    mainSettings.MipMap = Checked(page, kMipMapBox) ? 1 : 0;
    mainSettings.MovieSkip = Checked(page, kNoMoviesBox) ? 1 : 0;
    // Off is stored as -1, not 0; 0 is the value ResetPage puts back.
    mainSettings.EvrMode2 = Checked(page, kNewMoviesBox) ? 1 : -1;
    StoreMainDword(u"Vsync", Checked(page, kVsyncBox) ? 1 : 0, 1);
    StoreMainDword(u"HWCursor", s.hwCursor, 1);
    StoreMainDword(u"ShaderEnable", s.shaderEnable, 1);
    StoreMainDword(u"WheelEnable", s.wheelEnable, 1);
    StoreMainDword(u"MipMap", mainSettings.MipMap, 1);
    StoreMainDword(u"MovieSkip", mainSettings.MovieSkip, 0);
    StoreMainDword(u"EvrMode2", mainSettings.EvrMode2, 0);
    FullScreenStep(page);
}

void ResolutionPicked(HWND page)
{
    const int index = win::GetComboSelection(page, kResolutionList);
    const auto& shown = DisplayLists().shown;
    // The index is -1 without a selection. It can be used directly because the list shows the
    // modes of `shown` in the same order.
    if (index < 0 || static_cast<std::size_t>(index) >= shown.size()) return;
    // The mode is a reference into the list, so it is stored before the refresh rebuilds that
    // list.
    StoreMode(shown[static_cast<std::size_t>(index)]);
    RefreshDisplaySettings(page);
}

// The largest mode of the adapter in use: the last of its modes in the sorted list.
void BestResolution(HWND page)
{
    // Stays 0, the first adapter, when no adapter is stored.
    std::uint32_t adapter = 0;
    ReadRegistryValue(u"main", u"DisplayAdapter", &adapter, sizeof adapter, nullptr);
    const auto& modes = DisplayLists().fullScreen;
    // The desktop mode is the fallback for an adapter without modes. The loop does not stop at a
    // match, so the last one wins: 800 by 600 followed by 1920 by 1080 on the same adapter gives
    // 1920 by 1080.
    display_mode_t best{DesktopMode().Width, DesktopMode().Height, DesktopMode().RefreshRate, D3DFMT_X8R8G8B8, 0};
    for (const display_mode_t& m : modes)
        if (m.adapter == adapter) best = m;
    WriteRegistryDword(1, u"main", u"Fullscreen");
    StoreMode(best);
    RefreshDisplaySettings(page);
}

void StandardSettings(HWND page)
{
    SetStandardSize();
    // Only an existing value is overwritten; a missing one stays missing.
    if (RegistryValueExists(u"main", u"Fullscreen")) WriteRegistryDword(0, u"main", u"Fullscreen");
    StoreMode({static_cast<std::uint32_t>(screenWidth), static_cast<std::uint32_t>(screenHeight), 0, D3DFMT_X8R8G8B8, 0});
    RefreshDisplaySettings(page);
}

void ResetResolution(HWND page)
{
    // Unlike StandardSettings, this deletes the stored mode instead of writing one, and it leaves
    // the full-screen choice alone.
    SetStandardSize();
    for (const char16_t* name : kModeValues) DeleteRegistryValue(u"main", name);
    RefreshDisplaySettings(page);
}

void PadPicked(HWND page)
{
    // A disabled list is ignored, which also stops notifications that arrive after WM_DESTROY has
    // disabled it.
    if (!win::IsDlgItemEnabled(page, kPadList)) return;
    const pad_entry_t* entry =
        PadListEntry(win::GetComboItemData(page, kPadList, win::GetComboSelection(page, kPadList)));
    if (!entry) return;
    // "PadIdentity" has two forms, a DWORD with the port number or the binary instance identifier,
    // so whoever reads it must look at the value's type.
    if (entry->isPort)
        WriteRegistryValue(u"main", u"PadIdentity", REG_DWORD, &entry->port, sizeof entry->port);
    else
        WriteRegistryValue(u"main", u"PadIdentity", REG_BINARY, entry->instance.data(),
                           static_cast<std::uint32_t>(entry->instance.size()));
}

void NetworkSwitched(HWND page, int id)
{
    auto& s = app::LauncherSettings();
    const std::int32_t value = Checked(page, id) ? 1 : 0;
    // One handler serves both boxes: the id selects the stored name here and the field in memory
    // next, and both are set before the controls are refreshed.
    StoreMainDword(id == kNetworkBox ? u"ConnectNetwork" : u"AutoUpdate", value, 1);
    (id == kNetworkBox ? s.connectNetwork : s.autoUpdate) = value;
    RefreshNetworkControls(page);
    auto& launcher = app::ShellServices().launcher;
    // Only a click on the automatic-update box starts a check, and only with both switches on;
    // turning on the network alone does not. A true result ends the program, so nothing after
    // EndLauncher may use the page.
    if (id == kAutoUpdateBox && s.connectNetwork && s.autoUpdate && launcher.run_automatic_update &&
        launcher.run_automatic_update())
        EndLauncher(2);
}

void ChangeLanguage(HWND page)
{
    const INTERNATIONAL::LocalizeInfoEx& info = GetLocalizeInfo();
    // Only 1, a newly stored language, goes on; cancelled, unchanged and failed all leave things
    // as they are.
    if (ShowLanguageDialog(page, false, info.languages, info.langid) != 1) return;
    // Once the new instance has started, this one ends. If it cannot be started, the launcher
    // stays open and shows a message.
    if (win::StartProgramAgain()) {
        EndLauncher(2);
        return;
    }
    win::MessageBox(page, SystemText(kRestartByHandText), GetProductTitle(), MB_OK | MB_ICONWARNING);
}

void ResetPage(HWND page)
{
    if (!AskRestoreDefaults(page)) return;
    static constexpr std::array<const char16_t*, 14> kSwitches = {
        u"Fullscreen", u"Fullcolor", u"DepthFormat",    u"FieldReduce", u"CharReduce", u"HWCursor", u"Vsync",
        u"ShaderEnable", u"WheelEnable", u"MipMap", u"DwmComposition", u"D3D9On12", u"MovieSkip", u"EvrMode2"};
    DeleteMainValues(kSwitches);
    auto& s = app::LauncherSettings();
    // The copies in memory are set by hand next to the deletion, so a switch added to the list
    // above needs its default here too if it has such a copy.
    s.shaderEnable = s.wheelEnable = s.hwCursor = 1;
    mainSettings.MipMap = mainSettings.DwmComposition = 1;
    mainSettings.D3D9On12 = mainSettings.MovieSkip = mainSettings.EvrMode2 = 0;
    ResetResolution(page);
    // These zeros are written after ResetResolution has already refreshed the page, so a second
    // refresh is needed to take them in.
    for (const char16_t* name : {u"DrawMode", u"DepthFormat", u"FieldReduce", u"CharReduce"})
        WriteRegistryDword(0, u"main", name);
    RefreshDisplaySettings(page);
    for (const char16_t* name : {u"PadEnable", u"PadState", u"PadIdentity"}) DeleteRegistryValue(u"main", name);
    RefreshPadControls(page);
    // The network switches are written as 1 rather than deleted, with the copies in memory set to
    // match before the refresh.
    WriteRegistryDword(1, u"main", u"ConnectNetwork");
    WriteRegistryDword(1, u"main", u"AutoUpdate");
    s.connectNetwork = s.autoUpdate = 1;
    RefreshNetworkControls(page);
}

void Create(HWND page)
{
    // With fewer than two languages there is nothing to choose, so the button is hidden, and also
    // disabled so that it cannot be used while invisible.
    if (GetLocalizeInfo().languages.size() < 2) {
        win::EnableDlgItem(page, kLanguageButton, false);
        win::ShowDlgItem(page, kLanguageButton, false);
    }
    AttachHelpTexts(page, kHelp);
    RefreshDisplaySettings(page);
    InitPadControls(page);
    RefreshNetworkControls(page);
}

void Command(HWND page, int id, UINT code)
{
    switch (id) {
    case kFullColourBox: case kVsyncBox: case kShaderBox: case kHardwareCursorBox: case kMipMapBox:
    case kNoCompositionBox: case kWheelBox: case kNoMoviesBox: case kNewMoviesBox: case kNineOnTwelveBox:
        SwitchesChanged(page);
        break;
    case kFullScreenBox: FullScreenStep(page); break;
    case kResolutionList:
        // A combo box also reports focus and opening; without this test those would store the mode
        // and rebuild the lists too.
        if (code == win::CBN_SELCHANGE) ResolutionPicked(page);
        break;
    case kBestResolutionButton: BestResolution(page); break;
    case kStandardSettingsButton: StandardSettings(page); break;
    case kResetResolutionButton: ResetResolution(page); break;
    case kPadEnableBox:
        StoreMainDword(u"PadEnable", Checked(page, kPadEnableBox) ? 1 : 0, 1);
        RefreshPadControls(page);
        break;
    case kPadModeList:
        if (code != win::CBN_SELCHANGE) break;
        // The item's data, not its position, is the state that is stored; the refresh then brings
        // the pad controls in line with it.
        input::WritePadState(static_cast<std::uint32_t>(
            win::GetComboItemData(page, kPadModeList, win::GetComboSelection(page, kPadModeList))));
        RefreshPadControls(page);
        break;
    case kPadList:
        if (code == win::CBN_SELCHANGE) PadPicked(page);
        break;
    case kNetworkBox: case kAutoUpdateBox: NetworkSwitched(page, id); break;
    case kUserNameEdit: case kPasswordEdit:
        if (code == win::EN_UPDATE) AccountFieldsChanged();
        break;
    case kClearAccountButton: ClearAccount(page); break;
    case kLoginTestButton: StartPageLoginTest(page); break;
    case kLanguageButton: ChangeLanguage(page); break;
    case kResetPageButton: ResetPage(page); break;
    default: break;
    }
}

}  // namespace

LRESULT LauncherSettingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case win::WM_INITDIALOG: Create(page); return 1;
    case WM_COMMAND: Command(page, LOWORD(wParam), HIWORD(wParam)); return 1;
    case WM_TIMER:
        if (wParam == kLoginOutcomeTimer) CheckLoginOutcome(page);
        return 1;
    case WM_DESTROY:
        // WM_DESTROY reaches the page before its child controls are destroyed, so the account
        // fields can still be read. Changing tabs and closing the launcher both come through here.
        StoreAccountFields(page);
        win::EnableDlgItem(page, kPadList, false);
        return 1;
    default: return 0;
    }
}

}  // namespace rothmel::launcher
