#include "net/net_fixture.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using rothmel::net::HttpPostData;
using rothmel::net::HttpSession;
using rothmel::nettest::Redirect;
using rothmel::nettest::Reply;
using rothmel::nettest::SilentReply;
using rothmel::nettest::HttpsTestServer;
using rothmel::nettest::NetServerFixture;
using rothmel::nettest::SharedTestAuthority;
using rothmel::nettest::TestAuthority;

using HttpSessionTest = NetServerFixture;

std::string HttpReadAll(HttpSession& session, std::size_t capacity)
{
    std::string buffer(capacity, '\0');
    std::size_t got = 0;
    if (!session.Read(buffer, &got)) return "(no reply)";
    return buffer.substr(0, got);
}

TEST_F(HttpSessionTest, GetReadsTheReplyAndSendsTheQuery)
{
    server_->Answer("/page", Reply(200, "hello"));
    HttpSession session;
    ASSERT_TRUE(session.OpenUrl(Url("page?a=1&b=2")));
    EXPECT_EQ(HttpReadAll(session, 100), "hello");
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/page?a=1&b=2");
}

TEST_F(HttpSessionTest, ReadsAReplyThatFillsTheBufferExactlyAndCutsALongerOne)
{
    server_->Answer("/four", Reply(200, "abcd"));
    HttpSession session;
    ASSERT_TRUE(session.OpenUrl(Url("four")));
    std::size_t available = 0;
    ASSERT_TRUE(session.Read({}, &available));
    EXPECT_EQ(available, 4u);
    EXPECT_EQ(HttpReadAll(session, 4), "abcd");

    ASSERT_TRUE(session.OpenUrl(Url("four")));
    EXPECT_EQ(HttpReadAll(session, 3), "abc");
    EXPECT_EQ(HttpReadAll(session, 3), "d");
}

TEST_F(HttpSessionTest, AnyStatusIsAReply)
{
    HttpSession session;
    ASSERT_TRUE(session.OpenUrl(Url("missing")));
    EXPECT_EQ(session.Status(), 404);
    EXPECT_EQ(HttpReadAll(session, 100), "not found");
}

