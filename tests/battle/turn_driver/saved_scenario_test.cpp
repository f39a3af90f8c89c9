// A scenario battle saved in the middle and loaded into a new session plays on as the battle that
// was never saved: the dump of the turns after the load, and of what the battle holds at the end,
// is the uninterrupted play's, the hero's regeneration and hunger and the evasive steps' streams
// among it, also once the only enemy that drew on them is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_floor.h"
#include "battle/battle_looks.h"
#include "battle/demo_battle_fixture.h"
#include "battle/logic/ai/npc_act.h"
#include "battle/logic/controller_record.h"
#include "battle/logic/evasive_steps.h"
#include "tools/battlesim/battle_dump.h"
#include "tools/battlesim/scenario.h"
#include "tools/battlesim/scenario_battle.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/game_reset.h"

namespace rothmel::battle::test {
namespace {

using battlesim::command_kind_t;
using battlesim::scenario_command_t;
using battlesim::side_t;

// Steps back from whoever stands next to it, on the game's back-step stream; calls help too.
constexpr std::int32_t kDemoBoss = 0x01000180;
// The caves' third floor, the boss floor the warden guards.
constexpr std::int32_t kWardenFloor = 0x24000003;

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
        EXPECT_EQ(across, uninterrupted);
        EXPECT_NE(uninterrupted.find("section streams"), std::string::npos) << "the boss drew on its stream";
    }
}

// The battle stands on the warden's floor, entered as the caves' script enters it: as the rest
// before the boss floor, then on at once.
void enter_warden_floor(battlesim::scenario_battle_t& played)
{
    const info::floorinf_t* record = find_floor_record(kWardenFloor);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(enter_floor_record(*record));
    ASSERT_TRUE(next_floor(false, false, false));
    floor_state_t& state = played.battle.floor_state;
    state.word = static_cast<std::uint32_t>(get_ivalue(kFloorWordVariable));
    state.serial = get_ivalue(kFloorSerialVariable);
    state.level = get_ivalue(kFloorLevelVariable);
    state.record = find_floor_record(state.serial);
    ASSERT_EQ(floor_number(state.word), 3u);
}

TEST_F(SavedScenario, OnTheWardensFloorALoadedBattleWithTheWardenAliveStepsOnAsTheUnsavedOne)
{
    constexpr std::size_t kSavedBefore = 4;
    battlesim::scenario_t scenario;
    scenario.battle_seed = 0x5EED0003;
    scenario.store_seed = 20261230;
    scenario.width = 12;
    scenario.height = 9;
    scenario.units = {unit(kDemoHero, side_t::player, 2, 4, 2), unit(kDemoBoss, side_t::boss, 8, 4, 6)};
    scenario.units[1].level = 5;
    scenario.commands.assign(10, command(command_kind_t::wait, 2));

    std::string uninterrupted;
    std::optional<stratum::float_point_t> framed;
    {
        battlesim::scenario_battle_t played(scenario);
        enter_warden_floor(played);
        uninterrupted = battlesim::play_commands(played, scenario, 0, kSavedBefore);
        ASSERT_TRUE(played.battle.has_step_request()) << "the warden lives at the save";
        framed = boss_frame_centre(played.battle);
        uninterrupted += battlesim::play_commands(played, scenario, kSavedBefore, scenario.commands.size());
        uninterrupted += battlesim::end_dump(played);
    }
    ASSERT_TRUE(framed.has_value());
    std::string across;
    battlesim::saved_game_t saved;
    {
        battlesim::scenario_battle_t played(scenario);
        enter_warden_floor(played);
        across = battlesim::play_commands(played, scenario, 0, kSavedBefore);
        saved = played.save();
    }
    battlesim::scenario_battle_t loaded(scenario, saved);
    EXPECT_EQ(floor_number(loaded.battle.floor_state.word), 3u);
    EXPECT_TRUE(loaded.battle.has_step_request()) << "the enemies hold back and sight as they did";
    const std::optional<stratum::float_point_t> reframed = boss_frame_centre(loaded.battle);
    ASSERT_TRUE(reframed.has_value()) << "the camera can frame the warden";
    EXPECT_EQ(reframed->x, framed->x);
    EXPECT_EQ(reframed->z, framed->z);
    across += battlesim::play_commands(loaded, scenario, kSavedBefore, scenario.commands.size());
    across += battlesim::end_dump(loaded);
    EXPECT_EQ(across, uninterrupted);
}

}  // namespace
}  // namespace rothmel::battle::test
