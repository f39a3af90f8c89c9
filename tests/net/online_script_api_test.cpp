#include "app/platform_services.h"
#include "app/shell_identity.h"
#include "base/trans_code.h"
#include "launcher/account_store.h"
#include "launcher/online_script_api.h"
#include "launcher/online_settings.h"
#include "net/net_fixture.h"
#include "platform/win/shell_open.h"

#include <tolua++.h>

#include <cstdlib>

namespace {

using namespace rothmel::launcher;
using rothmel::nettest::NetServerFixture;
using rothmel::nettest::Reply;

class OnlineScriptTest : public NetServerFixture {
protected:
    void SetUp() override
    {
        NetServerFixture::SetUp();
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        OnlineAddresses().infoService = server_->BaseUrl();
        OnlineAddresses().updateList = Url("update/list.php");
        rothmel::app::LauncherSettings().connectNetwork = 1;
        rothmel::win::SetShellOpener([this](const std::string& target) {
            opened_.push_back(target);
            return true;
        });
        lua_ = luaL_newstate();
        luaL_openlibs(lua_);
        tolua_open(lua_);
        tolua_module(lua_, nullptr, 0);
        tolua_beginmodule(lua_, nullptr);
        RegisterOnlineScriptFunctions(lua_);
        tolua_endmodule(lua_);
    }

    void TearDown() override
    {
        lua_close(lua_);
        rothmel::win::SetShellOpener(nullptr);
        ClearStoredAccount();
        OnlineAddresses() = {};
        rothmel::app::LauncherSettings().connectNetwork = 0;
        NetServerFixture::TearDown();
    }

    // The script's result as text, or "error: ..." when it raised one.
    std::string Run(const std::string& chunk)
    {
        if (luaL_dostring(lua_, chunk.c_str()) != 0) {
            std::string message = std::string("error: ") + lua_tostring(lua_, -1);
            lua_settop(lua_, 0);
            return message;
        }
        const char* text = lua_isboolean(lua_, -1) ? (lua_toboolean(lua_, -1) ? "true" : "false") : lua_tostring(lua_, -1);
        std::string result = text ? text : "nil";
        lua_settop(lua_, 0);
        return result;
    }

    lua_State* lua_ = nullptr;
    std::vector<std::string> opened_;
};

TEST_F(OnlineScriptTest, BuildAndSeriesQueriesAnswerTheirConstants)
{
    const std::pair<const char*, const char*> cases[] = {
        {"return IsDebug()", "false"},          {"return IsLeague()", "false"},
        {"return IsStreaming()", "false"},      {"return IsSkipBattle()", "false"},
        {"return IsSkipTrain()", "false"},      {"return IsEntryRanking()", "false"},
        {"return _IsSteam()", "false"},         {"return _GetDaskovel()", "0"},
        {"return _GetPellurn()", "0"},          {"return _GetQuendari()", "0"},
        {"return _GetVastrimel()", "0"},        {"return _GetBrenmora()", "2"},
        {"set_btlskipmode_id(3) return get_btlskipmode_id()", "0"},
        {"return get_btlskipmode_text(1)", ""}, {"return _QueryName(0)", ""},
        {"return _QueryName(4)", ""},
    };
    for (const auto& [chunk, expected] : cases)
        EXPECT_EQ(Run(chunk), expected) << chunk;
    EXPECT_EQ(Run("return _QueryName(2)"), WideToAnsiWork(GetProductName().c_str()));
}

TEST_F(OnlineScriptTest, ArgumentsOfTheWrongKindRaiseTheStandardError)
{
    EXPECT_NE(Run("return IsDebug(nil)").find("'[no object]' expected"), std::string::npos);
    EXPECT_NE(Run("return _EncodeBase64('A', 1)").find("argument #2 is 'number'; 'boolean' expected"),
              std::string::npos);
    EXPECT_NE(Run("return _ShowWebSite(0)").find("argument #2 is '[no object]'"), std::string::npos);
}

TEST_F(OnlineScriptTest, CodingFunctionsReturnTheirTexts)
{
    EXPECT_EQ(Run("return _EncodeBase64('A', false)"), "QQ==");
    EXPECT_EQ(Run("return _EncodeBase64('\\251', true)"), "%2bw==");
    EXPECT_EQ(Run("return _EncodeBase64(nil, false)"), "");
    EXPECT_EQ(Run("return _UrlEncode('a b&c')"), "a%20b%26c");
    std::string spaces;
    while (spaces.size() < 6000)
        spaces += "%20";
    EXPECT_EQ(Run("return _UrlEncode(string.rep(' ', 2000))"), spaces.substr(0, 4095));
}

TEST_F(OnlineScriptTest, ScriptsOpenHttpsAddressesOnly)
{
    OnlineAddresses().webPages = "1=https://maker.example/ 5=https://shop.example/list";
    Run("_ShowWebSite(0, 'https://example.com/page')");
    Run("_ShowWebSite(0, '/usr/bin/xterm')");
    Run("_ShowWebSite(0, 'file:///etc/passwd')");
    Run("_ShowWebSite(0, 'http://example.com/')");
    Run("_ShowWebSite(1, '')");
    Run("_ShowWebSite(6, '')");
    Run("_ShowWebSite(2, '')");
    Run("_ShowWebSite(10, 'https://example.com/ten')");
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.com/page", "https://maker.example/",
                                                 "https://shop.example/list"}));
}

TEST_F(OnlineScriptTest, ServiceRequestsNeedNetworkUseAndAnAccount)
{
    server_->Answer("/brenmora_2/news.php", Reply(200, std::string(4096, 'n')));
    EXPECT_EQ(Run("return _RequestGameServer('news.php', 'x=1')"), "") << "no account stored";
    StoreAccount({"player", "secret"});
    EXPECT_EQ(Run("return _RequestGameServer('news.php', 'x=1')"), std::string(4096, 'n'));
    EXPECT_NE(server_->Requests().back().target.find("&x=1"), std::string::npos);
    rothmel::app::LauncherSettings().connectNetwork = 0;
    EXPECT_EQ(Run("return _RequestGameServer('news.php', 'x=1')"), "");
    EXPECT_EQ(Run("return IsLogin()"), "false");
    EXPECT_EQ(server_->Requests().size(), 1u);
}

TEST_F(OnlineScriptTest, CheckUpdateAsksTheUpdateService)
{
    server_->Answer("/update/list.php", Reply(200, "101\nname=Patch\n"));
    EXPECT_EQ(Run("return CheckUpdate()"), "true");
    server_->Answer("/update/list.php", Reply(200, "100\n"));
    EXPECT_EQ(Run("return CheckUpdate()"), "false");
    EXPECT_EQ(server_->Requests().size(), 2u);
    EXPECT_TRUE(opened_.empty()) << "the check downloads and opens nothing";
}

} // namespace
