// The list menu: valued rows, decisions replayed in input order, injected actions, pending rows,
// and the aux buttons' firing rules.
#include <gtest/gtest.h>

#include "app/cursor.h"
#include "framework/draw_bone.h"
#include "framework/frame.h"
#include "framework/input_info.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/user_icon.h"
#include "tests/framework/recording_device.h"
#include "tests/ui/widget_fixture.h"
#include "tests/ui/grid_menu_support.h"
#include "ui/list_menu.h"

namespace rothmel::test {
namespace {

using widget::menu::aux_button_t;
using widget::menu::menu_t;
using widget::menu::pointer_sample_t;

// Runs the list menu without a device, on the bench's clock and scripted keys. Tests that need
// pictures or fonts use the fixtures further down.
class list_menu_test : public grid_bench_t {
protected:
    // Every row shows the same text, but its value is a letter, A for row 0 and B for row 1, so a
    // decision tells which row it came from. The NaN position asks for a centred box.
    std::shared_ptr<menu_t> MakeMenu(int rows)
    {
        auto menu = std::make_shared<menu_t>(0, 20, false, D3DXVECTOR2(NAN, NAN), 200.0f, 5, 0, 0);
        for (int row = 0; row < rows; ++row) menu->add_item(u"row", any::CAny(std::u16string(1, char16_t(u'A' + row))));
        return menu;
    }
    // The input cursor state is global and would otherwise reach the next test.
    ~list_menu_test() override { input_info::set_cursor_state(0); }

    // One frame as a core runs it: lay out, step the registry, give input; answers whether the
    // menu used up the frame's input.
    bool Step(menu_t& menu, std::vector<std::uint8_t> held = {})
    {
        draw::context_t context;
        context.init_root(GetIdentityBone());
        // Layout comes first because pending rows and injected actions wait for it. Frame then
        // lets the registry collect the keys, and input replays what was collected.
        menu.prepare(context);
        Frame(0.016, std::move(held));
        core::frame_t frame;
        frame.input_enabled = true;
        menu.input(frame);
        // The menu clears the flag when it has used up the input, so a cleared flag is answered as
        // true.
        return !frame.input_enabled;
    }
};

TEST_F(list_menu_test, NanPositionCentresTheBoxOnTheScreen)
{
    auto menu = MakeMenu(3);
    Step(*menu);
    // The box is 200 wide on a screen 1280 by 720, so its left edge is 640 - 100 = 540 and the
    // middle of its height is 360.
    EXPECT_FLOAT_EQ(menu->grid().position().x, 640.0f - 100.0f);
    EXPECT_FLOAT_EQ(menu->grid().position().y + menu->grid().view_size().y / 2, 360.0f);
}

TEST_F(list_menu_test, InjectedDecideReachesOnDecideWithTheFirstRowsValueAfterTheNextLayout)
{
    auto menu = MakeMenu(5);
    std::vector<std::u16string> decided;
    menu->on_decide = [&](core::frame_t&, menu2::CMenu2Item* item, const any::CAny* value, bool) {
        EXPECT_NE(item, nullptr);
        decided.push_back(value != nullptr && value->String() ? *value->String() : u"-");
        return true;
    };
    // Puts the cursor elsewhere first, so that ending on row 0 shows the injected decision
    // choosing the first row rather than taking the current one.
    menu->grid().SetCursor({0, 3}, false);
    menu->inject_decide();
    core::frame_t frame;
    frame.input_enabled = true;
    // Input without a layout before it: the injected action has to stay queued and not fire on row
    // 3.
    menu->input(frame);
    EXPECT_TRUE(decided.empty()) << "the cursor row waits for the next layout";
    Step(*menu);
    EXPECT_EQ(menu->grid().GetCursor().row, 0);
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0], u"A");
}

