// The battle's script rows as scripts call them without a battle: the neutral answers, the latest
// result kept in the store, the floor set-up's dungeon mode and the fixed rows of old scripts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <lua.hpp>

#include "framework/pre_shared.h"
#include "framework/process_body.h"
#include "battle/battle_core.h"
#include "battle/battle_script.h"
#include "battle/battle_script_rows.h"
#include "script/host/script_variables.h"
#include "script/script_api.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {
namespace {

class BattleScriptRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_all_sections();
        reset_latest_result();
        clear_dungeon_state();
        L_ = luaL_newstate();
        luaL_openlibs(L_);
        const std::vector<ScriptRegistrar> registrars = {RegisterBattleScriptFunctions, RegisterBattleScriptRows};
        RegisterScriptInterface(L_, registrars);
    }
    void TearDown() override
    {
        lua_close(L_);
        SetVar("Difficulty", 0);
        clear_all_sections();
        reset_latest_result();
        clear_dungeon_state();
    }
    std::string Eval(const std::string& chunk)
    {
        if (luaL_loadstring(L_, chunk.c_str()) != 0 || lua_pcall(L_, 0, 1, 0) != 0) {
            const std::string message = std::string("error: ") + lua_tostring(L_, -1);
            lua_pop(L_, 1);
            return message;
        }
        const std::string result = lua_isnil(L_, -1)       ? "nil"
                                   : lua_isboolean(L_, -1) ? (lua_toboolean(L_, -1) ? "true" : "false")
                                                           : lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return result;
    }

    lua_State* L_ = nullptr;
};

struct RowCase {
    const char* what;
    const char* chunk;
    const char* expected;
};

TEST_F(BattleScriptRowsTest, WithoutABattleEveryRowAnswersItsNeutralValue)
{
    const RowCase cases[] = {
        {"the player's x", "return BTL_GetPlayerX()", "-2147483648"},
        {"the player's z", "return BTL_GetPlayerZ()", "-2147483648"},
        {"the player's direction", "return BTL_GetPlayerDir()", "-1"},
        {"the opposite direction", "return _Btl_GetOppositeDir(3, 4, 0)", "4"},
        {"the room's width", "return BTL_GetRoomSizeX()", "0"},
        {"the room's depth", "return BTL_GetRoomSizeZ()", "0"},
        {"enemies", "return BTL_GetEnemyCount()", "0"},
        {"enemies staying", "return BTL_IsStayEnemy()", "false"},
        {"a boss alive", "return BTL_IsBossAlive()", "false"},
        {"hunger", "return BTL_IsAccelHungry()", "false"},
        {"stopped time", "return BTL_IsStopTheWorld()", "false"},
        {"finishing soon", "return BTL_FinishAsSoonAsPossible()", "false"},
        {"and not marked", "return BTL_IsFinishAsSoonAsPossible()", "false"},
        {"a win event", "return _BTL_ReserveWinEvent()", "false"},
        {"a floor that is not in the table keeps its number", "return _BTL_GetFloorNo(77)", "77"},
        {"and has no level", "return _BTL_GetFloorLevel(77)", "0"},
        {"no stage", "return _BTL_GetStageID(77)", "0"},
        {"no boss floor", "return BTL_FindBossFloorSerial(77)", "0"},
        {"the reminiscences", "return _BTL_CarryReminiscence(1, true)", "false"},
        {"the curse rate", "BTL_SetCurseRate(9); return BTL_GetCurseRate()", "0"},
        {"the debug camera", "BTL_SetDebugCameraAt(1, 2, 3); return BTL_GetDebugCameraAtY()", "0"},
        {"the rescue", "return BTL_RequestRescue(5)", "false"},
        {"the game server, numbers taken as strings", "return RequestGameServer(1, 'b')", ""},
        {"a selected item placed", "return _BTL_AddSelectItem(1, 2)", "false"},
        {"the auto-play", "return _BTL_AutoWait(1, nil)", "nil"},
        {"a companion made active without a record", "return BTL_SetValetActive(0x01000201, true)", "false"},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.expected) << c.what;
    EXPECT_NE(Eval("return _BTL_AutoWait(1, 2)").find("argument #2 is 'number'; 'boolean' expected"), std::string::npos);
}

