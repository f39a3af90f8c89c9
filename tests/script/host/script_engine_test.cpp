// Starting and stopping the engine: "_global", reload and init, the state's globals and the
// memory variables.
#include "script/host/script_engine.h"
#include "script/host/script_system.h"
#include "script/host/script_variables.h"
#include "script/script_test_support.h"

namespace {

using ScriptEngineTest = ScriptTest;

// The script counts in two places: "reloads" is a Lua global and dies with its state, while
// "InitRuns" lives in ScriptVariables on the host side. Comparing the two after a stop and a new
// start tells a fresh state apart from a repeated init.
TEST_F(ScriptEngineTest, StartLoadsGlobalAndCallsReloadEachTimeAndInitOnce)
{
    WriteScript("_global", R"(
loaded_global = true
function reload() reloads = (reloads or 0) + 1 end
function init() SetVar("InitRuns", GetVar("InitRuns") + 1) end
function initialized(reset) SetVar("Initialized", reset and 1 or 2) end
)");
    const bool initDoneBefore = InitDone;
    // InitDone belongs to the program, not to the state, and init runs while it is false. The
    // value found here is put back at the end for the tests after this.
    InitDone = false;
    ScriptVariables.clear();
    Start();
    StartScriptSystem();
    // A second StartScriptSystem on a running engine must not count reload twice in the same
    // state.
    EXPECT_EQ(Eval("return reloads"), "1");
    EXPECT_EQ(Eval("return loaded_global"), "true");
    EXPECT_EQ(GetVar("InitRuns"), 1);
    EXPECT_TRUE(InitDone);

    StopScriptSystem();
    EXPECT_EQ(GetScriptSystem(), nullptr);
    EXPECT_TRUE(ScriptVariables.empty());
    // The variables are empty at this point, so a repeated init would leave InitRuns at 1. Reloads
    // must start from nil again and reach 1; a surviving state would give 2.
    Start();
    EXPECT_EQ(Eval("return reloads"), "1");
    EXPECT_EQ(GetVar("InitRuns"), 0);  // init is not run again
    // Two starts have registered the names by now, yet the list must hold this one once.
    EXPECT_EQ(std::count(MemoryVariableNames.begin(), MemoryVariableNames.end(), "MazeID"), 1);

    SetVar("Temporary", 5);
    _InitVar(true, true);
    EXPECT_EQ(GetVar("Temporary"), 0);
    // The script's initialized hook stores 1 for a true argument and 2 for false or nil, so 1
    // shows that the reset flag reached it.
    EXPECT_EQ(GetVar("Initialized"), 1);
    InitDone = initDoneBefore;
}

TEST_F(ScriptEngineTest, TheStateCarriesTheHostGlobalsAndTheInterface)
{
    Start();
    for (const char* name : {"print", "coroutine_resume", "bit32", "flag32", "_find_file", "_input_text",
                             "_inputed_text", "IsNaN", "GetVar", "SetVar", "_include", "string", "table"}) {
        SCOPED_TRACE(name);
        // Lua's type() gives "nil" for a global that was not registered.
        EXPECT_NE(Eval(std::string("return type(") + name + ")"), "nil");
    }
    // Text that reads as a number is converted, and a fraction is cut toward zero: 2.99 becomes 2.
    // 3000000000 is above the 32-bit limit and gives the lowest int; wrapping round would give
    // -1294967296.
    EXPECT_EQ(Eval("SetVar('x', '7') return GetVar('x')"), "7");
    EXPECT_EQ(Eval("SetVar('y', 2.99) return GetVar('y')"), "2");
    EXPECT_EQ(Eval("SetVar('z', 3000000000) return GetVar('z')"), "-2147483648");
    // A number passes as a name, and a variable that was not set reads 0.
    EXPECT_EQ(Eval("return GetVar(12)"), "0");
    EXPECT_NE(Eval("return GetVar()").find("error in function 'GetVar'.\n     argument #1 is '[no object]'; "
                                           "'string' expected."),
              std::string::npos);
    EXPECT_NE(Eval("SetVar('x', 'seven')").find("argument #2 is 'string'; 'number' expected."), std::string::npos);
    // An extra argument is refused even when it is nil: a passed nil and a missing argument are
    // told apart.
    EXPECT_NE(Eval("return GetVar('x', nil)").find("argument #2 is 'nil'; '[no object]' expected."),
              std::string::npos);
}

TEST_F(ScriptEngineTest, IncludeLoadsScriptsOfTheScriptFolderOnly)
{
    WriteScript("lib", "included = (included or 0) + 1");
    Start();
    EXPECT_EQ(Eval("return _include('lib')"), "true");
    EXPECT_EQ(Eval("return _include('lib')"), "true");
    // Both calls returned true but the file ran once; a second run would make this 2.
    EXPECT_EQ(Eval("return included"), "1");
    EXPECT_EQ(Eval("return _include('nothing')"), "false");
    // Empties the log, so that the text taken below comes from the two refused names.
    TakeLog();
    // C++ and then Lua each halve the backslashes, so _include receives ..\script\lib. That path
    // leads back to the script folder and is refused all the same.
    EXPECT_EQ(Eval("return _include('..\\\\script\\\\lib')"), "false");
    EXPECT_EQ(Eval("return _include('/etc/passwd')"), "false");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("error: _include: script name leaves the script folder. ..\\script\\lib"), std::string::npos)
        << log;
    EXPECT_NE(log.find("error: _include: script name leaves the script folder. /etc/passwd"), std::string::npos)
        << log;
}

}  // namespace
