// bit32 and flag32 as scripts see them.
#include "script/script_test_support.h"

namespace {

using BitLibrariesTest = ScriptTest;

// Runs one-line bit32 and flag32 expressions through Eval and compares the text that comes back.
// One test holds values, the other argument errors, each as a table walked by a loop. Eval needs
// Start first and hands a script error back as text beginning with "error: ".
TEST_F(BitLibrariesTest, ResultsFollowTheBitRules)
{
    Start();
    // The sign of a result depends on the function: bnot(0) reads -1 and replace(0, 1, 31) reads
    // -2147483648, while band(-1) reads 4294967295. A shift by 32 empties the value, a rotate by
    // 32 gives it back. replace(255, 0, 4, 4) clears bits 4 to 7, so 0xFF becomes 0x0F, 15. In
    // flag32.set a nil state clears the mask: 7 without 6 is 1.
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"bit32.bnot(0)", "-1"},
        {"bit32.band(-1)", "4294967295"},
        {"bit32.band(0xF0, 0x3C, 0xFF)", "48"},
        {"bit32.bor(1, 2, 4)", "7"},
        {"bit32.bxor(5, 1)", "4"},
        {"bit32.band(4294967296 + 3)", "3"},
        {"bit32.band(0/0)", "0"},
        {"bit32.lrotate(1, -1)", "2147483648"},
        {"bit32.rrotate(1, 1)", "2147483648"},
        {"bit32.lrotate(3, 32)", "3"},
        {"bit32.lshift(1, 32)", "0"},
        {"bit32.lshift(1, -1)", "0"},
        {"bit32.rshift(-1, 28)", "15"},
        {"bit32.arshift(-8, 1)", "4294967292"},
        {"bit32.arshift(-1, 40)", "4294967295"},
        {"bit32.arshift(8, 40)", "0"},
        {"bit32.extract(255, 4)", "1"},
        {"bit32.extract(255, 4, 4)", "15"},
        {"bit32.extract(-1, 0, 32)", "-1"},
        {"bit32.extract(2^31, 31)", "1"},
        {"bit32.replace(0, 1, 31)", "-2147483648"},
        {"bit32.replace(255, 0, 4, 4)", "15"},
        {"bit32.btest(6, 3)", "true"},
        {"bit32.btest(4, 3)", "false"},
        {"flag32.up(1, 2, 4)", "7"},
        {"flag32.up(1, 'x')", "1"},
        {"flag32.down(7, 2)", "5"},
        {"flag32.set(1, true, 6)", "7"},
        {"flag32.set(7, nil, 6)", "1"},
        {"flag32.test(5, 2, 4)", "true"},
        {"flag32.test(5, 2)", "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Eval(std::string("return ") + c.expression), c.result);
    }
}

TEST_F(BitLibrariesTest, BadArgumentsRaiseNamedErrors)
{
    Start();
    // A wrong count and a wrong type share one message; range errors have their own.
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"bit32.bnot()", "bit32.bnot: invalid arguments."},
        {"bit32.bnot(1, 2)", "bit32.bnot: invalid arguments."},
        {"bit32.band()", "bit32.band: invalid arguments."},
        {"bit32.band(1, 'x')", "bit32.band: invalid arguments."},
        {"bit32.lshift(1)", "bit32.lshift: invalid arguments."},
        {"bit32.arshift(1, 2, 3)", "bit32.arshift: invalid arguments."},
        {"bit32.extract(1)", "bit32.extract: invalid arguments."},
        {"bit32.extract(1, 32)", "bit32.extract: out of range. field >= 32"},
        {"bit32.extract(255, 30, 4)", "bit32.extract: out of range. (field + width) >= 32"},
        {"bit32.replace(1, 1)", "bit32.replace: invalid arguments."},
        {"bit32.replace(1, 1, 40)", "bit32.replace: out of range. field >= 32"},
        {"bit32.btest('a')", "bit32.btest: invalid arguments."},
        {"flag32.set(1, true)", "flag32.set: invalid arguments."},
        {"flag32.up(1)", "flag32.up: invalid arguments."},
        {"flag32.test('v', 1)", "flag32.test: invalid arguments."},
        {"flag32.down(1, 2, 'x')", "flag32.down: invalid arguments."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string result = Eval(std::string("return ") + c.call);
        // rfind with position 0 matches at the start alone, so this is a prefix test.
        EXPECT_EQ(result.rfind("error: ", 0), 0u) << result;
        EXPECT_NE(result.find(c.message), std::string::npos) << result;
    }
    // Field 31 with width 1 ends exactly at 32 and is accepted, whereas 30 + 4 = 34 is refused
    // above.
    EXPECT_EQ(Eval("return bit32.extract(1, 31, 1)"), "0");
}

}  // namespace
