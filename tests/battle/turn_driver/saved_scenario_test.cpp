// A scenario battle saved in the middle and loaded into a new session plays on as the battle that
// was never saved: the dump of the turns after the load, and of what the battle holds at the end,
// is the uninterrupted play's, the evasive steps' streams among it, also once the only enemy that
// drew on them is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/logic/controller_record.h"
#include "battle/logic/evasive_steps.h"
#include "tools/battlesim/battle_dump.h"
#include "tools/battlesim/scenario.h"
#include "tools/battlesim/scenario_battle.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_reset.h"

namespace rothmel::battle::test {
namespace {

using battlesim::command_kind_t;
using battlesim::scenario_command_t;
using battlesim::side_t;

// Steps back from whoever stands next to it, on the game's back-step stream; calls help too.
constexpr std::int32_t kDemoBoss = 0x01000180;

class SavedScenario : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        logic::install_npc_act();
        // A loaded controller and a loaded dungeon record advance their engines by the clock; the
        // play across the save is to repeat the uninterrupted one, so the clock stands at its start.
        logic::install_controller_clock([] { return 0.0; });
        install_elapsed_seconds_source([] { return 0.0; });
        for (const auto& entry : std::filesystem::directory_iterator(demo_stage() / "data"))
            folder_.write(entry.path().stem().string(), demo_file_bytes(entry.path()));
        folder_.write("btText", demo_file_bytes(demo_stage() / "en-US" / "data" / "btText.dat"));
        // The load reads every table and cache afresh: so does the uninterrupted play, whatever an
        // earlier test of the process left read.
        ResetGameData();
    }
    void TearDown() override
    {
        install_elapsed_seconds_source(nullptr);
        logic::install_controller_clock(nullptr);
        logic::remove_npc_act();
        demo_battle_fixture::TearDown();
    }
};

battlesim::scenario_unit_t unit(std::int32_t id, side_t side, std::int32_t x, std::int32_t z, std::int32_t dir)
{
    battlesim::scenario_unit_t made;
    made.id = id;
    made.side = side;
    made.x = x;
    made.z = z;
    made.dir = dir;
    return made;
}

scenario_command_t command(command_kind_t kind, std::int32_t dir)
{
    scenario_command_t made;
    made.kind = kind;
    made.dir = dir;
    return made;
}

struct streams_t {
    std::uint64_t side;
    std::uint64_t back;
    bool operator==(const streams_t&) const = default;
};

streams_t streams_now()
{
    return {logic::step_stream_state(logic::kSideStepStream), logic::step_stream_state(logic::kBackStepStream)};
}

// The NPCs of the battle leave it (a test's stand-in for their defeat): nobody's controller
// record carries anything of them into a save.
void clear_npcs(battlesim::scenario_battle_t& played)
{
    std::vector<serial_t> npcs;
    for (const auto& [serial, unit] : played.battle.units)
        if (unit != played.battle.active_player())
            npcs.push_back(serial);
    for (const serial_t serial : npcs)
        played.battle.remove_unit(serial);
}

// The dump without the hero's own turn ends. The battle keeps the hero's hunger count and the
// fractions of HP that regeneration and starvation gather to itself (no save carries them), so a
// loaded battle starts them afresh: its first turn ends show other HP and TP changes, and the
// sections and objects that hold the hero's HP and TP follow. Everything the enemies do stays.
std::string without_hero_turn_ends(const std::string& dump)
{
    static const std::vector<std::string> hero_lines{"  change_hp_t unit u0 ", "  pop_hp_t unit u0 ", "  change_tp_t unit u0 ",
                                                     "section status ", "section dung2 ", "section battle-objects ",
                                                     "hunger "};
    std::istringstream in(dump);
    std::string kept, line;
    while (std::getline(in, line)) {
        if (std::ranges::any_of(hero_lines, [&](const std::string& start) { return line.starts_with(start); }))
            continue;
        // A command's count of orders counts the hero's changes too.
        if (line.starts_with("command "))
            line = line.substr(0, line.rfind(" orders "));
        // The HP the hero is struck from carries the regeneration that the load restarts.
        if (line.starts_with("      subject unit u0 ") && line.find(" hp  ") != std::string::npos)
            line = line.substr(0, line.find(" hp  "));
        kept += line + '\n';
    }
    return kept;
}

struct saved_case_t {
    const char* name;
    bool npcs_gone;  // before the save
};

TEST_F(SavedScenario, TheTurnsAfterASaveAndALoadDumpAsTheUninterruptedOnes)
{
    constexpr std::size_t kSavedBefore = 6;
    battlesim::scenario_t scenario;
    scenario.battle_seed = 0x5EED0158;
    scenario.store_seed = 20261229;
    scenario.width = 10;
    scenario.height = 8;
    scenario.units = {unit(kDemoHero, side_t::player, 3, 5, 2), unit(kDemoBoss, side_t::boss, 7, 5, 6)};
    scenario.units[1].level = 3;
    scenario.commands.assign(12, command(command_kind_t::wait, 2));
    for (const saved_case_t& c : {saved_case_t{"the boss steps back on and on", false},
                                  saved_case_t{"every enemy, the boss that drew among them, is gone", true}}) {
        SCOPED_TRACE(c.name);
        std::string uninterrupted;
        streams_t unsaved{};
        {
            battlesim::scenario_battle_t played(scenario);
            uninterrupted = battlesim::play_commands(played, scenario, 0, kSavedBefore);
            if (c.npcs_gone)
                clear_npcs(played);
            uninterrupted += battlesim::play_commands(played, scenario, kSavedBefore, scenario.commands.size());
            uninterrupted += battlesim::end_dump(played);
            unsaved = streams_now();
        }
        std::string across;
        battlesim::saved_game_t saved;
        {
            battlesim::scenario_battle_t played(scenario);
            across = battlesim::play_commands(played, scenario, 0, kSavedBefore);
            if (c.npcs_gone)
                clear_npcs(played);
            saved = played.save();
        }
        battlesim::scenario_battle_t loaded(scenario, saved);
        across += battlesim::play_commands(loaded, scenario, kSavedBefore, scenario.commands.size());
        across += battlesim::end_dump(loaded);
        EXPECT_EQ(streams_now(), unsaved);
        EXPECT_EQ(without_hero_turn_ends(across), without_hero_turn_ends(uninterrupted));
        EXPECT_NE(uninterrupted.find("section streams"), std::string::npos) << "the boss drew on its stream";
    }
}

}  // namespace
}  // namespace rothmel::battle::test
