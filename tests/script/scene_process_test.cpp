// The scene's processes at program end: the shell's scene reset releases them.
#include "app/process.h"
#include "app/shell_services.h"
#include "script/scene_state.h"
#include "script/script_engine.h"
#include "script/script_services.h"
#include "script/script_system.h"
#include "script_test_support.h"

namespace {

using SceneProcessTest = ScriptTest;

// Builds two loose processes and two script scenes, then calls the reset that the shell gets from
// InstallScriptServices. The reset must empty the process list, except for a process someone else
// still holds, and clear the scene state.
TEST_F(SceneProcessTest, TheSceneResetAtShutDownReleasesEveryProcessOnce)
{
    WriteScript("s", "function _s_jump_(label) end\nfunction _s_loop_(label) return nil end\n");
    Start();
    new CProcess("Camp");
    CProcess* held = new CProcess("Held");
    // The extra reference keeps this process alive through the reset, so its count can be read. A
    // count of 1 afterwards shows that the reset released it exactly once.
    held->AddRef();
    ASSERT_TRUE(ExecScript(ScriptPath("s").c_str(), "top"));
    ASSERT_TRUE(CallScript(nullptr, "second"));
    ASSERT_EQ(SceneProcessCount(), 2);
    SceneState.auto_mode = true;

    InstallScriptServices();
    const auto& reset = rothmel::app::ShellServices().script.reset_scene_layer;
    ASSERT_TRUE(reset);
    reset();
    ASSERT_EQ(ProcessList(), std::vector<CProcess*>{held});
    EXPECT_EQ(held->refCount, 1);
    EXPECT_FALSE(SceneState.auto_mode);
    held->Release();
    EXPECT_TRUE(ProcessList().empty());
}

}  // namespace
