// The battle's script rows as scripts call them without a battle: the neutral answers, the latest
// result kept in the store, the floor set-up's dungeon mode and the fixed rows of old scripts; and
// in a headless battle over small tables: terrains, carried items, reservations, the kept music
// and what a floor start reveals.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <lua.hpp>

#include "framework/pre_shared.h"
#include "framework/process_body.h"
#include "battle/battle_core.h"
#include "battle/battle_script.h"
#include "battle/battle_script_rows.h"
#include "battle/floor_start.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved_record.h"
#include "dungeon/hand_made_floor.h"
#include "dungeon/scenery.h"
#include "dungeon/state_keys.h"
#include "framework/layer3d.h"
#include "battle/battle_teardown.h"
#include "script/host/script_variables.h"
#include "script/script_api.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {
namespace {

// Runs script chunks against the battle's rows in a Lua state of its own. The store sections, the
// latest result and the dungeon state are global, so they are cleared both before and after each
// test.
class BattleScriptRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clear_all_sections();
        reset_latest_result();
        clear_dungeon_state();
        L_ = luaL_newstate();
        luaL_openlibs(L_);
        // Only these two sets of rows are registered, so a chunk can call nothing else of the
        // game's script interface.
        const std::vector<ScriptRegistrar> registrars = {RegisterBattleScriptFunctions, RegisterBattleScriptRows};
        RegisterScriptInterface(L_, registrars);
    }
    void TearDown() override
    {
        lua_close(L_);
        // The difficulty is set by hand because a test can leave it changed: the drop table test
        // ends with it at 2.
        SetVar("Difficulty", 0);
        clear_all_sections();
        reset_latest_result();
        clear_dungeon_state();
    }
    // Runs a chunk and gives its single result as text. A chunk that does not compile or that
    // raises an error gives "error: " and Lua's message, so a test can search for the cause. A
    // chunk without a return gives "nil", since exactly one result is asked for.
    std::string Eval(const std::string& chunk)
    {
        if (luaL_loadstring(L_, chunk.c_str()) != 0 || lua_pcall(L_, 0, 1, 0) != 0) {
            const std::string message = std::string("error: ") + lua_tostring(L_, -1);
            lua_pop(L_, 1);
            return message;
        }
        // Nil and booleans are handled first because lua_tostring answers null for them, and a
        // string cannot be built from null. For the same reason a chunk must not return a table or
        // a function.
        const std::string result = lua_isnil(L_, -1)       ? "nil"
                                   : lua_isboolean(L_, -1) ? (lua_toboolean(L_, -1) ? "true" : "false")
                                                           : lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return result;
    }

    lua_State* L_ = nullptr;
};

// One call and its answer as Eval writes it, so false is the text "false". The cases of a table
// run in order in one Lua state over one store, and some read what the case before them left.
struct RowCase {
    const char* what;
    const char* chunk;
    const char* expected;
};

