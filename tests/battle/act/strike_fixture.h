// Parts of a blow made from their entry as the motion table makes them, an action with an acting
// unit and targets, and a view of what a body pushed: every chain of commands from a track's node.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/parts/strike_parts.h"
#include "battle/act/play_context.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/waits.h"
#include "tests/battle/act/motion_fixture.h"
#include "tests/battle/act/recording_facade.h"

namespace rothmel::battle::act::strike_test {

// The part of that kind made from a JSON array of its parameters and the entry's part flags;
// null when the kind makes another class or nothing.
template <class Part>
std::shared_ptr<const Part> make_strike_part(std::uint32_t kind, const std::string& params_json,
                                             std::uint32_t flags = 0)
{
    const motion_test::motion_document_t document(params_json);
    part_params_t params(*document.root.as_array(), flags);
    part_kinds_t kinds;
    register_strike_parts(kinds);
    const part_maker_t* maker = kinds.find(kind);
    return maker != nullptr ? std::dynamic_pointer_cast<const Part>((*maker)(params)) : nullptr;
}

inline stratum::both_edge_t cell_at(std::int32_t x, std::int32_t z, std::int32_t size = 1)
{
    return {{x, z}, {x + size, z + size}};
}

inline std::string node_label(const driver::node_t& node)
{
    std::ostringstream label;
    label << act_test::recording_kind_of(node);
    if (const auto* bound = dynamic_cast<const Interface::has_actor_t*>(&node))
        label << " u" << bound->unit;
    if (const auto* wait = dynamic_cast<const Interface::wait_time_t*>(&node))
        label << " " << wait->remaining;
    return label.str();
}

// Every chain from the node's followers to a leaf, as "first > second > ...", in push order.
inline std::vector<std::string> pushed_chains(const driver::node_ptr& root)
{
    std::vector<std::string> chains;
    const auto walk = [&chains](const auto& self, const driver::node_t& node, const std::string& prefix) -> void {
        for (const driver::node_ptr& follower : node.followers) {
            if (!follower)
                continue;
            const std::string chain = prefix.empty() ? node_label(*follower) : prefix + " > " + node_label(*follower);
            if (follower->followers.empty())
                chains.push_back(chain);
            else
                self(self, *follower, chain);
        }
    };
    walk(walk, *root, "");
    return chains;
}

class StrikeFixture : public Interface::interface_test::InterfaceFixture {
protected:
    static constexpr std::int32_t kUser = 1;

    void SetUp() override
    {
        InterfaceFixture::SetUp();
        context_ = std::make_unique<play_context_t>(facade_.get());
        action_.user.unit = kUser;
        action_.user.sub_id = 0x100;
        action_.user.cells = cell_at(2, 2);
        action_.user.cells2 = cell_at(2, 2);
        action_.user.facing = 2;
    }
    void TearDown() override
    {
        drivers_ = {};  // the queued commands go before the presentation they point to
        context_.reset();
        InterfaceFixture::TearDown();
    }

    // Target records cannot be moved, so the action's list is made at once, then filled in order
    // by add_target.
    void make_targets(std::size_t count)
    {
        action_.targets = std::vector<subject_t>(count);
        filled_ = 0;
    }
    subject_t& add_target(std::int32_t unit, std::int32_t x, std::int32_t z, std::int32_t size = 1)
    {
        subject_t& target = action_.targets.at(filled_++);
        target.unit = unit;
        target.sub_id = 0x200 + unit;
        target.cells = cell_at(x, z, size);
        target.cells2 = cell_at(x, z, size);
        return target;
    }
    void hard(std::initializer_list<std::size_t> indices)
    {
        for (const std::size_t i : indices)
            action_.hard_struck.push_back(&action_.targets.at(i));
    }
    void secondary(std::initializer_list<std::size_t> indices)
    {
        for (const std::size_t i : indices)
            action_.secondary_targets.push_back(&action_.targets.at(i));
    }

    // The body's pushes from fresh nodes on both tracks.
    void play_body(const part_t& part, double time, bool second_motion = false, action_t* action = nullptr)
    {
        drivers_ = {driver::make_dummy(), driver::make_dummy()};
        part.body(drivers_, *context_, action != nullptr ? action : &action_, time, clock_, motion_, second_motion);
    }
    std::vector<std::string> track_a() const { return pushed_chains(drivers_.track_a); }
    std::vector<std::string> track_b() const { return pushed_chains(drivers_.track_b); }

    std::unique_ptr<play_context_t> context_;
    action_t action_;
    motion_clock_t clock_;
    motion_t motion_;
    part_drivers_t drivers_;
    std::size_t filled_ = 0;
};

}  // namespace rothmel::battle::act::strike_test