TEST_F(list_menu_test, KeysAreReplayedInTheCoresInputOrder)
{
    auto menu = MakeMenu(5);
    std::vector<std::u16string> decided;
    menu->on_decide = [&](core::frame_t&, menu2::CMenu2Item*, const any::CAny* value, bool) {
        decided.push_back(*value->String());
        return true;
    };
    menu->activate();
    Step(*menu);
    Step(*menu, {kVkDown});
    // A step with no keys releases Down, so that it does not repeat into the next check.
    Step(*menu);
    EXPECT_EQ(menu->grid().GetCursor().row, 1) << "the move is replayed by the input node";
    // Return decides in the step in which it goes down, on the row that the replayed move reached.
    Step(*menu, {kVkReturn});
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0], u"B");
}

TEST_F(list_menu_test, WhileAnInputCursorRunsItsHeldDecideKeyIsDroppedAndADecisionUsesUpTheInput)
{
    auto menu = MakeMenu(5);
    std::vector<std::u16string> decided;
    menu->on_decide = [&](core::frame_t&, menu2::CMenu2Item*, const any::CAny* value, bool) {
        decided.push_back(*value->String());
        return true;
    };
    menu->activate();
    Step(*menu);
    // A nonzero state stands for a running input cursor. The Return held meanwhile belongs to that
    // cursor, so the menu neither decides nor uses up the input.
    input_info::set_cursor_state(2);
    EXPECT_FALSE(Step(*menu, {kVkReturn}));
    // Releases the key and shows that the dropped press does not come back later as a decision.
    Step(*menu);
    EXPECT_TRUE(decided.empty()) << "the input cursor's held decide key is not the menu's";
    Step(*menu, {kVkDown});
    Step(*menu);
    EXPECT_EQ(menu->grid().GetCursor().row, 1) << "other keys pass";
    input_info::set_cursor_state(0);
    // With the state back at zero the same key decides, on row 1 where the earlier Down left the
    // cursor.
    EXPECT_TRUE(Step(*menu, {kVkReturn})) << "the decision uses up the frame's input";
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0], u"B");
}

TEST_F(list_menu_test, ARowWithoutValueDecidesWithNoValueAndALabelIsSkipped)
{
    auto menu = std::make_shared<menu_t>(0, 20, false, D3DXVECTOR2(300, 200), 200.0f, -1, 0, 0);
    menu->add_label_row(u"title");
    menu->append_row(menu2::CMenu2Item(0, u"plain"), menu2::CMenu2Item(), std::nullopt);
    // A marker that is not null and is never dereferenced. Finding null at the end proves that the
    // callback ran and was given no value.
    const any::CAny* seen = reinterpret_cast<const any::CAny*>(1);
    menu->on_decide = [&](core::frame_t&, menu2::CMenu2Item*, const any::CAny* value, bool) {
        seen = value;
        return true;
    };
    Step(*menu);
    // Row 0 is the label, so the first layout settles the cursor on row 1.
    EXPECT_EQ(menu->grid().GetCursor().row, 1);
    menu->inject_decide();
    // Names the row without a value as the target, so the injected decision does not aim at the
    // label.
    menu->set_pending_cursor_row(1);
    Step(*menu);
    Step(*menu);
    Step(*menu);
    EXPECT_EQ(seen, nullptr);
}

