#include <gtest/gtest.h>

#include "camp_fixture.h"

using namespace rothmel;
using test::camp_fixture;

namespace {

std::vector<std::string> process_names()
{
    std::vector<std::string> names;
    for (const CProcess* process : ProcessList()) names.push_back(process->Name());
    return names;
}

}  // namespace

// What runs beneath the camp follows the facility's flags: the script's scene is lifted above
// the camp for its update with its script held, a battle is advanced in place, and a shop
// freezes the scene.
TEST_F(camp_fixture, TheProcessBeneathIsAdvancedByTheFacilityFlags)
{
    struct case_t {
        const char* name;
        std::function<std::shared_ptr<camp::facilitator_t>()> make;
        int script_updates;
        int battle_updates;
    };
    const std::vector<case_t> cases = {
        {"camp from the script", [] { return camp::make_shared_camp_t(0); }, 2, 0},
        {"camp from a battle", [] { return camp::make_shared_camp_t(1); }, 0, 2},
        {"shop", [] { return std::make_shared<camp::shop_t>(0, std::vector<std::uint32_t>{}); }, 0, 0},
        {"storage", [] { return std::make_shared<camp::storage_t>(); }, 0, 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        test::recording_process_t& script = add_process("Script");
        test::recording_process_t& battle = add_process("Battle");
        ASSERT_NE(open(c.make()), nullptr);
        ASSERT_TRUE(step_camp());
        ASSERT_TRUE(step_camp());
        EXPECT_EQ(script.updates, c.script_updates);
        EXPECT_EQ(battle.updates, c.battle_updates);
        if (c.script_updates > 0) {
            EXPECT_TRUE(script.on_top_when_updated);
            EXPECT_TRUE(script.held_when_updated) << "the scene must not resume its script";
        }
        if (c.battle_updates > 0) {
            EXPECT_FALSE(battle.on_top_when_updated);
        }
        EXPECT_EQ(GetTopProcess()->Name(), "Camp") << "the camp stays on top";
        EXPECT_EQ(SceneResumeHold(), 0);
        delete process::CampProcess().body;
        for (CProcess* process : processes) delete process;
        processes.clear();
    }
}

// Closing the last menu ends the camp at its next draw; the key that closed it is swallowed and
// the script learns the outcome.
TEST_F(camp_fixture, TheLastMenuClosingEndsTheCamp)
{
    add_process("Script");
    camp::system_t* system = open(camp::make_shared_camp_t(0));
    ASSERT_NE(system, nullptr);
    system->state->foreground = true;
    EXPECT_EQ(camp::node_t::live_count(), 1);
    core::frame_t frame = input_frame();
    top_menu()->on_decide(any::CAny(43), frame);
    EXPECT_FALSE(frame.input_enabled);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se002"});
    EXPECT_EQ(camp::node_t::live_count(), 0);
    EXPECT_DOUBLE_EQ(system->state->suppress_time, 0.25);
    EXPECT_FALSE(step_camp());
    EXPECT_EQ(process_names(), std::vector<std::string>{"Script"});
    EXPECT_EQ(GetVar("Result"), 0);
    EXPECT_TRUE(camp::current_camp().expired());
}

// A second launch while a camp runs drops the old one's reference; a camp whose first menu
// cannot open buzzes and ends at its first draw.
TEST_F(camp_fixture, AFacilityWithoutItsFirstMenuBuzzesAndEnds)
{
    add_process("Script");
    ASSERT_NE(open(std::make_shared<camp::shortcut_t>(3)), nullptr);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    EXPECT_FALSE(step_camp());

    int asked = -1;
    camp::ShortcutListOpener() = [&](camp::system_t&, std::int32_t shortcut) {
        asked = shortcut;
        return false;
    };
    ASSERT_NE(open(std::make_shared<camp::shortcut_t>(7)), nullptr);
    EXPECT_EQ(asked, 7);
    camp::ShortcutListOpener() = nullptr;
}

// When the system menus close normally over the camp, the camp goes back on top under them
// and its top menu re-announces its cursor; after a load nothing is restored.
TEST_F(camp_fixture, ClosingTheSystemMenusPutsTheCampBackUnderThem)
{
    add_process("Script");
    ASSERT_NE(open(std::make_shared<camp::storage_t>()), nullptr);
    ASSERT_NE(toplevel_user, nullptr) << "the camp listens to the system menus";
    add_process("SystemMenu");
    BringProcessToTop(processes[0]);
    toplevel_listener(false, true, toplevel_user, 0);
    EXPECT_EQ(process_names(), (std::vector<std::string>{"Camp", "SystemMenu", "Script"})) << "after a load: untouched";
    toplevel_listener(false, false, toplevel_user, 0);
    EXPECT_EQ(process_names(), (std::vector<std::string>{"Script", "Camp", "SystemMenu"}));
    EXPECT_EQ(GetTopProcess()->Name(), "SystemMenu");
    delete process::CampProcess().body;
    EXPECT_EQ(toplevel_user, nullptr) << "the listener leaves with the camp";
}

// The party member switch reaches every live menu once, in registration order.
TEST_F(camp_fixture, ThePlayerSwitchReachesTheLiveListeners)
{
    struct listener_t final : camp::on_switch_player_t {
        explicit listener_t(std::vector<int>& log, int id) : log(log), id(id) {}
        void on_switch_player(std::int32_t) override { log.push_back(id); }
        std::vector<int>& log;
        int id;
    };
    camp::system_t* system = open(std::make_shared<camp::storage_t>());
    ASSERT_NE(system, nullptr);
    std::vector<int> log;
    auto first = std::make_shared<listener_t>(log, 1);
    auto second = std::make_shared<listener_t>(log, 2);
    auto gone = std::make_shared<listener_t>(log, 3);
    system->listeners = {first, gone, second};
    gone.reset();
    system->switch_player(10);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(system->listeners.size(), 2u);
}
