// The store's script functions as scripts call them.
#include <gtest/gtest.h>

#include <chrono>

#include "script/host/script_engine.h"
#include "script/bindings/store_api.h"
#include "script/script_test_support.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/sibling_import.h"
#include "zentlib/store/status_record.h"

namespace {

// Scripts write these ids in hex and the answers show them in decimal: 0x101 is 257, 0x01000101 is
// 16777473 and 0x2a000101 is 704643329.
constexpr std::int32_t kHerb = 0x00000101;
constexpr std::int32_t kCoat = 0x2a000101;
constexpr std::int32_t kCharm = 0x00000102;  // lost on defeat, counted
constexpr std::int32_t kCape = 0x2a000102;   // lost on defeat
constexpr std::int32_t kValet = 0x01000101;
constexpr std::int32_t kHero = 10;
constexpr std::int32_t kHeroGrowth = 5;

// Writes six unit records and one growth record into the test's own folder, resets the store and
// starts the script. Tests fill the bag and the storage directly and act on them through script
// functions, many of which work on one selected item that stays selected from one Eval to the
// next.
class StoreApiTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        auto herb = rothmel::test::blank<rothmel::info::unitinf_t>();
        herb.id = kHerb;
        herb.type = 6;
        herb.stack_limit = 9;
        auto coat = rothmel::test::blank<rothmel::info::unitinf_t>();
        coat.id = kCoat;
        coat.type = 8;
        coat.flags = 0x08;  // two append slots
        auto charm = rothmel::test::blank<rothmel::info::unitinf_t>();
        charm.id = kCharm;
        charm.type = 6;
        charm.stack_limit = 9;
        // The first mark is the one the cape has too, lost on defeat; the second is the charm's
        // alone, counted.
        charm.reserved_69[0] = 0x01;
        charm.reserved_69[5] = 0x04;
        auto cape = rothmel::test::blank<rothmel::info::unitinf_t>();
        cape.id = kCape;
        cape.type = 9;
        cape.reserved_69[0] = 0x01;
        auto valet = rothmel::test::blank<rothmel::info::unitinf_t>();
        valet.id = kValet;
        valet.type = 1;
        // The hero grows one HP per level and level number, so its HP follows the level it is given.
        auto hero = rothmel::test::blank<rothmel::info::unitinf_t>();
        hero.id = kHero;
        // The unit names its growth record by id, so the hero's HP grows only when both tables are
        // written.
        rothmel::fields::write_at(hero, 40, kHeroGrowth);
        rothmel::fields::write_at(hero, 44, 200.0f);
        auto growth = rothmel::test::blank<rothmel::info::growinf_t>();
        growth.id = kHeroGrowth;
        rothmel::fields::write_at(growth, 40, 1.0);
        const rothmel::test::bytes_t table = rothmel::test::fld1_of(std::vector{herb, charm, valet, coat, cape, hero});
        const rothmel::test::bytes_t growths = rothmel::test::fld1_of(std::vector{growth});
        std::filesystem::create_directories(std::filesystem::path(folder_) / "data");
        std::ofstream(std::filesystem::path(folder_) / "data" / "btUnit.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
        std::ofstream(std::filesystem::path(folder_) / "data" / "btGrow.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(growths.data()), static_cast<std::streamsize>(growths.size()));
        rothmel::ResetGameData();
        Start();
    }
    void TearDown() override
    {
        rothmel::ResetGameData();
        ScriptTest::TearDown();
    }
    // Asks for the bag as a change, even where a test only reads it, so a check of the saved form
    // goes to the container itself.
    rothmel::item_container_t& Items() { return rothmel::items_container().view_for_update(); }
    // A loose item, in no list until a test pushes it; the count is set as given, with no check
    // against the limit of 9.
    rothmel::item_t Stack(std::int32_t count, std::int32_t id = kHerb)
    {
        rothmel::item_t item = rothmel::make_item_ref(id, 2);
        item.stack.count = count;
        return item;
    }
    // The first word is the owner, read back by owner(). The lock is what the erase, unequip and
    // storage checks answer 9 for.
    rothmel::item_t Worn(std::int32_t id, std::int32_t owner, bool locked)
    {
        rothmel::item_t item = rothmel::make_item_ref(id, 2);
        item.words[0] = owner;
        if (locked)
            item.flags |= rothmel::item_flags::locked;
        return item;
    }
    // Bag: 1 herbs x3, 2 coat worn by 10, 3 charms x2, 4 cape worn by 10, 5 coat locked on 20.
    // Storage: one herb.
    void FillLists()
    {
        // The chunks address these by place, so the order of the pushes is part of the expected
        // answers.
        Items().push_copy(Stack(3));
        Items().push_copy(Worn(kCoat, 10, false));
        Items().push_copy(Stack(2, kCharm));
        Items().push_copy(Worn(kCape, 10, false));
        Items().push_copy(Worn(kCoat, 20, true));
        rothmel::strage_container().view_for_update().push_copy(Stack(1));
    }
};

TEST_F(StoreApiTest, EraseByIdLeavesWhatTheFrontStackKeeps)
{
    Items().push_copy(Stack(3));
    Items().push_copy(Stack(4));
    // 7 - 5 = 2 herbs remain, and in one stack: the emptied one leaves the list, so position 2
    // selects nothing.
    EXPECT_EQ(Eval("return DAT_EraseItem2(0x101, 5)"), "true");
    EXPECT_EQ(Eval("DAT_SelectItem(1); return DAT_GetSelectItemStack()"), "2");
    EXPECT_EQ(Eval("return DAT_SelectItem(2)"), "false");
}

TEST_F(StoreApiTest, SkippingTheCheckCannotMoveALockedWornItem)
{
    rothmel::item_t coat = rothmel::make_item_ref(kCoat, 2);
    coat.words[0] = 10;
    coat.flags |= rothmel::item_flags::locked;
    Items().push_copy(coat);
    // The move is refused even though the script did not ask DAT_CanAddStorage first; asked
    // afterwards, that answers 9, locked.
    EXPECT_EQ(Eval("DAT_SelectItem(1); return DAT_AddStorage()"), "false");
    EXPECT_EQ(Eval("return DAT_CanAddStorage()"), "9");
    ASSERT_EQ(Items().records.size(), 1u);
    EXPECT_EQ(Items().records[0].owner(), 10);
}

TEST_F(StoreApiTest, MadeItemsGoIntoTheBagAndTheStorage)
{
    // Lua's "and" stops at the first false and otherwise gives its last operand, so true means
    // made, allowed (0) and added.
    EXPECT_EQ(Eval("return _DAT_MakeItem(0x101, 3, 0, 0x10) and DAT_CanAddItem() == 0 and DAT_AddItem()"), "true");
    // The selection follows the item into the bag, group 1, and lasts into this second chunk.
    EXPECT_EQ(Eval("return DAT_GetSelectItemGroup()"), "1");
    EXPECT_EQ(Eval("return _DAT_MakeItem(0x999, 1, 0, 0)"), "false");
    EXPECT_EQ(Eval("return DAT_AllStorage(3)"), "true");
    EXPECT_EQ(Eval("DAT_SelectStorage(1); return DAT_GetSelectItemID() .. ' ' .. DAT_GetSelectItemStack()"), "257 3");
    EXPECT_EQ(Eval("local id, made = BTL_AddValet(0); return tostring(id) .. tostring(made)"), "0false");
}

// The companion queries take their arguments with defaults and answer empty or zero for an
// unknown companion.
TEST_F(StoreApiTest, CompanionQueriesReadTheCompanionRecords)
{
    EXPECT_EQ(Eval("return #BTL_GetValets()"), "0");
    ASSERT_EQ(Eval("local id = BTL_AddValet(0x01000101); return id"), "16777473");
    EXPECT_EQ(Eval("local v = BTL_GetValets(); return #v .. ' ' .. v[1]"), "1 16777473");
    EXPECT_EQ(Eval("return #BTL_GetValets(0x01000101)"), "1");
    EXPECT_EQ(Eval("return #BTL_GetValets(0x01000999)"), "0");
    EXPECT_EQ(Eval("return #BTL_GetBuildUpCost(0x01000999, true)"), "0");
    EXPECT_EQ(Eval("return table.concat({BTL_TrySetValetYourikiRank(0, 3)}, ' ')"), "0 0 0 0");
    // A new companion has rank 0, so one added rank and rank 1 ask for the same thing and the four
    // numbers must agree.
    EXPECT_EQ(Eval("return table.concat({BTL_TryAddValetYourikiRank(0x01000101)}, ' ') == "
                   "table.concat({BTL_TrySetValetYourikiRank(0x01000101, 1)}, ' ')"),
              "true")
        << "one step by default";
    // select('#') counts the results, which tells no result from a nil one. The surplus arguments
    // raise no error here.
    EXPECT_EQ(Eval("return select('#', BTL_ResetDisableZako(1, 'x'))"), "0");
}

TEST_F(StoreApiTest, WrongArgumentsRaiseTheFunctionsError)
{
    // The calls differ in what is wrong: a text for a number, too few arguments, a number for a
    // truth value, none at all, one too many. Only the function's name in the message is checked.
    EXPECT_NE(Eval("return DAT_EraseItem2('x')").find("error in function 'DAT_EraseItem2'"), std::string::npos);
    EXPECT_NE(Eval("return _BTL_TestStatus(1, 2, 3)").find("error in function '_BTL_TestStatus'"), std::string::npos);
    EXPECT_NE(Eval("return DAT_LostItem(1)").find("error in function 'DAT_LostItem'"), std::string::npos);
    EXPECT_NE(Eval("return DAT_Equip()").find("error in function 'DAT_Equip'"), std::string::npos);
    EXPECT_NE(Eval("return DAT_HasStorage(1, 2)").find("error in function 'DAT_HasStorage'"), std::string::npos);
}

// The largest level a script can ask for is capped before the HP grows to it: the call answers at
// once with the levels at their caps, the hero's HP that of the capped level.
TEST_F(StoreApiTest, TestStatusAtTheLargestLevelStopsAtTheCaps)
{
    // The companion has to exist for the eighth argument, its level, to have a record to act on.
    // The inner parentheses cut the call's two results to the first.
    ASSERT_EQ(Eval("return (BTL_AddValet(" + std::to_string(kValet) + "))"), std::to_string(kValet));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Eval("_BTL_TestStatus(2147483647, 1, 0, 0, 0, 0, 0, 2147483647, 1) return 1"), "1");
    // Uncapped, the growth loop runs 2^31 times: minutes under the sanitizers. The bound is far
    // above a capped run on a loaded machine and far below that.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(Eval("return BTL_GetPlayerLevel()"), "100");
    // The expected HP is computed from the hero's record for level 100, so the check holds for
    // other growth numbers too.
    EXPECT_EQ(rothmel::status_instance().get().hp,
              rothmel::stats_at_level(100, false, false, false, *rothmel::find_unitinf(kHero))[0]);
    EXPECT_EQ(Eval("local v = " + std::to_string(kValet) + " return BTL_GetValetLevel(v) == _BTL_GetValetMaxLevel(v)"),
              "true");
}

