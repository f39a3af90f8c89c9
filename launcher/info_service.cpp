/*
 * Builds the query that identifies the program and sends it to the configured service, either with
 * a GET or with a form POST. Both public request functions take the same path: clear the reply,
 * check MayRequest, build the address with PageUrl, send, then let TakeReply bring back a bounded
 * reply. Nothing is kept between calls, as each call has its own session.
 */
#include "launcher/info_service.h"

#include "app/platform_services.h"
#include "base/language_record.h"
#include "base/trans_code.h"
#include "launcher/account_data.h"
#include "launcher/account_store.h"
#include "launcher/online_settings.h"
#include "platform/net/url_codec.h"

#include <cstdio>

namespace rothmel::launcher {
namespace {

constexpr const char* kServiceName = "Information service";

std::string EncodingName(const InfoEncoding& encoding)
{
    // A given name wins over the `utf8` flag; with neither, the empty result makes BuildInfoQuery
    // leave the parameter out.
    if (!encoding.name.empty()) return encoding.name;
    return encoding.utf8 ? "utf-8" : "";
}

bool MayRequest()
{
    return NetworkUseAllowed() && AddressConfigured(OnlineAddresses().infoService, kServiceName) &&
           !StoredAccountData().empty();
}

std::string PageUrl(const std::optional<std::string>& page, const InfoEncoding& encoding)
{
    std::string url = OnlineAddresses().infoService;
    if (page) url += std::string(kProductKey) + "/" + *page;
    // The separator is chosen after the page is appended, so a '?' in either the configured
    // address or the page name makes the query continue with '&'.
    url += url.find('?') == std::string::npos ? '?' : '&';
    return url + BuildInfoQuery(true, encoding);
}

// The reply as the callers take it: cut at `limit` bytes, empty when nothing came.
bool TakeReply(net::HttpSession& session, std::size_t limit, std::string& reply)
{
    // The string is sized first to give Read its room, then cut to the count received; without the
    // cut a short reply would keep trailing zero bytes.
    reply.assign(limit, '\0');
    std::size_t got = 0;
    if (!session.Read(reply, &got)) {
        reply.clear();
        return false;
    }
    reply.resize(got);
    return true;
}

// The Base64 of the account with its line breaks escaped: a raw CR LF would end the request line.
std::string QueryBase64(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (char c : net::EncodeBase64(bytes, true)) {
        if (c == '\r') text += "%0D";
        else if (c == '\n') text += "%0A";
        else text += c;
    }
    return text;
}

} // namespace

std::string BuildInfoQuery(bool includeAccount, const InfoEncoding& encoding)
{
    unsigned major = 0, minor = 0, revision = 0;
    if (const VS_FIXEDFILEINFO* version = GetProgramVersion()) {
        // Each 32-bit half packs two 16-bit numbers: 0x00020001 gives major 2 and minor 1. Without
        // version data the zeros are sent.
        major = version->dwProductVersionMS >> 16;
        minor = version->dwProductVersionMS & 0xFFFF;
        revision = version->dwProductVersionLS >> 16;
    }
    char head[160];
    std::snprintf(head, sizeof head, "product=%s&type=release&major=%u&minor=%u&revision=%u", kProductKey, major,
                  minor, revision);
    std::string query = head;
    const std::u16string& tag = GetLocalizeInfo().tag;
    if (!tag.empty()) query += std::string("&locale=") + WideToAnsiWork(tag.c_str());
    if (const std::string name = EncodingName(encoding); !name.empty()) query += "&encoding=" + name;
    if (includeAccount) {
        const std::vector<std::uint8_t> account = StoredAccountData();
        if (!AccountPayload(account).empty()) query += "&account=" + QueryBase64(AccountPayload(account));
    }
    return query;
}

bool RequestGameServer(const std::optional<std::string>& page, const std::string& extraQuery, std::string& reply,
                       const InfoEncoding& encoding)
{
    reply.clear();
    if (!MayRequest()) return false;
    std::string url = PageUrl(page, encoding);
    if (!extraQuery.empty()) url += "&" + extraQuery;
    net::HttpSession session;
    return session.OpenUrl(url) && TakeReply(session, kInfoReplyMaxBytes, reply);
}

bool UploadToGameServer(const net::HttpPostData& form, std::string& reply, const InfoEncoding& encoding)
{
    reply.clear();
    if (!MayRequest()) return false;
    net::HttpSession session;
    // The ".." steps back out of the product folder that PageUrl puts in front, so the upload page
    // is looked up beside that folder.
    return session.Post(PageUrl(std::string("../ss_upload.php"), encoding), form) &&
           TakeReply(session, kUploadReplyMaxBytes, reply);
}

} // namespace rothmel::launcher
