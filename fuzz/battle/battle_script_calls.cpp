// Calls of the battle's script functions without a battle, as a script could make them
// (script_call_arguments.h): every one answers its neutral value or raises the frame's error;
// none may crash.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "base/debug_log.h"
#include "battle/battle_script.h"
#include "battle/battle_script_rows.h"
#include "script/script_api.h"
#include "script_call_arguments.h"

namespace {

// Functions that make a battle process, which needs the game's window and device.
const std::set<std::string_view> kLeftOut = {"_BTL_Initialize", "BTL_RestoreData"};

ScriptCalls& Open()
{
    static const std::vector<ScriptRegistrar> registrars = {rothmel::battle::RegisterBattleScriptFunctions,
                                                            rothmel::battle::RegisterBattleScriptRows};
    static ScriptCalls calls = OpenScriptCalls(registrars, kLeftOut);
    return calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    ScriptCalls& calls = Open();
    RunScriptCall(calls.L, calls.functions, data, size);
    return 0;
}
