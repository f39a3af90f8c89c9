// The demo game's scripts run their flow: start calls the prologue, which returns after its
// frames, and start settles at its idle label.
#include "app/process.h"
#include "base/file_names.h"
#include "platform/fs.h"
#include "script/script_engine.h"
#include "script/script_files.h"
#include "script/script_system.h"
#include "script/script_variables.h"
#include "script_test_support.h"

namespace {

using DemoScriptsTest = ScriptTest;

TEST_F(DemoScriptsTest, StartCallsThePrologueAndSettles)
{
    rothmel::platform::SetProgramFolder(
        rothmel::platform::FromHostPath(std::string(ROTHMEL_SOURCE_DIR) + "/demo/files"));
    _InitVar(true, false);
    ASSERT_TRUE(ExecScript(ScriptFilePath(u"start").c_str(), "top"));
    for (int frame = 0; frame < 120; ++frame) {
        CProcess* top = GetTopProcess();
        ASSERT_NE(top, nullptr);
        top->Update(1.0 / 60);
    }
    const std::string log = TakeLog();
    EXPECT_NE(log.find("[demo] reload"), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] prologue: entered at label scene1"), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] prologue: scene1 done after 60 frames"), std::string::npos) << log;
    EXPECT_NE(log.find("[demo] start: back from the prologue"), std::string::npos) << log;
    EXPECT_EQ(log.find("SCRIPT"), std::string::npos) << log;
    EXPECT_EQ(GetVar("PrologueSeen"), 1);
    ASSERT_EQ(GetScriptSystem()->call_stack.size(), 1u);
    EXPECT_EQ(GetStackLabel(0), std::string("idle"));
    EXPECT_EQ(SceneProcessCount(), 1);
}

}  // namespace
