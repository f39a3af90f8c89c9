/*
 * Gathers the settings into an information_source_t, turns that into one address and gives the web
 * view its address, folder, zoom and callbacks, all when the page is initialised.
 * InformationPageAddress works from the struct alone, so the choice between service and local page
 * depends on no global state.
 */
#include "launcher/information_page.h"

#include "app/platform_services.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "launcher/info_service.h"
#include "launcher/online_settings.h"
#include "launcher/page_templates.h"
#include "platform/win/shell_open.h"
#include "platform/win/utf16.h"

namespace rothmel::launcher {

namespace {

// The folder the local page may move in: the program's doc folder, whatever language folder
// holds the page.
std::u16string DocumentFolder(const std::u16string& indexHostPath)
{
    // The last "/doc/" counts, and adding 4 keeps "/doc" without its closing slash:
    // "/g/doc/en/index.html" gives "/g/doc". Without such a folder the page's own folder is used.
    const std::size_t doc = indexHostPath.rfind(u"/doc/");
    if (doc != std::u16string::npos) return indexHostPath.substr(0, doc + 4);
    const std::size_t slash = indexHostPath.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : indexHostPath.substr(0, slash);
}

information_source_t CurrentSource()
{
    information_source_t source;
    source.networkUse = NetworkUseAllowed();
    // The root stays empty when network use is off or no address is configured, and an empty root
    // is what selects the local page.
    if (source.networkUse && AddressConfigured(OnlineAddresses().infoService, "information"))
        source.serviceRoot = OnlineAddresses().infoService;
    source.indexHostPath = LocalizedHostPath(CreateFileName(3, u"index.html"));
    // The account enters the query only with network use allowed.
    source.query = BuildInfoQuery(source.networkUse);
    source.title = GetProductTitle();
    return source;
}

void ShowPage(HWND page)
{
    const information_source_t source = CurrentSource();
    win::web_page_t web;
    web.address = InformationPageAddress(source);
    web.localFolder = DocumentFolder(source.indexHostPath);
    // 96 DPI is zoom 1, so 144 DPI gives 1.5.
    web.zoom = win::GetDialogDpi(page) / 96.0;
    web.openOutside = [](std::u16string_view address) { win::ShellOpen(address); };
    // The address is never logged: its query carries the account.
    web.titled = [](std::u16string_view title) {
        DebugPrintf("[Information] %s", win::Utf8FromUtf16(title).c_str());
    };
    web.failed = [](std::u16string_view error) {
        DebugPrintf("[Infomation Navigate error] %s", win::Utf8FromUtf16(error).c_str());
    };
    win::ShowDlgWebPage(page, kInformationView, std::move(web));
}

}  // namespace

std::u16string InformationPageAddress(const information_source_t& source)
{
    if (source.networkUse && !source.serviceRoot.empty())
        return win::Utf16FromUtf8(source.serviceRoot + "?" + source.query);
    // The title is escaped so that a space or '&' in it cannot break up the query.
    const std::string address = win::FileUrl(win::Utf8FromUtf16(source.indexHostPath)) + "?" + source.query +
                                "&title=" + win::PercentEncoded(win::Utf8FromUtf16(source.title));
    return win::Utf16FromUtf8(address);
}

LRESULT InformationPageProc(HWND page, UINT message, WPARAM, LPARAM)
{
    if (message != win::WM_INITDIALOG) return 0;
    ShowPage(page);
    return 1;
}

}  // namespace rothmel::launcher