TEST_F(StoreApiTest, ShortcutsStoreThePairTheObjectsKindGives)
{
    // The low 32 bits hold the id and the high 32 the last argument, but only for kinds that use
    // it: an item like 0x101 drops its 9, while 0x10000007 keeps it as 9 << 32. A last argument of
    // -1 becomes 0xFFFFFFFF in the high half and leaves the id untouched. Id 0 empties the slot,
    // with the 5 beside it ignored.
    const struct {
        const char* call;
        const char* answer;
        std::uint64_t stored;  // slot 3 afterwards
    } cases[] = {
        {"_BTL_SetShortcut(0, 3, 0x101, 9)", "true", 0x101},
        {"_BTL_SetShortcut(10, 3, 0x10000007, 9)", "true", 0x10000007 | std::uint64_t{9} << 32},
        {"_BTL_SetShortcut(0, 3, 0x12000001, -1)", "true", 0x12000001 | std::uint64_t{0xFFFFFFFF} << 32},
        {"_BTL_SetShortcut(0, 3, 0x03000999, 0)", "false", 0x777},  // an item id without a record
        {"_BTL_SetShortcut(0, 3, 0x11000001, 0)", "false", 0x777},  // no kind a shortcut takes
        {"_BTL_SetShortcut(5, 3, 0x101, 0)", "false", 0x777},
        {"_BTL_SetShortcut(0, 10, 0x101, 0)", "false", 0x777},
        {"_BTL_SetShortcut(0, -1, 0x101, 0)", "false", 0x777},
        {"_BTL_SetShortcut(0, 3, 0, 5)", "true", 0},
    };
    for (const auto& c : cases) {
        // A value that no case stores, so a refused call shows that it left the slot as it was.
        rothmel::set_shortcut_slot(0x777, false, 0, 3);
        EXPECT_EQ(Eval("return " + std::string(c.call)), c.answer) << c.call;
        EXPECT_EQ(static_cast<std::uint64_t>(rothmel::shortcut_section()[3]), c.stored) << c.call;
    }
    EXPECT_NE(Eval("return _BTL_SetShortcut(0x101, 3)").find("argument #3 is '[no object]'; 'number' expected."),
              std::string::npos)
        << "the store's (reference, slot) form fails";
}

