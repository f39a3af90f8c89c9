/*
 * Builds the game's menu as a tree of items, keeps its checks and gray states current, and carries
 * out the commands it sends. Two separate copies of the tree exist: the window's menu bar, and the
 * popup for full screen that nests the same four popups under one entry. ActiveMenuTable picks one
 * by windowedMode, and ApplyMenuStates refreshes only that one. Commands from menus and
 * accelerators enter at HandleMenuCommand, pass to FreeCommand when no disguise is active, then to
 * the web links, and end at the save and load service. File popup items are addressed by position,
 * so their order is part of the contract.
 */
#include "app/main_menu.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>

#include "app/battle_options.h"
#include "app/frame_step.h"
#include "app/main_window.h"
#include "app/manual.h"
#include "app/platform_services.h"
#include "app/screenshot.h"
#include "app/settings_values.h"
#include "app/shell_identity.h"
#include "app/shell_services.h"
#include "app/startup_dialogs.h"
#include "app/window_procedure.h"
#include "app/cursor.h"
#include "base/file_names.h"
#include "base/language_record.h"
#include "base/registry_settings.h"
#include "platform/fs.h"
#include "platform/input/virtual_keys.h"
#include "platform/win/message_box.h"
#include "platform/win/shell_open.h"
#include "platform/win/utf16.h"
#include "platform/win/window_system.h"

using namespace rothmel;
using rothmel::app::CallIf;
using rothmel::app::CallOr;
using rothmel::app::DisguiseActive;
using rothmel::app::ShellServices;

