// The window's command menu as cascading frame menus, driven by keys: a popup opens its child one
// layer up, Left and Escape close levels, a command closes the chain and reaches the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/recording_device.h"
#include "graphics/text/text_services.h"
#include "platform/win/window_system.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_input.h"
#include "ui/menu_services.h"
#include "ui/window_menu_popup.h"
#include "ui_test_support.h"

namespace rothmel::test {
namespace {

using frame_menu::CMenu;
// The window's menu tables (::menu_t, ::menu_item_t) are named in full: tests compiled in the same
// batch bring the frame and list menus' types of the same names.

constexpr std::uint8_t kEnter = 0x0D, kEscape = 0x1B, kLeft = 0x25, kRight = 0x27, kDown = 0x28;

::menu_item_t Entry(std::uint16_t command, std::u16string text)
{
    ::menu_item_t item;
    item.command = command;
    // Taken by value and moved on, so the marks and the tab stay in the text. They are split off
    // when the menu shows it.
    item.text = std::move(text);
    return item;
}

::menu_t TestTable()
{
    ::menu_item_t screenshot = Entry(cmdScreenshot, u"&Screenshot\tF12");
    ::menu_item_t separator;
    separator.separator = true;
    ::menu_item_t exit = Entry(cmdExit, u"E&xit");
    // The entry is marked both disabled and grayed, and the tests expect the frame menu to refuse
    // it the cursor.
    exit.enabled = false;
    exit.grayed = true;
    ::menu_item_t file = Entry(0, u"&File");
    // The tests address these entries by position: 0 is the command, 1 the separator and 2 the
    // grayed entry. An entry with items of its own has command 0, since it opens a child instead
    // of posting.
    file.items = {screenshot, separator, exit};
    ::menu_item_t view = Entry(0, u"&View");
    view.items = {Entry(cmdFpsOverlay, u"&Frame rate")};
    ::menu_t table;
    table.popups = {file, view};
    return table;
}

// Runs the menus on a headless window system, with input fed in by hand. The members are built
// before SetUp, so the table and the hooks are ready when a test body starts.
class window_menu_popup_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::headless));
        ResetDebugLog();
        ASSERT_TRUE(StartGdiPlus());
        MSG msg{};
        // The message queue outlives a single test. A command left over from an earlier one would
        // otherwise turn up in PostedCommands.
        while (win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        frame_menu::ForgetPointer();
    }
    void TearDown() override
    {
        // Runs after a failed assertion too, when menus may still be open. Closing only marks them
        // and collecting frees them. The loop then deletes any that remain, and relies on each
        // deletion taking the menu off the list. GDI+ stops last, after the menus are gone.
        ui::CloseWindowMenu();
        ui::CollectClosedWindowMenus();
        while (!CMenu::Menus().empty()) delete CMenu::Menus().back();
        StopGdiPlus();
    }

    // One frame: the key goes down (after a frame with nothing held), then menus closed during the
    // frame are collected, as the frame step does.
    void Press(std::uint8_t key)
    {
        frame_menu::frame_menu_input_t in;
        // A step with no key held comes first, so the next one sees the key go down. Without it,
        // pressing Left twice in a row would look like one key held.
        frame_menu::InputStep(0.016, in);
        // The high bit marks a key as down, as in a Windows keyboard state array.
        in.keys[key] = 0x80;
        frame_menu::InputStep(0.016, in);
        ui::CollectClosedWindowMenus();
    }

    // The pointer moves to a point, as the window reports it to the menus.
    void Hover(POINT at)
    {
        // Goes through the installed hook and not through InputStep. The point is packed with x in
        // the low word and y in the high word.
        hooks_.legacy_menu_hook(0x0200, 0, MAKELPARAM(at.x, at.y));
        ui::CollectClosedWindowMenus();
    }
    // A left click where the pointer is, without moving it there first.
    void Click(POINT at)
    {
        frame_menu::NotePointer(at);
        frame_menu::frame_menu_input_t in;
        in.has_pointer = true;
        in.pointer = at;
        // A click takes three steps: button up, button down, button up again. The first gives the
        // press something to change from.
        frame_menu::InputStep(0.016, in);
        in.left_now = true;
        frame_menu::InputStep(0.016, in);
        // The press alone can close menus, so they are collected before the release is fed in, as
        // would happen between two frames.
        ui::CollectClosedWindowMenus();
        in.left_before = true;
        in.left_now = false;
        frame_menu::InputStep(0.016, in);
        ui::CollectClosedWindowMenus();
    }
    // The middle of an entry of a menu.
    static POINT On(const CMenu* menu, int index)
    {
        // Rows are taken to be equally high, separators included. With a row height of 20, index 2
        // gives the inner top plus 40 plus 10.
        return {menu->inner().left + 10, menu->inner().top + index * menu->row_height() + menu->row_height() / 2};
    }

    std::vector<WPARAM> PostedCommands()
    {
        // Only WM_COMMAND messages are taken, and they leave the queue, so a second call returns
        // just what was posted since.
        std::vector<WPARAM> commands;
        MSG msg{};
        while (win::PeekMessage(msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(msg.wParam);
        return commands;
    }

    ::menu_t table_ = TestTable();
    recording_device_t rec_;
    // The lambda runs at once, so the member starts out with the window menu's services installed
    // and Hover can call its hook.
    app::menu_services_t hooks_ = [] {
        app::menu_services_t hooks;
        ui::InstallMenuServices(hooks);
        return hooks;
    }();
};

TEST_F(window_menu_popup_test, KeysOpenAChildOneLayerUpAndAChoiceClosesTheChainAndPostsTheCommand)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    ASSERT_TRUE(ui::WindowMenuOpen());
    ASSERT_EQ(CMenu::Menus().size(), 1u);
    CMenu* top = CMenu::Active();
    EXPECT_EQ(top->items().size(), 2u);
    EXPECT_EQ(top->items()[0].text, u"File");

    // The cursor starts on File, so Right opens that entry's child and makes it the active menu.
    Press(kRight);
    ASSERT_EQ(CMenu::Menus().size(), 2u);
    CMenu* child = CMenu::Active();
    EXPECT_EQ(child->layer, top->layer + 1);
    EXPECT_GE(child->outer().left, top->outer().right) << "the child opens to the right";
    EXPECT_EQ(child->items()[0].text, u"Screenshot");
    EXPECT_NE(child->items()[1].flags & frame_menu::kItemDisabled, 0u) << "separators are skipped";
    EXPECT_NE(child->items()[2].flags & frame_menu::kItemDisabled, 0u) << "grayed entries cannot be chosen";

    Press(kDown);
    EXPECT_EQ(child->cursor, 0) << "nothing below the screenshot can take the cursor";
    // Enter on a command closes every level, not just the child. The command is posted and not
    // run, so it waits in the queue for the check below.
    Press(kEnter);
    EXPECT_FALSE(ui::WindowMenuOpen());
    EXPECT_TRUE(CMenu::Menus().empty());
    EXPECT_EQ(PostedCommands(), std::vector<WPARAM>{MAKEWPARAM(cmdScreenshot, 0)});
}

