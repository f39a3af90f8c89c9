// The process behind every system menu: "SystemMenu" exists exactly while a top-level menu (or a
// handler registration) holds it. It freezes and dims the game, draws a blurred picture of it
// and hands every window message and the per-frame update (1104) to the menus' handlers, newest
// first; the game beneath runs only while they all let it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/process.h"
#include "system/menus/game_freeze.h"
#include "system/menus/menu_background.h"

namespace rothmel::sysmenu {

// Messages of the menus' own.
inline constexpr UINT kMenusClosedMessage = 1046;    // WM_USER+22: after the system menus closed
inline constexpr UINT kFrameUpdateMessage = 1104;    // WM_USER+80: lParam points at the frame time
inline constexpr UINT kModeSwitchedMessage = 1109;   // WM_USER+85
inline constexpr UINT kNativeBoxMessage = 1110;      // WM_USER+86: a system message box returned

using message_handler_t = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
// Destroying the handle removes the handler.
using handler_handle_t = std::shared_ptr<void>;

class toplevel_t : public CProcess, public std::enable_shared_from_this<toplevel_t> {
public:
    toplevel_t();
    ~toplevel_t() override;

    // Hands the frame update (1104) to the handlers; nonzero lets the process below run.
    std::int32_t Update(double delta) override;
    std::int32_t Draw() override;
    std::int32_t OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Newest handler first; the first false stops the walk and the result is false.
    bool DispatchToHandlers(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    handler_handle_t AddHandler(message_handler_t handler);

    bool has_background() const { return !background_.empty(); }
    bool showing_game() const { return showing_game_; }

private:
    void RemoveHandler(int key);
    // The process just below this one, or null.
    CProcess* ProcessBelow() const;

    int next_key_ = 0;
    std::map<int, message_handler_t> handlers_;
    menu_background_t background_;
    std::optional<game_freeze_t> freeze_;
    bool repost_pending_ = false;
    bool showing_game_ = false;
};

// The one top-level process, made when none exists.
std::shared_ptr<toplevel_t> GetToplevel();
// The process while it exists, else null; never makes one.
std::shared_ptr<toplevel_t> ExistingToplevel();

// While the last live entry exists, the game is drawn instead of the menus (menus that let the
// player look at the screen add one).
std::vector<std::weak_ptr<void>>& ToplevelPeekList();

}  // namespace rothmel::sysmenu