namespace {

menu_item_t Item(std::uint16_t command, std::u16string text)
{
    menu_item_t item;
    item.command = command;
    item.text = std::move(text);
    return item;
}
menu_item_t Separator()
{
    menu_item_t s;
    s.separator = true;
    return s;
}
menu_item_t Popup(std::u16string text, std::vector<menu_item_t> items)
{
    menu_item_t p;
    p.text = std::move(text);
    p.items = std::move(items);
    return p;
}

// Right for 0 to 99 only: 7 gives "07", 42 gives "42".
std::u16string TwoDigits(int n) { return std::u16string{char16_t(u'0' + n / 10), char16_t(u'0' + n % 10)}; }

// The English set has texts of its own; the Japanese and both Chinese sets share the Japanese.
const char16_t* Say(bool english, const char16_t* japanese, const char16_t* inEnglish)
{
    return english ? inEnglish : japanese;
}

// Makes 100 slot items in ten groups of ten. The command is the slot number added to the first id,
// so the group with g = 3 and i = 7 gives first + 37 with the text "37", under the label ending in
// "&4".
menu_item_t SlotPopups(bool english, const std::u16string& title, const std::u16string& itemTitle,
                       std::uint16_t first)
{
    std::vector<menu_item_t> groups;
    for (int g = 0; g < 10; ++g) {
        std::vector<menu_item_t> slots;
        for (int i = 0; i < 10; ++i) slots.push_back(Item(std::uint16_t(first + g * 10 + i), TwoDigits(g * 10 + i)));
        // The tenth group is labelled "1&0" so that its access key is 0, after 1 to 9 for the
        // others.
        std::u16string label = g < 9 ? itemTitle + u" &" + char16_t(u'1' + g) : itemTitle + u" 1&0";
        groups.push_back(Popup(label, std::move(slots)));
    }
    // Only the load menu gets the automatic slots, shown as "100" to "109", and the suspended
    // game. For i = 7, TwoDigits gives "07" and its last digit is appended to "10", making "107".
    if (first == cmdLoadFirst) {
        std::vector<menu_item_t> autos;
        for (int i = 0; i < 10; ++i) autos.push_back(Item(std::uint16_t(cmdLoadAutoFirst + i), u"10" + TwoDigits(i).substr(1)));
        groups.push_back(Popup(itemTitle + u" &Auto", std::move(autos)));
        groups.push_back(Item(cmdLoadSuspended, Say(english, u"中断", u"Suspended game")));
    }
    return Popup(title, std::move(groups));
}

// Owns the full-screen popup; empty until BuildTopEdgePopup runs and again after
// DestroyTopEdgePopup.
std::unique_ptr<menu_t>& PopupHolder()
{
    static std::unique_ptr<menu_t> popup;
    return popup;
}

// The menu of the language the game runs in.
int MenuResourceSet() { return GetLocalizeInfo().resourceSet; }

void PlaySe(const char* name) { CallIf(ShellServices().devices.play_sound_once, name); }
// This and ClearInput call the same service and differ only in the flag: false after a dialog has
// closed, true after a disguise command.
void ResyncInput() { CallIf(ShellServices().devices.reset_state, false); }
void ClearInput() { CallIf(ShellServices().devices.reset_state, true); }

// The full-screen question, Yes when the game may leave full screen.
bool AskLeaveFullScreen(bool dialogMode)
{
    if (dialogMode) EnableDialogBox(true);
    int answer = win::MessageBox(mainWindow,
                                 app::SystemText(111),
                                 app::SystemText(236), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (dialogMode) EnableDialogBox(false);
    return answer == IDYES;
}

void StoreCaptureFormat(std::int32_t value)
{
    // The setting in memory changes even when nothing is written below. Once a value exists in the
    // registry, a return to 3 is written too, or the older choice would come back.
    mainSettings.CaptureFormat = value;
    // A fresh profile keeps the default unwritten.
    if (value == 3 && !RegistryValueExists(u"main", u"CaptureFormat")) return;
    WriteRegistryDword(static_cast<std::uint32_t>(value), u"main", u"CaptureFormat");
}

// Serves both entering and leaving the disguise. The state is read again after the toggle, so the
// unfreezing and the closing of the IME happen only on leaving. Input is cleared even when the
// toggle was not allowed.
void ToggleDisguiseCommand(HWND window)
{
    auto& m = ShellServices().menus;
    if (CallOr(m.can_toggle_disguise, false)) {
        CallIf(m.toggle_disguise);
        if (!DisguiseActive()) {
            timeFrozen = 0;
            CloseIme(window);
        }
    }
    ClearInput();
}

void OpenScreenshotFolder()
{
    std::u16string folder = CreateSaveFileName(0, u"ss");
    if (folder.empty()) return;
    // Creates the folder first, so there is something to open before any picture has been saved.
    platform::CreateDirectories(folder);
    win::ShellOpen(platform::FromHostPath(win::FileUrl(platform::ToHostPath(folder))));
}

// Runs on each timer tick. While Enter is down (the sign bit of the key state) it returns and the
// timer goes on; once released, it stops the timer and posts the command, which comes back to
// EnvironmentCommand.
void RecheckEnterTimer(HWND window, UINT, UINT_PTR id, DWORD)
{
    if (win::GetAsyncKeyState(vk::RETURN) < 0) return;
    win::KillTimer(nullptr, id);
    win::PostMessage(mainWindow ? mainWindow : window, WM_COMMAND, MAKEWPARAM(cmdEnvironment, 0), 0);
}

// Id of the running recheck timer, 0 when none was started or the settings have been opened since.
UINT_PTR& EnterTimer()
{
    static UINT_PTR id = 0;
    return id;
}

void EnvironmentCommand(HWND window)
{
    // While Enter is held the settings dialog would take the key press; look again every 10 ms
    // instead of re-posting the command in a busy loop.
    if (win::GetAsyncKeyState(vk::RETURN) < 0 && win::GetAsyncKeyState(vk::RETURN) < 0) {
        // A repeated command replaces the waiting timer, so the settings do not open once for each
        // repeat.
        if (EnterTimer()) win::KillTimer(nullptr, EnterTimer());
        EnterTimer() = win::SetTimer(nullptr, 0, 10, RecheckEnterTimer);
        return;
    }
    EnterTimer() = 0;
    MSG pending;
    // The empty body is intended: PM_REMOVE does the work, discarding queued key messages so that
    // old key presses don't reach the dialog.
    while (win::PeekMessage(pending, window, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) {
    }
    CallIf(ShellServices().launcher.open_config, int(cmdConfigFirst));
    ResyncInput();
}

// The high word of wParam selects the mode: 0x7F00 gives 1, 0x7F01 gives -1, anything else 0, as
// for a plain menu choice. Without the service the player hears the same sound as for a refused
// system menu.
void SaveLoadCommand(WPARAM wParam)
{
    std::uint16_t high = HIWORD(wParam);
    int mode = high == 0x7F00 ? 1 : high == 0x7F01 ? -1 : 0;
    if (ShellServices().menus.save_load_command)
        ShellServices().menus.save_load_command(LOWORD(wParam), mode, 0);
    else
        PlaySe("se003");
}

void BattleTextsCommand(HWND window)
{
    ToggleBattleOption(*FindBattleOption(u"BtlTextVisible"));
    // Posted, not sent, so the window handles it after this command has returned, with the option
    // already switched.
    win::PostMessage(window, WM_APP_BATTLE_TEXTS, 0, 0);
}

// Commands that act only while no disguise screen is active.
LRESULT FreeCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    auto& s = ShellServices();
    const std::uint16_t command = LOWORD(wParam);
    switch (command) {
    // Quick load and quick save use the slot service with the first id of their range, the mode 1
    // or -1, and -1 as third argument where slot commands pass 0.
    case cmdQuickLoad: CallIf(s.menus.save_load_command, int(cmdLoadFirst), 1, -1); return 0;
    case cmdQuickSave: CallIf(s.menus.save_load_command, int(cmdSaveFirst), -1, -1); return 0;
    case cmdReturnToTitle: CallIf(s.menus.confirm_return_to_title); return 0;
    case cmdToggleScreen:
        // The window rectangle is saved before the switch, because the switch can change it.
        SaveWindowRect();
        ToggleScreenMode();
        return win::DefWindowProc(window, WM_COMMAND, wParam, lParam);
    case cmdOpenScreenshotFolder:
        // The folder opens outside the game, so full screen is left first; a No ends the command
        // without opening anything.
        if (!windowedMode) {
            if (!AskLeaveFullScreen(true)) return win::DefWindowProc(window, WM_COMMAND, wParam, lParam);
            ToggleScreenMode();
        }
        OpenScreenshotFolder();
        return 0;
    case cmdFpsOverlay:
        fpsOverlayOn = !fpsOverlayOn;
        return win::DefWindowProc(window, WM_COMMAND, wParam, lParam);
    case cmdFastForward: CallIf(s.script.toggle_fast_forward); return 0;
    case cmdAutoAdvance: CallIf(s.script.toggle_auto_advance); return 0;
    case cmdBacklog: CallIf(s.script.open_backlog); return 0;
    case cmdSystemMenu:
        // When the flag is off nothing happens, not even a sound. When it is on, the result of
        // opening chooses between the two sounds.
        if (CallOr(s.menus.system_menu_flag, false)) PlaySe(CallOr(s.menus.open_system_menu, false) ? "se001" : "se003");
        return 0;
    case cmdVersion:
        EnableDialogBox(true);
        ShowVersionDialog(window);
        EnableDialogBox(false);
        ResyncInput();
        return 0;
    case cmdEnvironment: EnvironmentCommand(window); return 0;
    // Opens the settings at once, without the wait for Enter that cmdEnvironment makes.
    case cmdEnvironmentNow:
        CallIf(s.launcher.open_config, int(cmdConfigFirst));
        ResyncInput();
        return 0;
    default: break;
    }
    // The command itself is passed on, so each id in the range can select its own place in the
    // settings; cmdEnvironment passes the first id.
    if (command >= cmdConfigFirst && command <= cmdConfigLast) {
        CallIf(s.launcher.open_config, int(command));
        ResyncInput();
        return 0;
    }
    auto [handled, result] = HandleWebLinkCommand(window, command);
    if (handled) return result;
    SaveLoadCommand(wParam);
    return 0;
}

}  // namespace

// Replaces each "%s" with the next argument and "%%" with one percent sign. With the argument
// "Back", "%s(&R)" becomes "Back(&R)". A "%s" beyond the last argument vanishes, spare arguments
// are ignored, and any other percent sign is copied. Inserted text is not scanned again, so a
// percent sign in an argument is kept.
std::u16string SubstituteText(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments)
{
    std::u16string out;
    auto next = arguments.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
        } else if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's') {
            if (next != arguments.end()) out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Returns a fresh tree on each call, so the menu bar and the full-screen popup can be changed and
// moved from independently. Set 0 is English; any other value takes the Japanese texts.
menu_t LoadMainMenu(int resourceSet)
{
    const bool en = resourceSet == 0;
    menu_t menu;
    // ApplyMenuStates relies on this order: File is popup 0, and its items are load 0, save 1,
    // quick load 3, quick save 4, title 6 and exit 8, with the separators counted. Moving or
    // inserting an item here means changing the indices there.
    menu.popups.push_back(Popup(Say(en, u"ファイル(&F)", u"&File"),
                                {SlotPopups(en, Say(en, u"ロード(&L)", u"&Load"), Say(en, u"ロード項目", u"Load slots"),
                                            cmdLoadFirst),
                                 SlotPopups(en, Say(en, u"セーブ(&S)", u"&Save"), Say(en, u"セーブ項目", u"Save slots"),
                                            cmdSaveFirst),
                                 Separator(), Item(cmdQuickLoad, Say(en, u"クイックロード(&R)", u"Quick load(&R)")),
                                 Item(cmdQuickSave, Say(en, u"クイックセーブ(&W)", u"Quick save(&W)")), Separator(),
                                 Item(cmdReturnToTitle, Say(en, u"タイトルに戻る(&T)", u"Return to &title")), Separator(),
                                 Item(cmdExit, Say(en, u"終了(&X)\tAlt+F4", u"E&xit\tAlt+F4"))}));
    menu.popups.push_back(Popup(Say(en, u"表示(&V)", u"&View"),
                                {Item(cmdToggleScreen, Say(en, u"画面モード切替(&F)\tAlt+Enter", u"Switch screen mode(&F)\tAlt+Enter")),
                                 Separator(), Item(cmdScreenshot, Say(en, u"画像を保存する(&S)\tF12", u"&Save picture\tF12")),
                                 Item(cmdScreenshotPost, Say(en, u"画像を保存して投稿する(&P)...\tCtrl+F12",
                                                             u"Save and &post picture...\tCtrl+F12")),
                                 Item(cmdCaptureJpeg, u"&JPEG"), Item(cmdCapturePng, u"&PNG"),
                                 Item(cmdOpenScreenshotFolder, Say(en, u"画像フォルダを開く(&D)", u"Open picture fol&der")),
                                 Separator(), Item(cmdDisguise, Say(en, u"画面偽装(&D)\tF1", u"&Disguise screen\tF1"))}));
    menu.popups.push_back(Popup(Say(en, u"設定(&C)", u"&Config"),
                                {Item(cmdFastForward, Say(en, u"早送りモード(&S)\tF3", u"Fa&st forward\tF3")),
                                 Item(cmdAutoAdvance, Say(en, u"自動送りモード(&A)\tF4", u"&Auto advance\tF4")),
                                 Item(cmdBacklog, Say(en, u"読み返し(&L)\tF5", u"Back&log\tF5")),
                                 Item(cmdSystemMenu, Say(en, u"システムメニュー(&M)\tF6", u"System &menu\tF6")), Separator(),
                                 Item(cmdEnvironment, Say(en, u"環境設定(&E)...", u"S&ettings..."))}));
    // The texts of the first two items are placeholders that LocalizeMenu replaces.
    menu.popups.push_back(Popup(Say(en, u"ヘルプ(&H)", u"&Help"),
                                {Item(cmdMakerHomePage, u"(&O)"), Item(cmdProductPage, u"(&P)"),
                                 Item(cmdAddOnPage, Say(en, u"アペンドのページへ移動(&A)", u"&Add-on page")),
                                 Item(cmdDownloadSalesPage, Say(en, u"ダウンロード販売サイトへ移動(&D)", u"&Download sales site")),
                                 Item(cmdMailOrderShop, Say(en, u"通信販売サイトへ移動(&T)", u"Mail-order shop(&T)")),
                                 Item(cmdDownloadShop1, Say(en, u"ダウンロードショップ 1(&1)", u"Download shop &1")),
                                 Item(cmdDownloadShop2, Say(en, u"ダウンロードショップ 2(&2)", u"Download shop &2")),
                                 Item(cmdMakerShop, Say(en, u"オンラインショップ(&B)", u"Online shop(&B)")), Separator(),
                                 Item(cmdSupportMail, Say(en, u"サポートメールを送る(&S)", u"&Send support mail")),
                                 Item(cmdManual, Say(en, u"マニュアルの表示(&M)", u"&Manual")), Separator(),
                                 Item(cmdVersion, Say(en, u"バージョン情報(&A)", u"&About"))}));
    LocalizeMenu(menu);
    return menu;
}

namespace {

// Searches depth first and removes the first match only. It returns right after the erase, because
// the erase invalidates the loop's iterator.
bool RemoveItem(std::vector<menu_item_t>& items, std::uint16_t command)
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (!it->separator && it->command == command) {
            items.erase(it);
            return true;
        }
        if (RemoveItem(it->items, command)) return true;
    }
    return false;
}

