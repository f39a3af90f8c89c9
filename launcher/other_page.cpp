/*
 * Runs the settings page for cursor, balloon, disguise, filter and scene options. WM_INITDIALOG
 * fills the controls from the shared settings behind S(); most choices then write straight back to
 * S(), and scene and filter changes also draw a frame. The remaining check boxes are read when
 * WM_DESTROY arrives, and StoreOtherPage then stores the values. Texture filters go their own way
 * and are stored as soon as they are picked. The battle options join in through hooks at set-up,
 * restore and store.
 */
#include "launcher/other_page.h"

#include <algorithm>
#include <array>

#include "app/cursor.h"
#include "app/frame_step.h"
#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/settings_values.h"
#include "base/registry_settings.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/image_cache.h"
#include "graphics/field/field_map_models.h"
#include "launcher/settings_page.h"
#include "launcher/settings_pages.h"
#include "platform/gfx/d3d_caps.h"
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

namespace {

constexpr int kCursorMove = 1203;
constexpr int kCursorLabel = 1204;
constexpr int kCursorSpeed = 1205;
constexpr int kBalloon = 1206;
constexpr int kBalloonLabel = 1207;
constexpr int kBalloonTime = 1208;
constexpr int kWindowDisguise = 1209;
constexpr int kFullScreenDisguise = 1210;
constexpr int kCursorImage = 1211;
constexpr int kPauseInactive = 1212;
constexpr int kAdvEffect = 1213;
constexpr int kFilterMin = 1214;
constexpr int kFilterMag = 1215;
constexpr int kOtherRestore = 1216;
constexpr int kLimitDifference = 1321;
constexpr int kImageCache = 1352;
constexpr int kShadow = 1330;
constexpr int kGlare = 1331;
constexpr int kBump = 1332;
constexpr int kReflect = 1333;
constexpr std::uint64_t kImageCacheMemory = 0x40000000;

constexpr int kGroupTitles[] = {kCursorMove, kBalloon};

// Pairs a control with the number of its help text; both filter lists share one text.
constexpr help_pair_t kOtherHelp[] = {
    {kBalloon, 66}, {kBalloonTime, 67}, {kCursorMove, 68}, {kCursorSpeed, 69}, {kCursorImage, 74},
    {kAdvEffect, 73}, {kImageCache, 192}, {kFilterMin, 55}, {kFilterMag, 55}, {kLimitDifference, 106},
    {kWindowDisguise, 140}, {kFullScreenDisguise, 141}, {kOtherRestore, 198}, {kPauseInactive, 194},
    {kShadow, 115}, {kGlare, 116}, {kBump, 117}, {kReflect, 118}, {IDCANCEL, 14},
};

// The position in this array is the disguise type kept in the settings: type 2 shows text 143.
// Reordering it would change what stored values mean.
constexpr std::array<std::uint32_t, 4> kDisguiseNames = {158, 142, 143, 144};

// The stored values that restoring the defaults deletes. The two texture filters are missing
// because RestoreOtherDefaults rewrites them itself, and HSceneSkip is reset here although this
// file has no control for it.
constexpr const char16_t* kRestoredValues[] = {
    u"BalloonEnable", u"BalloonTime", u"AdvEffectEnable", u"EnableImageCache", u"ShadowEnable", u"GlareEnable",
    u"BumpEnable", u"ReflectLevel", u"CursorAutoMove", u"CursorSpeed", u"CursorImage", u"LimitDifferenceCG",
    u"HSceneSkip", u"WindowDisguiseType", u"FullScreenDisguiseType", u"PauseInactive"};

// Ties a check box to its field in the settings through a member pointer, so that showing and
// restoring can loop over the switches.
struct switch_t {
    int control;
    std::int32_t MainSettings::*value;
};
constexpr std::array<switch_t, 4> kSceneSwitches = {{{kShadow, &MainSettings::ShadowEnable},
                                                     {kGlare, &MainSettings::GlareEnable},
                                                     {kBump, &MainSettings::BumpEnable},
                                                     {kReflect, &MainSettings::ReflectLevel}}};

int StartupCursor()
{
    // The static keeps the value of the first call for the rest of the run. That call has to come
    // before the setting can change, which is why InitOtherPage begins with it. The value later
    // serves as the default for CursorImage.
    static const int index = S().CursorImage;
    return index;
}

// The default depends on the machine: the cache is on when physical memory reaches
// kImageCacheMemory.
std::int32_t ImageCacheDefault() { return GetTotalPhysicalMemory() >= kImageCacheMemory ? 1 : 0; }

void ShowCursorSpeed(HWND page)
{
    // Speeds 1 to 4 have their words in texts 81 to 84, which are set into text 80: speed 3 uses
    // text 83. The clamp keeps a stored value out of range from picking an unrelated text, and
    // leaves the setting itself alone.
    const int speed = std::clamp(S().CursorSpeed, 1, 4);
    win::SetDlgItemText(page, kCursorLabel, FormatSystemText(80, SystemText(static_cast<std::uint32_t>(80 + speed))));
    const bool on = S().CursorAutoMove != 0;
    win::EnableDlgItem(page, kCursorLabel, on);
    win::EnableDlgItem(page, kCursorSpeed, on);
}

void ShowBalloonTime(HWND page)
{
    // Splits the milliseconds into whole seconds and tenths: 1500 gives 1 and 5, 500 gives 0 and
    // 5.
    win::SetDlgItemText(page, kBalloonLabel, FormatSystemNumbers(65, S().BalloonTime / 1000, (S().BalloonTime / 100) % 10));
    const bool on = S().BalloonEnable != 0;
    win::EnableDlgItem(page, kBalloonLabel, on);
    win::EnableDlgItem(page, kBalloonTime, on);
}

void FillFilters(HWND page, int id, std::int32_t value, bool magnification)
{
    win::ResetCombo(page, id);
    // Without a device there are no capabilities to ask, and the list stays empty.
    if (!d3dApplication)
        return;
    const D3DCAPS9& caps = d3dApplication->caps;
    for (int filter : OfferedTextureFilters(caps.TextureFilterCaps, caps.MaxAnisotropy, magnification)) {
        // Filter 0 is named by text 56, filter 5 by text 61. The number travels as item data
        // because the position differs from it when the device lacks a filter. If the current
        // value is not offered, nothing gets selected.
        const int index = win::AddComboItem(page, id, SystemText(static_cast<std::uint32_t>(56 + filter)), filter);
        if (filter == value)
            win::SetComboSelection(page, id, index);
    }
}

void SelectFilterItem(HWND page, int id, LPARAM data)
{
    for (int i = 0; i < win::GetComboCount(page, id); ++i) {
        if (win::GetComboItemData(page, id, i) == data)
            win::SetComboSelection(page, id, i);
    }
}

void ShowSceneSwitches(HWND page)
{
    // Shadow needs shaders and bump needs vertex shaders as well. Reflection also needs bump to be
    // switched on. Hidden switches are not given a check mark.
    const bool shaders = FieldCanUseShaders();
    const bool vertexShaders = shaders && FieldCanUseVertexShaders();
    for (const switch_t& s : kSceneSwitches) {
        if (win::IsDlgItemVisible(page, s.control))
            win::CheckDlgButton(page, s.control, S().*s.value != 0);
    }
    win::EnableDlgItem(page, kShadow, shaders);
    win::EnableDlgItem(page, kBump, vertexShaders);
    win::EnableDlgItem(page, kReflect, vertexShaders && S().BumpEnable != 0);
}

void ShowChecks(HWND page)
{
    // In full screen the box is shown checked and greyed whatever the setting says, so it must not
    // be read back then; StoreOtherPage leaves the setting alone in that case.
    win::CheckDlgButton(page, kPauseInactive, S().PauseInactive != 0 || !windowedMode);
    win::EnableDlgItem(page, kPauseInactive, windowedMode != 0);
    win::CheckDlgButton(page, kAdvEffect, S().AdvEffectEnable != 0);
    win::CheckDlgButton(page, kImageCache, S().EnableImageCache != 0);
    win::CheckDlgButton(page, kLimitDifference, S().LimitDifferenceCG != 0);
}

void ShowChoices(HWND page)
{
    win::SetComboSelection(page, kCursorImage, S().CursorImage);
    win::SetComboSelection(page, kWindowDisguise, S().WindowDisguiseType);
    win::SetComboSelection(page, kFullScreenDisguise, S().FullScreenDisguiseType);
    win::CheckDlgButton(page, kBalloon, S().BalloonEnable != 0);
    // One slider step is 500 milliseconds: 1500 puts it at 3, the end of its range.
    win::SetSliderPos(page, kBalloonTime, S().BalloonTime / 500);
    ShowBalloonTime(page);
    win::CheckDlgButton(page, kCursorMove, S().CursorAutoMove != 0);
    // The slider runs against the setting: speed 4 stands at position 1, speed 1 at position 4.
    // The WM_HSCROLL handler uses the same subtraction to get back.
    win::SetSliderPos(page, kCursorSpeed, 5 - S().CursorSpeed);
    ShowCursorSpeed(page);
}

void InitOtherPage(HWND page)
{
    StartupCursor();
    ShowChecks(page);
    ShowSceneSwitches(page);
    // The list position is used as the index into cursorTable, so the items have to keep the
    // table's order.
    for (const CursorRecord& record : cursorTable)
        win::AddComboItem(page, kCursorImage, record.imageName, 0);
    for (std::size_t i = 0; i < kDisguiseNames.size(); ++i) {
        win::AddComboItem(page, kWindowDisguise, SystemText(kDisguiseNames[i]), static_cast<LPARAM>(i));
        // The full-screen list offers the first three types; the fourth is for windows alone.
        if (i < 3)
            win::AddComboItem(page, kFullScreenDisguise, SystemText(kDisguiseNames[i]), static_cast<LPARAM>(i));
    }
    win::SetSliderRange(page, kBalloonTime, 0, 3);
    win::SetSliderRange(page, kCursorSpeed, 1, 4);
    // Comes after the lists and slider ranges are set up, since it selects items and positions in
    // them.
    ShowChoices(page);
    ReadTextureFilterSettings();
    FillFilters(page, kFilterMin, S().TextureFilterMin, false);
    FillFilters(page, kFilterMag, S().TextureFilterMag, true);
    // An empty std::function throws when called, so each hook is tested first.
    if (BattleOptionHooks().set_up)
        BattleOptionHooks().set_up(page);
    AttachHelpTexts(page, kOtherHelp);
    FitGroupTitleChecks(page, kGroupTitles);
}

void Selected(HWND page, int id)
{
    const int index = win::GetComboSelection(page, id);
    // A negative index means that nothing is selected.
    if (index < 0)
        return;
    switch (id) {
    case kWindowDisguise: S().WindowDisguiseType = index; break;
    case kFullScreenDisguise: S().FullScreenDisguiseType = index; break;
    // The setting is what gets stored, while cursorIndex is the program's current choice; both
    // have to change together.
    case kCursorImage: S().CursorImage = index; cursorIndex = index; break;
    case kFilterMin:
    case kFilterMag: {
        // Turns the list position into a filter number. If the device offers no point filter,
        // position 0 stands for filter 1.
        const auto filter = static_cast<std::int32_t>(win::GetComboItemData(page, id, index));
        std::int32_t& value = id == kFilterMin ? S().TextureFilterMin : S().TextureFilterMag;
        value = filter;
        // StoreOtherPage does not cover the filters, so a pick that was not stored here would be
        // lost.
        StoreMainDword(id == kFilterMin ? u"TextureFilterMin" : u"TextureFilterMag", filter, 1);
        RenderFrame(false);
        break;
    }
    default: break;
    }
}

void Clicked(HWND page, int id)
{
    const bool checked = win::IsDlgButtonChecked(page, id);
    switch (id) {
    case kCursorMove: S().CursorAutoMove = checked; ShowCursorSpeed(page); break;
    case kBalloon: S().BalloonEnable = checked; ShowBalloonTime(page); break;
    case kShadow: S().ShadowEnable = checked; RenderFrame(false); break;
    case kGlare: S().GlareEnable = checked; RenderFrame(false); break;
    case kReflect: S().ReflectLevel = checked; RenderFrame(false); break;
    case kBump:
        S().BumpEnable = checked;
        // Reflection follows bump mapping: switching bump off greys the reflection box but keeps
        // its setting.
        win::EnableDlgItem(page, kReflect, FieldCanUseShaders() && FieldCanUseVertexShaders() && checked);
        RenderFrame(false);
        break;
    // The boxes for adventure effects, image cache, difference images and inactive pause end up
    // here and take effect when the page closes.
    default: break;
    }
}

void RestoreOtherDefaults(HWND page)
{
    if (!AskRestoreDefaults(page))
        return;
    // These values must agree with the defaults that StoreOtherPage passes to StoreMainDword.
    S().CursorAutoMove = 1;
    S().CursorSpeed = 4;
    S().CursorImage = StartupCursor();
    cursorIndex = S().CursorImage;
    S().BalloonEnable = 1;
    S().BalloonTime = 500;
    S().WindowDisguiseType = 2;
    S().FullScreenDisguiseType = 2;
    ShowChoices(page);
    for (const switch_t& s : kSceneSwitches) {
        // A switch hidden on this page keeps its current value.
        if (win::IsDlgItemVisible(page, s.control))
            S().*s.value = 1;
    }
    ShowSceneSwitches(page);
    // Selects linear in both lists, where the device offers it.
    SelectFilterItem(page, kFilterMin, 1);
    SelectFilterItem(page, kFilterMag, 1);
    // The filters in use keep their values until the next start; only what is stored changes.
    for (const char16_t* name : {u"TextureFilterMin", u"TextureFilterMag"}) {
        // Changes a stored filter to linear, but creates no value where none was stored.
        if (RegistryValueExists(u"main", name))
            WriteRegistryDword(1, u"main", name);
    }
    S().PauseInactive = 0;
    S().AdvEffectEnable = 1;
    S().EnableImageCache = ImageCacheDefault();
    S().LimitDifferenceCG = 0;
    S().HSceneSkip = 1;
    // Must follow the assignments above. StoreOtherPage reads these boxes back into the settings,
    // so stale check marks would undo the defaults when the page closes.
    ShowChecks(page);
    DeleteMainValues(kRestoredValues);
    if (BattleOptionHooks().restore_defaults)
        BattleOptionHooks().restore_defaults(page);
}

// Runs on WM_DESTROY, which a window gets before its child windows are destroyed, so the controls
// can still be read.
void StoreOtherPage(HWND page)
{
    if (BattleOptionHooks().store)
        BattleOptionHooks().store(page);
    S().AdvEffectEnable = win::IsDlgButtonChecked(page, kAdvEffect);
    S().EnableImageCache = win::IsDlgButtonChecked(page, kImageCache);
    // Without its check box the value keeps what was read at start-up.
    if (win::GetDlgItem(page, kLimitDifference))
        S().LimitDifferenceCG = win::IsDlgButtonChecked(page, kLimitDifference);
    if (windowedMode)
        S().PauseInactive = win::IsDlgButtonChecked(page, kPauseInactive);
    StoreMainDword(u"BalloonEnable", S().BalloonEnable, 1);
    StoreMainDword(u"BalloonTime", S().BalloonTime, 500);
    StoreMainDword(u"AdvEffectEnable", S().AdvEffectEnable, 1);
    StoreMainDword(u"EnableImageCache", S().EnableImageCache, ImageCacheDefault());
    StoreMainDword(u"ShadowEnable", S().ShadowEnable, 1);
    StoreMainDword(u"GlareEnable", S().GlareEnable, 1);
    StoreMainDword(u"BumpEnable", S().BumpEnable, 1);
    StoreMainDword(u"ReflectLevel", S().ReflectLevel, 1);
    StoreMainDword(u"CursorAutoMove", S().CursorAutoMove, 1);
    StoreMainDword(u"CursorSpeed", S().CursorSpeed, 4);
    StoreMainDword(u"CursorImage", S().CursorImage, StartupCursor());
    StoreMainDword(u"LimitDifferenceCG", S().LimitDifferenceCG, 0);
    StoreMainDword(u"HSceneSkip", S().HSceneSkip, 1);
    StoreMainDword(u"WindowDisguiseType", S().WindowDisguiseType, 2);
    StoreMainDword(u"FullScreenDisguiseType", S().FullScreenDisguiseType, 2);
    if (windowedMode)
        StoreMainDword(u"PauseInactive", S().PauseInactive, 0);
    // With the cache switched off, images already held are dropped at once.
    if (S().EnableImageCache == 0)
        D3D_ClearImageCache();
}

}  // namespace

