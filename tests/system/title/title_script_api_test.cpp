/*
 * Checks the title functions as scripts call them, by evaluating Lua text and comparing the
 * returned string or the shared C++ state. Data files are written under the data folder first and
 * then loaded by their name without the extension. Item calls need InitTitle beforehand, whereas
 * flags, pages and names work on TitleFlagData() without it. The last test follows a call from one
 * script into another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <tolua++.h>

#include "script/host/script_engine.h"
#include "script/script_test_support.h"
#include "system/title/title_flags.h"
#include "system/title/title_items.h"
#include "system/title/title_process.h"
#include "system/title/title_script_api.h"
#include "system/title/title_test_support.h"

namespace {

// Starts the script engine over an empty data folder, with neither a window nor a title. Tests
// that need items run InitTitle themselves.
class TitleScriptTest : public ScriptTest {
protected:
    void SetUp() override
    {
        // The hook list is global and SetUp runs for each test, so the static keeps the group from
        // being added again. It has to be there before Start.
        static const bool registered = [] {
            GetScriptEngineHooks().script_api_groups.push_back(RegisterTitleScriptFunctions);
            return true;
        }();
        (void)registered;
        ScriptTest::SetUp();
        ResetTitleFlagData();
        std::filesystem::create_directories(std::filesystem::path(folder_) / "data");
        Start();
    }
    void TearDown() override
    {
        InitTitle();
        // InitTitle leaves an empty item set in place, so that set has to be removed too before
        // the next test.
        SetCurrentTitleItems(nullptr);
        ResetTitleFlagData();
        ScriptTest::TearDown();
    }

    // Adds the .dat ending that the loaders expect, so callers pass the bare name they use in the
    // script.
    void WriteData(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(std::filesystem::path(folder_) / "data" / (name + ".dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(TitleScriptTest, NameFileOfOneHundredThirtyBytesMakesTwoEntries)
{
    WriteData("names", std::vector<std::uint8_t>(130, 'n'));
    EXPECT_EQ(Eval("return LoadTitleNameData('names')"), "true");
    EXPECT_EQ(TitleFlagData().entry_names.size(), 2u);
    EXPECT_EQ(Eval("return LoadTitleNameData('missing')"), "false");
    EXPECT_EQ(TitleFlagData().entry_names.size(), 2u) << "a failed load keeps the list";
    EXPECT_EQ(Eval("return LoadTitleNameData('../names')"), "false") << "names stay inside the data";
}

TEST_F(TitleScriptTest, FlagBytesKeepTheirLowEightBits)
{
    TitleFlagData().entry_names = {"a", "b"};
    TitleFlagData().flags = {0, 0};
    // 257 is 256 + 1, and the low byte that is kept is 1.
    Eval("SetSave99Flag(0, 257)");
    EXPECT_EQ(TitleFlagData().flags[0], 1);
    EXPECT_EQ(Eval("return GetSave99Flag(0)"), "1");
    EXPECT_EQ(Eval("return GetSave99Flag(-1)"), "0");
    EXPECT_EQ(Eval("return GetSave99Flag(2)"), "0");
    // Writing past the last entry is ignored and does not grow the list, just as reading outside
    // it gives 0.
    Eval("SetSave99Flag(5, 3)");
    EXPECT_EQ(TitleFlagData().flags.size(), 2u);
}

TEST_F(TitleScriptTest, PagesOfTheCurrentMode)
{
    Eval("SetTitleMode(2) SetTitlePage(3)");
    // Pages are stored by mode: mode 2 needs three slots, and the two before it are filled with 0.
    EXPECT_EQ(TitleFlagData().pages, (std::vector<std::int32_t>{0, 0, 3}));
    EXPECT_EQ(Eval("return GetTitlePage()"), "3");
    // The counts are 2 for mode 0 and 4 for mode 1.
    WriteData("pages", {2, 0, 0, 0, 4, 0, 0, 0});
    EXPECT_EQ(Eval("return LoadTitlePageData('pages')"), "true");
    EXPECT_EQ(Eval("return GetTitleMode()"), "-1");
    EXPECT_EQ(Eval("return GetTitlePage()"), "-1");
    // Loading left no mode, so one is chosen first. Mode 1 has four pages, and the step after page
    // 4 goes back to 1.
    EXPECT_EQ(Eval("SetTitleMode(1) SetTitlePage(4) NextTitlePage() return GetTitlePage()"), "1");
}

TEST_F(TitleScriptTest, AModeBeyondTheLimitStoresNoPage)
{
    for (const char* store : {"SetTitlePage(1)", "SetTitlePageMax(1)"}) {
        // The mode itself is accepted, but storing by it would need a list of more than two
        // thousand million slots, so the store is refused and both lists stay empty.
        EXPECT_EQ(Eval(std::string("SetTitleMode(2147483647) ") + store + " return GetTitleMode()"), "2147483647");
        EXPECT_TRUE(TitleFlagData().pages.empty()) << store;
        EXPECT_TRUE(TitleFlagData().page_counts.empty()) << store;
    }
    EXPECT_EQ(Eval("return GetTitlePage()"), "-1");
    // The highest mode that still stores is one below the limit, which fills the list to exactly
    // kTitleModeLimit slots.
    Eval("SetTitleMode(" + std::to_string(kTitleModeLimit - 1) + ") SetTitlePage(2)");
    EXPECT_EQ(TitleFlagData().pages.size(), static_cast<std::size_t>(kTitleModeLimit));
}

TEST_F(TitleScriptTest, APageFileReadsAtMostTheModeLimit)
{
    // The file holds three counts more than the limit, and reading stops at the limit instead of
    // failing.
    WriteData("pages", std::vector<std::uint8_t>(4 * (kTitleModeLimit + 3), 1));
    EXPECT_EQ(Eval("return LoadTitlePageData('pages')"), "true");
    EXPECT_EQ(TitleFlagData().page_counts.size(), static_cast<std::size_t>(kTitleModeLimit));
}

TEST_F(TitleScriptTest, AnEmptyIconPathReleasesTheIcon)
{
    // The sizes 4, 4 and 32 are not taken over when no path is given: the info reads 16
    // throughout.
    EXPECT_EQ(Eval("icon = _LoadUserIcon('', 4, 4, 32) local info = _GetUserIconInfo() "
                   "return info.div_x .. ',' .. info.div_y .. ',' .. info.size"),
              "16,16,16");
    // Eval returns text, so the handle inside the user value is read from the Lua stack.
    lua_State* L = GetScriptSystem()->host.state;
    lua_getglobal(L, "icon");
    const auto* value = static_cast<const std::int32_t*>(tolua_tousertype(L, -1, nullptr));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 0);
    // Takes the pushed global off again, so that the stack is as it was before lua_getglobal.
    lua_pop(L, 1);
    EXPECT_EQ(Eval("return _GetUserIconPath()"), "");
}

TEST_F(TitleScriptTest, AddingItemsFillsTheIndexAndNeedsATitle)
{
    EXPECT_EQ(Eval("return _AddTitleItem('item%d', 2, '')"), "false") << "no title yet";
    Eval("InitTitle()");
    WriteData("item2", title_test::ItemBytes(title_test::PlainItem(0, 0, 10, 10, 1)));
    EXPECT_EQ(Eval("return _AddTitleItem('item%d', 2, '')"), "true");
    // An index of -1 leaves the pattern unfilled, so the file looked for is named item%d, and
    // there is none.
    EXPECT_EQ(Eval("return _AddTitleItem('item%d', -1, '')"), "false") << "used unchanged";
    EXPECT_EQ(Eval("return _AddTitleItem('item%s%d', 2, '')"), "false") << "item%s2 is no file";
    EXPECT_NE(TakeLog().find("Title: AddItem error."), std::string::npos);
    ASSERT_NE(CurrentTitleItems(), nullptr);
    // The failed calls added nothing, so the one item from item2 remains.
    EXPECT_EQ(CurrentTitleItems()->items.size(), 1u);
}

TEST_F(TitleScriptTest, EndingABatchReplacesTheItemsBeforeIt)
{
    Eval("InitTitle()");
    WriteData("one", title_test::ItemBytes(title_test::PlainItem(0, 0, 10, 10, 1)));
    WriteData("two", title_test::ItemBytes(title_test::PlainItem(50, 0, 10, 10, 2)));
    // The first item is added outside a batch, and the batch after it is empty.
    Eval("_AddTitleItem('one', -1, '') BeginAddTitleItem() EndAddTitleItem()");
    EXPECT_EQ(CurrentTitleItems()->items.size(), 1u) << "nothing added keeps the old items";
    Eval("BeginAddTitleItem() _AddTitleItem('two', -1, '') EndAddTitleItem()");
    ASSERT_EQ(CurrentTitleItems()->items.size(), 1u);
    EXPECT_EQ(CurrentTitleItems()->items[0]->left_result, 2);
    // The cursor graph has to follow the new items; a node left from the old one would make two.
    EXPECT_EQ(CurrentTitleItems()->cursor.nodes.size(), 1u);
}

// The picture view enters "title_cg" at the entry's first item name when the script has that
// label, else at "normal"; out-of-range entries and a script without "normal" enter nothing.
TEST_F(TitleScriptTest, CallVisualEntersThePictureScriptAtTheEntrysFirstName)
{
    WriteScript("title_host", "function _title_host_jump_(l) end\nfunction _title_host_loop_(l) return nil end\n");
    // Each jump is appended to visual, so entering the view twice for one call would show up as a
    // doubled label.
    WriteScript("title_cg", "function _title_cg_jump_(l) visual = (visual or '') .. l .. ';' end\n"
                            "function _title_cg_exist_(l) return l == 'normal' or l == 'lake' end\n"
                            "function _title_cg_loop_(l) return nil end\n");
    ASSERT_TRUE(CallScript(ScriptPath("title_host").c_str(), "top"));
    // Entry 3 has the known label lake as its second name. The view still opens at normal, because
    // the first name alone is tried.
    TitleFlagData().entry_names = {"lake+shore", "hill", "", "normal_no+lake"};
    TitleFlagData().flags = {0, 0, 0, 0};
    const struct {
        int entry;
        const char* entered;
    } cases[] = {{0, "lake;"}, {1, "normal;"}, {2, "normal;"}, {3, "normal;"}, {4, "nil"}, {-1, "nil"}};
    for (const auto& c : cases) {
        // visual is cleared before each call, so nil means that nothing was entered.
        Eval("visual = nil _CallVisual(" + std::to_string(c.entry) + ", '', '', '')");
        EXPECT_EQ(Eval("return tostring(visual)"), c.entered) << "entry " << c.entry;
    }
    // rfind with position 0 matches at the start alone, so the result has to begin with the error
    // mark.
    EXPECT_EQ(Eval("_CallVisual('x')").rfind("error:", 0), 0u) << "a non-number entry is an argument error";

    WriteScript("title_cg", "function _title_cg_jump_(l) visual = l end\n"
                            "function _title_cg_exist_(l) return l == 'lake' end\n"
                            "function _title_cg_loop_(l) return nil end\n");
    // The engine is restarted so that the rewritten title_cg is read in place of the loaded one.
    // The host script then has to be entered again.
    StopScriptSystem();
    Start();
    ASSERT_TRUE(CallScript(ScriptPath("title_host").c_str(), "top"));
    // The label lake does exist this time, but a script without normal is not entered at all.
    Eval("visual = nil _CallVisual(0, '', '', '')");
    EXPECT_EQ(Eval("return tostring(visual)"), "nil") << "no \"normal\": the view does not start";
}

}  // namespace
