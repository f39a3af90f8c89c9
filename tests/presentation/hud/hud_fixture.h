// A headless core for the HUD tests, with battle texts and system sounds recorded instead of
// read and played, and frame steps as the core runs them.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core.h"
#include "framework/draw_bone.h"
#include "framework/frame.h"
#include "presentation/hud/hud_services.h"

namespace rothmel::Interface::hud_test {

class hud_fixture_t : public ::testing::Test {
protected:
    void SetUp() override
    {
        hud_services().play_sound = [this](std::u16string_view name) { sounds.emplace_back(name); };
        hud_services().battle_text = [this](std::int32_t group, std::int32_t id) {
            const auto found = texts.find({group, id});
            return found != texts.end() ? found->second : std::u16string();
        };
        core = make_pre_shared<core::core_t>();
    }
    void TearDown() override
    {
        core.reset();
        hud_services() = {};
    }

    // One frame's advance step of `dt` running seconds.
    void advance(double dt)
    {
        core::frame_t record;
        record.running = true;
        record.advancing = true;
        record.delta = dt;
        record.elapsed = dt;
        core->advancers.advance_all(record);
    }
    // One frame's input step with the press still available; answers whether a node used it.
    bool input()
    {
        core::frame_t record;
        record.running = true;
        record.advancing = true;
        record.input_enabled = true;
        record.inputters = &core->inputters;
        core->inputters.input_all(record);
        return !record.input_enabled;
    }
    // The prepare pass of the core's 2D tree.
    void prepare()
    {
        draw::context_t context;
        context.init_root(GetIdentityBone());
        core->draw_nodes.visit(context);
    }

    std::shared_ptr<core::core_t> core;
    std::vector<std::u16string> sounds;
    std::map<std::pair<std::int32_t, std::int32_t>, std::u16string> texts;
};

}  // namespace rothmel::Interface::hud_test
