// The network controls of the launcher's settings page: network use, update checks, the stored
// account and the login test, whose outcome the page shows once the test's thread ends.
#pragma once
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

inline constexpr int kNetworkBox = 1287;
inline constexpr int kAutoUpdateBox = 1288;
inline constexpr int kUserNameEdit = 1290;
inline constexpr int kPasswordEdit = 1292;
inline constexpr int kClearAccountButton = 1293;
inline constexpr int kLoginTestButton = 1294;
// The page's timer that waits for the login test's outcome.
inline constexpr UINT_PTR kLoginOutcomeTimer = 3;

void RefreshNetworkControls(HWND page);
// The edit fields changed: the account is stored when the page closes or a test starts.
void AccountFieldsChanged();
void StoreAccountFields(HWND page);
void ClearAccount(HWND page);
void StartPageLoginTest(HWND page);
// Timer tick: shows the outcome once the test ended.
void CheckLoginOutcome(HWND page);

}  // namespace rothmel::launcher
