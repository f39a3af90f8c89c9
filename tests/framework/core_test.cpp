#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/startup.h"
#include "framework/core.h"
#include "framework/core_companions.h"
#include "framework/core_list.h"
#include "input/input_devices.h"

#include "recording_device.h"

using namespace rothmel;
using test::recording_device_t;

namespace {

// A core that counts its fast-forward announcements.
struct test_core_t : core::core_t {
    using core::core_t::core_t;
    void on_fast_forward(bool on) override { announcements.push_back(on); }
    std::vector<bool> announcements;
};

// Records the deltas it advances by; optionally asks for zero-time substeps.
struct probe_t : advancer::node_t {
    explicit probe_t(core::core_t* owner = nullptr) : owner(owner) {}
    void advance(core::frame_t& frame) override
    {
        deltas.push_back(frame.delta);
        inputs.push_back(frame.input_enabled);
        advancing.push_back(frame.advancing);
        if (owner != nullptr && repeats > 0) {
            --repeats;
            owner->repeat_step = true;
        }
    }
    core::core_t* owner;
    int repeats = 0;
    std::vector<double> deltas;
    std::vector<bool> inputs;
    std::vector<bool> advancing;
};

// The input owner with no devices, its keys set by the test.
struct fake_input_t {
    fake_input_t()
    {
        input.keyboard_record = std::make_unique<keyboard_record_t>();
        diApplication = &input;
    }
    ~fake_input_t() { diApplication = nullptr; }
    void hold(std::uint8_t key, bool down)
    {
        input.keys[key] = down ? 0x80 : 0;
        input.keyboard_record->keys[key] = input.keys[key];
    }
    DIApplication input;
};

struct core_fixture : ::testing::Test {
    core_fixture()
    {
        core = make_pre_shared<test_core_t>();
        core->state->zero_next_step = false;
        probe = core->advancers.add(std::make_shared<probe_t>(core.get()));
    }

    std::shared_ptr<test_core_t> core;
    std::shared_ptr<probe_t> probe;
};

}  // namespace

TEST_F(core_fixture, TheFirstStepOfANewStateAndOfAnActivationRunsWithZeroTime)
{
    core.reset();
    probe.reset();
    auto first = make_pre_shared<core::stepping::core_t>();
    auto node = first->advancers.add(std::make_shared<probe_t>());
    first->step(nullptr, false, 0.05);
    first->step(nullptr, false, 0.05);
    first->activate();
    first->step(nullptr, false, 0.05);
    EXPECT_EQ(node->deltas, (std::vector<double>{0.0, 0.05, 0.0}));
}

TEST(Core, PresentingWithoutVsyncComesFromTheDevicesInterval)
{
    EXPECT_FALSE(make_pre_shared<test_core_t>()->vsync_off) << "no device";
    recording_device_t rec;
    for (const auto& [interval, off] : {std::pair{D3DPRESENT_INTERVAL_DEFAULT, false},
                                        std::pair{D3DPRESENT_INTERVAL_ONE, false},
                                        std::pair{D3DPRESENT_INTERVAL_IMMEDIATE, true}}) {
        d3dApplication->presentParams.PresentationInterval = interval;
        EXPECT_EQ(make_pre_shared<test_core_t>()->vsync_off, off) << interval;
    }
}

TEST_F(core_fixture, BoostedStepsRunFixedSubsteps)
{
    struct case_t {
        double step;
        bool vsync_off;
        std::vector<double> deltas;
    };
    const std::vector<case_t> cases = {
        {0.1, false, std::vector<double>(6, 0.1 / 6)},
        {0.005, false, {0.0025, 0.0025}},
        {0.005, true, {0.005, DBL_MIN}},
    };
    for (const auto& c : cases) {
        probe->deltas.clear();
        core->vsync_off = c.vsync_off;
        core->add_advance_booster(10.0);
        core->step(nullptr, false, c.step);
        ASSERT_EQ(probe->deltas.size(), c.deltas.size()) << c.step;
        for (std::size_t i = 0; i < c.deltas.size(); ++i) EXPECT_DOUBLE_EQ(probe->deltas[i], c.deltas[i]) << c.step;
        core->draw(nullptr);
    }
}

