/*
 * Runs scripts level by level on a stack: entering a script at a label loads its file on first
 * use, pushes a level and calls the script's jump function. RunScript then calls the loop function
 * of the top level again and again and turns its answers into calls, execs, jumps and returns
 * until a step stops or fails. Lua code run on the way may change the stack or stop the script
 * system, so the code copies what it needs beforehand and fetches the system pointer again
 * afterwards.
 */
#include "script/host/script_system.h"

#include <deque>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "platform/text_case.h"
#include "script/host/fpu_precision.h"
#include "script/host/script_files.h"
#include "script/host/script_text.h"

namespace {

constexpr const char* kExecTag = ": ExecScript:";
constexpr const char* kCallTag = ": CallScript:";
constexpr std::size_t kMaxBaseName = 255;

// Without a handler the answer is 1, so a return goes on; 0 would make Return() stop the run.
int SendEvent(ScriptSystem& system, int event, int result)
{
    if (!system.event_handler)
        return 1;
    return system.event_handler(&system, event, result, system.user_word);
}

// The stack must not be empty. The level is gone before the event is sent, so the handler sees the
// stack without it.
void PopEntry(ScriptSystem& system)
{
    system.call_stack.pop_back();
    SendEvent(system, kScriptEventPopped, 0);
}

// The identifier goes between an underscore and the suffix: "_loop_" and ev01 give "_ev01_loop_".
std::string EntryFunctionName(const char* format, std::u16string_view identifier)
{
    std::string name = "_";
    name += WideToThread(identifier);
    name += format;
    return name;
}

const char* TextOr(const std::string& text) { return text.c_str(); }

// Runs `operation` with the report flag cleared, so that only the outermost operation sends
// its done event.
template <typename Operation>
bool Quietly(ScriptSystem& system, Operation operation)
{
    // The old value is put back rather than true, so a quiet operation inside another leaves the
    // flag off.
    const bool report = system.report;
    system.report = false;
    const bool result = operation();
    // The operation may have stopped the script system; the flag is written only while this one is
    // still current.
    if (GetScriptSystem() == &system)
        system.report = report;
    return result;
}

struct LoopAnswer
{
    char code = 0;
    std::string code_text;
    bool code_is_string = false;
    std::u16string script;
    std::string label;
};

// `results` must hold three values: code, script and label. An empty script or label string means
// the running level's own, so ("c", "", "top") from ev01 calls ev01 at top, while a value that is
// no string leaves its field empty.
LoopAnswer ReadLoopAnswer(const ScriptValueList& results, const std::u16string& baseName,
                          const std::string& label)
{
    LoopAnswer answer;
    answer.code_is_string = results[0].type == ScriptValue::kString;
    if (answer.code_is_string) {
        answer.code_text = results[0].text;
        // Just the first character decides: "call" works like "c".
        answer.code = answer.code_text.empty() ? '\0' : answer.code_text[0];
    }
    if (results[1].type == ScriptValue::kString)
        answer.script = results[1].text.empty() ? baseName : ThreadToWide(results[1].text);
    if (results[2].type == ScriptValue::kString)
        answer.label = results[2].text.empty() ? label : results[2].text;
    return answer;
}

void ReportResultCodeError(const LoopAnswer& answer)
{
    const char shown = answer.code_is_string && answer.code != '\0' ? answer.code : '?';
    DebugPrintf("error: RunScript: result code error. %c", shown);
    DebugPrintf("%s", answer.code_is_string ? answer.code_text.c_str() : "(not a string)");
    DumpScriptCallStack();
}

// kContinue asks RunScript for another step, kStop ends the run without an error, and kFail ends
// it as an error.
enum class Step { kContinue, kStop, kFail };

// 'c' puts the new level above the running one, which stays for a later return; 'e' replaces the
// running level, since ExecScript pops it first.
Step CallOrExec(char code, const LoopAnswer& answer)
{
    std::u16string path = ContainedScriptFilePath(answer.script, "RunScript");
    if (path.empty())
        return Step::kFail;
    const bool ok = code == 'c' ? EnterScript(path.c_str(), answer.label.c_str(), kCallTag)
                                : ExecScript(path.c_str(), answer.label.c_str());
    return ok ? Step::kContinue : Step::kFail;
}

// Pops the running level and jumps to the label of the one below, so the caller's jump function
// runs again before its loop goes on. After the last level is popped the answer is kContinue, and
// RunScript then finds the stack empty and ends without an error.
Step Return()
{
    ScriptSystem* current = GetScriptSystem();
    if (!current || current->call_stack.empty())
        return Step::kStop;
    ScriptSystem& system = *current;
    PopEntry(system);
    if (SendEvent(system, kScriptEventReturned, 1) == 0)
        return Step::kStop;
    if (system.call_stack.empty())
        return Step::kContinue;
    const std::string label = system.call_stack.back().label;
    const bool ok = Quietly(system, [&] { return JumpScript(label.c_str()); });
    return ok ? Step::kContinue : Step::kFail;
}

// What one call of a loop function needs of its level, kept apart from the stack (the loop
// function may change the stack through the script interface). The buffers are reused frame
// after frame, one set per nesting of RunScript, so a step allocates nothing once warm.
struct LoopCall
{
    std::string function;
    std::u16string base_name;
    std::string label;
    ScriptValueList arguments = ScriptValueList(1);
    ScriptValueList results;
};

std::deque<LoopCall> loopCalls;  // references stay valid as nested steps add buffers
std::size_t loopDepth = 0;

class LoopCallScope
{
public:
    LoopCallScope()
    {
        if (loopDepth == loopCalls.size())
            loopCalls.emplace_back();
        call_ = &loopCalls[loopDepth++];
    }
    // The set is released but not cleared: RunScript still reads the last step's base name and
    // label from it.
    ~LoopCallScope() { --loopDepth; }
    LoopCallScope(const LoopCallScope&) = delete;
    LoopCallScope& operator=(const LoopCallScope&) = delete;
    LoopCall& operator*() const { return *call_; }

private:
    LoopCall* call_;
};

// `running` may dangle once the loop function has run, so what is needed later comes from the
// copies in `call`.
Step RunOneStep(const ScriptStackEntry& running)
{
    const LoopCallScope scope;
    LoopCall& call = *scope;
    call.function.assign(running.loop_function);
    call.base_name.assign(running.base_name);
    call.label.assign(running.label);
    ScriptValue& argument = call.arguments.front();
    argument.type = ScriptValue::kString;
    argument.text.assign(running.label.c_str());
    call.results.clear();
    if (!CallFunction(call.function.c_str(), &call.results, 3, &call.arguments))
        return Step::kFail;
    // Nil means the level has nothing to ask for now; it stays on the stack for the next run.
    if (call.results[0].type == ScriptValue::kNil)
        return Step::kStop;
    const LoopAnswer answer = ReadLoopAnswer(call.results, call.base_name, call.label);
    switch (answer.code_is_string ? answer.code : '\0') {
    case 'c':
    case 'e': return CallOrExec(answer.code, answer);
    case 'j': return JumpScript(answer.label.c_str()) ? Step::kContinue : Step::kFail;
    case 'r': return Return();
    default: ReportResultCodeError(answer); return Step::kFail;
    }
}

// Loop steps stopped by the entry budget since a run finished or the state was made.
int stoppedStepsInARow = 0;

// A step stopped by the entry budget (a slow machine, or a step doing too much at once) is no
// fault of the script's logic: its loop is asked once more at the next frame, so that a script
// that keeps its own progress can find the step cut short and fall back. A second stop in a
// row stays, as any script error does.
void AskAgainAfterStop(const LoopCall& stopped)
{
    // With the limit of 1, the first stop counts 1 and passes; the second counts 2 and leaves the
    // error count standing, which makes later runs return at once.
    if (++stoppedStepsInARow > kStoppedStepsAskedAgain) {
        DebugPrintfW(u"error: RunScript: %s[%S] was stopped by the script budget again; it waits as after any script "
                     u"error.",
                     ScriptLogPath(stopped.base_name).c_str(), stopped.label.c_str());
        return;
    }
    DebugPrintfW(u"error: RunScript: %s[%S] was stopped by the script budget; its loop is asked again at the next "
                 u"frame.",
                 ScriptLogPath(stopped.base_name).c_str(), stopped.label.c_str());
    // RunScript gets past its first test only at a count of zero, so this discards nothing but
    // errors of the current run.
    ScriptErrorCount = 0;
}

}  // namespace

