// Lua source from untrusted bytes, run by the script host on a fresh script system under small
// entry budgets: the libraries scripts get, the pattern guard, the allocation and run-time
// budgets. Whatever the script does must end in a script error at worst: no crash, no hang.
// Precompiled chunks are Lua's own loader, not the host's, and are left out.
#include <cstring>

#include "base/debug_log.h"
#include "script/host/lua_host.h"
#include "script/host/script_engine.h"

namespace {

// The text-entry request would wait for a dialog, which the fuzz run has no window for.
void RemoveDialogFunctions(lua_State* L)
{
    lua_pushnil(L);
    lua_setglobal(L, "_input_text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    if (size > 0 && data[0] == '\x1b')
        return 0;
    ScriptInstructionBudget = 2'000'000;
    ScriptCpuSecondsBudget = 0.2;
    ScriptAllocationBudget = std::size_t{32} << 20;
    StartScriptSystem();
    if (LuaHost* host = CurrentLuaHost(); host != nullptr && host->state != nullptr) {
        RemoveDialogFunctions(host->state);
        LoadBuffer(data, size, u"fuzz");
    }
    StopScriptSystem();
    return 0;
}
