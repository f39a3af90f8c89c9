// The shell's menu hooks as the toolkit fills them.
#include <gtest/gtest.h>

#include <vector>

#include "framework/recording_device.h"
#include "graphics/text/text_services.h"
#include "ui/frame_menu.h"
#include "input/input_devices.h"
#include "ui/frame_menu_input.h"
#include "ui/menu_services.h"
#include "ui/widgets.h"
#include "ui/window_menu_popup.h"
#include "ui_test_support.h"

namespace rothmel::test {
namespace {

using namespace frame_menu;

// Nothing in this file empties the list, and the first test compares its whole contents. Another
// test that opens a menu with Callback has to clear it before comparing.
std::vector<int> hoverCodes;

int Callback(CMenu*, int code, std::intptr_t, void*)
{
    // Both hover codes are kept, so a hover reported on the mark instead of the items would break
    // the exact comparison below. Every other code is dropped and cannot disturb it.
    if (code == kMouseOverItems || code == kMouseOverMark) hoverCodes.push_back(code);
    return 0;
}

TEST(menu_services_test, TheHooksReachTheFrameMenus)
{
    recording_device_t rec;
    ResetDebugLog();
    ASSERT_TRUE(StartGdiPlus());
    app::menu_services_t menus;
    ui::InstallMenuServices(menus);
    // Checked before a menu exists, so that the false after Activate can only come from the menu
    // opened here.
    EXPECT_TRUE(menus.all_legacy_menus_finished());

    auto* menu = new CMenu();
    menu->Open(kCentred, 30, &Callback, nullptr, 0);
    menu->AddItem({0, u"one", 0, u"", 0});
    menu->AddItem({0, u"two", 0, u"", 0});
    menu->Activate();
    EXPECT_FALSE(menus.all_legacy_menus_finished());

    const RECT& inner = menu->inner();
    // A mouse message packs y into the high word and x into the low word. With rows 30 high, an
    // offset of 45 is the middle of the row with index 1, since 45 / 30 = 1.
    const LPARAM overSecondRow = ((inner.top + 45) << 16) | (inner.left + 2);
    // The hook answers false for the move although the menu acts on it, as the recorded code and
    // the new cursor show.
    EXPECT_FALSE(menus.legacy_menu_hook(0x0200, 0, overSecondRow));
    EXPECT_EQ(hoverCodes, std::vector<int>{kMouseOverItems});
    EXPECT_EQ(menu->cursor, 1) << "the cursor follows the pointer";

    // The menus moved the pointer onto the first row themselves, then a key moved the cursor on:
    // the move that comes back from that warp is no hover.
    const POINT overFirstRow{inner.left + 2, inner.top + 15};
    // The position has to be noted before the hook sees a move to the same point. An offset of 15
    // lies in row 0, so a move taken as a hover would set the cursor to 0 instead of 1.
    NotePointer(overFirstRow);
    menus.legacy_menu_hook(0x0200, 0, (overFirstRow.y << 16) | overFirstRow.x);
    EXPECT_EQ(menu->cursor, 1) << "the warp's own move took the cursor back";

    menus.draw_menus();
    EXPECT_FALSE(rec.log().draws.empty());
    EXPECT_NE(menu->flags & kDrawn, 0u);
    menus.advance_menus(0.016);
    EXPECT_EQ(menu->flags & kDrawn, 0u) << "each step starts a frame of drawing";
    delete menu;
    StopGdiPlus();
}

TEST(menu_services_test, ThePointerOfTheLastMouseMoveIsWhereTheMenusLook)
{
    app::menu_services_t menus;
    ui::InstallMenuServices(menus);
    // A y of 0 is the edge case: the top line still counts as inside the window, while the -2 sent
    // further down does not.
    menus.legacy_menu_hook(0x0200, 0, (0 << 16) | 412);
    const frame_menu::frame_menu_input_t in = frame_menu::ReadFrameMenuInput();
    EXPECT_TRUE(in.has_pointer);
    EXPECT_EQ(in.pointer.x, 412);
    ASSERT_TRUE(frame_menu::LastPointer().has_value());
    EXPECT_EQ(frame_menu::LastPointer()->x, 412);
    EXPECT_EQ(frame_menu::LastPointer()->y, 0);
    // The high word 0xFFFE is -2 when read as a signed 16-bit value; read as unsigned it would be
    // 65534 and the pointer would seem to be still there. The wide type keeps the shift from
    // overflowing a 32-bit int.
    menus.legacy_menu_hook(0x0200, 0, (std::intptr_t{0xFFFE} << 16) | 30);
    EXPECT_FALSE(frame_menu::LastPointer().has_value()) << "a position above the window is the pointer leaving it";
    EXPECT_FALSE(frame_menu::ReadFrameMenuInput().has_pointer);
}

}  // namespace
}  // namespace rothmel::test