TEST_F(list_menu_test, RowAddersShapeTheirCellsAndNumberTheirValues)
{
    // The third argument asks for a second column, which the counter and pair rows fill.
    auto menu = std::make_shared<menu_t>(0, 20, true, D3DXVECTOR2(300, 200), 300.0f, 5, 0, 0);
    menu->add_item_styled(1, u"right", any::CAny(std::int32_t{10}));
    menu->add_counter_row(u"count", any::CAny(std::int32_t{20}));
    menu->add_pair_item(u"a", u"b", any::CAny(std::int32_t{30}));
    const menu2::CMenu2Item* styled = menu->grid().GetItem({0, 0});
    ASSERT_NE(styled, nullptr);
    // A right-aligned first cell gets two blanks in front, and second cells get two behind. A
    // counter starts at -1.
    EXPECT_EQ(styled->text, u"  right");
    EXPECT_EQ(styled->flags & 0x30000u, menu2::CMenu2Item::kRight);
    EXPECT_EQ(menu->grid().GetItem({1, 1})->text, u"-1  ");
    EXPECT_EQ(menu->grid().GetItem({1, 2})->text, u"b  ");
    std::vector<std::int32_t> seen;
    menu->for_each_row([&](const any::CAny& value, menu2::CMenu2Item& first, menu2::CMenu2Item* second) {
        EXPECT_NE(second, nullptr);
        // The data of a row's first cell is its number counted from 1: nothing has been seen at
        // the first row, so 0 + 1.
        EXPECT_EQ(first.data.ReadInt(), static_cast<std::int32_t>(seen.size()) + 1);
        seen.push_back(value.ReadInt());
        // Answering false stops the walk. The second row makes the size 2, so the row with value
        // 30 is not visited.
        return seen.size() < 2;
    });
    EXPECT_EQ(seen, (std::vector<std::int32_t>{10, 20}));
}

TEST_F(list_menu_test, APendingRowOfMinusOneLandsOnTheLastRow)
{
    auto menu = MakeMenu(6);
    // -1 counts from the end and is resolved at the layout: with six rows it becomes row 5.
    menu->set_pending_cursor_row(-1);
    Step(*menu);
    EXPECT_EQ(menu->grid().GetCursor().row, 5);
}

TEST_F(list_menu_test, ValuesAreCopiedDeeplyIntoTheRows)
{
    auto menu = std::make_shared<menu_t>(0, 20, false, D3DXVECTOR2(300, 200), 200.0f, 5, 0, 0);
    any::CAny value(any::CAny::list_t{any::CAny(std::u16string(u"sword"))});
    menu->add_item(u"x", value);
    // Changes the list inside the caller's value after it was added. A row that shared the list
    // would now read "changed".
    value.List()->at(0) = any::CAny(std::u16string(u"changed"));
    ASSERT_NE(menu->value_at(0), nullptr);
    EXPECT_EQ(*menu->value_at(0)->List()->at(0).String(), u"sword");
}

TEST_F(list_menu_test, AMenuDestroyedByItsOwnDecideCallbackReturnsSafely)
{
    auto menu = MakeMenu(3);
    int calls = 0;
    menu->on_decide = [&](core::frame_t&, menu2::CMenu2Item*, const any::CAny*, bool) {
        ++calls;
        // The test holds the one owning pointer, so this destroys the menu while its own input
        // call is still running.
        menu.reset();
        return true;
    };
    menu_t* raw = menu.get();
    menu->inject_decide();
    Step(*raw);
    Step(*raw);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(menu, nullptr);
    // A living count of zero shows that no other reference kept the menu alive past its callback.
    EXPECT_EQ(menu_t::LivingCount(), 0);
}

// List menus on a device with a data folder, so that fonts and icon sheets load.
class list_menu_sheet_test : public list_menu_test {
protected:
    // Runs before the members are destroyed, so the fonts let go of their textures while the
    // recording device still exists.
    ~list_menu_sheet_test() override { ReleaseAllFonts(); }

    data_folder_t data_;
    recording_device_t rec_;
};

