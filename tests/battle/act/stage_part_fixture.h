// Part kinds made by the game's registry from an entry written as JSON, and their bodies played
// onto two fresh track nodes of the recording facade, with an action the test fills.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/motion.h"
#include "battle/act/part_factory.h"
#include "battle/act/play_context.h"
#include "presentation/interface/waits.h"
#include "tests/battle/act/motion_fixture.h"
#include "tests/battle/act/recording_facade.h"

namespace rothmel::battle::act::act_test {

class StagePartFixture : public RecordingFacade {
protected:
    void SetUp() override
    {
        RecordingFacade::SetUp();
        context_ = std::make_unique<play_context_t>(facade_.get());
        clock_.anchor_200 = 0.2;
        clock_.anchor_400 = 0.4;
        clock_.anchor_800 = 0.8;
        clock_.anchor_1000 = 1.0;
        clock_.anchor_end = 1.2;
        clock_.latest = 1.5;
        action_.user.unit = 1;
    }
    void TearDown() override
    {
        context_.reset();
        RecordingFacade::TearDown();
    }

    // The part the registry makes of the kind from the parameters (a JSON array) and part flags,
    // as the table loader would; its answers are noted in motion_. Null when it makes none.
    std::shared_ptr<const part_t> make(std::uint32_t kind, const std::string& parameters, std::uint32_t flags = 0)
    {
        const motion_test::motion_document_t document(parameters);
        part_schedule_t schedule;
        make_part(schedule, part_kinds(), kind, part_params_t(*document.root.as_array(), flags), kModeStart, 0.0,
                  motion_);
        return schedule.empty() ? nullptr : schedule.at(kModeStart).at(0.0).front();
    }
    template <class Part>
    std::shared_ptr<const Part> make_as(const std::string& parameters, std::uint32_t flags = 0)
    {
        auto part = std::dynamic_pointer_cast<const Part>(make(Part::kind, parameters, flags));
        EXPECT_NE(part, nullptr) << "kind " << Part::kind;
        return part;
    }

    // Plays the body at the time onto fresh nodes of both tracks, which wait for start_tracks();
    // with no action the body gets null.
    void play_body(const part_t& part, double time = 0.0, bool second_motion = false, bool with_action = true)
    {
        drivers_ = {driver::make_dummy(), driver::make_dummy()};
        part.body(drivers_, *context_, with_action ? &action_ : nullptr, time, clock_, motion_, second_motion);
    }
    // Starts both nodes and lets them pass in a frame of no time, so that what the body queued
    // starts at frame 0.
    void start_tracks()
    {
        implement_->back->push(drivers_.track_a);
        implement_->back->push(drivers_.track_b);
        frame(0.0);
        record();
    }
    bool queued_nothing() const { return drivers_.track_a->followers.empty() && drivers_.track_b->followers.empty(); }

    // Every path of commands queued behind the node, as "kind [uUNIT] [SECONDS] > ...".
    static std::vector<std::string> chains(const driver::node_ptr& node)
    {
        std::vector<std::string> paths;
        for (const driver::node_ptr& follower : node->followers)
            add_paths(*follower, "", paths);
        return paths;
    }

    std::unique_ptr<play_context_t> context_;
    motion_clock_t clock_;
    motion_t motion_;
    action_t action_;
    part_drivers_t drivers_;

private:
    static std::string describe(const driver::node_t& node)
    {
        std::ostringstream text;
        text << recording_kind_of(node);
        if (const auto* bound = dynamic_cast<const Interface::has_actor_t*>(&node))
            text << " u" << bound->unit;
        if (const auto* wait = dynamic_cast<const Interface::wait_time_t*>(&node))
            text << " " << wait->remaining;
        return text.str();
    }
    static void add_paths(const driver::node_t& node, const std::string& before, std::vector<std::string>& paths)
    {
        const std::string path = before.empty() ? describe(node) : before + " > " + describe(node);
        if (node.followers.empty())
            paths.push_back(path);
        for (const driver::node_ptr& follower : node.followers)
            add_paths(*follower, path, paths);
    }
};

}  // namespace rothmel::battle::act::act_test