// Without a battle a position is the smallest 32-bit number, a direction is -1, counts and ids are
// mostly 0 and questions are false. Scripts may call these rows at such a time, so none of them
// may raise an error.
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
        {"no terrain for a floor that is not in the table", "return _BTL_GetTerrain(77)", "0"},
        {"no snow", "return BTL_IsSnowFloor()", "false"},
        {"no rain", "return BTL_IsRainFloor()", "false"},
        {"no dead time", "return BTL_GetDeadTime()", "0"},
        {"no enemy to carry an item", "return _BTL_CarryEnemy(0x20000001)", "false"},
        {"no minor enemy reserved", "return BTL_ReserveZako()", "false"},
        {"no mutant reserved", "return BTL_ReserveMutant()", "false"},
        {"the music is kept only in a battle", "_BTL_StoreMusicNo(7); return nil", "nil"},
        {"a floor start does nothing", "BTL_OnInitializedFloor(); return nil", "nil"},
        {"no saved battle waits", "return BTL_HasRestore()", "false"},
        {"and none is rebuilt or started without one", "return tostring(BTL_RestoreData()) .. ' ' .. BTL_GetPlayerX()",
         "false -2147483648"},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.expected) << c.what;
    // The second argument may be nil, as the table shows, but a number is refused and not taken as
    // a boolean.
    EXPECT_NE(Eval("return _BTL_AutoWait(1, 2)").find("argument #2 is 'number'; 'boolean' expected"), std::string::npos);
    // The table called _BTL_StoreMusicNo(7) and BTL_OnInitializedFloor; neither may have written
    // to the dungeon record.
    EXPECT_EQ(saved_music(dungeon_instance().get()), 0);
    EXPECT_EQ(floor_flag_word(dungeon_instance().get()), 0u);
    // Wrong arguments are errors that name the row, even with no battle: a string where a serial
    // belongs, and an argument to a row that takes none.
    EXPECT_NE(Eval("return _BTL_CarryEnemy('x')").find("_BTL_CarryEnemy"), std::string::npos);
    EXPECT_NE(Eval("BTL_OnInitializedFloor(1)").find("BTL_OnInitializedFloor"), std::string::npos);
}

// A script's MP gain adds to the old value (clamped to the maximum) and stops at the largest
// value rather than wrapping to a negative MP; a loss adds nothing.
TEST_F(BattleScriptRowsTest, AnMpGainSaturatesAtTheLargestValue)
{
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    install_status(std::make_unique<status_section_t>());
    // Variable 14 is the maximum the old value is clamped to. It is raised to the top of the range
    // so that the clamp does not lower the starting MP.
    ASSERT_TRUE(set_ivalue(14, kLargest));
    // Three below the top plus 2147483647 is 4294967291, which would wrap to -5 in 32 bits.
    status_instance().for_update().mp = kLargest - 3;
    EXPECT_EQ(Eval("BTL_OnChangeMP(2147483647); return nil"), "nil");
    EXPECT_EQ(status_instance().get().mp, kLargest);
    EXPECT_EQ(Eval("BTL_OnChangeMP(-5); return nil"), "nil");
    EXPECT_EQ(status_instance().get().mp, kLargest);
}

// With no battle running, the result, value and flags are written to the result section and read
// back from it. The sacrifice case depends on the one before it, which set all 32 bits and so bit
// 9 as well.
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
    // Without a battle the boss answer is this stored field, so changing it changes what the
    // script sees.
    result_section().for_update().boss_alive = true;
    EXPECT_EQ(Eval("return BTL_IsBossAlive()"), "true");
}

// The name is two tables joined by a plus sign: the first follows the mode and rank, the second
// the difficulty. Mode 1 with rank 2 and difficulty -1 gives kaeraz2 and easy. Difficulties -3 and
// -2 share the lowest table.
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

// The mode is chosen from the stage id and the mode argument together. Stage 0x25100009 with mode
// 5 becomes dungeon mode 1, while 0x25100001 with the same arguments becomes 0. The third argument
// is kept as the parameter. The state is set even though the answer is 0.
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
    // A limit of 3 is set first so that its removal can be seen: collecting lifts it even when
    // there is nothing to collect and the answer is false.
    list_container(list_t::delivery).view_for_update().limit = 3;
    EXPECT_EQ(Eval("return BTL_CollectRescue()"), "false");
    const item_container_t& delivery = list_container(list_t::delivery).view();
    EXPECT_TRUE(delivery.records.empty());
    EXPECT_EQ(delivery.limit, item_container_t::unlimited);
}

