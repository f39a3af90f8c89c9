// While a dialog runs its own loop the frame loop does not trim the text work buffers; a timer
// on each open dialog does, at most once per 0.1 s however many dialogs are open.
#pragma once
#include <functional>
#include <mutex>

#include "platform/win/win_types.h"

// The caller of Start holds DialogTimerLock() around the call. Nonzero on success (also when
// the dialog has its timer already).
int StartDialogTimer(HWND dialog);
// Stops the dialog's timer; once none is left, trims at once.
void StopDialogTimer(HWND dialog);
std::recursive_mutex& DialogTimerLock();

// Tests: what trims and the clock in seconds (defaults: the work buffers' refresh and the
// program's elapsed time).
void SetDialogTimerHooks(std::function<void()> trim, std::function<double()> now);
