// The message page: speeds, the text speed sample, the window colour, the opacity gradient and
// the message font.
#include "launcher/config_dialog.h"
#include "launcher/message_font.h"
#include "launcher/message_page.h"
#include "launcher/text_speed_sample.h"

#include "app/window_colour.h"
#include "base/fonts_by_language.h"
#include "base/log_test_support.h"
#include "platform/image/codecs.h"
#include "launcher_fixture.h"

namespace {

using namespace launcher_test;
using rothmel::launcher::CurrentConfigPage;

// Most page tests go through Run, which pushes an answer that hands the open configuration page to
// the test and then opens the dialog. The answer works the controls; changes reach mainSettings
// and then the registry, where the tests look once Run has returned. Settings, fonts and files
// that a page should show must be in place before Run, as the page takes them up when it opens.
// The colour conversion and the text speed sample are tested without a dialog.
class MessagePage : public LauncherTest {
protected:
    void Run(std::function<void(HWND page)> act)
    {
        win::PushDialogAnswer([&](HWND) { act(CurrentConfigPage()); });
        rothmel::launcher::OpenConfig(41013);
    }
};

TEST(WindowColour, TheDefaultAndOneColourPerSector)
{
    // With saturation 0 the hue has no effect and all three channels take the value 255; the
    // opacity 153 becomes the top byte, 0x99.
    EXPECT_EQ(HsvToArgb(0, 0, 255, 153), 0x99FFFFFFu);
    // A sector spans 60 degrees, so 255 x 30 / 60 = 127.5, cut to 127 or 0x7F. Hue 30 has red full
    // and green rising, which gives FF7F00; hue 90 has green full and red falling, which gives
    // 7FFF00.
    struct Case {
        int hue;
        std::uint32_t argb;
    };
    // Saturation 255, value 255, f = 30 in each sector: p 0, q and t 127.
    const Case cases[] = {{30, 0xFFFF7F00}, {90, 0xFF7FFF00}, {150, 0xFF00FF7F},
                          {210, 0xFF007FFF}, {270, 0xFF7F00FF}, {330, 0xFFFF007F}};
    for (const Case& c : cases)
        EXPECT_EQ(HsvToArgb(c.hue, 255, 255, 255), c.argb) << c.hue;
}

TEST_F(MessagePage, TheAutoAdvanceRowFollowsTheUnit)
{
    struct Case {
        std::int32_t unit;
        int index;
        const char16_t* label;
    };
    // A smaller unit is a faster row. 5 belongs to no row and falls to row 2, the normal speed,
    // although 10 in row 4 is nearer to it.
    const Case cases[] = {{70, 2, u"速度(普通)"}, {5, 2, u"速度(普通)"}, {100, 0, u"速度(鈍速)"}, {10, 4, u"速度(超速)"}};
    for (const Case& c : cases) {
        mainSettings.MsgAutoUnit = c.unit;
        EXPECT_EQ(rothmel::launcher::FindAutoAdvanceSpeedIndex(), c.index) << c.unit;
        std::u16string label;
        int position = -1;
        Run([&](HWND page) {
            label = win::GetDlgItemText(page, 1259);
            position = win::GetSliderPos(page, 1260);
        });
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(position, c.index);
    }
    Run([&](HWND page) { win::DragDialogSlider(page, 1260, 4); });
    EXPECT_EQ(mainSettings.MsgAutoUnit, 10);
    EXPECT_EQ(mainSettings.MsgAutoInterval, 300);
    EXPECT_EQ(Stored(u"MsgAutoUnit"), 10);
}

TEST(TextSpeedSample, SpeedZeroTypesFifteenCharactersInTheirTimeThenHolds)
{
    rothmel::launcher::text_speed_sample_t sample(u"メッセージ表示のサンプルです。");
    EXPECT_EQ(sample.advance(0.0, 0), u"") << "a restart shows nothing yet";
    double passed = 0.0;
    // 10 ms steps, as the page's timer: 15 x 0.115 s (summed in the same steps) fill the text.
    while (sample.shown() < 15 && passed < 5.0) {
        sample.advance(0.01, 0);
        passed += 0.01;
    }
    // The tolerance is a little more than one 10 ms step, since the loop can notice the full text
    // only at the end of a step.
    EXPECT_NEAR(passed, 1.725, 0.011);
    EXPECT_EQ(sample.advance(0.49, 0), u"メッセージ表示のサンプルです。") << "held";
    // 0.49 and 0.02 add up to 0.51 s, so the full text is held for about half a second before the
    // sample starts over.
    EXPECT_EQ(sample.advance(0.02, 0), u"") << "then it starts again";
    sample.restart();
    // No time passes in this call, so the whole text comes from the speed and not from the clock.
    sample.advance(0.0, 12);
    EXPECT_EQ(sample.shown(), 15) << "speed 12 shows all at once";
}

TEST_F(MessagePage, OpacityTypedAboveItsRangeIsClampedAndRecoloursAtOnce)
{
    std::u16string shown;
    Run([&](HWND page) {
        win::TypeDialogText(page, 1251, u"300");
        // The clamped number is written back into the field, so the player reads 255 instead of
        // the 300 typed.
        shown = win::GetDlgItemText(page, 1251);
        EXPECT_EQ(win::GetSliderPos(page, 1325), 255);
        EXPECT_EQ(mainSettings.WndColor, 0xFFFFFFFFu) << "applied before the page closes";
    });
    EXPECT_EQ(shown, u"255");
    EXPECT_EQ(mainSettings.WndColorHSV[3], 255);
    std::int32_t hsv[4] = {};
    // The four parts are stored together as one value, with the opacity last.
    ASSERT_TRUE(ReadRegistryValue(u"main", u"WndColorHSV", hsv, sizeof hsv, nullptr));
    EXPECT_EQ(hsv[3], 255);
}

TEST_F(MessagePage, UntouchedDefaultsAreNotWritten)
{
    // The page is opened and closed without a change; closing it must not turn defaults into
    // stored values.
    Run([](HWND) {});
    for (const char16_t* name : {u"MsgSkipUnseen", u"TextSpeed", u"MsgAutoUnit", u"WndColor", u"WndColorHSV"})
        EXPECT_FALSE(RegistryValueExists(u"main", name)) << std::string(name, name + 3);
}

TEST_F(MessagePage, TheLanguagesOwnFaceDeletesTheStoredFontAndItalicStylesAreNotOffered)
{
    const LOGFONTW& own = GetTextFontSpec().records[0].logfont;
    const std::u16string ownFace = rothmel::launcher::FaceName(own);
    // Only the first face is upright. The other two are marked italic, one by a bold style and one
    // by an oblique, so a filter on the style's name alone would miss one.
    win::SetScriptedFontFaces({{u"Other Sans", u"Regular", 400, false},
                               {u"Other Sans", u"Bold Italic", 700, true},
                               {u"Other Sans", u"Oblique", 400, true}});
    // The choices are used in the order pushed, one for each press of the font button: first a
    // foreign face, then the language's own.
    win::PushFontChoice(win::font_choice_t{u"Other Sans", u"Bold", 700, false});
    win::PushFontChoice(win::font_choice_t{ownFace, u"Regular", own.lfWeight, false});
    bool storedBetween = false;
    std::u16string faceShown;
    Run([&](HWND page) {
        win::PressDialogButton(page, 1339);
        storedBetween = RegistryValueExists(u"main", u"MessageFont") != 0;
        faceShown = win::GetDlgItemText(page, 1340);
        win::PressDialogButton(page, 1339);
    });
    EXPECT_TRUE(storedBetween);
    EXPECT_EQ(faceShown, u"Other Sans");
    // Choosing the language's own face removes the value instead of storing that face, so the font
    // goes back to following the language.
    EXPECT_FALSE(RegistryValueExists(u"main", u"MessageFont"));
    const auto offered = win::TakeOfferedFontFaces();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].style, u"Regular");
}

