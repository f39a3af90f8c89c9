// The base of every system menu: it holds the top-level process and the shared caller, owns a
// root grid widget of the menu toolkit and sits on the one menu stack while open. The caller
// lives while any menu does; its start and end are told to the top-level listeners, and at its
// end it writes the script variables the menus asked for.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/menus/toplevel.h"
#include "ui/grid_menu.h"

namespace rothmel::sysmenu {

// Assigns a script variable when the menus close.
class variable_writer_t {
public:
    variable_writer_t(std::string name, std::int32_t value) : name(std::move(name)), value(value) {}
    std::string name;
    std::int32_t value;
};

class caller_t {
public:
    caller_t();
    ~caller_t();
    caller_t(const caller_t&) = delete;
    caller_t& operator=(const caller_t&) = delete;

    bool closed = false;
    std::vector<std::shared_ptr<void>> queue;
    std::vector<std::shared_ptr<variable_writer_t>> writers;
};

// The caller, made (and the listeners told) when none exists.
std::shared_ptr<caller_t> GetCaller();
// Marks the living caller finished; nothing when none lives.
void SetCallerClosed();
bool CallerAlive();

class toplevel_menu_t : public std::enable_shared_from_this<toplevel_menu_t> {
public:
    // flag: the menu belongs to the system menu (the system menu and what it opens pass it on).
    explicit toplevel_menu_t(bool flag);
    virtual ~toplevel_menu_t();
    toplevel_menu_t(const toplevel_menu_t&) = delete;
    toplevel_menu_t& operator=(const toplevel_menu_t&) = delete;

    // Stores the result and takes the menu off the stack; the stack's reference was usually the
    // last, so nothing of the menu may be touched afterwards.
    virtual void close(int result);
    virtual void on_menu_action(menu2::CMenu2& root, bool decided, const menu2::GridT* cell, bool flag) = 0;
    // Called once the menu is on the stack.
    virtual void on_pushed() {}

    bool toplevel_flag() const { return flag_; }
    menu2::CMenu2& root() { return *root_; }
    int text_size() const { return text_size_; }

protected:
    // Sizes the root to its items and centres it on the screen.
    void LayOut();

    std::shared_ptr<caller_t> caller_;
    bool flag_;
    int text_size_;
    std::shared_ptr<toplevel_t> toplevel_;
    std::shared_ptr<menu2::CMenu2> root_;
    int close_result_ = 0;
};

// A menu that also sees every window message and frame update first.
class toplevel_menu_ex : public toplevel_menu_t {
public:
    explicit toplevel_menu_ex(bool flag) : toplevel_menu_t(flag) {}
    ~toplevel_menu_ex() override;
    void on_pushed() override;
    // False stops the message (and, for 1104, the game beneath).
    virtual bool on_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    handler_handle_t handler_;
};

using toplevel_menu_ptr = std::shared_ptr<toplevel_menu_t>;

// Newest at the back; a nonzero size means a system menu is open.
std::deque<toplevel_menu_ptr>& ToplevelMenuStack();
void PushToplevelMenu(toplevel_menu_ptr menu);

// Menu rows: a command row carries its command id; a text row none.
inline constexpr D3DCOLOR kDisabledCommandColour = 0xFF7F7F7F;
inline constexpr std::uint32_t kCommandStyle = menu2::CMenu2Item::kCentre;
menu2::CMenu2Item CommandItem(const std::u16string& text, D3DCOLOR colour, std::int32_t command);
menu2::CMenu2Item TextItem(const std::u16string& text, D3DCOLOR colour);
// The command of a command row; nothing for a text row or no row.
std::optional<std::int32_t> CommandOf(const menu2::CMenu2Item* item);

}  // namespace rothmel::sysmenu
