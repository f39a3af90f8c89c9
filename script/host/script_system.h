// The script system: the script call stack of entered script levels, the set of loaded script
// files and the Lua host, with the entry protocol that runs scripts from their labels.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/host/lua_host.h"

struct ScriptStackEntry
{
    ScriptStackEntry(std::u16string path, std::u16string baseName, std::string label);

    std::u16string path;        // as given to EnterScript
    std::u16string base_name;   // file name without folder and extension
    std::string label;          // the label the level was entered at
    std::u16string identifier;  // base name with every non-identifier character made "_"
    std::string loop_function;  // the level's loop function, named once for every frame
};

struct ScriptSystem;
using ScriptEventHandlerFunction = int (*)(ScriptSystem* system, int event, int result,
                                           std::uint32_t user);

// Events sent to the event handler.
enum ScriptEvent : int
{
    kScriptEventExecDone = 0,   // ExecScript finished (outermost operation only)
    kScriptEventEnterDone = 1,  // EnterScript finished (outermost operation only)
    kScriptEventJumpDone = 2,   // JumpScript finished (outermost operation only)
    kScriptEventReturned = 3,   // a return popped a level; 0 from the handler stops the run
    kScriptEventPushed = 4,     // a level was pushed and its jump function called
    kScriptEventPopped = 5,     // a level was popped
};

struct ScriptSystem
{
    std::vector<ScriptStackEntry> call_stack;  // the last entry is the running level
    std::set<std::u16string> loaded_scripts;
    LuaHost host;
    ScriptEventHandlerFunction event_handler = nullptr;
    std::uint32_t user_word = 0;
    bool report = true;  // send the done events 0, 1 and 2
};

// The one script system, or null before StartScriptSystem and after StopScriptSystem.
ScriptSystem* GetScriptSystem();

// The base name of a script path (no folder, no extension, at most 255 characters) and the
// identifier its entry functions are named with.
std::u16string ScriptBaseName(std::u16string_view path);
std::u16string ScriptIdentifier(std::u16string_view baseName);

bool LoadScript(const char16_t* path);
bool EnterScript(const char16_t* path, const char* label, const char* tag);
bool ExecScript(const char16_t* path, const char* label);
bool JumpScript(const char* label);
bool RunScript();
bool IsScriptEntryDefined(const char16_t* path, const char* label);
const char16_t* GetStackScriptName(int depth);
const char* GetStackLabel(int depth);
void DumpScriptCallStack();

// Transitions (calls, execs, jumps, returns) one RunScript may make before it leaves the rest
// to the next frame, so that scripts that keep jumping cannot hang a frame.
inline constexpr int kMaxScriptTransitionsPerRun = 10000;
// Loop steps in a row stopped by the entry budget that RunScript asks again at the next frame.
inline constexpr int kStoppedStepsAskedAgain = 1;
// A new Lua state starts with no stopped step behind it.
void ForgetStoppedLoopSteps();
