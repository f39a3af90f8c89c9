// The script entry protocol: labels, calls, execs, jumps, returns and the events that keep one
// scene process per script level.
#include <algorithm>
#include <atomic>

#include "app/process.h"
#include "script/host/lua_host.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/scene/script_events.h"
#include "script/script_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                          void (*free_hook)(const volatile void*));
#endif

namespace {

std::vector<int> recordedEvents;

int RecordingHandler(ScriptSystem* system, int event, int result, std::uint32_t user)
{
    recordedEvents.push_back(event);
    return ScriptEventHandler(system, event, result, user);
}

class EntryProtocolTest : public ScriptTest
{
protected:
    void StartRecording()
    {
        Start();
        recordedEvents.clear();
        GetScriptSystem()->event_handler = RecordingHandler;
    }

    // The events of the stack itself (push 4, pop 5, return 3), without the done events.
    static std::vector<int> StackEvents()
    {
        std::vector<int> events;
        std::copy_if(recordedEvents.begin(), recordedEvents.end(), std::back_inserter(events),
                     [](int e) { return e >= kScriptEventReturned; });
        return events;
    }
};

// "start" calls "second" once, which returns at once; "start" then has nothing more to do.
constexpr const char* kStart = R"(
calls = 0
function _start_jump_(label) jumped = (jumped or "") .. label .. ";" end
function _start_loop_(label)
  if label == "top" and calls == 0 then calls = 1; return "c", "second", "entry" end
  return nil
end
function _start_exist_(label) return label == "top" end
)";

constexpr const char* kSecond = R"(
function _second_jump_(label) second_label = label end
function _second_loop_(label) return "r" end
)";

TEST_F(EntryProtocolTest, CallAndReturnSendTheEventsInOrderAndLeaveOneSceneProcess)
{
    WriteScript("start", kStart);
    WriteScript("second", kSecond);
    StartRecording();

    ASSERT_TRUE(ExecScript(ScriptPath("start").c_str(), "top"));
    EXPECT_EQ(SceneProcessCount(), 1);
    ASSERT_TRUE(RunScript());

    // 4 for start, 4 for the call, 5 then 3 on return, 5 then 4 on re-entering start.
    EXPECT_EQ(StackEvents(), (std::vector<int>{4, 4, 5, 3, 5, 4}));
    // With the done events: ExecScript's 0 after its push, EnterScript's 1 after the call.
    EXPECT_EQ(recordedEvents, (std::vector<int>{4, 0, 4, 1, 5, 3, 5, 4}));
    EXPECT_EQ(SceneProcessCount(), 1);
    EXPECT_EQ(ProcessList().size(), 1u);
    EXPECT_EQ(Eval("return second_label"), "entry");
    EXPECT_EQ(Eval("return jumped"), "top;top;");
    ASSERT_EQ(GetScriptSystem()->call_stack.size(), 1u);
    EXPECT_EQ(GetStackLabel(0), std::string("top"));
    EXPECT_EQ(std::u16string(GetStackScriptName(0)), u"start");
}

// A step that keeps its own progress: a call of "top" marks the build begun and then runs past
// the budget; a later call that finds the mark falls back to "entrance" (unless `always` asks
// it to build again, and be stopped again).
constexpr const char* kStoppedBuild = R"(
tries = 0
function _s_jump_(label) end
function _s_loop_(label)
  if label ~= "top" then return nil end
  tries = tries + 1
  if state == "building" and not always then state = "fell back"; return "j", "", "entrance" end
  state = "building"
  while true do end
end
)";

