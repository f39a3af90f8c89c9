// The configuration dialog: which page opens, and that pages store when they go.
#include "launcher/config_dialog.h"

#include "launcher_fixture.h"

namespace {

using namespace launcher_test;
using rothmel::launcher::ConfigDialogProc;
using rothmel::launcher::CurrentConfigPage;

// The control id of the dialog's tab strip.
constexpr int kTabs = 1270;

class ConfigDialog : public LauncherTest {};

TEST_F(ConfigDialog, ACommandOfNoPageOpensTheSoundPage)
{
    int selected = -1;
    bool soundPage = false;
    // The answer runs while OpenConfig has the dialog open, so it has to be queued before the
    // call.
    win::PushDialogAnswer([&](HWND dialog) {
        selected = win::GetTabSelection(dialog, kTabs);
        // Control 1232 serves as the mark by which the sound page is recognised.
        soundPage = win::GetDlgItem(CurrentConfigPage(), 1232) != nullptr;
    });
    rothmel::launcher::OpenConfig(41051);
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(soundPage);
    EXPECT_EQ(CurrentConfigPage(), nullptr) << "the page went with the dialog";
}

TEST_F(ConfigDialog, ATabSwitchStoresTheOldPageBeforeTheNextReadsAndEscStoresToo)
{
    // Stored gives -1 for a value that is not there, so these start out as not stored.
    std::int32_t storedAtSwitch = -1;
    std::int32_t storedBeforeEsc = -1;
    win::PushDialogAnswer([&](HWND dialog) {
        EXPECT_EQ(win::GetTabSelection(dialog, kTabs), 1);
        win::ClickDialogCheckBox(dialog, 1257);  // read at page close
        // Leaving the page is what stores its check box, so the value must be there as soon as
        // this call returns.
        win::PickDialogTab(dialog, kTabs, 2);
        storedAtSwitch = Stored(u"MsgSkipUnseen");
        win::ClickDialogCheckBox(dialog, 1309);  // the voice page's VoiceSkip, also read at close
        storedBeforeEsc = Stored(u"VoiceSkip");
        win::PressDialogButton(dialog, IDCANCEL);
    });
    rothmel::launcher::OpenConfig(41013);
    EXPECT_EQ(storedAtSwitch, 1);
    EXPECT_EQ(mainSettings.MsgSkipUnseen, 1);
    // Ticking the box alone stores nothing; the value appears only once Esc has closed the page.
    EXPECT_EQ(storedBeforeEsc, -1);
    EXPECT_EQ(Stored(u"VoiceSkip"), 1);
}

}  // namespace
