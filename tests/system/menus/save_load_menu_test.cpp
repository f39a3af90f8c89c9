// The save and load screens over a folder of fixture saves: copying, moving and deleting by the
// commands and by dragging, the questions before anything is overwritten or deleted, and the
// pages each screen has.
#include <gtest/gtest.h>

#include <filesystem>

#include "script/scene/scene_state.h"
#include "system/menus/menu_entry_points.h"
#include "system/menus/menu_texts.h"
#include "system/menus/messagebox.h"
#include "system/menus/save_load_menu.h"
#include "system/menus/sysmenus_fixture.h"
#include "system/saves/save_game.h"
#include "ui/frame_menu_input.h"

namespace rothmel::sysmenu::test {
namespace {

// Opens the save or load screen and works it through its command bar, slot picks, drags and
// pointer input, then checks the outcome in the slot records. Most checks compare captions, so
// each fixture save carries its own and can be followed from slot to slot. OpenMenu drops the
// opening sounds, and the box helpers read the question, if one is on top of the stack.
class SaveLoadMenuTest : public SysMenusTest {
protected:
    save_load_menu_t& OpenMenu(bool saving)
    {
        EXPECT_TRUE(saving ? OpenSaveMenu(false) : OpenLoadMenu(false));
        TakeSounds();
        return *Top<save_load_menu_t>();
    }
    std::u16string CaptionIn(int slot)
    {
        // Refreshed on each call, so that a copy, move or deletion just made by the menu is seen.
        // An empty result stands for a slot without a save.
        saves::Slots().RefreshSlotRecords(true);
        const auto& record = saves::Slots().Record(slot);
        return record.exists ? std::u16string(record.header.caption) : u"";
    }
    messagebox_t* Box() { return Top<messagebox_t>(); }
    std::u16string BoxText()
    {
        messagebox_t* box = Box();
        if (box == nullptr) return {};
        std::u16string text;
        // Runs until GetItem returns null past the last row. Rows with a command are buttons and
        // are left out; each text row is closed with a bar, so the row breaks show in the
        // comparison.
        for (std::int32_t row = 0; menu2::CMenu2Item* item = box->root().GetItem({0, row}); ++row)
            if (!CommandOf(item)) text += item->text + u"|";
        return text;
    }
};

TEST_F(SaveLoadMenuTest, CopyOntoAnEmptySlotAsksNothingOntoASaveAsksFirst)
{
    WriteSave(3, 10, u"Cave");
    WriteSave(4, 11, u"Lake");
    save_load_menu_t& menu = OpenMenu(true);
    menu.on_bar(kCopyCommand);
    menu.pick_slot(3, -1);
    EXPECT_EQ(menu.state(), kChooseCopyDestination);
    menu.pick_slot(7, -1);
    EXPECT_EQ(Box(), nullptr) << "an empty destination is copied at once";
    EXPECT_EQ(CaptionIn(7), u"Cave");
    // The copy command stays on after a copy, so the next pick is a new source and needs no second
    // on_bar.
    EXPECT_EQ(menu.state(), kChooseCopySource);

    menu.pick_slot(3, -1);
    menu.pick_slot(4, -1);
    ASSERT_NE(Box(), nullptr);
    // The question numbers slots from one with three digits, so slots 3 and 4 read 004 and 005.
    EXPECT_EQ(BoxText(), u"004『Cave』を|005『Lake』に|上書きコピーします。よろしいですか？|");
    // The buttons are the last two rows, Yes before No. Counting from the end keeps this right
    // however many text rows the question has.
    Decide(Box()->root().GetRowCount() - 1);  // No
    EXPECT_EQ(CaptionIn(4), u"Lake");
    // No keeps the chosen source, so picking the destination alone asks again.
    menu.pick_slot(4, -1);
    Decide(Box()->root().GetRowCount() - 2);  // Yes
    EXPECT_EQ(CaptionIn(4), u"Cave");
}

TEST_F(SaveLoadMenuTest, MoveNeverAsksAndPickingTheSourceAgainEnds)
{
    WriteSave(1, 10, u"One");
    WriteSave(2, 11, u"Two");
    save_load_menu_t& menu = OpenMenu(true);
    menu.on_bar(kMoveCommand);
    menu.pick_slot(1, -1);
    menu.pick_slot(1, -1);
    EXPECT_EQ(menu.state(), kIdle);
    // One se001 for the command, one for the first pick, and se002 for the second pick that ends
    // the move.
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"se001", "se001", "se002"}));
    menu.on_bar(kMoveCommand);
    menu.pick_slot(1, -1);
    // Moving onto a slot in use swaps the two saves. Nothing is overwritten, so there is nothing
    // to ask.
    menu.pick_slot(2, -1);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(CaptionIn(1), u"Two");
    EXPECT_EQ(CaptionIn(2), u"One");
}