TEST_F(EntryProtocolTest, ALoopStoppedByTheBudgetIsAskedOnceMoreAtTheNextRun)
{
    ScriptBudget budget(2'000'000, 1e9);
    struct Case {
        const char* name;
        const char* always;  // Lua value of the global `always`
        const char* state;   // the script's progress after three runs
        const char* label;   // the level's label afterwards
        bool stopped_again;  // the second run was stopped too
    };
    const Case cases[] = {
        {"a build cut short falls back at the next run", "false", "fell back", "entrance", false},
        {"a step stopped twice in a row waits as after any error", "true", "building", "top", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopScriptSystem();
        WriteScript("s", "always = " + std::string(c.always) + "\n" + kStoppedBuild);
        Start();
        ASSERT_TRUE(ExecScript(ScriptPath("s").c_str(), "top"));
        TakeLog();
        EXPECT_FALSE(RunScript());
        const std::string first = TakeLog();
        EXPECT_NE(first.find("ran too long without returning"), std::string::npos) << first;
        EXPECT_NE(first.find("s.scb[top] was stopped by the script budget; its loop is asked again"),
                  std::string::npos)
            << first;
        // No other call into Lua in between: the runs alone decide.
        EXPECT_EQ(RunScript(), !c.stopped_again);
        RunScript();
        const std::string later = TakeLog();
        EXPECT_EQ(later.find("stopped by the script budget again") != std::string::npos, c.stopped_again) << later;
        EXPECT_EQ(Eval("return state"), c.state);
        // "top" is asked twice: the stop, then the run after it; a second stop ends the asking.
        EXPECT_EQ(Eval("return tries"), "2");
        ASSERT_EQ(GetScriptSystem()->call_stack.size(), 1u);
        EXPECT_EQ(GetStackLabel(0), std::string(c.label));
    }
}

TEST_F(EntryProtocolTest, LoopAnswersDriveTheStack)
{
    struct Case {
        const char* name;
        const char* loop;      // body of _s_loop_(label)
        bool result;
        std::vector<int> events;  // stack events of one RunScript
        std::size_t depth;        // script levels afterwards
        const char* log;          // expected in the debug log, or null
    };
    const Case cases[] = {
        {"nil code waits", "return nil", true, {}, 1, nullptr},
        {"jump re-enters at the label and loops again",
         "if label == 'top' then return 'j', '', 'L2' end return nil", true, {5, 4}, 1, nullptr},
        {"a code string starting with c calls", "if label == 'top' then return 'call', '', 'sub' end return nil",
         true, {4}, 2, nullptr},
        {"exec replaces the level", "if label == 'top' then return 'e', '', 'other' end return nil", true,
         {5, 4}, 1, nullptr},
        {"return from the only level empties the stack", "return 'r'", true, {5, 3}, 0, nullptr},
        {"an unknown code is an error", "return 'x'", false, {}, 1, "error: RunScript: result code error. x"},
        {"a number code is an error", "return 5", false, {}, 1, "error: RunScript: result code error. ?"},
        {"a script name may not leave the script folder", "return 'c', '..\\\\evil', 'top'", false, {}, 1,
         "script name leaves the script folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopScriptSystem();
        for (auto& processes = ProcessList(); !processes.empty();)
            delete processes.back();
        WriteScript("s", std::string("function _s_jump_(label) end\nfunction _s_loop_(label) ") + c.loop +
                             " end\n");
        StartRecording();
        ASSERT_TRUE(ExecScript(ScriptPath("s").c_str(), "top"));
        recordedEvents.clear();
        TakeLog();
        EXPECT_EQ(RunScript(), c.result);
        EXPECT_EQ(StackEvents(), c.events);
        EXPECT_EQ(GetScriptSystem()->call_stack.size(), c.depth);
        EXPECT_EQ(SceneProcessCount(), static_cast<int>(c.depth));
        const std::string log = TakeLog();
        if (c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
        // After a failure the run keeps failing until the next call into Lua.
        if (!c.result) {
            EXPECT_FALSE(RunScript());
        }
    }
}

TEST_F(EntryProtocolTest, AScriptIsLoadedOnceAndAMissingOneIsReportedEachTime)
{
    WriteScript("counted", "loads = (loads or 0) + 1\nfunction _counted_jump_(l) end\n"
                           "function _counted_loop_(l) return nil end\n");
    Start();
    ASSERT_TRUE(EnterScript(ScriptPath("counted").c_str(), "a", ": CallScript:"));
    ASSERT_TRUE(EnterScript(ScriptPath("counted").c_str(), "b", ": CallScript:"));
    EXPECT_EQ(Eval("return loads"), "1");

    TakeLog();
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(EnterScript(ScriptPath("missing").c_str(), "top", ": ExecScript:"));
        const std::string log = TakeLog();
        EXPECT_NE(log.find("error: LoadScript: script is not found."), std::string::npos) << log;
        EXPECT_NE(log.find("error: ExecScript: script is not found."), std::string::npos) << log;
        EXPECT_NE(log.find("missing.scb[top]"), std::string::npos) << log;
        EXPECT_NE(log.find("-- Script call stack"), std::string::npos) << log;
    }
    EXPECT_EQ(GetScriptSystem()->call_stack.size(), 2u);
}

// A script that is there but does not load is not reported as missing: the log says what failed.
TEST_F(EntryProtocolTest, AScriptThatFailsToLoadIsNotReportedAsMissing)
{
    WriteScript("broken", "function _broken_jump_(l) end\nerror('at load')\n");
    WriteScript("syntax", "function (\n");
    WriteScript("empty", "");
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"broken", "error: ExecScript: the script failed while it was loaded. "},
        {"syntax", "error: ExecScript: the script failed while it was loaded. "},
        {"empty", "error: ExecScript: script is empty or cannot be read. "},
        {"absent", "error: ExecScript: script is not found. "},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TakeLog();
        EXPECT_FALSE(ExecScript(ScriptPath(c.name).c_str(), "top"));
        const std::string log = TakeLog();
        EXPECT_NE(log.find(std::string(c.said) + folder_ + "/script/" + c.name + ".scb[top]"), std::string::npos)
            << log;
        EXPECT_EQ(log.find("error: ExecScript:"), log.rfind("error: ExecScript:")) << log;
    }
}

