// The script interface's frame in a state built as the host builds it: the argument checks with
// their exact error texts, the argument kinds' conversions, the user types, the constants and
// `QuietNaN`, the text conversion for scripts, and the registration in the interface's order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <tolua++.h>

#include "platform/codepage.h"
#include "script/host/code_page_work.h"
#include "script/host/script_arguments.h"
#include "script/host/script_user_types.h"
#include "script/script_api.h"
#include "script/script_api_names.h"
#include "script/script_test_support.h"

namespace {

// Tests the border between Lua scripts and the program. One group of tests evaluates short chunks
// in a started script state and compares results or exact error texts, covering argument checks,
// number conversions, constants and objects. The other registers functions in a bare Lua state and
// compares the order and count reported with the interface's list of names. Raised serves the
// first group by cutting Lua's position off an error, so that just the binding's own message is
// compared.
class ScriptApiFrame : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        L_ = Start();
    }

    // The error a chunk raises without the position that Lua puts in front of an error raised
    // from a call in the chunk: what the binding said.
    std::string Raised(const std::string& chunk)
    {
        const std::string result = Eval(chunk);
        // The longer prefix is tried first. An error with a position matches both, and cutting off
        // the short one would leave the position in the text.
        for (const std::string& prefix : {"error: [string \"" + chunk + "\"]:1: ", std::string("error: ")})
            if (result.rfind(prefix, 0) == 0)
                return result.substr(prefix.size());
        // A chunk that raises nothing gives a text that matches no expected message, so the
        // comparison fails and shows what came back.
        return "no error, but " + result;
    }

    lua_State* L_ = nullptr;
};

struct ErrorCase {
    const char* chunk;
    const char* message;
};

TEST_F(ScriptApiFrame, FailedChecksRaiseTheStandardMessage)
{
    // '[no object]' serves both ways: as the kind found when an argument is missing, and as the
    // kind expected when there is one too many. A nil that is written out still counts as an
    // argument, so GetVar('a', nil) fails at #2.
    const ErrorCase cases[] = {
        {"GetVar()", "error in function 'GetVar'.\n     argument #1 is '[no object]'; 'string' expected.\n"},
        {"GetTimer(1)", "error in function 'GetTimer'.\n     argument #1 is 'number'; '[no object]' expected.\n"},
        {"GetVar('a', nil)", "error in function 'GetVar'.\n     argument #2 is 'nil'; '[no object]' expected.\n"},
        {"SetVar('a', 'x')", "error in function 'SetVar'.\n     argument #2 is 'string'; 'number' expected.\n"},
        {"_SetEnterCursor(0, true, true)",
         "error in function '_SetEnterCursor'.\n     argument #1 is 'number'; 'boolean' expected.\n"},
        {"GetVar(USERICONINF)",
         "error in function 'GetVar'.\n     argument #1 is 'class USERICONINF'; 'string' expected.\n"},
        {"GetVar(stranger)", "error in function 'GetVar'.\n     argument #1 is '[undefined]'; 'string' expected.\n"},
        {"GetVar(bare)", "error in function 'GetVar'.\n     argument #1 is 'userdata'; 'string' expected.\n"},
        {"GetVar(_saved_label())", "error in function 'GetVar'.\n     argument #1 is 'const'; 'string' expected.\n"},
        {"GetVar({})", "error in function 'GetVar'.\n     argument #1 is 'table'; 'string' expected.\n"},
    };
    // Two foreign objects for the table above: stranger has a metatable that no registered type
    // owns and is reported as '[undefined]', while bare has none and is reported as 'userdata'.
    lua_newuserdata(L_, 1);
    lua_newtable(L_);
    lua_setmetatable(L_, -2);
    lua_setglobal(L_, "stranger");
    lua_newuserdata(L_, 1);
    lua_setglobal(L_, "bare");
    for (const ErrorCase& c : cases)
        EXPECT_EQ(Raised(c.chunk), c.message) << c.chunk;
}