// The same rows as without a battle, now answered by the running one. Having no result reads as 0
// here and as -1 from the store, so a script sees the answer change when the battle is released.
TEST_F(BattleScriptRowsTest, InABattleTheRowsReadAndFlagIt)
{
    ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<battle_core_t>(true, false); }), 1);
    ASSERT_NE(battle_core_t::current(), nullptr);
    // The companion has a record this time, so the refusal below comes from the running battle and
    // not from a missing record.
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
    // The refused call must not have added the companion to the active ones.
    EXPECT_TRUE(store_sections().avalet.get().empty());
    // 2 is the mark that _BTL_ReserveWinEvent left in the battle.
    EXPECT_EQ(battle_core_t::current()->system.win_check, 2);
    EXPECT_EQ(Eval("_BTL_Release(); return BTL_GetLatestResult()"), "-1") << "the store's value once the battle is gone";
    EXPECT_EQ(Eval("return BTL_IsFinishAsSoonAsPossible()"), "false");
}

constexpr std::int32_t kEnemy = 0x01000101;
constexpr std::int32_t kHerb = 0x06000001;
constexpr std::int32_t kTrap = 0x03000001;
// The terrain test writes these two in decimal: 0x2D000001 is 754974721 and 0x2D000000 is
// 754974720.
constexpr std::int32_t kCavesField = 0x2D000001;
constexpr std::int32_t kDefaultField = 0x2D000000;

// Builds a row of the unit table from a blank record. Two values are written by byte offset, 16
// and 44, so the offsets must follow any change to the layout of unitinf_t.
info::unitinf_t unit_record(std::int32_t id, std::int32_t type)
{
    auto record = rothmel::test::blank<info::unitinf_t>();
    record.id = id;
    record.type = type;
    record.size = 1;
    fields::write_at<std::int32_t>(record, 16, 1);
    fields::write_at<float>(record, 44, 50.0f);
    return record;
}

info::floorinf_t floor_record(std::int32_t id, std::int32_t stage, const char* field)
{
    auto record = rothmel::test::blank<info::floorinf_t>();
    record.id = id;
    record.stage_id = stage;
    // Only the characters are copied, without the closing zero. The name ends properly because the
    // blank record has zeros after it, and it must fit the field that starts at byte 20.
    std::memcpy(reinterpret_cast<char*>(&record) + 20, field, std::strlen(field));
    return record;
}

stratum::fieldinf_t field_record(std::int32_t id, const char* name)
{
    auto record = rothmel::test::blank<stratum::fieldinf_t>();
    record.id = id;
    // strncpy fills the rest of the field with zeros. It adds no closing zero to a name as long as
    // the field, so names given here must be shorter.
    std::strncpy(record.name, name, sizeof record.name);
    return record;
}

// Adds small unit, floor and field tables and a running battle to the script state. system_ is
// borrowed from that battle, so it must not be used once a test has released or replaced the
// battle.
class BattleScriptRowsInABattleTest : public BattleScriptRowsTest {
protected:
    void SetUp() override
    {
        // The tables are written before the battle starts, so that the lookups made from then on
        // find these records.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kTrap, 3), unit_record(kEnemy, 0), unit_record(kHerb, 6)}));
        folder_.write("btFloorBrenmora", rothmel::test::fld1_of(std::vector<info::floorinf_t>{
                                             floor_record(0x24000001, 0x25100001, "lantern\\caves"),
                                             floor_record(0x24000002, 0x25000002, "lantern\\caves"),
                                             floor_record(0x24000003, 0x25200003, "nowhere\\known")}));
        folder_.write("btField", rothmel::test::fld1_of(std::vector<stratum::fieldinf_t>{
                                     field_record(kDefaultField, ""), field_record(kCavesField, "lantern\\caves")}));
        // The default field record is remembered between lookups. Forgetting it here makes the
        // next lookup read this folder's table, and forgetting it again in TearDown keeps this
        // record out of later tests.
        stratum::forget_default_fieldinf();
        BattleScriptRowsTest::SetUp();
        ASSERT_EQ(process::StartBattleProcess([] { return make_pre_shared<battle_core_t>(true, false); }), 1);
        system_ = &battle_core_t::current()->system;
    }
    void TearDown() override
    {
        // The release goes through the Lua state, so it has to come before the base class closes
        // that state.
        Eval("_BTL_Release()");
        // The selected item is kept outside the battle, so releasing the battle does not drop it.
        clear_item_selection();
        stratum::forget_default_fieldinf();
        BattleScriptRowsTest::TearDown();
    }

