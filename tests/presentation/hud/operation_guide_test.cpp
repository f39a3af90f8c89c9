// The operation guide's registry and fades, the key texts and the script functions.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "presentation/hud/hud_services.h"
#include "presentation/hud/hud_text.h"
#include "presentation/hud/key_texts.h"
#include "presentation/hud/operation_guide.h"
#include "script/script_api.h"
#include "zentlib/store/game_reset.h"

namespace rothmel::Interface::hud_test {
namespace {

class operation_guide_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        hud_services().battle_text = [](std::int32_t group, std::int32_t id) {
            return group == 0 && id == 316 ? std::u16string(u"Turn") : std::u16string();
        };
        // The last argument picks one variant of a text, so the same id can name different keys
        // for different device kinds.
        hud_services().battle_text_indexed = [](std::int32_t, std::int32_t id, std::int32_t index) {
            if (id == 327 && index == 1)
                return std::u16string(u"Wheel");
            if (id == 320 && index == 2)
                return std::u16string(u"Arrow keys");
            if (id == 323 && index == 2)
                return std::u16string(u"F2");
            return std::u16string();
        };
        key_binding_services().binding_name = [](std::int32_t set, std::int32_t slot) -> std::u16string {
            if (set == 1 && slot == 2)
                return u"Enter / Z";
            if (set == 1 && slot == 3)
                return u"Space";
            if (set == 1 && slot == 6)
                return u"Tab";
            // Slots 10 and 11 share one name on purpose, to show that a joined text does not
            // repeat it.
            if (set == 1 && slot == 10)
                return u"Page Up";
            if (set == 1 && slot == 11)
                return u"Page Up";
            return {};
        };
        key_binding_services().second_pad_connected = [] { return false; };
    }
    void TearDown() override
    {
        // The guides live in a global queue, which must be empty before the next test starts.
        reset_manual_draws();
        operation_guides().clear();
        hud_services() = {};
        key_binding_services() = {};
    }
    // Steps every guide at the clock time; answers how many remain.
    std::size_t step(double now, bool fast = false)
    {
        auto& guides = operation_guides();
        // operation_guide_step moves a guide's fade on and answers true once the guide can be
        // dropped. Null entries are dropped without being stepped.
        std::erase_if(guides, [&](const auto& guide) { return !guide || operation_guide_step(*guide, now, fast); });
        return guides.size();
    }
};

TEST_F(operation_guide_test, HidingFadesTheGuideOutAndThenDropsIt)
{
    set_operation_guide(true, 0.0);
    EXPECT_TRUE(is_operation_guide());
    EXPECT_EQ(step(10.0), 1u);
    // From here the guide counts as hidden but stays in the queue until its fade has run out.
    set_operation_guide(false, 0.5);
    EXPECT_FALSE(is_operation_guide()) << "at once";
    EXPECT_EQ(step(10.0), 1u);
    EXPECT_EQ(step(10.25), 1u);
    EXPECT_NEAR(operation_guides().front()->fade_alpha, 0.5, 1e-9);
    // The 0.1 seconds since the last step count as 0.5 in fast-forward, which uses up the
    // remaining half of the fade.
    EXPECT_EQ(step(10.35, true), 0u) << "fast-forward fades five times as fast";
}

TEST_F(operation_guide_test, ShowingTwiceFadesTheFirstOutWhileTheSecondFadesIn)
{
    set_operation_guide(true, 0.25);
    step(0.5);
    // 0.3 seconds after the first step, the 0.25 second fade-in is complete.
    step(0.8);
    auto& guides = operation_guides();
    EXPECT_EQ(guides.front()->fade_alpha, 1.0);
    set_operation_guide(true, 0.25);
    ASSERT_EQ(guides.size(), 2u);
    EXPECT_FALSE(guides[0]->shown);
    EXPECT_TRUE(guides[1]->shown);
    // This step only starts both fades. The time since 0.8 does not count, so at 1.125 each is at
    // 0.125 / 0.25, one half.
    step(1.0);
    step(1.125);
    EXPECT_NEAR(guides[0]->fade_alpha, 0.5, 1e-6);
    EXPECT_NEAR(guides[1]->fade_alpha, 0.5, 1e-6);
    // The first guide is erased here, so index 0 below refers to the second one.
    EXPECT_EQ(step(1.3), 1u);
    EXPECT_EQ(guides[0]->fade_alpha, 1.0);
    reset_manual_draws();
    EXPECT_EQ(step(1.3), 0u) << "a reset removes every guide at once";
}