TEST_F(EntryProtocolTest, JumpWithAnEmptyStackAndLabelQueries)
{
    WriteScript("ev-01 a", "function _ev_01_a_jump_(l) end\nfunction _ev_01_a_loop_(l) return nil end\n"
                           "function _ev_01_a_exist_(l) return l == 'here' end\n");
    Start();
    TakeLog();
    EXPECT_FALSE(JumpScript("nowhere"));
    EXPECT_NE(TakeLog().find("error: JumpScript: script is not found. [nowhere]"), std::string::npos);
    EXPECT_FALSE(IsScriptEntryDefined(nullptr, "here"));

    const std::u16string path = ScriptPath("ev-01 a");
    ASSERT_TRUE(ExecScript(path.c_str(), "top"));
    EXPECT_EQ(GetScriptSystem()->call_stack.back().identifier, u"ev_01_a");
    EXPECT_TRUE(IsScriptEntryDefined(nullptr, "here"));
    EXPECT_FALSE(IsScriptEntryDefined(nullptr, "elsewhere"));
    EXPECT_TRUE(IsScriptEntryDefined(path.c_str(), "here"));
    EXPECT_EQ(GetStackScriptName(1), nullptr);
    EXPECT_EQ(GetStackLabel(-1), nullptr);
}

TEST_F(EntryProtocolTest, AScriptThatKeepsJumpingCannotHangTheFrame)
{
    WriteScript("spin", "function _spin_jump_(l) end\nfunction _spin_loop_(l) return 'j', '', l end\n");
    Start();
    ASSERT_TRUE(ExecScript(ScriptPath("spin").c_str(), "top"));
    TakeLog();
    EXPECT_TRUE(RunScript());
    EXPECT_NE(TakeLog().find("script transitions in one run"), std::string::npos);
    EXPECT_EQ(SceneProcessCount(), 1);
}

}  // namespace

TEST_F(EntryProtocolTest, CallScriptStartsTheSystemAndReentersTheTopScriptWithoutAName)
{
    WriteScript("called", "function _called_jump_(l) entries = (entries or '') .. l .. ';' end\n"
                          "function _called_loop_(l) return nil end\n");
    ASSERT_EQ(GetScriptSystem(), nullptr);
    EXPECT_FALSE(CallScript(nullptr, "first"));
    ASSERT_NE(GetScriptSystem(), nullptr);
    EXPECT_TRUE(GetScriptSystem()->call_stack.empty());

    EXPECT_TRUE(CallScript(ScriptPath("called").c_str(), "first"));
    EXPECT_TRUE(CallScript(u"", "second"));
    EXPECT_EQ(Eval("return entries"), "first;second;");
    ASSERT_EQ(GetScriptSystem()->call_stack.size(), 2u);
    EXPECT_EQ(GetScriptSystem()->call_stack[1].path, ScriptPath("called"));
}

#if defined(__SANITIZE_ADDRESS__)
namespace {

std::atomic<int> allocationCount{0};
std::atomic<bool> countingAllocations{false};

void CountAllocation(const volatile void*, std::size_t)
{
    if (countingAllocations)
        ++allocationCount;
}
void IgnoreFree(const volatile void*) {}

}  // namespace
#endif

TEST_F(EntryProtocolTest, AWaitingLevelStepsWithoutAllocatingOnceWarm)
{
#if defined(__SANITIZE_ADDRESS__)
    // Names longer than any small-string buffer: a copy of them would allocate.
    WriteScript("a_rather_long_script_name", R"(
function _a_rather_long_script_name_jump_(label) end
function _a_rather_long_script_name_loop_(label) return nil end
)");
    Start();
    ASSERT_TRUE(ExecScript(ScriptPath("a_rather_long_script_name").c_str(), "a_label_longer_than_sixteen_bytes"));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(RunScript());
    // Installed once: a second install of the same hooks would count each allocation twice.
    [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
    allocationCount = 0;
    countingAllocations = true;
    for (int i = 0; i < 100; ++i)
        RunScript();
    countingAllocations = false;
    // One allocation a step is Lua's: the message handler's closure of each protected call.
    EXPECT_LE(allocationCount.load(), 100);
    EXPECT_EQ(GetScriptSystem()->call_stack.size(), 1u);
#else
    GTEST_SKIP() << "counts allocations through the address sanitizer's hooks";
#endif
}
