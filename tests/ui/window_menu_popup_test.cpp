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
#include "ui/window_menu_popup.h"
#include "ui_test_support.h"

namespace rothmel::test {
namespace {

using frame_menu::CMenu;

constexpr std::uint8_t kEnter = 0x0D, kEscape = 0x1B, kLeft = 0x25, kRight = 0x27, kDown = 0x28;

menu_item_t Entry(std::uint16_t command, std::u16string text)
{
    menu_item_t item;
    item.command = command;
    item.text = std::move(text);
    return item;
}

menu_t TestTable()
{
    menu_item_t screenshot = Entry(cmdScreenshot, u"&Screenshot\tF12");
    menu_item_t separator;
    separator.separator = true;
    menu_item_t exit = Entry(cmdExit, u"E&xit");
    exit.enabled = false;
    exit.grayed = true;
    menu_item_t file = Entry(0, u"&File");
    file.items = {screenshot, separator, exit};
    menu_item_t view = Entry(0, u"&View");
    view.items = {Entry(cmdFpsOverlay, u"&Frame rate")};
    menu_t table;
    table.popups = {file, view};
    return table;
}

class window_menu_popup_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::headless));
        ResetDebugLog();
        ASSERT_TRUE(StartGdiPlus());
        MSG msg{};
        while (win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void TearDown() override
    {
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
        frame_menu::InputStep(0.016, in);
        in.keys[key] = 0x80;
        frame_menu::InputStep(0.016, in);
        ui::CollectClosedWindowMenus();
    }

    std::vector<WPARAM> PostedCommands()
    {
        std::vector<WPARAM> commands;
        MSG msg{};
        while (win::PeekMessage(msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(msg.wParam);
        return commands;
    }

    menu_t table_ = TestTable();
    recording_device_t rec_;
};

TEST_F(window_menu_popup_test, KeysOpenAChildOneLayerUpAndAChoiceClosesTheChainAndPostsTheCommand)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    ASSERT_TRUE(ui::WindowMenuOpen());
    ASSERT_EQ(CMenu::Menus().size(), 1u);
    CMenu* top = CMenu::Active();
    EXPECT_EQ(top->items().size(), 2u);
    EXPECT_EQ(top->items()[0].text, u"File");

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
    Press(kEnter);
    EXPECT_FALSE(ui::WindowMenuOpen());
    EXPECT_TRUE(CMenu::Menus().empty());
    EXPECT_EQ(PostedCommands(), std::vector<WPARAM>{MAKEWPARAM(cmdScreenshot, 0)});
}

TEST_F(window_menu_popup_test, LeftClosesAChildAndEscapeClosesTheRest)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    CMenu* top = CMenu::Active();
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

TEST_F(window_menu_popup_test, ASecondOpenWhileOpenChangesNothing)
{
    ui::OpenWindowMenu(table_, POINT{640, 0}, nullptr);
    ui::OpenWindowMenu(table_, POINT{10, 0}, nullptr);
    EXPECT_EQ(CMenu::Menus().size(), 1u);
}

TEST(menu_label_test, MarksAndKeysAreSplitOff)
{
    EXPECT_EQ(ui::MenuLabel(u"&File"), u"File");
    EXPECT_EQ(ui::MenuLabel(u"Save && quit\tCtrl+S"), u"Save & quit");
    EXPECT_EQ(ui::MenuLabel(u"End&"), u"End");
    EXPECT_EQ(ui::MenuKeyText(u"&Screenshot\tF12"), u"F12");
    EXPECT_EQ(ui::MenuKeyText(u"&File"), u"");
}

}  // namespace
}  // namespace rothmel::test
