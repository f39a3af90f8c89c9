#include "platform/net/http_session.h"

#include "platform/net/net_log.h"
#include "platform/net/url_codec.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace rothmel::net {
namespace {

constexpr long kMaxRedirects = 5;
// A file part is read whole into memory; a screenshot is far below this.
constexpr std::streamoff kMaxFilePartBytes = 64 << 20;

struct TransportState {
    std::mutex lock;
    HttpTransport transport;
};

TransportState& Transport()
{
    static TransportState state;
    return state;
}

CURL* Curl(void* handle) { return static_cast<CURL*>(handle); }

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using slist_t = std::unique_ptr<curl_slist, SlistDeleter>;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using url_t = std::unique_ptr<CURLU, UrlDeleter>;

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using mime_t = std::unique_ptr<curl_mime, MimeDeleter>;

std::string UrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string result(text);
    curl_free(text);
    return result;
}

// The scheme and host of an address, for the log: never its path or query.
std::string DescribeAddress(const std::string& address)
{
    url_t url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return "an address that cannot be parsed";
    return UrlPart(url.get(), CURLUPART_SCHEME) + "://" + UrlPart(url.get(), CURLUPART_HOST);
}

// Only https: leaves the program; anything else is refused before a connection is made.
bool IsHttpsAddress(const std::string& address)
{
    url_t url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return false;
    return UrlPart(url.get(), CURLUPART_SCHEME) == "https";
}

slist_t PostHeaders(bool urlEncoded)
{
    curl_slist* list = nullptr;
    for (const char* header : {"Accept: */*", "Accept-Language: ja-JP", "Connection: Keep-Alive",
                               "Cache-Control: no-cache", "Expect:"})
        list = curl_slist_append(list, header);
    if (urlEncoded) list = curl_slist_append(list, "Content-Type: application/x-www-form-urlencoded");
    return slist_t(list);
}

bool ReadFilePart(const std::string& path, std::vector<std::uint8_t>& data)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxFilePartBytes) return false;
    data.resize(static_cast<std::size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(data.data()), size));
}

// The multipart body: every file part first, then the form fields, in the caller's order.
mime_t BuildMultipart(CURL* curl, const HttpPostData& data)
{
    mime_t mime(curl_mime_init(curl));
    for (const HttpFileField& file : data.files) {
        std::vector<std::uint8_t> bytes;
        std::string fileName = file.fileName;
        if (!file.path.empty()) {
            fileName = std::string(FileBaseName(file.path));
            if (!ReadFilePart(file.path, bytes)) {
                NetLog("Web form: the file \"" + fileName + "\" cannot be read");
                return nullptr;
            }
        }
        const std::vector<std::uint8_t>& content = file.path.empty() ? file.data : bytes;
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_name(part, file.name.c_str());
        curl_mime_filename(part, fileName.c_str());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_data(part, reinterpret_cast<const char*>(content.data()), content.size());
    }
    for (const HttpFormField& field : data.form) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_name(part, field.name.c_str());
        curl_mime_data(part, field.value.data(), field.value.size());
    }
    return mime;
}

std::string UrlEncodedBody(const HttpPostData& data)
{
    std::string body;
    for (const HttpFormField& field : data.form) {
        if (!body.empty()) body += '&';
        body += UrlEncode(field.name) + "=" + UrlEncode(field.value);
    }
    return body;
}

} // namespace

