/*
 * Finds the manual for the session's language, checks that it exists and hands it to the desktop,
 * telling the player which of these steps failed.
 */
#include "app/manual.h"

#include <filesystem>
#include <system_error>

#include "app/platform_services.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/language_record.h"
#include "base/localized_path.h"
#include "platform/fs.h"
#include "platform/win/message_box.h"
#include "platform/win/shell_open.h"
#include "platform/win/utf16.h"

namespace rothmel::app {

namespace {

bool IsFile(const std::u16string& hostPath)
{
    std::error_code error;
    // The error_code form does not throw, so a path that cannot be examined counts as no file.
    return !hostPath.empty() && std::filesystem::is_regular_file(win::Utf8FromUtf16(hostPath), error);
}

void TellPlayer(HWND owner, const std::u16string& hostPath, bool missing)
{
    // Resource sets other than 1 get the English text, the Chinese ones included.
    const bool japanese = GetLocalizeInfo().resourceSet == 1;
    std::u16string text = missing ? (japanese ? u"マニュアルが見つかりません。" : u"The manual is missing.")
                                  : (japanese ? u"マニュアルを開けませんでした。" : u"The manual could not be opened.");
    text += u"\n" + hostPath;
    DebugPrintf("Manual: %s: %s", missing ? "missing" : "no viewer started", win::Utf8FromUtf16(hostPath).c_str());
    win::MessageBox(owner, text, GetProductTitle(), MB_OK | MB_ICONWARNING);
}

}  // namespace

bool OpenManual(HWND owner)
{
    const std::u16string path = LocalizedHostPath(CreateFileName(3, u"manual.pdf"));
    // Checked before opening, so that a missing file and a viewer that did not start get different
    // messages.
    if (!IsFile(path)) {
        TellPlayer(owner, path, true);
        return false;
    }
    if (win::ShellOpen(path)) return true;
    TellPlayer(owner, path, false);
    return false;
}

}  // namespace rothmel::app