// The identifier is built from base_name and the loop function from the identifier, so the members
// must stay declared in this order.
ScriptStackEntry::ScriptStackEntry(std::u16string path_, std::u16string baseName, std::string label_)
    : path(std::move(path_)), base_name(std::move(baseName)), label(std::move(label_)),
      identifier(ScriptIdentifier(base_name)), loop_function(EntryFunctionName("_loop_", identifier))
{
}

// The dot is searched after the last slash, so dots in folder names do not count, and only the
// last extension goes: "data/v1.2/ev.01.lua" gives "ev.01".
std::u16string ScriptBaseName(std::u16string_view path)
{
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string_view::npos)
        name = name.substr(0, dot);
    return std::u16string(name.substr(0, kMaxBaseName));
}

std::u16string ScriptIdentifier(std::u16string_view baseName)
{
    std::u16string identifier(baseName);
    for (char16_t& c : identifier) {
        if (c != u'_' && !IsWideLetterOrDigit(c))
            c = u'_';
    }
    return identifier;
}

namespace {

enum class ScriptLoad { kLoaded, kNotFound, kUnreadable, kFailed };

// Reads and runs a script file once; what stopped it is logged where it happened.
ScriptLoad LoadScriptFile(ScriptSystem& system, const char16_t* path)
{
    // Paths are compared exactly as given. A failed load is not recorded, so the next call reads
    // the file again.
    if (system.loaded_scripts.count(path) != 0)
        return ScriptLoad::kLoaded;
    std::vector<char> data;
    if (!ReadScriptFile(path, data)) {
        const bool there = FileExists(path) != 0;
        DebugPrintfW(u"error: LoadScript: %S %s", there ? "script is empty or cannot be read." : "script is not found.",
                     ScriptLogPath(path).c_str());
        return there ? ScriptLoad::kUnreadable : ScriptLoad::kNotFound;
    }
    // "@" and the file's path: Lua's messages keep the end of a long path, its file name.
    const std::u16string chunkName = u"@" + ScriptLogPath(path);
    const bool loaded = LoadBuffer(data.data(), data.size(), chunkName.c_str());
    // The chunk may have stopped the script system (it runs script functions).
    if (loaded && GetScriptSystem() == &system)
        system.loaded_scripts.insert(path);
    return loaded ? ScriptLoad::kLoaded : ScriptLoad::kFailed;
}

const char* LoadFailureText(ScriptLoad load)
{
    switch (load) {
    case ScriptLoad::kNotFound: return "script is not found.";
    case ScriptLoad::kUnreadable: return "script is empty or cannot be read.";
    default: return "the script failed while it was loaded.";
    }
}

}  // namespace

