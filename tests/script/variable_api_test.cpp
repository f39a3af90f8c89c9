// The script functions over script variables, global variables and memory-variable names, with
// the cases of their reinterpreted views.
#include "script/variable_api.h"

#include <gtest/gtest.h>

#include "script/host/script_variables.h"
#include "script/script_test_support.h"

namespace {

class VariableApiTest : public ScriptTest {};

TEST_F(VariableApiTest, ViewsStoresAndNames)
{
    Start();
    // The store is global to the process, so values from an earlier test could answer the cases
    // below.
    ScriptVariables.clear();
    // The cases share one script state and run in order: 'g' is set in one and read again after
    // InitGlobalVar in the next. The views share eight bytes. The integer 5 read as a double is a
    // tiny positive number, and 1.5 is 0x3FF8000000000000, whose upper half is 0x3FF80000 =
    // 1073217536.
    const struct {
        const char* chunk;
        const char* result;
    } cases[] = {
        {"SetVar('a', 5) return GetVarF('a') > 0 and GetVarF('a') < 1e-300", "true"},
        {"_SetVarB('b', 3, -4) return _GetVarB1st('b') .. ' ' .. _GetVarB2nd('b') .. ' ' .. GetVar('b')", "3 -4 3"},
        {"SetVarF('c', 1.5) return tostring(HasVar('c')) .. ' ' .. _GetVarB2nd('c')", "true 1073217536"},
        {"EraseVar('missing') return HasVar('missing')", "false"},
        {"EraseVar('c') return HasVar('c')", "false"},
        {"SetVar('g', 1) SetGlobalVar('g', 9) return GetVar('g') .. ' ' .. GetGlobalVar('g')", "1 9"},
        {"InitGlobalVar() return tostring(HasGlobalVar('g')) .. ' ' .. GetVar('g')", "false 1"},
        {"return GetGlobalVar('never')", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(c.chunk), c.result) << c.chunk;
}

TEST_F(VariableApiTest, AMemoryNameIsKeptOnce)
{
    Start();
    // Counted against the size before, since the list may already hold names; 'LampOil' itself
    // must not be among them.
    const std::size_t before = MemoryVariableNames.size();
    Eval("_AddMemoryVerName('LampOil') _AddMemoryVerName('LampOil')");
    EXPECT_EQ(MemoryVariableNames.size(), before + 1);
}

TEST_F(VariableApiTest, WrongArgumentsAreAScriptError)
{
    Start();
    // Eval returns the error message as text, so a failed call is recognised by what the string
    // contains.
    EXPECT_NE(Eval("HasVar()").find("error"), std::string::npos);
    EXPECT_NE(Eval("_SetVarB('x', 1)").find("_SetVarB"), std::string::npos);
    EXPECT_NE(Eval("InitGlobalVar(1)").find("InitGlobalVar"), std::string::npos);
}

}  // namespace
