// A local HTTPS server that the web client trusts for the test's length, through its own
// throwaway authority; the transport settings return to their defaults afterwards.
#pragma once
#include "net/https_test_server.h"
#include "platform/net/http_session.h"
#include "platform/net/net_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rothmel::nettest {

inline const TestAuthority& SharedTestAuthority()
{
    static const TestAuthority authority;
    return authority;
}

class NetServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("rothmel-net-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        server_ = std::make_unique<HttpsTestServer>(SharedTestAuthority().Issue("IP:127.0.0.1,DNS:localhost"));
        net::HttpTransport transport;
        transport.caFile = SharedTestAuthority().WriteCertificate((folder_ / "ca.pem").string());
        transport.connectTimeoutMs = 3000;
        transport.totalTimeoutMs = 3000;
        net::SetHttpTransport(transport);
        net::SetNetLogSink([this](std::string_view line) { log_.emplace_back(line); });
    }

    void TearDown() override
    {
        server_.reset();
        net::SetHttpTransport({});
        net::SetNetLogSink({});
        std::filesystem::remove_all(folder_);
    }

    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }

    std::filesystem::path folder_;
    std::unique_ptr<HttpsTestServer> server_;
    std::vector<std::string> log_;
};

} // namespace rothmel::nettest