TEST_F(core_fixture, ABoosterOfZeroSecondsKeepsTheStepBoostedUntilTheDraw)
{
    core->add_advance_booster(0.0);
    std::weak_ptr<core::core_t::advance_booster_t> booster = core->booster;
    core->step(nullptr, false, 0.1);
    EXPECT_EQ(probe->deltas.size(), 6u);
    EXPECT_FALSE(booster.expired());  // waits in the release queue
    EXPECT_EQ(booster.lock()->owner, nullptr);
    core->draw(nullptr);
    EXPECT_TRUE(booster.expired());
    probe->deltas.clear();
    core->step(nullptr, false, 0.1);
    EXPECT_EQ(probe->deltas, (std::vector<double>{0.1}));
}

// A booster asked for while the last one is still held counts the new time alone, even a shorter
// one: the longer time asked before keeps nothing boosted.
TEST_F(core_fixture, ABoosterAskedForWhileOneIsHeldRunsForTheNewTime)
{
    core->add_advance_booster(10.0);
    core->step(nullptr, false, 0.1);
    core->draw(nullptr);
    core->add_advance_booster(0.05);
    probe->deltas.clear();
    core->step(nullptr, false, 0.1);
    EXPECT_EQ(probe->deltas.size(), 6u);
    core->draw(nullptr);
    probe->deltas.clear();
    core->step(nullptr, false, 0.1);
    EXPECT_EQ(probe->deltas, (std::vector<double>{0.1}));
}

// A booster asked for again stands where a new one would: behind what was added since, and in
// the keeper once, however often it is asked for in a row.
TEST_F(core_fixture, ABoosterAskedForAgainStandsBehindWhatWasAddedSince)
{
    // Records the booster's time left when advanced.
    struct reader_t : advancer::node_t {
        explicit reader_t(core::core_t& core) : core(core) {}
        void advance(core::frame_t&) override { seen.push_back(core.booster.lock()->remaining); }
        core::core_t& core;
        std::vector<double> seen;
    };
    const struct case_t {
        bool asked_again_after_reader;
        double seen_first;
    } cases[] = {{false, 10.0 - 0.1 / 6}, {true, 10.0}};
    for (const case_t& c : cases) {
        core = make_pre_shared<test_core_t>();
        core->state->zero_next_step = false;
        core->add_advance_booster(10.0);
        const auto reader = core->advancers.add(std::make_shared<reader_t>(*core));
        const std::size_t held = core->keeper.size();
        for (int i = 0; c.asked_again_after_reader && i < 3; ++i) core->add_advance_booster(10.0);
        EXPECT_EQ(core->keeper.size(), held) << c.asked_again_after_reader;
        core->step(nullptr, false, 0.1);
        ASSERT_FALSE(reader->seen.empty());
        EXPECT_DOUBLE_EQ(reader->seen.front(), c.seen_first) << c.asked_again_after_reader;
    }
}

TEST_F(core_fixture, HoldingControlFastForwardsUnlessABlockerLives)
{
    fake_input_t input;
    input.hold(162, true);
    core->step(nullptr, false, 0.01);
    auto blocker = std::make_shared<int>(1);
    weak_stack_push(blocker);
    core->step(nullptr, false, 0.01);
    blocker.reset();
    core->step(nullptr, false, 0.01);
    core->state->speed = 0.5;
    core->step(nullptr, false, 0.01);
    input.hold(162, false);
    core->step(nullptr, false, 0.01);
    core->state->speed = 1.0;
    ASSERT_EQ(probe->deltas.size(), 5u);
    EXPECT_DOUBLE_EQ(probe->deltas[0], 0.05);
    EXPECT_DOUBLE_EQ(probe->deltas[1], 0.01);
    EXPECT_DOUBLE_EQ(probe->deltas[2], 0.05);
    EXPECT_DOUBLE_EQ(probe->deltas[3], 0.025);
    EXPECT_DOUBLE_EQ(probe->deltas[4], 0.005);
    EXPECT_EQ(core->announcements, (std::vector<bool>{true, false, true, false}));
}

TEST_F(core_fixture, ANodeAskingForARepeatGetsOneZeroTimeSubstepAndEndlessRequestsAreBounded)
{
    probe->repeats = 1;
    core->step(nullptr, false, 0.02);
    ASSERT_EQ(probe->deltas.size(), 2u);
    EXPECT_EQ(probe->deltas[1], DBL_MIN);

    probe->deltas.clear();
    probe->repeats = 1000;
    core->step(nullptr, false, 0.02);
    EXPECT_EQ(probe->deltas.size(), 1u + core::kMaxZeroTimeSubsteps);
    EXPECT_FALSE(core->repeat_step);
}

