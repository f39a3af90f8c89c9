// The frame menu's list, activation, cursor and items, on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "framework/recording_device.h"
#include "graphics/text/font_icon_hook.h"
#include "graphics/text/text_services.h"
#include "platform/win/window_system.h"
#include "ui/frame_menu.h"
#include "ui/frame_menu_input.h"
#include "ui_test_support.h"

namespace rothmel::test {
namespace {

using namespace frame_menu;

// Records the codes a menu's callback receives and answers as told.
struct callback_log_t {
    std::vector<std::pair<int, std::intptr_t>> codes;
    std::map<int, int> answers;

    static int Callback(CMenu*, int code, std::intptr_t value, void* user)
    {
        auto* self = static_cast<callback_log_t*>(user);
        // The code is noted before the answer is looked up, so a code that the test refuses still
        // shows in the list.
        self->codes.emplace_back(code, value);
        const auto answer = self->answers.find(code);
        return answer != self->answers.end() ? answer->second : 0;
    }
};

class frame_menu_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDebugLog();
        ASSERT_TRUE(StartGdiPlus());
    }
    // Each delete takes the menu out of Menus(), which is what ends the loop. The menus go before
    // GDI+ is stopped, and the logs they report to are fixture members, so they still exist here.
    void TearDown() override
    {
        while (!CMenu::Menus().empty()) delete CMenu::Menus().back();
        StopGdiPlus();
    }

    // Opens a menu with rows of 30 and one item for each entry of itemFlags, all with the same
    // text. The log must not answer kOpen with a non-zero value: a refused Open deletes the menu,
    // and the item loop goes on using it.
    CMenu* OpenWithItems(callback_log_t& log, const std::vector<std::uint32_t>& itemFlags, std::uint32_t flags = 0)
    {
        auto* menu = new CMenu();
        CMenu* opened = menu->Open(kCentred, 30, &callback_log_t::Callback, &log, flags);
        EXPECT_EQ(opened, menu);
        for (std::uint32_t f : itemFlags) menu->AddItem({f, u"item", 0, u"", 0});
        return menu;
    }

    // Callback logs outlive the menus the fixture deletes at the end.
    callback_log_t& NewLog() { return logs_.emplace_back(); }

    // A deque, because each menu keeps the address of its log: adding at the end of a deque leaves
    // the earlier elements where they are, while a growing vector would move them.
    std::deque<callback_log_t> logs_;
    recording_device_t rec_;
};

TEST_F(frame_menu_test, AllFinishedWithNoMenuAnswersTrue)
{
    EXPECT_TRUE(CMenu::AllFinished());
    callback_log_t& log = NewLog();
    CMenu* menu = OpenWithItems(log, {0});
    EXPECT_FALSE(CMenu::AllFinished());
    // A finished menu is still in the list, so AllFinished has to look at the flag and not only at
    // whether the list is empty.
    menu->flags |= kFinished;
    EXPECT_TRUE(CMenu::AllFinished());
}

TEST_F(frame_menu_test, ANonZeroAnswerToOpeningDeletesTheMenu)
{
    callback_log_t& log = NewLog();
    log.answers[kOpen] = 1;
    auto* menu = new CMenu();
    // After a refused Open the menu pointer is dead, so from here on the test looks only at the
    // list and the log. The log shows the order: kOpen first, then kDestroyed from the deletion.
    EXPECT_EQ(menu->Open(kCentred, 30, &callback_log_t::Callback, &log, 0), nullptr);
    EXPECT_TRUE(CMenu::Menus().empty());
    EXPECT_EQ(log.codes, (std::vector<std::pair<int, std::intptr_t>>{{kOpen, 0}, {kDestroyed, 0}}));
}

