// The dialog timer trims the work buffers while dialogs run their own loops.
#include "app/dialog_timer.h"

#include <gtest/gtest.h>

#include "platform/win/dialog/dialog.h"

namespace {

namespace win = rothmel::win;

// The hooks below use these two in place of real trimming and real time. The clock counts seconds,
// while the dialog timers are advanced in milliseconds.
int trims = 0;
double now = 0.0;

LRESULT TwoDialogsProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != win::WM_INITDIALOG)
        return 0;
    // The timers are started with the dialog timer lock held.
    std::lock_guard guard(DialogTimerLock());
    EXPECT_EQ(StartDialogTimer(dialog), 1);
    EXPECT_EQ(StartDialogTimer(dialog), 1) << "a second start keeps the one timer";
    return 1;
}

TEST(DialogTimer, OneTimerPerDialogAndOneTrimPerTenthOfASecond)
{
    win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
    SetDialogTimerHooks([] { ++trims; }, [] { return now; });
    int trimsWhileOpen = -1;
    int trimsAfterInner = -1;
    win::dialog_template_t empty;
    // The outer dialog's answer queues the inner one's and then opens it, so both dialogs and
    // their timers are alive during the steps.
    win::PushDialogAnswer([&](HWND outer) {
        win::PushDialogAnswer([&](HWND inner) {
            // Both dialogs' timers fire every 100 ms; the clock moves 50 ms per step.
            for (int step = 0; step < 10; ++step) {
                // Ten steps of 0.05 s make 0.5 s, in which each of the two timers can fire five
                // times. The clock moves first, so a timer firing in this step sees the new time.
                now += 0.05;
                win::AdvanceDialogTimers(50);
            }
            trimsWhileOpen = trims;
            StopDialogTimer(inner);
            trimsAfterInner = trims;
        });
        win::DialogBoxParam(empty, outer, TwoDialogsProc, 0);
        StopDialogTimer(outer);
    });
    win::DialogBoxParam(empty, nullptr, TwoDialogsProc, 0);
    EXPECT_GE(trimsWhileOpen, 2);
    EXPECT_LE(trimsWhileOpen, 5) << "two timers firing 10 times over 0.5 s: at most one trim per 0.1 s";
    EXPECT_EQ(trimsAfterInner, trimsWhileOpen) << "another dialog still runs";
    EXPECT_EQ(trims, trimsWhileOpen + 1) << "the last one closing trims at once";
    // The hooks stay set after the test, so they are emptied here.
    SetDialogTimerHooks({}, {});
}

}  // namespace