TEST_F(ScriptApiFrame, NilPassesForAStringAndNumbersArriveConverted)
{
    // The string check lets nil through, and the lookup then gives 0. In the same way '7' passes
    // as a number, and the number 12 names the same variable as '12'.
    EXPECT_EQ(Eval("return GetVar(nil)"), "0");
    EXPECT_EQ(Eval("SetVar('a', '7') return GetVar('a')"), "7");
    EXPECT_EQ(Eval("SetVar(12, 5) return GetVar('12')"), "5");
    // Fractions are cut toward zero. NaN, infinity and values beyond the 32-bit range become the
    // lowest integer instead of wrapping, so 3e9 ends there as well.
    const std::pair<const char*, const char*> ints[] = {
        {"2.99", "2"},
        {"-2.99", "-2"},
        {"QuietNaN", "-2147483648"},
        {"2147483648", "-2147483648"},
        {"3e9", "-2147483648"},
        {"-2147483648.5", "-2147483648"},
        {"1/0", "-2147483648"},
    };
    for (const auto& [argument, stored] : ints)
        EXPECT_EQ(Eval(std::string("SetVar('n', ") + argument + ") return GetVar('n')"), stored) << argument;
}

TEST(ScriptArgumentKinds, UnsignedAndFloatConversions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Values that do not fit become the highest unsigned number, and that includes -1, NaN and
    // both infinities. The fraction is cut before the range matters: -0.5 gives 0, and
    // 4294967295.9 still fits.
    const std::pair<double, std::uint32_t> unsigneds[] = {
        {-1.0, 4294967295u}, {4294967296.0, 4294967295u}, {-0.5, 0u},  {4294967295.9, 4294967295u},
        {nan, 4294967295u},  {inf, 4294967295u},          {-inf, 4294967295u}, {7.9, 7u},
    };
    for (const auto& [value, expected] : unsigneds)
        EXPECT_EQ(ToUintArgument(value), expected) << value;
    EXPECT_EQ(ToFloatArgument(0.1), 0.1f);
    // A double too large for a float becomes an infinity of the same sign, not the largest float.
    EXPECT_EQ(ToFloatArgument(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToFloatArgument(-1e300), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(ToFloatArgument(nan)));
}

TEST_F(ScriptApiFrame, ConstantsAndQuietNaN)
{
    const std::pair<const char*, const char*> constants[] = {
        {"EFFTEST_H", "1"},   {"EFFRSL_NONE", "0"}, {"EFFRSL_MENU", "1"},   {"EFFRSL_EVENT", "2"},
        {"EFFRSL_DEBUG", "99"}, {"TAG_Map", "-1"},  {"TAG_Player", "-10"}, {"TAG_Camera", "-20"},
    };
    for (const auto& [name, value] : constants)
        EXPECT_EQ(Eval(std::string("return ") + name), value) << name;
    // NaN is the one number value that differs from itself, so the comparison proves the kind of
    // value without printing it.
    EXPECT_EQ(Eval("return QuietNaN ~= QuietNaN"), "true");
    // rawget goes past the metatable of the globals. The nil shows that the name is not stored in
    // the table but answered when it is read.
    EXPECT_EQ(Eval("return rawget(_G, 'QuietNaN') == nil"), "true");
    // An assignment is accepted, and the script reads its own value from then on.
    EXPECT_EQ(Eval("QuietNaN = 5 return QuietNaN"), "5");
}

TEST_F(ScriptApiFrame, UserIconMembersReadWriteAndCheck)
{
    PushUserIconInfo(L_, USERICONINF{3, 4, 32});
    lua_setglobal(L_, "icon");
    EXPECT_EQ(Eval("return icon.div_x + icon.div_y + icon.size"), "39");
    // Members convert like arguments: the text '12' becomes 12 and 2.9 is cut to 2, which gives 12
    // * 100 + 2.
    EXPECT_EQ(Eval("icon.div_x = '12' icon.size = 2.9 return icon.div_x * 100 + icon.size"), "1202");
    EXPECT_EQ(Raised("icon.size = 'x'"),
              "invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n");
    // Fetches the accessor from the metatable and calls it with a number as the object. It has to
    // check the object itself, since a script can reach it in this way.
    EXPECT_EQ(Raised("return getmetatable(icon)['.get'].div_y(5)"), "invalid 'self' in accessing variable 'div_y'");
    EXPECT_EQ(Raised("getmetatable(icon)['.set'].size(5, 1)"), "invalid 'self' in accessing variable 'size'");
    // Drops the last reference and forces a collection, so that the object is released here and a
    // fault in its release shows up in this test.
    EXPECT_EQ(Eval("icon = nil collectgarbage() return 1"), "1");
}

TEST_F(ScriptApiFrame, OwnedAndReferencedObjectsKeepTheirTypes)
{
    PushBoolObject(L_, 1);
    lua_setglobal(L_, "loaded");
    EXPECT_EQ(Raised("GetVar(loaded)"), "error in function 'GetVar'.\n     argument #1 is 'BOOL'; 'string' expected.\n");
    // The value is an object and not a Lua boolean. Lua takes any userdata as true, so this
    // condition says nothing about the number inside.
    EXPECT_EQ(Eval("return (loaded and 1 or 0)"), "1");
    // The calls may hand out separate results, but a script must be able to compare them as the
    // same label.
    EXPECT_EQ(Eval("return _saved_label() == _saved_label()"), "true");
    EXPECT_EQ(Eval("loaded = nil collectgarbage() return 1"), "1");
}

TEST(Utf8ToCodePageWork, EmptyForNothingAndConvertedOtherwise)
{
    // A length of -1 means up to the terminating zero. A null pointer or a length of 0 gives an
    // empty text, not a null pointer.
    EXPECT_STREQ(Utf8ToCodePageWork(nullptr, -1), "");
    EXPECT_STREQ(Utf8ToCodePageWork("abc", 0), "");
    // The result depends on the code page of the thread. Under 932 the two characters shrink from
    // three bytes each to two; under UTF-8 the bytes come back unchanged.
    rothmel::platform::SetThreadCodePage(932);
    EXPECT_STREQ(Utf8ToCodePageWork("\xE6\x97\xA5\xE6\x9C\xAC", -1), "\x93\xFA\x96\x7B");
    EXPECT_STREQ(Utf8ToCodePageWork("abcdef", 3), "abc");
    rothmel::platform::SetThreadCodePage(CP_UTF8);
    EXPECT_STREQ(Utf8ToCodePageWork("\xC3\xA9t\xC3\xA9", -1), "\xC3\xA9t\xC3\xA9");
    // The code page is a setting of the thread and outlasts the test, so it is set back to 0.
    rothmel::platform::SetThreadCodePage(0);
}

// --- registration ----------------------------------------------------------------------------

int Nothing(lua_State*) { return 0; }

// Joins the four runs in the order in which the interface is registered. The index checks and the
// order checks below rely on this sequence.
std::vector<std::string> ListedNames()
{
    std::vector<std::string> names;
    for (ScriptApiRun run : {ScriptApiRun::Scene, ScriptApiRun::Title, ScriptApiRun::EffectTest, ScriptApiRun::Game})
        for (const char* name : ScriptApiNames(run))
            names.emplace_back(name);
    return names;
}

TEST(ScriptApiNames, EveryNameOnceInTheInterfacesCount)
{
    const std::vector<std::string> names = ListedNames();
    EXPECT_EQ(names.size(), kScriptApiFunctionCount);
    // A set drops duplicates, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.front(), "GetVar");
    // The fixed positions hold the order in place: a name added or removed further up shifts those
    // after it, even if the total were kept by another change.
    EXPECT_EQ(names[144], "GetTimer");
    EXPECT_EQ(names[145], "_LoadUserIcon");
    EXPECT_EQ(names[213], "EFFTEST_SetEnable");
    EXPECT_EQ(names[219], "BTL_SalvageImported");
    EXPECT_EQ(names.back(), "RequestGameServer");
}

class ScriptApiRegistrationTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // A bare state with the standard libraries is used instead of Start, so the functions
        // found later come from the registration under test. It is closed before the base fixture
        // is torn down.
        L_ = luaL_newstate();
        luaL_openlibs(L_);
    }
    void TearDown() override
    {
        lua_close(L_);
        ScriptTest::TearDown();
    }

    lua_State* L_ = nullptr;
};