TEST_F(frame_menu_test, ActivationTellsTheMenuThatLosesIt)
{
    callback_log_t& first = NewLog();
    callback_log_t& second = NewLog();
    CMenu* a = OpenWithItems(first, {0, 0});
    CMenu* b = OpenWithItems(second, {0});
    // The cursor is set before the activation, so the kCursorChanged that follows must carry 1 and
    // not the starting item 0.
    a->cursor = 1;
    a->Activate();
    EXPECT_EQ(first.codes.back(), (std::pair<int, std::intptr_t>{kCursorChanged, 1}));
    first.codes.clear();
    b->Activate();
    // The losing menu hears first who takes over, with the new menu's address as the value, and
    // then a cursor change to -1, which stands for no item.
    EXPECT_EQ(first.codes, (std::vector<std::pair<int, std::intptr_t>>{{kLosingActivation, reinterpret_cast<std::intptr_t>(b)},
                                                                       {kCursorChanged, -1}}));
    EXPECT_EQ(second.codes.back(), (std::pair<int, std::intptr_t>{kCursorChanged, 0}));

    // A non-zero answer holds back the cursor change that would follow: the loser gets no
    // kCursorChanged with -1 and the winner none with 1. The activation itself still goes through,
    // as the last check shows.
    second.answers[kLosingActivation] = 1;
    first.answers[kActivated] = 1;
    first.codes.clear();
    second.codes.clear();
    a->Activate();
    EXPECT_EQ(second.codes, (std::vector<std::pair<int, std::intptr_t>>{{kLosingActivation, reinterpret_cast<std::intptr_t>(a)}}));
    EXPECT_EQ(first.codes, (std::vector<std::pair<int, std::intptr_t>>{{kActivated, 1}}));
    EXPECT_EQ(CMenu::Active(), a);
}

TEST_F(frame_menu_test, DestroyingTheActiveMenuActivatesTheLastSuitableOne)
{
    callback_log_t* logs[4] = {&NewLog(), &NewLog(), &NewLog(), &NewLog()};
    CMenu* suitable = OpenWithItems(*logs[0], {0});
    // This menu and the next were opened after the suitable one, so a search from the newest menu
    // back meets both first and has to pass them over: one for its kInactive flag, the other
    // because it has no items.
    OpenWithItems(*logs[1], {0}, kInactive);
    OpenWithItems(*logs[2], {});  // no items
    CMenu* active = OpenWithItems(*logs[3], {0});
    active->Activate();
    // Clears what opening and the first activation wrote, so that the lists below hold only what
    // the deletion causes.
    for (callback_log_t* log : logs) log->codes.clear();
    delete active;
    EXPECT_EQ(CMenu::Active(), suitable);
    EXPECT_EQ(logs[0]->codes, (std::vector<std::pair<int, std::intptr_t>>{{kActivated, 0}, {kCursorChanged, 0}}));
    EXPECT_TRUE(logs[1]->codes.empty());
    EXPECT_TRUE(logs[2]->codes.empty());
}

TEST_F(frame_menu_test, DeactivatingHandsTheActivationToTheNewestSuitableMenu)
{
    callback_log_t* logs[3] = {&NewLog(), &NewLog(), &NewLog()};
    CMenu* suitable = OpenWithItems(*logs[0], {0});
    CMenu* finished = OpenWithItems(*logs[1], {0});
    // Newer than the suitable menu, so it would win the activation if the finished flag were not
    // looked at.
    finished->flags |= kFinished;
    CMenu* active = OpenWithItems(*logs[2], {0});
    active->Activate();
    CMenu::Deactivate(suitable);  // not the active one: nothing changes
    EXPECT_EQ(CMenu::Active(), active);
    // The flag is set before Deactivate, since a menu that is still suitable can be picked again
    // at once, as happens to the suitable menu further down.
    active->flags |= kFinished;
    CMenu::Deactivate(active);
    EXPECT_EQ(CMenu::Active(), suitable);
    CMenu::Deactivate(suitable);
    EXPECT_EQ(CMenu::Active(), suitable);  // the only suitable menu takes it back
    // With its flag set too, all three menus are finished and nothing can take over, so Active()
    // becomes null.
    suitable->flags |= kFinished;
    CMenu::Deactivate(suitable);
    EXPECT_EQ(CMenu::Active(), nullptr);
}