std::vector<int> OfferedTextureFilters(std::uint32_t filterCaps, std::uint32_t maxAnisotropy, bool magnification)
{
    // Direct3D reports minification and magnification in separate capability bits, so the two
    // lists can differ on one device.
    const std::uint32_t point = magnification ? D3DPTFILTERCAPS_MAGFPOINT : D3DPTFILTERCAPS_MINFPOINT;
    const std::uint32_t linear = magnification ? D3DPTFILTERCAPS_MAGFLINEAR : D3DPTFILTERCAPS_MINFLINEAR;
    const std::uint32_t anisotropic = magnification ? D3DPTFILTERCAPS_MAGFANISOTROPIC : D3DPTFILTERCAPS_MINFANISOTROPIC;
    std::vector<int> filters;
    if (filterCaps & point)
        filters.push_back(0);
    if (filterCaps & linear)
        filters.push_back(1);
    for (int n = 2; n <= 5 && (filterCaps & anisotropic); ++n) {
        // Filter n stands for an anisotropy of 2 to the power n-1. A device with a maximum of 8
        // gets filters 2, 3 and 4 for x2, x4 and x8; filter 5 would need 16.
        if (maxAnisotropy >= (1u << (n - 1)))
            filters.push_back(n);
    }
    return filters;
}

