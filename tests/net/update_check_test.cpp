/*
 * Checks when the launcher believes that an update is on offer, by calling IsUpdateAvailable
 * against a local test server and counting the requests that reach it. The list address and the
 * network switch are global settings, so they are set before each test and reset after it.
 */
#include "app/shell_identity.h"
#include "launcher/info_service.h"
#include "launcher/online_settings.h"
#include "launcher/update_check.h"
#include "launcher/update_reply.h"
#include "net/net_fixture.h"

namespace {

using namespace rothmel::launcher;
using rothmel::nettest::NetServerFixture;
using rothmel::nettest::Reply;

class UpdateCheckTest : public NetServerFixture {
protected:
    void SetUp() override
    {
        NetServerFixture::SetUp();
        OnlineAddresses().updateList = Url("update/list.php");
        rothmel::app::LauncherSettings().connectNetwork = 1;
    }

    void TearDown() override
    {
        OnlineAddresses() = {};
        rothmel::app::LauncherSettings().connectNetwork = 0;
        NetServerFixture::TearDown();
    }
};

TEST_F(UpdateCheckTest, AsksWithTheQueryWithoutTheAccount)
{
    server_->Answer("/update/list.php", Reply(200, "101\nname=Patch\nfile=https://h/a.bin\n"));
    rothmel::net::HttpSession session;
    std::string reply;
    EXPECT_TRUE(IsUpdateAvailable(session, reply));
    EXPECT_EQ(reply, "101\nname=Patch\nfile=https://h/a.bin\n");
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // BuildInfoQuery(false) builds the query without the account, and comparing the whole target
    // shows that nothing else is added.
    EXPECT_EQ(requests[0].target, "/update/list.php?" + BuildInfoQuery(false));
}

TEST_F(UpdateCheckTest, OtherStatusesLongRepliesAndNoNetworkUseOfferNothing)
{
    rothmel::net::HttpSession session;
    std::string reply;
    server_->Answer("/update/list.php", Reply(200, "100"));
    EXPECT_FALSE(IsUpdateAvailable(session, reply));
    // The four bytes of "101\n" push the reply past the limit by exactly four. It is refused
    // although its status is the right one, and the caller gets an empty reply instead of a cut
    // one.
    server_->Answer("/update/list.php", Reply(200, "101\n" + std::string(kUpdateReplyMaxBytes, 'x')));
    EXPECT_FALSE(IsUpdateAvailable(session, reply));
    EXPECT_EQ(reply, "");
    rothmel::app::LauncherSettings().connectNetwork = 0;
    EXPECT_FALSE(IsUpdateAvailable(session, reply));
    // Two requests for three calls: with the network switched off, the last call returns before
    // sending anything.
    EXPECT_EQ(server_->Requests().size(), 2u);
}

} // namespace
