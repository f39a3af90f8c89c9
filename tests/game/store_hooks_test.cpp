// Start-up's variable initialisation, wired as main() wires it, empties the game data store.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

#include "app/shell_services.h"
#include "battle/unit/dp_gauge.h"
#include "game/store_hooks.h"
#include "dungeon/scenery.h"
#include "script/host/script_engine.h"
#include "script/script_services.h"
#include "script/host/script_variables.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/save_file.h"
#include "base/file_names.h"
#include "app/writable_home.h"
#include "zentlib/data/data_fixture.h"

namespace {

// Drives the reset paths of the game data through the installed script services and store hooks.
// The fixture keeps the shell's script services and the engine hooks, installs the real ones, and
// puts the old ones back after each test. The tests then start a reset through the service table,
// _InitVar or ResetGameData, and look at what is left in the store, in the records cached from
// data tables and in the script variables.
class StoreHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both copies are taken before the install calls, so TearDown brings back the state from
        // before the test.
        saved_services = rothmel::app::ShellServices().script;
        saved_hooks = GetScriptEngineHooks();
        InstallScriptServices();
        InstallStoreHooks();
    }
    void TearDown() override
    {
        // The script system stops while the hooks installed for the test are still in place; only
        // then are the old ones restored.
        StopScriptSystem();
        rothmel::app::ShellServices().script = saved_services;
        GetScriptEngineHooks() = saved_hooks;
        // No copy of these readers and reset hooks was kept, so they are emptied, not restored.
        rothmel::install_difficulty_reader(nullptr);
        rothmel::install_storage_settings_query(nullptr);
        rothmel::install_storage_limit_reader(nullptr);
        rothmel::reset_hooks() = {};
    }
    rothmel::app::script_services_t saved_services;
    ScriptEngineHooks saved_hooks;
};

TEST_F(StoreHooksTest, StartUpVariableInitialisationResetsTheStore)
{
    ASSERT_TRUE(rothmel::set_ivalue(40, 7));
    ASSERT_TRUE(rothmel::set_ivalue(32, 3));

    // The call goes through the service table, so the wiring is tested along with the reset.
    rothmel::app::ShellServices().script.init_var();

    EXPECT_EQ(rothmel::get_ivalue(40), 0);
    EXPECT_EQ(rothmel::get_ivalue(32), 0);
    EXPECT_EQ(rothmel::get_ivalue(13), 1);  // the reset value, not merely an empty store
    EXPECT_EQ(rothmel::get_ivalue(5), 2);
}

// The reset marks the field table for reloading and forgets its kept default record with it.
TEST_F(StoreHooksTest, TheResetForgetsTheFieldTablesDefaultRecord)
{
    rothmel::test::data_folder_t folder;
    // Builds a one-record table in which only the id is set, so the id found later tells which
    // version of the file was read.
    const auto table = [](std::int32_t id) {
        auto r = rothmel::test::blank<rothmel::stratum::fieldinf_t>();
        r.id = id;
        return rothmel::test::fld1_of(std::vector{r});
    };
    // Drops a record kept by an earlier test, so the first lookup has to read the table just
    // written.
    rothmel::stratum::forget_default_fieldinf();
    folder.write("btField", table(1));
    // This lookup also fills the kept record. Without it the last lookup would read the new file
    // anyway and prove nothing about the reset.
    ASSERT_EQ(rothmel::stratum::find_fieldinf("").id, 1);
    folder.write("btField", table(2));
    rothmel::ResetGameData();
    EXPECT_EQ(rothmel::stratum::find_fieldinf("").id, 2);
    rothmel::stratum::forget_default_fieldinf();
}

// The DP gauge's deviltry skills point into the deviltry table; the reset that runs before every
// load frees that table, so the gauge collects its skills from the table read again.
TEST_F(StoreHooksTest, TheResetDropsTheDpGaugesDeviltrySkills)
{
    rothmel::test::data_folder_t folder;
    const auto skill = [](std::int32_t id, std::int16_t level) {
        auto r = rothmel::test::blank<rothmel::info::skillinf_t>();
        r.id = id;
        r.level = level;
        return r;
    };
    // The row names a skill by its id, and the collection takes its max_level from that skill: row
    // 10 leads to level 5, row 20 to level 8.
    const auto grant = [](std::int32_t id) {
        auto r = rothmel::test::blank<rothmel::info::deviltryinf_t>();
        r.id = id;
        r.grant_level = 1;
        r.setup_marker = 1;
        return rothmel::test::fld1_of(std::vector{r});
    };
    folder.write("btSkill", rothmel::test::fld1_of(std::vector{skill(10, 5), skill(20, 8)}));
    folder.write("btDeviltry", grant(10));
    rothmel::battle::unit::drop_deviltry_collection();
    ASSERT_EQ(rothmel::battle::unit::deviltry_collection().max_level, 5);
    folder.write("btDeviltry", grant(20));
    rothmel::ResetGameData();
    const rothmel::deviltry_skills_t& collected = rothmel::battle::unit::deviltry_collection();
    ASSERT_EQ(collected.max_level, 8);
    // A collection that added to its old entries would also reach level 8, but would hold two of
    // them.
    ASSERT_EQ(collected.entries.size(), 1u);
    EXPECT_EQ(collected.entries.front().entry->id, 20);
    rothmel::battle::unit::drop_deviltry_collection();
}

TEST_F(StoreHooksTest, KeepingTheGameDataLeavesTheStoreAlone)
{
    ASSERT_TRUE(rothmel::set_ivalue(40, 7));
    _InitVar(true, true);
    EXPECT_EQ(rothmel::get_ivalue(40), 7);
}

TEST_F(StoreHooksTest, MemoryVariablesComeBackFromTheGlobalGameData)
{
    char pattern[] = "/tmp/rothmel_memory_XXXXXX";
    // mkdtemp writes the final name into its argument, so the pattern has to be a writable array.
    const std::filesystem::path home = mkdtemp(pattern);
    UseWritableHomeUnder(home.c_str());
    _AddMemoryVerName("MemoDemo");
    _AddMemoryVerName("MemoMissing");
    ScriptVariableMap stored;
    WriteVariableInt(stored, "MemoDemo", 5);
    rothmel::save_point_t point;
    rothmel::StoreSaveData(point, Script::GetData(stored));
    ASSERT_TRUE(rothmel::WriteSaveFile(CreateSaveFileName(1, 980), point));

    _InitVar(false, false);
    // MemoMissing is registered but absent from the stored file. The value 9 shows that the next
    // initialisation clears such a variable instead of keeping it.
    SetVar("MemoMissing", 9);
    _InitVar(false, false);
    EXPECT_EQ(GetVar("MemoDemo"), 5);
    EXPECT_EQ(GetVar("MemoMissing"), 0);

    UseWritableHomeUnder(nullptr);
    std::filesystem::remove_all(home);
}

}  // namespace