TEST_F(StoreApiTest, APositionFromTheEndSelectsNothingAndSaysSo)
{
    FillLists();
    // Empties the log, so the line found below comes from this selection.
    TakeLog();
    // The failed call also drops the selection made just before: group 0 is nothing selected.
    EXPECT_EQ(Eval("DAT_SelectItem(1); return tostring(DAT_SelectItem(-1)) .. DAT_GetSelectItemGroup()"), "false0");
    EXPECT_NE(TakeLog().find("DAT_SelectItem: position -1 does not count from the end"), std::string::npos);
}

TEST_F(StoreApiTest, StorageSettingsComeFromTheScript)
{
    rothmel::storage_settings_t settings;
    EXPECT_FALSE(QueryStorageSettings(settings));  // the script defines no such function
    Eval("function DAT_GetStorageSettings() return 40, 100 end");
    // Two numbers are not enough: all three are needed for an answer, in the order base, maximum,
    // step.
    EXPECT_FALSE(QueryStorageSettings(settings));
    Eval("function DAT_GetStorageSettings() return 40, 100, 10 end");
    ASSERT_TRUE(QueryStorageSettings(settings));
    EXPECT_EQ(settings.base, 40);
    EXPECT_EQ(settings.maximum, 100);
    EXPECT_EQ(settings.step, 10);
}

