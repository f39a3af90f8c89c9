// What the pages in README.md and docs/ say of the running game, checked against start-up as the
// program runs it: every test stage value they name is one the game knows, and every hook the
// unfilled-services page lists as unset is still unset. scripts/check-docs.sh checks that each
// such hook has its probe here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/add_unit_actor.h"
#include "battle/battle_core.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/summoned_packs.h"
#include "battle/logic/turn/player_commands.h"
#include "battle/logic/turn/reactions.h"
#include "battle/logic/turn/result_presentation.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/support/battle_main.h"
#include "camp/camp_links.h"
#include "framework/test_stage.h"
#include "game/start_up.h"
#include "presentation/hud/key_texts.h"
#include "presentation/interface/preload_script.h"
#include "script/host/script_engine.h"
#include "zentlib/store/game_reset.h"

namespace {

namespace fs = std::filesystem;
using namespace rothmel;

// Start-up runs once for the whole program, as it does in the game.
class DocsAgainstStartUp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool installed = [] {
            InstallGameServices();
            return true;
        }();
        (void)installed;
    }
};

std::string ReadDoc(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> DocPages()
{
    const fs::path root = ROTHMEL_SOURCE_DIR;
    std::vector<fs::path> pages{root / "README.md"};
    for (const auto& entry : fs::directory_iterator(root / "docs"))
        if (entry.path().extension() == ".md")
            pages.push_back(entry.path());
    return pages;
}

// The stage values the pages name: every `ROTHMEL_TEST_STAGE=value`, and the value that opens
// each row of the stage table. A value with a <placeholder> is a pattern; its row gives an example.
std::set<std::string> NamedStageValues()
{
    static const std::regex assignment(R"(ROTHMEL_TEST_STAGE=([^\s`'"]+))");
    static const std::regex tableRow(R"(^\| `([^`<]+)`)");
    std::set<std::string> values;
    for (const fs::path& page : DocPages()) {
        const std::string text = ReadDoc(page);
        for (std::sregex_iterator it(text.begin(), text.end(), assignment), end; it != end; ++it)
            values.insert((*it)[1]);
        if (page.filename() != "test-stages.md")
            continue;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_search(line, match, tableRow))
                values.insert(match[1]);
        }
    }
    return values;
}

TEST_F(DocsAgainstStartUp, EveryNamedStageValueIsKnownToTheGame)
{
    const std::set<std::string> values = NamedStageValues();
    ASSERT_GT(values.size(), 1u) << "no stage values read from docs/test-stages.md";
    for (const std::string& value : values)
        EXPECT_TRUE(test_stage::ParseStageValue(value).has_value()) << "unknown stage value named: " << value;
}

TEST_F(DocsAgainstStartUp, AValueNoStageRecognisesIsUnknown)
{
    EXPECT_FALSE(test_stage::ParseStageValue("no-such-stage").has_value());
    EXPECT_FALSE(test_stage::ParseStageValue("battle-view").has_value());
}

struct unset_probe_t {
    const char* name;  // as the unfilled-services page names it
    std::function<bool()> unset;
};

template <class Hook>
bool Empty(const Hook& hook)
{
    return !static_cast<bool>(hook);
}

// A battle system as a new battle would make it after start-up.
battle::system_t& NewBattleSystem()
{
    static battle::system_t system;
    return system;
}

// The battle's main controller as a new battle makes it, without a core or a presentation.
const battle::command_hooks_t& NewBattleMainHooks()
{
    static const std::shared_ptr<battle::main_t> main = battle::make_battle_main(NewBattleSystem(), nullptr, nullptr);
    return main->hooks;
}

std::vector<unset_probe_t> StartUpProbes()
{
    using battle::logic::turn_step_hooks;
    const auto& hooks = NewBattleSystem().hooks;
    return {
        {"reset_hooks().drop_companion_counts", [] { return Empty(reset_hooks().drop_companion_counts); }},
        {"battle::act::race_operation_hook()", [] { return Empty(battle::act::race_operation_hook()); }},
        {"battle::logic::turn_step_hooks().resolve_companion_join", [] { return !turn_step_hooks().resolve_companion_join.is_set(); }},
        {"battle::system_t::hooks.npc_notice_test", [&] { return !hooks.npc_notice_test.is_set(); }},
        {"battle::system_t::hooks.npc_turn_update", [&] { return !hooks.npc_turn_update.is_set(); }},
        {"battle::system_t::hooks.defeat_dp", [&] { return !hooks.defeat_dp.is_set(); }},
        {"battle::system_t::hooks.step_dp_delta", [&] { return !hooks.step_dp_delta.is_set(); }},
        {"battle::system_t::hooks.clear_dungeon_pending_list", [&] { return !hooks.clear_dungeon_pending_list.is_set(); }},
        {"battle::system_t::hooks.interrupt_pending", [&] { return !hooks.interrupt_pending.is_set(); }},
        {"battle::system_t::field_conditions.terrain_scale",
         [] { return !NewBattleSystem().field_conditions.terrain_scale.has_value(); }},
    };
}

TEST_F(DocsAgainstStartUp, EveryHookTheUnfilledServicesPageListsIsUnsetAfterStartUp)
{
    for (const unset_probe_t& probe : StartUpProbes())
        EXPECT_TRUE(probe.unset()) << probe.name << " is filled at start-up: take it off docs/unfilled-services.md";
}

// The hooks start-up does fill read as filled: a probe that always said "unset" would prove nothing.
TEST_F(DocsAgainstStartUp, HooksStartUpFillsReadAsFilled)
{
    EXPECT_TRUE(static_cast<bool>(reset_hooks().reset_battle_texts));
    EXPECT_TRUE(static_cast<bool>(reset_hooks().restart_hud_draws));
    EXPECT_TRUE(static_cast<bool>(reset_hooks().drop_battle_caches));
    EXPECT_TRUE(battle::logic::command_links().advance_turn.is_set());
    EXPECT_TRUE(battle::logic::command_links().prepare_weapon_throw.is_set());
    EXPECT_TRUE(battle::logic::weapon_throwable_link().is_set());
    EXPECT_TRUE(static_cast<bool>(battle::logic::enemy_pool_pick_link()));
    EXPECT_TRUE(NewBattleSystem().hooks.cannot_act.is_set());
    EXPECT_TRUE(NewBattleSystem().hooks.apply_condition_effect.is_set());
    EXPECT_TRUE(NewBattleMainHooks().advance_turn.is_set());
    EXPECT_TRUE(NewBattleMainHooks().post_command_step.is_set());
    EXPECT_TRUE(NewBattleSystem().hooks.release_pending_record.is_set());
    EXPECT_TRUE(static_cast<bool>(reset_hooks().release_battle_system));
    EXPECT_TRUE(battle::logic::replacement_spawner_link().is_set());
    EXPECT_TRUE(battle::act::actor_entry_command.is_set());
    EXPECT_TRUE(static_cast<bool>(Interface::preload_hooks().actor_of_unit));
    EXPECT_TRUE(static_cast<bool>(battle::open_camp_link())) << "the battle's menu key opens the camp";
    EXPECT_TRUE(static_cast<bool>(battle::player_switch_link())) << "a player switch is told to the open camp";
    EXPECT_TRUE(static_cast<bool>(camp::CampLinks().request_save_point)) << "a camp command refreshes the save point";
}

}  // namespace
