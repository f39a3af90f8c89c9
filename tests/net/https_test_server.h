// A small HTTPS server on 127.0.0.1 for the web client's tests: its own thread, a certificate
// issued by a throwaway authority made at test start, answers per path, and a record of every
// request it read.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rothmel::nettest {

// A certificate authority made for one test run; it issues server certificates for names and
// addresses, and writes its own certificate for the client to trust.
class TestAuthority {
public:
    TestAuthority();
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    // A PEM certificate and key for a server known by `subjectAltNames` ("IP:127.0.0.1",
    // "DNS:localhost").
    struct Issued {
        std::string certificatePem;
        std::string keyPem;
    };
    Issued Issue(const std::string& subjectAltNames) const;
    // Writes the authority's certificate as a PEM file and returns its path.
    std::string WriteCertificate(const std::string& path) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
};

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct CannedReply {
    int status = 200;
    std::string body;
    std::string location;  // a redirect's target
    bool silent = false;   // read the request, never answer
    long announced = -1;   // a Content-Length other than the body's (a reply cut short)
    long stallAfter = -1;  // send the headers and this many body bytes, then nothing more
};

inline CannedReply Reply(int status, std::string body)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

inline CannedReply Redirect(std::string location)
{
    CannedReply reply = Reply(302, "");
    reply.location = std::move(location);
    return reply;
}

// Announces `announced` bytes, sends `body` and closes the connection.
inline CannedReply CutReply(std::string body, long announced)
{
    CannedReply reply = Reply(200, std::move(body));
    reply.announced = announced;
    return reply;
}

inline CannedReply StalledReply(std::string body, long sentBytes)
{
    CannedReply reply = Reply(200, std::move(body));
    reply.stallAfter = sentBytes;
    return reply;
}

inline CannedReply SilentReply()
{
    CannedReply reply;
    reply.silent = true;
    return reply;
}

class HttpsTestServer {
public:
    explicit HttpsTestServer(const TestAuthority::Issued& identity);
    ~HttpsTestServer();

    int Port() const { return port_; }
    std::string BaseUrl() const;  // "https://127.0.0.1:PORT/"

    // The reply for a path (without query); other paths get 404.
    void Answer(const std::string& path, CannedReply reply);
    std::vector<RecordedRequest> Requests() const;

private:
    void Serve();
    void Handle(int client);

    struct Tls;
    std::unique_ptr<Tls> tls_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::map<std::string, CannedReply> replies_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

} // namespace rothmel::nettest
