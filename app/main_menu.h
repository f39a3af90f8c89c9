// The main menu's vocabulary: command numbers with their texts and keys, what each command does,
// the accelerators, the Help menu's web links, and which items are checked, enabled or grayed
// when a popup opens. The menu is data here; the game draws it (in the menu toolkit) and every
// command arrives as WM_COMMAND, from the menu, the accelerators or other parts that post it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/accelerators.h"
#include "platform/win/win_types.h"

// Commands.
inline constexpr std::uint16_t cmdLoadFirst = 40200, cmdLoadLast = 40299;
inline constexpr std::uint16_t cmdLoadAutoFirst = 40300, cmdLoadAutoLast = 40309, cmdLoadSuspended = 40310;
inline constexpr std::uint16_t cmdSaveFirst = 40400, cmdSaveLast = 40499;
inline constexpr std::uint16_t cmdQuickLoad = 41000, cmdQuickSave = 41001, cmdReturnToTitle = 41002,
                               cmdExit = 41003, cmdToggleScreen = 41004, cmdScreenshot = 41005,
                               cmdScreenshotPost = 41006, cmdCaptureJpeg = 41007, cmdCapturePng = 41008,
                               cmdCaptureBmp = 41009, cmdOpenScreenshotFolder = 41010, cmdConfigFirst = 41011,
                               cmdConfigLast = 41015, cmdFpsOverlay = 41016, cmdFastForward = 41017,
                               cmdAutoAdvance = 41018, cmdBacklog = 41019, cmdSystemMenu = 41020,
                               cmdMakerHomePage = 41021, cmdProductPage = 41022, cmdAddOnPage = 41023,
                               cmdMailOrderShop = 41025, cmdSupportMail = 41026, cmdDisguise = 41027,
                               cmdManual = 41028, cmdVersion = 41029, cmdDisguiseRestore = 41032,
                               cmdRestartScripts = 41036, cmdDownloadSalesPage = 41037, cmdDownloadShop1 = 41038,
                               cmdDownloadShop2 = 41039, cmdMakerShop = 41040, cmdOpenTopEdgePopup = 41041,
                               cmdTopEdgeBack = 41042, cmdEnvironment = 41050, cmdEnvironmentNow = 41051,
                               cmdBattleTexts = 1337;

struct menu_item_t {
    std::uint16_t command = 0;  // 0 for popups and separators
    std::u16string text;
    bool separator = false;
    std::vector<menu_item_t> items;  // a popup's items
    bool enabled = true;
    bool grayed = false;
    bool checked = false;
    bool is_default = false;  // the default item, drawn bold (the newest save of a slot list)
};

struct menu_t {
    std::vector<menu_item_t> popups;  // File, View, Config, Help
};

// The menu of a language's resource set (0 English, 1 Japanese, 2 and 3 Chinese), localised.
menu_t LoadMainMenu(int resourceSet);
void LocalizeMenu(menu_t& menu);
menu_item_t* FindMenuItem(menu_t& menu, std::uint16_t command);
bool SetMenuItemText(menu_t& menu, std::uint16_t command, std::uint32_t message,
                     std::initializer_list<std::u16string_view> arguments);

// "%s" in a text replaced by the arguments in order ("%%" gives "%"); texts from the message
// table are never used as printf formats.
std::u16string SubstituteText(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments);

// The window's menu (windowed mode) and the top-edge popup (full screen).
menu_t& WindowMenu();
void BuildTopEdgePopup();
void DestroyTopEdgePopup();
menu_t* TopEdgePopup();

// The menu the player sees: the window's menu in windowed mode, the top-edge popup in full screen
// (null before it is built).
menu_t* ActiveMenuTable();
// The position of a popup among the active menu's File, View, Config and Help; -1 for others.
int ActivePopupIndex(const menu_item_t& popup);
// WM_INITMENUPOPUP for the popup at that position of the active menu.
void ApplyMenuStates(int popupIndex);
LRESULT HandleMenuCommand(HWND window, WPARAM wParam, LPARAM lParam);
// (handled, result)
std::pair<bool, LRESULT> HandleWebLinkCommand(HWND window, std::uint16_t command);

// The accelerator table of the main loop.
const rothmel::win::accelerator_table_t& MainAccelerators();