TEST_F(frame_menu_test, TheCursorStepsPastDisabledItems)
{
    constexpr std::uint32_t D = kItemDisabled;
    struct cursor_case_t {
        const char* name;
        std::vector<std::uint32_t> items;
        std::uint32_t flags;
        int from;
        int delta;
        int expected;
    };
    // The walks, in the order of the rows: from 2 over 3 and 0 to 1; from 1 over 0 and 3 to 2; all
    // the way round back to 2, downwards and then upwards; from 1 over 2 and 3 to the end and back
    // to 1; from 2 over 1 and 0 to the start and forward to 2; and from 0 by 10, held at the last
    // item 3, which is disabled, and so back to 2.
    const cursor_case_t cases[] = {
        {"wraps past the end and the disabled first item", {D, 0, 0, D}, kWrap, 2, 1, 1},
        {"wraps up past the start", {D, 0, 0, D}, kWrap, 1, -1, 2},
        {"one enabled item comes back to itself", {D, D, 0, D}, kWrap, 2, 1, 2},
        {"one enabled item upwards", {D, D, 0, D}, kWrap, 2, -1, 2},
        {"without wrap an end turns back", {0, 0, D, D}, 0, 1, 1, 1},
        {"without wrap the start turns forward", {D, D, 0, 0}, 0, 2, -1, 2},
        {"a page down lands on the last enabled item", {0, 0, 0, D}, 0, 0, 10, 2},
    };
    for (const cursor_case_t& c : cases) {
        callback_log_t& log = NewLog();
        CMenu* menu = OpenWithItems(log, c.items, c.flags);
        menu->cursor = c.from;
        menu->MoveCursor(c.delta);
        EXPECT_EQ(menu->cursor, c.expected) << c.name;
        delete menu;
    }
    // With no enabled item a search for one has nothing to stop at, so it needs a bound of its
    // own, with and without wrapping. Only the range 0 to 2 is checked, not where the cursor ends
    // up.
    for (const std::uint32_t flags : {kWrap, 0u}) {
        callback_log_t& log = NewLog();
        CMenu* menu = OpenWithItems(log, {D, D, D}, flags);
        menu->MoveCursor(1);
        EXPECT_GE(menu->cursor, 0) << "every item disabled: the walk ends, in range";
        EXPECT_LT(menu->cursor, 3);
        delete menu;
    }
}

TEST_F(frame_menu_test, ATwoLineItemIsTwoPointEightLinesHigh)
{
    callback_log_t& log = NewLog();
    // Opened without items, so the font's line height can be read before an item has any effect on
    // the row height.
    CMenu* menu = OpenWithItems(log, {});
    ASSERT_NE(menu->font(), nullptr);
    const std::int32_t line = menu->font()->shared->lineHeight;
    ASSERT_GT(line, 0);
    menu->AddItem({0, u"one", 0, u"", 0});
    EXPECT_EQ(menu->row_height(), 30);
    menu->AddItem({0, u"first\nsecond", 0, u"", 0});
    // The row height belongs to the whole menu: one two-line item raises it from the 30 given to
    // Open for the one-line item as well. The cast cuts the fraction off, so a line height of 16
    // would give 44.8 and a row of 44.
    EXPECT_EQ(menu->row_height(), static_cast<std::int32_t>(2.8 * line));
    EXPECT_EQ(menu->max_lines(), 2);
    EXPECT_GT(menu->content_width(), 0);
}

TEST_F(frame_menu_test, AnItemPastTheEndIsAnError)
{
    callback_log_t& log = NewLog();
    CMenu* menu = OpenWithItems(log, {0, 0});
    // Moves the cursor off item 0, so that -1 giving the same object as index 1 shows that the
    // cursor is used and not a fixed first item. Index 2 is one past the last of two items.
    menu->cursor = 1;
    EXPECT_EQ(&menu->GetItem(-1), &menu->GetItem(1));
    EXPECT_THROW(menu->GetItem(2), std::out_of_range);
}

