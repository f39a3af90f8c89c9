#include "script/script_test_support.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <tolua++.h>

#include "app/main_window.h"
#include "app/process.h"
#include "base/file_names.h"
#include "base/registry_settings.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/win/window_system.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/script_services.h"

namespace fs = std::filesystem;

namespace {

// The engine's interface and event handler come from the area above the host, as at start-up.
class EngineHooksEnvironment : public ::testing::Environment
{
public:
    // Settings stay in memory: the tests write keys and voice switches that must not reach the
    // player's settings file, nor another test program's run.
    void SetUp() override
    {
        rothmel::registry::use_memory();
        InstallScriptEngineHooks();
        AddSceneViewStandIns();
    }

private:
    // The scene view's functions come from the effect area, above the script area: the demo's
    // scripts find stand-ins that do nothing here. They join as a group, as the effect area's
    // own functions do, so tests that install the script services again keep them.
    static void AddSceneViewStandIns()
    {
        GetScriptEngineHooks().script_api_groups.push_back([](lua_State* L) {
            for (const char* name : {"_SceneSetInfo", "_SceneSetArea", "_SceneSetCamera", "_SceneSetFov", "_SceneExec",
                                     "_SceneRelease", "_SceneSetActive", "_SceneSetVisible"})
                tolua_function(L, name, [](lua_State*) { return 0; });
        });
    }
};

const ::testing::Environment* const engine_hooks =
    ::testing::AddGlobalTestEnvironment(new EngineHooksEnvironment);

}  // namespace

void ScriptTest::SetUp()
{
    char pattern[] = "/tmp/script_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::create_directories(fs::path(folder_) / "script");
    rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(folder_));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
    StopScriptSystem();
    rothmel::registry::use_memory();
    ::testing::internal::CaptureStderr();
}

void ScriptTest::TearDown()
{
    StopScriptSystem();
    auto& processes = ProcessList();
    while (!processes.empty())
        delete processes.back();
    ::testing::internal::GetCapturedStderr();
    rothmel::platform::SetProgramFolder(u"");
    fs::remove_all(folder_);
}

void ScriptTest::AssignCustomKeys()
{
    std::array<std::int32_t, 12> table{};
    table[kCustomCancelAction] = kCustomCancelKey;
    table[kCustomSkipAction] = kCustomSkipKey;
    ASSERT_EQ(WriteRegistryValue(u"custom", u"KeyCustom", REG_BINARY, table.data(), sizeof table), 1);
}

void ScriptTest::WriteScript(const std::string& name, const std::string& text)
{
    std::ofstream(fs::path(folder_) / "script" / (name + ".scb"), std::ios::binary) << text;
}

std::u16string ScriptTest::ScriptPath(const std::string& name) const
{
    const std::u16string wide(name.begin(), name.end());
    return CreateFileName(6, wide.c_str());
}

lua_State* ScriptTest::Start()
{
    StartScriptSystem();
    return GetScriptSystem()->host.state;
}

std::string ScriptTest::Eval(const std::string& chunk)
{
    lua_State* L = GetScriptSystem()->host.state;
    const int top = lua_gettop(L);
    std::string result;
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        result = std::string("error: ") + lua_tostring(L, -1);
    } else if (lua_isnil(L, -1)) {
        result = "nil";
    } else if (lua_isboolean(L, -1)) {
        result = lua_toboolean(L, -1) ? "true" : "false";
    } else {
        const char* text = lua_tostring(L, -1);
        result = text ? text : "?";
    }
    lua_settop(L, top);
    return result;
}

std::string ScriptTest::TakeLog()
{
    std::string log = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    return log;
}

int ScriptTest::SceneProcessCount() const
{
    int count = 0;
    for (CProcess* process : ProcessList())
        count += process->name == "Script" ? 1 : 0;
    return count;
}

HeadlessMainWindow::HeadlessMainWindow()
{
    namespace win = rothmel::win;
    win::InitWindowSystem(win::backend_kind_t::headless);
    win::RegisterClass({"ScriptTestMain", win::DefWindowProc, 0});
    mainWindow = win::CreateWindowEx(0, "ScriptTestMain", u"", windowedStyle, 0, 0, 1280, 720, nullptr);
    win::SetHeadlessForeground(mainWindow);
}

HeadlessMainWindow::~HeadlessMainWindow()
{
    rothmel::win::ShutdownWindowSystem();
    mainWindow = nullptr;
}