TEST_F(ScriptApiRegistrationTest, TheAreasFunctionsFollowTheListOnce)
{
    const std::vector<ScriptRegistrar> registrars = ScriptApiRegistrars();
    const ScriptApiRegistration registration = RegisterScriptInterface(L_, registrars);
    const std::vector<std::string> listed = ListedNames();
    std::size_t position = 0;
    // The first registration.listed names belong to the interface's list; names outside the list
    // come after them and are not checked for order.
    for (std::size_t i = 0; i < registration.listed; ++i) {
        const std::string& name = registration.names[i];
        // The search moves forward and never returns. Names may be left out of the list, but one
        // that comes too early or twice runs to the end and fails the check below.
        while (position < listed.size() && listed[position] != name)
            ++position;
        ASSERT_LT(position, listed.size()) << name << " is out of the list's order";
        ++position;
    }
    EXPECT_EQ(std::set<std::string>(registration.names.begin(), registration.names.end()).size(),
              registration.names.size());
    // The areas may cover a part of the list, so the count is an upper limit here and not an exact
    // figure.
    EXPECT_LE(registration.listed, kScriptApiFunctionCount);
    for (const std::string& name : registration.names) {
        lua_getglobal(L_, name.c_str());
        EXPECT_TRUE(lua_iscfunction(L_, -1)) << name;
        // Takes the function off the stack again, which would otherwise grow by one with every
        // name.
        lua_pop(L_, 1);
    }
    TakeLog();
}