TEST_F(frame_menu_test, AnItemRectangleIsItsRowCutToTheItemArea)
{
    callback_log_t& log = NewLog();
    CMenu* menu = OpenWithItems(log, {0, 0, 0, 0, 0, 0});
    menu->y = 100;
    menu->height = 90;
    menu->Layout();
    const RECT area = menu->inner();
    const std::int32_t row = menu->row_height();
    ASSERT_GT(row, 0);
    RECT rect{1, 2, 3, 4};
    // With rows of 30 scrolled by 30, item 2 lies at 60 - 30 = 30 to 60 below the area's top. Item
    // 0 would lie at -30 to 0 and is cut to nothing at the top; item 5 would start at 120, past
    // the 90 in view, and is cut at the bottom.
    menu->scroll = row;
    ASSERT_TRUE(menu->GetItemRect(&rect, 2));
    EXPECT_EQ(rect.left, area.left);
    EXPECT_EQ(rect.right, area.right);
    EXPECT_EQ(rect.top, area.top + row);
    EXPECT_EQ(rect.bottom, area.top + 2 * row);
    // An item scrolled out of view still answers true with an empty rectangle; false is kept for
    // an index that does not exist.
    ASSERT_TRUE(menu->GetItemRect(&rect, 0));
    EXPECT_EQ(rect.top, area.top) << "scrolled out above: no height, at the area's top";
    EXPECT_EQ(rect.bottom, area.top);
    ASSERT_TRUE(menu->GetItemRect(&rect, 5));
    EXPECT_EQ(rect.top, std::min(area.bottom, area.top + 4 * row));
    EXPECT_EQ(rect.bottom, area.bottom) << "cut at the area's bottom";
    menu->cursor = 2;
    RECT cursor{};
    ASSERT_TRUE(menu->GetItemRect(&cursor, -1));
    EXPECT_EQ(cursor.top, area.top + row) << "a negative index is the cursor item";
    // The odd starting values show that a failed call writes nothing: they must still be there
    // afterwards.
    RECT untouched{1, 2, 3, 4};
    EXPECT_FALSE(menu->GetItemRect(&untouched, 6));
    EXPECT_EQ(untouched.left, 1);
    EXPECT_EQ(untouched.bottom, 4);
}

TEST_F(frame_menu_test, AMenuWithoutCallbackAnswersNotificationsWithZero)
{
    auto* menu = new CMenu();
    ASSERT_EQ(menu->Open(kCentred, 30, nullptr, nullptr, 0), menu);
    EXPECT_EQ(menu->Call(kTick, 7), 0);
    callback_log_t& log = NewLog();
    log.answers[kTick] = 9;
    CMenu* called = OpenWithItems(log, {0});
    // Call hands back the callback's own return value, which is how an owner's answer reaches the
    // code that sent the notification.
    EXPECT_EQ(called->Call(kTick, 7), 9);
    EXPECT_EQ(log.codes.back(), (std::pair<int, std::intptr_t>{kTick, 7}));
}

TEST_F(frame_menu_test, TheMenuStaysInsideTheLogicalScreen)
{
    callback_log_t& log = NewLog();
    CMenu* menu = OpenWithItems(log, {0});
    // 1270 + 100 = 1370 runs past the right edge and -40 lies above the top. Layout pulls both
    // back and leaves room for the frame's corners, so the inner area ends at 1280 less the corner
    // width and starts one corner height down.
    menu->x = 1270;
    menu->y = -40;
    menu->width = 100;
    menu->height = 60;
    menu->Layout();
    EXPECT_EQ(menu->inner().right, 1280 - menu->corner_width());
    EXPECT_EQ(menu->inner().top, menu->corner_height());
    menu->x = kCentred;
    menu->y = kCentred;
    menu->Layout();
    // The inner area itself is centred, with no corner size added: (1280 - 100) / 2 = 590 and (720
    // - 60) / 2 = 330.
    EXPECT_EQ(menu->inner().left, (1280 - 100) / 2);
    EXPECT_EQ(menu->inner().top, (720 - 60) / 2);
}

TEST(frame_picture_names_test, TheDigitGoesBeforeTheExtension)
{
    const auto names = FramePictureNames(u"bmp\\menu.v2\\frame.png");
    EXPECT_EQ(names[0], u"bmp\\menu.v2\\frame0.png");
    EXPECT_EQ(names[4], u"bmp\\menu.v2\\frame4.png");
    // The dot in the folder name is no extension: with none in the last part of the path, the
    // digit goes at the very end.
    EXPECT_EQ(FramePictureNames(u"bmp\\menu.v2\\frame")[1], u"bmp\\menu.v2\\frame1");
}

}  // namespace
}  // namespace rothmel::test

namespace rothmel::test {
namespace {

using namespace frame_menu;

// Notes which menu received "before draw" and at which screen depth.
struct draw_order_t {
    std::vector<std::pair<int, float>>* order;
    int id;

