#include "system/disguise/disguise_services.h"

#include <cstdlib>

#include "app/shell_services.h"
#include "system/disguise/disguise.h"
#include "system/disguise/memo_editor.h"

namespace rothmel::disguise {
namespace {

disguise_t* Current() { return CurrentDisguise(); }

// A memo the editor could not write gets one more try as the program ends.
void WriteMemoAtExit() { WritePendingMemo(); }

}  // namespace

void InstallDisguiseServices(app::menu_services_t& menus)
{
    menus.disguise_active = [] { return Current() != nullptr; };
    menus.disguise_filter = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        disguise_t* current = Current();
        return current ? current->OnWindowMessage(window, message, wParam, lParam) : 1;
    };
    // 1 keeps the program running, 0 quits at once without the ordinary question.
    menus.disguise_close = [] {
        disguise_t* current = Current();
        return current ? current->ConfirmQuit(nullptr, nullptr, 0) : 0;
    };
    menus.disguise_present = [] {
        disguise_t* current = Current();
        return current ? current->Draw() : true;
    };
    menus.disguise_relayout = [] {
        if (disguise_t* current = Current()) current->OnWindowRefit();
    };
    menus.disguise_show_command = [] {
        disguise_t* shown = Current() ? Current() : PendingDisguise();
        return shown ? shown->AdjustShowCommand(SW_SHOWMINIMIZED) : SW_SHOWMINIMIZED;
    };
    menus.can_toggle_disguise = IsDisguiseAvailable;
    menus.toggle_disguise = [] { ToggleDisguise(); };
    std::atexit(WriteMemoAtExit);
}

}  // namespace rothmel::disguise
