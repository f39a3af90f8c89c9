/*
 * Checks starting a game over: the full reset with its hooks, the status reset in its full and
 * partial forms, the floor seeds, and the helpers that set up a test status or add a companion.
 * Hooks are global callbacks, so a test fills them with recorders that also look at the store,
 * which proves the order of the steps between the hooks. The rest seeds sections and data tables,
 * calls one function and reads the sections back.
 */
#include "zentlib/store/game_reset.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "zentlib/store/chance_rules.h"
#include "zentlib/store/status_record.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel {
namespace {

class GameReset : public test::store_fixture_t {
protected:
    void TearDown() override
    {
        // The hooks hold references to locals of the test that set them; left in place, a later
        // reset would call into dead objects.
        reset_hooks() = {};
        store_fixture_t::TearDown();
    }

    void write_levels()
    {
        std::vector<info::levelinf_t> levels(8, test::blank<info::levelinf_t>());
        for (std::size_t i = 0; i < levels.size(); ++i)
            levels[i].exp = static_cast<std::int32_t>(i * i * 100);  // level 7 begins at 4900
        folder.write("btLevel", test::fld1_of(levels));
    }
};

TEST_F(GameReset, HooksRunAtTheirStepsInOrder)
{
    std::vector<std::string> calls;
    // Makes a callback that appends its name. It refers to the test's vector, so it must not be
    // called after the test ends.
    const auto record = [&](const char* name) { return [&calls, name] { calls.emplace_back(name); }; };
    reset_hooks_t& hooks = reset_hooks();
    hooks.release_core_body = record("core body");
    hooks.release_battle_system = record("battle system");
    hooks.restart_hud_draws = record("hud draws");
    // Writes a different name when the state is wrong, so the single comparison below checks both
    // the order of calls and the state at this step.
    hooks.clear_operation_guide = [&] {
        // After step 3 (the saved battle), before step 8 (the status object).
        calls.emplace_back(battle_bytes().empty() && status_exists() ? "guide" : "guide out of order");
    };
    hooks.drop_companion_counts = [&] {
        // After step 10 (the sections) and before step 15 (the floor header).
        calls.emplace_back(get_ivalue(7) == 0 && floor_mode_values().maze_rank == 3 ? "companion counts"
                                                                                    : "companion counts out of order");
    };
    hooks.empty_sound_cache = record("sound cache");
    hooks.reload_voice_table = record("voice table");
    hooks.reset_battle_texts = record("battle texts");
    hooks.forget_field_default = record("field default");
    hooks.drop_battle_caches = record("battle caches");

    // Gives the reset something to clear for every state the hooks look at. Without these values
    // the checks inside them would prove nothing or fail.
    battle_bytes() = {1, 2, 3};
    // Called for its side effect: it brings the status object into being.
    status_instance();
    set_ivalue(7, 5);
    set_floor_mode_values(1, 3, 0, false);
    ResetGameData();
    EXPECT_EQ(calls, (std::vector<std::string>{"core body", "battle system", "hud draws", "guide", "companion counts",
                                               "sound cache", "voice table", "battle texts", "field default",
                                               "battle caches"}));
    EXPECT_FALSE(status_exists());
    EXPECT_EQ(floor_mode_values().maze_rank, 0);
}

TEST_F(GameReset, APartialStatusResetRestoresTheBestExperience)
{
    write_levels();
    store_sections().pc.for_update() = {7, 7, 5000};
    // The first reset remembers 5000 as the best. After the record drops to 100, the second one
    // brings 5000 back, which is level 7 since that begins at 4900.
    EXPECT_TRUE(reset_status(false));
    store_sections().pc.for_update() = {1, 7, 100};
    reset_status(false);
    const level_record_t& pc = store_sections().pc.get();
    EXPECT_EQ(pc.exp, 5000);
    EXPECT_EQ(pc.level, 7);

    // A full reset goes back to level 1 with no experience, but the best stays stored under key 0,
    // the player's.
    reset_status(true);
    EXPECT_EQ(store_sections().pc.get().level, 1);
    EXPECT_EQ(store_sections().pc.get().exp, 0);
    EXPECT_EQ(store_sections().bexp.get().at(0), 5000);
}

TEST_F(GameReset, CompanionsThatLeaveOnAResetAreDropped)
{
    // The index operator creates the record, so setting one field is enough.
    dvalet_section_for_update()[20].leaves_on_reset = true;
    dvalet_section_for_update()[30].kind_id = 30;
    reset_status(true);
    EXPECT_EQ(dvalet_section().count(20), 0u);
    EXPECT_EQ(dvalet_section().count(30), 1u);
}

TEST_F(GameReset, FloorSeedsChangeOnEveryCall)
{
    reset_floor_seeds();
    // The seeds are variables 8 to 11. They are copied because the next call overwrites them in
    // place.
    const std::vector<std::int32_t> first(ivalue_section().begin() + 8, ivalue_section().begin() + 12);
    reset_floor_seeds();
    const std::vector<std::int32_t> second(ivalue_section().begin() + 8, ivalue_section().begin() + 12);
    EXPECT_NE(first, second);
}

TEST_F(GameReset, TestStatusFillsGauges)
{
    write_levels();
    auto hero = test::item_record(10, 0);
    // Byte 44 holds the base HP as a float. There is no growth table here, so the level adds
    // nothing to it.
    fields::write_at(hero, 44, 200.0f);
    auto companion = test::item_record(20, 1);
    fields::write_at(companion, 44, 80.0f);
    folder.write("btUnit", test::fld1_of(std::vector{hero, companion}));
    dvalet_section_for_update()[20].kind_id = 20;
    // The HP factors multiply the base: 200 x 1.5 = 300 for the hero, not cut at the base. A
    // companion's factor of 1.5 stores no HP at all, hence DBL_MAX.
    test_status({3, 1.5, 7, 2.5, 9, 2, 1.5});
    EXPECT_DOUBLE_EQ(status_instance().get().hp, 300.0);
    EXPECT_EQ(status_instance().get().mp, 7);
    EXPECT_EQ(status_instance().get().tp, 9);
    EXPECT_EQ(stored_unit_hp(20), DBL_MAX);
    EXPECT_EQ(store_sections().pc.get().level, 3);

    // Below 1 the companion's HP is stored: 80 x 0.5 = 40, and the hero gets 200 x 0.25 = 50.
    test_status({3, 0.25, 0, 0.0, 0, 2, 0.5});
    EXPECT_DOUBLE_EQ(status_instance().get().hp, 50.0);
    EXPECT_DOUBLE_EQ(stored_unit_hp(20), 40.0);
}

TEST_F(GameReset, TestStatusGrowsTheHpAtTheCappedLevel)
{
    write_levels();
    auto hero = test::item_record(10, 0);
    // Byte 40 is the id of the growth record and has to match the one written below.
    fields::write_at(hero, 40, std::int32_t{5});
    fields::write_at(hero, 44, 200.0f);
    folder.write("btUnit", test::fld1_of(std::vector{hero}));
    auto growth = test::blank<info::growinf_t>();
    growth.id = 5;
    fields::write_at(growth, 40, 1.0);  // one more HP per level and level number
    folder.write("btGrow", test::fld1_of(std::vector{growth}));
    // The largest 32-bit level is cut to 100 before the HP is worked out.
    test_status({INT32_MAX, 1.0, 0, 0.0, 0, 1, 1.0});
    EXPECT_EQ(store_sections().pc.get().level, 100);
    EXPECT_DOUBLE_EQ(status_instance().get().hp, stats_at_level(100, false, false, false, hero)[0]);
    // The bound is 10300. HP grown from the uncut level would be far above it.
    EXPECT_LT(status_instance().get().hp, 200.0 + 101.0 * 100.0);
}

TEST_F(GameReset, AddingCompanions)
{
    folder.write("btUnit", test::fld1_of(std::vector{test::item_record(20, 1)}));
    // Zero and a unit without a record both give id 0, and zero leaves no entry behind in the
    // section.
    EXPECT_EQ(add_companion(0).id, 0);
    EXPECT_TRUE(dvalet_section().empty());
    const added_companion_t made = add_companion(20);
    EXPECT_EQ(made.id, 20);
    EXPECT_TRUE(made.created);
    EXPECT_FALSE(add_companion(20).created);
    EXPECT_EQ(add_companion(21).id, 0);
}

}  // namespace
}  // namespace rothmel
