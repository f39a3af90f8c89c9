// The Lua host: calls by name, typed results, print, tracebacks with the Lua call stack, and the
// guards against scripts that never return.
#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "script/host/lua_host.h"
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "script/script_test_support.h"

namespace {

using LuaHostTest = ScriptTest;

// Drives the Lua host from both sides: C++ calls Lua functions by name and reads typed results,
// while scripts print, fail, loop or allocate without end. Most checks read the debug log, so a
// test empties it with TakeLog before the step it looks at and takes it again afterwards. Tests of
// runaway scripts put a ScriptBudget in scope, which limits instructions, CPU time and, where
// given, allocated bytes. Many then make an ordinary call, to show that a failure does not spoil
// the state for the next entry.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(LuaHostTest, CallingAGlobalThatIsNoFunctionFailsAndKeepsTheStack)
{
    lua_State* L = Start();
    Eval("not_a_function_number = 5; not_a_function_table = {}");
    // The stack top is compared after 100 failed calls, so a leak of even one slot per failure
    // would show as 100.
    const int top = lua_gettop(L);
    for (const char* name : {"absent", "not_a_function_number", "not_a_function_table"}) {
        SCOPED_TRACE(name);
        TakeLog();
        for (int i = 0; i < 100; ++i)
            EXPECT_FALSE(CallFunction(name, nullptr, 0, nullptr));
        // The count stands at 1 after 100 failures, so it does not add up over calls: each new
        // call starts it afresh.
        EXPECT_EQ(ScriptErrorCount, 1);
        EXPECT_EQ(lua_gettop(L), top);
        const std::string log = TakeLog();
        EXPECT_NE(log.find(std::string("script/LuaScript : calling function<") + name +
                           "> : the function not found."),
                  std::string::npos)
            << log;
    }
}

TEST_F(LuaHostTest, ResultsArriveTypedAndMissingOnesAsNil)
{
    Start();
    Eval("function values() return 1.5, 'text', true end\n"
         "function short() return 7 end\n"
         "function tbl() return {} end\n"
         "function echo(...) return ... end");
    ScriptValueList results;
    ASSERT_TRUE(CallFunction("values", &results, 3, nullptr));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].type, ScriptValue::kNumber);
    EXPECT_EQ(results[0].number, 1.5);
    EXPECT_STREQ(GetResultString(results, 1), "text");
    EXPECT_EQ(results[2].type, ScriptValue::kBoolean);
    EXPECT_TRUE(results[2].boolean);
    // Asking for text gives null both for a value of another type and for an index past the end,
    // so callers need no check of their own before it.
    EXPECT_EQ(GetResultString(results, 0), nullptr);
    EXPECT_EQ(GetResultString(results, 9), nullptr);

    results.clear();
    // One value is returned where three are asked for; the list is still filled to three, with nil
    // for the rest.
    ASSERT_TRUE(CallFunction("short", &results, 3, nullptr));
    EXPECT_EQ(results[0].type, ScriptValue::kNumber);
    EXPECT_EQ(results[1].type, ScriptValue::kNil);
    EXPECT_EQ(results[2].type, ScriptValue::kNil);

    results.clear();
    ASSERT_TRUE(CallFunction("tbl", &results, 1, nullptr));
    // A table does not come through as a result: it arrives as nil, and the call still counts as
    // successful.
    EXPECT_EQ(results[0].type, ScriptValue::kNil);

    ScriptValueList arguments;
    AppendNumber(arguments, 3);
    AppendString(arguments, "x");
    AppendBoolean(arguments, false);
    results.clear();
    // Sends a number, a text and a boolean through Lua and back, which checks that arguments keep
    // both their types and their order.
    ASSERT_TRUE(CallFunction("echo", &results, 3, &arguments));
    EXPECT_EQ(results[0].number, 3);
    EXPECT_STREQ(GetResultString(results, 1), "x");
    EXPECT_EQ(results[2].type, ScriptValue::kBoolean);
    EXPECT_FALSE(results[2].boolean);
}

