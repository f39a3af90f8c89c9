// The shell's own dialogs, shown as message boxes with their buttons: the safety notice after an
// unclean end, the version information, the error after a failed screen-mode switch; the
// graphics check; and the support mail.
#pragma once
#include <functional>
#include <string>

#include "platform/win/message_box.h"
#include "platform/win/win_types.h"

// Button ids of the dialogs.
inline constexpr int idSafetyStart = 1430;
inline constexpr int idSafetyQuit = 1431;
inline constexpr int idSafetyManual = 41028;
inline constexpr int idSafetySupport = 1266;
inline constexpr int idSwitchResume = 1434;
inline constexpr int idSwitchQuit = 1435;

rothmel::win::message_box_t SafetyDialogBox();
// 1 to start the game ("start" also clears SafetyQuit), 2 to end the program. The manual and
// support-mail buttons act and show the notice again.
int SafetyDialogProc();
// What the graphics check asks, filled at start-up by the graphics and the launcher; unset, the
// graphics suffice and no warning shows.
struct graphics_check_hooks_t {
    std::function<bool()> meets_requirement;  // the machine's graphics can run the device
    std::function<int()> warning_dialog;      // 1 plays on, 2 ends the program
};
graphics_check_hooks_t& GraphicsCheckHooks();
// True to go on starting: the graphics meet the device's requirement, or the player chose to
// play anyway after the warning.
bool CheckGraphicsRequirement();
void ShowVersionDialog(HWND owner);
std::u16string VersionText();
// failedToWindowed: 1 when the failed switch was to windowed mode. 1 to resume, 7 to end.
rothmel::win::message_box_t ScreenSwitchErrorBox(LPARAM failedToWindowed);
int ShowScreenSwitchErrorDialog(LPARAM failedToWindowed);
void SendSupportMail(HWND owner);
// The text that SendSupportMail puts on the clipboard: the log's UTF-16, then support.txt's.
std::u16string SupportReportText(const std::u16string& logPath, const std::u16string& supportPath);
