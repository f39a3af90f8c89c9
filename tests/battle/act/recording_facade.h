// A battle presentation for order tests that logs every command the orders queue: its kind, its
// unit, its main argument, the container it starts in and the frame it starts and ends in. Frames
// are stepped by hand; frame 0 is the moment the batch is played. A command that a push starts
// and that ends at once without ever being queued (a callback pushed straight into a container)
// leaves no entry: tests see such work by its effect or through marker().
#pragma once
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/act/order.h"
#include "presentation/interface/command.h"
#include "presentation/interface/moves.h"
#include "presentation/interface/waits.h"
#include "presentation/interface/interface_fixture.h"

namespace rothmel::battle::act::act_test {

// A square area of `size` cells a side with its low corner at (x, z).
inline stratum::both_edge_t cell_area(std::int32_t x, std::int32_t z, std::int32_t size = 1)
{
    return {{x, z}, {x + size, z + size}};
}

struct recorded_command_t {
    std::string kind;        // the command's class name, e.g. "run_t", "wait_time_t", "callback_t"
    std::int32_t unit = 0;   // the unit of an actor command; 0 for the others
    double argument = std::numeric_limits<double>::quiet_NaN();  // run_t: seconds per cell; wait_time_t: seconds
    bool in_unit_container = false;
    int made = -1;     // the frame in which the command was first seen queued or running
    int started = -1;  // the frame in which it started (-1: not yet)
    int ended = -1;    // the frame in which it was seen finished (-1: not yet)
    std::weak_ptr<driver::node_t> node;
};

inline std::string recording_kind_of(const driver::node_t& node)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(node).name();
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

class RecordingFacade : public Interface::interface_test::InterfaceFixture {
protected:
    static constexpr double kFrame = 0.125;  // exact in binary, so that waits end on a known frame

    // Plays the batch at the current frame and records what it queued.
    void play(const order_list_t& orders)
    {
        play_orders(facade_.get(), orders);
        record();
    }

    // Steps frames, recording after each.
    void step(int count = 1, double dt = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            ++frame_index_;
            frame(dt);
            record();
        }
    }

    // Finds the commands queued so far and notes those that started.
    void record()
    {
        std::set<driver::node_t*> visited;
        for (const auto& container : {implement_->front, implement_->back})
            container->engine->pass_running([&](driver::node_t& node) { visit(node, visited); });
        for (recorded_command_t& command : log) {
            const std::shared_ptr<driver::node_t> alive = command.node.lock();
            if (command.started < 0 && !alive)
                command.started = frame_index_;  // a queued node goes only once it ran
            else if (command.started < 0 && alive->started)
                note_start(command, *alive);
            if (command.ended < 0 && (!alive || alive->finished))
                command.ended = frame_index_;
        }
    }

    std::vector<const recorded_command_t*> find(const std::string& kind, std::int32_t unit = 0) const
    {
        std::vector<const recorded_command_t*> found;
        for (const recorded_command_t& command : log)
            if (command.kind == kind && (unit == 0 || command.unit == unit))
                found.push_back(&command);
        return found;
    }

    // The frame in which the only command of the kind (and unit) started; fails otherwise.
    int started(const std::string& kind, std::int32_t unit = 0) const
    {
        const auto found = find(kind, unit);
        EXPECT_EQ(found.size(), 1u) << kind << " of unit " << unit;
        return found.size() == 1 ? found.front()->started : -2;
    }

    // A node that marks its frame when its chain reaches it.
    driver::node_ptr marker(int& frame_started) const
    {
        frame_started = -1;
        return facade_->call([this, &frame_started] { frame_started = frame_index_; });
    }

    // Forgets what was recorded; the frames go on counting.
    void clear_log()
    {
        log.clear();
        known_.clear();
    }

    std::vector<recorded_command_t> log;
    int frame_index_ = 0;

private:
    void visit(driver::node_t& node, std::set<driver::node_t*>& visited)
    {
        if (!visited.insert(&node).second)
            return;
        recorded_command_t& command = entry(node);
        if (node.started && command.started < 0)
            note_start(command, node);
        for (const driver::node_ptr& follower : node.followers)
            if (follower)
                visit(*follower, visited);
    }

    void note_start(recorded_command_t& command, const driver::node_t& node) const
    {
        command.started = frame_index_;
        const auto owner = node.owner.lock();
        command.in_unit_container = owner && owner.get() == implement_->front->engine;
    }

    recorded_command_t& entry(driver::node_t& node)
    {
        const auto known = known_.find(&node);
        if (known != known_.end()) {
            recorded_command_t& command = log[known->second];
            const std::shared_ptr<driver::node_t> alive = command.node.lock();
            if (alive.get() == &node)
                return command;
        }
        recorded_command_t command;
        command.kind = recording_kind_of(node);
        if (const auto* bound = dynamic_cast<const Interface::has_actor_t*>(&node))
            command.unit = bound->unit;
        if (const auto* move = dynamic_cast<const Interface::horizontal_move_t*>(&node))
            command.argument = -move->duration;
        if (const auto* wait = dynamic_cast<const Interface::wait_time_t*>(&node))
            command.argument = wait->remaining;
        command.made = frame_index_;
        command.node = node.shared_from_this();
        known_[&node] = log.size();
        log.push_back(command);
        return log.back();
    }

    std::map<const driver::node_t*, std::size_t> known_;
};

}  // namespace rothmel::battle::act::act_test
