/*
 * Builds the start-up and error boxes and turns their answers into the codes that callers test. A
 * box is filled in as plain data and handed to win::ShowMessageBox; in the safety and graphics
 * checks, 2 means that the program should end. For support, the report travels by clipboard while
 * a mail opens beside it.
 */
#include "app/startup_dialogs.h"

#include "app/main_menu.h"
#include "app/manual.h"
#include "app/platform_services.h"
#include "app/shell_identity.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/language_record.h"
#include "base/localized_path.h"
#include "base/registry_settings.h"
#include "platform/format.h"
#include "platform/win/clipboard.h"
#include "platform/win/shell_open.h"
#include "platform/win/utf16.h"

using namespace rothmel;

namespace {

// Mnemonic markers of the dialog texts: the box buttons have no mnemonics.
std::u16string Label(std::u16string_view text)
{
    // Each ampersand is dropped, so "E&xit" becomes "Exit"; a doubled one would vanish as well.
    std::u16string out;
    for (char16_t c : text)
        if (c != u'&') out += c;
    return out;
}

win::box_button_t Button(int id, std::u16string_view text, bool isDefault = false, bool isEscape = false)
{
    return win::box_button_t{id, Label(text), isDefault, isEscape};
}

// UTF-16 text of a file's bytes (little-endian), skipping nothing: the byte-order mark stays.
std::u16string Utf16Bytes(const std::uint8_t* data, std::uint32_t size)
{
    std::u16string out;
    // The low byte comes first, so FF FE gives U+FEFF. An odd last byte is ignored: five bytes
    // give two characters.
    for (std::uint32_t i = 0; i + 1 < size; i += 2) out += char16_t(data[i] | (data[i + 1] << 8));
    return out;
}

std::u16string LoadUtf16(const std::u16string& path)
{
    // An empty path, a file that cannot be loaded and an empty file all give empty text, so
    // callers cannot tell them apart.
    if (path.empty()) return {};
    FileBuffer file = LoadFileBuffer(path);
    return file.buffer ? Utf16Bytes(file.buffer.get(), file.size) : std::u16string();
}

// A mail field as UTF-8 escaped for the address; characters beyond the basic plane stay whole.
std::u16string MailField(const std::u16string& text)
{
    // The text passes through UTF-8 because percent escapes stand for single bytes.
    return win::Utf16FromUtf8(win::PercentEncoded(win::Utf8FromUtf16(text)));
}

}  // namespace

win::message_box_t SafetyDialogBox()
{
    std::u16string notice = LoadUtf16(CreateFileName(3, u"emergency.txt"));
    // Utf16Bytes keeps the byte-order mark, which must not show in the box. The empty test has to
    // precede front().
    if (!notice.empty() && notice.front() == u'\uFEFF') notice.erase(0, 1);
    win::message_box_t box;
    box.caption = GetProductTitle();
    box.text = notice;
    box.icon = win::box_icon_t::information;
    // The labels follow the session's dialog language: index 1 is Japanese, the others English.
    const bool japanese = GetLocalizeInfo().resourceSet == 1;
    box.buttons = {Button(idSafetyStart, japanese ? u"ゲームを起動する(&G)" : u"Start the &game", true),
                   Button(idSafetyQuit, japanese ? u"デスクトップに戻る(&X)" : u"E&xit to the desktop", false, true),
                   Button(idSafetyManual, japanese ? u"マニュアルの表示(&M)" : u"Show the &manual"),
                   Button(idSafetySupport, japanese ? u"サポートにメールを送る(&S)" : u"&Send a mail to support")};
    return box;
}

// Returns 1 to start the game and 2 to end. Support and manual leave only the switch, so the box
// is built and shown again. Starting clears SafetyQuit; leaving keeps it, and the box returns at
// the next start.
int SafetyDialogProc()
{
    for (;;) {
        switch (win::ShowMessageBox(SafetyDialogBox())) {
        case idSafetyStart:
        case IDOK: WriteRegistryDword(0, u"main", u"SafetyQuit"); return 1;
        case idSafetySupport: SendSupportMail(nullptr); break;
        case idSafetyManual: app::OpenManual(nullptr); break;
        default: return 2;  // "return to the desktop", Esc, or a box that could not be shown
        }
    }
}

