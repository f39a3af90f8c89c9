// The import screen over a sibling title's save folder: only saves that load can be chosen, the
// choice reaches the script's "Result" when the menus close, and backing out leaves -1 there.
#include "system/menus/import_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_names.h"
#include "script/host/script_variables.h"
#include "system/menus/sysmenus_fixture.h"
#include "system/saves/save_game.h"
#include "zentlib/data/tagged_writer.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/save_file.h"
#include "zentlib/store/sibling_import.h"

namespace rothmel::sysmenu::test {
namespace {

// Points the sibling import at a temporary save folder and drives the import screen through the
// base fixture's decide, cancel and sound helpers. SetUp moves XDG_DATA_HOME to that folder before
// the base fixture starts, then names the sibling; TearDown takes both back and deletes the
// folder. Tests that need sibling saves write them before opening the menu, then check panels,
// sounds and the script variable.
class ImportMenuTest : public SysMenusTest {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/rothmel_import_menu_XXXXXX";
        documents_ = ::mkdtemp(pattern);
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // from getenv. An unset variable is kept as an empty string, which TearDown answers with
        // unsetenv.
        const char* previous = std::getenv("XDG_DATA_HOME");
        previous_home_ = previous != nullptr ? previous : "";
        ::setenv("XDG_DATA_HOME", documents_.c_str(), 1);
        SysMenusTest::SetUp();
        set_import_source(u"pellurn_3", u"Pellurn", -1, 0);
    }
    void TearDown() override
    {
        // The base fixture is torn down while the variable and the folder still stand, the reverse
        // of the order in SetUp.
        SysMenusTest::TearDown();
        set_import_source(std::nullopt, std::nullopt, -1, 0);
        if (previous_home_.empty())
            ::unsetenv("XDG_DATA_HOME");
        else
            ::setenv("XDG_DATA_HOME", previous_home_.c_str(), 1);
        std::filesystem::remove_all(documents_);
    }
    static std::filesystem::path SiblingPath(int slot)
    {
        // Slots count from zero but the name is asked for with slot + 1, so slot 3 gets the file
        // numbered 4.
        return std::filesystem::path(CreateSaveFileName(2, slot + 1));
    }
    void WriteSibling(int slot, const std::u16string& caption)
    {
        save_point_t point;
        set_save_caption(point.header, caption);
        set_save_text(point.header.script, "opening");
        set_save_text(point.header.label, "cave");
        std::filesystem::create_directories(SiblingPath(slot).parent_path());
        ASSERT_TRUE(WriteSaveFile(SiblingPath(slot).u16string(), point));
    }

    // A sibling save with script variables and the game data document, taken while the battle
    // writer is installed or not.
    void WriteSiblingWithDocument(int slot, const std::u16string& caption, bool battleRunning)
    {
        // The writer adds one string and one number and returns true, which is enough for the save
        // to count as taken in a battle.
        if (battleRunning)
            install_battle_state_writer([](tagged_writer_t& writer) {
                writer.put_string("turn");
                writer.put_int(4);
                return true;
            });
        save_point_t point;
        set_save_caption(point.header, caption);
        set_save_text(point.header.script, "opening");
        set_save_text(point.header.label, "cave");
        StoreSaveData(point, Script::GetData(ScriptVariables));
        // Removed on both paths once StoreSaveData has run, so the writer cannot leak into the
        // next save or the next test.
        install_battle_state_writer(nullptr);
        std::filesystem::create_directories(SiblingPath(slot).parent_path());
        ASSERT_TRUE(WriteSaveFile(SiblingPath(slot).u16string(), point));
    }

    std::string documents_;
    std::string previous_home_;
};

TEST_F(ImportMenuTest, BackingOutLeavesResultMinusOne)
{
    // Starts from 5, so that the -1 at the end must have been written by the menu.
    SetVar("Result", 5);
    ASSERT_TRUE(OpenImportMenu(CurrentLanguageCode()));
    EXPECT_FALSE(OpenImportMenu(CurrentLanguageCode())) << "one screen at a time";
    Cancel();
    EXPECT_TRUE(ToplevelMenuStack().empty());
    EXPECT_EQ(GetVar("Result"), -1);
}

TEST_F(ImportMenuTest, TheScreenOpensOnThePageOfTheSiblingsNewestSave)
{
    // With ten slots to a page, the own slot 2 would open page 0, while the sibling's slot 14 lies
    // on page 1.
    WriteSave(2, 50, u"Own newest");
    WriteSibling(14, u"Sibling");
    ASSERT_TRUE(OpenImportMenu(CurrentLanguageCode()));
    direct_import_menu_t* menu = Top<direct_import_menu_t>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->current_page(), 1) << "slot 14 of the sibling, not the own slot 2";
}

