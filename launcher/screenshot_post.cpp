#include "launcher/screenshot_post.h"

#include "app/dialog_timer.h"
#include "app/main_window.h"
#include "base/language_record.h"
#include "base/message_box_captions.h"
#include "base/trans_code.h"
#include "launcher/info_service.h"
#include "launcher/page_templates.h"
#include "launcher/reply_tokens.h"
#include "launcher/settings_page.h"
#include "platform/win/message_box.h"
#include "platform/win/utf16.h"

#include <algorithm>
#include <mutex>

namespace rothmel::launcher {
namespace {

constexpr std::uint32_t kConnectFailedText = 167;
constexpr std::uint32_t kUploadingText = 175;
constexpr std::uint32_t kEnterTitleText = 176;
constexpr std::uint32_t kConfirmText = 177;
constexpr std::uint32_t kNoSpoilerText = 178;
constexpr std::uint32_t kSpoilerText = 179;
constexpr WPARAM kTitleLimit = 140;
constexpr int kAcceptedCode = 100;
constexpr std::uint32_t kServiceCodePage = 932;

struct post_t {
    std::string rules;
    std::string path;  // UTF-8 host path of the screenshot
};

// The service writes its own texts in code page 932.
std::u16string ServiceText(const std::string& text) { return CodePageToWorkWide(kServiceCodePage, text.c_str()); }

void ShowBox(std::u16string_view text, std::uint32_t caption, UINT icon)
{
    win::MessageBox(mainWindow, text, SystemText(caption), MB_OK | icon);
}

void Init(HWND dialog, const post_t& post)
{
    win::SetDialogUserData(dialog, reinterpret_cast<LPARAM>(&post));
    win::SetDlgItemText(dialog, kPostNoteText, AnsiToWideWork(post.rules.c_str()));
    win::SendDlgItemMessage(dialog, kPostTitleEdit, win::EM_LIMITTEXT, kTitleLimit, 0);
    std::lock_guard guard(DialogTimerLock());
    StartDialogTimer(dialog);
}

void End(HWND dialog)
{
    StopDialogTimer(dialog);
    win::EndDialog(dialog, -1);
}

bool Confirmed(HWND dialog, const std::u16string& title)
{
    const bool spoiler = win::IsDlgButtonChecked(dialog, kPostSpoilerBox);
    const std::u16string text =
        title + u"\r\n" + SystemText(spoiler ? kSpoilerText : kNoSpoilerText) + u"\r\n" + SystemText(kConfirmText);
    return win::MessageBox(dialog, text, SystemText(kQuestionCaption), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

// The upload's answer: a code, a space and a message up to the line's end.
void ShowUploadResult(const std::string& reply)
{
    const std::size_t space = reply.find(' ');
    const std::string code = reply.substr(0, space);
    if (code.empty()) {
        ShowBox(u"Error", kErrorCaption, MB_ICONERROR);
        return;
    }
    std::string message = space == std::string::npos ? "" : reply.substr(space + 1);
    message.resize(std::min(message.find_first_of("\r\n"), message.size()));
    const int value = LeadingInteger(code);
    if (value == kAcceptedCode) ShowBox(ServiceText(message), kInformationCaption, MB_ICONINFORMATION);
    else if (value > kAcceptedCode) ShowBox(ServiceText(message), kErrorCaption, MB_ICONERROR);
    else ShowBox(SystemText(kConnectFailedText), kErrorCaption, MB_ICONERROR);
}

void Send(HWND dialog)
{
    const post_t& post = *reinterpret_cast<const post_t*>(win::GetDialogUserData(dialog));
    if (win::GetDlgItemText(dialog, kPostTitleEdit).empty()) {
        win::MessageBox(dialog, SystemText(kEnterTitleText), SystemText(kInformationCaption), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Confirmed(dialog, win::GetDlgItemText(dialog, kPostTitleEdit))) return;
    win::EnableDlgItem(dialog, kPostTitleLabel, false);
    win::EnableDlgItem(dialog, kPostTitleEdit, false);
    win::SetDlgItemText(dialog, kPostNoteText, SystemText(kUploadingText));
    net::HttpPostData form;
    form.form.push_back({"comment", WideToAnsiWork(win::GetDlgItemText(dialog, kPostTitleEdit).c_str())});
    form.form.push_back({"secret", win::IsDlgButtonChecked(dialog, kPostSpoilerBox) ? "1" : "0"});
    form.files.push_back({"ss", post.path, {}, {}});
    std::string reply;
    UploadToGameServer(form, reply);
    End(dialog);
    ShowUploadResult(reply);
}

} // namespace

LRESULT ScreenshotPostDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case win::WM_INITDIALOG: Init(dialog, *reinterpret_cast<const post_t*>(lParam)); return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kPostSendButton: case IDOK: Send(dialog); break;
        case IDCANCEL: End(dialog); break;
        default: break;
        }
        return 1;
    case WM_CLOSE: End(dialog); return 1;
    default: return 0;
    }
}

void PostScreenshot(const std::u16string& path)
{
    post_t post{{}, win::Utf8FromUtf16(path)};
    if (!RequestGameServer(std::string("../ss_regulation.php"), "", post.rules)) {
        ShowBox(SystemText(kConnectFailedText), kErrorCaption, MB_ICONERROR);
        return;
    }
    if (!post.rules.starts_with('*')) {
        ShowBox(ServiceText(post.rules), kErrorCaption, MB_ICONERROR);
        return;
    }
    win::DialogBoxParam(ScreenshotPostTemplate(GetLocalizeInfo().resourceSet), mainWindow, ScreenshotPostDialogProc,
                        reinterpret_cast<LPARAM>(&post));
}

} // namespace rothmel::launcher
