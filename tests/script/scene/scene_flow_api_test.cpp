// The scene scripts' flow and chance functions as scripts call them: draws from the program's
// one engine, the lottery with its 64-bit total, branches, existence and link tests, the save
// point's label and the scripts' registry values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "base/random.h"
#include "script/scene/scene_flow_api.h"
#include "script/scene/scene_links.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/script_test_support.h"

namespace {

// Calls the chance, branch, existence, link and registry functions through Eval and compares their
// results as text. The random engine is a global, so the fixture saves it, seeds it with fixed
// words and restores it at the end; tests copy its state to tell how many draws a call took.
// Lottery entries, links and scene state are shared too and are cleared between tests.
class SceneFlowApi : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Start();
        saved_ = xorshift128State;
        // Fixed words make each run draw the same numbers.
        xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
        ClearLottery();
    }
    void TearDown() override
    {
        ClearLottery();
        ResetSceneLinks();
        ResetSceneState();
        xorshift128State = saved_;
        ScriptTest::TearDown();
    }
    int Number(const std::string& chunk) { return std::stoi(Eval(chunk)); }

    xorshift128_state_t saved_;
};

// Comparing all four words shows whether a call advanced the engine, which its result alone would
// not.
bool SameState(const xorshift128_state_t& a, const xorshift128_state_t& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

TEST_F(SceneFlowApi, RandomStaysInItsRangeAndTakesOneDraw)
{
    for (int i = 0; i < 200; ++i) {
        // Equal bounds mean a count, 0 to 4 for 5; different bounds mean a range with both ends
        // included, in either order.
        const int same = Number("return _random(5, 5)");
        EXPECT_TRUE(same >= 0 && same <= 4) << same;
        const int between = Number("return _random(3, 1)");
        EXPECT_TRUE(between >= 1 && between <= 3) << between;
    }
    const xorshift128_state_t before = xorshift128State;
    // A range without a choice returns 0 and must leave the engine where it was.
    EXPECT_EQ(Number("return _random(0, 0)"), 0);
    EXPECT_TRUE(SameState(before, xorshift128State));

    xorshift128_state_t copy = xorshift128State;
    // The first swap exchanges equal states. After the draw, the second puts the starting state
    // back into the engine and leaves the advanced one in copy, so _random must repeat that draw
    // and end in the same state. A draw of 250, for example, gives 1 + 250 % 100 = 51.
    std::swap(copy, xorshift128State);
    const std::int32_t draw = RandomInt({0, 2147483647});
    std::swap(copy, xorshift128State);
    EXPECT_EQ(Number("return _random(1, 100)"), 1 + draw % 100);
    EXPECT_TRUE(SameState(copy, xorshift128State));
}

TEST_F(SceneFlowApi, FloatRandomStaysBelowItsBound)
{
    for (int i = 0; i < 500; ++i) {
        // Equal bounds again start at 0, and the upper bound is excluded, unlike in _random.
        const double same = std::stod(Eval("return _frandom(2, 2)"));
        EXPECT_TRUE(same >= 0 && same < 2) << same;
        const double between = std::stod(Eval("return _frandom(3, -1)"));
        EXPECT_TRUE(between >= -1 && between < 3) << between;
    }
    // The bounds are neighbouring floats, so 1.0 is the one value allowed; rounding must not lift
    // the result to the upper bound.
    EXPECT_LT(ScriptFloatRandom(1.0f, 1.0000001f), 1.0000001f);
}

TEST_F(SceneFlowApi, LotteryDrawsByWeight)
{
    EXPECT_EQ(Number("return _getlot()"), -1);
    // A weight of 0 adds nothing to the total, so 7 can't be drawn and the total is 5.
    Eval("_setlot(7, 0) _setlot(9, 5)");
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Number("return _getlot()"), 9);
    EXPECT_EQ(Number("return _totallot()"), 5);
    Eval("_clearlot()");
    EXPECT_EQ(Number("return _totallot()"), 0);
    // The weights sum to -3 + 1 = -2. With no positive total the answer is -1, as for an empty
    // lottery, and no draw is taken.
    Eval("_setlot(4, -3) _setlot(5, 1)");
    const xorshift128_state_t before = xorshift128State;
    EXPECT_EQ(Number("return _getlot()"), -1);
    EXPECT_TRUE(SameState(before, xorshift128State));
}

TEST_F(SceneFlowApi, LotteryTotalsBeyondThirtyTwoBitsReachEveryValue)
{
    // The sum is 6442450941, beyond 32 bits. Scripts see it capped at 2147483647, but the draw
    // must use the full sum, or the later entries could not come up.
    Eval("_setlot(1, 2147483647) _setlot(2, 2147483647) _setlot(3, 2147483647)");
    EXPECT_EQ(Number("return _totallot()"), 2147483647);
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i)
        drawn.insert(Number("return _getlot()"));
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