namespace rothmel::test {
namespace {

// Counts its draws and the events it is handed.
class counting_widget_t : public menu2::CWidget {
public:
    void Draw(bool) override { ++draws; }
    std::uint32_t Input(const menu2::input_event_t&, std::uint32_t state) override
    {
        ++events;
        // The consumed bit is added to the incoming state, so bits set earlier are passed on.
        return state | menu2::kStateConsumed;
    }
    int draws = 0;
    int events = 0;
};

TEST(menu_services_test, TheHooksStepTheWidgetRegistryOncePerFrame)
{
    recording_device_t rec;
    app::menu_services_t menus;
    ui::InstallMenuServices(menus);
    menu2::CWidgets& registry = menu2::CWidgets::Instance();
    // The widget is never handed to the registry explicitly; constructing it has to be enough for
    // the hooks to reach it.
    counting_widget_t widget;
    const std::uint32_t frame = registry.frame_number();
    menus.advance_menus(0.016);
    EXPECT_EQ(widget.events, 0) << "a widget not drawn last frame gets no input";
    menus.draw_menus();
    EXPECT_EQ(widget.draws, 1);
    EXPECT_EQ(registry.previous_frame_number(), frame);
    EXPECT_NE(registry.frame_number(), frame);
    menus.draw_menus();
    EXPECT_EQ(widget.draws, 2) << "each draw hook is a new frame";
    // No mouse message is sent in this test, so the single event counted below comes from this
    // request alone.
    registry.RequestRehover();
    menus.advance_menus(0.016);
    EXPECT_EQ(widget.events, 1) << "the re-hover move reaches the widget drawn last frame";
}

}  // namespace
}  // namespace rothmel::test

namespace rothmel::test {
namespace {

// Keeps the events it is handed and notes how many draws the device had when it drew.
class noting_widget_t : public menu2::CWidget {
public:
    explicit noting_widget_t(recording_device_t& rec) : rec_(rec) {}
    // The widget draws nothing itself. If the window menu came first, its draws would already be
    // in this count and the final size would equal it; a larger final size proves that something
    // was drawn afterwards.
    void Draw(bool) override { drawn_at = rec_.log().draws.size(); }
    std::uint32_t Input(const menu2::input_event_t& event, std::uint32_t state) override
    {
        // Mouse moves are left out because the registry can send them without a key press, and the
        // test compares the exact list of keys.
        if (event.id != menu2::MouseMove) ids.push_back(event.id);
        return state | menu2::kStateConsumed;
    }
    recording_device_t& rec_;
    std::size_t drawn_at = 0;
    std::vector<int> ids;
};

// The window menu holds the game still: the game's grid menus get no keys while it is open, and
// it is drawn over them.
TEST(menu_services_test, TheOpenWindowMenuKeepsTheKeysFromTheGridMenusAndLiesOverThem)
{
    recording_device_t rec;
    ResetDebugLog();
    ASSERT_TRUE(StartGdiPlus());
    DIApplication devices;
    diApplication = &devices;
    app::menu_services_t menus;
    ui::InstallMenuServices(menus);
    noting_widget_t widget(rec);
    // A widget gets input only if it was drawn in the last frame. Without this draw the empty key
    // list below would prove nothing about the window menu.
    menus.draw_menus();

    ::menu_item_t entry;
    entry.command = cmdFpsOverlay;
    entry.text = u"&Frame rate";
    ::menu_item_t view;
    view.text = u"&View";
    view.items = {entry};
    ::menu_t table;
    table.popups = {view};
    ui::OpenWindowMenu(table, POINT{640, 0}, nullptr);
    ASSERT_TRUE(ui::WindowMenuOpen());
    devices.keys[0x28] = 0x80;
    menus.advance_menus(0.016);
    // Clearing here makes the widget's count and the final size refer to the same single frame.
    rec.log().Clear();
    menus.draw_menus();
    EXPECT_TRUE(widget.ids.empty()) << "the grid menus took a key meant for the window menu";
    EXPECT_GT(rec.log().draws.size(), widget.drawn_at) << "the window menu was drawn under the grid menus";

    ui::CloseWindowMenu();
    // The key is up for one whole step, so that setting it again is a new press. The draw in
    // between keeps the widget eligible for input.
    devices.keys[0x28] = 0;
    menus.advance_menus(0.016);
    menus.draw_menus();
    devices.keys[0x28] = 0x80;
    menus.advance_menus(0.016);
    EXPECT_EQ(widget.ids, std::vector<int>{menu2::Down}) << "without the window menu the keys reach them";
    // The global points at a local of this test and must be cleared before that local goes away.
    diApplication = nullptr;
    ui::CollectClosedWindowMenus();
    StopGdiPlus();
}

}  // namespace
}  // namespace rothmel::test