TEST_F(list_menu_sheet_test, TheFontsTakeTheMenusOwnSheetElseTheDefaultSheetForTheirSize)
{
    // The sizes make the sheets easy to tell apart: 256 pixels in 16 cells per side give cells of
    // 16, and 200 pixels in 20 cells per side give cells of 10.
    write_picture("defaulticons", 256, 256, std::vector<std::uint32_t>(256 * 256, 0xFF40C040u));
    write_picture("ownicons", 200, 200, std::vector<std::uint32_t>(200 * 200, 0xFFC04040u));
    struct case_t {
        const char16_t* sheet;  // null: the menu names none
        bool own;
    };
    // A sheet name without a picture must behave like no name at all and fall back to the default
    // sheet.
    for (const case_t& c : {case_t{nullptr, false}, case_t{u"nosuchicons", false}, case_t{u"ownicons", true}}) {
        SCOPED_TRACE(c.sheet != nullptr ? std::string(c.sheet, c.sheet + std::char_traits<char16_t>::length(c.sheet)) : "none");
        auto menu = MakeMenu(3);
        // Named before the first Step, because the layout is what gives the grid its font.
        if (c.sheet != nullptr) menu->set_icon_sheet(c.sheet);
        Step(*menu);
        D3DFont* font = menu->grid().GetFont();
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->iconSet, nullptr);
        ASSERT_NE(font->iconSet->texture, nullptr);
        if (c.own) {
            EXPECT_NE(font->iconSet, default_icon_sheet(font));
            EXPECT_EQ(font->iconSet->cellSize, 10) << "menus cut their own sheets into 20 cells per side";
        } else {
            EXPECT_EQ(font->iconSet, default_icon_sheet(font));
            EXPECT_EQ(font->iconSet->cellSize, 16);
        }
    }
}

// --- aux buttons ------------------------------------------------------------------------------

struct button_bench_t : grid_bench_t {
    // Builds a button without a menu, with a delay of 0.4 seconds and a repeat every 0.1. No
    // layout runs here, so the hit area is set by hand.
    std::unique_ptr<aux_button_t> Page(std::shared_ptr<widget::menu::repeat_storage_t> storage = {})
    {
        auto button = std::make_unique<aux_button_t>(0, 0, 0, any::CAny(std::int32_t{7}),
                                                     std::make_unique<widget::menu::right_traits_t>(storage, 0.4, 0.1));
        button->set_hit_rect({0, 0, 10, 10});
        return button;
    }
};

using aux_button_test = button_bench_t;

// The buttons need a picture to take part; their rules are shown through the traits directly.
TEST_F(aux_button_test, AShortClickOnAPageButtonFiresOnceOnRelease)
{
    widget::menu::right_traits_t traits({}, 0.4, 0.1);
    traits.pressed();
    // The traits read the bench's clock, so adding to now_ is what lets time pass. 0.1 seconds is
    // short of the 0.4 delay, so holding does not fire and the release does.
    now_ += 0.1;
    EXPECT_FALSE(traits.held(true).fire);
    const widget::menu::fire_t release = traits.released(true);
    EXPECT_TRUE(release.fire);
    EXPECT_FALSE(release.repeated);
}

TEST_F(aux_button_test, HoldingAPageButtonFiresAfterTheDelayThenRepeatsAndTheReleaseFiresNothing)
{
    widget::menu::right_traits_t traits({}, 0.4, 0.1);
    traits.pressed();
    // 0.45 is past the delay of 0.4 and gives the first firing, not marked as a repeat. Another
    // 0.11 is past the interval of 0.1 and gives a repeat. Since holding has fired, the release
    // must add nothing.
    now_ += 0.45;
    const widget::menu::fire_t first = traits.held(true);
    EXPECT_TRUE(first.fire);
    EXPECT_FALSE(first.repeated);
    now_ += 0.11;
    const widget::menu::fire_t second = traits.held(true);
    EXPECT_TRUE(second.fire);
    EXPECT_TRUE(second.repeated);
    EXPECT_FALSE(traits.released(true).fire);
}

TEST_F(aux_button_test, MovingOffAndBackBeforeReleaseFiresNothing)
{
    widget::menu::right_traits_t traits({}, 0.4, 0.1);
    traits.pressed();
    now_ += 0.05;
    // Leaving the button once gives up the press. Coming back within the delay does not revive it,
    // so the release fires nothing.
    traits.held(false);
    now_ += 0.05;
    traits.held(true);
    EXPECT_FALSE(traits.released(true).fire);
}

TEST_F(aux_button_test, TheCloseButtonFiresOnReleaseOverItOnly)
{
    // Unlike the page buttons this one has no delay or repeat: the press does nothing and the
    // release counts when it happens over the button.
    widget::menu::close_traits_t traits;
    EXPECT_FALSE(traits.pressed().fire);
    EXPECT_TRUE(traits.released(true).fire);
    EXPECT_FALSE(traits.released(false).fire);
}