TEST_F(window_menu_popup_test, LeftClosesAChildAndEscapeClosesTheRest)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    CMenu* top = CMenu::Active();
    // Down moves the cursor from File to View. Enter on an entry with a child opens the child and
    // posts nothing.
    Press(kDown);
    Press(kEnter);
    ASSERT_EQ(CMenu::Menus().size(), 2u);
    EXPECT_EQ(CMenu::Active()->items()[0].text, u"Frame rate");
    Press(kLeft);
    ASSERT_EQ(CMenu::Menus().size(), 1u);
    EXPECT_EQ(CMenu::Active(), top);
    Press(kLeft);
    EXPECT_EQ(CMenu::Menus().size(), 1u) << "Left does not close the top level";
    Press(kEscape);
    EXPECT_FALSE(ui::WindowMenuOpen());
    EXPECT_TRUE(CMenu::Menus().empty());
    EXPECT_TRUE(PostedCommands().empty());
}

// As on a desktop: the pointer resting on an entry takes the cursor there and shows its child,
// resting on another entry of a parent level switches to it.
TEST_F(window_menu_popup_test, ThePointerMovesBetweenTheOpenLevels)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    CMenu* top = CMenu::Active();
    Hover(On(top, 0));
    ASSERT_EQ(CMenu::Menus().size(), 2u) << "File shows its entries";
    EXPECT_EQ(CMenu::Active(), top) << "the keys stay with the level under the pointer";
    // The child was opened last, so it is at the back of the list. Active() would still give the
    // parent here.
    CMenu* file = CMenu::Menus().back();
    EXPECT_EQ(file->items()[0].text, u"Screenshot");
    Hover(On(file, 0));
    EXPECT_EQ(CMenu::Active(), file);
    EXPECT_EQ(CMenu::Menus().size(), 2u);
    Hover(On(file, 2));
    EXPECT_EQ(file->cursor, 0) << "a grayed entry does not take the cursor";
    Hover(On(top, 0));
    EXPECT_EQ(CMenu::Active(), top);
    EXPECT_EQ(CMenu::Menus().size(), 2u) << "back on File, its entries stay shown";
    // Switching to View closes and collects the File menu, so the file pointer must not be used
    // from here on.
    Hover(On(top, 1));
    ASSERT_EQ(CMenu::Menus().size(), 2u);
    EXPECT_EQ(top->cursor, 1);
    EXPECT_EQ(CMenu::Menus().back()->items()[0].text, u"Frame rate") << "View replaced File";
    EXPECT_TRUE(PostedCommands().empty());
}