TEST_F(operation_guide_test, TheGameDataResetHidesEveryGuideAtOnceThenEmptiesTheQueue)
{
    reset_hooks_t hooks;
    FillGuideResetHooks(hooks);
    set_operation_guide(true, 0.5);
    // Stops the test before an empty hook could be called.
    ASSERT_TRUE(hooks.restart_hud_draws && hooks.clear_operation_guide);
    // The first hook only hides the guide: it stays queued with zero alpha until the second hook
    // empties the queue.
    hooks.restart_hud_draws();
    EXPECT_FALSE(is_operation_guide());
    ASSERT_EQ(operation_guides().size(), 1u);
    EXPECT_FALSE(operation_guides().front()->fading) << "no fade-out";
    EXPECT_EQ(operation_guides().front()->fade_alpha, 0.0);
    hooks.clear_operation_guide();
    EXPECT_TRUE(operation_guides().empty());
}

TEST_F(operation_guide_test, KeyNamesJoinWithoutRepeatsAndKeepTheirFirstAlternative)
{
    const std::vector<std::u16string> repeated{u"A", u"A", u"B"};
    // Brackets appear only when more than one distinct name is left, and empty names are skipped.
    EXPECT_EQ(join_key_names(repeated, true), u"(A / B)");
    const std::vector<std::u16string> single{u"A", u"", u""};
    EXPECT_EQ(join_key_names(single, true), u"A");
    std::u16string text = u"X  / Y / Z";
    keep_first_alternative(text);
    // The cut also removes the spaces in front of the first slash.
    EXPECT_EQ(text, u"X");
    text = u"X /";
    keep_first_alternative(text);
    EXPECT_EQ(text, u"X /") << "nothing after the slash";
}

TEST_F(operation_guide_test, CommandTextsComeFromTheBindingsOrTheDefaultTexts)
{
    EXPECT_EQ(key_text(316, 2, 0, false), u"Enter / Z");
    // The last argument keeps only the first alternative of a binding.
    EXPECT_EQ(key_text(316, 2, 0, true), u"Enter");
    EXPECT_EQ(key_text(318, 2, 0, false), u"Space + Enter / Z") << "the act key with the confirm key";
    // Both slots of this command are bound to Page Up.
    EXPECT_EQ(key_text(327, 2, 0, false), u"Page Up") << "a repeated name is joined once";
    EXPECT_EQ(key_text(327, 1, 0, false), u"Wheel") << "a kind without bindings takes the default text";
    EXPECT_EQ(key_text(321, 3, 0, false), u"-") << "nothing bound";
    EXPECT_EQ(key_text(323, 2, 0, false), u"F2") << "a fixed key takes the row's own text";
    EXPECT_EQ(key_text(317, 2, 0, false), u"Tab");
    // A third argument of 2 appends the direction text, which comes from indexed text 320 and not
    // from a binding.
    EXPECT_EQ(key_text(317, 2, 2, false), u"Tab + Arrow keys") << "turning names the direction keys too";
    EXPECT_EQ(guide_cell_text(317, 2), u"Tab + Arrow keys");
    EXPECT_EQ(guide_cell_text(319, 2), u"Tab") << "turning to a foe is the facing key's press alone";
}

