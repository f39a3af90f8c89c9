// Balloons on the recording device: line breaks, placement above or below the anchor, the tail,
// the screen bounds, the list and the frame loop's marks, and a missing picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "app/startup.h"
#include "graphics/text/text_services.h"
#include "ui/balloon.h"
#include "ui/menu_services.h"
#include "ui/widget_step.h"
#include "ui_test_support.h"
#include "widget_fixture.h"

namespace rothmel::test {
namespace {

using menu2::CBalloon;

constexpr std::int32_t kFontHeight = 20;  // lines 24 apart, 20 tall
// A picture of four columns, 64 / 4 = 16. The frame adds one cell on every side of the text, which
// is the 2 * kCell in the sizes below.
constexpr std::int32_t kCell = 16;        // a 64 x 64 picture

// The description starts out zeroed, so the copied face name is ended by the zeros behind it.
FontDescription TestFont()
{
    FontDescription d{};
    d.logfont.lfHeight = kFontHeight;
    d.logfont.lfWeight = FW_NORMAL;
    d.logfont.lfCharSet = ANSI_CHARSET;
    const std::u16string_view name = u"DejaVu Sans";
    std::copy(name.begin(), name.end(), d.logfont.lfFaceName);
    return d;
}

class balloon_test : public widget_fixture_t {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartGdiPlus());
        write_picture("balloon", 64, 64, 0xFFFFFFFF);
        // The balloons wrap and are kept within this rectangle, so the 1280 in the tests below
        // comes from here.
        letterboxRect = {0, 0, 1280, 720};
        font_ = TestFont();
    }
    // Balloons live in a list shared by the whole program, so those left by a test are destroyed
    // here, before GDI+ stops and the next test begins. Destroy takes a balloon off the list,
    // which is what ends the loop.
    void TearDown() override
    {
        while (!CBalloon::List().empty()) CBalloon::List().front()->Destroy();
        StopGdiPlus();
    }

    // The balloon is given the address of the fixture's font, which stays valid until after
    // TearDown.
    CBalloon* Make(std::int32_t x, std::int32_t y, std::u16string_view text, std::uint32_t flags = 0)
    {
        return CBalloon::CreateWithText(x, y, text, &font_, flags);
    }

    FontDescription font_{};
};