struct HttpSessionCallbacks {
    static size_t Write(char* data, size_t size, size_t count, void* user)
    {
        auto* session = static_cast<HttpSession*>(user);
        const std::size_t bytes = size * count;
        if (session->headersOnly_) return 0;
        if (session->sink_) {
            if (!session->lengthTold_) {
                curl_off_t length = -1;
                curl_easy_getinfo(Curl(session->handle_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
                session->lengthTold_ = true;
                if (*session->onLength_) (*session->onLength_)(length);
            }
            return (*session->sink_)(std::span(reinterpret_cast<const std::uint8_t*>(data), bytes)) ? bytes : 0;
        }
        if (session->reply_.size() + bytes > GetHttpTransport().maxReplyBytes) return 0;
        session->reply_.append(data, bytes);
        return bytes;
    }

    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<HttpSession*>(user)->cancelled_ ? 1 : 0;
    }
};

void SetHttpTransport(HttpTransport transport)
{
    std::lock_guard guard(Transport().lock);
    Transport().transport = std::move(transport);
}

HttpTransport GetHttpTransport()
{
    std::lock_guard guard(Transport().lock);
    return Transport().transport;
}

std::string_view FileBaseName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

HttpSession::HttpSession()
{
    static std::once_flag initialised;
    static bool ready = false;
    std::call_once(initialised, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    if (ready) handle_ = curl_easy_init();
    if (!handle_) NetLog("Web client: the network library could not start");
}

HttpSession::~HttpSession()
{
    if (handle_) curl_easy_cleanup(Curl(handle_));
}

bool HttpSession::ResolveUrl(std::string_view url, std::string& resolved) const
{
    resolved = std::string(url);
    if (url.find("://") != std::string_view::npos || lastUrl_.empty()) return true;
    url_t base(curl_url());
    if (!base || curl_url_set(base.get(), CURLUPART_URL, lastUrl_.c_str(), 0) != CURLUE_OK ||
        curl_url_set(base.get(), CURLUPART_URL, resolved.c_str(), 0) != CURLUE_OK)
        return false;
    resolved = UrlPart(base.get(), CURLUPART_URL);
    return true;
}

bool HttpSession::Perform(const std::string& url, bool sendsBody)
{
    CURL* curl = Curl(handle_);
    if (!IsHttpsAddress(url)) {
        NetLog("Web request refused: only https: addresses are used, not " + DescribeAddress(url));
        return false;
    }
    const HttpTransport transport = GetHttpTransport();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!transport.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, transport.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, transport.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, transport.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpSessionCallbacks::Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpSessionCallbacks::Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (!sendsBody) curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);

    reply_.clear();
    readPosition_ = 0;
    hasReply_ = false;
    status_ = 0;
    lengthTold_ = false;
    lastUrl_ = url;
    const CURLcode result = curl_easy_perform(curl);
    // Ending at the first body bytes is how a headers-only exchange stops.
    if (result != CURLE_OK && !(headersOnly_ && result == CURLE_WRITE_ERROR)) {
        NetLog("Web request to " + DescribeAddress(url) + " failed: " + curl_easy_strerror(result));
        return false;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
    hasReply_ = true;
    return true;
}

bool HttpSession::OpenUrl(std::string_view url)
{
    if (!handle_) return false;
    curl_easy_reset(Curl(handle_));
    sink_ = nullptr;
    return Perform(std::string(url), false);
}

bool HttpSession::Download(std::string_view url, const std::function<void(std::int64_t)>& onLength,
                           const std::function<bool(std::span<const std::uint8_t>)>& sink)
{
    if (!handle_) return false;
    curl_easy_reset(Curl(handle_));
    onLength_ = &onLength;
    sink_ = &sink;
    const bool done = Perform(std::string(url), false);
    if (done && !lengthTold_ && onLength) onLength(0);
    sink_ = nullptr;
    onLength_ = nullptr;
    return done;
}

bool HttpSession::FetchLength(std::string_view url, std::int64_t& length)
{
    length = -1;
    if (!handle_) return false;
    curl_easy_reset(Curl(handle_));
    sink_ = nullptr;
    headersOnly_ = true;
    const bool done = Perform(std::string(url), false);
    headersOnly_ = false;
    curl_off_t announced = -1;
    if (done && curl_easy_getinfo(Curl(handle_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK)
        length = announced;
    return done;
}

bool HttpSession::Post(std::string_view url, const HttpPostData& data)
{
    std::string resolved;
    if (!handle_ || url.empty()) return false;
    if (!ResolveUrl(url, resolved)) {
        NetLog("Web form: the address cannot be resolved");
        return false;
    }
    CURL* curl = Curl(handle_);
    curl_easy_reset(curl);
    sink_ = nullptr;
    const bool multipart = !data.files.empty();
    mime_t mime;
    std::string body;
    if (multipart) {
        mime = BuildMultipart(curl, data);
        if (!mime) return false;
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
    } else {
        body = UrlEncodedBody(data);
        if (body.size() > kMaxUrlEncodedBody) {
            NetLog("Web form not sent: its encoded fields are longer than " + std::to_string(kMaxUrlEncodedBody) +
                   " characters");
            return false;
        }
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    }
    const slist_t headers = PostHeaders(!multipart);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    return Perform(resolved, true);
}

bool HttpSession::Read(std::span<char> buffer, std::size_t* bytesRead)
{
    if (!hasReply_) return false;
    const std::size_t left = reply_.size() - readPosition_;
    const std::size_t count = std::min(left, buffer.size());
    if (!buffer.empty()) {
        std::memcpy(buffer.data(), reply_.data() + readPosition_, count);
        readPosition_ += count;
    }
    if (bytesRead) *bytesRead = buffer.empty() ? left : count;
    return true;
}

} // namespace rothmel::net