    static int Callback(CMenu*, int code, std::intptr_t, void* user)
    {
        auto* self = static_cast<draw_order_t*>(user);
        // D3D_ScreenDepth is a global that holds the depth of the menu being drawn, so it has to
        // be read inside the callback; once DrawAllMenus returns it is 0 again.
        if (code == kBeforeDraw) self->order->emplace_back(self->id, D3D_ScreenDepth);
        return 0;
    }
};

class frame_menu_draw_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDebugLog();
        ASSERT_TRUE(StartGdiPlus());
    }
    void TearDown() override
    {
        while (!CMenu::Menus().empty()) delete CMenu::Menus().back();
        StopGdiPlus();
    }
    // Opens a one-item menu that reports under the given id. Its draw_order_t sits in a deque
    // because the menu keeps the address while later calls add more; all of them write to the one
    // list order_, which gives the drawing order across menus.
    CMenu* Open(int id, std::int32_t layer, std::uint32_t flags = 0)
    {
        draw_order_t& who = who_.emplace_back(draw_order_t{&order_, id});
        auto* menu = new CMenu();
        menu->Open(kCentred, 30, &draw_order_t::Callback, &who, flags);
        menu->AddItem({0, u"item", 0, u"", 0});
        menu->layer = layer;
        return menu;
    }

    std::vector<std::pair<int, float>> order_;
    std::deque<draw_order_t> who_;
    recording_device_t rec_;
};