TEST_F(HttpSessionTest, RefusesPlainHttpBeforeConnectingAndLogsNoQuery)
{
    HttpSession session;
    EXPECT_FALSE(session.OpenUrl("http://127.0.0.1:" + std::to_string(server_->Port()) + "/page?account=secret"));
    EXPECT_FALSE(session.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(session.Read({}, nullptr));
    EXPECT_TRUE(server_->Requests().empty());
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_NE(log_[0].find("refused"), std::string::npos);
    for (const std::string& line : log_) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(HttpSessionTest, FollowsRedirectsToHttpsOnly)
{
    server_->Answer("/moved", Redirect(Url("page")));
    server_->Answer("/page", Reply(200, "here"));
    server_->Answer("/downgrade", Redirect("http://127.0.0.1:" + std::to_string(server_->Port()) + "/page"));
    HttpSession session;
    ASSERT_TRUE(session.OpenUrl(Url("moved")));
    EXPECT_EQ(HttpReadAll(session, 100), "here");
    EXPECT_FALSE(session.OpenUrl(Url("downgrade?account=secret")));
    EXPECT_EQ(server_->Requests().size(), 3u);
    for (const std::string& line : log_) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

struct HttpUntrustedCase {
    const char* what;
    bool otherAuthority;
    const char* names;
};

TEST_F(HttpSessionTest, SendsNothingToAServerItCannotVerify)
{
    const TestAuthority other;
    for (const HttpUntrustedCase& c : {HttpUntrustedCase{"another authority", true, "IP:127.0.0.1"},
                                       HttpUntrustedCase{"another host name", false, "DNS:other.example"}}) {
        const TestAuthority& issuer = c.otherAuthority ? other : SharedTestAuthority();
        HttpsTestServer untrusted(issuer.Issue(c.names));
        untrusted.Answer("/page", Reply(200, "should not be read"));
        HttpSession session;
        EXPECT_FALSE(session.OpenUrl(untrusted.BaseUrl() + "page?account=secret")) << c.what;
        EXPECT_TRUE(untrusted.Requests().empty()) << c.what;
    }
}

TEST_F(HttpSessionTest, ASilentServerFailsWithinTheTimeLimit)
{
    auto transport = rothmel::net::GetHttpTransport();
    transport.totalTimeoutMs = 500;
    rothmel::net::SetHttpTransport(transport);
    server_->Answer("/silent", SilentReply());
    HttpSession session;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session.OpenUrl(Url("silent")));
    // A hang guard, not a speed check: the limit is far below this.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(HttpSessionTest, CancelEndsAWaitingExchange)
{
    server_->Answer("/silent", SilentReply());
    HttpSession session;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        session.Cancel();
    });
    EXPECT_FALSE(session.OpenUrl(Url("silent")));
    canceller.join();
}

TEST_F(HttpSessionTest, PostsAnUrlEncodedForm)
{
    server_->Answer("/form", Reply(200, "ok"));
    HttpSession session;
    ASSERT_TRUE(session.Post(Url("form"), HttpPostData{{{"a", "1"}, {"b", "x&y z"}}, {}}));
    ASSERT_TRUE(session.Post(Url("form"), HttpPostData{}));
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "a=1&b=x%26y%20z");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].headers.at("accept-language"), "ja-JP");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_EQ(requests[1].headers.at("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpSessionTest, DoesNotSendAnEncodedBodyOverTheLimit)
{
    HttpSession session;
    // 2 + 2081 = 2083 characters fit; one more does not.
    EXPECT_TRUE(session.Post(Url("form"), HttpPostData{{{"a", std::string(2081, 'x')}}, {}}));
    EXPECT_FALSE(session.Post(Url("form"), HttpPostData{{{"a", std::string(2082, 'x')}}, {}}));
    EXPECT_EQ(server_->Requests().size(), 1u);
}

TEST_F(HttpSessionTest, MultipartSendsFilePartsFirstUnderTheirBaseNames)
{
    const auto path = folder_ / "shot.png";
    std::ofstream(path, std::ios::binary) << "PNGDATA";
    server_->Answer("/upload", Reply(200, "1 ok"));
    HttpPostData data;
    data.form = {{"title", "My picture"}};
    data.files = {{"file", path.string(), {}, {}}};
    HttpSession session;
    ASSERT_TRUE(session.Post(Url("upload"), data));
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& body = requests[0].body;
    EXPECT_NE(requests[0].headers.at("content-type").find("multipart/form-data; boundary="), std::string::npos);
    const std::size_t file = body.find("name=\"file\"; filename=\"shot.png\"\r\nContent-Type: application/octet-stream");
    const std::size_t form = body.find("name=\"title\"\r\n\r\nMy picture\r\n");
    ASSERT_NE(file, std::string::npos) << body;
    ASSERT_NE(form, std::string::npos) << body;
    EXPECT_LT(file, form);
    EXPECT_NE(body.find("PNGDATA\r\n"), std::string::npos);
    EXPECT_EQ(body.find(folder_.string()), std::string::npos);
}

TEST_F(HttpSessionTest, MultipartWithAMissingFileSendsNothing)
{
    HttpPostData data;
    data.files = {{"file", (folder_ / "absent.png").string(), {}, {}}};
    HttpSession session;
    EXPECT_FALSE(session.Post(Url("upload"), data));
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(HttpSessionTest, ASecondPostTakesAPathRelativeToTheFirst)
{
    HttpSession session;
    ASSERT_TRUE(session.Post(Url("dir/first.php?x=1"), HttpPostData{}));
    ASSERT_TRUE(session.Post("second.php", HttpPostData{}));
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, "/dir/second.php");
}

TEST_F(HttpSessionTest, DownloadTellsTheLengthAndCanStop)
{
    server_->Answer("/file", Reply(200, std::string(10000, 'z')));
    HttpSession session;
    std::int64_t length = 0;
    std::size_t received = 0;
    ASSERT_TRUE(session.Download(Url("file"), [&](std::int64_t told) { length = told; },
                                 [&](std::span<const std::uint8_t> bytes) {
                                     received += bytes.size();
                                     return true;
                                 }));
    EXPECT_EQ(length, 10000);
    EXPECT_EQ(received, 10000u);
    EXPECT_FALSE(session.Download(Url("file"), {}, [](std::span<const std::uint8_t>) { return false; }));
}

} // namespace
