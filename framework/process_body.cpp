/*
 * Connects cores to the process scheduler through a pair of objects that point at each other: a
 * handle and its body. Scheduler calls enter the body, which forwards them to its core; when a
 * draw reports the core done, the handle decides whether the body goes or settles for another run.
 * Either side may die first, so each destructor clears the other's pointer.
 */
#include "framework/process_body.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace rothmel::process {

common::process_t::body_t* current_core_body = nullptr;

void ReleaseCurrentCoreBody()
{
    if (current_core_body != nullptr) current_core_body->Release();
}

namespace common {

process_t::~process_t()
{
    if (body != nullptr) body->owner = nullptr;
}

void process_t::settle()
{
    if (body == nullptr) return;
    auto& list = ProcessList();
    // The back of the list is the top. With [Script, A, B, body] the walk collects B, A; raising
    // them in reverse gives [Script, body, A, B], their own order kept. They are collected first
    // because raising reorders the list being walked.
    if (!list.empty() && list.back() == body && list.size() >= 2) {
        std::vector<CProcess*> between;
        for (std::size_t i = list.size() - 1; i-- > 0;) {
            if (list[i]->Name() == "Script") break;
            between.push_back(list[i]);
        }
        for (auto it = between.rbegin(); it != between.rend(); ++it) BringProcessToTop(*it);
    }
    if (running != 0) {
        running = 0;
        body->state = 0;
        body->halted = 0;
        body->updateEnabled = 0;
        if (body->stepping_core != nullptr) body->stepping_core->deactivate();
    }
}

void start_run(process_t& handle)
{
    process_t::body_t* body = handle.body;
    if (body == nullptr) return;
    BringProcessToTop(body);
    if (handle.running != 0) return;
    handle.running = 1;
    body->state = 1;
    body->halted = 0;
    body->updateEnabled = 1;
    if (body->stepping_core != nullptr) body->stepping_core->activate();
}

// core_ptr reads this->core because the parameter is empty after the move; core is declared before
// core_ptr, so it is already set.
process_t::body_t::body_t(process_t* owner, std::shared_ptr<core::core_t> core)
    : CProcess(owner->name), owner(owner), core(std::move(core)), core_ptr(this->core.get())
{
    current_core_body = this;
}

process_t::body_t::~body_t()
{
    if (current_core_body == this) current_core_body = nullptr;
    if (owner != nullptr && owner->body == this) owner->body = nullptr;
    core.reset();
}

std::int32_t process_t::body_t::Update(double delta)
{
    core_ptr->step(this, halted != 0, delta);
    return 1;
}

std::int32_t process_t::body_t::Draw()
{
    if (core_ptr->draw(this)) return 1;
    // on_done may release this body, so the handle is copied first and no member is touched after
    // the call.
    process_t* handle = owner;
    return handle != nullptr && handle->on_done() ? 1 : 0;
}

std::int32_t process_t::body_t::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    return core_ptr->on_message(window, message, wParam) ? 1 : 0;
}

}  // namespace common

immediate::process_t<core::core_t>& CampProcess()
{
    static immediate::process_t<core::core_t> handle("Camp");
    return handle;
}

stepping::process_t<core::stepping::core_t>& BattleProcess()
{
    static stepping::process_t<core::stepping::core_t> handle("Battle");
    return handle;
}

std::int32_t StartCampProcess(const core_factory_t& factory)
{
    return StartImmediateProcess(CampProcess(), factory);
}

std::int32_t StartImmediateProcess(immediate::process_t<core::core_t>& handle, const core_factory_t& factory)
{
    if (handle.body != nullptr) return -1;
    auto* body = new common::process_t::body_t(&handle, factory());
    body->updateEnabled = 1;
    body->drawEnabled = 1;
    body->state = 1;
    body->halted = 0;
    handle.body = body;
    return 1;
}

std::int32_t StartBattleProcess(const stepping_factory_t& factory)
{
    auto& handle = BattleProcess();
    if (handle.body != nullptr) return -1;
    std::shared_ptr<core::stepping::core_t> core = factory();
    auto* body = new common::process_t::body_t(&handle, core);
    body->stepping_core = core.get();
    body->updateEnabled = 0;
    body->drawEnabled = 0;
    body->state = 0;
    body->halted = 0;
    handle.body = body;
    // Must follow the assignment of handle.body, since settle returns at once without a body.
    handle.settle();
    return 1;
}

}  // namespace rothmel::process
