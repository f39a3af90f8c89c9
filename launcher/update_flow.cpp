#include "launcher/update_flow.h"

#include "app/platform_services.h"
#include "base/language_record.h"
#include "base/message_box_captions.h"
#include "base/trans_code.h"
#include "launcher/info_service.h"
#include "launcher/page_templates.h"
#include "launcher/settings_page.h"
#include "launcher/update_check.h"
#include "launcher/update_download.h"
#include "launcher/update_folder.h"
#include "launcher/update_reply.h"
#include "platform/fs.h"
#include "platform/win/message_box.h"
#include "platform/win/shell_open.h"

#include <cstdint>

namespace rothmel::launcher {
namespace {

constexpr std::uint32_t kFoundText = 150;
constexpr std::uint32_t kSwitchOffHint = 151;
constexpr std::uint32_t kTitleText = 152;
constexpr std::uint32_t kStopQuestion = 153;
constexpr std::uint32_t kDownloadFailedText = 154;
constexpr std::uint32_t kCreateFailedText = 155;
constexpr std::uint32_t kProgressText = 156;
constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressPeriod = 100;
// The finished bar stays this many timer rounds before the dialog ends.
constexpr int kFinishedRounds = 10;
constexpr LRESULT kDownloaded = 1;
constexpr LRESULT kNotDownloaded = 3;

struct progress_dialog_t {
    std::u16string title;
    UpdateDownload* download = nullptr;
    bool stopRequested = false;
    int finishedRounds = 0;
};

std::u16string WideFromAnsi(const std::string& text) { return AnsiToWideWork(text.c_str()); }
std::u16string Number(int value) { return NumberText(value); }

// Message 150 or 152: the name and the version with its letter.
std::u16string VersionText(std::uint32_t text, const UpdateOffer& offer)
{
    const char16_t letter[2] = {static_cast<char16_t>(RevisionLetter(offer.revision)), u'\0'};
    return FormatSystemValues(text, {WideFromAnsi(offer.name), Number(static_cast<std::uint16_t>(offer.major)),
                                     Number(static_cast<std::uint16_t>(offer.minor)), letter});
}

std::u16string ProgressText(const update_progress_t& progress)
{
    const int perMille = progress.PerMille();
    return FormatSystemValues(kProgressText,
                              {WideFromAnsi(progress.fileName), WideFromAnsi(FormatByteSizeUnsigned(progress.fileReceived)),
                               WideFromAnsi(FormatByteSizeUnsigned(progress.fileSize)), Number(perMille / 10),
                               Number(perMille % 10)});
}

void ShowError(HWND owner, std::u16string_view text)
{
    win::MessageBox(owner, text, SystemText(kErrorCaption), MB_OK | MB_ICONERROR);
}

void ShowSwitchOffHint(HWND owner)
{
    win::MessageBox(owner, SystemText(kSwitchOffHint), SystemText(kInformationCaption), MB_OK | MB_ICONINFORMATION);
}

void ReportFailure(HWND dialog, const update_progress_t& progress)
{
    if (progress.failure == update_failure_t::address)
        ShowError(dialog, FormatSystemText(kDownloadFailedText, WideFromAnsi(progress.failedAt)));
    else if (progress.failure == update_failure_t::local)
        ShowError(dialog, FormatSystemText(kCreateFailedText, WideFromAnsi(progress.failedAt)));
}

void Tick(HWND dialog, progress_dialog_t& state)
{
    const update_progress_t progress = state.download->Progress();
    if (!progress.fileName.empty()) win::SetDlgItemText(dialog, kUpdateStatusText, ProgressText(progress));
    win::SetSliderPos(dialog, kUpdateProgressBar, progress.PerMille());
    if (!progress.finished) return;
    // Nothing is left to stop.
    win::EnableDlgItem(dialog, IDCANCEL, false);
    if (state.stopRequested || progress.cancelled || progress.failure != update_failure_t::none) {
        win::KillDialogTimer(dialog, kProgressTimer);
        if (!state.stopRequested) ReportFailure(dialog, progress);
        win::EndDialog(dialog, kNotDownloaded);
    } else if (++state.finishedRounds >= kFinishedRounds) {
        win::KillDialogTimer(dialog, kProgressTimer);
        win::EndDialog(dialog, kDownloaded);
    }
}

void AskToStop(HWND dialog, progress_dialog_t& state)
{
    if (state.stopRequested ||
        win::MessageBox(dialog, SystemText(kStopQuestion), SystemText(kQuestionCaption),
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    ShowSwitchOffHint(dialog);
    state.stopRequested = true;
    state.download->Cancel();
}

progress_dialog_t* State(HWND dialog) { return reinterpret_cast<progress_dialog_t*>(win::GetDialogUserData(dialog)); }

bool AskConsent(HWND owner, const UpdateOffer& offer)
{
    if (win::MessageBox(owner, VersionText(kFoundText, offer), SystemText(kQuestionCaption),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        return true;
    ShowSwitchOffHint(owner);
    return false;
}

} // namespace

LRESULT UpdateProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case win::WM_INITDIALOG: {
        auto* state = reinterpret_cast<progress_dialog_t*>(lParam);
        win::SetDialogUserData(dialog, lParam);
        if (!state->title.empty()) win::SetDialogTitle(dialog, state->title);
        win::SetSliderRange(dialog, kUpdateProgressBar, 0, 1000);
        win::SetSliderPos(dialog, kUpdateProgressBar, 0);
        state->download->Start();
        win::SetDialogTimer(dialog, kProgressTimer, kProgressPeriod);
        return 1;
    }
    case WM_TIMER:
        if (wParam == kProgressTimer) Tick(dialog, *State(dialog));
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) AskToStop(dialog, *State(dialog));
        return 1;
    case WM_CLOSE: AskToStop(dialog, *State(dialog)); return 1;
    default: return 0;
    }
}

bool RunUpdateCheck(HWND owner)
{
    CleanUpdateFolder();
    std::string reply;
    {
        net::HttpSession session;
        if (!IsUpdateAvailable(session, reply)) return false;
    }
    const UpdateOffer offer = ParseUpdateOffer(reply);
    if (!AskConsent(owner, offer)) return false;
    const std::optional<std::filesystem::path> folder = UpdateFolder();
    if (!folder) {
        ShowError(owner, FormatSystemText(kCreateFailedText, platform::FromHostPath(kProductKey)));
        return false;
    }
    UpdateDownload download(offer.files, *folder);
    progress_dialog_t state{VersionText(kTitleText, offer), &download};
    const LRESULT result = win::DialogBoxParam(UpdateProgressTemplate(GetLocalizeInfo().resourceSet), owner,
                                               UpdateProgressDialogProc, reinterpret_cast<LPARAM>(&state));
    if (result != kDownloaded) {
        download.Cancel();
        download.Join();
        if (state.stopRequested) CleanFolderFiles(*folder);
        return false;
    }
    download.Join();
    win::ShellOpen(platform::FromHostPath(folder->string()));
    return true;
}

} // namespace rothmel::launcher
