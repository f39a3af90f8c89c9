// Check boxes, sliders, combo boxes, tabs with pages, timers and the font chooser of dialogs on
// the scripted backend, as a dialog procedure hears of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/dialog/dialog.h"

namespace win = rothmel::win;

namespace {

// These numbers reappear in the expected logs: a click on kCheck is heard as "command 201/0".
constexpr int kTabs = 100;
constexpr int kCheck = 201;
constexpr int kSlider = 202;
constexpr int kCombo = 203;
constexpr int kPageEdit = 301;

// One log shared by the host and page procedures, so its order shows which of them heard a message
// first. The fixture empties it before each test.
std::vector<std::string> heard;

// Turns a message into text that can be compared. For WM_COMMAND the low word is the control and
// the high word the notification: "301/1024" is a changed edit field, "203/1" a new combo
// selection. An unexpected message shows up as "other" instead of being lost.
std::string Name(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return "command " + std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam));
    case win::WM_HSCROLL: return "scroll " + std::to_string(LOWORD(wParam));
    case win::WM_NOTIFY:
        // Here lParam carries a pointer to the notification header, which is read at once and not
        // kept.
        return "notify " + std::to_string(reinterpret_cast<win::notify_header_t*>(lParam)->id);
    case WM_TIMER: return "timer " + std::to_string(wParam);
    case WM_DESTROY: return "destroy";
    default: return "other";
    }
}

// Logs with the prefix "page", so its messages can be told from the host's. At initialisation
// lParam is the last argument of CreateChildDialog.
LRESULT PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        heard.push_back("page init " + std::to_string(lParam));
        // Shows the number as one digit, so it must lie between 0 and 9; 1 becomes "1". The
        // expected logs contain no command for this change, as text set by the program is not
        // reported like typing.
        win::SetDlgItemText(page, kPageEdit, std::u16string(1, char16_t(u'0' + lParam)));
        return 1;
    }
    heard.push_back("page " + Name(message, wParam, lParam));
    return 0;
}

win::dialog_template_t PageTemplate()
{
    win::dialog_template_t page;
    page.controls = {{kPageEdit, win::control_kind_t::edit, u"", RECT{0, 0, 40, 12}, 0}};
    return page;
}

// Fills the controls during initialisation without logging it, then records what arrives
// afterwards. None of the setup calls, not even the tab selection, may cause a message, or the
// expected logs would not match.
LRESULT HostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG) {
        win::AddTab(dialog, kTabs, u"one");
        win::AddTab(dialog, kTabs, u"two");
        win::SetTabSelection(dialog, kTabs, 0);
        // The handle of this first page is dropped, so the page lives until the dialog ends.
        win::CreateChildDialog(PageTemplate(), dialog, kTabs, PageProc, 0);
        win::SetSliderRange(dialog, kSlider, 0, 10);
        win::AddComboItem(dialog, kCombo, u"a", 40);
        win::AddComboItem(dialog, kCombo, u"b", 41);
        return 1;
    }
    heard.push_back(Name(message, wParam, lParam));
    return 0;
}

// The style parameter lets a test create the slider already disabled.
win::dialog_template_t HostTemplate(DWORD sliderStyle = 0)
{
    win::dialog_template_t dialog;
    dialog.width = 200;
    dialog.height = 120;
    dialog.controls = {{kTabs, win::control_kind_t::tab, u"", RECT{0, 0, 200, 100}, 0},
                       {kCheck, win::control_kind_t::check_box, u"check", RECT{0, 100, 50, 110}, 0},
                       {kSlider, win::control_kind_t::slider, u"", RECT{50, 100, 100, 110}, sliderStyle},
                       {kCombo, win::control_kind_t::combo_box, u"", RECT{100, 100, 150, 110}, 0}};
    return dialog;
}

class DialogControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripted backend takes its user actions from queued answers, so no window or person
        // is needed.
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        heard.clear();
    }
};

