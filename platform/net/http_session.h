// One exchange with a web service over HTTPS: a GET by address, or a POST of a form (URL-encoded,
// or multipart with file parts first), then reading the reply. Only https: addresses are
// accepted, peers and host names are verified, redirects may lead to https: only, and every
// exchange has a connect and a total time limit. The HTTP status is not examined: what a reply
// means is the caller's business.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rothmel::net {

struct HttpFormField {
    std::string name;
    std::string value;
};

// A file part: the bytes of `path` (a host path, read when the request is sent) or, with an empty
// path, `data` under the name `fileName`. A path is sent under its base name only.
struct HttpFileField {
    std::string name;
    std::string path;
    std::vector<std::uint8_t> data;
    std::string fileName;
};

struct HttpPostData {
    std::vector<HttpFormField> form;
    std::vector<HttpFileField> files;
};

// How exchanges reach the network. `caFile` empty trusts the system's authorities; otherwise
// only the authority in that PEM file (tests use a throwaway one).
struct HttpTransport {
    std::string caFile;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 20000;
    std::size_t maxReplyBytes = 1 << 20;
};
void SetHttpTransport(HttpTransport transport);
HttpTransport GetHttpTransport();

// Longest URL-encoded body a POST sends.
inline constexpr std::size_t kMaxUrlEncodedBody = 2083;

// The base name of a host path: what follows its last '/' or '\'.
std::string_view FileBaseName(std::string_view path);

class HttpSession {
public:
    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // False when the client library could not start: every operation then fails.
    bool IsOpen() const { return handle_ != nullptr; }

    // GET: true when a reply (of any status) came.
    bool OpenUrl(std::string_view url);
    // POST: `url` is a full address, or a path relative to the last address of this session.
    bool Post(std::string_view url, const HttpPostData& data);
    // GET streamed to `sink` (false from it cancels); `onLength` hears the Content-Length, or
    // -1 when the reply gives none, before the first bytes.
    bool Download(std::string_view url, const std::function<void(std::int64_t length)>& onLength,
                  const std::function<bool(std::span<const std::uint8_t>)>& sink);
    // GET that ends once the headers are in: `length` is the Content-Length, or -1 when the
    // reply gives none.
    bool FetchLength(std::string_view url, std::int64_t& length);

    // Copies what is left of the reply into `buffer`, as much as fits (a longer reply is cut at
    // the buffer's end; the next read goes on from there). An empty buffer only measures what is
    // left. False before a reply came.
    bool Read(std::span<char> buffer, std::size_t* bytesRead);

    // The status of the last reply (0 before one came).
    long Status() const { return status_; }

    // May be called from another thread: the running exchange ends at once and fails.
    void Cancel() { cancelled_ = true; }

private:
    bool Perform(const std::string& url, bool sendsBody);
    bool ResolveUrl(std::string_view url, std::string& resolved) const;

    void* handle_ = nullptr;
    std::string lastUrl_;
    std::string reply_;
    std::size_t readPosition_ = 0;
    bool hasReply_ = false;
    long status_ = 0;
    std::atomic<bool> cancelled_{false};
    const std::function<void(std::int64_t)>* onLength_ = nullptr;
    const std::function<bool(std::span<const std::uint8_t>)>* sink_ = nullptr;
    bool lengthTold_ = false;
    bool headersOnly_ = false;

    friend struct HttpSessionCallbacks;
};

} // namespace rothmel::net
