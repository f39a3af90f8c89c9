// Process bodies that run a core under the process scheduler: a body is the scheduler's process
// and turns its update, draw and message calls into the core's frame, draw and message steps; a
// handle, one per kind, owns the body and decides what happens when the core says it is done.
// The camp runs at once and ends when its core is no longer busy; the battle waits above the
// story scene between runs.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "app/process.h"
#include "framework/core.h"
#include "framework/noncopyable.h"

namespace rothmel::process {
namespace common {

class process_t : public noncopyable {
public:
    class body_t;

    explicit process_t(const char* name) : name(name) {}
    virtual ~process_t();

    // Called by the body when its core's draw step reports that it is no longer busy.
    virtual bool on_done() = 0;
    // Puts the body directly above the topmost "Script" process and ends a running battle run.
    void settle();

    const char* name;
    body_t* body = nullptr;
    std::uint8_t running = 0;
};

class process_t::body_t : public CProcess {
public:
    body_t(process_t* owner, std::shared_ptr<core::core_t> core);
    ~body_t() override;

    std::int32_t Update(double delta) override;
    std::int32_t Draw() override;
    std::int32_t OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    process_t* owner;
    std::shared_ptr<core::core_t> core;
    std::int32_t state = 0;
    std::uint8_t halted = 0;
    core::core_t* core_ptr;
    core::stepping::core_t* stepping_core = nullptr;
};

// Raises the body to the top and starts a run unless one runs.
void start_run(process_t& handle);

template <class System>
class process_ex : public process_t {
public:
    using process_t::process_t;
    System* system() const { return body ? static_cast<System*>(body->core_ptr) : nullptr; }
};

}  // namespace common

namespace immediate {

// Releases the body once its core is done.
template <class System>
class process_t final : public common::process_ex<System> {
public:
    using common::process_ex<System>::process_ex;
    bool on_done() override
    {
        if (this->body != nullptr) this->body->Release();
        return false;
    }
};

}  // namespace immediate

namespace stepping {

// Keeps the body between runs: when a run is done the body settles above the story scene.
template <class System>
class process_t final : public common::process_ex<System> {
public:
    using common::process_ex<System>::process_ex;
    bool on_done() override
    {
        this->settle();
        return true;
    }
    // Brings the body to the top and starts a run (activating the core) unless one runs.
    void run() { common::start_run(*this); }
};

}  // namespace stepping

// The body that runs the current core: the newest one the process adapters made, or null. It holds
// no reference of its own; a body that dies clears it when it is the current one.
extern common::process_t::body_t* current_core_body;
// The store's reset: releases one reference of the current body, which dies at count 0.
void ReleaseCurrentCoreBody();

immediate::process_t<core::core_t>& CampProcess();
stepping::process_t<core::stepping::core_t>& BattleProcess();

using core_factory_t = std::function<std::shared_ptr<core::core_t>()>;
using stepping_factory_t = std::function<std::shared_ptr<core::stepping::core_t>()>;

// 1 when the body was made (the new top process, running), -1 when the handle has one already.
std::int32_t StartImmediateProcess(immediate::process_t<core::core_t>& handle, const core_factory_t& factory);
std::int32_t StartCampProcess(const core_factory_t& factory);
// 1 when the body was made (idle, settled above "Script"), -1 when the battle has one already.
std::int32_t StartBattleProcess(const stepping_factory_t& factory);

}  // namespace rothmel::process