battle_option_hooks_t& BattleOptionHooks()
{
    // One set of hooks serves the whole run. set_up must be assigned before the page opens,
    // because it is called just while the page is being initialised.
    static battle_option_hooks_t hooks;
    return hooks;
}

LRESULT OtherPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case win::WM_INITDIALOG: InitOtherPage(page); return 1;
    case win::WM_HSCROLL: {
        // Both sliders send the same message; lParam holds the handle of the one that moved.
        const auto slider = reinterpret_cast<HWND>(lParam);
        if (slider == win::GetDlgItem(page, kCursorSpeed)) {
            S().CursorSpeed = 5 - win::GetSliderPos(page, kCursorSpeed);
            ShowCursorSpeed(page);
        } else if (slider == win::GetDlgItem(page, kBalloonTime)) {
            S().BalloonTime = win::GetSliderPos(page, kBalloonTime) * 500;
            ShowBalloonTime(page);
        }
        return 1;
    }
    case WM_COMMAND:
        // The high word holds the notification code and the low word the control. Notifications
        // other than a new combo selection go on to Clicked, which ignores the controls it has no
        // case for.
        if (HIWORD(wParam) == win::CBN_SELCHANGE)
            Selected(page, LOWORD(wParam));
        else if (LOWORD(wParam) == kOtherRestore)
            RestoreOtherDefaults(page);
        else
            Clicked(page, LOWORD(wParam));
        return 1;
    case WM_DESTROY: StoreOtherPage(page); return 1;
    default: return 0;
    }
}

}  // namespace rothmel::launcher