TEST_F(MessagePage, AStoredFontOfAnotherSizeIsIgnored)
{
    // The size does not match the stored record, so the bytes must be ignored as a whole; taking
    // them would give an empty face name.
    const char bytes[40] = {};
    WriteRegistryValue(u"main", u"MessageFont", REG_BINARY, bytes, sizeof bytes);
    rothmel::launcher::LoadMessageFont();
    EXPECT_EQ(rothmel::launcher::FaceName(rothmel::launcher::MessageFontRecord().logfont),
              rothmel::launcher::FaceName(GetTextFontSpec().records[0].logfont));
}

}  // namespace

namespace {

constexpr int kGradient = 1360;
constexpr int kOpacity = 1325;

win::dialog_template_t GradientBesideSlider(int pictureWidth, int pictureHeight, int sliderWidth)
{
    win::dialog_template_t dialog;
    // Picture and slider share the left edge at 10, and only their sizes vary, so a change in the
    // fitted rectangle comes from the widths alone.
    dialog.controls = {{kGradient, win::control_kind_t::picture, u"", RECT{10, 20, 10 + pictureWidth, 20 + pictureHeight}, 0},
                       {kOpacity, win::control_kind_t::slider, u"", RECT{10, 26, 10 + sliderWidth, 38}, 0}};
    return dialog;
}

LRESULT EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM)
{
    // Fitting happens while the dialog is being set up, so the pushed answer already sees the
    // fitted rectangle. The dialog is ended by that answer, not here.
    if (message == win::WM_INITDIALOG)
        rothmel::launcher::FitGradientToSlider(dialog);
    return 0;
}

}  // namespace