// Unlike RemoveItem, this matches only items without children, so a popup is never returned for
// its command value. The pointer stays good until the vector that holds the item changes.
menu_item_t* Find(std::vector<menu_item_t>& items, std::uint16_t command)
{
    for (auto& i : items) {
        if (!i.separator && i.items.empty() && i.command == command) return &i;
        if (auto* found = Find(i.items, command)) return found;
    }
    return nullptr;
}

}  // namespace

menu_item_t* FindMenuItem(menu_t& menu, std::uint16_t command) { return Find(menu.popups, command); }

// The system message serves as a pattern for SubstituteText. Returns false and changes nothing
// when the menu lacks the command.
bool SetMenuItemText(menu_t& menu, std::uint16_t command, std::uint32_t message,
                     std::initializer_list<std::u16string_view> arguments)
{
    menu_item_t* item = FindMenuItem(menu, command);
    if (!item) return false;
    item->text = SubstituteText(app::SystemText(message), arguments);
    return true;
}

void LocalizeMenu(menu_t& menu)
{
    // These two commands have no entry in kHelpPages, so HandleWebLinkCommand would not open a
    // page for them.
    RemoveItem(menu.popups, cmdDownloadSalesPage);
    RemoveItem(menu.popups, cmdAddOnPage);
    SetMenuItemText(menu, cmdMakerHomePage, 230, {u"QuillfenWorks", u"(&O)"});
    SetMenuItemText(menu, cmdProductPage, 231, {GetProductTitle(), u"(&P)"});
}

