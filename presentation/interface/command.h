// The presentation's commands: driver nodes that the facade builds and the battle orders chain.
// Moment commands act when their chain reaches them and finish at once; sustained ones attach
// their advance facet to the battle core while they run. Commands bound to a unit find its actor
// when they start and skip their work when it has none.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/driver.h"
#include "framework/frame.h"
#include "framework/node_families.h"

namespace rothmel::Interface {

class implement_t;
class actor_t;

using unit_id_t = std::int32_t;

// The time the commands of this frame may spend: nothing while the core's time does not run.
struct step_time_t {
    double dt = 0.0;
    bool runs = false;
    bool runs_on_top = false;
};
// Inline: every running command asks for it at every advance.
inline step_time_t step_time(const core::frame_t& frame)
{
    step_time_t time;
    time.runs = frame.running;
    time.dt = frame.running ? std::max(0.0, frame.delta) : 0.0;
    time.runs_on_top = frame.advancing;
    return time;
}

class has_actor_t {
public:
    explicit has_actor_t(unit_id_t unit) : unit(unit) {}
    virtual ~has_actor_t() = default;
    unit_id_t unit;
};

class command_t : public driver::node_t {
public:
    explicit command_t(implement_t* implement) : implement(implement) {}
    implement_t* implement;
};

// Runs its function when started and finishes in the same call.
class callback_t : public command_t {
public:
    callback_t(implement_t* implement, std::function<void()> function)
        : command_t(implement), function(std::move(function))
    {
    }
    std::function<void()> function;

protected:
    void on_start() override;
};

// Runs its function with the unit's actor when it has one.
class actor_callback_t : public command_t, public has_actor_t {
public:
    actor_callback_t(implement_t* implement, unit_id_t unit, std::function<void(actor_t&)> function)
        : command_t(implement), has_actor_t(unit), function(std::move(function))
    {
    }
    std::function<void(actor_t&)> function;
    std::int64_t selection_key() const override { return unit; }

protected:
    void on_start() override;
};

// A command that runs over frames: its advance facet is entered into the core while it runs,
// pinned: the core's pass calls it without taking a count, and the advance keeps the command to
// its end should it finish meanwhile.
class sustained_command_t : public command_t, public advancer::node_t {
public:
    using command_t::command_t;

    void advance(core::frame_t& frame) final
    {
        const call_guard_t guard(*this);
        advance_command(frame);
    }

protected:
    virtual void advance_command(core::frame_t& frame) = 0;
    void on_start() override { attach_to_core(); }
    void on_finish() override { detach_from_core(); }
    void attach_to_core();
    void detach_from_core();
    // The step time of this frame for the command: none in the pass in which it was attached.
    // Both inline: every running command asks at every advance.
    step_time_t own_time(const core::frame_t& frame) const
    {
        return attached_this_pass() ? step_time_t{} : step_time(frame);
    }
    bool attached_this_pass() const { return pass_serial_ != nullptr && attached_pass_ == *pass_serial_; }

private:
    std::uint64_t attached_pass_ = 0;
    const std::uint64_t* pass_serial_ = nullptr;  // the presentation's count of passes, once attached
};

// A sustained command bound to one unit's actor.
class sustained_actor_command_t : public sustained_command_t, public has_actor_t {
public:
    sustained_actor_command_t(implement_t* implement, unit_id_t unit) : sustained_command_t(implement), has_actor_t(unit)
    {
    }

    std::int64_t selection_key() const final { return unit; }

protected:
    void advance_command(core::frame_t& frame) final;
    void on_start() override;
    void on_finish() override;
    virtual void on_actor_start(actor_t&) {}
    virtual void on_actor_finish(actor_t*) {}
    // One step with running time; the actor is alive.
    virtual void step(actor_t& actor, double dt) = 0;
    // Whether the step also runs while time stands.
    virtual bool steps_while_halted() const { return false; }

    std::shared_ptr<actor_t> lock_actor() const;
    std::weak_ptr<actor_t> actor_;

private:
    actor_t* stepped_ = nullptr;  // the actor of actor_ while it lives
};

// Selects the unfinished commands of a unit (and every unfinished odd wait); the containers'
// collect_bound selects the same by the unit ids as keys.
bool is_actor(driver::node_t& node, unit_id_t unit);

std::shared_ptr<callback_t> make_callback(implement_t* implement, std::function<void()> function);
std::shared_ptr<actor_callback_t> make_actor_callback(implement_t* implement, unit_id_t unit,
                                                      std::function<void(actor_t&)> function);

}  // namespace rothmel::Interface