TEST_F(core_fixture, InputStaysDisabledForAQuarterSecondAfterTheWindowIsActivated)
{
    core->on_message(mainWindow, 6, 1);
    for (int i = 0; i < 4; ++i) core->step(nullptr, false, 0.1);
    EXPECT_EQ(probe->inputs, (std::vector<bool>{false, false, false, true}));
}

TEST_F(core_fixture, HaltedOrModalFramesDoNotAdvance)
{
    core->step(nullptr, true, 0.1);
    auto holder = std::make_shared<int>(0);
    core->state->modal_holder = holder;
    core->step(nullptr, false, 0.1);
    holder.reset();
    core->step(nullptr, false, 0.1);
    EXPECT_EQ(probe->advancing, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(probe->deltas[0], 0.0);
}

TEST_F(core_fixture, CoresAliveTogetherShareOneStateAndRegisterMostRecentOnTop)
{
    auto second = make_pre_shared<core::core_t>();
    EXPECT_EQ(second->state, core->state);
    second->state->speed = 0.5;
    EXPECT_EQ(core->state->speed, 0.5);
    auto& list = core_list::cores();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().lock(), second);
    EXPECT_TRUE(core_list::register_core(core.get()));
    EXPECT_EQ(list.back().lock(), core);
    core::core_t* gone = second.get();
    second.reset();
    core_list::register_core(core.get());
    EXPECT_EQ(core_list::find_last(gone), -1);
    core->state->speed = 1.0;

    // A new state after every core has gone starts from the initial values again.
    std::weak_ptr<core::core_t::state_maker_t> old = core->state;
    core.reset();
    EXPECT_TRUE(old.expired());
    auto fresh = make_pre_shared<core::core_t>();
    EXPECT_TRUE(fresh->state->zero_next_step);
    EXPECT_EQ(fresh->state->speed, 1.0);
}

TEST_F(core_fixture, LetterboxNodeIsMadeUnlessThePictureOverhangsTheClientArea)
{
    struct case_t {
        RECT letterbox;
        std::size_t kept;
        RECT first_bar;
    };
    const RECT saved = letterboxRect;
    for (const case_t& c : {case_t{{0, 0, 1280, 720}, 2, {0, 0, 0, 0}}, case_t{{0, 0, 1281, 721}, 1, {0, 0, 0, 0}},
                            case_t{{160, 0, 1120, 720}, 2, {0, 0, 160, 720}},
                            case_t{{0, 90, 1280, 630}, 2, {0, 0, 1280, 90}}}) {
        letterboxRect = c.letterbox;
        auto made = make_pre_shared<core::core_t>();
        EXPECT_EQ(made->keeper.size(), c.kept);
        if (c.kept == 2) {
            core::letterbox_t probeBox;
            EXPECT_EQ(probeBox.bars[0].right, c.first_bar.right);
            EXPECT_EQ(probeBox.bars[0].bottom, c.first_bar.bottom);
        }
    }
    letterboxRect = saved;
}

TEST_F(core_fixture, SettingsHooksRunWhileTheirTokenLives)
{
    int calls = 0;
    auto token = core->add_settings_hook([&] { ++calls; });
    auto empty = core->add_settings_hook({});
    core->on_message(nullptr, 1046, 0);
    token.reset();
    core->on_message(nullptr, 1046, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(core->settings_hooks.empty());
}

TEST_F(core_fixture, TakeAlongHolderLeavesOneFrameAfterItsWatchedObjectsDie)
{
    auto holder = std::make_shared<core::TAKE_ALONG_HOLDER::take_along_holder_t<std::shared_ptr<int>>>();
    auto watched = std::make_shared<int>(1);
    auto kept = std::make_shared<int>(2);
    std::weak_ptr<int> keptWeak = kept;
    holder->add(watched, std::move(kept));
    auto node = core::TAKE_ALONG_HOLDER::make(*core, holder);
    std::weak_ptr<core::TAKE_ALONG_HOLDER::implement_t> nodeWeak = node;
    node.reset();
    core->step(nullptr, false, 0.01);
    EXPECT_FALSE(keptWeak.expired());
    watched.reset();
    core->step(nullptr, false, 0.01);
    EXPECT_TRUE(keptWeak.expired());
    EXPECT_TRUE(nodeWeak.expired());
}