// Built on the first call and kept for the rest of the run, so the language set at that moment
// decides its texts.
menu_t& WindowMenu()
{
    static menu_t menu = LoadMainMenu(MenuResourceSet());
    return menu;
}

// Does nothing while a popup exists; to rebuild it, for another language say, call
// DestroyTopEdgePopup first. The result holds three top items: "Menu" with the four popups inside,
// a separator, and the way back.
void BuildTopEdgePopup()
{
    if (PopupHolder()) return;
    auto popup = std::make_unique<menu_t>();
    // Takes a new tree rather than WindowMenu's, since the loop below moves the popups out of it.
    menu_t copy = LoadMainMenu(MenuResourceSet());
    menu_item_t root = Popup(u"Menu", {});
    for (auto& p : copy.popups) root.items.push_back(std::move(p));
    popup->popups.push_back(std::move(root));
    popup->popups.push_back(Separator());
    popup->popups.push_back(Item(cmdTopEdgeBack, SubstituteText(u"%s(&R)", {app::SystemText(226)})));
    PopupHolder() = std::move(popup);
}

// Pointers obtained from TopEdgePopup or from a search in that menu dangle after this.
void DestroyTopEdgePopup() { PopupHolder().reset(); }
menu_t* TopEdgePopup() { return PopupHolder().get(); }

