/*
 * Fills the network controls from the launcher settings and the account store, and runs the login
 * test for the page. Edits set accountChanged, which keeps a refresh from overwriting the fields
 * until they are stored or cleared. The test's callback leaves its result in outcome under
 * outcomeLock, and the page's timer has CheckLoginOutcome take it from there, so the callback
 * touches no window.
 */
#include "launcher/network_section.h"

#include <mutex>
#include <optional>
#include <vector>

#include "app/shell_identity.h"
#include "base/message_box_captions.h"
#include "base/message_table.h"
#include "base/trans_code.h"
#include "launcher/account_store.h"
#include "launcher/login_test.h"
#include "launcher/settings_page.h"
#include "platform/win/message_box.h"

namespace rothmel::launcher {

namespace {

constexpr std::uint32_t kConnectionFailedText = 167;
constexpr std::uint32_t kLoginSucceededText = 168;
constexpr std::uint32_t kLoggingInText = 169;
constexpr std::uint32_t kLoginTestText = 170;
constexpr std::uint32_t kClearQuestion = 166;
constexpr UINT kOutcomePeriod = 100;

bool accountChanged = false;
// The outcome the test's thread leaves for the page.
std::mutex outcomeLock;
std::optional<LoginOutcome> outcome;

// Cuts at the limit that RefreshNetworkControls also sets on the edit fields, counted in UTF-16
// units.
std::u16string FieldText(HWND page, int id) { return win::GetDlgItemText(page, id).substr(0, kAccountNameMaxLength); }

void ShowOutcome(HWND page, const LoginOutcome& result)
{
    const std::u16string error = GetLocalTextOrEmpty(SystemMessages(), kErrorCaption);
    if (!result.connected) {
        win::MessageBox(page, SystemText(kConnectionFailedText), error, MB_OK);
        return;
    }
    // The reply's message is read as code page 932, whatever the system's own code page is. Reply
    // code 100 gets the success caption; another code shows its message under the error caption.
    const std::u16string message = CodePageToWorkWide(932, result.reply.message.c_str());
    win::MessageBox(page, message, result.reply.code == 100 ? SystemText(kLoginSucceededText) : error, MB_OK);
}

// The secret store is asked only while network use is on, and a home that never stored an
// account has nothing to decode.
void ShowStoredAccount(HWND page)
{
    const std::vector<std::uint8_t> stored = StoredAccountData();
    if (stored.empty()) return;
    // Data that cannot be decoded leaves both fields as they are.
    if (const auto account = DecodeAccountData(stored)) {
        win::SetDlgItemText(page, kUserNameEdit, AnsiToWorkWide(account->user));
        win::SetDlgItemText(page, kPasswordEdit, AnsiToWorkWide(account->password));
    }
}

}  // namespace

void RefreshNetworkControls(HWND page)
{
    const auto& settings = app::LauncherSettings();
    const bool network = settings.connectNetwork != 0;
    win::CheckDlgButton(page, kNetworkBox, network);
    win::CheckDlgButton(page, kAutoUpdateBox, settings.autoUpdate != 0);
    for (int id : {kAutoUpdateBox, 1289, 1291, kUserNameEdit, kPasswordEdit, kClearAccountButton, kLoginTestButton})
        win::EnableDlgItem(page, id, network);
    win::SendDlgItemMessage(page, kUserNameEdit, win::EM_LIMITTEXT, kAccountNameMaxLength, 0);
    win::SendDlgItemMessage(page, kPasswordEdit, win::EM_LIMITTEXT, kAccountNameMaxLength, 0);
    if (network && !accountChanged) ShowStoredAccount(page);
    win::SetDlgItemText(page, kLoginTestButton, SystemText(LoginTestRunning() ? kLoggingInText : kLoginTestText));
}

void AccountFieldsChanged()
{
    accountChanged = true;
    ClearLoggedIn();
}

void StoreAccountFields(HWND page)
{
    if (!accountChanged) return;
    // Cleared before storing, so a later call stores nothing unless a field was edited in between.
    accountChanged = false;
    AccountFields fields;
    fields.user = WideToAnsiWork(FieldText(page, kUserNameEdit).c_str());
    fields.password = WideToAnsiWork(FieldText(page, kPasswordEdit).c_str());
    StoreAccount(fields);
}

void ClearAccount(HWND page)
{
    // The second button, No, is the default, so a stray Enter keeps the account.
    if (win::MessageBox(page, SystemText(kClearQuestion), SystemText(kQuestionCaption),
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    ClearStoredAccount();
    ClearLoggedIn();
    accountChanged = false;
    win::SetDlgItemText(page, kUserNameEdit, u"");
    win::SetDlgItemText(page, kPasswordEdit, u"");
}

void StartPageLoginTest(HWND page)
{
    // StartLoginTest is handed no account here, so freshly edited fields have to reach the store
    // before it runs.
    StoreAccountFields(page);
    const bool started = StartLoginTest([](const LoginOutcome& result) {
        std::lock_guard guard(outcomeLock);
        outcome = result;
    });
    // When no test starts, the button and the timer stay untouched.
    if (!started) return;
    win::EnableDlgItem(page, kLoginTestButton, false);
    win::SetDlgItemText(page, kLoginTestButton, SystemText(kLoggingInText));
    win::SetDialogTimer(page, kLoginOutcomeTimer, kOutcomePeriod);
}

void CheckLoginOutcome(HWND page)
{
    std::optional<LoginOutcome> result;
    {
        // The lock covers just the swap, so the message box below does not hold up the test's
        // thread. The swap also empties outcome, which keeps one result from being shown twice.
        std::lock_guard guard(outcomeLock);
        result.swap(outcome);
    }
    if (!result) return;
    // An open message box goes on dispatching messages, so the timer is stopped before it appears.
    win::KillDialogTimer(page, kLoginOutcomeTimer);
    CollectLoginPairs();
    ShowOutcome(page, *result);
    win::EnableDlgItem(page, kLoginTestButton, true);
    win::SetDlgItemText(page, kLoginTestButton, SystemText(kLoginTestText));
}

}  // namespace rothmel::launcher