// The flag changes only what becomes of the slash; CR LF turns into one line end either way. A CR
// alone is left as it is, and empty lines are kept.
TEST(balloon_text, LineEndsAreCrLfLfAndSlashUnlessTheFlagSaysOtherwise)
{
    const struct {
        std::u16string_view text;
        std::uint32_t flags;
        std::u16string_view normalised;
    } cases[] = {
        {u"a/b", 0, u"a\nb"},
        {u"a/b", CBalloon::kSlashIsText, u"a/b"},
        {u"a\r\nb", 0, u"a\nb"},
        {u"a\r\nb", CBalloon::kSlashIsText, u"a\nb"},
        {u"a\rb", 0, u"a\rb"},
        {u"a\n\nb", 0, u"a\n\nb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CBalloon::NormaliseText(c.text, c.flags), c.normalised);
    }
}

TEST_F(balloon_test, ASlashMakesTwoLinesUnlessTheFlagKeepsIt)
{
    CBalloon* two = Make(640, 500, u"left/right");
    CBalloon* one = Make(640, 500, u"left/right", CBalloon::kSlashIsText);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(one, nullptr);
    // Lines are 24 apart, but the last one takes only its 20: two lines give 48 - 4 + 32 = 76 and
    // one gives 24 - 4 + 32 = 52.
    EXPECT_EQ(two->rect.bottom - two->rect.top, 24 * 2 - 4 + 2 * kCell);
    EXPECT_EQ(one->rect.bottom - one->rect.top, 24 - 4 + 2 * kCell);
    EXPECT_GT(one->rect.right - one->rect.left, two->rect.right - two->rect.left) << "one long line is wider";
}

// Long help texts wrap at the screen's width less the frame: by words where there are spaces,
// between characters where there are none, and nothing of the text is lost but the spaces at the
// breaks.
TEST_F(balloon_test, ALongTextWrapsWithinTheScreen)
{
    std::u16string words;
    while (words.size() < 1500) words += u"lantern rope herb torch map bread flint chalk ";
    std::u16string unspaced;
    while (unspaced.size() < 300) unspaced += u"\u6D1E\u7A9F\u306E\u706F\u308A";
    FontDescription japanese = TestFont();
    japanese.logfont.lfCharSet = SHIFTJIS_CHARSET;
    const std::u16string_view face = u"Noto Sans CJK JP";
    // Clears the first name before the second is copied over it, so that nothing of it can remain
    // behind the new one.
    std::fill(std::begin(japanese.logfont.lfFaceName), std::end(japanese.logfont.lfFaceName), u'\0');
    std::copy(face.begin(), face.end(), japanese.logfont.lfFaceName);
    struct row_t {
        const char* name;
        std::u16string text;
        const FontDescription* font;
    };
    // Covers breaks at spaces, breaks between characters in Japanese text, and a single word too
    // long for a line, which has to be split as well.
    const row_t rows[] = {{"words", words, &font_},
                          {"no spaces", unspaced, &japanese},
                          {"one long word", std::u16string(400, u'm'), &font_}};
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        CBalloon* balloon = CBalloon::CreateWithText(640, 500, row.text, row.font, 0);
        ASSERT_NE(balloon, nullptr);
        const std::int32_t width = balloon->rect.right - balloon->rect.left;
        EXPECT_LE(width, 1280) << "the balloon is wider than the screen";
        // Lines may fall short of the full width, since a break leaves some room unused, but the
        // balloon must still be wider than 1280 - 32 - 200 = 1048.
        EXPECT_GT(width, 1280 - 2 * kCell - 200) << "lines fill the width";
        // Wrapping puts its line ends into the body, so counting them gives the number of lines
        // and with it the expected height.
        const std::int32_t lines = 1 + static_cast<std::int32_t>(std::count(balloon->body.begin(), balloon->body.end(), u'\n'));
        EXPECT_GT(lines, 1);
        EXPECT_EQ(balloon->rect.bottom - balloon->rect.top, 24 * lines - 4 + 2 * kCell);
        std::u16string kept = balloon->body;
        std::u16string given = row.text;
        // Spaces at a break are given up and line ends added, so both are taken out before the
        // texts are compared. Any other character lost or doubled fails the test.
        std::erase_if(kept, [](char16_t c) { return c == u' ' || c == u'\n'; });
        std::erase_if(given, [](char16_t c) { return c == u' '; });
        EXPECT_EQ(kept, given);
    }
}

TEST_F(balloon_test, AnEmptyTextGivesABodylessBalloonOfOneTextHeight)
{
    CBalloon* balloon = Make(640, 500, u"");
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->body.empty());
    // An empty text still counts as one line, so the height is 52; with no text width, only the
    // two frame cells of 16 remain across.
    EXPECT_EQ(balloon->rect.bottom - balloon->rect.top, 24 - 4 + 2 * kCell);
    EXPECT_EQ(balloon->rect.right - balloon->rect.left, 2 * kCell);
}