TEST_F(SaveLoadMenuTest, DraggingCopiesAutoSlotsAndMovesNormalOnes)
{
    WriteSave(1, 10, u"Normal");
    WriteSave(101, 11, u"Auto");
    save_load_menu_t& menu = OpenMenu(false);
    ASSERT_TRUE(menu.begin_drag(101));
    EXPECT_EQ(menu.state(), kChooseCopyDestination);
    menu.end_drag(save_load_menu_t::kDropOnSlot, 5);
    EXPECT_EQ(CaptionIn(5), u"Auto");
    EXPECT_EQ(CaptionIn(101), u"Auto");
    EXPECT_EQ(menu.state(), kIdle) << "back to the state the drag started from";

    // Slot 5 holds the copy of the auto save by now, so this move is a swap and the copy ends up
    // in slot 1.
    ASSERT_TRUE(menu.begin_drag(1));
    EXPECT_EQ(menu.state(), kChooseMoveDestination);
    menu.end_drag(save_load_menu_t::kDropOnSlot, 5);
    EXPECT_EQ(CaptionIn(5), u"Normal");
    EXPECT_EQ(CaptionIn(1), u"Auto");

    ASSERT_TRUE(menu.begin_drag(5));
    TakeSounds();
    menu.end_drag(save_load_menu_t::kDropOnSlot, 5);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se002"}) << "dropped on itself: nothing changes";
    EXPECT_EQ(CaptionIn(5), u"Normal");
    EXPECT_FALSE(menu.begin_drag(saves::interrupt_slot));
}

// A press on a save that moves 16 pixels within its panel picks it up; the drop on an empty panel
// moves the save there. A press on an empty panel drags nothing.
TEST_F(SaveLoadMenuTest, APressedPanelMovedFarEnoughFollowsThePointerAndDropsOnAnother)
{
    WriteSave(1, 10, u"Normal");
    save_load_menu_t& menu = OpenMenu(false);
    ASSERT_EQ(menu.current_page(), 0);
    // Gives the middle of a cell, shifted sideways by dx pixels. Cells are column first, then row.
    const auto point = [&](menu2::GridT cell, std::int32_t dx) {
        const D3DRECTF rect = menu.root().GetCellRect(cell);
        return POINT{static_cast<std::int32_t>((rect.left + rect.right) / 2) + dx, static_cast<std::int32_t>((rect.top + rect.bottom) / 2)};
    };
    // Puts the button down in the middle of the cell and runs a frame after each move, so that the
    // menu sees every position. The button stays down until release is called.
    const auto press = [&](menu2::GridT cell, std::initializer_list<std::int32_t> moves) {
        frame_menu::NotePointer(point(cell, 0));
        devices_.mouse.buttons[0] = 0x80;
        Frame();
        for (const std::int32_t dx : moves) {
            frame_menu::NotePointer(point(cell, dx));
            Frame();
        }
    };
    // The pointer rests on the target for one frame with the button still held, and only then does
    // the button come up.
    const auto release = [&](menu2::GridT cell) {
        frame_menu::NotePointer(point(cell, 0));
        Frame();
        devices_.mouse.buttons[0] = 0;
        Frame();
    };

    // 30 pixels are well past the drag distance, so only the empty slot can prevent the drag.
    press({0, 3}, {30});
    EXPECT_FALSE(menu.dragging()) << "slot 3 holds no save";
    release({0, 3});

    press({0, 1}, {10});
    EXPECT_FALSE(menu.dragging()) << "10 pixels are no drag yet";
    // The distance counts from the press, not from the last frame: the step from 10 to 20 is only
    // 10 pixels, but the pointer is now 20 away from where the button went down.
    frame_menu::NotePointer(point({0, 1}, 20));
    Frame();
    ASSERT_TRUE(menu.dragging());
    EXPECT_EQ(menu.state(), kChooseMoveDestination);
    // A column holds five panels, so column 1, row 2 is slot 1 * 5 + 2 = 7.
    release({1, 2});
    EXPECT_FALSE(menu.dragging());
    EXPECT_EQ(CaptionIn(7), u"Normal");
    EXPECT_EQ(CaptionIn(1), u"");
    EXPECT_EQ(menu.state(), kIdle);
    // The noted pointer position is not part of the fixture, so it is cleared here to keep it from
    // the next test.
    frame_menu::ForgetPointer();
}