// Null in full screen while the top-edge popup has not been built; callers must check.
menu_t* ActiveMenuTable() { return windowedMode ? &WindowMenu() : TopEdgePopup(); }

namespace {

#ifndef ROTHMEL_HELP_PAGES
#define ROTHMEL_HELP_PAGES ""
#endif

// The Help entries that open a web page, by the name the build's list gives each one's address.
struct help_page_t {
    std::uint16_t command;
    std::string_view name;
};
constexpr help_page_t kHelpPages[] = {{cmdMakerHomePage, "maker"},     {cmdProductPage, "product"},
                                      {cmdMailOrderShop, "mail-order"}, {cmdDownloadShop1, "download-1"},
                                      {cmdDownloadShop2, "download-2"}, {cmdMakerShop, "shop"}};

const help_page_t* FindHelpPage(std::uint16_t command)
{
    const auto page = std::find_if(std::begin(kHelpPages), std::end(kHelpPages),
                                   [command](const help_page_t& p) { return p.command == command; });
    return page == std::end(kHelpPages) ? nullptr : page;
}

bool IsHelpPageCommand(std::uint16_t command) { return FindHelpPage(command) != nullptr; }

// The page's address in this build's list ("name=address ..."); empty when the build has none, as
// the demo has no shop or web site.
std::u16string HelpPageAddress(std::uint16_t command)
{
    const help_page_t* page = FindHelpPage(command);
    if (page == nullptr) return {};
    std::string_view pages = ROTHMEL_HELP_PAGES;
    while (!pages.empty()) {
        // The last entry has no space behind it, so both the end and the amount removed are capped
        // at the remaining length.
        const std::size_t end = std::min(pages.find(' '), pages.size());
        const std::string_view entry = pages.substr(0, end);
        pages.remove_prefix(std::min(end + 1, pages.size()));
        // The length test keeps the index of the '=' inside the entry, and the '=' test stops
        // "shop" from matching an entry named "shop2".
        if (entry.size() > page->name.size() && entry.starts_with(page->name) && entry[page->name.size()] == '=')
            return win::Utf16FromUtf8(entry.substr(page->name.size() + 1));
    }
    return {};
}

// The File, View, Config and Help popups: the menu bar itself in windowed mode; the top-edge popup
// nests them under "Menu".
std::vector<menu_item_t>* ActivePopups(menu_t& menu)
{
    if (windowedMode) return &menu.popups;
    // The first top item is the "Menu" root that BuildTopEdgePopup puts there.
    return menu.popups.empty() ? nullptr : &menu.popups.front().items;
}
}  // namespace