TEST(operation_guide_key_names, SecondPadNamesReplaceWholeShownNamesOnly)
{
    // The pad list names carry colour tags, and the first list names the buttons by number:
    // the digits inside a colour tag, or inside a name put in, are not key names.
    const key_name_rule_t rules[] = {
        {u"1", u"[67ff00]A[]"}, {u"2", u"[ff4200]B[]"}, {u"3", u"[00bdff]X[]"},
        {u"4", u"[ffff00]Y[]"}, {u"10", u"RStick"},     {u".", u"dot"},
    };
    // Each case guards one way a plain search and replace goes wrong. In "4 + 2" the tags put in
    // contain 4 and 2 themselves and must not be replaced again. "10" has to match as a whole
    // before "1" can, and "12" is no listed name, so it stays. In "Button 1." the digit and the
    // full stop are two names side by side.
    const struct {
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {u"4 + 2", u"[ffff00]Y[] + [ff4200]B[]"},
        {u"[ff4200]2[] / 1", u"[ff4200][ff4200]B[][] / [67ff00]A[]"},
        {u"(3 / 10)", u"([00bdff]X[] / RStick)"},
        {u"12 + {4}", u"12 + {4}"},
        {u"Button 1.", u"Button [67ff00]A[]dot"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        replace_key_names(text, rules);
        EXPECT_EQ(text, c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

class operation_guide_script_test : public operation_guide_test {
protected:
    void SetUp() override
    {
        operation_guide_test::SetUp();
        // Each test gets its own Lua state, so nothing set by one script reaches another test.
        L_ = luaL_newstate();
        const ScriptRegistrar registrars[] = {RegisterOperationGuideFunctions};
        RegisterScriptInterface(L_, registrars);
    }
    void TearDown() override
    {
        // The state is closed before the base class clears the services its functions read.
        lua_close(L_);
        operation_guide_test::TearDown();
    }
    std::string eval(const char* chunk)
    {
        // On failure the message is on top of the stack and is returned with a prefix, so a broken
        // chunk shows up in the comparison.
        if (luaL_dostring(L_, chunk) != 0)
            return std::string("error: ") + lua_tostring(L_, -1);
        // lua_tostring answers null for booleans as well as nil, which is why the chunks below
        // turn booleans into strings themselves.
        const char* text = lua_tostring(L_, -1);
        return text != nullptr ? text : "nil";
    }
    lua_State* L_ = nullptr;
};

TEST_F(operation_guide_script_test, ScriptsSwitchTheGuideAndReadKeyTexts)
{
    EXPECT_EQ(eval("_BTL_SetOperationGuide(true, 0) return BTL_IsOperationGuide() and 'true' or 'false'"), "true");
    // The script reads false straight away, although the fade-out of half a second has only begun.
    EXPECT_EQ(eval("_BTL_SetOperationGuide(false, 0.5) return BTL_IsOperationGuide() and 'true' or 'false'"), "false");
    EXPECT_EQ(eval("return _BTL_GetInputKeyText(1001, 2, true, false)"), "Enter / Z");
    EXPECT_EQ(eval("return _BTL_GetInputKeyText(1001, 2, true, true)"), "Enter");
    EXPECT_EQ(eval("return _BTL_GetInputKeyText(3, 2, false, false)"), "Space");
    // An unbound key gives the script nil, not an empty string or the dash that key_text shows.
    EXPECT_EQ(eval("return _BTL_GetInputKeyText(4, 2, false, false) == nil and 'nil' or 'text'"), "nil");
}

TEST_F(operation_guide_script_test, WrongArgumentsRaiseTheStandardError)
{
    // The function takes no arguments, so a single extra one is already an error.
    const std::string guide = eval("BTL_IsOperationGuide(1)");
    EXPECT_NE(guide.find("error in function 'BTL_IsOperationGuide'."), std::string::npos) << guide;
    const std::string keys = eval("_BTL_GetInputKeyText('a', 2, true, true)");
    EXPECT_NE(keys.find("error in function '_BTL_GetInputKeyText'."), std::string::npos) << keys;
    // The message names the position, the type received and the type expected. Searching for parts
    // of it leaves room for whatever text surrounds them.
    EXPECT_NE(keys.find("argument #1 is 'string'; 'number' expected."), std::string::npos) << keys;
}

}  // namespace
}  // namespace rothmel::Interface::hud_test
