#include "system/menus/toplevel_menu.h"

#include <algorithm>
#include <cmath>

#include "app/main_window.h"
#include "app/startup.h"
#include "script/host/script_variables.h"
#include "system/menus/message_drain.h"
#include "system/menus/toplevel_listeners.h"
#include "ui/widgets.h"

namespace rothmel::sysmenu {
namespace {

std::weak_ptr<caller_t>& CallerInstance()
{
    static std::weak_ptr<caller_t> caller;
    return caller;
}

// A value that marks a command row's data apart from any other.
struct command_t {
    std::int32_t id;
};

int TextSize() { return std::max(10, static_cast<int>(std::lround(uiScale * 1.25 * 20))); }

}  // namespace

caller_t::caller_t() = default;

caller_t::~caller_t()
{
    NotifyToplevelListeners(false, closed);
    for (const auto& writer : writers) SetVar(writer->name.c_str(), writer->value);
}

std::shared_ptr<caller_t> GetCaller()
{
    if (auto existing = CallerInstance().lock()) return existing;
    auto made = std::make_shared<caller_t>();
    CallerInstance() = made;
    NotifyToplevelListeners(true, false);
    return made;
}

void SetCallerClosed()
{
    if (const auto caller = CallerInstance().lock()) caller->closed = true;
}

bool CallerAlive() { return !CallerInstance().expired(); }

toplevel_menu_t::toplevel_menu_t(bool flag)
    : caller_(GetCaller()), flag_(flag), text_size_(TextSize()), toplevel_(GetToplevel())
{
    root_ = menu2::CMenu2::Create({0, 0}, {menu2::AutoMarker(), menu2::AutoMarker()});
    root_->SetColumnCount(1);
    root_->SetCurrentColumn(0);
    root_->SetFontSize(text_size_);
    root_->SetWrap(false, true);
    root_->cancel_without_cell = true;
    // Raw this: the root dies with the menu; the hold keeps the menu through its own close.
    root_->on_select = [this](menu2::CMenu2& menu, bool decided, const menu2::GridT* cell, bool byMouse) {
        const auto keep = weak_from_this().lock();
        if (!keep) return;
        ResyncInput();
        DrainKeyMessages();
        DrainMouseMessages();
        on_menu_action(menu, decided, cell, byMouse);
    };
    menu2::CWidgets::Instance().NewPriority(root_.get());
}

toplevel_menu_t::~toplevel_menu_t()
{
    if (close_result_ != 0 && caller_) caller_->closed = true;
    root_.reset();
    toplevel_.reset();
    caller_.reset();
}

void toplevel_menu_t::close(int result)
{
    close_result_ = result;
    auto& stack = ToplevelMenuStack();
    const auto found = std::find_if(stack.begin(), stack.end(), [this](const toplevel_menu_ptr& menu) { return menu.get() == this; });
    if (found == stack.end()) return;
    // Out of the stack first: the menu's end may open or close others.
    const toplevel_menu_ptr last = std::move(*found);
    stack.erase(found);
}

void toplevel_menu_t::LayOut()
{
    const float row = static_cast<float>(text_size_) * 1.6f;
    root_->SetCellSize(0, row);
    root_->SetViewSize({menu2::AutoMarker(), menu2::AutoMarker()});
    root_->AutoSize();
    const float width = static_cast<float>(screenWidth);
    const float height = static_cast<float>(screenHeight);
    // The automatic height counts the font's line, shorter than the cell each row is drawn in: the
    // view takes every row's cell, so no row of a box or menu hides behind a scroll bar.
    D3DXVECTOR2 size = root_->view_size();
    size.y = std::min(height, std::max(size.y, std::ceil(row * static_cast<float>(root_->GetRowCount()))));
    root_->SetViewSize(size);
    root_->SetPosition({std::round((width - size.x) / 2), std::round((height - size.y) / 2)});
}

toplevel_menu_ex::~toplevel_menu_ex() { handler_.reset(); }

void toplevel_menu_ex::on_pushed()
{
    if (handler_) return;
    std::weak_ptr<toplevel_menu_t> weak = weak_from_this();
    handler_ = toplevel_->AddHandler([weak](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const auto menu = weak.lock();
        return !menu || static_cast<toplevel_menu_ex&>(*menu).on_message(window, message, wParam, lParam);
    });
}

std::deque<toplevel_menu_ptr>& ToplevelMenuStack()
{
    static std::deque<toplevel_menu_ptr> stack;
    return stack;
}

void PushToplevelMenu(toplevel_menu_ptr menu)
{
    toplevel_menu_t& pushed = *menu;
    ToplevelMenuStack().push_back(std::move(menu));
    pushed.on_pushed();
}

menu2::CMenu2Item CommandItem(const std::u16string& text, D3DCOLOR colour, std::int32_t command)
{
    menu2::CMenu2Item item(kCommandStyle, text, colour, any::CAny::Record(command_t{command}));
    item.SetShadowColour(menu2::CMenu2Item::Shade(colour));
    return item;
}

menu2::CMenu2Item TextItem(const std::u16string& text, D3DCOLOR colour)
{
    menu2::CMenu2Item item(kCommandStyle | menu2::CMenu2Item::kSkip | menu2::CMenu2Item::kRefusesDecide, text, colour);
    item.SetShadowColour(menu2::CMenu2Item::Shade(colour));
    return item;
}

std::optional<std::int32_t> CommandOf(const menu2::CMenu2Item* item)
{
    if (item == nullptr) return std::nullopt;
    const command_t* command = item->data.RecordAs<command_t>();
    if (command == nullptr) return std::nullopt;
    return command->id;
}

}  // namespace rothmel::sysmenu