TEST_F(aux_button_test, AStoragePressedStateCarriesIntoTheNextButton)
{
    auto storage = std::make_shared<widget::menu::repeat_storage_t>();
    // The storage is shared and outlives a single button, so a new button made with it takes over
    // the held press instead of waiting for a fresh one.
    storage->value = aux_button_t::kPressed;
    auto button = Page(storage);
    EXPECT_EQ(button->state(), aux_button_t::kPressed);
}

}  // namespace
}  // namespace rothmel::test

namespace rothmel::test {
namespace {

using widget::menu::aux_button_t;
using widget::menu::menu_t;
using widget::menu::pointer_sample_t;
using widget::menu::kCloseButtonImages;
using widget::menu::kLeftButtonImages;
using widget::menu::kRightButtonImages;

// A list menu with its buttons on the recording device, run frame by frame as the game runs it:
// laid out and drawn through the registry, then the registry's input, then the list's own.
class list_menu_button_test : public grid_bench_t {
protected:
    list_menu_button_test()
    {
        write_picture("btn", 24, 24, std::vector<std::uint32_t>(24 * 24, 0xFFFFFFFFu));
        // No origins: each picture centres on its anchor, over the rows' edge.
        std::vector<imageinf_t> records;
        // All button images share one picture, and the table has to be written before the menu
        // that looks them up is made.
        for (const auto& images : {kCloseButtonImages, kLeftButtonImages, kRightButtonImages})
            for (const std::int32_t id : images) records.push_back(image_record(id, "btn", 0, 0, 24, 24));
        data_.write("btImage", fld1_of(records));
        menu_ = std::make_shared<menu_t>(0, 20, false, D3DXVECTOR2(NAN, NAN), 200.0f, 5, 0, 0);
        for (int row = 0; row < 8; ++row) menu_->add_item(u"row", any::CAny(std::int32_t{row}));
        menu_->add_close_button(any::CAny(std::u16string(u"close")));
        menu_->add_page_button(false, any::CAny(std::u16string(u"page left")), {});
        // The aux buttons read the pointer through this source while the grid reads input_, so Run
        // sets both from the same point.
        menu_->pointer_source = [this] { return pointer_; };
        menu_->on_decide = [this](core::frame_t&, menu2::CMenu2Item*, const any::CAny* value, bool) {
            // -1 marks a decision without a value; the rows hold 0 to 7, so the two can't be
            // confused.
            decided_.push_back(value != nullptr ? value->ReadInt() : -1);
            return true;
        };
        menu_->on_cancel = [this](core::frame_t&, menu2::CMenu2Item*, const any::CAny* value, bool) {
            cancelled_.push_back(value != nullptr && value->String() ? *value->String() : u"");
            return true;
        };
        menu_->activate();
        // One frame in advance lays out the list, so the buttons have their hit areas before a
        // test asks for them.
        Run();
    }
    ~list_menu_button_test() override
    {
        // The menu goes before the fonts it draws with, and both go while the recording device
        // member still exists.
        menu_.reset();
        ReleaseAllFonts();
    }

