/*
 * Answers questions about the open menus by searching the one shared toplevel stack from the top
 * down, and opens menus by pushing onto it. Nothing is cached, so each answer reflects the stack
 * at the moment of the call. The script's entry points check for an open screen first; the system
 * menu's own entries push without asking.
 */
#include "system/menus/menu_entry_points.h"

#include <algorithm>
#include <memory>

#include "script/scene/scene_state.h"
#include "system/menus/messagebox.h"
#include "system/menus/save_load_menu.h"
#include "system/menus/system_flag_numbers.h"
#include "system/menus/system_menu.h"

namespace rothmel::sysmenu {
namespace {

// The dynamic_cast also matches derived classes, so the import screen counts as a
// save_load_menu_t.
template <class Menu>
bool AnyOnStack()
{
    const auto& stack = ToplevelMenuStack();
    return std::any_of(stack.rbegin(), stack.rend(),
                       [](const toplevel_menu_ptr& menu) { return dynamic_cast<Menu*>(menu.get()) != nullptr; });
}

template <class Predicate>
bool AnyMenu(Predicate predicate)
{
    const auto& stack = ToplevelMenuStack();
    return std::any_of(stack.rbegin(), stack.rend(), [&](const toplevel_menu_ptr& menu) { return predicate(*menu); });
}

// The last two arguments are the initial page and the last normal page.
void PushSaveLoadMenu(bool switchAllowed, int mode, bool option)
{
    PushToplevelMenu(MakeSaveLoadMenu(switchAllowed, CurrentLanguageCode(), true, mode, option, -1, 0));
}

}  // namespace

bool OpenSaveMenu(bool systemFlag, bool option)
{
    if (IsActiveSaveLoadMenuOpen()) return false;
    PushSaveLoadMenu(!systemFlag, kSaveMode, option);
    return true;
}

bool OpenLoadMenu(bool systemFlag)
{
    if (IsActiveSaveLoadMenuOpen()) return false;
    PushSaveLoadMenu(!systemFlag, kLoadMode, false);
    return true;
}

void OpenSaveMenuFromSystemMenu() { PushSaveLoadMenu(true, kSaveMode, false); }

void OpenLoadMenuFromSystemMenu() { PushSaveLoadMenu(true, kLoadMode, false); }

bool IsSaveLoadMenuOpen() { return AnyOnStack<save_load_menu_t>(); }

// A save or load screen whose toplevel_flag is set does not count here, though IsSaveLoadMenuOpen
// counts it.
bool IsActiveSaveLoadMenuOpen()
{
    return AnyMenu([](toplevel_menu_t& menu) {
        return dynamic_cast<save_load_menu_t*>(&menu) != nullptr && !menu.toplevel_flag();
    });
}

bool IsSystemMenuOpen() { return AnyOnStack<system_menu_t>(); }

bool IsQuitQuestionOpen() { return AnyOnStack<end_messagebox_t>(); }

bool IsFlaggedMenuOpen()
{
    return AnyMenu([](toplevel_menu_t& menu) { return menu.toplevel_flag(); });
}

bool IsMessageBoxOpen() { return AnyOnStack<messagebox_t>(); }

bool CanOpenSystemMenu()
{
    if (IsSaveLoadMenuOpen()) return false;
    // With a system menu already open, the forbidding flag is not asked; only another flagged menu
    // makes the answer false.
    if (IsSystemMenuOpen()) {
        return !AnyMenu([](toplevel_menu_t& menu) {
            return dynamic_cast<system_menu_t*>(&menu) == nullptr && menu.toplevel_flag();
        });
    }
    return GetSystemFlag(kSystemMenuForbiddenFlag) == 0;
}

// Refuses only a second system menu. The forbidding flag is not checked here, so a caller that
// must respect it asks CanOpenSystemMenu first, as ToggleSystemMenu does.
bool OpenSystemMenu()
{
    if (IsSystemMenuOpen()) return false;
    PushToplevelMenu(std::make_shared<system_menu_t>());
    return true;
}

bool CloseSystemMenus(int result)
{
    bool closed = false;
    // Closing may open or close other menus: look the next one up afresh each time.
    for (;;) {
        auto& stack = ToplevelMenuStack();
        const auto found = std::find_if(stack.rbegin(), stack.rend(), [](const toplevel_menu_ptr& menu) {
            return dynamic_cast<system_menu_t*>(menu.get()) != nullptr;
        });
        if (found == stack.rend()) return closed;
        // A copy of the pointer, not a reference into the stack, keeps the menu alive while close
        // changes the stack.
        const toplevel_menu_ptr menu = *found;
        menu->close(result);
        closed = true;
    }
}

bool ToggleSystemMenu(int result)
{
    // Closing comes first and is not subject to CanOpenSystemMenu, so an open system menu can be
    // closed even while the flag forbids opening one.
    if (IsSystemMenuOpen()) return CloseSystemMenus(result);
    if (CanOpenSystemMenu()) return OpenSystemMenu();
    return false;
}

void CloseAllToplevelMenus()
{
    auto& stack = ToplevelMenuStack();
    while (!stack.empty()) {
        // Holding the menu keeps it alive through close, so the comparison below cannot mistake a
        // new menu at a reused address for it.
        const toplevel_menu_ptr top = stack.back();
        top->close(1);
        // A menu that would not leave is taken off so that the loop ends.
        if (!stack.empty() && stack.back() == top) stack.pop_back();
    }
}

}  // namespace rothmel::sysmenu
