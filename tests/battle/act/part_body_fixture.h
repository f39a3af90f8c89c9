// Plays one part's body against the recording facade: an action with a user and targets, the
// part made from its entry's parameters written as JSON, two running base nodes as its drivers,
// and the shape of what the body queued behind them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/motion.h"
#include "battle/act/play_context.h"
#include "presentation/interface/waits.h"
#include "tests/battle/act/motion_fixture.h"
#include "tests/battle/act/recording_facade.h"

namespace rothmel::battle::act::act_test {

// The part of the class made from the parameters (a JSON array) and the entry's part flags.
template <class Part>
std::shared_ptr<Part> part_from(const std::string& parameters, std::uint32_t flags = 0)
{
    const motion_test::motion_document_t document(parameters);
    part_params_t params(*document.root.as_array(), flags);
    return std::make_shared<Part>(params);
}

// The commands queued behind a node, in push order: "kind:unit=seconds", one follower after
// " > ", several in parentheses separated by " | ".
inline std::string queued_shape(const driver::node_t& node)
{
    std::vector<std::string> branches;
    for (const driver::node_ptr& follower : node.followers) {
        if (!follower)
            continue;
        std::ostringstream text;
        text << recording_kind_of(*follower);
        if (const auto* bound = dynamic_cast<const Interface::has_actor_t*>(follower.get()))
            text << ':' << bound->unit;
        if (const auto* wait = dynamic_cast<const Interface::wait_time_t*>(follower.get()))
            text << '=' << wait->remaining;
        const std::string rest = queued_shape(*follower);
        if (!rest.empty())
            text << " > " << rest;
        branches.push_back(text.str());
    }
    if (branches.size() == 1)
        return branches.front();
    std::string joined;
    for (const std::string& branch : branches)
        joined += (joined.empty() ? "(" : " | ") + branch;
    return joined.empty() ? joined : joined + ")";
}

class PartBody : public RecordingFacade {
protected:
    void SetUp() override
    {
        RecordingFacade::SetUp();
        context_ = std::make_unique<play_context_t>(facade_.get());
        action_.user.unit = 1;
    }
    void TearDown() override
    {
        drivers_ = {};
        context_.reset();
        RecordingFacade::TearDown();
    }

    // Fresh target records for the action: they can be neither copied nor moved, so the list is
    // made at its size and filled in place.
    void make_targets(std::size_t count)
    {
        action_.hard_struck.clear();
        action_.targets = std::vector<subject_t>(count);
    }
    subject_t& set_target(std::size_t index, std::int32_t unit, const stratum::both_edge_t& from,
                          const stratum::both_edge_t& to)
    {
        subject_t& target = action_.targets.at(index);
        target.unit = unit;
        target.cells = from;
        target.cells2 = to;
        return target;
    }

    // Runs the body at the current frame with fresh running base nodes as its drivers.
    void play_body(const part_t& part, action_t* action)
    {
        drivers_ = {implement_->back->push(driver::make_dummy()), implement_->back->push(driver::make_dummy())};
        part.body(drivers_, *context_, action, 0.0, clock_, motion_, false);
        record();
    }
    void play_body(const part_t& part) { play_body(part, &action_); }

    // The world position of a point given in cells, on the ground.
    D3DXVECTOR3 world_point(double x, double z) const
    {
        return {implement_->floor.cell_to_world_x(x), 0.0f, implement_->floor.cell_to_world_z(z)};
    }

    std::string shape_a() const { return queued_shape(*drivers_.track_a); }
    std::string shape_b() const { return queued_shape(*drivers_.track_b); }

    std::unique_ptr<play_context_t> context_;
    action_t action_;
    motion_clock_t clock_;
    motion_t motion_;
    part_drivers_t drivers_;
};

}  // namespace rothmel::battle::act::act_test
