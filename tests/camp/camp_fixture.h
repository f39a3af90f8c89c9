// Test support for the camp: a fake story scene ("Script") under the camp, the camp's links
// replaced by recorders of the sounds, notices and questions, and helpers that open a facility
// and step or end its process.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/process.h"
#include "base/file_names.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/command_menu.h"
#include "camp/facilities.h"
#include "camp/menu_node.h"
#include "framework/frame.h"
#include "framework/process_body.h"
#include "script/host/script_variables.h"
#include "script/scene/scene_resume_hold.h"
#include "script/scene/scene_state.h"

namespace rothmel::test {

// Items the camp tests' own tables hold.
inline constexpr std::int32_t kLeafHerb = 0x101;
inline constexpr std::int32_t kTorch = 0x103;
inline constexpr std::int32_t kLongSword = 0x26000101;

// A process that records its updates: how often, whether it was on top and whether its script
// was held meanwhile.
class recording_process_t final : public CProcess {
public:
    using CProcess::CProcess;
    std::int32_t Update(double) override
    {
        ++updates;
        on_top_when_updated = GetTopProcess() == this;
        held_when_updated = SceneResumeHold() > 0;
        return 1;
    }
    int updates = 0;
    bool on_top_when_updated = false;
    bool held_when_updated = false;
};

class camp_fixture : public ::testing::Test {
protected:
    camp_fixture()
    {
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        ResetSceneState();
        camp::camp_links_t& links = camp::CampLinks();
        links.play_sound = [this](std::u16string_view name) { sounds.emplace_back(name); };
        links.show_notice = [this](core::core_t&, const std::u16string& text, std::function<void()> on_close) {
            notices.push_back(text);
            notice_closers.push_back(std::move(on_close));
            return true;
        };
        links.ask = [this](core::core_t&, const std::u16string& question, const std::u16string&, std::function<void(bool)> answer,
                           bool default_yes) {
            questions.push_back(question);
            yes_first.push_back(default_yes);
            answers.push_back(std::move(answer));
            return true;
        };
        links.add_toplevel_listener = [this](camp::toplevel_listener_t listener, void* user) {
            toplevel_listener = listener;
            toplevel_user = user;
            return true;
        };
        links.remove_toplevel_listener = [this](camp::toplevel_listener_t, void*) {
            toplevel_user = nullptr;
            return true;
        };
        SetVar("Result", -1);
    }
    ~camp_fixture() override
    {
        if (auto* body = process::CampProcess().body) delete body;
        for (CProcess* process : processes) delete process;
        camp::CampLinks() = camp::camp_links_t{};
        camp::ListOpeners().clear();
        camp::focus_stack().clear();
        ResetSceneState();
    }

    recording_process_t& add_process(const char* name)
    {
        auto* process = new recording_process_t(name);
        processes.push_back(process);
        return *process;
    }

    camp::system_t* open(std::shared_ptr<camp::facilitator_t> facility, std::shared_ptr<camp::io_t> io = nullptr)
    {
        camp::launch(std::move(io), std::move(facility));
        return camp::running_camp();
    }

    // The newest menu of the camp.
    static std::shared_ptr<camp::menu_node_t> top_menu()
    {
        auto& stack = camp::focus_stack();
        while (!stack.empty() && stack.back().expired()) stack.pop_back();
        return stack.empty() ? nullptr : stack.back().lock();
    }

    // The rows of the command menu: (value, colour) in order.
    static std::vector<std::pair<std::int32_t, std::uint32_t>> rows(camp::menu_node_t& menu)
    {
        std::vector<std::pair<std::int32_t, std::uint32_t>> out;
        for (std::int32_t row = 0; const any::CAny* value = menu.menu->value_at(row); ++row)
            out.emplace_back(value->ReadInt(), menu.menu->grid().GetItem({0, row})->first_colour);
        return out;
    }

    // One frame of the camp's process: update, then draw; false once the process ended.
    static bool step_camp()
    {
        auto* body = process::CampProcess().body;
        if (body == nullptr) return false;
        body->Update(1.0 / 60.0);
        body->Draw();
        return process::CampProcess().body != nullptr;
    }

    static core::frame_t input_frame()
    {
        core::frame_t frame;
        frame.input_enabled = true;
        return frame;
    }

    std::vector<CProcess*> processes;
    std::vector<std::u16string> sounds;
    std::vector<std::u16string> notices;
    std::vector<std::function<void()>> notice_closers;
    std::vector<std::u16string> questions;
    // Per question: whether its cursor starts on yes.
    std::vector<bool> yes_first;
    std::vector<std::function<void(bool)>> answers;
    camp::toplevel_listener_t toplevel_listener = nullptr;
    void* toplevel_user = nullptr;
};

}  // namespace rothmel::test
