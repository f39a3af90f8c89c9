// The hand-written globals of every state: argument helpers, text cleaning, number classes and
// the file lists.
#include <filesystem>
#include <fstream>

#include "script/script_test_support.h"

namespace {

using GlobalFunctionsTest = ScriptTest;

// Checks the global helper functions by evaluating Lua expressions and comparing their text. The
// first two tests need nothing but a started state. The last one first builds a small folder tree
// under the test's own folder, then lists it from Lua.
TEST_F(GlobalFunctionsTest, ArgumentHelpers)
{
    Start();
    // Negative positions count from the end, so _argv(-1, ...) is the last argument; 0 and
    // positions past the end give nil. _reduce drops that many values from the front, or from the
    // back when negative. Dropping 5 of 3 leaves none, which select('#') shows as 0.
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"_argc(1, nil, 3)", "3"},
        {"_argc()", "0"},
        {"_argv(2, 'a', 'b', 'c')", "b"},
        {"_argv(-1, 'a', 'b', 'c')", "c"},
        {"_argv(0, 'a', 'b', 'c')", "nil"},
        {"_argv(4, 'a', 'b', 'c')", "nil"},
        {"table.concat({_reduce(1, 'a', 'b', 'c')}, ',')", "b,c"},
        {"table.concat({_reduce(-1, 'a', 'b', 'c')}, ',')", "a,b"},
        {"select('#', _reduce(5, 'a', 'b', 'c'))", "0"},
        {"select('#', _reduce(-5, 'a', 'b', 'c'))", "0"},
        {"_nil_coalescing(nil, nil, 3, 4)", "3"},
        {"IsInfinite(1/0)", "true"},
        {"IsInfinite(5)", "false"},
        {"IsNaN(0/0)", "true"},
        {"IsFinite('12')", "true"},
        {"IsFinite('twelve')", "false"},
        {"IsFinite()", "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Eval(std::string("return ") + c.expression), c.result);
    }
    EXPECT_NE(Eval("return _reduce()").find("There is nothing in the arguments."), std::string::npos);
    EXPECT_NE(Eval("return _nil_coalescing(nil, nil)").find("There is no non-nil arguments."),
              std::string::npos);
}

TEST_F(GlobalFunctionsTest, RemoveNoPrintCharCleansMessageText)
{
    Start();
    // The flag also strips leading marks such as @*; tags like [a1] and {ff} go either way. The
    // doubled backslash leaves an escape for Lua to read, so the text holds a real tab, which
    // becomes a space.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"_remove_no_print_char('@*Hello[a1] {ff}world', true)", "Hello world"},
        {"_remove_no_print_char('@*Hello[a1] {ff}world', false)", "@*Hello world"},
        {"_remove_no_print_char('tab\\there')", "tab here"},
        {"_remove_no_print_char('&+xName', true)", "Name"},
        {"_remove_no_print_char('[not a tag]{}x')", "[not a tag]x"},
        {"_remove_no_print_char('bell\\7gone')", "bellgone"},
        {"_remove_no_print_char(nil)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(Eval(std::string("return ") + c.call), c.result);
    }
}

TEST_F(GlobalFunctionsTest, FileListsSkipHiddenEntriesAndStayInTheProgramFolder)
{
    namespace fs = std::filesystem;
    const fs::path root(folder_);
    fs::create_directories(root / "list" / "sub");
    fs::create_directories(root / "list" / ".hidden_dir");
    // The temporary stream closes at the end of the statement, so the file is complete before Lua
    // lists it.
    std::ofstream(root / "list" / "a.txt") << "a";
    std::ofstream(root / "list" / ".secret") << "s";
    Start();
    // Four backslashes here are two in the Lua source and one in the pattern.
    EXPECT_EQ(Eval("return table.concat(_find_file('list\\\\*'), ',')"), "a.txt");
    EXPECT_EQ(Eval("return table.concat(_find_dir('list\\\\*'), ',')"), "sub");
    EXPECT_EQ(Eval("return #_find_file('list\\\\*.none')"), "0");
    // A pattern that climbs out of the folder gives an empty list, not an error.
    EXPECT_EQ(Eval("return #_find_file('..\\\\*')"), "0");
    EXPECT_NE(Eval("return _find_file({})").find("bad argument"), std::string::npos);
}

}  // namespace
