#include "app/platform_services.h"
#include "app/shell_identity.h"
#include "launcher/account_store.h"
#include "launcher/login_test.h"
#include "launcher/online_settings.h"
#include "net/net_fixture.h"

#include <cstdlib>

namespace {

using namespace rothmel::launcher;
using rothmel::nettest::NetServerFixture;
using rothmel::nettest::Reply;
using rothmel::nettest::SilentReply;

class LoginTestFixture : public NetServerFixture {
protected:
    void SetUp() override
    {
        NetServerFixture::SetUp();
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        OnlineAddresses().infoService = server_->BaseUrl();
        rothmel::app::LauncherSettings().connectNetwork = 1;
        StoreAccount({"user", "pass"});
        ClearLoggedIn();
    }

    void TearDown() override
    {
        EndLoginTest();
        ClearStoredAccount();
        ClearLoggedIn();
        OnlineAddresses() = {};
        rothmel::app::LauncherSettings().connectNetwork = 0;
        LoginParamList.clear();
        NetServerFixture::TearDown();
    }
};

TEST_F(LoginTestFixture, AcceptedLoginSetsTheFlagAndHandsOverThePairs)
{
    server_->Answer("/login.html", Reply(200, "100 Welcome\nNickName=Rin\nrank=\n"));
    const LoginOutcome outcome = RunLoginTest();
    ASSERT_TRUE(outcome.connected);
    EXPECT_EQ(outcome.reply.message, "Welcome");
    EXPECT_TRUE(LoggedIn());
    CollectLoginPairs();
    ASSERT_EQ(LoginParamList.size(), 2u);
    EXPECT_STREQ(FindLoginParam("NickName"), "Rin");
    EXPECT_STREQ(FindLoginParam("rank"), "");
}

TEST_F(LoginTestFixture, RefusedLoginLeavesTheFlag)
{
    server_->Answer("/login.html", Reply(200, "200 Wrong password\n"));
    EXPECT_TRUE(RunLoginTest().connected);
    EXPECT_FALSE(LoggedIn());
}

TEST_F(LoginTestFixture, NoServiceIsNotConnected)
{
    rothmel::app::LauncherSettings().connectNetwork = 0;
    EXPECT_FALSE(RunLoginTest().connected);
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(LoginTestFixture, RunsOnItsOwnThreadAndCanBeWaitedFor)
{
    server_->Answer("/login.html", SilentReply());
    bool reported = false;
    ASSERT_TRUE(StartLoginTest([&](const LoginOutcome& outcome) { reported = !outcome.connected; }));
    EXPECT_FALSE(StartLoginTest({})) << "one test at a time";
    EXPECT_FALSE(WaitForLoginTest(std::chrono::milliseconds(100)));
    EXPECT_TRUE(LoginTestRunning());
    EndLoginTest();
    EXPECT_FALSE(LoginTestRunning());
    EXPECT_TRUE(reported);
}

} // namespace