TEST_F(BattleScriptRowsTest, TheLatestResultStaysInTheStore)
{
    const RowCase cases[] = {
        {"0 is stored as none", "BTL_SetLatestResult(0); return BTL_GetLatestResult()", "-1"},
        {"a result", "BTL_SetLatestResult(3); return BTL_GetLatestResult()", "3"},
        {"its value", "BTL_SetLatestValue(-8); return BTL_GetLatestValue()", "-8"},
        {"every flag bit", "BTL_SetLatestFlags(4294967295); return BTL_GetLatestFlags()", "4294967295"},
        {"bit 9 is the sacrifice", "return BTL_IsSacrifice()", "true"},
        {"the boss answer of the stored result", "return BTL_IsBossAlive()", "false"},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.expected) << c.what;
    result_section().for_update().boss_alive = true;
    EXPECT_EQ(Eval("return BTL_IsBossAlive()"), "true");
}

TEST_F(BattleScriptRowsTest, DropTableNamesFollowTheModeAndTheDifficulty)
{
    struct Case {
        std::int32_t mode, rank, difficulty;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, -3, "droppedinf_nml_dungeon_t+droppedinf_veryeasy_t"},
        {0, 0, -2, "droppedinf_nml_dungeon_t+droppedinf_veryeasy_t"},
        {1, 1, 0, "droppedinf_kaeraz1_t+droppedinf_normal_t"},
        {1, 2, -1, "droppedinf_kaeraz2_t+droppedinf_easy_t"},
        {3, 3, 2, "droppedinf_kodoku1_t+droppedinf_nightmare_t"},
    };
    for (const Case& c : cases) {
        set_dungeon_mode(c.mode, c.rank, 0, false);
        SetVar("Difficulty", c.difficulty);
        EXPECT_EQ(Eval("return BTL_GetDropInfName()"), c.expected) << c.mode << " " << c.difficulty;
    }
}

TEST_F(BattleScriptRowsTest, TheFloorSetUpTakesTheStagesMode)
{
    EXPECT_EQ(Eval("return _BTL_InitFloor(0x25100009, 5, 4, false)"), "0") << "no floor table here";
    EXPECT_EQ(dungeon_state().dungeon_mode, 1);
    EXPECT_EQ(dungeon_state().dungeon_param, 4);
    EXPECT_EQ(Eval("return _BTL_InitFloor(0x25100001, 5, 4, false)"), "0");
    EXPECT_EQ(dungeon_state().dungeon_mode, 0) << "other stages are the normal dungeon";
    EXPECT_EQ(Eval("return _BTL_InitFloor(0x2510000A, 0, 4, false)"), "0");
    EXPECT_EQ(dungeon_state().dungeon_mode, 0) << "mode 0 stays";
}

TEST_F(BattleScriptRowsTest, RescuesCollectIntoAnEmptyDeliveryList)
{
    list_container(list_t::delivery).view_for_update().limit = 3;
    EXPECT_EQ(Eval("return BTL_CollectRescue()"), "false");
    const item_container_t& delivery = list_container(list_t::delivery).view();
    EXPECT_TRUE(delivery.records.empty());
    EXPECT_EQ(delivery.limit, item_container_t::unlimited);
}