TEST_F(balloon_test, ItSitsAboveTheAnchorWhenThereIsRoomElseBelowWithTheTailUp)
{
    CBalloon* above = Make(640, 500, u"text");
    ASSERT_NE(above, nullptr);
    const std::int32_t h = above->rect.bottom - above->rect.top;
    // One cell is left between balloon and anchor for the tail: with h = 52 the top is at 500 - 52
    // - 16 = 432.
    EXPECT_EQ(above->rect.top, 500 - h - kCell);
    CBalloon* below = Make(640, 10, u"text");
    ASSERT_NE(below, nullptr);
    // Above the anchor at 10 the top would be at -58, off the screen, so the balloon goes below
    // with its top at 34.
    EXPECT_EQ(below->rect.top, 10 + 24 + kCell - kCell);
    rec_.log().Clear();
    below->Draw();
    // The tail is the tenth picture draw: column 3, flipped, its top one cell and a pixel above.
    const auto& draws = rec_.log().draws;
    ASSERT_GE(draws.size(), 10u);
    float tailTop = 0;
    // A vertex is x, y, z, w, colour, u and v at four bytes each, so y is at byte 4 and v at byte
    // 24.
    std::memcpy(&tailTop, draws[9].vertices.data() + 4, 4);
    // 34 - 16 - 1 = 17, and the half pixel makes it 16.5.
    EXPECT_EQ(tailTop, static_cast<float>(below->rect.top - kCell - 1) - 0.5f);
    float v0 = 0;
    std::memcpy(&v0, draws[9].vertices.data() + 24, 4);
    EXPECT_FLOAT_EQ(v0, 0.5f) << "the source is flipped: its top is the second row's end";
}

TEST_F(balloon_test, DrawingKeepsItOnTheScreenButLeavesItsRectangle)
{
    CBalloon* balloon = Make(5, 500, u"near the left edge");
    ASSERT_NE(balloon, nullptr);
    // Makes sure that the case is the one meant: centred on x = 5, the balloon has to stick out on
    // the left for the draw to have anything to correct.
    ASSERT_LT(balloon->rect.left, 0);
    const RECT before = balloon->rect;
    balloon->Draw();
    float left = 0;
    std::memcpy(&left, rec_.log().draws.at(0).vertices.data(), 4);
    EXPECT_EQ(left, -0.5f) << "the top-left corner is pushed to the screen's left edge";
    // The shift is worked out for the draw alone; the stored rectangle still tells where the
    // balloon was placed.
    EXPECT_EQ(balloon->rect.left, before.left);
    EXPECT_EQ(rec_.render_state(D3DRS_ZENABLE), 1u) << "states are given back";
}

// Two flags decide: kDrawn marks a balloon drawn in this frame, and kOwnerDrawn one that the loop
// must leave to its owner. Clearing the drawn bits begins a new frame, so the order of the calls
// matters.
TEST_F(balloon_test, TheFrameLoopDrawsOnlyBalloonsNobodyDrew)
{
    app::menu_services_t menus;
    ui::InstallMenuServices(menus);
    CBalloon* drawnByOwner = Make(300, 500, u"owner");
    CBalloon* leftOver = Make(900, 500, u"left over");
    ASSERT_NE(drawnByOwner, nullptr);
    ASSERT_NE(leftOver, nullptr);
    drawnByOwner->flags |= CBalloon::kOwnerDrawn;
    // Sets the drawn bit, so the first pass finds nothing left to do.
    leftOver->Draw();
    rec_.log().Clear();
    menus.draw_leftover_widgets();
    EXPECT_TRUE(rec_.log().draws.empty()) << "one drawn already, the other drawn by its owner";
    menus.clear_widget_drawn_bits();
    EXPECT_EQ(leftOver->flags & CBalloon::kDrawn, 0u);
    menus.draw_leftover_widgets();
    EXPECT_FALSE(rec_.log().draws.empty());
    EXPECT_NE(leftOver->flags & CBalloon::kDrawn, 0u);
    EXPECT_EQ(drawnByOwner->flags & CBalloon::kDrawn, 0u);
}

// Answers 1 to event 0, which refuses the creation, and 0 to the others.
int Refuse(CBalloon*, int event, void*, void*)
{
    return event == 0 ? 1 : 0;
}

// Global, because the callback is a plain function and can capture nothing. The event number is
// the index, so 0 to 2 are allowed for, and the counts are reset in the test before use.
int events[3];
int Count(CBalloon*, int event, void*, void*)
{
    ++events[event];
    return 0;
}