    // One frame with the pointer at a point and the left button as given.
    void Run(D3DXVECTOR2 at = {1, 1}, bool left = false, double seconds = 0.016)
    {
        // The old left_now is read before the assignment and becomes the third field, so a sample
        // carries this frame's and the last frame's button state and a press or release can be
        // recognised.
        pointer_ = pointer_sample_t{at, left, pointer_.left_now};
        input_.has_pointer = true;
        input_.pointer = {static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};
        input_.mouse[0] = left;
        draw::context_t context;
        context.init_root(GetIdentityBone());
        menu_->prepare(context);
        menu_->draw(context);
        menu2::DrawStep();
        // Advances between drawing and input, so the input step sees the widgets as drawn in the
        // frame just before.
        menu2::CWidgets::Instance().AdvanceFrameNumber();
        now_ += seconds;
        menu2::InputStep(seconds, input_);
        core::frame_t frame;
        frame.input_enabled = true;
        menu_->input(frame);
    }
    // Three frames: the pointer arrives, the button goes down, the button goes up. The middle
    // frame is needed because a click is found from the change between samples.
    void Click(D3DXVECTOR2 at)
    {
        Run(at);
        Run(at, true);
        Run(at);
    }
    // A point over the close button and the first row alike.
    D3DXVECTOR2 OverCloseAndFirstRow() const
    {
        const auto& hit = menu_->button(menu_t::kClose)->hit_rect();
        EXPECT_TRUE(hit.has_value());
        const menu2::CMenu2& grid = menu_->grid();
        // The picture is centred on the list's edge, so its lower left part covers the first row.
        // Four pixels in from that corner lies over both, and the checks below confirm it.
        const D3DXVECTOR2 at{hit->left + 4, hit->bottom - 4};
        EXPECT_LT(at.x, grid.position().x + grid.view_size().x);
        EXPECT_GT(at.y, grid.position().y) << "the point lies over the rows too";
        return at;
    }

    data_folder_t data_;
    recording_device_t rec_;
    std::shared_ptr<menu_t> menu_;
    pointer_sample_t pointer_;
    std::vector<std::int32_t> decided_;
    std::vector<std::u16string> cancelled_;
};

TEST_F(list_menu_button_test, AShownButtonTakesTheClickBeforeTheRowUnderIt)
{
    Click(OverCloseAndFirstRow());
    EXPECT_TRUE(decided_.empty()) << "the row under the close button was decided";
    EXPECT_EQ(cancelled_, std::vector<std::u16string>{u"close"});
}

TEST_F(list_menu_button_test, TheButtonsOfAListUnderAnotherMenuTakeNoInput)
{
    auto stacked = menu2::CMenu2::Create({900, 500}, {100, 48});
    stacked->SetCellSize(0, 24);
    stacked->AppendItem(menu2::CMenu2Item(0, u"over"));
    // Puts another menu above the list. The Run that follows lets the list notice this and hide
    // its buttons.
    menu2::CWidgets::Instance().NewPriority(stacked.get());
    Run();
    EXPECT_FALSE(menu_->button(menu_t::kLeft)->shown());
    // 100 frames of 0.016 seconds hold the button for 1.6 seconds, and the release comes after.
    // This covers both ways a page button fires, by holding and on release.
    for (int frame = 0; frame < 100; ++frame) Run({5, 5}, true);
    Run({5, 5});
    EXPECT_TRUE(cancelled_.empty()) << "a hidden page button fired";
}

TEST_F(list_menu_button_test, TheOwnersButtonHandlerTakesThePressBeforeTheCancel)
{
    std::vector<std::u16string> taken;
    menu_->on_aux_button = [&](core::frame_t&, const any::CAny& value, bool) {
        const std::u16string* text = value.String();
        // Answering false leaves the press to the menu, which then treats it as a cancel. Taking
        // the page button alone lets the test check both paths.
        if (text == nullptr || *text != u"page left") return false;
        taken.push_back(*text);
        return true;
    };
    const auto& hit = menu_->button(menu_t::kLeft)->hit_rect();
    ASSERT_TRUE(hit.has_value());
    Click({(hit->left + hit->right) / 2, (hit->top + hit->bottom) / 2});
    EXPECT_EQ(taken, std::vector<std::u16string>{u"page left"});
    EXPECT_TRUE(cancelled_.empty()) << "the page button cancelled the list";
    // The same handler is still in place but declines the close value, so on_cancel receives it.
    Click(OverCloseAndFirstRow());
    EXPECT_EQ(cancelled_, std::vector<std::u16string>{u"close"}) << "a press the handler leaves still cancels";
}

TEST_F(list_menu_button_test, CloseOnDecideTurnsAClickOnTheCloseButtonIntoItsCancel)
{
    menu_->grid().decide_without_cell = true;
    // With this set, the click on the button must arrive as a cancel carrying the button's own
    // value, and the row beneath must not be decided as well.
    menu_->button(menu_t::kClose)->close_on_decide = 1;
    const D3DXVECTOR2 at = OverCloseAndFirstRow();
    Run(at);
    Run(at, true);
    Run(at);
    EXPECT_TRUE(decided_.empty());
    EXPECT_EQ(cancelled_, std::vector<std::u16string>{u"close"}) << "the decision was dropped";
}

// A list opened with a pending row while the pointer rests away from it, run frame by frame as the
// game runs it (laid out, drawn through the registry, then the registry's input).
class list_menu_pointer_test : public grid_bench_t {
protected:
    // A fresh list of 8 rows, 5 shown, its cursor asked onto `row`.
    void Open(std::int32_t row)
    {
        menu_ = std::make_shared<menu_t>(0, 20, true, D3DXVECTOR2(NAN, NAN), 200.0f, 5, 0, 0);
        for (int at = 0; at < 8; ++at) menu_->add_pair_item(u"row", u"1", any::CAny(std::int32_t{at}));
        // Set before the first layout, which is what moves the cursor there. Replacing menu_ drops
        // the list of the case before.
        menu_->set_pending_cursor_row(row);
        menu_->activate();
    }
    ~list_menu_pointer_test() override
    {
        // Cases in which the pointer follows the cursor can leave a glide under way. That state is
        // not part of the fixture, so it is reset here.
        RestartCursorGlide(-1, -1);
        menu_.reset();
        ReleaseAllFonts();
    }

