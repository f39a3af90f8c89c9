// The message band and the history: lines rise and fade, the history keeps every text in order
// of its key, and the history window counts and lists it.
#include <gtest/gtest.h>

#include "presentation/hud/log_history.h"
#include "presentation/hud/message_log.h"
#include "tests/presentation/hud/hud_window_fixture.h"

namespace rothmel::Interface::hud_test {
namespace {

class message_log_test : public hud_window_fixture_t {
protected:
    void SetUp() override
    {
        hud_window_fixture_t::SetUp();
        book = std::make_unique<log_book_t>(*core);
    }
    void TearDown() override
    {
        // The book was built on the core, so it goes before the base class releases that core.
        book.reset();
        hud_window_fixture_t::TearDown();
    }
    // The hold is a weak reference: the caller decides how long the line is held by keeping or
    // dropping its own shared pointer.
    void log(std::uint64_t key, const char16_t* text, std::weak_ptr<void> hold = {})
    {
        book->add_log(key, hud_string_t(text), std::move(hold));
    }
    std::vector<double> rows() const
    {
        // Rows come in the order the band stores its lines, oldest first, and the result is empty
        // when there is no band.
        std::vector<double> out;
        if (const auto band = book->current_log())
            for (const auto& line : band->lines())
                out.push_back(line.row);
        return out;
    }
    std::u16string row_text(const stable_log_t& window, std::int32_t row) const
    {
        const menu2::CMenu2Item* item = window.menu()->grid().GetItem({0, row});
        return item != nullptr ? item->text : u"<none>";
    }