TEST_F(SaveLoadMenuTest, TheBinRefusesAutoSlotsAndAsksBeforeDeleting)
{
    WriteSave(2, 10, u"Two");
    WriteSave(100, 11, u"Auto");
    save_load_menu_t& menu = OpenMenu(false);
    ASSERT_TRUE(menu.begin_drag(100));
    menu.end_drag(save_load_menu_t::kDropOnBin, -1);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se003"});
    EXPECT_EQ(CaptionIn(100), u"Auto");
    EXPECT_EQ(Box(), nullptr);

    ASSERT_TRUE(menu.begin_drag(2));
    // The bin is no slot, so -1 is passed in place of a slot number.
    menu.end_drag(save_load_menu_t::kDropOnBin, -1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(BoxText(), u"003『Two』を|削除します。よろしいですか？|");
    Decide(Box()->root().GetRowCount() - 2);  // Yes
    EXPECT_EQ(CaptionIn(2), u"");
}

TEST_F(SaveLoadMenuTest, ThePageBarNamesEveryPageLightsTheShownOneAndTurnsToADecidedTab)
{
    save_load_menu_t& menu = OpenMenu(false);
    menu2::CMenu2* bar = menu.page_bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->ColumnCount(), 1 + menu.page_count()) << "the label, then a tab per page";
    EXPECT_EQ(CommandOf(bar->GetItem({0, 0})), std::nullopt) << "the label is no tab";
    EXPECT_EQ(bar->GetItem({1, 0})->text, u"1");
    EXPECT_EQ(bar->GetItem({11, 0})->text, SaveLoadText(29)) << "the auto page";
    EXPECT_EQ(bar->GetItem({12, 0})->text, SaveLoadText(30)) << "the interrupt page";

    // The label takes column 0, so a page's tab is at its index plus one: the auto page, index 10,
    // is in column 11.
    const menu2::GridT autoTab{11, 0};
    bar->on_select(*bar, true, &autoTab, false);
    EXPECT_EQ(menu.current_page(), 10);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"se001"});
    // Reads the tab's colour for state 0. The shown page has a colour of its own and the others
    // are white, so the pair of checks shows that the light has moved.
    const auto lit = [&](int page) { return bar->GetItem({page + 1, 0})->ColourForState(0); };
    EXPECT_EQ(lit(10), 0xFF7FF4FFu);
    EXPECT_EQ(lit(0), 0xFFFFFFFFu);
}

// The load screen opens on the newest save's page with its cursor on that save, not on the
// quick slot; without a save it starts on the first panel.
TEST_F(SaveLoadMenuTest, TheLoadScreenStartsOnTheNewestSave)
{
    // No save has been written yet, so this covers the start on the first panel.
    EXPECT_EQ(OpenMenu(false).root().GetCursor().row, 0);
    CloseAllToplevelMenus();
    WriteSave(2, 10, u"Older");
    // The 11 makes this save newer than the one with 10. Slot 17 is on page 1, since 17 / 10 = 1.
    WriteSave(17, 11, u"Newest");
    save_load_menu_t& menu = OpenMenu(false);
    EXPECT_EQ(menu.current_page(), 1);
    const menu2::GridT cursor = menu.root().GetCursor();
    // The command of a panel is its slot number, so this finds the slot under the cursor whatever
    // its row and column.
    EXPECT_EQ(CommandOf(menu.root().GetItem(cursor)), 17);
}

TEST_F(SaveLoadMenuTest, TheSaveScreenHasNoAutoOrInterruptPages)
{
    save_load_menu_t& saving = OpenMenu(true);
    EXPECT_EQ(saving.page_count(), 10);
    // Pages count from zero: the save screen ends at 9, so 10 is refused, while 11 is the last
    // page of the load screen.
    EXPECT_FALSE(saving.select_page(10));
    CloseAllToplevelMenus();
    save_load_menu_t& loading = OpenMenu(false);
    EXPECT_EQ(loading.page_count(), 12);
    EXPECT_TRUE(loading.select_page(11));
}

TEST_F(SaveLoadMenuTest, TheLoadTabWithLoadingForbiddenSaysSoAndKeepsTheSaveScreen)
{
    // System flag 0 at zero forbids loading. It is set back to 1 at the end of the test.
    StoreSystemFlag(0, 0);
    save_load_menu_t& menu = OpenMenu(true);
    menu.switch_tab(kLoadTab);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(BoxText(), u"ロード禁止です。|");
    Cancel();
    EXPECT_NE(Top<save_menu_t>(), nullptr);
    StoreSystemFlag(0, 1);
}

}  // namespace
}  // namespace rothmel::sysmenu::test