TEST_F(LuaHostTest, PrintWritesTabSeparatedValuesAndALineEnd)
{
    Start();
    // Tabs stand between values, even next to an empty one: print('', 'x') starts with a tab. With
    // no values the line end alone is written.
    const struct {
        const char* call;
        const char* written;
    } cases[] = {
        {"print('a', 'b', 'c')", "a\tb\tc\r\n"},
        {"print()", "\r\n"},
        {"print('', 'x')", "\tx\r\n"},
        {"print(1, nil, true)", "1\tnil\ttrue\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Drops what was logged earlier, since the comparison below is for the whole log and not
        // for a part of it.
        TakeLog();
        Eval(c.call);
        EXPECT_EQ(TakeLog(), c.written);
    }
}

TEST_F(LuaHostTest, ARuntimeErrorTwoCallsDeepWritesOneEntryWithTheLuaCallStack)
{
    WriteScript("start", R"(function _start_jump_(label) end
function inner(m)
  local msg = "deep"
  local _hidden = 1
  error("boom/here")
end
function outer(n)
  local tbl = {1, 2, x = 3}
  local result = inner(n)
  return result
end
function _start_loop_(label)
  local depth = 1
  local code = outer(7)
  return code
end
)");
    Start();
    ASSERT_TRUE(ExecScript(ScriptPath("start").c_str(), "top"));
    TakeLog();
    EXPECT_FALSE(RunScript());
    const std::string log = TakeLog();
    // One failure makes one entry: the message and the frames belong together and are not logged
    // separately at each level.
    EXPECT_EQ(Count(log, "script/LuaScript"), 1u) << log;
    EXPECT_NE(log.find("script/LuaScript : calling function<_start_loop_> : SCRIPT RUNTIME ERROR : "),
              std::string::npos)
        << log;
    // The script's path in the host's own form, in the message and in every frame.
    const std::string script = folder_ + "/script/start.scb";
    EXPECT_NE(log.find(script + ":5: boom/here\r\n-- Lua call stack\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find('\\'), std::string::npos) << log;
    EXPECT_EQ(log.find("@LOCALIZAE_POINT@"), std::string::npos) << log;
    const std::size_t innerFrame = log.find(script + "(5): inner() m=7 msg=\"deep\"\r\n");
    // result is not in this frame, because a Lua local comes into being only after its initialiser
    // has finished, and inner is still running. The value 7 is passed on as n here and as m in
    // inner.
    const std::size_t outerFrame = log.find("(9): outer() n=7 tbl={1,2, \"x\"=3}\r\n");
    const std::size_t loopFrame = log.find("(14): label=\"top\" depth=1\r\n");  // called from the engine: no name
    ASSERT_NE(innerFrame, std::string::npos) << log;
    ASSERT_NE(outerFrame, std::string::npos) << log;
    ASSERT_NE(loopFrame, std::string::npos) << log;
    // The frames run from the failing function outwards to the one the engine called.
    EXPECT_LT(innerFrame, outerFrame);
    EXPECT_LT(outerFrame, loopFrame);
    EXPECT_NE(log.find("\r\n--\r\n", loopFrame), std::string::npos) << log;
    // inner has a local named _hidden with a value, and the dump leaves it out.
    EXPECT_EQ(log.find("_hidden"), std::string::npos);
    // The error count holds until the next call into Lua.
    EXPECT_GT(ScriptErrorCount, 0);
    EXPECT_FALSE(RunScript());
}

TEST_F(LuaHostTest, BrokenChunksAreReportedAndTheStateStaysUsable)
{
    Start();
    // The first chunk fails to compile and the other two fail while running, which the report
    // tells apart. The last one raises a table that contains itself, so whatever is written about
    // the error value must come to an end.
    const struct {
        const char* chunk;
        const char* report;
    } cases[] = {
        {"function (", "loading buffer : SCRIPT SYNTAX ERROR : "},
        {"error('at load')", "executing buffer : SCRIPT RUNTIME ERROR : "},
        {"local t = {} t.self = t t.list = {t, {t}} error(t)", "executing buffer : SCRIPT RUNTIME ERROR : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        TakeLog();
        EXPECT_FALSE(LoadBuffer(c.chunk, std::strlen(c.chunk), u"broken"));
        EXPECT_NE(TakeLog().find(c.report), std::string::npos);
    }
    // The length is passed separately, and 6 covers the whole text "ok = 1". This load also has to
    // bring the error count back to 0 after the failures above.
    EXPECT_TRUE(LoadBuffer("ok = 1", 6, u"fine"));
    EXPECT_EQ(ScriptErrorCount, 0);
    EXPECT_EQ(Eval("return ok"), "1");
}

TEST_F(LuaHostTest, ASelfReferencingLocalDoesNotMakeTheDumpEndless)
{
    Start();
    // The table refers to itself twice, once in the array part as t[2] and once under the key me,
    // since the dump writes the two kinds of entry differently.
    Eval("function loop_table() local t = {1} t.me = t t[2] = t error('cycle') end");
    TakeLog();
    EXPECT_FALSE(CallFunction("loop_table", nullptr, 0, nullptr));
    const std::string log = TakeLog();
    // The table is expanded once; its references to itself are written unexpanded.
    EXPECT_NE(log.find(" t={1,{"), std::string::npos) << log;
    EXPECT_NE(log.find("}, \"me\"={"), std::string::npos) << log;
}

TEST_F(LuaHostTest, LongValuesAreCutInTheCallStack)
{
    Start();
    // Two locals are far too long for a log line, one as a text and one as a table. The short one
    // is declared after them, to show that the cut applies to a value and not to the rest of the
    // frame.
    Eval("function big_values() local text = string.rep('x', 70000) local list = {} "
         "for i = 1, 100000 do list[i] = i end local small = 'kept' error('stop') end");
    TakeLog();
    EXPECT_FALSE(CallFunction("big_values", nullptr, 0, nullptr));
    const std::string log = TakeLog();
    // One cut mark for text and one for list.
    EXPECT_EQ(Count(log, "...(cut)"), 2u) << log.substr(0, 2000);
    EXPECT_NE(log.find(" small=\"kept\""), std::string::npos) << "short values stay whole";
    std::size_t longest = 0;
    // Walks the log line by line. On a last line without a line end, find gives npos, which min
    // turns into the log's size, so the loop ends after measuring it.
    for (std::size_t at = 0, end = 0; at < log.size(); at = end + 1) {
        end = std::min(log.find('\n', at), log.size());
        longest = std::max(longest, end - at);
    }
    EXPECT_LT(longest, 600u);
}

TEST_F(LuaHostTest, CoroutineResumeReturnsTheCoroutinesCallStackOnError)
{
    Start();
    // The first resume yields a + 1, so v is 2. The second runs into the error and returns the
    // text with the coroutine's own frames, including inside=1. The third finds the coroutine dead
    // and returns just a message, which is what stands after the last bar.
    const std::string result = Eval(R"(
local co = coroutine.create(function(a)
  local inside = a
  coroutine.yield(a + 1)
  error("inside failed")
end)
local ok1, v = coroutine_resume(co, 1)
local ok2, text = coroutine_resume(co)
local ok3, dead = coroutine_resume(co)
return tostring(ok1) .. ":" .. v .. "|" .. tostring(ok2) .. ":" .. text .. "|" .. dead)");
    EXPECT_EQ(result.rfind("true:2|false:", 0), 0u) << result;
    EXPECT_NE(result.find("inside failed\r\n-- Lua call stack\r\n"), std::string::npos) << result;
    EXPECT_NE(result.find("inside=1"), std::string::npos) << result;
    EXPECT_NE(result.find("|cannot resume dead coroutine"), std::string::npos) << result;
    // pcall returns false and the message, and select(2, ...) keeps the message.
    EXPECT_EQ(Eval("return select(2, pcall(coroutine_resume, 5))"),
              "bad argument #1 to '?' (coroutine expected)");
}

TEST_F(LuaHostTest, LongWideTextIsCutOnACharacterBoundary)
{
    lua_State* L = Start();
    namespace p = rothmel::platform;
    // The code page belongs to the thread and outlives this test, so it is kept here and put back
    // at the end.
    const std::uint32_t savedCodePage = p::GetThreadCodePage();
    struct Case {
        const char* name;
        std::uint32_t code_page;
        std::u16string unit;  // one character
        std::size_t repeat;
        // The limit divided by the bytes per character, rounded down: 32,767 / 2 gives 16,383, / 3
        // gives 10,922 and / 4 gives 8,191. Short text keeps all of its 3 characters.
        std::size_t kept;  // characters that fit in 32,767 bytes
    };
    const Case cases[] = {
        {"two-byte characters", 932, u"\u65E5", 20'000, 16'383},
        {"three-byte characters", 65001, u"\u65E5", 20'000, 10'922},
        {"surrogate pairs", 65001, u"\U0001F600", 10'000, 8'191},
        {"single bytes", 932, u"a", 40'000, 32'767},
        {"short text", 932, u"\u65E5", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p::SetThreadCodePage(c.code_page);
        std::u16string text;
        for (std::size_t i = 0; i < c.repeat; ++i)
            text += c.unit;
        // The length counts UTF-16 units, so a surrogate pair counts as two and 10,000 of them
        // pass 20,000.
        PushWideString(L, text.c_str(), static_cast<int>(text.size()));
        std::size_t size = 0;
        const char* pushed = lua_tolstring(L, -1, &size);
        EXPECT_LE(size, 32'767u);
        std::u16string expected;
        for (std::size_t i = 0; i < c.kept; ++i)
            expected += c.unit;
        // Converts back through the code page that is still set. Half a character at the end would
        // not give the expected text, so this also checks where the cut was made.
        EXPECT_TRUE(ThreadToWide(std::string_view(pushed, size)) == expected);
        // Pops last, because the pointer from lua_tolstring may be used only while the string is
        // kept alive on the stack.
        lua_pop(L, 1);
    }
    p::SetThreadCodePage(savedCodePage);
}

TEST_F(LuaHostTest, AScriptThatNeverReturnsIsStoppedAndLogged)
{
    Start();
    // The instruction limit is what ends the loop; the time limit is set too high to play a part.
    ScriptBudget budget(5'000'000, 1e9);
    Eval("function forever() local n = 0 while true do n = n + 1 end end");
    TakeLog();
    EXPECT_FALSE(CallFunction("forever", nullptr, 0, nullptr));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("SCRIPT RUNTIME ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("ran too long without returning"), std::string::npos) << log;
    EXPECT_NE(log.find("-- Lua call stack"), std::string::npos) << log;
    EXPECT_NE(log.find("forever()"), std::string::npos) << log;
    Eval("function quick() return 1 end");
    // The stop ends one entry only, so the next call runs normally although the same budget object
    // is still in scope.
    EXPECT_TRUE(CallFunction("quick", nullptr, 0, nullptr));
}

TEST_F(LuaHostTest, AStoppedScriptCannotCatchItsStop)
{
    Start();
    ScriptBudget budget(5'000'000, 1e9);
    struct Case {
        const char* name;
        const char* body;
    };
    // Each body tries to outlive the stop in another way: by catching it, by looping on in an
    // error handler or by moving the work into new coroutines. In the last case turning a local
    // into text loops as well, so writing the call stack must not hang on it either.
    const Case cases[] = {
        {"pcall in a loop", "while true do pcall(function() while true do end end) end"},
        {"nested pcalls", "while true do pcall(function() while true do pcall(function() while true do end end) end end) end"},
        {"pcall of a C function", "while true do pcall(error, 'x') end"},
        {"xpcall with a looping handler",
         "while true do xpcall(function() while true do end end, function() while true do end end) end"},
        {"new coroutines", "while true do coroutine.resume(coroutine.create(function() while true do end end)) end"},
        {"coroutine_resume", "while true do coroutine_resume(coroutine.create(function() while true do end end)) end"},
        {"a local whose text never ends",
         "local u = newproxy(true) getmetatable(u).__tostring = function() while true do end end while true do end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Eval(std::string("function runaway() ") + c.body + " end");
        TakeLog();
        // Coming back at all is the main check here: if a script could catch its stop, this call
        // would never end.
        EXPECT_FALSE(CallFunction("runaway", nullptr, 0, nullptr));
        const std::string log = TakeLog();
        EXPECT_NE(log.find("ran too long without returning"), std::string::npos) << log;
        EXPECT_NE(log.find("runaway()"), std::string::npos) << log;
        // A loop of real work after the stop: the sum of 1 to 1000 is 500500, so a wrong number
        // would show that it was cut short.
        Eval("function quick() local n = 0 for i = 1, 1000 do n = n + i end return n end");
        ScriptValueList results;
        ASSERT_TRUE(CallFunction("quick", &results, 1, nullptr));
        EXPECT_EQ(results[0].number, 500500.0);
    }
}

TEST_F(LuaHostTest, XpcallStillRunsItsHandlerForOtherErrors)
{
    Start();
    // Level 0 keeps Lua from putting a position before the message, so the handler gets exactly
    // 'bad' and the text can be compared whole.
    EXPECT_EQ(Eval("local ok, text = xpcall(function() error('bad', 0) end, function(m) return 'handled ' .. m end)\n"
                   "return tostring(ok) .. ' ' .. text"),
              "false handled bad");
    // Without an error the handler stays out of it and the results follow the true, so the second
    // value is 7.
    EXPECT_EQ(Eval("return select(2, xpcall(function() return 7 end, print))"), "7");
}

TEST_F(LuaHostTest, AScriptIsStoppedWhenItsCpuTimeIsSpent)
{
    Start();
    // No time at all and an instruction limit that cannot be reached, so only the clock can stop
    // the script. Defining the function is short enough to get through even so.
    ScriptBudget budget(INT64_MAX, 0.0);
    Eval("function forever() while true do end end");
    TakeLog();
    EXPECT_FALSE(CallFunction("forever", nullptr, 0, nullptr));
    EXPECT_NE(TakeLog().find("ran too long without returning"), std::string::npos);
}

// What would let a script switch the entry budget off, or reach files and programs past the
// script folders, is not there; the rest of the standard libraries is.
TEST_F(LuaHostTest, ScriptsGetNoEscapeHatches)
{
    Start();
    // The debug table itself must be there for its entries to read as nil: indexing a missing
    // table would raise an error, and the text would differ.
    for (const char* name : {"io", "os", "package", "require", "dofile", "loadfile", "debug.sethook", "debug.gethook",
                             "debug.getinfo", "debug.getlocal", "debug.getmetatable", "debug.getregistry",
                             "debug.setupvalue", "debug.debug"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Eval(std::string("return type(") + name + ")"), "nil");
    }
    for (const char* name : {"string.format", "table.concat", "math.floor", "coroutine.wrap", "loadstring", "pcall",
                             "setmetatable", "debug.traceback"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Eval(std::string("return type(") + name + ")"), "function");
    }
    EXPECT_NE(Eval("return debug.traceback('here')").find("here\nstack traceback:"), std::string::npos);
    ScriptBudget budget(5'000'000, 1e9);
    // debug.sethook is nil, so pcall catches the failed call and the script goes on to its loop,
    // which the budget still has to stop.
    Eval("function unhooked() pcall(debug.sethook) while true do end end");
    TakeLog();
    EXPECT_FALSE(CallFunction("unhooked", nullptr, 0, nullptr));
    EXPECT_NE(TakeLog().find("ran too long without returning"), std::string::npos);
}

// Precompiled chunks go unchecked by the virtual machine: `loadstring` and `load` take source
// text only, and say why they refuse the rest.
TEST_F(LuaHostTest, ScriptsLoadSourceTextOnly)
{
    Start();
    // dumped holds a precompiled function. pieces builds a reader for load that hands over the
    // text once and then nil, the sign that the input has ended.
    Eval("dumped = string.dump(function() return 1 end) "
         "function pieces(text) local given = false return function() "
         "if given then return nil end given = true return text end end");
    // A refused load returns nil and a message, and select(2, ...) picks the message. The source
    // text cases call the loaded chunk, so 42 shows that it was compiled and run.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"select(2, loadstring(dumped))", "precompiled chunks are refused; load source text"},
        {"select(2, load(pieces(dumped)))", "precompiled chunks are refused"},
        {"loadstring('return 6 * 7')()", "42"},
        {"load(pieces('return 6 * 7'))()", "42"},
        {"select(2, loadstring('return +', 'broken'))", "[string \"broken\"]:1: unexpected symbol"},
        {"select(2, load(function() return {} end))", "reader function must return a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string result = Eval(std::string("return ") + c.call);
        EXPECT_NE(result.find(c.result), std::string::npos) << result;
    }
}

// The pattern matcher recurses once per pattern item on the C stack: a long pattern is refused
// with a script error rather than overflowing it. Plain finds take text of any length.
TEST_F(LuaHostTest, PatternsLongerThanTheMatcherTakesAreRefused)
{
    Start();
    // 300,000 times two bytes and one more make the 600001 bytes named in the message. Without a
    // limit, each a? would take the matcher one level deeper.
    Eval("long = string.rep('a?', 300000) .. 'b' subject = string.rep('a', 20)");
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"subject:find(long)", "pattern too long (600001 bytes; patterns are limited to 1024)"},
        {"string.match(subject, long)", "pattern too long"},
        {"subject:gmatch(long)", "pattern too long"},
        {"string.gsub(subject, long, '')", "pattern too long"},
        {"subject:find(long, 1, true)", "nil"},
        {"(subject .. string.rep('x', 2000)):find(string.rep('x', 2000))", "21"},
        {"subject:find(string.rep('a?', 500) .. 'a')", "1"},
    };
    // The last cases must pass. A plain find takes the long text and finds nothing. The 2000 x's
    // hold no pattern characters and are found at 21, right after the 20 a's. A pattern of 500 * 2
    // + 1 = 1001 bytes is still under the limit and matches at 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // pcall puts the message of an error and the first result of a success in the same
        // variable, so one comparison serves both kinds of case.
        EXPECT_NE(Eval(std::string("local ok, r = pcall(function() return ") + c.call + " end) return tostring(r)")
                      .find(c.result),
                  std::string::npos);
    }
    // The same refusal without a pcall around it has to end the entry like an ordinary runtime
    // error.
    Eval("function crash() return subject:find(long) end");
    TakeLog();
    EXPECT_FALSE(CallFunction("crash", nullptr, 0, nullptr));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("calling function<crash> : SCRIPT RUNTIME ERROR : "), std::string::npos) << log;
    EXPECT_NE(log.find("pattern too long"), std::string::npos) << log;
}

// A script that allocates more than one entry may in a few C calls, between which the
// instruction count hardly moves, is refused the allocation at once and stopped, caught or not,
// and the log names where it was.
TEST_F(LuaHostTest, AnEntryThatAllocatesPastItsBudgetIsStoppedAndNamed)
{
    Start();
    // 8 shifted left by 20 is 8388608, the number the log line below must name. The other two
    // limits are wide, so that the allocations are what stops the script.
    ScriptBudget budget(300'000'000, 1e9, std::size_t{8} << 20);
    // The first case asks for 256 MiB at once. The second makes strings of 1 MiB and keeps none of
    // them beyond its turn, yet is stopped too. The third catches its refusals, so what ends it is
    // logged as a runtime error and not as a memory error.
    const struct {
        const char* name;
        const char* body;
        const char* kind;
    } cases[] = {
        {"one huge string", "local s = string.rep('x', 2^28)", "calling function<greedy> : SCRIPT MEMORY ERROR : "},
        {"new strings in a loop", "for i = 1, 1000 do local s = string.rep('x', 2^20) .. i end",
         "calling function<greedy> : SCRIPT MEMORY ERROR : "},
        {"refusals caught", "while true do pcall(string.rep, 'x', 2^28) end",
         "calling function<greedy> : SCRIPT RUNTIME ERROR : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Eval(std::string("function greedy() ") + c.body + " end");
        TakeLog();
        EXPECT_FALSE(CallFunction("greedy", nullptr, 0, nullptr));
        const std::string log = TakeLog();
        EXPECT_NE(log.find(c.kind), std::string::npos) << log;
        EXPECT_NE(log.find("the script allocated more than 8388608 bytes without returning to the engine; stopped."),
                  std::string::npos)
            << log;
        // Each entry has a budget of its own.
        Eval("function modest() local t = {} for i = 1, 5 do t[i] = string.rep('y', 2^18) end return #t end");
        // modest needs 5 * 2^18 = 1310720 bytes, well within 8388608. It would fail if what greedy
        // had used were still counted against it.
        ScriptValueList results;
        ASSERT_TRUE(CallFunction("modest", &results, 1, nullptr));
        ASSERT_TRUE(CallFunction("modest", &results, 1, nullptr));
        EXPECT_EQ(results[0].number, 5.0);
    }
}

// A C call that allocates as it goes runs between two hook calls: its allocations find the time
// spent.
TEST_F(LuaHostTest, ALongCallThatAllocatesIsStoppedWhenTheTimeIsSpent)
{
    Start();
    ScriptBudget budget(INT64_MAX, 0.0);
    // A single C call that builds 32 MiB, with hardly any Lua instructions around it for the hook
    // to count.
    Eval("function once() local s = string.rep('x', 2^25) end");
    TakeLog();
    EXPECT_FALSE(CallFunction("once", nullptr, 0, nullptr));
    const std::string log = TakeLog();
    // The refused allocation makes this a memory error by kind, while the message gives the spent
    // time as the reason.
    EXPECT_NE(log.find("calling function<once> : SCRIPT MEMORY ERROR : the script ran too long"), std::string::npos)
        << log;
}

}  // namespace