// Menus are drawn front first, each one depth step behind the one before: the order below is
// front to back, whichever menu has the keys.
TEST_F(frame_menu_draw_test, HigherLayersLieInFrontAndTheActiveMenuLeadsItsLayer)
{
    struct case_t {
        const char* what;
        int active;
        std::vector<int> front_to_back;
    };
    // 1 and 2 on layer 0 (2 newer), 3 a child on layer 1, 4 its child on layer 2, 5 finished.
    const case_t cases[] = {
        {"the keys on the oldest menu", 1, {4, 3, 1, 2}},
        {"the keys on the newest of layer 0, children open", 2, {4, 3, 2, 1}},
        {"the keys on the middle level", 3, {4, 3, 2, 1}},
        {"the keys on the deepest level", 4, {4, 3, 2, 1}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CMenu*> menus{Open(1, 0), Open(2, 0), Open(3, 1), Open(4, 2)};
        // Menu 5 shares layer 1 with menu 3 and stays in the list, but must not report a draw: the
        // size check allows for four entries only.
        Open(5, 1)->flags |= kFinished;
        menus[static_cast<std::size_t>(c.active - 1)]->Activate();
        order_.clear();
        DrawAllMenus();
        ASSERT_EQ(order_.size(), c.front_to_back.size());
        for (std::size_t i = 0; i < order_.size(); ++i) {
            EXPECT_EQ(order_[i].first, c.front_to_back[i]) << "at " << i;
            if (i > 0) {
                EXPECT_GT(order_[i].second, order_[i - 1].second) << "each menu lies behind the one before";
            }
        }
        // The depth must be back at the front for whatever is drawn after the menus.
        EXPECT_EQ(D3D_ScreenDepth, 0.0f);
        while (!CMenu::Menus().empty()) delete CMenu::Menus().back();
    }
}

TEST_F(frame_menu_draw_test, ManyMenusStayInsideTheDepthRange)
{
    // The first depth is above 0 and the last below 1 with 299 steps between them, so an even step
    // has to be smaller than 1 / 299, about 0.0033.
    for (int id = 0; id < 300; ++id) Open(id, id % 7);
    DrawAllMenus();
    ASSERT_EQ(order_.size(), 300u);
    EXPECT_GT(order_.front().second, 0.0f);
    EXPECT_LT(order_.back().second, 1.0f);
}

TEST_F(frame_menu_draw_test, DrawingLeavesTheDeviceAsItWas)
{
    IDirect3DDevice9* d = rec_.device();
    // Gives each state a known value, so the checks after drawing can tell whether it was put
    // back.
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    d->SetFVF(D3DFVF_XYZ);
    CMenu* menu = Open(1, 0, kBlurWanted);
    menu->Activate();
    DrawAllMenus();
    // Without a draw the state checks below would pass for nothing.
    EXPECT_FALSE(rec_.log().draws.empty());
    EXPECT_EQ(rec_.render_state(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(rec_.render_state(D3DRS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(rec_.render_state(D3DRS_DESTBLEND), std::uint32_t{D3DBLEND_ZERO});
    EXPECT_EQ(rec_.render_state(D3DRS_SCISSORTESTENABLE), 0u);
    DWORD fvf = 0;
    d->GetFVF(&fvf);
    EXPECT_EQ(fvf, std::uint32_t{D3DFVF_XYZ});
    EXPECT_NE(menu->flags & kBlurActive, 0u);
}

// Greys the icons of the listed items as each is drawn, as an owner does from code 16.
struct grey_items_t {
    std::vector<int> grey;

    static int Callback(CMenu* menu, int code, std::intptr_t value, void* user)
    {
        // Leaves before user is read for any other code. The menu is deleted in TearDown, when the
        // owner, a local of the test, is already gone, so the codes sent then must not touch it.
        if (code != kDrawItem) return 0;
        const auto& self = *static_cast<grey_items_t*>(user);
        // For kDrawItem the value is the address of an item_draw_t. The style belongs to the menu
        // and lasts from one item to the next, so the bit has to be cleared for unlisted items as
        // well as set for listed ones.
        const auto& record = *reinterpret_cast<const item_draw_t*>(value);
        if (std::find(self.grey.begin(), self.grey.end(), record.index) != self.grey.end())
            menu->text_style |= TEXT_GREY_ICONS;
        else
            menu->text_style &= ~TEXT_GREY_ICONS;
        return 0;
    }
};

// An icon after a colour tag is white, or in the grey of that colour where the text style says
// so; an item too wide for its row draws with a font of its own, in the same style.
TEST_F(frame_menu_draw_test, ItemsDrawInTheTextStyleTheOwnerSetsForEach)
{
    std::vector<D3DCOLOR> tints;
    // The hooks take the place of a real icon picture: one says that a texture is there, so the
    // drawing goes ahead, and the other notes the tint instead of drawing a cell.
    FontIconHook().has_texture = [](D3DFont_UserIcon*) { return true; };
    FontIconHook().draw_cell = [&](D3DFont_UserIcon*, std::int32_t, const D3DRECTF&, D3DCOLOR tint) {
        tints.push_back(tint);
        return S_OK;
    };
    constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
    // The tag's red is 0x40 and its blue 0x10, the largest and smallest of the three: (64 + 16) /
    // 2 = 40 = 0x28.
    constexpr D3DCOLOR kGreyOfTag = 0xFF282828u;  // (0x40 + 0x10) / 2 of the tag's colour
    grey_items_t owner{{1}};
    auto* menu = new CMenu();
    menu->Open(kCentred, 30, &grey_items_t::Callback, &owner, 0);
    menu->AddItem({0, u"[FF402010]{1} a long line of words", 0, u"", 0});
    menu->AddItem({0, u"[FF402010]{1}", 0, u"", 0});
    DrawMenu(*menu);
    EXPECT_EQ(tints, (std::vector<D3DCOLOR>{kWhite, kGreyOfTag}));

    tints.clear();
    // Swaps the roles, so the grey now falls on the item that is drawn with its fitted font and
    // the expected tints change places.
    owner.grey = {0};
    menu->width = 60;
    menu->Layout();
    DrawMenu(*menu);
    EXPECT_NE(menu->items()[0].fitted_font, nullptr) << "the first item no longer fits its row";
    EXPECT_EQ(tints, (std::vector<D3DCOLOR>{kGreyOfTag, kWhite}));
    // The hooks outlive the test, and draw_cell refers to the local tints, so they must be emptied
    // before it ends.
    FontIconHook() = {};
}

TEST_F(frame_menu_draw_test, HiddenAndFinishedMenusAreNotDrawn)
{
    Open(1, 0, kHidden);
    Open(2, 0)->flags |= kFinished;
    DrawAllMenus();
    EXPECT_TRUE(order_.empty());
    EXPECT_TRUE(rec_.log().draws.empty());
}

}  // namespace
}  // namespace rothmel::test

namespace rothmel::test {
namespace {

using namespace frame_menu;

// Menus on a headless main window, whose pointer the menus may move.
class frame_menu_warp_test : public ::testing::Test {
protected:
    // The order matters: the window system has to run before a class can be registered, and the
    // class has to exist before the window is created from it. The window stands at 100, 50, so
    // client and screen coordinates differ and a forgotten conversion shows.
    void SetUp() override
    {
        ResetDebugLog();
        ASSERT_TRUE(StartGdiPlus());
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::headless));
        win::RegisterClass({"warp test", win::DefWindowProc, 0});
        mainWindow = win::CreateWindowEx(0, "warp test", u"", windowedStyle, 100, 50, 1280, 720, nullptr);
        ASSERT_NE(mainWindow, nullptr);
    }
    // The menus go while the window still exists. The noted pointer and mainWindow are state
    // shared with other tests, so both are reset; otherwise the handle would point to a window
    // that is gone.
    void TearDown() override
    {
        while (!CMenu::Menus().empty()) delete CMenu::Menus().back();
        ForgetPointer();
        win::ShutdownWindowSystem();
        mainWindow = nullptr;
        StopGdiPlus();
    }
    // The pointer in client pixels as the desktop has it.
    POINT Pointer() const
    {
        POINT at{};
        win::GetCursorPos(at);
        win::ScreenToClient(mainWindow, at);
        return at;
    }
    // Sets the pointer in both places where it is kept: in client pixels for the menus and in
    // screen pixels for the desktop. The copy is needed because ClientToScreen changes the point
    // it is given.
    void PlacePointer(POINT at)
    {
        NotePointer(at);
        POINT screen = at;
        win::ClientToScreen(mainWindow, screen);
        win::SetCursorPos(screen.x, screen.y);
    }

    recording_device_t rec_;
};

TEST_F(frame_menu_warp_test, OpeningAndActivationBringThePointerToTheCursorRowOnce)
{
    auto* menu = new CMenu();
    menu->Open(kCentred, 30, nullptr, nullptr, 0);
    for (int i = 0; i < 3; ++i) menu->AddItem({0, u"item", 0, u"", 0});
    menu->cursor = 1;
    menu->Activate();
    const RECT& inner = menu->inner();
    // The row of cursor item 1: 30 to 60 below the top of the inner area.
    const RECT row{inner.left, inner.top + 30, inner.right, inner.top + 60};
    struct row_t {
        const char* name;
        bool byKeys;
        POINT from;
        POINT to;
    };
    // By mouse, only the coordinate outside the row changes, and only as far as the nearest edge:
    // y goes from 10 to the row's top and x stays. After keys, both are set: x to right - 1, the
    // last pixel inside since a RECT's right edge is exclusive, and y to the middle, 45 below the
    // top.
    const row_t rows[] = {
        {"the mouse is moved only into the row", false, {inner.left + 5, 10}, {inner.left + 5, row.top}},
        {"a pointer within the row stays", false, {inner.left + 7, row.top + 3}, {inner.left + 7, row.top + 3}},
        {"after keys, to the row's right end", true, {20, 20}, {row.right - 1, (row.top + row.bottom) / 2}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        // The flag has to be in place before the draw, which is where the pointer is moved and
        // where kWarpPointer is cleared again.
        menu->flags = (menu->flags & ~kWarpByKeys) | (r.byKeys ? kWarpByKeys : 0u);
        menu->Activate();
        PlacePointer(r.from);
        // Clears the mark of the last draw, so DrawAllMenus takes the menu again.
        menu->flags &= ~kDrawn;
        DrawAllMenus();
        EXPECT_EQ(Pointer().x, r.to.x);
        EXPECT_EQ(Pointer().y, r.to.y);
        ASSERT_TRUE(LastPointer().has_value());
        EXPECT_EQ(LastPointer()->y, r.to.y) << "the menus see the pointer where it went";
        EXPECT_EQ(menu->flags & kWarpPointer, 0u);
        PlacePointer({30, 30});
        menu->flags &= ~kDrawn;
        DrawAllMenus();
        EXPECT_EQ(Pointer().x, 30) << "only the first draw after an activation moves it";
    }
    menu->Activate();
    ForgetPointer();
    DrawAllMenus();
    EXPECT_FALSE(LastPointer().has_value()) << "a pointer outside the game area is left alone";
}

}  // namespace
}  // namespace rothmel::test
