// The settings dialog's other page with the battle options the game installs: shown with the
// current values, stored by the battle options' rule when the page closes, and restored.
#include "game/battle_option_links.h"

#include "app/battle_options.h"
#include "launcher/config_dialog.h"
#include "launcher/launcher_fixture.h"
#include "launcher/other_page.h"

namespace {

using namespace launcher_test;
using rothmel::launcher::CurrentConfigPage;

constexpr int kOtherPageCommand = 41014;

class BattleOptionPage : public LauncherTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the hooks are installed, and TearDown goes the other
        // way round.
        LauncherTest::SetUp();
        InstallBattleOptionLinks();
    }
    void TearDown() override
    {
        rothmel::launcher::BattleOptionHooks() = {};
        LauncherTest::TearDown();
    }
    void Run(std::function<void(HWND page)> act)
    {
        // The answer is queued before OpenConfig because it runs while the dialog is open. The
        // page is looked up inside it, since it exists only then; once Run returns, the page has
        // closed and stored values can be checked.
        win::PushDialogAnswer([&](HWND) { act(CurrentConfigPage()); });
        rothmel::launcher::OpenConfig(kOtherPageCommand);
    }
};

TEST_F(BattleOptionPage, TheControlsShowTheCurrentValuesAndTheModeNames)
{
    mainSettings.BtlSkipEnable = 1;
    mainSettings.BtlExclamation = 0;
    mainSettings.BtlSortMode = 3;
    Run([&](HWND page) {
        for (const int control : {1336, 1337, 1338, 1358, 1359})
            EXPECT_TRUE(win::IsDlgItemVisible(page, control)) << control;
        EXPECT_TRUE(win::IsDlgButtonChecked(page, 1336));
        EXPECT_TRUE(win::IsDlgButtonChecked(page, 1337));
        EXPECT_FALSE(win::IsDlgButtonChecked(page, 1358));
        ASSERT_EQ(4, win::GetComboCount(page, 1359));
        EXPECT_EQ(u"整頓しない", win::GetComboItemText(page, 1359, 0));
        EXPECT_EQ(u"自動で整頓する", win::GetComboItemText(page, 1359, 3));
        EXPECT_EQ(3, win::GetComboSelection(page, 1359));
    });
}

TEST_F(BattleOptionPage, ClosingThePageStoresOnlyWhatTheRuleWrites)
{
    Run([&](HWND page) {
        win::ClickDialogCheckBox(page, 1336);
        // Entry 2 is the default sort mode, so picking it stores nothing and Stored still gives
        // -1.
        win::PickDialogComboItem(page, 1359, 2);
    });
    EXPECT_EQ(1, mainSettings.BtlSkipEnable);
    EXPECT_EQ(1, Stored(u"BtlSkipEnable"));
    EXPECT_EQ(-1, Stored(u"BtlTextVisible")) << "a default never stored stays unstored";
    EXPECT_EQ(-1, Stored(u"BtlSortMode"));

    Run([&](HWND page) { win::ClickDialogCheckBox(page, 1336); });
    EXPECT_EQ(0, Stored(u"BtlSkipEnable")) << "back to the default, but a value exists";
}

TEST_F(BattleOptionPage, RestoringDefaultsDeletesTheStoredOptions)
{
    // Stores 0, which differs from the default of 2, so that there is a value for the restore to
    // delete.
    StoreBattleOption(*FindBattleOption(u"BtlSortMode"), 0);
    // Queued before the button is pressed, because the press asks the question and takes this
    // answer at once.
    win::PushMessageBoxAnswer(IDYES);
    // Starts at a value no entry has, so the check after Run also shows that the action really
    // ran.
    std::int32_t shown = -1;
    Run([&](HWND page) {
        win::PressDialogButton(page, 1216);
        shown = win::GetComboSelection(page, 1359);
    });
    EXPECT_EQ(2, shown);
    EXPECT_EQ(2, mainSettings.BtlSortMode);
    EXPECT_EQ(-1, Stored(u"BtlSortMode"));
}

}  // namespace