TEST_F(SceneFlowApi, BranchOutsideItsLabelsLogsAndStays)
{
    // Sixteen labels, numbered 0 to 15, so 16 is the first index outside.
    const std::string labels = ", 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p')";
    TakeLog();
    // The trailing return shows that the script goes on after the logged error.
    EXPECT_EQ(Eval("_branch(16" + labels + " return 1"), "1");
    EXPECT_NE(TakeLog().find("Branch(16): error no. (16)"), std::string::npos);
    EXPECT_EQ(Eval("_branch(-1" + labels + " return 1"), "1");
    EXPECT_NE(TakeLog().find("Branch(16): error no. (-1)"), std::string::npos);
    // The index is argument 1 and 'a' argument 2, so the first missing label is reported as the
    // third.
    EXPECT_NE(Eval("_branch(0, 'a')").find("argument #3 is '[no object]'; 'string' expected."), std::string::npos);
}

TEST_F(SceneFlowApi, ExistenceByKind)
{
    std::ofstream(std::filesystem::path(folder_) / "present.txt") << "x";
    EXPECT_EQ(Eval("return _is_exist('present.txt', 1)"), "true");
    EXPECT_EQ(Eval("return _is_exist('absent.txt', 1)"), "false");
    // The file exists, but kind 5 does not find it: the kind decides what is looked up.
    EXPECT_EQ(Eval("return _is_exist('present.txt', 5)"), "false");
    EXPECT_EQ(Eval("return _is_exist('nothing', 3)"), "false");
    EXPECT_EQ(Eval("return _is_exist('nothing', 4)"), "false");
}

TEST_F(SceneFlowApi, FileExistenceStaysInsideTheGamesFolders)
{
    const std::filesystem::path data(folder_);
    std::filesystem::create_directories(data / "inside");
    std::ofstream(data / "inside" / "present.txt") << "x";
    // This name begins with the data folder's full path, so a plain comparison of prefixes would
    // take it for a file inside.
    std::ofstream(data.parent_path() / (data.filename().string() + "_beside.txt")) << "x";
    const std::string beside = "../" + data.filename().string() + "_beside.txt";
    // Absolute paths are accepted inside the folder. A path with ".." is refused even when it
    // would end up inside again.
    const struct {
        std::string name;
        const char* exists;
    } cases[] = {
        {"inside/present.txt", "true"},
        {(data / "inside" / "present.txt").string(), "true"},
        {"inside/../inside/present.txt", "false"},
        {beside, "false"},
        {(data.parent_path() / (data.filename().string() + "_beside.txt")).string(), "false"},
        {"/etc/passwd", "false"},
    };
    for (const auto& c : cases) {
        // Empties the log, so that the message found below comes from this row.
        TakeLog();
        // Long brackets keep Lua from reading backslashes in a path as escapes.
        EXPECT_EQ(Eval("return _is_exist([[" + c.name + "]], 1)"), c.exists) << c.name;
        if (std::string(c.exists) == "false") {
            EXPECT_NE(TakeLog().find("leaves the game's folders"), std::string::npos) << c.name;
        }
    }
    // It lies outside the test's data folder, so the test removes it itself.
    std::filesystem::remove(data.parent_path() / (data.filename().string() + "_beside.txt"));
}

TEST_F(SceneFlowApi, LabelsAreLookedUpInsideTheScriptFolderOnly)
{
    WriteScript("story", "function _story_exist_(label) return label == 'here' end\n"
                         "function _story_jump_(label) end\n");
    ASSERT_TRUE(ExecScript(ScriptPath("story").c_str(), "top"));
    EXPECT_EQ(Eval("return _is_exist_label('here', 'story')"), "true");
    EXPECT_EQ(Eval("return _is_exist_label('there', '*')"), "false");
    // An empty script name looks in the running script, here the story.
    EXPECT_EQ(Eval("return _is_exist_label('here', '')"), "true");
    TakeLog();
    EXPECT_EQ(Eval("return _is_exist_label('here', '../story')"), "false");
    EXPECT_NE(TakeLog().find("_is_exist_label"), std::string::npos);
}

TEST_F(SceneFlowApi, LinksByNameOrAny)
{
    EXPECT_EQ(Eval("return _haslink('')"), "false");
    // Stored with a capital and found as 'door': names are compared without regard to case. An
    // empty name asks whether there is any link.
    SetLink(u"Door", 1, {});
    EXPECT_EQ(Eval("return _haslink('')"), "true");
    EXPECT_EQ(Eval("return _haslink('door')"), "true");
    EXPECT_EQ(Eval("return _haslink('window')"), "false");
}

TEST_F(SceneFlowApi, RegistryValuesRoundTrip)
{
    // A value that was not set before reads as 0.
    EXPECT_EQ(Eval("return _getregistry('ScriptCounter')"), "0");
    Eval("_setregistry('ScriptCounter', -42)");
    EXPECT_EQ(Eval("return _getregistry('ScriptCounter')"), "-42");
}

TEST_F(SceneFlowApi, AbortSavePointOnlyEndsARestore)
{
    // No restore is in progress, so the call must leave the page counter alone.
    SceneState.page_counter = 3;
    Eval("_abort_save_point()");
    EXPECT_EQ(SceneState.page_counter, 3);
}

}  // namespace