TEST_F(window_menu_popup_test, AClickOnAParentEntrySwitchesAndAClickOnACommandChoosesIt)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    CMenu* top = CMenu::Active();
    Press(kRight);
    CMenu* file = CMenu::Active();
    ASSERT_NE(file, top);
    // The keys belong to the child at this point, so the click lands on a level that is not the
    // active one.
    Click(On(top, 1));
    ASSERT_TRUE(ui::WindowMenuOpen());
    EXPECT_EQ(top->cursor, 1);
    ASSERT_EQ(CMenu::Menus().size(), 2u);
    CMenu* view = CMenu::Menus().back();
    EXPECT_EQ(view->items()[0].text, u"Frame rate");
    Click(On(top, 1));
    // Comparing the pointers shows that the menu was kept and not closed and built again with the
    // same entries.
    EXPECT_EQ(CMenu::Menus().back(), view) << "a click on the entry whose child is shown keeps it";
    Click(On(view, 0));
    EXPECT_FALSE(ui::WindowMenuOpen());
    EXPECT_EQ(PostedCommands(), std::vector<WPARAM>{MAKEWPARAM(cmdFpsOverlay, 0)});
}

TEST_F(window_menu_popup_test, AClickOutsideEveryLevelClosesThemAll)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    Hover(On(CMenu::Active(), 0));
    ASSERT_EQ(CMenu::Menus().size(), 2u);
    // Far to the left of both levels, which open at x 640 and to the right of it.
    Click({5, 700});
    EXPECT_FALSE(ui::WindowMenuOpen());
    EXPECT_TRUE(CMenu::Menus().empty());
    EXPECT_TRUE(PostedCommands().empty());
}

TEST_F(window_menu_popup_test, ASecondOpenWhileOpenChangesNothing)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    // A different position, so a menu opened by this call would be a second one in the list.
    ui::OpenWindowMenu(table_, POINT{10, 0}, nullptr);
    EXPECT_EQ(CMenu::Menus().size(), 1u);
}

TEST(menu_label_test, MarksAndKeysAreSplitOff)
{
    EXPECT_EQ(ui::MenuLabel(u"&File"), u"File");
    // A doubled mark stands for one real ampersand, and the tab ends the label.
    EXPECT_EQ(ui::MenuLabel(u"Save && quit\tCtrl+S"), u"Save & quit");
    // A mark at the very end has no letter to underline and is dropped.
    EXPECT_EQ(ui::MenuLabel(u"End&"), u"End");
    EXPECT_EQ(ui::MenuKeyText(u"&Screenshot\tF12"), u"F12");
    EXPECT_EQ(ui::MenuKeyText(u"&File"), u"");
}

}  // namespace
}  // namespace rothmel::test
