// The voice page: group switches, rows and their volume buttons.
#include "launcher/config_dialog.h"

#include "launcher_fixture.h"

namespace {

using namespace launcher_test;
using rothmel::launcher::CurrentConfigPage;

class VoicePage : public LauncherTest {
protected:
    void Run(std::function<void(HWND page)> act)
    {
        win::PushDialogAnswer([&](HWND) { act(CurrentConfigPage()); });
        rothmel::launcher::OpenConfig(41015);
    }
};

TEST_F(VoicePage, FemaleOffDisablesItsTwoRowsAndKeepsTheirChecks)
{
    WriteRegistryDword(80, u"voice", u"RIBANE");
    voiceSettings[1] = {0, 80};
    Run([&](HWND page) {
        win::ClickDialogCheckBox(page, 1308);
        for (int id : {1038, 1192, 1101, 1102})
            EXPECT_FALSE(win::IsDlgItemEnabled(page, id)) << id;
        EXPECT_TRUE(win::IsDlgButtonChecked(page, 1038));
        EXPECT_TRUE(win::IsDlgButtonChecked(page, 1192));
        EXPECT_TRUE(win::IsDlgItemEnabled(page, 1191)) << "the male row stays";
    });
    EXPECT_EQ(Stored(u"female", u"voice"), 0);
    EXPECT_EQ(Stored(u"RIBANE", u"voice"), 80 | kVoiceGenderOff) << "a stored row takes the group bit";
    EXPECT_EQ(Stored(u"LADIES", u"voice"), -1) << "an absent row stays absent";
}

// The rows' names follow the session's language (English here), as the page's other texts do.
TEST_F(VoicePage, TheRowsAreNamedInTheSessionsLanguage)
{
    Run([&](HWND page) {
        EXPECT_EQ(win::GetDlgItemText(page, 1191), u"Other (male)");
        EXPECT_EQ(win::GetDlgItemText(page, 1038), u"Ribane");
        EXPECT_EQ(win::GetDlgItemText(page, 1192), u"Other (female)");
    });
}

TEST_F(VoicePage, ARowThatIsOffShowsItsVolumeOnADisabledButton)
{
    WriteRegistryDword(0x00010032, u"voice", u"RIBANE");
    Run([&](HWND page) {
        EXPECT_FALSE(win::IsDlgButtonChecked(page, 1038));
        EXPECT_FALSE(win::IsDlgItemEnabled(page, 1101));
        EXPECT_EQ(win::GetDlgItemText(page, 1101), u"50 %");
    });
}

TEST_F(VoicePage, TheVolumePopupSetsTheRowOnlyWhenConfirmed)
{
    win::TakeDialogBeeps();
    Run([&](HWND page) {
        win::PushDialogAnswer([](HWND popup) {
            win::DragDialogSlider(popup, 1244, 40);
            win::ReleaseDialogSlider(popup, 1244);
            win::PressDialogButton(popup, IDCANCEL);
        });
        win::PressDialogButton(page, 1101);
        EXPECT_EQ(win::GetDlgItemText(page, 1101), u"100 %") << "cancelled";
        win::PushDialogAnswer([](HWND popup) {
            win::TypeDialogText(popup, 1245, u"40");
            win::PressDialogButton(popup, IDOK);
        });
        win::PressDialogButton(page, 1101);
        EXPECT_EQ(win::GetDlgItemText(page, 1101), u"40 %");
    });
    EXPECT_EQ(Stored(u"RIBANE", u"voice") & 0xFFFF, 40);
}

}  // namespace