TEST_F(MessagePage, TheGradientTakesTheSlidersWidthWithItsHeightScaledAndRounded)
{
    struct Case {
        int pictureWidth, pictureHeight, sliderWidth;
        int width, height;
    };
    const Case cases[] = {
        {150, 4, 150, 150, 4},  // equal widths: untouched
        {100, 4, 150, 150, 6},  // 6 exactly
        {128, 5, 150, 150, 6},  // 5.86 rounds up
        {120, 7, 150, 150, 9},  // 8.75 rounds up
        {160, 9, 150, 150, 8},  // a narrower slider shrinks it: 8.44 rounds down
    };
    for (const Case& c : cases) {
        RECT fitted{};
        win::PushDialogAnswer([&](HWND dialog) {
            fitted = win::GetDlgItemRect(dialog, kGradient);
            win::EndDialog(dialog, 0);
        });
        win::DialogBoxParam(GradientBesideSlider(c.pictureWidth, c.pictureHeight, c.sliderWidth), nullptr, EndAtOnce, 0);
        // The corner must stay where it was: only the width and height may change.
        EXPECT_EQ(fitted.left, 10) << c.pictureWidth;
        EXPECT_EQ(fitted.top, 20) << c.pictureWidth;
        EXPECT_EQ(RectWidth(fitted), c.width) << c.pictureWidth;
        EXPECT_EQ(RectHeight(fitted), c.height) << c.pictureWidth;
    }
}

TEST_F(MessagePage, TheGradientComesFromTheGamesDataAndItsAbsenceIsLoggedOnce)
{
    const std::vector<std::uint32_t> pixels = {0xFFF4F4F4, 0xFF8D8D91, 0xFF26262E};
    std::vector<std::uint8_t> png;
    std::string error;
    // The picture is one row of three pixels at four bytes each, hence the row length of 12.
    ASSERT_TRUE(rothmel::image::EncodePng(pixels.data(), 12, 3, 1, png, error)) << error;
    audio_test::WriteFile(root_ / "bmp" / "dialog" / "opacity.png", png);
    std::optional<win::dialog_picture_t> shown;
    Run([&](HWND page) { shown = win::GetDlgItemPicture(page, kGradient); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 3);
    EXPECT_EQ(shown->argb, pixels);

    std::filesystem::remove(root_ / "bmp" / "dialog" / "opacity.png");
    // Emptied after the first run, so that only the run without the picture can add lines.
    rothmel::testing::ResetLogFile();
    bool answered = false;
    Run([&](HWND page) {
        shown = win::GetDlgItemPicture(page, kGradient);
        // Changing the opacity after the picture failed to load gives the page a chance to log
        // again, which the last check rules out.
        win::TypeDialogText(page, 1251, u"200");
        answered = true;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(shown);
    EXPECT_EQ(mainSettings.WndColorHSV[3], 200) << "the page works without its picture";
    const std::u16string log = rothmel::testing::ReadLogText();
    const std::size_t first = log.find(u"File not found.");
    ASSERT_NE(first, std::u16string::npos);
    EXPECT_NE(log.find(u"opacity.png", first), std::u16string::npos);
    // The search starts at the end of the first matching line, so it finds only a second mention.
    EXPECT_EQ(log.find(u"opacity", log.find(u'\n', first)), std::u16string::npos) << "one line only";
}

TEST_F(MessagePage, ABrokenGradientIsLoggedAndLeavesThePictureEmpty)
{
    // The file exists and begins like a PNG but breaks off, so it is found and then fails to
    // decode, which is logged in other words than a missing file.
    audio_test::WriteFile(root_ / "bmp" / "dialog" / "opacity.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    rothmel::testing::ResetLogFile();
    std::optional<win::dialog_picture_t> shown;
    Run([&](HWND page) { shown = win::GetDlgItemPicture(page, kGradient); });
    EXPECT_FALSE(shown);
    const std::u16string log = rothmel::testing::ReadLogText();
    EXPECT_NE(log.find(u"opacity gradient cannot be shown"), std::u16string::npos);
}
