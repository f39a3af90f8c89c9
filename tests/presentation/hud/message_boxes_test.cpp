// The notice and question boxes: rows from the text, the keys that close them, their sounds and
// their single call back.
#include <gtest/gtest.h>

#include "presentation/hud/message_boxes.h"
#include "tests/presentation/hud/hud_window_fixture.h"

namespace rothmel::Interface::hud_test {
namespace {

class message_boxes_test : public hud_window_fixture_t {
protected:
    void SetUp() override
    {
        hud_window_fixture_t::SetUp();
        // The base fixture's battle_text looks in this map at each call, so a test can still
        // change or erase labels after set-up.
        texts[{0, 1}] = u"Yes";
        texts[{0, 2}] = u"No";
    }
    static std::vector<std::u16string> rows(const widget::menu::menu_t& menu)
    {
        std::vector<std::u16string> out;
        // The loop has no bound of its own and ends at the first row for which GetItem answers
        // null.
        for (std::int32_t row = 0;; ++row) {
            const menu2::CMenu2Item* item = const_cast<widget::menu::menu_t&>(menu).grid().GetItem({0, row});
            if (item == nullptr)
                return out;
            out.push_back(item->text);
        }
    }
    std::weak_ptr<query_msgbox_t> ask(bool default_yes)
    {
        const auto box = query_msgbox_t::create_default(*core, hud_string_t(u"Leave the floor?"),
                                                        [this](bool yes) { answers.push_back(yes); }, default_yes);
        // One frame without keys lets the new box run before the test presses anything.
        frame();
        return box;
    }

    std::vector<bool> answers;
};

TEST_F(message_boxes_test, ANoticeClosesOnEnterWithItsSoundAndCallsBackOnce)
{
    int closed = 0;
    const auto box = notice_msgbox_t::create(*core, hud_string_t(u"The door is locked."), [&] { ++closed; }, 0.0f);
    frame();
    ASSERT_FALSE(box.expired());
    EXPECT_TRUE(press(0x0D)) << "the press is used up";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"se001"}));
    EXPECT_TRUE(box.expired()) << "the creator's reference expires once the box closed";
    // A second Enter after the box has closed must not reach the callback again.
    press(0x0D);
    EXPECT_EQ(closed, 1);
}

TEST_F(message_boxes_test, ANoticeCancelledPlaysTheCancelSound)
{
    int closed = 0;
    notice_msgbox_t::create(*core, hud_string_t(u"Note"), [&] { ++closed; }, 0.0f);
    frame();
    // Escape calls back just as Enter does, so the sound is the only difference seen here.
    press(0x1B);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"se002"}));
}

TEST_F(message_boxes_test, AnEmptyNoticeNeverOpens)
{
    int closed = 0;
    EXPECT_TRUE(notice_msgbox_t::create(*core, hud_string_t(), [&] { ++closed; }, 0.0f).expired());
    // Without this entry battle_text answers an empty string, which leads to the same refusal as
    // the empty notice above.
    texts.erase({0, 1});
    EXPECT_TRUE(notice_msgbox_t::create_from_text_id(*core, 1, [&] { ++closed; }).expired()) << "a missing battle text";
    press(0x0D);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(message_boxes_test, NoticeRowsFollowTheLineFeedsAndThePlusStyle)
{
    // The text splits into "A", "+x", "" and "B", and the final line feed adds no row. The plus
    // sign is taken off and turned into two trailing spaces and the flags checked below, while
    // every row gets an indent of two spaces.
    const auto box = notice_msgbox_t::create(*core, hud_string_t(u"A\r\n+x\n\nB\n"), {}, -0.5f).lock();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rows(*box->menu()), (std::vector<std::u16string>{u"  A", u"  x  ", u"  ", u"  B"}));
    EXPECT_EQ(box->menu()->grid().GetItem({0, 1})->flags & 0x41Au, 0x41Au);
    EXPECT_EQ(box->menu()->position.x, 320.0f) << "half the screen width to the left";
}

TEST_F(message_boxes_test, QueryAnswersAsItsRowsKeysAndCancelSay)
{
    // Four boxes must give exactly four answers, so the Enter pressed after N or Y adds no second
    // one. N overrides a default of yes, Y overrides a default of no, and Escape answers no even
    // where yes is the default. A no sounds like a cancel, whichever way it was given.
    ask(true);
    press(0x0D);
    ask(true);
    press(0x4E);
    press(0x0D);
    ask(false);
    press(0x59);
    press(0x0D);
    ask(true);
    press(0x1B);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"se001", u"se002", u"se001", u"se002"}));
}

TEST_F(message_boxes_test, QueryShowsTheQuestionAndTheBattleLabels)
{
    // The label passed in replaces the stock Yes, while No still comes from battle text 2.
    const auto box = query_msgbox_t::create(*core, hud_string_t(u"Sure?"), hud_string_t(u"Go"), {}, true).lock();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rows(*box->menu()), (std::vector<std::u16string>{u"  Sure?  ", u"  Go  ", u"  No  "}));
}

TEST_F(message_boxes_test, ShutdownSilencesBothBoxes)
{
    int closed = 0;
    notice_msgbox_t::create(*core, hud_string_t(u"Note"), [&] { ++closed; }, 0.0f);
    ask(true);
    // Clearing the keeper drops the boxes without any key press, so neither a callback nor a sound
    // may follow.
    core->keeper.clear();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(sounds.empty());
}

TEST(hud_text_test, BoxLinesSplitAtLineFeedsWithoutTheirCarriageReturns)
{
    using lines_t = std::vector<std::u16string>;
    // A line feed ends a line and does not open a new one, so a trailing one adds no empty row,
    // whereas an empty line in the middle is kept.
    EXPECT_EQ(split_box_lines(u"A\r\nB\n"), (lines_t{u"A", u"B"}));
    EXPECT_EQ(split_box_lines(u"A\n\nB"), (lines_t{u"A", u"", u"B"}));
    EXPECT_EQ(split_box_lines(u"\r\nA"), (lines_t{u"", u"A"}));
    EXPECT_EQ(split_box_lines(u"one line"), (lines_t{u"one line"}));
    // A carriage return is removed only in front of a line feed; alone it stays part of the text.
    EXPECT_EQ(split_box_lines(u"\r"), (lines_t{u"\r"}));
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