TEST_F(balloon_test, ASizedBalloonAsksItsCallbackAndLeavesTheListWhenRefused)
{
    // A refused balloon must leave the list as well, or the list would keep an entry that the
    // caller got no pointer to.
    EXPECT_EQ(CBalloon::CreateWithSize(100, 400, 50, 30, &Refuse, nullptr, 0), nullptr);
    EXPECT_TRUE(CBalloon::List().empty());
    std::fill(std::begin(events), std::end(events), 0);
    CBalloon* balloon = CBalloon::CreateWithSize(100, 400, 50, 30, &Count, nullptr, CBalloon::kCentred);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->rect.right - balloon->rect.left, 50 + 2 * kCell);
    EXPECT_EQ(balloon->rect.bottom - balloon->rect.top, 30 + 2 * kCell) << "centred: no tail space";
    // Centred on the anchor: the height is 30 + 32 = 62, so the top is at 400 - 31 = 369.
    EXPECT_EQ(balloon->rect.top, 400 - (30 + 2 * kCell) / 2);
    balloon->Draw();
    // By the end of the first draw each of the three events has come once.
    EXPECT_EQ(events[0], 1);
    EXPECT_EQ(events[1], 1);
    EXPECT_EQ(events[2], 1);
}

TEST_F(balloon_test, AMissingPictureFailsBothCreationsWithALogLine)
{
    ResetDebugLog();
    // SetUp wrote the picture, so it is removed here before any balloon asks for it.
    std::filesystem::remove(folder() + "bmp/balloon.png");
    EXPECT_EQ(Make(100, 100, u"text"), nullptr);
    EXPECT_EQ(CBalloon::CreateWithSize(100, 100, 10, 10, nullptr, nullptr, 0), nullptr);
    EXPECT_TRUE(CBalloon::List().empty());
    EXPECT_NE(DebugLogText().find("the picture \"balloon\" is missing"), std::string::npos);
}

TEST_F(balloon_test, TheRegistrysBalloonDrawsAtDepthZeroAndPutsTheDepthBack)
{
    double now = 50;
    menu2::SetStepClock([&] { return now; });
    menu2::SetWidgetSettingsSource([] { return menu2::widget_settings_t{}; });
    // The maker returns a factory that is run later with the place to put the balloon, so the text
    // is captured by value.
    menu2::SetBalloonFactoryMaker([this](std::u16string text, menu2::balloon_options_t) {
        return [this, text](long x, long y) { return menu2::balloon_ptr(Make(x, y, text)); };
    });
    ASSERT_NE(menu2::RequestBalloon(u"help", 400, 300, {}), 0u);
    // The request alone shows nothing. The balloon appears in an input step after the clock has
    // moved on, here by 0.6 s.
    menu2::InputStep(0.016, {});
    now += 0.6;
    menu2::InputStep(0.6, {});
    ASSERT_NE(menu2::ShownBalloon(), nullptr);
    // A depth other than 0, so that both the change during the draw and the return to the old
    // value can be seen.
    D3D_ScreenDepth = 0.5f;
    rec_.log().Clear();
    menu2::DrawStep();
    // The result is saved and the shared state cleared before the checks below, since a failed
    // fatal check would leave the test at once. The hooks above refer to now and to the fixture
    // and must not stay installed after them.
    const float after = D3D_ScreenDepth;
    D3D_ScreenDepth = 0.0f;
    menu2::CloseBalloon(menu2::ShownBalloonId());
    menu2::ResetInput();
    menu2::SetBalloonFactoryMaker({});
    menu2::SetWidgetSettingsSource({});
    menu2::SetStepClock({});
    ASSERT_FALSE(rec_.log().draws.empty());
    for (const auto& draw : rec_.log().draws) {
        float z = -1;
        // z is the third float of a vertex, at byte 8.
        std::memcpy(&z, draw.vertices.data() + 8, 4);
        EXPECT_EQ(z, 0.0f);
    }
    EXPECT_EQ(after, 0.5f);
}

}  // namespace
}  // namespace rothmel::test
