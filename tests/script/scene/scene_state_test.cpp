// The scene state and the system flags: names, owners, defaults after a reset.
#include <gtest/gtest.h>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "script/scene/scene_state.h"

namespace {

// Flags 9, 10 and 15 live in mainSettings and flag 26 in debugLogEnabled, which outlast a test, so
// the fixture saves both and puts them back.
class SceneStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedSettings_ = mainSettings;
        savedDebugLog_ = debugLogEnabled.load();
        ResetSceneState();
    }
    void TearDown() override
    {
        for (int n = 0; n < kSystemFlagCount; ++n)
            ResetSystemFlag(n);
        // A reset leaves flag 7 at 1 if a test stored 1 there, so the loop above does not clear it
        // and it is zeroed by hand.
        StoreSystemFlag(7, 0);
        // The saved values go back after the flag loop, because resetting flags such as 9 or 26
        // writes into these same objects and would overwrite them.
        mainSettings = savedSettings_;
        debugLogEnabled.store(savedDebugLog_);
        ResetSceneState();
    }

private:
    MainSettings savedSettings_;
    std::int32_t savedDebugLog_ = 0;
};

TEST_F(SceneStateTest, FlagsAreFoundByTheirNames)
{
    for (int n = 0; n < kSystemFlagCount; ++n) {
        SCOPED_TRACE(n);
        const SystemFlagInfo* info = GetSystemFlagInfo(n);
        ASSERT_NE(info, nullptr);
        // A flag may have no name, as flag 9 does, and then there is nothing to look up.
        if (info->name) {
            EXPECT_EQ(FindSystemFlag(info->name), n);
        }
    }
    EXPECT_EQ(GetSystemFlagInfo(-1), nullptr);
    // Valid numbers run from 0 to 26, so -1 and 27 are the nearest ones outside on either side.
    EXPECT_EQ(GetSystemFlagInfo(27), nullptr);
    EXPECT_EQ(FindSystemFlag("MultiMsg"), 19);
    EXPECT_EQ(FindSystemFlag("multimsg"), -1);
    EXPECT_EQ(FindSystemFlag(nullptr), -1);
    EXPECT_EQ(GetSystemFlagInfo(9)->name, nullptr);
}

TEST_F(SceneStateTest, EachFlagIsHeldByItsOwner)
{
    // Exactly one of the two pointers is set in a case, and it points at the variable that holds
    // the flag.
    struct Case {
        int number;
        bool* scene_switch;
        std::int32_t* setting;
    };
    const Case cases[] = {
        {3, &SceneState.auto_mode, nullptr},      {4, &SceneState.skip_disabled, nullptr},
        {8, &SceneState.input_disabled, nullptr}, {14, &SceneState.skipping, nullptr},
        {23, &SceneState.skip_mode, nullptr},     {9, nullptr, &mainSettings.AdvEffectEnable},
        {10, nullptr, &mainSettings.MovieSkip},   {15, nullptr, &mainSettings.MsgSkipLowCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Writing by number and reading the owner, then writing the owner and reading by number,
        // shows that no second copy of the flag exists.
        StoreSystemFlag(c.number, 1);
        EXPECT_TRUE(c.scene_switch ? *c.scene_switch : *c.setting != 0);
        StoreSystemFlag(c.number, 0);
        EXPECT_EQ(GetSystemFlag(c.number), 0);
        if (c.scene_switch)
            *c.scene_switch = true;
        else
            *c.setting = 1;
        EXPECT_EQ(GetSystemFlag(c.number), 1);
    }

    StoreSystemFlag(26, 0);
    EXPECT_EQ(debugLogEnabled.load(), 0);
    debugLogEnabled.store(1);
    EXPECT_EQ(GetSystemFlag(26), 1);

    // Flag 22 reads as 1 for a state of -1 but as 0 for a state of 1, and storing 0 by number
    // leaves the state at -1.
    SceneState.strict_wait_state = -1;
    EXPECT_EQ(GetSystemFlag(22), 1);
    StoreSystemFlag(22, 0);
    EXPECT_EQ(SceneState.strict_wait_state, -1);
    SceneState.strict_wait_state = 1;
    EXPECT_EQ(GetSystemFlag(22), 0);

    StoreSystemFlag(19, 1);
    EXPECT_EQ(GetSystemFlag(19), 1);
    // A store to a number past the end is dropped, and reading it gives 0.
    StoreSystemFlag(27, 1);
    EXPECT_EQ(GetSystemFlag(27), 0);
}

TEST_F(SceneStateTest, AResetGivesEachFlagItsDefaultOrKeepsIt)
{
    for (int n = 0; n < kSystemFlagCount; ++n)
        StoreSystemFlag(n, 1);
    // Flag 22 cannot be set through the loop above, so its state is written directly to give the
    // reset something to undo.
    SceneState.strict_wait_state = -1;
    for (int n = 0; n < kSystemFlagCount; ++n)
        ResetSystemFlag(n);
    // Indexed by flag number. Each flag was 1 before the reset, so a 1 here (0, 2, 7, 9, 10, 15,
    // 26) means a default of 1 or a kept value, while a 0 proves a change.
    const std::int32_t expected[kSystemFlagCount] = {1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0,
                                                     0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int n = 0; n < kSystemFlagCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(GetSystemFlag(n), expected[n]);
    }
    EXPECT_EQ(SceneState.strict_wait_state, 0);
    EXPECT_EQ(GetSystemFlagInfo(7)->scripts_may_set, false);
    EXPECT_EQ(GetSystemFlagInfo(22)->scripts_may_set, false);
}

TEST_F(SceneStateTest, ResettingTheSceneKeepsTheFlagsThisRecordHolds)
{
    // Each field gets a value that differs from its default. pad_first_press is set to false
    // because it defaults to true.
    SceneState.click_wait = true;
    SceneState.auto_countdown = 500;
    SceneState.curtain_wait = 0.5;
    SceneState.recorded_choices.emplace_back(1, 2);
    SceneState.pad_first_press = false;
    StoreSystemFlag(1, 1);
    ResetSceneState();
    EXPECT_FALSE(SceneState.click_wait);
    EXPECT_EQ(SceneState.auto_countdown, 0u);
    EXPECT_EQ(SceneState.curtain_wait, 0.0);
    EXPECT_TRUE(SceneState.recorded_choices.empty());
    EXPECT_TRUE(SceneState.pad_first_press);
    EXPECT_EQ(GetSystemFlag(1), 1);
}

}  // namespace
