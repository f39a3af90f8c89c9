// The language dialog's results and what it stores.
#include "launcher/language_dialog.h"

#include "launcher_fixture.h"

namespace {

using namespace launcher_test;
using INTERNATIONAL::LanguageChoice;
using rothmel::launcher::ShowLanguageDialog;

// Each test that expects a dialog pushes the player's answer first, because ShowLanguageDialog
// runs it before returning. The result is 1 when a choice was stored, 2 when it was unchanged or
// cancelled and -2 when there is no language to offer. The tests then read the registry to see
// what was written.
class LanguageDialog : public LauncherTest {};

// The order gives the list rows: 1033 is row 0 and 1041 is row 1.
const std::vector<LanguageChoice> kLanguages = {{u"English", 1033}, {u"日本語", 1041}};

TEST_F(LanguageDialog, TheStoredLanguageFromTheSettingsIsUnchangedAndNotWritten)
{
    WriteRegistryDword(1041, u"main", u"Language");
    win::PushDialogAnswer([](HWND dialog) {
        EXPECT_EQ(win::GetComboSelection(dialog, rothmel::launcher::kLanguageList), 1);
        win::PressDialogButton(dialog, IDOK);
    });
    EXPECT_EQ(ShowLanguageDialog(nullptr, false, kLanguages, 1041), 2);
    // At start-up the same choice is written again.
    DeleteRegistryValue(u"main", u"Language");
    // The value was deleted just before, so the 1041 read below can only come from this second
    // call.
    win::PushDialogAnswer([](HWND dialog) { win::PressDialogButton(dialog, IDOK); });
    EXPECT_EQ(ShowLanguageDialog(nullptr, true, kLanguages, 1041), 1);
    EXPECT_EQ(Stored(u"Language"), 1041);
}

TEST_F(LanguageDialog, ChoosingAnotherLanguageStoresItAndEscCancels)
{
    win::PushDialogAnswer([](HWND dialog) {
        win::PickDialogComboItem(dialog, rothmel::launcher::kLanguageList, 0);
        win::PressDialogButton(dialog, IDOK);
    });
    EXPECT_EQ(ShowLanguageDialog(nullptr, false, kLanguages, 1041), 1);
    EXPECT_EQ(Stored(u"Language"), 1033);
    win::PushDialogAnswer([](HWND dialog) { win::PressDialogButton(dialog, IDCANCEL); });
    // Cancelling gives 2 at start-up as well, where an accepted choice gives 1.
    EXPECT_EQ(ShowLanguageDialog(nullptr, true, kLanguages, 1041), 2);
}

TEST_F(LanguageDialog, AnEmptyListBeepsAndFails)
{
    EXPECT_EQ(ShowLanguageDialog(nullptr, true, {}, 0), -2);
    EXPECT_EQ(win::TakeDialogBeeps(), 1);
    // Stored answers -1 when there is no value, so this shows that the failed call wrote nothing.
    EXPECT_EQ(Stored(u"Language"), -1);
}

}  // namespace