TEST_F(DialogControls, ThePlayersActionsReachTheProcedureAfterTheModelChanged)
{
    bool checked = false;
    int position = -1;
    LPARAM data = 0;
    // The answer is queued first and runs inside DialogBoxParam, after initialisation. Its
    // captures by reference are valid because that call returns before the test's locals end.
    win::PushDialogAnswer([&](HWND dialog) {
        win::ClickDialogCheckBox(dialog, kCheck);
        checked = win::IsDlgButtonChecked(dialog, kCheck);
        win::DragDialogSlider(dialog, kSlider, 25);  // beyond the range: kept at its end
        position = win::GetSliderPos(dialog, kSlider);
        win::ReleaseDialogSlider(dialog, kSlider);
        win::PickDialogComboItem(dialog, kCombo, 1);
        // Index 1 is the second item added, whose data is 41. Each value is read right after its
        // action, which shows that the model has already changed.
        data = win::GetComboItemData(dialog, kCombo, win::GetComboSelection(dialog, kCombo));
        win::EndDialog(dialog, 0);
    });
    win::DialogBoxParam(HostTemplate(), nullptr, HostProc, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(data, 41);
    // In the Windows numbering, scroll 5 reports the thumb being dragged and scroll 4 its final
    // position. The host hears no destroy message of its own, only the page does.
    const std::vector<std::string> expected{"page init 0",   "command 201/0", "scroll 5",
                                            "scroll 4",      "command 203/1", "page destroy"};
    EXPECT_EQ(heard, expected);
}

TEST_F(DialogControls, DisabledOrHiddenByStyleControlsIgnoreThePlayer)
{
    bool enabled = true;
    win::PushDialogAnswer([&](HWND dialog) {
        enabled = win::IsDlgItemEnabled(dialog, kSlider);
        win::DragDialogSlider(dialog, kSlider, 3);
        // The check box is disabled at run time, while the slider was disabled by its style; both
        // ways must block the player.
        win::EnableDlgItem(dialog, kCheck, false);
        win::ClickDialogCheckBox(dialog, kCheck);
        EXPECT_FALSE(win::IsDlgButtonChecked(dialog, kCheck));
        EXPECT_FALSE(win::CheckDlgButton(dialog, kSlider, true)) << "a slider is no check box";
        // The combo has two items, so index 7 is out of range and gives -1.
        EXPECT_EQ(win::GetComboItemData(dialog, kCombo, 7), -1);
        win::EndDialog(dialog, 0);
    });
    win::DialogBoxParam(HostTemplate(win::WS_DISABLED), nullptr, HostProc, 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(heard, (std::vector<std::string>{"page init 0", "page destroy"}));
}

// Initialises like HostProc, then swaps pages on each tab notification. The dialog's user data
// holds the handle of the current page, which is how one notification finds the page that an
// earlier one made.
LRESULT SwitchingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == win::WM_INITDIALOG)
        return HostProc(dialog, message, wParam, lParam);
    if (message == win::WM_NOTIFY) {
        HWND old = reinterpret_cast<HWND>(win::GetDialogUserData(dialog));
        // The old page is destroyed while this text is being built, so its own "page destroy"
        // would be logged ahead of this entry.
        heard.push_back(std::string("switch, old page ") + (win::DestroyChildDialog(old) ? "gone" : "none"));
        HWND page = win::CreateChildDialog(PageTemplate(), dialog, kTabs, PageProc, win::GetTabSelection(dialog, kTabs));
        // Must be stored after each swap, since the handle kept before belongs to the page just
        // destroyed.
        win::SetDialogUserData(dialog, reinterpret_cast<LPARAM>(page));
    }
    return 0;
}

TEST_F(DialogControls, APageIsDestroyedBeforeTheNextOneIsMadeAndEndsWithItsDialog)
{
    std::u16string shown;
    HWND page = nullptr;
    win::PushDialogAnswer([&](HWND dialog) {
        // The notification is handled during this call, so the new page's handle is already in the
        // user data on the next line.
        win::PickDialogTab(dialog, kTabs, 1);
        page = reinterpret_cast<HWND>(win::GetDialogUserData(dialog));
        // Read before the typing below, which changes an edit field.
        shown = win::GetDlgItemText(page, kPageEdit);
        win::TypeDialogText(dialog, kPageEdit, u"typed");  // the player reaches the page's controls
        win::EndDialog(dialog, 0);
    });
    win::DialogBoxParam(HostTemplate(), nullptr, SwitchingProc, 0);
    EXPECT_EQ(shown, u"1");
    // The page made at initialisation has no handle kept, so the first switch finds none; the
    // dialog's end destroys both pages still there, newest first.
    const std::vector<std::string> expected{"page init 0", "switch, old page none", "page init 1",
                                            "page command 301/1024", "page destroy", "page destroy"};
    EXPECT_EQ(heard, expected);
    // The handle outlives its page here, and using it again must be refused, not accepted.
    EXPECT_FALSE(win::DestroyChildDialog(page)) << "gone with its dialog";
}

