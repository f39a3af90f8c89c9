#include "ui/menu_services.h"

#include <optional>

#include "ui/balloon.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_input.h"
#include "ui/menus_stage.h"
#include "ui/widget_step.h"
#include "ui/widgets.h"
#include "ui/window_menu_popup.h"
#include "app/main_window.h"
#include "platform/win/window_system.h"

namespace rothmel::ui {
namespace {

constexpr UINT kDestroyMessage = 0x0002;
constexpr UINT kMouseMoveMessage = 0x0200;

// A move reported outside the client area is the pointer leaving the window (the leave event
// carries its last position); without a window only negative positions are known to be outside.
bool InGameArea(POINT pointer)
{
    RECT client{};
    if (pointer.x < 0 || pointer.y < 0) return false;
    return mainWindow == nullptr || !win::GetClientRect(mainWindow, client) ||
           (pointer.x < client.right && pointer.y < client.bottom);
}

// Mouse moves note the pointer and update the hover; the window's end lets go of the shared frame pictures. Nothing is
// consumed: the message goes on to the others.
bool OnWindowMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (message == kMouseMoveMessage) {
        const POINT pointer{static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
        if (!InGameArea(pointer)) {
            frame_menu::ForgetPointer();
            return false;
        }
        // A move to where the pointer is already noted is the menus' own warp coming back: the
        // cursor it was sent to may have moved on since, by keys.
        const std::optional<POINT> last = frame_menu::LastPointer();
        if (last && last->x == pointer.x && last->y == pointer.y) return false;
        frame_menu::NotePointer(pointer);
        if (!WindowMenuPointerMoved(pointer) && !frame_menu::CMenu::Menus().empty()) frame_menu::UpdateMenuHover(pointer);
    } else if (message == kDestroyMessage) {
        frame_menu::SetDefaultFrameImages(nullptr);
    }
    return false;
}

}  // namespace

void InstallMenuServices(app::menu_services_t& menus)
{
    menus.legacy_menu_hook = OnWindowMessage;
    // The window menu holds the game still: the game's menus see no keys and no pointer while it
    // is open, and it lies over them.
    menus.advance_menus = [](double delta) {
        CollectClosedWindowMenus();
        frame_menu::InputStep(delta, frame_menu::ReadFrameMenuInput());
        menu2::InputStep(delta, WindowMenuOpen() ? menu2::widget_input_t{} : menu2::ReadWidgetInput());
    };
    menus.draw_menus = [] {
        frame_menu::DrawAllMenus([](const frame_menu::CMenu& menu) { return !IsWindowMenuLevel(menu); });
        menu2::DrawStep();
        frame_menu::DrawAllMenus(IsWindowMenuLevel);
        menu2::CWidgets::Instance().AdvanceFrameNumber();
    };
    menus.clear_widget_drawn_bits = menu2::CBalloon::ClearDrawnMarks;
    menus.draw_leftover_widgets = menu2::CBalloon::DrawAll;
    menus.load_frame_pictures = [](const std::u16string& path) { frame_menu::SetDefaultFrameImages(path.c_str()); };
    menus.all_legacy_menus_finished = frame_menu::CMenu::AllFinished;
    menus.open_window_menu = [](POINT at) {
        if (menu_t* table = ActiveMenuTable()) OpenWindowMenu(*table, frame_menu::LastPointer().value_or(at), mainWindow);
    };
    menus.window_menu_open = WindowMenuOpen;
    RegisterMenusStage();
}

}  // namespace rothmel::ui
