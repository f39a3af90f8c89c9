#include "app/shell_identity.h"
#include "launcher/account_store.h"
#include "launcher/info_service.h"
#include "launcher/online_settings.h"
#include "net/net_fixture.h"
#include "platform/net/url_codec.h"

#include <cstdlib>

namespace {

using namespace rothmel::launcher;
using rothmel::nettest::NetServerFixture;
using rothmel::nettest::Reply;

class InfoServiceTest : public NetServerFixture {
protected:
    void SetUp() override
    {
        NetServerFixture::SetUp();
        // No secret store in these tests: the account lasts the run.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        OnlineAddresses().infoService = server_->BaseUrl();
        rothmel::app::LauncherSettings().connectNetwork = 1;
        StoreAccount({"a b", "x&y"});
    }

    void TearDown() override
    {
        ClearStoredAccount();
        OnlineAddresses() = {};
        rothmel::app::LauncherSettings().connectNetwork = 0;
        NetServerFixture::TearDown();
    }

    std::string Target() const
    {
        const auto requests = server_->Requests();
        return requests.empty() ? "" : requests.back().target;
    }
};

TEST_F(InfoServiceTest, QueryNamesTheBuildAndCarriesTheAccount)
{
    const std::string query = BuildInfoQuery(true);
    EXPECT_EQ(query.rfind("product=brenmora_2&type=release&major=", 0), 0u) << query;
    const std::string account = rothmel::net::EncodeBase64(AccountPayload(StoredAccountData()), true);
    EXPECT_NE(query.find("&account=" + account), std::string::npos);
    EXPECT_EQ(BuildInfoQuery(false).find("account="), std::string::npos);
    EXPECT_NE(BuildInfoQuery(false, {"", true}).find("&encoding=utf-8"), std::string::npos);
    EXPECT_EQ(BuildInfoQuery(false, {"", false}).find("encoding"), std::string::npos);
    EXPECT_NE(BuildInfoQuery(false, {"sjis", false}).find("&encoding=sjis"), std::string::npos);
}

TEST_F(InfoServiceTest, RequestsAPageWithTheQueryAndTheExtraQuery)
{
    server_->Answer("/login.html", Reply(200, "100 ok"));
    std::string reply;
    ASSERT_TRUE(RequestGameServer(std::string("../login.html"), "x=1&y=2", reply));
    EXPECT_EQ(reply, "100 ok");
    EXPECT_EQ(Target(), "/login.html?" + BuildInfoQuery(true) + "&x=1&y=2");

    server_->Answer("/", Reply(200, "root"));
    ASSERT_TRUE(RequestGameServer(std::nullopt, "", reply));
    EXPECT_EQ(Target(), "/?" + BuildInfoQuery(true));
}

TEST_F(InfoServiceTest, SendsNothingWithoutNetworkUseOrAccountOrAddress)
{
    std::string reply = "stale";
    rothmel::app::LauncherSettings().connectNetwork = 0;
    EXPECT_FALSE(RequestGameServer(std::string("page"), "", reply));
    EXPECT_EQ(reply, "");
    rothmel::app::LauncherSettings().connectNetwork = 1;
    ClearStoredAccount();
    EXPECT_FALSE(RequestGameServer(std::string("page"), "", reply));
    EXPECT_FALSE(UploadToGameServer({}, reply));
    StoreAccount({"u", "p"});
    OnlineAddresses().infoService.clear();
    EXPECT_FALSE(RequestGameServer(std::string("page"), "", reply));
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(InfoServiceTest, RepliesAreCutAtTheirLimits)
{
    server_->Answer("/brenmora_2/exact", Reply(200, std::string(kInfoReplyMaxBytes, 'r')));
    server_->Answer("/brenmora_2/long", Reply(200, std::string(kInfoReplyMaxBytes + 10, 'r')));
    std::string reply;
    ASSERT_TRUE(RequestGameServer(std::string("exact"), "", reply));
    EXPECT_EQ(reply.size(), kInfoReplyMaxBytes);
    ASSERT_TRUE(RequestGameServer(std::string("long"), "", reply));
    EXPECT_EQ(reply.size(), kInfoReplyMaxBytes);
}

TEST_F(InfoServiceTest, UploadPostsTheFormToTheUploadPage)
{
    server_->Answer("/ss_upload.php", Reply(200, std::string(5000, '1')));
    std::string reply;
    ASSERT_TRUE(UploadToGameServer({{{"comment", "hi"}}, {}}, reply));
    EXPECT_EQ(reply.size(), kUploadReplyMaxBytes);
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/ss_upload.php?" + BuildInfoQuery(true));
    EXPECT_EQ(requests[0].body, "comment=hi");
}

} // namespace