    // Puts an enemy into the running battle and returns it, so a test can look at the unit as well
    // as its serial. In these tests sides 0x0100 is a plain enemy and 0x0200 a boss.
    std::shared_ptr<unit::enemy_unit_t> add_enemy(std::uint32_t sides, stratum::horizontal_t cell)
    {
        auto enemy = std::make_shared<unit::enemy_unit_t>(
            unit::make_unit_init(*system_, find_unitinf(kEnemy), cell, 0, sides, {1, 2, 3, 4}, nullptr));
        system_->add_unit(enemy);
        return enemy;
    }
    // Puts a floor object into the battle under a serial drawn from the battle and returns that
    // serial, by which the tests recognise it.
    serial_t add_object(std::int32_t id, stratum::horizontal_t cell)
    {
        auto object = std::make_shared<unit::lower_t>(
            unit::object_init_t{system_, system_->take_serial(), find_unitinf(id), cell.x, cell.z});
        system_->lowers.add(object);
        return object->serial;
    }
    // Calls a row that takes one serial; the serial is written into the chunk as a decimal number.
    std::string Call(const std::string& chunk, serial_t serial)
    {
        return Eval("return " + chunk + "(" + std::to_string(serial) + ")");
    }

    rothmel::test::data_folder_t folder_;
    system_t* system_ = nullptr;
};

// The stage of the floor decides. For 0x25100001 the field name is looked up and gives the caves
// record. Stage 0x25000002 has the same field name but answers with its own id, 620756994 in
// decimal. An unknown name falls back to the default record, while an unknown floor gives 0.
TEST_F(BattleScriptRowsInABattleTest, TerrainComesFromTheFieldOfStagesThatAskForIt)
{
    const RowCase cases[] = {
        {"a field stage: the field record of the floor's field", "return _BTL_GetTerrain(0x24000001)", "754974721"},
        {"another stage is its own terrain", "return _BTL_GetTerrain(0x24000002)", "620756994"},
        {"an unknown field name: the default record", "return _BTL_GetTerrain(0x24000003)", "754974720"},
        {"an unknown floor", "return _BTL_GetTerrain(0x24000009)", "0"},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.expected) << c.what;
}

TEST_F(BattleScriptRowsInABattleTest, AnEnemyCarriesTheSelectedItemWhenItIsABossOrCarriesNothing)
{
    const auto plain = add_enemy(0x0100, {3, 3});
    const auto boss = add_enemy(0x0200, {5, 5});
    EXPECT_EQ(Call("_BTL_CarryEnemy", plain->serial), "false") << "nothing selected";
    ASSERT_TRUE(make_selected_item(kHerb, 1, 0, 0));
    // This refusal must leave the selection in place, since the next call hands over the same
    // herb.
    EXPECT_EQ(Call("_BTL_CarryEnemy", 0x20FFFFFF), "false") << "no such unit";
    EXPECT_EQ(Call("_BTL_CarryEnemy", plain->serial), "true");
    EXPECT_EQ(selected_item(), nullptr) << "the selection is used up";
    ASSERT_EQ(plain->level_record().held_items.size(), 1u);
    EXPECT_EQ(plain->level_record().held_items.front().id, kHerb);

    ASSERT_TRUE(make_selected_item(kTrap, 1, 0, 0));
    EXPECT_EQ(Call("_BTL_CarryEnemy", plain->serial), "false") << "a plain enemy carries one item";
    EXPECT_NE(selected_item(), nullptr) << "a refusal keeps the selection";
    // The trap is still selected after the refusal. Giving it to the boss directly means the boss
    // already carries something when the script asks, which is the case that separates it from a
    // plain enemy.
    boss->give_item(*selected_item());
    ASSERT_TRUE(make_selected_item(kHerb, 1, 0, 0));
    EXPECT_EQ(Call("_BTL_CarryEnemy", boss->serial), "true") << "a boss takes more";
    ASSERT_EQ(boss->level_record().held_items.size(), 2u);
    EXPECT_EQ(boss->level_record().held_items.front().id, kHerb) << "in front of what it carried";
}