TEST_F(StoreApiTest, ImportFunctionsTakeNilTextsAndAnswerTables)
{
    // Coat before herb here, herb before coat in the answer: the script gets the ids in ascending
    // order.
    rothmel::store_sections().notimport.for_update() = {kCoat, kHerb};
    EXPECT_EQ(Eval("local t = BTL_GetCannotImportItems(); return #t .. ' ' .. t[1] .. ' ' .. t[2]"), "2 257 704643329");
    // A source without a name queues slot 0 of the maker folder itself, which holds no save.
    TakeLog();
    // The first call fails but empties the queue all the same, so the second has nothing left to
    // load and answers true.
    EXPECT_EQ(Eval("_SetImportSource(nil, nil, 0, 4); return tostring(_ApplyImportData()) .. tostring(_ApplyImportData())"),
              "falsetrue")
        << "a failed import answers false, which a script's condition reads as failed";
    EXPECT_NE(TakeLog().find("_ApplyImportData: a queued save could not be loaded"), std::string::npos);
    EXPECT_EQ(Eval("_SetImportSource(nil, nil, 0, 4); _ResetImportData(); return _ApplyImportData()"), "true")
        << "the emptied queue holds no save to fail";
    EXPECT_TRUE(rothmel::import_queue().empty());
    EXPECT_EQ(Eval("return BTL_ApplyImported()"), "false");
    EXPECT_NE(Eval("return _SetImportSource(1)").find("error in function '_SetImportSource'"), std::string::npos);
}