// Compares addresses, not texts, so the argument must be the element in the active menu itself. A
// copy, a nested slot popup or a popup of the inactive menu gives -1, which ApplyMenuStates takes
// as no popup opening.
int ActivePopupIndex(const menu_item_t& popup)
{
    menu_t* menu = ActiveMenuTable();
    std::vector<menu_item_t>* popups = menu != nullptr ? ActivePopups(*menu) : nullptr;
    if (popups == nullptr) return -1;
    for (std::size_t i = 0; i < popups->size(); ++i) {
        if (&(*popups)[i] == &popup) return static_cast<int>(i);
    }
    return -1;
}

// First sets the text and checks, then enables every direct item of the opening popup, then grays
// what the current state forbids. That order matters, since the blanket step would undo earlier
// decisions. With an index out of range the blanket step is skipped, and only items looked up by
// command change.
void ApplyMenuStates(int popupIndex)
{
    auto& s = ShellServices();
    menu_t* menu = ActiveMenuTable();
    if (!menu) return;
    if (auto* t = FindMenuItem(*menu, cmdToggleScreen))
        t->text = SubstituteText(u"%s\tAlt+Enter", {windowedMode ? app::SystemText(123)
                                                                 : app::SystemText(122)});
    auto check = [&](std::uint16_t c, bool on) {
        if (auto* i = FindMenuItem(*menu, c)) i->checked = on;
    };
    // Keeps enabled and grayed opposite to each other; a command absent from this menu is ignored.
    auto enable = [&](std::uint16_t c, bool on) {
        if (auto* i = FindMenuItem(*menu, c)) {
            i->enabled = on;
            i->grayed = !on;
        }
    };
    const std::int32_t format = mainSettings.CaptureFormat;
    check(cmdFastForward, CallOr(s.script.fast_forward_on, false));
    check(cmdAutoAdvance, CallOr(s.script.auto_advance_on, false));
    check(cmdDisguise, DisguiseActive());
    check(cmdCaptureJpeg, format == 1);
    check(cmdCapturePng, format == 3);
    check(cmdCaptureBmp, format == 0);
    std::vector<menu_item_t>* branches = ActivePopups(*menu);
    if (branches == nullptr) return;
    std::vector<menu_item_t>& popups = *branches;
    menu_item_t* opening = popupIndex >= 0 && popupIndex < int(popups.size()) ? &popups[popupIndex] : nullptr;
    // The File popup's slot items follow the save folder each time it opens.
    if (popupIndex == 0) CallIf(s.menus.update_save_menus);
    // Under a disguise the opening popup is grayed as a whole, then exit and the disguise commands
    // are enabled again so that the player can get out.
    if (DisguiseActive()) {
        if (opening)
            for (auto& i : opening->items) i.enabled = false, i.grayed = true;
        enable(cmdExit, true);
        enable(cmdDisguise, true);
        enable(cmdDisguiseRestore, true);
        return;
    }
    // Reaches only the popup's direct items; slots inside the Load and Save popups keep their own
    // state.
    if (opening)
        for (auto& i : opening->items) i.enabled = true, i.grayed = false;
    const bool busy = CallOr(s.menus.busy, false);
    const bool saveLoadOpen = CallOr(s.menus.save_load_menu_open, false);
    // The size test covers the highest index used, 8. If saving is allowed but the menus are busy,
    // for example, items 1 and 4 are both grayed.
    if (opening && opening == &popups[0] && opening->items.size() > 8) {
        auto& f = opening->items;
        const bool loading = CallOr(s.menus.loading_allowed, false) && !saveLoadOpen && !busy;
        const bool saving = CallOr(s.menus.saving_allowed, false) && !saveLoadOpen && !busy;
        f[0].enabled = loading, f[0].grayed = !loading;
        f[1].enabled = saving, f[1].grayed = !saving;
        const bool quickLoad = loading && CallOr(s.menus.quick_save_exists, false);
        f[3].enabled = quickLoad, f[3].grayed = !quickLoad;
        f[4].enabled = saving, f[4].grayed = !saving;
        const bool title = CallOr(s.menus.title_allowed, false) && !busy;
        f[6].enabled = title, f[6].grayed = !title;
        // The service reports a prohibition, so exit stays enabled when the service is not
        // installed.
        const bool exit = !CallOr(s.menus.quitting_forbidden, false);
        f[8].enabled = exit, f[8].grayed = !exit;
    }
    const bool sceneOk = !busy && !saveLoadOpen;
    enable(cmdBacklog, sceneOk && CallOr(s.script.backlog_allowed, false));
    enable(cmdSystemMenu, CallOr(s.menus.can_open_system_menu, false) && !busy);
    enable(cmdEnvironment, !busy);
    // A running mode keeps its entry enabled even where starting it is not allowed, so that it can
    // still be switched off. The same holds for fast forward below.
    enable(cmdAutoAdvance, CallOr(s.script.auto_advance_on, false) ||
                               (!saveLoadOpen && CallOr(s.script.auto_advance_allowed, false) &&
                                CallOr(s.menus.all_legacy_menus_finished, true)));
    enable(cmdFastForward, CallOr(s.script.fast_forward_on, false) ||
                               (!saveLoadOpen && CallOr(s.script.fast_forward_allowed, false) &&
                                CallOr(s.menus.all_legacy_menus_finished, true)));
    enable(cmdDisguise, CallOr(s.menus.can_toggle_disguise, false));
    if (!windowedMode) enable(cmdToggleScreen, false);
    // The same two conditions that HandleMenuCommand tests before it posts a picture.
    enable(cmdScreenshotPost, app::LauncherSettings().connectNetwork && CallOr(s.launcher.account_logged_in, false));
    for (const help_page_t& page : kHelpPages) enable(page.command, !HelpPageAddress(page.command).empty());
}

