// The camp's options: the menu's rows, the battle options written by their rule at once, the
// organise modes' help, and ending the camp the script opened.
#include "camp/menus/config_menu.h"

#include <gtest/gtest.h>

#include "app/battle_options.h"
#include "app/settings_values.h"
#include "base/message_table.h"
#include "base/registry_settings.h"
#include "camp_fixture.h"
#include "platform/registry.h"
#include "script/host/script_variables.h"

using namespace rothmel;
using test::camp_fixture;

namespace {

// The number of the options command in the camp's command menu, for the script's camp and a
// battle's alike.
constexpr std::int32_t kOptions = 69;

// Starts each test with default settings and with an opener for the options command. Without that
// opener the command would only buzz, and top_menu() would still be the command menu.
class options_fixture : public camp_fixture {
protected:
    options_fixture()
    {
        registry::use_memory();
        // mainSettings is global and the battle options change it, so values from an earlier test
        // would otherwise shift the toggles.
        mainSettings = MainSettings();
        camp::ListOpeners()[kOptions] = [](camp::command_menu_t& parent) { return camp::open_config_menu(parent); };
    }
    ~options_fixture() override { registry::use_memory(); }

    // Opens the script's camp and its options.
    std::shared_ptr<camp::menu_node_t> open_options()
    {
        if (open(camp::make_shared_camp_t(0)) == nullptr) return nullptr;
        core::frame_t frame = input_frame();
        top_menu()->on_decide(any::CAny(kOptions), frame);
        return top_menu();
    }

    // Every row's value (0 for rows without one).
    static std::vector<std::int32_t> values(camp::menu_node_t& menu)
    {
        std::vector<std::int32_t> out;
        for (std::int32_t row = 0; row < menu.menu->grid().GetRowCount(); ++row) {
            const any::CAny* value = menu.menu->value_at(row);
            out.push_back(value != nullptr && value->kind() != any::CAny::kNone ? value->ReadInt() : 0);
        }
        return out;
    }