TEST_F(StoreApiTest, RotBelongsToStacksOnly)
{
    Items().push_copy(Stack(2));
    EXPECT_EQ(Eval("DAT_SelectItem(1); return tostring(DAT_SetSelectItemRot(2.5)) .. DAT_GetSelectItemRot()"), "true2.5");
    EXPECT_EQ(Eval("return DAT_SetSelectItemRot(-1)"), "false");
    // Making a coat moves the selection off the herbs, and a coat has no stack to hold rot: the
    // call is refused and the rot reads 0. The herbs in the bag keep their 2.5.
    EXPECT_EQ(Eval("_DAT_MakeItem(0x2a000101, 1, 0, 0); return tostring(DAT_SetSelectItemRot(1)) .. DAT_GetSelectItemRot()"),
              "false0");
    EXPECT_FLOAT_EQ(Items().records[0].stack.extra, 2.5f);
}

TEST_F(StoreApiTest, NumberedVariables)
{
    EXPECT_EQ(Eval("return DAT_GetSigned(40)"), "0");
    const std::size_t reset_size = rothmel::ivalue_section().size();  // the reset's own values
    // Storing at 40 lengthens the section to 41 entries. -1 and 4294967295 are the same 32 bits,
    // read signed or unsigned.
    Eval("DAT_SetSigned(40, -1)");
    EXPECT_EQ(Eval("return DAT_GetUnsigned(40)"), "4294967295");
    EXPECT_EQ(rothmel::ivalue_section().size(), 41u);
    // A zero at the end is not kept: the section shrinks back to its length after the reset.
    Eval("DAT_SetUnsigned(40, 0)");
    EXPECT_EQ(rothmel::ivalue_section().size(), reset_size);
    Eval("DAT_SetReal(3, 0)");
    EXPECT_TRUE(rothmel::fvalue_section().empty());
    Eval("DAT_SetReal(2, 1.5)");
    EXPECT_EQ(Eval("return DAT_GetReal(2) + DAT_GetReal(9)"), "1.5");
    Eval("DAT_SetString(1, 'lantern')");
    EXPECT_EQ(Eval("return DAT_GetString(1) .. '|' .. DAT_GetString(0)"), "lantern|");
    // nil removes the text, and the section is empty again rather than holding an empty string.
    Eval("DAT_SetString(1, nil)");
    EXPECT_TRUE(rothmel::svalue_section().empty());
    EXPECT_EQ(Eval("return DAT_ToName(0x101)"), "");
    EXPECT_EQ(Eval("return tostring(DAT_IsMazeLike()) .. DAT_GetMazeRank()"), "false0");
}

TEST_F(StoreApiTest, ResettingItemsKeepsOnlyPresentWearers)
{
    // Player 10 is present and 20 is not, so the coat of 20 loses its wearer while both coats lose
    // their lock.
    rothmel::store_sections().exist.for_update() = {10};
    for (const std::int32_t owner : {10, 20}) {
        rothmel::item_t coat = rothmel::make_item_ref(kCoat, 1);
        coat.words[0] = owner;
        coat.flags |= rothmel::item_flags::locked;
        Items().push_copy(coat);
    }
    EXPECT_EQ(Eval("return BTL_ResetItem()"), "true");
    EXPECT_EQ(Items().records[0].owner(), 10);
    EXPECT_EQ(Items().records[1].owner(), 0);
    for (const rothmel::item_t& item : Items().records) {
        EXPECT_FALSE(item.flags & rothmel::item_flags::locked);
        EXPECT_TRUE(item.flags & rothmel::item_flags::identified);
        EXPECT_FALSE(item.flags & rothmel::item_flags::unidentified);
    }
}