TEST_F(BattleScriptRowsTest, InABattleTheRowsReadAndFlagIt)
{
    ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<battle_core_t>(true, false); }), 1);
    ASSERT_NE(battle_core_t::current(), nullptr);
    dvalet_section_for_update()[0x01000201].kind_id = 0x01000201;
    const RowCase cases[] = {
        {"no result yet reads 0", "return BTL_GetLatestResult()", "0"},
        {"0 stored is still none", "BTL_SetLatestResult(0); return BTL_GetLatestResult()", "0"},
        {"nor flags", "return BTL_GetLatestFlags()", "0"},
        {"a battle refuses to change the active companions", "return BTL_SetValetActive(0x01000201, true)", "false"},
        {"finishing soon", "return BTL_FinishAsSoonAsPossible()", "true"},
        {"is marked", "return BTL_IsFinishAsSoonAsPossible()", "true"},
        {"a win event is reserved", "return _BTL_ReserveWinEvent()", "true"},
        {"enemies stay in the first turn", "return BTL_IsStayEnemy()", "true"},
        {"no player placed", "return BTL_GetPlayerX()", "-2147483648"},
        {"no enemy", "return BTL_GetEnemyCount()", "0"},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.expected) << c.what;
    EXPECT_TRUE(store_sections().avalet.get().empty());
    EXPECT_EQ(battle_core_t::current()->system.win_check, 2);
    EXPECT_EQ(Eval("_BTL_Release(); return BTL_GetLatestResult()"), "-1") << "the store's value once the battle is gone";
    EXPECT_EQ(Eval("return BTL_IsFinishAsSoonAsPossible()"), "false");
}

TEST_F(BattleScriptRowsTest, ASecondInitializeReplacesTheBattleWhichHasNoResultYet)
{
    ASSERT_EQ(Eval("return _BTL_Initialize()"), "true");
    ASSERT_NE(battle_core_t::current(), nullptr);
    EXPECT_EQ(Eval("return _BTL_ReserveWinEvent()"), "true");
    EXPECT_EQ(Eval("BTL_SetLatestResult(3); return BTL_GetLatestResult()"), "3");
    ASSERT_EQ(Eval("return _BTL_Initialize()"), "true");
    ASSERT_NE(battle_core_t::current(), nullptr);
    EXPECT_NE(battle_core_t::current()->system.win_check, 2) << "the first battle's reserved win is gone with it";
    EXPECT_EQ(result_section().get().result, -1) << "the new battle has no result";
    EXPECT_EQ(Eval("return BTL_GetLatestResult()"), "0");
    EXPECT_EQ(Eval("_BTL_Release(); return BTL_GetLatestResult()"), "-1");
}

// Every number a script hands over goes through the one checked conversion: truncated, and the
// unset value when it is no number or lies outside the 32-bit range, never wrapped.
TEST_F(BattleScriptRowsTest, ScriptNumbersOutsideThe32BitRangeArriveAsTheUnsetValue)
{
    const RowCase cases[] = {
        {"not a number", "return _BTL_GetFloorNo(0/0)", "-2147483648"},
        {"infinity", "return _BTL_GetFloorNo(1/0)", "-2147483648"},
        {"minus infinity", "return _BTL_GetFloorNo(-1/0)", "-2147483648"},
        {"one past the largest", "return _BTL_GetFloorNo(2147483648)", "-2147483648"},
        {"one below the smallest", "return _BTL_GetFloorNo(-2147483649)", "-2147483648"},
        {"past 32 bits, not wrapped", "return _BTL_GetFloorNo(4294967373)", "-2147483648"},
        {"the largest, truncated", "return _BTL_GetFloorNo(2147483647.9)", "2147483647"},
        {"the smallest", "return _BTL_GetFloorNo(-2147483648)", "-2147483648"},
        {"a fraction toward zero", "return _BTL_GetFloorNo(-7.9)", "-7"},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.expected) << c.what;
}

TEST(BattleScriptCells, ScriptCellsShiftByTwoAndSaturate)
{
    struct Case {
        std::int32_t internal, script;
    };
    const Case cases[] = {{2, 0}, {0, -2}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX - 2}};
    for (const Case& c : cases)
        EXPECT_EQ(script_cell(c.internal), c.script) << c.internal;
    EXPECT_EQ(internal_cell(INT32_MAX), INT32_MAX) << "no wrap to the unset value";
    EXPECT_EQ(internal_cell(INT32_MIN), INT32_MIN);
    EXPECT_EQ(internal_cell(-2), 0);
    EXPECT_EQ(script_cell(INT32_MIN + 1), INT32_MIN);
}

}  // namespace
}  // namespace rothmel::battle