    std::unique_ptr<log_book_t> book;
};

TEST_F(message_log_test, SixMessagesLeaveFiveLinesThatRiseAndFadeAfterTwoSeconds)
{
    log(1, u"message");
    advance(0.1);
    auto band = book->current_log();
    EXPECT_NEAR(band->opacity, 0.5, 1e-9) << "the band fades in at 5 per second";
    for (std::uint64_t i = 2; i <= 6; ++i) {
        // Each arrival restarts the lines still alive, so all of them run out together, two
        // seconds after the sixth message.
        log(i, u"message");
        advance(0.1);
    }
    EXPECT_EQ(rows(), (std::vector<double>{1, 2, 3, 4, 5})) << "the oldest line went when the sixth arrived";
    // With the 0.1 second step after the last message this makes 1.9 seconds, just short of
    // expiry.
    for (int i = 0; i < 18; ++i)
        advance(0.1);
    EXPECT_EQ(rows(), (std::vector<double>{1, 2, 3, 4, 5})) << "two seconds from the newest line";
    // This step crosses the expiry and takes the oldest line from row 1 to 0.5, with its alpha
    // halved as well.
    advance(0.5);
    const std::vector<double> risen = rows();
    ASSERT_EQ(risen.size(), 5u);
    EXPECT_NEAR(risen.front(), 0.5, 1e-9) << "the oldest expired line rises into row 0";
    EXPECT_NEAR(risen[1], 1.5, 1e-9) << "the next one rises no higher than row 1 yet";
    EXPECT_NEAR(band->lines().front().text->alpha, 0.5, 1e-9);
    // The limit of 200 steps makes a band that never removes itself fail the checks below instead
    // of hanging the test.
    for (int i = 0; i < 200 && band->owner != nullptr; ++i)
        advance(0.1);
    EXPECT_TRUE(band->lines().empty());
    EXPECT_EQ(band->owner, nullptr) << "the band removed itself once every line faded";
    // The test's own reference goes first, so that the null answer below means the band is really
    // gone.
    band.reset();
    EXPECT_EQ(book->current_log(), nullptr);
}

TEST_F(message_log_test, ANewMessageRestartsLiveLinesButNotExpiredOnes)
{
    log(1, u"first");
    // One step of 2.5 seconds overruns the two-second life, which leaves the first line expired
    // but not yet faded out.
    advance(2.5);
    log(2, u"second");
    const auto band = book->current_log();
    ASSERT_EQ(band->lines().size(), 2u);
    EXPECT_LT(band->lines()[0].time_left, 0.0) << "an expired line is not revived";
    EXPECT_EQ(band->lines()[1].time_left, 2.0);
}

TEST_F(message_log_test, BlankTextsLogNothingUnlessHeldAndThenOnlyKeepTheBand)
{
    // The ideographic space U+3000 counts as blank, like the space and the tab.
    log(1, u" \t\u3000 ");
    EXPECT_EQ(book->current_log(), nullptr);
    auto hold = std::make_shared<int>(0);
    log(2, u"   ", hold);
    ASSERT_NE(book->current_log(), nullptr);
    EXPECT_TRUE(book->sorted_log_history().empty());
    // Three seconds would expire an ordinary line.
    advance(3.0);
    EXPECT_EQ(rows(), (std::vector<double>{5})) << "a held line does not expire";
    // Once the hold is released the line starts to rise at the next step.
    hold.reset();
    advance(0.1);
    EXPECT_LT(rows().front(), 5.0);
}

TEST_F(message_log_test, HistoryIsStableByKeyAndDumpedLineByLine)
{
    log(5, u"  five ");
    log(3, u"three");
    log(5, u"five again");
    log(1, u"one");
    std::u16string dump;
    book->write_log_history(dump);
    // Keys 5, 3, 5, 1 come out as 1, 3, 5, 5, and the two entries with key 5 keep the order they
    // were logged in. The spaces around "five" were trimmed.
    EXPECT_EQ(dump, u"1: one\r\n3: three\r\n5: five\r\n5: five again\r\n");
    // Comparing char16_t pointers compares addresses, not characters, so this checks that both
    // calls give the same buffer.
    EXPECT_EQ(book->sorted_log_history()[2].text.c_str(), book->sorted_log_history()[2].text.c_str())
        << "entries share the pooled text";
}

TEST_F(message_log_test, NarrowLeaseShortensNewBandsUntilTheLastTokenGoes)
{
    auto lease = book->narrow_log();
    log(1, u"line");
    const auto band = book->current_log();
    EXPECT_TRUE(band->narrow());
    // The vertices are laid out in the prepare pass, so it has to run before they are read, and
    // again after the lease ends. The narrow band begins 220 pixels further left: 1059.5 against
    // 1279.5.
    prepare();
    EXPECT_EQ(band->screen_vertices()[0].x, 1059.5f);
    EXPECT_EQ(band->screen_vertices()[6].x, 1083.5f);
    lease.reset();
    prepare();
    EXPECT_FALSE(band->narrow());
    EXPECT_EQ(band->screen_vertices()[0].x, 1279.5f);
    EXPECT_EQ(band->screen_vertices()[0].y, 599.5f) << "the band's top edge sits 120 pixels above the bottom";
}

TEST_F(message_log_test, HistoryWindowCountsAndListsEveryEntryAndClosesOnCancel)
{
    texts[{0, 19}] = u"History: %d lines (100%%)";
    EXPECT_TRUE(book->open_log_history(0, {}).expired()) << "nothing to show";
    for (std::uint64_t i = 1; i <= 6; ++i)
        log(7 - i, (u"entry " + std::u16string(1, char16_t(u'0' + i))).c_str());
    int closed = 0;
    const std::weak_ptr<stable_log_t> weak = book->open_log_history(0, [&] { ++closed; });
    const auto window = weak.lock();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(row_text(*window, 0), u"  History: 6 lines (100%)  ");
    EXPECT_EQ(row_text(*window, 1), u"  entry 6");
    EXPECT_EQ(row_text(*window, 6), u"  entry 1");
    EXPECT_EQ(row_text(*window, 7), u"<none>");
    // The cancel is injected into the menu, and the input step after it is what carries it out.
    window->menu()->inject_cancel();
    input();
    EXPECT_EQ(sounds, (std::vector<std::u16string>{u"se002"}));
    EXPECT_EQ(closed, 1);
}

TEST_F(message_log_test, ShutdownClosesTheWindowWithoutCallingBack)
{
    log(1, u"entry");
    int closed = 0;
    book->open_log_history(1, [&] { ++closed; });
    core->keeper.clear();
    EXPECT_EQ(closed, 0);
}

struct header_case_t {
    const char16_t* format;
    std::uint64_t count;
    const char16_t* shown;
};

TEST(hud_text_test, HistoryHeaderTakesOneIntegerAndShowsAnythingElseUnformatted)
{
    // The header format comes from a text table, so only a single integer conversion is filled in.
    // A second conversion, another type or a lone percent sign shows the text as it stands, and an
    // oversized width is cut down.
    const header_case_t cases[] = {
        {u"%d entries", 6, u"6 entries"},
        {u"[%5i] %%", 42, u"[   42] %"},
        {u"%-3u|", 7, u"7  |"},
        {u"%03lld", 7, u"007"},
        {u"no count", 3, u"no count"},
        {u"%s entries", 6, u"%s entries"},
        {u"%d of %d", 6, u"%d of %d"},
        {u"%x", 6, u"%x"},
        {u"%n%d", 6, u"%n%d"},
        {u"100%", 6, u"100%"},
        {u"%99999999d", 1, u"                               1"},
    };
    // The failure label takes three code units, which for "%x" includes the terminator, so a
    // format in this table needs at least two characters.
    for (const header_case_t& c : cases)
        EXPECT_EQ(format_count_header(c.format, c.count), c.shown) << std::string(c.format, c.format + 3);
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