LRESULT TimerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == win::WM_INITDIALOG) {
        win::SetDialogTimer(dialog, 3, 10);
        win::SetDialogTimer(dialog, 4, 25);
        return 1;
    }
    if (message == WM_TIMER) {
        heard.push_back("timer " + std::to_string(wParam));
        // Killing one timer from the message of another must take effect at once, even in the
        // middle of an advance.
        if (wParam == 4)
            win::KillDialogTimer(dialog, 3);
    }
    return 0;
}

TEST_F(DialogControls, TimersFireOncePerIntervalInDeadlineOrderUntilKilled)
{
    // Within 60 ms timer 3 fires at 10 and 20. Timer 4 fires at 25 and kills timer 3 before its
    // deadline at 30, then fires again at 50; its next deadline, 75, is out of reach.
    win::PushDialogAnswer([](HWND) { win::AdvanceDialogTimers(60); });
    win::dialog_template_t dialog;
    win::DialogBoxParam(dialog, nullptr, TimerProc, 0);
    const std::vector<std::string> expected{"timer 3", "timer 3", "timer 4", "timer 4"};
    EXPECT_EQ(heard, expected);
    heard.clear();
    // Timer 4 was never killed, so if it had survived the dialog it would fire several times in
    // this span.
    win::AdvanceDialogTimers(100);
    EXPECT_TRUE(heard.empty()) << "the timers ended with their dialog";
}

TEST_F(DialogControls, TheFontChooserOffersWhatTheFilterKeepsAndAnswersInOrder)
{
    win::SetScriptedFontFaces({{u"Sans", u"Regular", 400, false}, {u"Sans", u"Italic", 400, true}});
    // The queued answer is returned as it stands: its weight of 700 differs from the 400 of the
    // listed face.
    win::PushFontChoice(win::font_choice_t{u"Sans", u"Regular", 700, false});
    const auto filter = [](std::u16string_view, std::u16string_view style) { return style != u"Italic"; };
    const auto chosen = win::ChooseDialogFont(nullptr, {}, filter);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->weight, 700);
    // Taken before the second chooser call, so the list belongs to the first.
    const auto offered = win::TakeOfferedFontFaces();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].style, u"Regular");
    EXPECT_FALSE(win::ChooseDialogFont(nullptr, {}, filter)) << "no answer waiting: cancelled";
}

}  // namespace

TEST_F(DialogControls, APictureKeepsOnlyAWholeImageAndGrowsFromItsCorner)
{
    constexpr int kPicture = 204;
    win::dialog_template_t dialog = HostTemplate();
    dialog.controls.push_back({kPicture, win::control_kind_t::picture, u"", RECT{10, 20, 30, 24}, 0});
    win::PushDialogAnswer([&](HWND shown) {
        EXPECT_FALSE(win::GetDlgItemPicture(shown, kPicture)) << "no image until one is given";
        // An image of 2 by 2 needs four pixels, and three are given.
        EXPECT_FALSE(win::SetDlgItemPicture(shown, kPicture, {2, 2, {1, 2, 3}})) << "pixels short of the size";
        EXPECT_FALSE(win::SetDlgItemPicture(shown, kSlider, {1, 1, {1}})) << "a slider is no picture";
        // The first pixel is fully transparent and the second opaque; both must come back
        // unchanged, alpha included.
        EXPECT_TRUE(win::SetDlgItemPicture(shown, kPicture, {2, 1, {0x00000000, 0xFF102030}}));
        const auto picture = win::GetDlgItemPicture(shown, kPicture);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->argb, (std::vector<std::uint32_t>{0x00000000, 0xFF102030}));
        // The new size is a width and a height, not a corner: from 10, 20 the edges move to 10 +
        // 40 = 50 and 20 + 8 = 28.
        EXPECT_TRUE(win::SizeDlgItem(shown, kPicture, 40, 8));
        const RECT r = win::GetDlgItemRect(shown, kPicture);
        EXPECT_EQ((std::vector<std::int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<std::int32_t>{10, 20, 50, 28}));
        win::EndDialog(shown, 0);
    });
    win::DialogBoxParam(dialog, nullptr, HostProc, 0);
}