// Answers are joined, mostly without a separator, so the expected text is read piece by piece. In
// the checks 0 means allowed, 2 nothing selected, 3 not in the bag and 9 locked: 2390 is the erase
// check with no selection, a made item, the locked coat and the herbs.
struct ListCase {
    const char* chunk;
    const char* expected;
};

// Each chunk runs on freshly filled lists (see FillLists).
const ListCase kListCases[] = {
    {"DAT_SelectItem(2); return DAT_GetSelectItemIndex() .. ' ' .. DAT_GetSelectItemType() .. ' ' .. "
     "DAT_GetSelectItemOwner()",
     "2 8 10"},
    {"_DAT_MakeItem(0x2a000101, 1, 7, 0x100); return DAT_GetSelectItemIndex() .. ' ' .. DAT_GetSelectItemLevel() .. "
     "' ' .. DAT_GetSelectItemAppends()",
     "0 7 1"},
    {"return DAT_GetSelectItemType() .. DAT_GetSelectItemIndex() .. DAT_GetSelectItemLevel()", "000"},
    {"return _DAT_GetSelectItemAppendsLimit(0x2a000101) .. _DAT_GetSelectItemAppendsLimit(0x2a000102) .. "
     "_DAT_GetSelectItemAppendsLimit(0x101) .. _DAT_GetSelectItemAppendsLimit(-2147483648)",
     "2100"},
    {"DAT_SelectItem(1); return tostring(DAT_SetSelectItemStack(99)) .. DAT_GetSelectItemStack()", "true9"},
    {"DAT_SelectItem(1); return tostring(DAT_SetSelectItemStack(0)) .. DAT_GetSelectItemStack()", "false3"},
    {"DAT_SelectItem(2); return tostring(DAT_SetSelectItemStack(2)) .. tostring(DAT_SetSelectItemLevel(4)) .. "
     "DAT_GetSelectItemLevel()",
     "falsetrue4"},
    {"DAT_SelectItem(1); return tostring(DAT_SetSelectItemLevel(4)) .. DAT_GetSelectItemLevel()", "false0"},
    {"DAT_SelectItem(1); DAT_LostItem(false); return tostring(DAT_HasItem(0x102)) .. tostring(DAT_HasItem(0x2a000102)) "
     ".. DAT_GetSelectItemGroup()",
     "falsetrue0"},
    {"DAT_LostItem(true); return tostring(DAT_HasItem(0x102)) .. tostring(DAT_HasItem(0x2a000102)) .. "
     "_DAT_GetItemCount(3)",
     "falsefalse3"},
    {"local before = DAT_GetItemLimit(); DAT_SetItemLimit(-1); return before .. ' ' .. DAT_GetItemLimit()", "15 -1"},
    {"DAT_SetStorageLimit(30); return DAT_GetStorageLimit()", "30"},
    {"return _DAT_GetItemCount(0) .. _DAT_GetItemCount(1) .. _DAT_GetItemCount(2) .. _DAT_GetItemCount(3)", "0135"},
    {"return DAT_GetStorageCount() .. DAT_GetDeliveryCount()", "10"},
    {"return tostring(DAT_HasItem(0x101)) .. tostring(DAT_HasStorage(0x101)) .. tostring(DAT_HasDelivery(0x101)) .. "
     "tostring(DAT_HasItem(0)) .. tostring(DAT_HasStorage(0x102))",
     "truetruefalsefalsefalse"},
    {"local a = DAT_CanEraseItem(); _DAT_MakeItem(0x101, 1, 0, 0); local b = DAT_CanEraseItem(); DAT_SelectItem(5); "
     "local c = DAT_CanEraseItem(); DAT_SelectItem(1); return a .. b .. c .. DAT_CanEraseItem()",
     "2390"},
    {"DAT_SelectItem(1); return tostring(DAT_EraseItem()) .. tostring(DAT_EraseItem()) .. tostring(DAT_EraseItem()) .. "
     "DAT_GetSelectItemGroup() .. tostring(DAT_HasItem(0x101))",
     "truetruefalse0false"},
    {"DAT_SelectItem(2); return tostring(DAT_EraseItem()) .. _DAT_GetItemCount(3) .. DAT_GetSelectItemGroup()",
     "false40"},
    {"local a = DAT_CanEquip(10); DAT_SelectStorage(1); local b = DAT_CanEquip(10); DAT_SelectItem(1); "
     "local c = DAT_CanEquip(10); DAT_SelectItem(2); return a .. b .. c .. DAT_CanEquip(0) .. DAT_CanEquip(20) .. "
     "DAT_CanEquip(30)",
     "231890"},
    {"DAT_SelectItem(2); return tostring(DAT_Equip(30)) .. DAT_GetSelectItemOwner()", "true30"},
    {"DAT_SelectItem(1); return tostring(DAT_Equip(10)) .. DAT_GetSelectItemStack()", "false3"},
    {"DAT_SelectItem(5); return tostring(DAT_Equip(30)) .. DAT_GetSelectItemOwner() .. DAT_CanEraseItem()", "false209"},
    {"DAT_SelectItem(1); return tostring(DAT_SelectItem(-1)) .. tostring(DAT_SelectStorage(-1)) .. "
     "tostring(DAT_SelectDelivery(-2147483648)) .. DAT_GetSelectItemGroup()",
     "falsefalsefalse0"},
    {"DAT_UnselectItem(); return DAT_CanAddItem() .. DAT_CanAddStorage() .. DAT_CanAddDelivery()", "222"},
    {"DAT_SelectStorage(1); return DAT_CanAddStorage()", "6"},
    {"local a = DAT_CanUnequip(); _DAT_MakeItem(0x101, 1, 0, 0); local b = DAT_CanUnequip(); DAT_SelectItem(1); "
     "local c = DAT_CanUnequip(); DAT_SelectItem(5); local d = DAT_CanUnequip(); DAT_SelectItem(2); "
     "return a .. b .. c .. d .. DAT_CanUnequip()",
     "23790"},
    {"local a = tostring(DAT_Unequip()); DAT_SelectItem(5); return a .. tostring(DAT_Unequip()) .. "
     "DAT_GetSelectItemOwner()",
     "falsetrue0"},
};

