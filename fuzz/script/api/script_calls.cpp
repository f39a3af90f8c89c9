// Calls of the script interface as a script could make them (script_call_arguments.h). Every
// call returns or raises the frame's error; none may crash.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "base/debug_log.h"
#include "script_call_arguments.h"
#include "script/script_api.h"

namespace {

// Functions that end the program, open menus or dialogs, or reach the network.
const std::set<std::string_view> kLeftOut = {
    "_QuitGame",      "_SaveMenu",         "_LoadMenu",          "_ImportMenu",     "_ExportMenu",
    "_OpenConfig",    "_ChangeScreen",     "_SaveGameFile",      "_LoadGameFile",   "_LoadGameData",
    "_GetLoginParam", "_RequestGameServer", "RequestGameServer", "_ShowWebSite",    "CheckUpdate",
    "_FromStartScript", "_InitVar",        "_GetTestStage",
};

ScriptCalls& Open()
{
    static ScriptCalls calls = OpenScriptCalls(ScriptApiRegistrars(), kLeftOut);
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
