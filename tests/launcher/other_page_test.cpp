// The other page: pause, cursor speed, filters, restore defaults.
#include "launcher/config_dialog.h"
#include "launcher/other_page.h"

#include "app/main_window.h"
#include "launcher_fixture.h"

namespace {

using namespace launcher_test;
using rothmel::launcher::CurrentConfigPage;

class OtherPage : public LauncherTest {
protected:
    void TearDown() override
    {
        windowedMode = 1;
        LauncherTest::TearDown();
    }
    void Run(std::function<void(HWND page)> act)
    {
        win::PushDialogAnswer([&](HWND) { act(CurrentConfigPage()); });
        rothmel::launcher::OpenConfig(41014);
    }
};

TEST_F(OtherPage, FullScreenChecksAndDisablesPauseAndNeverStoresIt)
{
    windowedMode = 0;
    bool checked = false;
    bool enabled = true;
    Run([&](HWND page) {
        checked = win::IsDlgButtonChecked(page, 1212);
        enabled = win::IsDlgItemEnabled(page, 1212);
    });
    EXPECT_TRUE(checked);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(RegistryValueExists(u"main", u"PauseInactive"));
    EXPECT_EQ(mainSettings.PauseInactive, 0);
}

TEST(TextureFilters, TheListsFollowTheDeviceCaps)
{
    using rothmel::launcher::OfferedTextureFilters;
    EXPECT_EQ(OfferedTextureFilters(0x700, 4, false), (std::vector<int>{0, 1, 2, 3})) << "x4 at most";
    EXPECT_EQ(OfferedTextureFilters(0x300, 16, false), (std::vector<int>{0, 1})) << "no anisotropic filtering";
    EXPECT_EQ(OfferedTextureFilters(0x7000000, 16, true), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(OfferedTextureFilters(0x700, 16, true), (std::vector<int>{})) << "magnification has its own bits";
}

TEST_F(OtherPage, CursorSpeedOneIsTheSlidersRightEndAndInstant)
{
    mainSettings.CursorSpeed = 1;
    int position = 0;
    std::u16string label;
    Run([&](HWND page) {
        position = win::GetSliderPos(page, 1205);
        label = win::GetDlgItemText(page, 1204);
        win::DragDialogSlider(page, 1205, 2);
    });
    EXPECT_EQ(position, 4);
    EXPECT_EQ(label, u"速度(瞬時)");
    EXPECT_EQ(mainSettings.CursorSpeed, 3);
    EXPECT_EQ(Stored(u"CursorSpeed"), 3);
}

TEST_F(OtherPage, RestoreWritesLinearOverAStoredFilterAndDeletesThePagesValues)
{
    WriteRegistryDword(3, u"main", u"TextureFilterMin");
    WriteRegistryDword(0, u"main", u"BalloonEnable");
    win::PushMessageBoxAnswer(IDYES);
    Run([&](HWND page) { win::PressDialogButton(page, 1216); });
    EXPECT_EQ(Stored(u"TextureFilterMin"), 1);
    EXPECT_EQ(Stored(u"TextureFilterMag"), -1) << "never stored, still absent";
    EXPECT_EQ(mainSettings.TextureFilterMin, 3) << "the filter in use keeps its value until the next start";
    EXPECT_EQ(Stored(u"BalloonEnable"), -1);
    EXPECT_EQ(mainSettings.BalloonEnable, 1);
    ASSERT_EQ(win::TakeShownMessageBoxes().size(), 1u);
}

TEST_F(OtherPage, NoAnswerToTheRestoreQuestionChangesNothing)
{
    WriteRegistryDword(0, u"main", u"BalloonEnable");
    mainSettings.BalloonEnable = 0;
    win::PushMessageBoxAnswer(IDNO);
    Run([&](HWND page) { win::PressDialogButton(page, 1216); });
    EXPECT_EQ(Stored(u"BalloonEnable"), 0);
    EXPECT_EQ(mainSettings.BalloonEnable, 0);
}

}  // namespace

// The check boxes that title group boxes, on the other page (F10) and the voice page (F11), are
// fitted to their text and keep their place. The scripted backend draws every character four
// dialog units (7 pixels) wide; a box 10 units (18 pixels) high takes the whole units holding
// the text and a square box: 4 units a character and 11 more.
TEST_F(OtherPage, TheCheckBoxesTitlingGroupsHereAndOnTheVoicePageAreFittedToTheirText)
{
    struct row_t {
        int command;
        int id;
        int left;
    };
    for (const row_t row : {row_t{41014, 1203, 10}, row_t{41014, 1206, 158}, row_t{41015, 1307, 10},
                            row_t{41015, 1308, 158}}) {
        SCOPED_TRACE(row.id);
        RECT r{};
        std::u16string text;
        win::PushDialogAnswer([&](HWND) {
            r = win::GetDlgItemRect(CurrentConfigPage(), row.id);
            text = win::GetDlgItemText(CurrentConfigPage(), row.id);
        });
        rothmel::launcher::OpenConfig(row.command);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(r.left, row.left);
        EXPECT_EQ(r.right - r.left, 4 * static_cast<int>(text.size()) + 11);
        EXPECT_EQ(r.bottom - r.top, 10);
    }
}
