/*
 * Checks which drop records apply for a dungeon mode, stage, difficulty and level, and with what
 * weight. Mode and stage live in one shared state that picks the mode table and the flag bit a
 * record needs; the difficulty picks a second table that is looked at first. The candidate
 * functions combine both tables with the level checks and band weights tested separately here.
 * Because the state is shared, tests that set a mode clear it again at the end.
 */
#include "zentlib/data/dungeon_drops.h"

#include <gtest/gtest.h>

#include "zentlib/data/data_fixture.h"

namespace rothmel {
namespace {

// By default a record has one flat band over levels 1 to 10 at 100, which is a weight of 1.0, and
// is eligible at each of those levels.
info::droppedinf_t drop(std::int32_t id, std::uint8_t mode_flags, info::droppedinf_band_t band = {1, 10, 100, 100},
                        std::int16_t first = 1, std::int16_t last = 10, std::int32_t step = 1)
{
    auto record = test::blank<info::droppedinf_t>();
    record.id = id;
    record.first_level = first;
    record.last_level = last;
    record.step = step;
    record.bands[0] = band;
    record.mode_flags = mode_flags;
    return record;
}

TEST(DungeonState, SetModeClampsTheStage)
{
    const struct {
        std::int32_t mode, stage;
        bool option;
        // The stored stage is held within 1 to 3 when a mode is set, so 7 becomes 3 and -4 becomes
        // 1; in mode 0 stage 0 stays 0. The shift is 1 for the nonzero modes and 0 for mode 0,
        // whatever the stage.
        std::int32_t stored, shifted;
    } cases[] = {
        {1, 0, false, 1, 1}, {0, 0, true, 0, 0}, {3, 7, true, 3, 1}, {2, -4, false, 1, 1}, {0, 2, true, 2, 0},
    };
    for (const auto& c : cases) {
        clear_dungeon_state();
        // Lowered by hand so that the check below proves that set_dungeon_mode raised it.
        dungeon_state().dungeon_state_changed = false;
        set_dungeon_mode(c.mode, c.stage, 77, c.option);
        const dungeon_state_t& state = dungeon_state();
        EXPECT_EQ(state.dungeon_mode, c.mode);
        EXPECT_EQ(state.dungeon_stage, c.stored) << c.mode << "," << c.stage;
        EXPECT_EQ(state.dungeon_stage_shift, c.shifted) << c.mode << "," << c.stage;
        EXPECT_EQ(state.dungeon_param, 77);
        EXPECT_EQ(state.dungeon_option, c.option);
        EXPECT_TRUE(state.dungeon_state_changed);
    }
    clear_dungeon_state();
    // The last case left stage 2 behind, so a 0 here comes from the clear.
    EXPECT_EQ(dungeon_state().dungeon_stage, 0);
    EXPECT_EQ(DungeonModeName(2), "_rouge");
    // A mode without a name is returned as its number.
    EXPECT_EQ(DungeonModeName(9), "9");
}

TEST(DropTables, ChosenByModeStageAndDifficulty)
{
    // Difficulties beyond the ends take the outermost table: 9 behaves like 2 and -5 like -2. Both
    // 1 and -1 lead to the easy table.
    const std::pair<std::int32_t, const char*> by_difficulty[] = {
        {0, "droppedinf_normal_t"},   {1, "droppedinf_easy_t"},       {-1, "droppedinf_easy_t"},
        {-2, "droppedinf_veryeasy_t"}, {-5, "droppedinf_veryeasy_t"}, {2, "droppedinf_nightmare_t"},
        {9, "droppedinf_nightmare_t"},
    };
    for (const auto& [difficulty, name] : by_difficulty)
        EXPECT_STREQ(difficulty_drop_table(difficulty).record_type_name(), name) << difficulty;

    // Mode 1 has one table for stage 1 and another shared by stages 2 and 3. Mode 2 falls back to
    // the table of mode 0.
    const struct {
        std::int32_t mode, stage;
        const char* name;
    } by_mode[] = {
        {0, 0, "droppedinf_nml_dungeon_t"}, {1, 1, "droppedinf_kaeraz1_t"}, {1, 2, "droppedinf_kaeraz2_t"},
        {1, 3, "droppedinf_kaeraz2_t"},     {3, 2, "droppedinf_kodoku1_t"}, {2, 2, "droppedinf_nml_dungeon_t"},
    };
    for (const auto& c : by_mode) {
        set_dungeon_mode(c.mode, c.stage, 0, false);
        EXPECT_STREQ(mode_drop_table().record_type_name(), c.name) << c.mode << "," << c.stage;
    }
    clear_dungeon_state();
}

TEST(DropRecords, ModeFlagsAdmitByModeAndStage)
{
    const struct {
        std::int32_t mode, stage;
        // Modes 0 and 2 look at bit 0x01 alone, which is why 0xFE is refused. In mode 1 the bit
        // moves with the stage, 0x10 for stage 1 and 0x20 for stage 2.
        std::uint8_t flags;
        bool admitted;
    } cases[] = {
        {0, 0, 0x01, true},  {0, 0, 0xFE, false}, {2, 1, 0x01, true},  {1, 1, 0x10, true},
        {1, 1, 0x20, false}, {1, 2, 0x20, true},  {1, 3, 0x10, false}, {3, 3, 0x80, true},
        {3, 1, 0x01, false},
    };
    for (const auto& c : cases) {
        set_dungeon_mode(c.mode, c.stage, 0, false);
        EXPECT_EQ(mode_admits(drop(1, c.flags)), c.admitted) << c.mode << "," << c.stage << "," << int(c.flags);
    }
    clear_dungeon_state();
}

TEST(DropRecords, BandWeightsAndEligibility)
{
    auto two_bands = drop(1, 1, {10, 20, 100, 300});
    two_bands.bands[1] = {30, 40, 50, 50};
    // Weights run linearly between the band ends, both included, and are divided by 100: level 15
    // is halfway from 100 to 300, so 200 gives 2.0. Level 25 falls in the gap between the bands
    // and gets 0.
    const std::pair<std::int32_t, double> weights[] = {{15, 2.0}, {20, 3.0}, {10, 1.0}, {9, 0.0}, {35, 0.5}, {25, 0.0}};
    for (const auto& [v, weight] : weights)
        EXPECT_DOUBLE_EQ(interpolate_band(two_bands, v), weight) << v;
    // A band of a single level has no span to divide by; it takes the upper weight, 80.
    EXPECT_DOUBLE_EQ(interpolate_band(drop(1, 1, {5, 5, 50, 80}), 5), 0.8);
    // A negative weight counts as 0, so it cannot lower a sum.
    EXPECT_DOUBLE_EQ(interpolate_band(drop(1, 1, {0, 10, -100, 20}), 0), 0.0);

    const auto every_fifth = drop(1, 1, {}, 3, 30, 5);
    for (const std::int32_t v : {3, 8, 28})
        EXPECT_TRUE(eligible_at(every_fifth, v)) << v;
    // 30 is within the range but off the step, as 27 is no multiple of 5; 33 is on the step but
    // past the last level.
    for (const std::int32_t v : {2, 4, 30, 33})
        EXPECT_FALSE(eligible_at(every_fifth, v)) << v;
    // Step 0 admits the first level alone.
    const auto no_step = drop(1, 1, {}, 3, 30, 0);
    EXPECT_TRUE(eligible_at(no_step, 3));
    EXPECT_FALSE(eligible_at(no_step, 4));
}

TEST(DropCandidates, DifficultyTableShadowsTheModeTable)
{
    // No mode is set here, so the test relies on the cleared state: mode 0, where bit 0x01 admits
    // a record.
    test::data_folder_t folder;
    // Difficulty 0: a class-0 record at level 1 only, a class-1 record the mode does not admit.
    folder.write("btDroppednormal",
                 test::fld1_of(std::vector{drop(0x101, 0x01, {1, 1, 200, 200}, 1, 1), drop(0x1000001, 0x00),
                                           drop(0x2A000001, 0x01, {1, 10, 50, 50})}));
    // Flags of 0x00 do not keep these records out: the flag check applies to the difficulty table,
    // not to this one.
    folder.write("btDropped", test::fld1_of(std::vector{drop(0x101, 0x00, {1, 10, 999, 999}), drop(0x102, 0x00),
                                                        drop(0x1000001, 0x00, {1, 10, 30, 30}),
                                                        drop(0x29000001, 0x00), drop(0x31000001, 0x00),
                                                        drop(-5, 0x01)}));

    const drop_candidates_t class0 = drop_weights_class0(0, 5);
    ASSERT_EQ(class0.entries.size(), 1u);  // 0x101 is seen in the difficulty table, not listed
    EXPECT_EQ(class0.entries[0], (std::pair<double, std::int32_t>{1.0, 0x102}));
    // The 999 weight of 0x101 stays out although its difficulty record does not reach level 5: an
    // admitted record hides its namesake even where it is not eligible.
    EXPECT_DOUBLE_EQ(class0.sum, 1.0);

    const drop_candidates_t class1 = drop_weights_class1(0, 5);
    ASSERT_EQ(class1.entries.size(), 1u);  // not admitted there, so taken from the mode table
    EXPECT_DOUBLE_EQ(class1.entries[0].first, 0.3);

    // At level 1 the difficulty record of 0x101 is eligible too, so both ids appear.
    EXPECT_EQ(drop_ids_class0(0, 1), (std::vector<std::int32_t>{0x101, 0x102}));
    EXPECT_EQ(drop_ids_other(0, 4), (std::vector<std::int32_t>{0x31000001}));
    // The last argument selects the kind of gear: 1 finds the 0x2A id, -1 the 0x29 id, and 0
    // matches neither.
    EXPECT_EQ(drop_ids_gear(0, 4, 1), (std::vector<std::int32_t>{0x2A000001}));
    EXPECT_EQ(drop_ids_gear(0, 4, -1), (std::vector<std::int32_t>{0x29000001}));
    EXPECT_TRUE(drop_ids_gear(0, 4, 0).empty());
    EXPECT_DOUBLE_EQ(drop_weights_gear(0, 4, 1).sum, 0.5);

    // The lookup takes no level. It prefers an admitted difficulty record, then the mode table,
    // and gives null for an id in neither.
    EXPECT_EQ(find_drop_record(0x101, 0)->mode_flags, 0x01);
    EXPECT_EQ(find_drop_record(0x1000001, 0)->bands[0].weight_low, 30);
    EXPECT_EQ(find_drop_record(0x777, 0), nullptr);
    EXPECT_TRUE(drop_weights_class0(5, 5).entries.size() == 2);  // nightmare table missing: mode table only
}

}  // namespace
}  // namespace rothmel