    // Starts at -1, which remains when the read fills in nothing; the battle options expect this
    // for sort mode 2.
    static std::int32_t stored(const char16_t* name)
    {
        std::int32_t value = -1;
        ReadRegistryValue(u"main", name, &value, sizeof value, nullptr);
        return value;
    }
};

TEST_F(options_fixture, TheOptionsListTheirFourCommandsAndClose)
{
    const auto options = open_options();
    ASSERT_NE(nullptr, dynamic_cast<camp::config_menu_t*>(options.get()));
    EXPECT_EQ((std::vector<std::int32_t>{0, 63, 68, 82, 74, 43}), values(*options));
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
}

TEST_F(options_fixture, TheBattleOptionsAreWrittenByTheirRuleAsTheyChange)
{
    const auto options = open_options();
    core::frame_t frame = input_frame();
    options->on_decide(any::CAny(std::int32_t{68}), frame);
    const auto battle = top_menu();
    ASSERT_NE(nullptr, dynamic_cast<camp::any_config_menu_t*>(battle.get()));
    // The zeros are the heading and the sub-heading. Rows -1 to -4 are the organise modes 0 to 3,
    // as in row -3 choosing mode 2.
    EXPECT_EQ((std::vector<std::int32_t>{0, 70, 71, 72, 0, -1, -2, -3, -4, 43}), values(*battle));

    // The steps run in order on the same settings: row 70 turns its option on and then off again.
    // Mode 2 takes effect in the settings but leaves nothing stored, while mode 0 is stored as 0.
    const struct {
        std::int32_t row;
        const char16_t* name;
        std::int32_t value;
        std::int32_t stored;
    } steps[] = {
        {70, u"BtlSkipEnable", 1, 1},
        {70, u"BtlSkipEnable", 0, 0},
        {71, u"BtlTextVisible", 0, 0},
        {-3, u"BtlSortMode", 2, -1},
        {-1, u"BtlSortMode", 0, 0},
        {72, u"BtlExclamation", 0, 0},
    };
    for (const auto& step : steps) {
        sounds.clear();
        // A new frame for each step, so that input_enabled tells about this decision alone.
        frame = input_frame();
        top_menu()->on_decide(any::CAny(step.row), frame);
        EXPECT_EQ(step.value, mainSettings.*FindBattleOption(step.name)->value) << step.row;
        EXPECT_EQ(step.stored, stored(step.name)) << step.row;
        EXPECT_EQ(sounds, std::vector<std::u16string>{u"se001"});
        EXPECT_TRUE(frame.input_enabled) << "the pass goes on";
    }
    EXPECT_EQ(battle, top_menu()) << "the same menu, rebuilt";
    const std::u16string checked = camp::option_text(GetLocalTextOrEmpty(AppMessages(), 17), true, true);
    // The cell is {column, row}, and row 5 is the first organise mode: heading, three options,
    // sub-heading, then mode 0.
    EXPECT_NE(std::u16string::npos, top_menu()->menu->grid().GetItem({0, 5})->text.find(checked))
        << "the check mark moved to mode 0";

    sounds.clear();
    top_menu()->on_decide(any::CAny(std::int32_t{0}), frame);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"}) << "the sub-heading";
}

TEST(OptionTexts, RowsCarryTheirIconsAndTheCheckMark)
{
    // The first flag adds the check mark after a backquote. The second marks a mode row, which
    // gets one more {00} in front and another before the check mark.
    EXPECT_EQ(u"{00} Skip", camp::option_text(u"Skip", false, false));
    EXPECT_EQ(u"{00} Skip`{20}", camp::option_text(u"Skip", true, false));
    EXPECT_EQ(u"{00}{00} Mode`{00}{20}", camp::option_text(u"Mode", true, true));
    EXPECT_EQ(u"{00}{00} ", camp::option_text(u"", false, true));
}

TEST(OptionTexts, EachModeShowsItsExplanationAndAllButModeTwoTheNote)
{
    // The lines separate letter and text by one tab or two, and both must be read. An explanation
    // and the note are joined by "/", each with {00} before it; an unknown mode gets the bare
    // note, without the icon.
    const std::u16string list = u"Intro.\n\nA\t\tfirst.\nB\tsecond.\nC\t\tthird.\nD\t\tfourth.\n\nThe note.\n";
    EXPECT_EQ(u"{00}first./{00}The note.", camp::organise_mode_help(list, 0));
    EXPECT_EQ(u"{00}second./{00}The note.", camp::organise_mode_help(list, 1));
    EXPECT_EQ(u"{00}third.", camp::organise_mode_help(list, 2));
    EXPECT_EQ(u"{00}fourth./{00}The note.", camp::organise_mode_help(list, 3));
    EXPECT_EQ(u"The note.", camp::organise_mode_help(list, 7)) << "no explanation for an unknown mode";
    EXPECT_EQ(u"", camp::organise_mode_help(u"", 0));
    const std::u16string builtin = GetLocalTextOrEmpty(AppMessages(), 14);
    // The built-in text is checked only for the join, so its wording can change without breaking
    // the test.
    EXPECT_NE(std::u16string::npos, camp::organise_mode_help(builtin, 0).find(u"/{00}"));
}

TEST_F(options_fixture, EndingTheScriptsCampReportsThree)
{
    open_options();
    core::frame_t frame = input_frame();
    // The menus close within the decision itself, but the camp ends some frames later, and
    // "Result" is read after that.
    top_menu()->on_decide(any::CAny(std::int32_t{74}), frame);
    EXPECT_EQ(0, camp::node_t::live_count()) << "every camp menu closed";
    bool running = true;
    for (int frame_count = 0; frame_count < 5 && running; ++frame_count)
        running = step_camp();
    EXPECT_FALSE(running) << "the camp ended";
    EXPECT_EQ(GetVar("Result"), 3);
}

TEST_F(options_fixture, ABattlesCampCannotBeEndedFromHere)
{
    ASSERT_NE(open(camp::make_shared_camp_t(1)), nullptr);
    core::frame_t frame = input_frame();
    top_menu()->on_decide(any::CAny(kOptions), frame);
    // Opening the options has chimed already; clearing the list leaves just the sound of the
    // refusal. The camp must still step afterwards.
    sounds.clear();
    frame = input_frame();
    top_menu()->on_decide(any::CAny(std::int32_t{74}), frame);
    EXPECT_EQ(sounds, std::vector<std::u16string>{u"se003"});
    EXPECT_TRUE(step_camp());
}

}  // namespace