TEST_F(ImportMenuTest, OnlySiblingSavesThatLoadCanBeChosenAndTheChoiceGoesToResult)
{
    WriteSibling(3, u"Sibling");
    std::filesystem::create_directories(SiblingPath(1).parent_path());
    // Slot 1 has a file that is no save, while slot 2 has no file at all: the first gives a
    // disabled panel, the second one that does not exist.
    std::ofstream(SiblingPath(1), std::ios::binary) << "not a save at all";
    ASSERT_TRUE(OpenImportMenu(CurrentLanguageCode()));
    direct_import_menu_t* menu = Top<direct_import_menu_t>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->page_count(), 11) << "normal and auto slots, no interrupt page";
    EXPECT_NE(menu->status_text().find(u"Pellurn"), std::u16string::npos);
    ASSERT_NE(menu->panel(3), nullptr);
    EXPECT_TRUE(menu->panel(3)->enabled);
    EXPECT_EQ(menu->panel(3)->caption, u"Sibling");
    EXPECT_FALSE(menu->panel(1)->enabled) << "a file that does not load";
    EXPECT_FALSE(menu->panel(2)->exists);

    // Drops the sounds made so far, so that the next check sees only the one for the refused
    // choice.
    TakeSounds();
    Decide(1);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se003"});
    ASSERT_EQ(Top<direct_import_menu_t>(), menu);
    Decide(3);
    EXPECT_TRUE(ToplevelMenuStack().empty());
    EXPECT_EQ(GetVar("Result"), 3);
}

TEST_F(ImportMenuTest, ASiblingSaveTakenInABattleShowsDisabledAndCannotBeChosen)
{
    // Both saves come from the same helper with the same kind of document, so the battle data is
    // what disables slot 5.
    WriteSiblingWithDocument(4, u"Camp", false);
    WriteSiblingWithDocument(5, u"Fight", true);
    ASSERT_TRUE(OpenImportMenu(CurrentLanguageCode()));
    direct_import_menu_t* menu = Top<direct_import_menu_t>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->panel(4), nullptr);
    ASSERT_NE(menu->panel(5), nullptr);
    EXPECT_TRUE(menu->panel(4)->enabled) << "the same document without a battle";
    EXPECT_TRUE(menu->panel(5)->exists);
    EXPECT_EQ(menu->panel(5)->caption, u"Fight");
    EXPECT_FALSE(menu->panel(5)->enabled);
    EXPECT_NE(menu->panel(5)->dim, 0) << "drawn dimmed";

    TakeSounds();
    Decide(5);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se003"});
    EXPECT_EQ(Top<direct_import_menu_t>(), menu) << "the screen stays open";
    Decide(4);
    EXPECT_EQ(GetVar("Result"), 4);
}

// The screen shows the sibling's normal and auto slots; having no interrupt slot, a sibling save
// in slot 110 does not count as existing.
TEST_F(ImportMenuTest, OnlyTheSlotsOfTheScreenCountAsExisting)
{
    WriteSibling(105, u"Auto");
    WriteSibling(110, u"Interrupted");
    ASSERT_TRUE(OpenImportMenu(CurrentLanguageCode()));
    direct_import_menu_t* menu = Top<direct_import_menu_t>();
    ASSERT_NE(menu, nullptr);
    saves::slot_record_t record;
    // Eleven pages of ten slots cover 0 to 109. Slot 105 is on the auto page; 110 is the first
    // number past the end, even though its file was written.
    EXPECT_TRUE(menu->get_slot_record(105, record));
    EXPECT_FALSE(menu->get_slot_record(110, record));
    EXPECT_FALSE(menu->panel(110)->exists);
}

// A panel's thumbnail is the picture in the sibling's save folder, not the own folder's picture
// of the same slot.
TEST_F(ImportMenuTest, APanelShowsTheSiblingsPictureOfTheSlot)
{
    WriteSibling(3, u"Sibling");
    WriteSibling(4, u"Without picture");
    // The order matters. The sibling's picture is first made in the own slot 3, then copied beside
    // the sibling's save, and only then is the own one overwritten with another caption and flag
    // 0. Copying last would leave the same picture in both folders.
    ASSERT_TRUE(saves::Slots().WriteSnapshot(3, saves::test::SmallBitmap(), u"Sibling's screen", 1));
    std::u16string siblingPicture = SiblingPath(3).u16string();
    // The picture shares the save's name up to the last dot, so only the extension is replaced.
    siblingPicture.replace(siblingPicture.rfind(u'.'), std::u16string::npos, u".bmp");
    ASSERT_TRUE(saves::Slots().storage().CopyFile(siblingPicture, saves::Slots().SlotPictureName(3)));
    ASSERT_TRUE(saves::Slots().WriteSnapshot(3, saves::test::SmallBitmap(), u"Own screen", 0));
    // Slot 4 has a picture in the own folder alone, so an empty caption on its panel shows that
    // there is no fallback to that folder.
    ASSERT_TRUE(saves::Slots().WriteSnapshot(4, saves::test::SmallBitmap(), u"Own screen", 0));
    ASSERT_TRUE(OpenImportMenu(CurrentLanguageCode()));
    direct_import_menu_t* menu = Top<direct_import_menu_t>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->panel(3)->snapshot_caption, u"Sibling's screen");
    EXPECT_TRUE(menu->panel(3)->snapshot_flag);
    EXPECT_TRUE(menu->panel(4)->snapshot_caption.empty()) << "the own folder's picture is not the sibling's";
}

}  // namespace
}  // namespace rothmel::sysmenu::test
