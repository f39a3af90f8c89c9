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
#include "framework/input_info.h"
#include "input/input_devices.h"
#include "presentation/hud/hud_services.h"
#include "ui/widget_step.h"
#include "ui/widgets.h"

namespace rothmel::Interface::hud_test {

class hud_window_fixture_t : public ::testing::Test {
protected:
    void SetUp() override
    {
        hud_services().play_sound = [this](std::u16string_view name) { sounds.emplace_back(name); };
        hud_services().battle_text = [this](std::int32_t group, std::int32_t id) {
            const auto found = texts.find({group, id});
            return found != texts.end() ? found->second : std::u16string();
        };
        core = make_pre_shared<core::core_t>();
        diApplication = &devices;
        menu2::SetStepClock([this] { return now; });
    }
    void TearDown() override
    {
        core.reset();
        hud_services() = {};
        diApplication = nullptr;
        input_info::set_cursor_state(0);
        menu2::InputStep(0, {});
        menu2::SetStepClock({});
    }

    // One whole frame with these keys held (and nothing else): the devices and the menus see
    // them, the 2D tree is laid out and the core's input and advance steps run. Answers whether
    // a node used up the press.
    bool frame(std::vector<std::uint8_t> held = {}, double dt = 1.0 / 60.0)
    {
        now += dt;
        std::copy(std::begin(devices.keys), std::end(devices.keys), std::begin(devices.prev_keys));
        std::fill(std::begin(devices.keys), std::end(devices.keys), std::uint8_t{0});
        menu2::widget_input_t widgets;
        for (const std::uint8_t key : held) {
            devices.keys[key] = 0x80;
            widgets.keys[key] = 0x80;
        }
        menu2::InputStep(dt, widgets);
        menu2::CWidgets& registry = menu2::CWidgets::Instance();
        registry.ForEach([&](menu2::CWidget* widget) { widget->draw_stamp = registry.frame_number(); });
        registry.AdvanceFrameNumber();
        prepare();
        const bool used = input();
        advance(dt);
        return used;
    }
    // A key pressed for one frame and released in the next.
    bool press(std::uint8_t key)
    {
        const bool used = frame({key});
        frame();
        return used;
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
    DIApplication devices;
    double now = 100.0;
    std::vector<std::u16string> sounds;
    std::map<std::pair<std::int32_t, std::int32_t>, std::u16string> texts;
};

}  // namespace rothmel::Interface::hud_test