// The first value says whether the command was a link at all; false lets FreeCommand try it as a
// slot. A link that may not open, for a disguise, a missing address or a No to the question, still
// counts as handled and goes to default processing.
std::pair<bool, LRESULT> HandleWebLinkCommand(HWND window, std::uint16_t command)
{
    const bool manual = command == cmdManual;
    if (!manual && !IsHelpPageCommand(command)) return {false, 0};
    const std::u16string target = manual ? std::u16string() : HelpPageAddress(command);
    // The manual has no address in the list, so an empty target rules out only the web pages.
    bool open = !DisguiseActive() && (manual || !target.empty());
    if (open && !windowedMode) {
        open = AskLeaveFullScreen(false);
        if (open) _ChangeScreen(0);
    }
    if (!open) return {true, win::DefWindowProc(window, WM_COMMAND, command, 0)};
    if (manual)
        app::OpenManual(window);
    else
        win::ShellOpen(target);
    return {true, 0};
}

// Cases in this switch work under a disguise too; everything else is stopped at the check below
// it. A command that must stay out of reach during a disguise belongs in FreeCommand.
LRESULT HandleMenuCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    auto& s = ShellServices();
    const std::uint16_t command = LOWORD(wParam);
    switch (command) {
    case cmdExit:
        // Set before the message is sent, because SendMessage runs the close handling before it
        // returns.
        closeRequested = 1;
        win::SendMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case cmdScreenshot:
    case cmdScreenshotPost: {
        PlaySe("se005");
        std::u16string chosen;
        bool saved = SaveScreenshot(nullptr, &chosen);
        // The picture is saved for both commands. Posting also needs a successful save, the
        // network setting and a logged-in account; otherwise the command ends as a plain
        // screenshot.
        if (command == cmdScreenshotPost && saved && app::LauncherSettings().connectNetwork &&
            CallOr(s.launcher.account_logged_in, false)) {
            EnableDialogBox(true);
            CallIf(s.launcher.post_screenshot, chosen);
            EnableDialogBox(false);
        }
        return 0;
    }
    case cmdCaptureJpeg: StoreCaptureFormat(1); return 0;
    case cmdCapturePng: StoreCaptureFormat(3); return 0;
    case cmdCaptureBmp: StoreCaptureFormat(0); return 0;
    case cmdSupportMail:
        if (!windowedMode) {
            if (!AskLeaveFullScreen(true)) return win::DefWindowProc(window, WM_COMMAND, wParam, lParam);
            ToggleScreenMode();
        }
        SendSupportMail(window);
        return win::DefWindowProc(window, WM_COMMAND, wParam, lParam);
    case cmdDisguise: ToggleDisguiseCommand(window); return 0;
    case cmdDisguiseRestore:
        // Only ever leaves the disguise, while cmdDisguise switches it either way.
        if (DisguiseActive()) ToggleDisguiseCommand(window);
        return 0;
    case cmdRestartScripts: CallIf(s.script.restart_scripts); return 0;
    case cmdOpenTopEdgePopup:
        if (ActiveMenuTable() != nullptr) {
            PlaySe("se001");
            POINT at{};
            // The menu service gets the cursor in client coordinates; if either call fails, the
            // menu does not open.
            if (win::GetCursorPos(at) && win::ScreenToClient(window, at)) CallIf(s.menus.open_window_menu, at);
        }
        return win::DefWindowProc(window, WM_COMMAND, wParam, lParam);
    case cmdTopEdgeBack: PlaySe("se002"); return win::DefWindowProc(window, WM_COMMAND, wParam, lParam);
    case cmdBattleTexts: BattleTextsCommand(window); return 0;
    default: break;
    }
    if (DisguiseActive()) return win::DefWindowProc(window, WM_COMMAND, wParam, lParam);
    return FreeCommand(window, wParam, lParam);
}

