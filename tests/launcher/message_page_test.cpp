// The message page: speeds, the text speed sample, the window colour and the message font.
#include "launcher/config_dialog.h"
#include "launcher/message_font.h"
#include "launcher/message_page.h"
#include "launcher/text_speed_sample.h"

#include "app/window_colour.h"
#include "base/fonts_by_language.h"
#include "launcher_fixture.h"

namespace {

using namespace launcher_test;
using rothmel::launcher::CurrentConfigPage;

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
    EXPECT_EQ(HsvToArgb(0, 0, 255, 153), 0x99FFFFFFu);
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
    EXPECT_NEAR(passed, 1.725, 0.011);
    EXPECT_EQ(sample.advance(0.49, 0), u"メッセージ表示のサンプルです。") << "held";
    EXPECT_EQ(sample.advance(0.02, 0), u"") << "then it starts again";
    sample.restart();
    sample.advance(0.0, 12);
    EXPECT_EQ(sample.shown(), 15) << "speed 12 shows all at once";
}

TEST_F(MessagePage, OpacityTypedAboveItsRangeIsClampedAndRecoloursAtOnce)
{
    std::u16string shown;
    Run([&](HWND page) {
        win::TypeDialogText(page, 1251, u"300");
        shown = win::GetDlgItemText(page, 1251);
        EXPECT_EQ(win::GetSliderPos(page, 1325), 255);
        EXPECT_EQ(mainSettings.WndColor, 0xFFFFFFFFu) << "applied before the page closes";
    });
    EXPECT_EQ(shown, u"255");
    EXPECT_EQ(mainSettings.WndColorHSV[3], 255);
    std::int32_t hsv[4] = {};
    ASSERT_TRUE(ReadRegistryValue(u"main", u"WndColorHSV", hsv, sizeof hsv, nullptr));
    EXPECT_EQ(hsv[3], 255);
}

TEST_F(MessagePage, UntouchedDefaultsAreNotWritten)
{
    Run([](HWND) {});
    for (const char16_t* name : {u"MsgSkipUnseen", u"TextSpeed", u"MsgAutoUnit", u"WndColor", u"WndColorHSV"})
        EXPECT_FALSE(RegistryValueExists(u"main", name)) << std::string(name, name + 3);
}

TEST_F(MessagePage, TheLanguagesOwnFaceDeletesTheStoredFontAndItalicStylesAreNotOffered)
{
    const LOGFONTW& own = GetTextFontSpec().records[0].logfont;
    const std::u16string ownFace = rothmel::launcher::FaceName(own);
    win::SetScriptedFontFaces({{u"Other Sans", u"Regular", 400, false},
                               {u"Other Sans", u"Bold Italic", 700, true},
                               {u"Other Sans", u"Oblique", 400, true}});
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
    EXPECT_FALSE(RegistryValueExists(u"main", u"MessageFont"));
    const auto offered = win::TakeOfferedFontFaces();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].style, u"Regular");
}

TEST_F(MessagePage, AStoredFontOfAnotherSizeIsIgnored)
{
    const char bytes[40] = {};
    WriteRegistryValue(u"main", u"MessageFont", REG_BINARY, bytes, sizeof bytes);
    rothmel::launcher::LoadMessageFont();
    EXPECT_EQ(rothmel::launcher::FaceName(rothmel::launcher::MessageFontRecord().logfont),
              rothmel::launcher::FaceName(GetTextFontSpec().records[0].logfont));
}

}  // namespace