    void Run(POINT at)
    {
        input_.has_pointer = true;
        // No mouse button is set, so any change of row comes from the position of the pointer
        // alone.
        input_.pointer = at;
        draw::context_t context;
        context.init_root(GetIdentityBone());
        menu_->prepare(context);
        menu_->draw(context);
        menu2::DrawStep();
        menu2::CWidgets::Instance().AdvanceFrameNumber();
        now_ += 0.016;
        menu2::InputStep(0.016, input_);
        core::frame_t frame;
        frame.input_enabled = true;
        menu_->input(frame);
    }

    recording_device_t rec_;
    std::shared_ptr<menu_t> menu_;
};

TEST_F(list_menu_pointer_test, APointerRestingAwayFromTheListLeavesTheCursorOnThePendingRow)
{
    // The list is 200 wide, centred on the 1280 by 720 screen.
    const struct {
        const char* where;
        POINT at;
        bool auto_move;
    } cases[] = {
        {"the top-left corner", {0, 0}, false},
        {"above the rows", {640, 2}, false},
        {"below the rows", {640, 715}, false},
        {"the bottom-left corner", {5, 700}, false},
        {"the top-left corner, the pointer following the cursor", {0, 0}, true},
        {"below the rows, the pointer following the cursor", {640, 715}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The settings source reads this field at each call, so the list opened next already sees
        // the new value.
        settings_.cursor_auto_move = c.auto_move;
        Open(2);
        // Several frames, because the pending row is applied at the first layout and a wrong pull
        // by the pointer could come in a later one.
        for (int frame = 0; frame < 6; ++frame) Run(c.at);
        EXPECT_EQ(menu_->grid().GetCursor().row, 2);
    }
}

TEST_F(list_menu_pointer_test, APointerMovedOntoARowTakesTheCursorThere)
{
    Open(2);
    // Lets the list settle with the pointer at rest, so the jump that follows counts as a real
    // movement.
    for (int frame = 0; frame < 4; ++frame) Run({0, 0});
    const D3DRECTF row = menu_->grid().GetCellRect({0, 4});
    // Ten pixels in from the left and halfway down row 4, the last of the five rows shown, well
    // away from its edges.
    const POINT over{static_cast<std::int32_t>(row.left + 10), static_cast<std::int32_t>((row.top + row.bottom) / 2)};
    for (int frame = 0; frame < 2; ++frame) Run(over);
    EXPECT_EQ(menu_->grid().GetCursor().row, 4);
}

}  // namespace
}  // namespace rothmel::test