// With an item selected, a cell at the ends of the 32-bit range or no number at all (the unset
// value) places nothing: the search around it saturates at the range's ends instead of
// overflowing. A room cell places the copy there.
TEST_F(BattleScriptRowsInABattleTest, ASelectedItemAskedAtNoCellOrTheRangesEndsIsPlacedNowhere)
{
    system_->floor_holder.floor =
        std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, rothmel::test::fill_two_rooms);
    // The list is shared with the hook, because the hook stays in the battle until TearDown
    // releases it, after this test's own variables are gone.
    auto placed = std::make_shared<std::vector<stratum::horizontal_t>>();
    // Notes the cell and puts a real floor item into the battle, so the script row gets back a
    // placement it can treat as a success.
    system_->hooks.add_floor_item.set(
        [placed, system = system_](const item_t& item, stratum::horizontal_t cell, std::int32_t,
                                   const std::shared_ptr<void>&) {
            placed->push_back(cell);
            auto floor_item = std::make_shared<unit::litem_t>(
                unit::object_init_t{system, system->take_serial(), item.info, cell.x, cell.z}, item);
            system->lowers.add(floor_item);
            return floor_item_placement_t{floor_item, nullptr};
        });
    ASSERT_TRUE(make_selected_item(kHerb, 1, 0, 0));
    // These are Lua expressions and not numbers: 0/0 is no number at all, and 1/0 is infinity.
    const char* const far[] = {"-2147483648", "2147483647", "0/0", "1e300", "-1e300", "1/0", "-1/0"};
    for (const char* x : far)
        for (const char* z : {x, "0"}) {
            EXPECT_EQ(Eval(std::string("return _BTL_AddSelectItem(") + x + ", " + z + ")"), "false") << x << ", " << z;
            EXPECT_EQ(Eval(std::string("return _BTL_AddSelectItem(") + z + ", " + x + ")"), "false") << z << ", " << x;
        }
    EXPECT_TRUE(placed->empty());
    ASSERT_NE(selected_item(), nullptr) << "a refusal keeps the selection";
    // The selection made before the loop is still there, and this call uses it.
    EXPECT_EQ(Eval("return _BTL_AddSelectItem(0, 0)"), "true");
    ASSERT_EQ(placed->size(), 1u);
    EXPECT_EQ(placed->front(), (stratum::horizontal_t{2, 2})) << "script cell 0, 0 is the room's cell 2, 2";
}

// The same calls that were refused or ignored without a battle now take effect. The music number
// goes to the dungeon record, from which it can be read back as 7.
TEST_F(BattleScriptRowsInABattleTest, ReservationsAndTheMusicGoIntoTheBattle)
{
    EXPECT_EQ(Eval("return BTL_ReserveZako()"), "true");
    EXPECT_EQ(Eval("return BTL_ReserveMutant()"), "true");
    EXPECT_TRUE(system_->zako_reserved);
    EXPECT_TRUE(system_->mutant_reserved);
    EXPECT_EQ(Eval("_BTL_StoreMusicNo(7); return BTL_GetDeadTime()"), "0");
    EXPECT_EQ(saved_music(dungeon_instance().get()), 7);
    EXPECT_EQ(Eval("return BTL_IsSnowFloor() or BTL_IsRainFloor()"), "false") << "no floor data holds a weather";
}

