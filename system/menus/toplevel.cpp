#include "system/menus/toplevel.h"

#include <algorithm>
#include <limits>

#include "app/main_window.h"
#include "platform/win/window_system.h"
#include "system/menus/message_drain.h"

namespace rothmel::sysmenu {
namespace {

std::weak_ptr<toplevel_t>& Instance()
{
    static std::weak_ptr<toplevel_t> instance;
    return instance;
}

// Pops expired entries from the end; true when a live one remains.
bool PeekWanted()
{
    auto& list = ToplevelPeekList();
    while (!list.empty() && list.back().expired()) list.pop_back();
    return !list.empty();
}

}  // namespace

toplevel_t::toplevel_t() : CProcess("SystemMenu")
{
    // The process lives exactly as long as its menus: a scene reset, which releases every
    // process, must not end it under a menu that is still answering.
    refCount = std::numeric_limits<std::int32_t>::max() / 2;
    background_.Capture();
    freeze_.emplace();
    ResyncInput();
    DrainKeyMessages();
    DrainMouseMessages();
}

toplevel_t::~toplevel_t()
{
    freeze_.reset();
    if (repost_pending_ && mainWindow != nullptr) win::PostMessage(mainWindow, kMenusClosedMessage, 0, 0);
}

std::int32_t toplevel_t::Update(double delta)
{
    return DispatchToHandlers(mainWindow, kFrameUpdateMessage, 0, reinterpret_cast<LPARAM>(&delta)) ? 1 : 0;
}

CProcess* toplevel_t::ProcessBelow() const
{
    const auto& list = ProcessList();
    const auto found = std::find(list.begin(), list.end(), this);
    return found == list.end() || found == list.begin() ? nullptr : *(found - 1);
}

std::int32_t toplevel_t::Draw()
{
    if (PeekWanted()) {
        showing_game_ = true;
        CProcess* below = ProcessBelow();
        return below != nullptr ? below->Draw() : 1;
    }
    if (showing_game_) {
        showing_game_ = false;
        if (CProcess* below = ProcessBelow()) below->Draw();
        background_.Capture();
    }
    background_.Draw();
    return 1;
}

std::int32_t toplevel_t::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kMenusClosedMessage) repost_pending_ = true;
    return DispatchToHandlers(window, message, wParam, lParam) ? 1 : 0;
}

bool toplevel_t::DispatchToHandlers(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may add or remove handlers: walk by key, looking each next one up afresh.
    for (auto it = handlers_.begin(); it != handlers_.end();) {
        const int key = it->first;
        const message_handler_t handler = it->second;
        if (handler && !handler(window, message, wParam, lParam)) return false;
        it = handlers_.upper_bound(key);
    }
    return true;
}

handler_handle_t toplevel_t::AddHandler(message_handler_t handler)
{
    const int key = --next_key_;
    handlers_.emplace(key, std::move(handler));
    // The handle keeps the process: it lives while any menu or handle does.
    return std::shared_ptr<void>(nullptr, [self = shared_from_this(), key](void*) { self->RemoveHandler(key); });
}

void toplevel_t::RemoveHandler(int key) { handlers_.erase(key); }

std::shared_ptr<toplevel_t> GetToplevel()
{
    if (auto existing = Instance().lock()) return existing;
    auto made = std::make_shared<toplevel_t>();
    Instance() = made;
    return made;
}

std::shared_ptr<toplevel_t> ExistingToplevel() { return Instance().lock(); }

std::vector<std::weak_ptr<void>>& ToplevelPeekList()
{
    static std::vector<std::weak_ptr<void>> list;
    return list;
}

}  // namespace rothmel::sysmenu
