// The store's script functions as scripts call them.
#include <gtest/gtest.h>

#include "script/script_engine.h"
#include "script/store_api.h"
#include "script_test_support.h"
#include "zentlib/data_fixture.h"
#include "zentlib/game_reset.h"
#include "zentlib/item_container.h"

namespace {

// The scripts below write these ids as 0x101 and 0x2a000101 and get them back in decimal, as 257
// and 704643329.
constexpr std::int32_t kHerb = 0x00000101;
constexpr std::int32_t kCoat = 0x2a000101;

class StoreApiTest : public ScriptTest {
protected:
    // Gives the store an item table of two entries: a herb that stacks up to 9 and a coat without
    // a stack limit. The file is written before the reset and the start, so that whatever reads
    // the table from then on finds these items.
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
        const rothmel::test::bytes_t table = rothmel::test::fld1_of(std::vector{herb, coat});
        std::filesystem::create_directories(std::filesystem::path(folder_) / "data");
        std::ofstream(std::filesystem::path(folder_) / "data" / "btUnit.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
        rothmel::ResetGameData();
        Start();
    }
    // Resets the game data, which is shared by the whole process, so that no items or variables
    // pass on to the next test.
    void TearDown() override
    {
        rothmel::ResetGameData();
        ScriptTest::TearDown();
    }
    rothmel::item_container_t& Items() { return rothmel::items_container().view_for_update(); }
    // Makes a herb stack without putting it anywhere. The count is set directly and is not held to
    // the limit of 9.
    rothmel::item_t Stack(std::int32_t count)
    {
        rothmel::item_t item = rothmel::make_item_ref(kHerb, 2);
        item.stack.count = count;
        return item;
    }
};

TEST_F(StoreApiTest, EraseByIdLeavesWhatTheFrontStackKeeps)
{
    Items().push_copy(Stack(3));
    Items().push_copy(Stack(4));
    // Erasing 5 of the 7 herbs uses up one stack and part of the other. The 2 left are in the
    // first place, and nothing is left to select in the second.
    EXPECT_EQ(Eval("return DAT_EraseItem2(0x101, 5)"), "true");
    EXPECT_EQ(Eval("DAT_SelectItem(1); return DAT_GetSelectItemStack()"), "2");
    EXPECT_EQ(Eval("return DAT_SelectItem(2)"), "false");
}

TEST_F(StoreApiTest, SkippingTheCheckCannotMoveALockedWornItem)
{
    rothmel::item_t coat = rothmel::make_item_ref(kCoat, 2);
    // The first word of a worn item is its owner, which owner() reads back below.
    coat.words[0] = 10;
    coat.flags |= rothmel::item_flags::locked;
    Items().push_copy(coat);
    EXPECT_EQ(Eval("DAT_SelectItem(1); return DAT_AddStorage()"), "false");
    // The script gets a reason code here, where 0 would mean that nothing stands against the move.
    // Adding without asking first must refuse as well and leave the item with its owner.
    EXPECT_EQ(Eval("return DAT_CanAddStorage()"), "9");
    ASSERT_EQ(Items().records.size(), 1u);
    EXPECT_EQ(Items().records[0].owner(), 10);
}

TEST_F(StoreApiTest, MadeItemsGoIntoTheBagAndTheStorage)
{
    // The made item stays selected between calls, and later Eval calls carry on from there. With
    // "and", a failed step ends the chain and its result is returned in place of true.
    EXPECT_EQ(Eval("return _DAT_MakeItem(0x101, 3, 0, 0x10) and DAT_CanAddItem() == 0 and DAT_AddItem()"), "true");
    EXPECT_EQ(Eval("return DAT_GetSelectItemGroup()"), "1");
    // No item in the table has this id, so nothing can be made of it.
    EXPECT_EQ(Eval("return _DAT_MakeItem(0x999, 1, 0, 0)"), "false");
    // Takes the herbs from the bag to the storage, where the next line finds all 3 of them under
    // id 257.
    EXPECT_EQ(Eval("return DAT_AllStorage(3)"), "true");
    EXPECT_EQ(Eval("DAT_SelectStorage(-1); return DAT_GetSelectItemID() .. ' ' .. DAT_GetSelectItemStack()"), "257 3");
    // Two results come back, 0 and false, and joining them shows both in one text.
    EXPECT_EQ(Eval("local id, made = BTL_AddValet(0); return tostring(id) .. tostring(made)"), "0false");
}

TEST_F(StoreApiTest, WrongArgumentsRaiseTheFunctionsError)
{
    // Eval returns the text of a script error, so the function's name can be looked for in it. A
    // script's author sees from it which call was wrong.
    EXPECT_NE(Eval("return DAT_EraseItem2('x')").find("error in function 'DAT_EraseItem2'"), std::string::npos);
    EXPECT_NE(Eval("return _BTL_TestStatus(1, 2, 3)").find("error in function '_BTL_TestStatus'"), std::string::npos);
}

TEST_F(StoreApiTest, StorageSettingsComeFromTheScript)
{
    rothmel::storage_settings_t settings;
    EXPECT_FALSE(QueryStorageSettings(settings));  // the script defines no such function
    Eval("function DAT_GetStorageSettings() return 40, 100 end");
    // Two numbers are not enough. All three have to be there, or the settings are refused as a
    // whole.
    EXPECT_FALSE(QueryStorageSettings(settings));
    Eval("function DAT_GetStorageSettings() return 40, 100, 10 end");
    ASSERT_TRUE(QueryStorageSettings(settings));
    EXPECT_EQ(settings.base, 40);
    EXPECT_EQ(settings.maximum, 100);
    EXPECT_EQ(settings.step, 10);
}

TEST_F(StoreApiTest, ImportFunctionsTakeNilTextsAndAnswerTables)
{
    rothmel::store_sections().notimport.for_update() = {kCoat, kHerb};
    // The coat is stored first, yet the herb's lower id comes first in the table.
    EXPECT_EQ(Eval("local t = BTL_GetCannotImportItems(); return #t .. ' ' .. t[1] .. ' ' .. t[2]"), "2 257 704643329");
    // A source without a name queues slot 0 of the maker folder itself, which holds no save.
    EXPECT_EQ(Eval("_SetImportSource(nil, nil, 0, 4); return _ApplyImportData() .. _ApplyImportData()"), "01");
    EXPECT_EQ(Eval("return BTL_ApplyImported()"), "false");
    EXPECT_NE(Eval("return _SetImportSource(1)").find("error in function '_SetImportSource'"), std::string::npos);
}

TEST_F(StoreApiTest, RotBelongsToStacksOnly)
{
    Items().push_copy(Stack(2));
    // The number is stored with the stack and read back unchanged. A negative one is refused.
    EXPECT_EQ(Eval("DAT_SelectItem(1); return tostring(DAT_SetSelectItemRot(2.5)) .. DAT_GetSelectItemRot()"), "true2.5");
    EXPECT_EQ(Eval("return DAT_SetSelectItemRot(-1)"), "false");
    // The coat is no stack, so setting fails and reading gives 0.
    EXPECT_EQ(Eval("_DAT_MakeItem(0x2a000101, 1, 0, 0); return tostring(DAT_SetSelectItemRot(1)) .. DAT_GetSelectItemRot()"),
              "false0");
    // The selection had moved on to the made coat, so the refused calls left the herbs in the bag
    // as they were.
    EXPECT_FLOAT_EQ(Items().records[0].stack.extra, 2.5f);
}

TEST_F(StoreApiTest, NumberedVariables)
{
    // A number that was never set reads as 0 instead of raising an error.
    EXPECT_EQ(Eval("return DAT_GetSigned(40)"), "0");
    const std::size_t reset_size = rothmel::ivalue_section().size();  // the reset's own values
    Eval("DAT_SetSigned(40, -1)");
    // Both functions look at the same 32 bits, so -1 reads back as 4294967295.
    EXPECT_EQ(Eval("return DAT_GetUnsigned(40)"), "4294967295");
    // Writing number 40 makes the section just long enough to hold it, 40 + 1 entries. Setting it
    // to 0 again cuts the unused end off, down to the values the reset put there.
    EXPECT_EQ(rothmel::ivalue_section().size(), 41u);
    Eval("DAT_SetUnsigned(40, 0)");
    EXPECT_EQ(rothmel::ivalue_section().size(), reset_size);
    Eval("DAT_SetReal(3, 0)");
    // Writing 0 to an unset number must not make the section grow.
    EXPECT_TRUE(rothmel::fvalue_section().empty());
    Eval("DAT_SetReal(2, 1.5)");
    EXPECT_EQ(Eval("return DAT_GetReal(2) + DAT_GetReal(9)"), "1.5");
    Eval("DAT_SetString(1, 'lantern')");
    EXPECT_EQ(Eval("return DAT_GetString(1) .. '|' .. DAT_GetString(0)"), "lantern|");
    // Nil clears a text, and with no other text set the section shrinks to nothing.
    Eval("DAT_SetString(1, nil)");
    EXPECT_TRUE(rothmel::svalue_section().empty());
    EXPECT_EQ(Eval("return DAT_ToName(0x101)"), "");
    EXPECT_EQ(Eval("return tostring(DAT_IsMazeLike()) .. DAT_GetMazeRank()"), "false0");
}

TEST_F(StoreApiTest, ResettingItemsKeepsOnlyPresentWearers)
{
    // Of the two wearers made below, 10 is present and 20 is not.
    rothmel::store_sections().exist.for_update() = {10};
    for (const std::int32_t owner : {10, 20}) {
        rothmel::item_t coat = rothmel::make_item_ref(kCoat, 1);
        coat.words[0] = owner;
        coat.flags |= rothmel::item_flags::locked;
        Items().push_copy(coat);
    }
    EXPECT_EQ(Eval("return BTL_ResetItem()"), "true");
    EXPECT_EQ(Items().records[0].owner(), 10);
    // The coat of the absent wearer stays in the bag but belongs to nobody.
    EXPECT_EQ(Items().records[1].owner(), 0);
    // Unlocking and identifying apply to both coats, whether or not the wearer was kept.
    for (const rothmel::item_t& item : Items().records) {
        EXPECT_FALSE(item.flags & rothmel::item_flags::locked);
        EXPECT_TRUE(item.flags & rothmel::item_flags::identified);
        EXPECT_FALSE(item.flags & rothmel::item_flags::unidentified);
    }
}

}  // namespace