// DAT_EraseItem answers whether the selected stack still holds something, not whether an item
// went: three herbs give true, true, false. A coat has no count to lower, so it answers false
// although the bag goes from five entries to four.
TEST_F(StoreApiTest, ListAndSelectionFunctions)
{
    for (const ListCase& c : kListCases) {
        // Chunks change lists, limits and the selection, so each starts from a reset; the filling
        // comes after it or it would be wiped.
        rothmel::ResetGameData();
        FillLists();
        // The equip case 231890 reads: nothing selected, an item in the storage, herbs that cannot
        // be worn, then the coat for 0, which is no wearer, for 20, whose own coat is locked, and
        // for 30, which may take it.
        EXPECT_EQ(Eval(c.chunk), c.expected) << c.chunk;
    }
}

TEST_F(StoreApiTest, ListChangesReachTheSavedForm)
{
    FillLists();
    // Builds the saved bytes and marks them valid. A list change has to clear the mark, or a save
    // would write the old list.
    rothmel::items_container().serialized();
    Eval("DAT_SelectItem(2); DAT_Equip(30)");
    EXPECT_FALSE(rothmel::items_container().bytes_valid);
    // Valid again, so that the second check is about the stack change alone.
    rothmel::items_container().serialized();
    Eval("DAT_SelectItem(1); DAT_SetSelectItemStack(5)");
    EXPECT_FALSE(rothmel::items_container().bytes_valid);
}

TEST_F(StoreApiTest, ASacrificeLosesNothing)
{
    FillLists();
    // The flag of a sacrifice. Without it DAT_LostItem(true) takes the charm and the cape; with it
    // the charm stays, and so does the selection at position 3.
    rothmel::result_section().for_update().flags = 0x200;
    EXPECT_EQ(Eval("DAT_SelectItem(3); DAT_LostItem(true); return tostring(DAT_HasItem(0x102)) .. DAT_GetSelectItemIndex()"),
              "true3");
}

}  // namespace