TEST_F(BattleScriptRowsInABattleTest, AFloorStartKeepsTheDifficultysSwitchWordAndRevealsWhatItsSecondByteAsks)
{
    const serial_t enemy = add_enemy(0x0100, {3, 3})->serial;
    // A cell of -1, -1 means the boss is not on the floor yet.
    const serial_t waiting = add_enemy(0x0200, {-1, -1})->serial;
    const serial_t herb = add_object(kHerb, {4, 4});
    const serial_t trap = add_object(kTrap, {6, 6});
    struct Case {
        std::uint8_t reveal;
        std::set<serial_t> expected;
    };
    // Each bit picks one kind of object and the bits combine, so all three give the union of their
    // sets. The map bit marks no object.
    const Case cases[] = {
        {0x00, {}},
        {kRevealMap, {}},
        {kRevealEnemies, {enemy}},
        {kRevealTraps, {trap}},
        {kRevealItems, {herb}},
        {kRevealEnemies | kRevealTraps | kRevealItems, {enemy, herb, trap}},
    };
    // The flag is turned into an int for the message, since a byte would be printed as a
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(revealed_objects(*system_, c.reveal), c.expected) << int{c.reveal};
    EXPECT_EQ(revealed_objects(*system_, kRevealEnemies).count(waiting), 0u) << "a boss off the floor stays unmarked";

    // The battle only borrows this record. It is a local of the test, so the pointer has to be
    // null again before the test ends, because TearDown still releases the battle.
    auto difficulty = rothmel::test::blank<info::difficultyinf_t>();
    // The switch word is read at byte 192 and kept whole. Its second byte, 0x0A here, is the one
    // that asks for things to be revealed.
    fields::write_at<std::uint32_t>(difficulty, 192, 0x0A04u);
    system_->difficulty = &difficulty;
    Eval("BTL_OnInitializedFloor()");
    EXPECT_EQ(floor_flag_word(dungeon_instance().get()), 0x0A04u);
    system_->difficulty = nullptr;
    // With no difficulty the word becomes 0, so an earlier floor's 0x0A04 does not stay.
    Eval("BTL_OnInitializedFloor()");
    EXPECT_EQ(floor_flag_word(dungeon_instance().get()), 0u) << "every floor start overwrites the word";
}

// A saved battle on a room of 10 x 8 with one unit record (on its cell) and, when asked, one
// floor-object record.
std::vector<std::uint8_t> saved_room_battle(bool with_floor, std::uint32_t sides, std::int32_t lower_race)
{
    tagged_writer_t root = tagged_writer_t::begin_root_object();
    if (with_floor) {
        stratum::floor_build_t build;
        build.type = stratum::floor_type_t::open_field;
        build.x = 10;
        build.z = 8;
        stratum::write_stratum(root, build);
    }
    // A record is a flat array in which keys and values take turns. The serial is also used as the
    // first number of the position, so the records with serials 1 and 2 do not share a cell.
    const auto put_record = [](tagged_writer_t& list, std::int32_t serial, std::int32_t race, std::uint32_t type) {
        tagged_writer_t record = list.begin_array();
        record.put_string(unit::saved_keys::unit);
        record.put_int(serial);
        record.put_string(unit::saved_keys::race);
        record.put_int(race);
        record.put_string(unit::saved_keys::type);
        record.put_uint(type);
        unit::put_position(record, serial, 2);
    };
    root.put_string("units");
    {
        tagged_writer_t units = root.begin_array();
        put_record(units, 1, kEnemy, sides);
    }
    if (lower_race != 0) {
        root.put_string("lowers");
        tagged_writer_t lowers = root.begin_array();
        put_record(lowers, 2, lower_race, 0);
    }
    std::vector<std::uint8_t> bytes;
    root.finish(bytes);
    return bytes;
}