bool LoadScript(const char16_t* path)
{
    ScriptSystem* system = GetScriptSystem();
    return system && path && LoadScriptFile(*system, path) == ScriptLoad::kLoaded;
}

// A load failure pushes nothing and sends no event. A failing jump function also gives false, but
// the level it was called for is not popped here.
bool EnterScript(const char16_t* path, const char* label, const char* tag)
{
    ScriptSystem* system = GetScriptSystem();
    if (!system)
        return false;
    const ScriptLoad load = path ? LoadScriptFile(*system, path) : ScriptLoad::kNotFound;
    if (load != ScriptLoad::kLoaded) {
        DebugPrintfW(u"error%S %S %s[%S]", tag ? tag : "", LoadFailureText(load),
                     path ? ScriptLogPath(path).c_str() : u"", label ? label : "");
        DumpScriptCallStack();
        return false;
    }
    // Loading ran a chunk, which may have restarted the script system.
    system = GetScriptSystem();
    if (!system)
        return false;
    system->call_stack.emplace_back(path, ScriptBaseName(path), label ? label : "");
    // A copy, because the jump function may itself change the stack and move or remove the entry.
    const ScriptStackEntry entry = system->call_stack.back();
    ScriptValueList arguments;
    AppendString(arguments, entry.label.c_str());
    const bool result = CallFunction(EntryFunctionName("_jump_", entry.identifier).c_str(),
                                     nullptr, 0, &arguments);
    system = GetScriptSystem();
    if (!system)
        return false;
    SendEvent(*system, kScriptEventPushed, result);
    if (system->report)
        SendEvent(*system, kScriptEventEnterDone, result);
    return result;
}

// The running level is popped before the new script loads, so a failed load leaves the stack one
// level shorter. On success the outermost exec sends popped (if there was a level), pushed and
// exec done, in that order.
bool ExecScript(const char16_t* path, const char* label)
{
    ScriptSystem* system = GetScriptSystem();
    if (!system)
        return false;
    // The arguments may point into the entry that is popped here.
    const std::u16string pathCopy = path ? path : u"";
    const std::string labelCopy = label ? label : "";
    const char16_t* pathArgument = path ? pathCopy.c_str() : nullptr;
    const char* labelArgument = label ? labelCopy.c_str() : nullptr;
    if (!system->call_stack.empty())
        PopEntry(*system);
    if (!system->report)
        return EnterScript(pathArgument, labelArgument, kExecTag);
    const bool result =
        Quietly(*system, [&] { return EnterScript(pathArgument, labelArgument, kExecTag); });
    if (GetScriptSystem() == system)
        SendEvent(*system, kScriptEventExecDone, result);
    return result;
}

