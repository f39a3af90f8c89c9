#include "net/https_test_server.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace rothmel::nettest {
namespace {

void Require(bool ok, const char* what)
{
    if (!ok) throw std::runtime_error(std::string("test server: ") + what);
}

std::string ToPem(int (*write)(BIO*, void*), void* object)
{
    BIO* bio = BIO_new(BIO_s_mem());
    write(bio, object);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

int WriteCertificatePem(BIO* bio, void* certificate) { return PEM_write_bio_X509(bio, static_cast<X509*>(certificate)); }

int WriteKeyPem(BIO* bio, void* key)
{
    return PEM_write_bio_PrivateKey(bio, static_cast<EVP_PKEY*>(key), nullptr, nullptr, 0, nullptr, nullptr);
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, "certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

X509* NewCertificate(EVP_PKEY* key, const char* commonName, long serial)
{
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                               -1, 0);
    return certificate;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool ParseHead(const std::string& head, RecordedRequest& request)
{
    const std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t space1 = first.find(' ');
    const std::size_t space2 = first.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos) return false;
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    std::size_t position = lineEnd + 2;
    while (position < head.size()) {
        const std::size_t end = head.find("\r\n", position);
        const std::string line = head.substr(position, end - position);
        position = end == std::string::npos ? head.size() : end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ') ++valueStart;
        request.headers[Lower(line.substr(0, colon))] = line.substr(valueStart);
    }
    return true;
}

} // namespace

struct TestAuthority::Keys {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
};

TestAuthority::TestAuthority() : keys_(std::make_unique<Keys>())
{
    keys_->key = EVP_EC_gen("P-256");
    Require(keys_->key != nullptr, "authority key");
    keys_->certificate = NewCertificate(keys_->key, "Throwaway test authority", 1);
    X509_set_issuer_name(keys_->certificate, X509_get_subject_name(keys_->certificate));
    AddExtension(keys_->certificate, keys_->certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(keys_->certificate, keys_->certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(keys_->certificate, keys_->certificate, NID_subject_key_identifier, "hash");
    Require(X509_sign(keys_->certificate, keys_->key, EVP_sha256()) > 0, "authority signature");
}

TestAuthority::~TestAuthority()
{
    X509_free(keys_->certificate);
    EVP_PKEY_free(keys_->key);
}

TestAuthority::Issued TestAuthority::Issue(const std::string& subjectAltNames) const
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    Require(key != nullptr, "server key");
    static long serial = 100;
    X509* certificate = NewCertificate(key, "test server", ++serial);
    X509_set_issuer_name(certificate, X509_get_subject_name(keys_->certificate));
    AddExtension(certificate, keys_->certificate, NID_basic_constraints, "CA:FALSE");
    AddExtension(certificate, keys_->certificate, NID_subject_alt_name, subjectAltNames.c_str());
    AddExtension(certificate, keys_->certificate, NID_ext_key_usage, "serverAuth");
    Require(X509_sign(certificate, keys_->key, EVP_sha256()) > 0, "server signature");
    Issued issued{ToPem(WriteCertificatePem, certificate), ToPem(WriteKeyPem, key)};
    X509_free(certificate);
    EVP_PKEY_free(key);
    return issued;
}

std::string TestAuthority::WriteCertificate(const std::string& path) const
{
    std::ofstream(path, std::ios::binary) << ToPem(WriteCertificatePem, keys_->certificate);
    return path;
}

struct HttpsTestServer::Tls {
    SSL_CTX* context = nullptr;
};

HttpsTestServer::HttpsTestServer(const TestAuthority::Issued& identity) : tls_(std::make_unique<Tls>())
{
    // A client that hangs up early must not end the test program on the answer's write.
    std::signal(SIGPIPE, SIG_IGN);
    tls_->context = SSL_CTX_new(TLS_server_method());
    BIO* certificateBio = BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
    X509* certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    BIO* keyBio = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    Require(SSL_CTX_use_certificate(tls_->context, certificate) == 1 && SSL_CTX_use_PrivateKey(tls_->context, key) == 1,
            "server identity");
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificateBio);
    BIO_free(keyBio);

    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Require(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 8) == 0,
            "listen");
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

HttpsTestServer::~HttpsTestServer()
{
    stopping_ = true;
    thread_.join();
    close(listener_);
    SSL_CTX_free(tls_->context);
}

std::string HttpsTestServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

void HttpsTestServer::Answer(const std::string& path, CannedReply reply)
{
    std::lock_guard guard(lock_);
    replies_[path] = std::move(reply);
}

std::vector<RecordedRequest> HttpsTestServer::Requests() const
{
    std::lock_guard guard(lock_);
    return requests_;
}

void HttpsTestServer::Serve()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0) continue;
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        Handle(client);
        close(client);
    }
}

void HttpsTestServer::Handle(int client)
{
    timeval limit{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(tls_->context);
    SSL_set_fd(ssl, client);
    std::string data;
    RecordedRequest request;
    std::size_t headEnd = std::string::npos;
    bool complete = false;
    if (SSL_accept(ssl) == 1) {
        char chunk[4096];
        int got = 0;
        while ((got = SSL_read(ssl, chunk, sizeof chunk)) > 0) {
            data.append(chunk, static_cast<std::size_t>(got));
            if (headEnd == std::string::npos) {
                headEnd = data.find("\r\n\r\n");
                if (headEnd != std::string::npos && !ParseHead(data.substr(0, headEnd), request)) break;
            }
            if (headEnd == std::string::npos) continue;
            const auto lengthHeader = request.headers.find("content-length");
            const std::size_t bodyLength = lengthHeader == request.headers.end() ? 0 : std::stoul(lengthHeader->second);
            if (data.size() >= headEnd + 4 + bodyLength) {
                request.body = data.substr(headEnd + 4, bodyLength);
                complete = true;
                break;
            }
        }
    }
    if (complete) {
        CannedReply reply = Reply(404, "not found");
        {
            std::lock_guard guard(lock_);
            requests_.push_back(request);
            const auto found = replies_.find(request.target.substr(0, request.target.find('?')));
            if (found != replies_.end()) reply = found->second;
        }
        if (!reply.silent) {
            std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                                 std::to_string(reply.announced >= 0 ? static_cast<std::size_t>(reply.announced)
                                                                     : reply.body.size()) +
                                 "\r\nConnection: close\r\n";
            if (!reply.location.empty()) answer += "Location: " + reply.location + "\r\n";
            answer += "\r\n" + (reply.stallAfter >= 0 ? reply.body.substr(0, static_cast<std::size_t>(reply.stallAfter))
                                                       : reply.body);
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
        }
        if (reply.silent || reply.stallAfter >= 0) {
            pollfd peer{client, POLLIN, 0};
            while (!stopping_ && poll(&peer, 1, 50) == 0) peer.revents = 0;
        } else {
            SSL_shutdown(ssl);
        }
    }
    SSL_free(ssl);
    ERR_clear_error();
}

} // namespace rothmel::nettest