graphics_check_hooks_t& GraphicsCheckHooks()
{
    static graphics_check_hooks_t hooks;
    return hooks;
}

bool CheckGraphicsRequirement()
{
    const graphics_check_hooks_t& hooks = GraphicsCheckHooks();
    // Without a hook the check passes.
    if (!hooks.meets_requirement || hooks.meets_requirement()) return true;
    DebugPrintf("Warning: no OpenGL 3.3 core context can be made");
    // The player can go on despite the warning: only the answer 2 stops the start, and without a
    // dialog the log line is all that happens.
    return !hooks.warning_dialog || hooks.warning_dialog() != 2;
}

std::u16string VersionText()
{
    const AboutInfo about = GetAboutInfo();
    // Build 0 adds no letter here, while the log header prints a blank. Version 1, 5 with build 3
    // reads "Ver.1.05c".
    const std::u16string build = about.build ? std::u16string(1, char16_t(0x60 + about.build)) : std::u16string();
    return rothmel::platform::format(u"%s Ver.%d.%02d%s\r\n%s", about.title.c_str(), int(about.major), int(about.minor),
                            build.c_str(), about.legalNotice.c_str());
}

void ShowVersionDialog(HWND owner)
{
    win::message_box_t box;
    box.owner = owner;
    box.caption = SubstituteText(app::SystemText(216), {GetProductTitle()});
    box.text = VersionText();
    box.icon = win::box_icon_t::information;
    // The one button is both default and escape, so either key closes the box.
    box.buttons = {Button(IDOK, u"OK", true, true)};
    win::ShowMessageBox(box);
}

win::message_box_t ScreenSwitchErrorBox(LPARAM failedToWindowed)
{
    win::message_box_t box;
    box.caption = GetProductTitle();
    box.icon = win::box_icon_t::error;
    // Nonzero means the change to a window failed. Zero means the change to full screen failed,
    // and that text also advises choosing another resolution in the launch settings.
    if (failedToWindowed)
        box.text = u"ウィンドウモードへの切り替えに失敗しました。\n未対応の解像度である可能性があります。";
    else
        box.text = u"フルスクリーンモードへの切り替えに失敗しました。\n未対応の解像度である可能性があります。\n"
                   u"起動設定で解像度を選び直してください。";
    box.buttons = {Button(idSwitchResume, u"解像度を切り替えずに、ゲームを再開", true, true),
                   Button(idSwitchQuit, u"ゲームを終了")};
    return box;
}

int ShowScreenSwitchErrorDialog(LPARAM failedToWindowed)
{
    int answer = win::ShowMessageBox(ScreenSwitchErrorBox(failedToWindowed));
    // Resume becomes 1 and quit becomes IDNO; any other result passes through unchanged.
    if (answer == idSwitchResume) return 1;
    if (answer == idSwitchQuit) return IDNO;
    return answer;
}

std::u16string SupportReportText(const std::u16string& logPath, const std::u16string& supportPath)
{
    // The log comes first; a part that cannot be loaded adds nothing.
    return LoadUtf16(logPath) + LoadUtf16(supportPath);
}

void SendSupportMail(HWND)
{
    // The clipboard is filled before the mail opens, so the report is ready to paste.
    win::SetClipboardText(SupportReportText(GetLogFilePath(), CreateFileName(3, u"support.txt")));
    std::u16string subject = GetProductTitle() + app::SystemText(159);
    std::u16string body = app::SystemText(149);
    win::ShellOpen(u"mailto:support@quillfenworks.example?subject=" + MailField(subject) +
                   u"&body=" + MailField(body));
}