TEST_F(ScriptApiRegistrationTest, GroupsLandAtTheirPlaceAndTheCountCountsThem)
{
    // The groups register in the wrong order on purpose. The result follows the list, with
    // ProgramOwn at the end because it is not listed. GetVar comes from both groups but counts
    // once, so listed is 3, and the second registration goes to the log.
    const std::vector<ScriptRegistrar> registrars = {
        [](lua_State* L) {
            tolua_function(L, "RequestGameServer", Nothing);
            tolua_function(L, "ProgramOwn", Nothing);
            tolua_function(L, "GetVar", Nothing);
        },
        [](lua_State* L) {
            tolua_function(L, "_LoadUserIcon", Nothing);
            tolua_function(L, "GetVar", Nothing);
        },
    };
    const ScriptApiRegistration registration = RegisterScriptInterface(L_, registrars);
    EXPECT_EQ(registration.names,
              (std::vector<std::string>{"GetVar", "_LoadUserIcon", "RequestGameServer", "ProgramOwn"}));
    EXPECT_EQ(registration.listed, 3u);
    EXPECT_NE(TakeLog().find("script function 'GetVar' is registered twice"), std::string::npos);
    // The frame's own parts come with every registration, whatever the groups.
    lua_getglobal(L_, "TAG_Camera");
    EXPECT_EQ(lua_tonumber(L_, -1), -20);
    lua_pop(L_, 1);
}

TEST_F(ScriptApiRegistrationTest, AllGroupsTogetherMakeTheWholeInterface)
{
    std::vector<ScriptRegistrar> registrars;
    // One group for each name. The lambda keeps its own copy of the name, because it runs after
    // the loop, when the list it came from no longer exists.
    for (const std::string& name : ListedNames())
        registrars.push_back([name](lua_State* L) { tolua_function(L, name.c_str(), Nothing); });
    const ScriptApiRegistration registration = RegisterScriptInterface(L_, registrars);
    EXPECT_EQ(registration.listed, kScriptApiFunctionCount);
    EXPECT_EQ(registration.names, ListedNames());
}

}  // namespace