// A backup is checked completely before it replaces anything. The running battle is given a floor,
// an enemy, a herb and turn 7 as marks, and after each refusal all of them must still be there.
TEST_F(BattleScriptRowsInABattleTest, ARefusedBackupIsNoLongerPendingAndLeavesTheRunningBattleAsItWas)
{
    ASSERT_TRUE(stratum::build_room_floor(system_->floor_holder, {1, 2, 3, 4}, nullptr, nullptr, 12, 12));
    const serial_t enemy = add_enemy(0x0100, {3, 3})->serial;
    const serial_t herb = add_object(kHerb, {4, 4});
    system_->turn.current = 7;
    // These two pointers are kept for comparing only: the same address means the same battle and
    // the same floor.
    const battle_core_t* running = battle_core_t::current();
    const stratum::floor_t* floor = system_->floor();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each case fails at a different point: reading the document, the floor, the player, and the
    // kind of an object on the floor. The enemy race of the last case is accepted among the units,
    // so it is the list it stands in that makes it wrong.
    const Case cases[] = {
        {"bytes that are no document", {0x09, 0xFF, 0xFF}},
        {"a battle without its floor", saved_room_battle(false, unit::kPlayerSide, 0)},
        {"a battle without a player", saved_room_battle(true, 0x0100, 0)},
        {"an enemy's record among the floor objects", saved_room_battle(true, unit::kPlayerSide, kEnemy)},
    };
    for (const Case& c : cases) {
        battle_bytes() = c.bytes;
        // The answer only says that a backup is waiting. It is true even for bytes that cannot be
        // read, and the check comes later in BTL_RestoreData.
        ASSERT_EQ(Eval("return BTL_HasRestore()"), "true") << c.what;
        EXPECT_EQ(Eval("return BTL_RestoreData()"), "false") << c.what;
        EXPECT_EQ(Eval("return BTL_HasRestore()"), "false") << c.what << ": the refused backup is not offered again";
        ASSERT_EQ(battle_core_t::current(), running) << c.what;
        EXPECT_EQ(system_->floor(), floor) << c.what;
        EXPECT_EQ(system_->turn.current, 7u) << c.what;
        ASSERT_EQ(system_->units.size(), 1u) << c.what;
        EXPECT_EQ(system_->units.begin()->first, enemy) << c.what;
        ASSERT_EQ(system_->lowers.entries().size(), 1u) << c.what;
        EXPECT_EQ(system_->lowers.entries().front().object->serial, herb) << c.what;
    }
    // Differs from the last refused case only in the race of the floor object. From here on
    // system_ belongs to the replaced battle and is not used again.
    battle_bytes() = saved_room_battle(true, unit::kPlayerSide, kHerb);
    EXPECT_EQ(Eval("return BTL_RestoreData()"), "true") << "a sound backup replaces the battle";
    EXPECT_NE(battle_core_t::current(), running);
}

// Starting a battle while another runs drops the first with all it held, here a reserved win and
// result 3. The stored result is reset too, so neither the battle nor the store can hand the old
// result on.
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
    // The new battle answers 0 for no result; after the release the same question is answered by
    // the store with -1.
    EXPECT_EQ(Eval("return BTL_GetLatestResult()"), "0");
    EXPECT_EQ(Eval("_BTL_Release(); return BTL_GetLatestResult()"), "-1");
}

// The script's _BTL_Initialize counts the battle on the status record below the cap of variable
// 14 (the count taken into [0, cap] first) and marks the rise for the floor entry when the count
// was below the cap itself; a restore's battle counts nothing.
TEST_F(BattleScriptRowsTest, TheScriptsInitializeRaisesTheBattleCountBelowItsCap)
{
    struct case_t {
        const char* what;
        std::int32_t cap;
        std::int32_t stored;
        std::int32_t after;
        bool raised;
    };
    // With cap 5, a count of -4 is first taken as 0 and then becomes 1. A count of 9 is not pulled
    // down to 5. With a cap of 0 or less the count still reaches 1, but it was not below the cap
    // itself, so no rise is marked.
    const case_t cases[] = {
        {"below the cap", 5, 2, 3, true},
        {"one below the cap", 5, 4, 5, true},
        {"at the cap", 5, 5, 5, false},
        {"above the cap: left as it was", 5, 9, 9, false},
        {"below zero counts from zero", 5, -4, 1, true},
        {"a cap of zero still counts one", 0, 0, 1, false},
        {"a negative cap counts as none", -3, -1, 1, false},
        {"the most negative count", 5, INT32_MIN, 1, true},
    };
    for (const case_t& c : cases) {
        set_ivalue(14, c.cap);
        // The count is kept in the mp field of the status record, the same field that
        // BTL_OnChangeMP changes.
        status_instance().for_update().mp = c.stored;
        // No release is needed between the cases, because each call replaces the battle of the
        // case before.
        ASSERT_EQ(Eval("return _BTL_Initialize()"), "true") << c.what;
        ASSERT_NE(battle_core_t::current(), nullptr);
        EXPECT_EQ(status_instance().get().mp, c.after) << c.what;
        EXPECT_EQ(battle_core_t::current()->count_raised, c.raised) << c.what;
    }
    // The base class's TearDown does not end a battle, so the test has to do it.
    Eval("_BTL_Release()");
}