// Enters the running script again at another label by way of ExecScript, so its level is popped
// and pushed anew. The flag is off meanwhile, which leaves kScriptEventJumpDone as the one done
// event.
bool JumpScript(const char* label)
{
    ScriptSystem* system = GetScriptSystem();
    if (!system)
        return false;
    if (system->call_stack.empty()) {
        DebugPrintf("error: JumpScript: script is not found. [%s]", label ? label : "");
        return false;
    }
    const std::string labelCopy = label ? label : "";
    const std::u16string path = system->call_stack.back().path;
    const bool report = system->report;
    const bool result = Quietly(*system, [&] { return ExecScript(path.c_str(), labelCopy.c_str()); });
    if (report && GetScriptSystem() == system)
        SendEvent(*system, kScriptEventJumpDone, result);
    return result;
}

void ForgetStoppedLoopSteps() { stoppedStepsInARow = 0; }

bool RunScript()
{
    // A standing error count makes each run return here until something resets it.
    if (ScriptErrorCount != 0)
        return false;
    DoublePrecisionGuard precision;
    bool result = true;
    for (int transitions = 0;; ++transitions) {
        ScriptSystem* system = GetScriptSystem();
        if (!system || system->call_stack.empty())
            break;
        // Reaching the limit is no error: the result stays true, and the next run carries on from
        // the stack as it is.
        if (transitions == kMaxScriptTransitionsPerRun) {
            DebugPrintf("error: RunScript: %d script transitions in one run; the rest waits "
                        "for the next frame.",
                        kMaxScriptTransitionsPerRun);
            break;
        }
        const Step step = RunOneStep(system->call_stack.back());
        // Tested before the plain failure below, because a stopped step may be forgiven. The error
        // is counted first, and AskAgainAfterStop takes it back if the loop is to be asked again.
        if (step == Step::kFail && WasLastScriptEntryStopped()) {
            ++ScriptErrorCount;
            // The buffers of the step just run name the level, which the step may have left.
            AskAgainAfterStop(loopCalls[loopDepth]);
            return false;
        }
        if (step == Step::kStop)
            break;
        if (step == Step::kFail) {
            result = false;
            break;
        }
    }
    if (!result)
        ++ScriptErrorCount;
    else
        stoppedStepsInARow = 0;
    return result;
}

// Asks the script's exist function, such as "_ev01_exist_", whether it knows the label. A null
// path means the running script; even with a path, an empty stack answers false.
bool IsScriptEntryDefined(const char16_t* path, const char* label)
{
    ScriptSystem* system = GetScriptSystem();
    if (!system || system->call_stack.empty())
        return false;
    std::u16string identifier;
    if (path) {
        for (const ScriptStackEntry& entry : system->call_stack) {
            if (rothmel::platform::EqualsIgnoringCase(entry.path, path)) {
                identifier = entry.identifier;
                break;
            }
        }
        if (identifier.empty()) {
            // A script's functions are defined by running its chunk, so one that is not on the
            // stack is loaded before it is asked.
            if (!LoadScript(path))
                return false;
            identifier = ScriptIdentifier(ScriptBaseName(path));
        }
    } else {
        identifier = system->call_stack.back().identifier;
    }
    ScriptValueList arguments;
    AppendString(arguments, label ? label : "");
    ScriptValueList results;
    if (!CallFunction(EntryFunctionName("_exist_", identifier).c_str(), &results, 1, &arguments))
        return false;
    // Only a boolean true counts; a number or string answers false.
    return results[0].type == ScriptValue::kBoolean && results[0].boolean;
}

// Depth 0 is the running level: with three levels, depth 2 reads index 0. Outside the stack the
// answer is null. The pointer belongs to the entry and ends with it.
const char16_t* GetStackScriptName(int depth)
{
    ScriptSystem* system = GetScriptSystem();
    if (!system || depth < 0 || static_cast<std::size_t>(depth) >= system->call_stack.size())
        return nullptr;
    return system->call_stack[system->call_stack.size() - 1 - depth].base_name.c_str();
}

const char* GetStackLabel(int depth)
{
    ScriptSystem* system = GetScriptSystem();
    if (!system || depth < 0 || static_cast<std::size_t>(depth) >= system->call_stack.size())
        return nullptr;
    return TextOr(system->call_stack[system->call_stack.size() - 1 - depth].label);
}

void DumpScriptCallStack()
{
    // Read once, so the opening and closing lines appear together or not at all.
    const bool enabled = debugLogEnabled.load() != 0;
    if (enabled)
        DebugPrintf("%s", "-- Script call stack");
    if (ScriptSystem* system = GetScriptSystem()) {
        for (auto entry = system->call_stack.rbegin(); entry != system->call_stack.rend(); ++entry) {
            DebugPrintfW(u"%s[%S]:", ScriptLogPath(entry->base_name).c_str(), entry->label.c_str());
        }
    }
    if (enabled)
        DebugPrintf("%s", "--");
}