// Built once and kept for the whole run, so the main loop can hold the reference. Keys count from
// F1: F1 + 3 is F4, which alone toggles auto advance and with Alt exits, and F1 + 11 is F12. The
// menu texts name the same keys after their tabs, so change both together.
const win::accelerator_table_t& MainAccelerators()
{
    using namespace rothmel::win;
    static const accelerator_table_t table = {
        {FVIRTKEY, vk::F1, cmdDisguise},
        {FVIRTKEY, vk::F1 + 2, cmdFastForward},
        {FVIRTKEY, vk::F1 + 3, cmdAutoAdvance},
        {FVIRTKEY, vk::F1 + 4, cmdBacklog},
        {FVIRTKEY, vk::F1 + 5, cmdSystemMenu},
        {FVIRTKEY, vk::F1 + 6, 41011},
        {FVIRTKEY, vk::F1 + 7, 41012},
        {FVIRTKEY, vk::F1 + 8, 41013},
        {FVIRTKEY, vk::F1 + 9, 41014},
        {FVIRTKEY, vk::F1 + 10, 41015},
        {FVIRTKEY, vk::F1 + 11, cmdScreenshot},
        {FVIRTKEY | FCONTROL, vk::F1 + 11, cmdScreenshotPost},
        {FVIRTKEY | FALT, vk::F1 + 3, cmdExit},
        {FVIRTKEY | FALT, vk::RETURN, cmdToggleScreen},
        {FVIRTKEY | FSHIFT, 'I', cmdFpsOverlay},
    };
    return table;
}
