// A control's own font follows the DPI of its dialog's monitor and goes when released.
#include "app/scaled_control_font.h"

#include <gtest/gtest.h>

#include "platform/win/dialog/dialog.h"

namespace {

namespace win = rothmel::win;

constexpr int kEdit = 1300;

LRESULT PlainProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

LOGFONTW Face(const char16_t* name, int weight)
{
    LOGFONTW font{};
    // The copy stops one short of LF_FACESIZE, so the zeroed structure keeps a terminating null
    // even for a long name.
    for (int i = 0; name[i] != u'\0' && i + 1 < LF_FACESIZE; ++i)
        font.lfFaceName[i] = name[i];
    font.lfWeight = weight;
    return font;
}

// Runs a dialog with one edit control and hands its control to `use`.
void WithControl(const std::function<void(HWND dialog, HWND control)>& use)
{
    win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
    win::dialog_template_t dialog;
    dialog.controls = {{kEdit, win::control_kind_t::edit, u"", RECT{0, 0, 100, 50}, win::ES_MULTILINE}};
    // The answer must be queued before the dialog is opened, since it is what drives and ends it.
    // The control is valid only while `use` runs.
    win::PushDialogAnswer([&](HWND running) {
        use(running, win::GetDlgItem(running, kEdit));
        win::EndDialog(running, 1);
    });
    win::DialogBoxParam(dialog, nullptr, PlainProc, 0);
}

TEST(ScaledControlFont, TheHeightFollowsTheMonitorsDpi)
{
    struct row_t {
        int dpi, height, scaled;
    };
    // The height is scaled by DPI / 96: 14 * 144 / 96 = 21 and 24 * 120 / 96 = 30. 13 * 120 / 96 =
    // 16.25 comes out as 16.
    for (const row_t row : {row_t{144, 14, 21}, row_t{120, 24, 30}, row_t{96, 14, 14}, row_t{120, 13, 16}}) {
        win::SetScriptedDialogDpi(row.dpi);
        WithControl([&](HWND, HWND control) {
            ScaledControlFont holder;
            // A failed ASSERT leaves only this lambda, so WithControl still ends the dialog.
            ASSERT_TRUE(holder.Set(control, Face(u"Noto Sans", 700), row.height));
            const auto font = win::GetControlFont(control);
            ASSERT_TRUE(font.has_value());
            EXPECT_EQ(font->height, row.scaled) << row.dpi << " DPI, height " << row.height;
            EXPECT_EQ(font->face, u"Noto Sans");
            EXPECT_EQ(font->weight, 700);
        });
    }
    // The scripted DPI outlasts the dialogs, so it goes back to 96, where heights stay as given.
    win::SetScriptedDialogDpi(96);
}

TEST(ScaledControlFont, ReleasingGivesTheDialogsFontBack)
{
    WithControl([](HWND, HWND control) {
        {
            // The inner scope destroys the holder while the control is still alive, so the effect
            // of its release can be read from the control.
            ScaledControlFont holder;
            ASSERT_TRUE(holder.Set(control, Face(u"Noto Sans", 400), 14));
            ASSERT_TRUE(holder.Set(control, Face(u"DejaVu Sans", 400), 12)) << "a second font replaces the first";
            EXPECT_EQ(win::GetControlFont(control)->face, u"DejaVu Sans");
        }
        EXPECT_FALSE(win::GetControlFont(control).has_value()) << "the holder released it when it went";
    });
}

TEST(ScaledControlFont, NoFontForWhatIsNoControlOrHasNoHeight)
{
    WithControl([](HWND dialog, HWND control) {
        ScaledControlFont holder;
        EXPECT_FALSE(holder.Set(nullptr, Face(u"Noto Sans", 400), 14));
        // The dialog has no control with this id, so there is nothing to set a font on.
        EXPECT_FALSE(holder.Set(win::GetDlgItem(dialog, 4242), Face(u"Noto Sans", 400), 14));
        EXPECT_FALSE(holder.Set(control, Face(u"Noto Sans", 400), 0));
        // None of the three refused calls may have touched the real control.
        EXPECT_FALSE(win::GetControlFont(control).has_value());
    });
    // A holder whose control went with its dialog releases nothing and does not fail.
    ScaledControlFont outlived;
    // The dialog has ended by the time WithControl returns, so the holder is left with the handle
    // of a control that is gone.
    WithControl([&](HWND, HWND control) { ASSERT_TRUE(outlived.Set(control, Face(u"Noto Sans", 400), 14)); });
    // The holder is released again when it goes out of scope, so a second release has to be
    // harmless too.
    outlived.Release();
}

}  // namespace