TEST_F(BattleScriptRowsTest, ANewBattleStartsWithItsCellWordsUnsetAndItsFacingSouth)
{
    // The variables and the word are given other values first, so the checks show that the start
    // of the battle resets them. Facing 4 is south.
    set_ivalue(19, 7);
    set_ivalue(20, 8);
    set_ivalue(21, 0);
    dungeon_instance().for_update().words[35] = 12;
    ASSERT_EQ(Eval("return _BTL_Initialize()"), "true");
    EXPECT_EQ(get_ivalue(19), INT32_MIN);
    EXPECT_EQ(get_ivalue(20), INT32_MIN);
    EXPECT_EQ(get_ivalue(21), 4);
    EXPECT_EQ(dungeon_instance().get().words[35], 0u) << "the battle's own value starts at 0";
    Eval("_BTL_Release()");
}

TEST_F(BattleScriptRowsTest, ReleasingTheBattleSetsTheDropStateBackToThePlainDungeon)
{
    ASSERT_EQ(Eval("return _BTL_Initialize()"), "true");
    // Set while the battle runs, with every value different from the plain dungeon's, so that each
    // reset shows.
    set_dungeon_mode(3, 3, 7, true);
    Eval("_BTL_Release()");
    EXPECT_EQ(battle_core_t::current(), nullptr);
    const dungeon_state_t& state = dungeon_state();
    EXPECT_EQ(state.dungeon_mode, 0);
    EXPECT_EQ(state.dungeon_stage, 0);
    EXPECT_EQ(state.dungeon_param, 0);
    EXPECT_FALSE(state.dungeon_option);
    // The reset counts as a change itself, so the flag is up after the release and not cleared
    // with the rest.
    EXPECT_TRUE(state.dungeon_state_changed);
}

// What a battle loaded stays in the script global "btl_backuped_resource" (even for a battle
// that never had a floor: an empty holder) until the next set-up or release lets it go.
TEST_F(BattleScriptRowsTest, AnEndedBattlesResourcesStayInTheScriptUntilTheyAreLetGo)
{
    core::has_3d_t layer;
    // The null last argument stands for a battle without a floor; a holder is still created for
    // it.
    keep_battle_resources(L_, layer, nullptr);
    lua_getglobal(L_, "btl_backuped_resource");
    EXPECT_TRUE(lua_isuserdata(L_, -1)) << "the holder is the script's";
    lua_pop(L_, 1);
    drop_battle_resources(L_);
    lua_getglobal(L_, "btl_backuped_resource");
    EXPECT_TRUE(lua_isnil(L_, -1));
    lua_pop(L_, 1);
    // Both functions accept a null Lua state, as when no script is running.
    keep_battle_resources(nullptr, layer, nullptr);
    drop_battle_resources(nullptr);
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

// A script cell is the internal cell less 2, so internal 2 is script 0. The unset value has to
// stay unset in both directions: adding 2 to it would turn it into an ordinary far cell.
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
    // One above the smallest number less 2 would leave the range, so it stops at the smallest.
    EXPECT_EQ(script_cell(INT32_MIN + 1), INT32_MIN);
}

}  // namespace
}  // namespace rothmel::battle
