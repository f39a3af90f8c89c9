// The system functions that answer from the shell: the version number's caps, the login reply's
// pairs, the gallery marks of the running script, the settings dialog and quitting.
#include "script/system_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/shell_services.h"
#include "app/window_procedure.h"
#include "platform/win/window_system.h"
#include "script/host/script_system.h"
#include "script/script_test_support.h"

namespace {

using namespace rothmel;

// Tests replace callbacks in the global shell services with lambdas that hold references to their
// own locals. SetUp therefore keeps a copy and TearDown puts it back, or a later test could call
// into variables that are gone.
class SystemApiTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        saved_ = app::ShellServices();
        window_ = std::make_unique<HeadlessMainWindow>();
        Start();
    }
    void TearDown() override
    {
        LoginParamList.clear();
        app::ShellServices() = saved_;
        window_.reset();
        ScriptTest::TearDown();
    }
    // Empties the main window's queue and returns the message numbers in the order they were
    // posted. The messages are removed but not dispatched, so a WM_CLOSE seen here closes nothing.
    static std::vector<UINT> TakePosted()
    {
        std::vector<UINT> posted;
        MSG msg;
        while (win::PeekMessage(msg, mainWindow, 0, 0, PM_REMOVE)) posted.push_back(msg.message);
        return posted;
    }

    app::shell_services_t saved_;
    std::unique_ptr<HeadlessMainWindow> window_;
};

TEST(SystemApiVersion, MinorAndThirdShareTheLowByteAndEachPartIsCapped)
{
    struct version_case_t {
        std::uint32_t major, minor, third;
        std::int32_t number;
    };
    // The major part is capped at 255 and fills the second byte: 1, 2, 3 gives 1 * 256 + 23 = 279.
    // For 2, 30, 9 the low byte stops at 255, so 512 + 255 = 767 and the major part is left alone.
    for (const version_case_t& c : {version_case_t{1, 2, 3, 279}, version_case_t{2, 30, 9, 767},
                                    version_case_t{300, 0, 0, 65280}, version_case_t{0, 65535, 65535, 255}}) {
        EXPECT_EQ(ScriptVersionNumber(c.major, c.minor, c.third), c.number) << c.major << "." << c.minor << "." << c.third;
    }
}

TEST_F(SystemApiTest, TheLogicalScreenIsFixedWhateverTheWindow)
{
    EXPECT_EQ(Eval("return _ClientWidthBase() .. 'x' .. _ClientHeightBase()"), "1280x720");
    EXPECT_EQ(Eval("return _ClientWidth()"), std::to_string(screenWidth));
    // A surplus argument is refused, and Eval hands the error text back as its result.
    EXPECT_NE(Eval("return _ClientWidth(1)").find("error in function '_ClientWidth'."), std::string::npos);
}

TEST_F(SystemApiTest, ALoginKeyStartsTheSearchAndNilGoesOnWithoutRegardToCase)
{
    LoginParamList = {{"Name", "first"}, {"other", "x"}, {"NAME", "second"}};
    EXPECT_EQ(Eval("return _GetLoginParam('name')"), "first");
    // The search position outlives one Eval: nil goes on behind the first pair with the key last
    // given, passes "other" and matches "NAME".
    EXPECT_EQ(Eval("return _GetLoginParam(nil)"), "second");
    // The brackets make an empty string visible, which is the answer both at the end of the list
    // and for an unknown key.
    EXPECT_EQ(Eval("return '[' .. _GetLoginParam(nil) .. ']'"), "[]");
    EXPECT_EQ(Eval("return '[' .. _GetLoginParam('missing') .. ']'"), "[]");
}

TEST_F(SystemApiTest, AnEmptyMemoryNameMarksTheRunningScriptsName)
{
    std::vector<std::u16string> marked;
    app::ShellServices().menus.set_me_flag = [&](const std::u16string& name) { marked.push_back(name); };
    // The jump function marks twice, so the order of the list shows which call gave which name: ''
    // became the script's own name and 'cave' went through unchanged.
    WriteScript("recollection", "function _recollection_exist_(label) return true end\n"
                                "function _recollection_jump_(label) _SetMemory('') _SetMemory('cave') end\n");
    ASSERT_TRUE(ExecScript(ScriptPath("recollection").c_str(), "top"));
    EXPECT_EQ(marked, (std::vector<std::u16string>{u"recollection", u"cave"}));
}

TEST_F(SystemApiTest, OpenConfigOpensTheSettingsOnTheirFirstPage)
{
    std::vector<int> opened;
    app::ShellServices().launcher.open_config = [&](int command) { opened.push_back(command); };
    // The chunk returns 0 only to give Eval a result to compare; the callback's record is the real
    // check.
    EXPECT_EQ(Eval("_OpenConfig() return 0"), "0");
    EXPECT_EQ(opened, std::vector<int>{41012});
}

// Asking closes the window as the player does, which puts the question; otherwise the quit
// request ends the game without one.
TEST_F(SystemApiTest, QuitGameWithAskClosesTheWindowAndWithoutRequestsTheEnd)
{
    // Throws away what starting the fixture may have posted, because the comparisons below want
    // exactly one message each.
    TakePosted();
    Eval("_QuitGame(true)");
    EXPECT_EQ(TakePosted(), std::vector<UINT>{WM_CLOSE});
    Eval("_QuitGame(false)");
    EXPECT_EQ(TakePosted(), std::vector<UINT>{WM_APP_DESTROY});
}

}  // namespace