// A check box takes its text's width plus its height (the room for its box), in whole dialog
// units that hold those pixels; the scripted backend draws every character four units wide.
TEST_F(DialogControls, ACheckBoxFittedToItsTextTakesTheTextsWidthPlusItsHeight)
{
    struct fit_case_t {
        const char16_t* text;
        int height;  // dialog units: 18 pixels for 10, 24 for 13
        int width;   // dialog units after the fit
    };
    // A character is 7 pixels or 4 units wide, and the sum is rounded up to whole units. "check"
    // takes 53 pixels, and 53 * 4 / 7 = 30.3 becomes 31. A single "&" adds no width, so "&Full
    // screen" counts 11 characters.
    const fit_case_t cases[] = {
        {u"check", 10, 31},          // 35 + 18 = 53 pixels
        {u"Balloon help", 10, 59},   // 84 + 18 = 102 pixels: wider than before
        {u"Balloon help", 13, 62},   // 84 + 24 = 108 pixels
        {u"&Full screen", 10, 55},   // the mnemonic mark is not drawn
        {u"Fish && chips", 10, 59},  // "&&" draws one ampersand
        {u"", 10, 11},               // the box alone
    };
    for (const fit_case_t& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        win::PushDialogAnswer([&](HWND dialog) {
            win::SetDlgItemText(dialog, kCheck, c.text);
            // The starting width of 50 lies between the expected results, so the cases cover both
            // shrinking to 31 and growing to 59. The height must be set before the fit, which adds
            // it to the width.
            win::SizeDlgItem(dialog, kCheck, 50, c.height);
            EXPECT_TRUE(win::FitControlToText(win::GetDlgItem(dialog, kCheck)));
            const RECT r = win::GetDlgItemRect(dialog, kCheck);
            // The upper left corner stays at 0, 100 and the height is kept; the fit moves the
            // right edge alone.
            EXPECT_EQ((std::vector<std::int32_t>{r.left, r.top, r.right, r.bottom}),
                      (std::vector<std::int32_t>{0, 100, c.width, 100 + c.height}));
            win::EndDialog(dialog, 0);
        });
        win::DialogBoxParam(HostTemplate(), nullptr, HostProc, 0);
    }
}

TEST_F(DialogControls, FittingSpansPagesAndRefusesWhatIsNoControl)
{
    constexpr int kPageCheck = 302;
    win::dialog_template_t page;
    page.controls = {{kPageCheck, win::control_kind_t::check_box, u"Male voices", RECT{10, 4, 90, 14}, 0}};
    win::PushDialogAnswer([&](HWND dialog) {
        // PageProc also writes to kPageEdit, which this page does not have; it ignores the result,
        // so the page can still share the procedure.
        const HWND shown = win::CreateChildDialog(page, dialog, kTabs, PageProc, 1);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(win::FitControlToText(win::GetDlgItem(shown, kPageCheck)));
        const RECT r = win::GetDlgItemRect(shown, kPageCheck);
        EXPECT_EQ(r.left, 10);
        // Eleven characters take 77 pixels, and 95 * 4 / 7 = 54.3 rounds up to 55 units, narrower
        // than the 80 of the template.
        EXPECT_EQ(r.right, 10 + 55) << "77 + 18 pixels";
        EXPECT_EQ(r.bottom - r.top, 10);
        EXPECT_FALSE(win::FitControlToText(nullptr));
        EXPECT_FALSE(win::FitControlToText(dialog)) << "a dialog is no control";
        EXPECT_FALSE(win::FitControlToText(shown)) << "nor is a page";
        win::EndDialog(dialog, 0);
    });
    win::DialogBoxParam(HostTemplate(), nullptr, HostProc, 0);
}
