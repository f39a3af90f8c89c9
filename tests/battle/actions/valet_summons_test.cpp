// The companion summons: the chosen companion in place of the present ones (which stay when the
// chosen one could not come), the fixed summon's recall and replacement, and the random summon of
// collected companions not on the floor.
#include "battle/logic/actions/valet_summons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"
#include "battle/actions/valet_fixture.h"
#include "battle/logic/actions/capture_actions.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::test {

namespace valet_summons_test {

using ids_t = std::vector<std::pair<std::int32_t, std::int32_t>>;

constexpr std::int32_t kSummon = 0x22000420;
constexpr std::int32_t kFixedSummon = 0x22000421;
constexpr std::int32_t kRandomSummon = 0x22000422;
constexpr std::int32_t kNoSuchKind = 0x21000999;

class summon_fixture : public valet_fixture {
protected:
    // The three rows differ in where the kind comes from. The fixed row (75) carries it at 0x20
    // and a condition for the newcomer at 0x24; the random row (71) carries at 0x20 how many to
    // bring, here 3; the plain row (12) gets nothing written, as its kind comes with the use.
    void write_tables() override
    {
        valet_fixture::write_tables();
        info::skillinf_t fixed = effect_row(kFixedSummon, 75);
        fields::write_at<std::int32_t>(fixed, 0x20, kThirdCompanion);
        fields::write_at<std::int32_t>(fixed, 0x24, kSuccessorCondition);
        info::skillinf_t random = effect_row(kRandomSummon, 71);
        fields::write_at<std::int32_t>(random, 0x20, 3);
        use_skill_rows({effect_row(kSummon, 12), fixed, random});
    }

    // The use with the kind the player chose for it.
    std::unique_ptr<skill_use_run_t> summon(std::int32_t skill, std::int32_t chosen = 0)
    {
        // The use is prepared with no targets, so any target found afterwards was added by the
        // passes. The chosen kind is set before the actions are made and run, so it is in place
        // for both steps. The fixed and random summons leave it at 0.
        std::unique_ptr<skill_use_run_t> run = prepare_use(skill, *hero, {});
        run->skill_use->user_value = chosen;
        run->list = logic::make_actions(run->args(), logic::build_effect_list(*run->skill_use->skill), run->targets);
        run->reach = logic::run_action_passes(run->list, run->order, *run->skill_use, run->targets, {});
        return run;
    }

    // Looks the unit up by serial on the battle's map. A test may still hold a pointer to a
    // companion that has left, so the pointer alone proves nothing.
    bool present(const unit::unit_t& unit) const { return system_.units.contains(unit.serial); }
};

TEST_F(summon_fixture, the_chosen_companion_comes_in_place_of_the_present_one)
{
    const auto run = summon(kSummon, kSecondCompanion);
    EXPECT_FALSE(present(*companion));
    const auto valet = valet_of_kind(kSecondCompanion);
    ASSERT_NE(valet, nullptr);
    // The comparison is ordered: the departure (233) is logged before the arrival (88).
    EXPECT_EQ(logged_ids(run->order), (ids_t{{3, 233}, {3, 88}}));
    ASSERT_TRUE(run->order.summon_anchor.has_value());
    EXPECT_EQ(*run->order.summon_anchor, valet->area());
    // Outcome 2 goes with a use that changed something, including one that merely recalls; the
    // refused summons below end with 1.
    EXPECT_EQ(logic::outcome(run->order), 2);
    EXPECT_EQ(run->targets.size(), 1u) << "the newcomer is the use's only target";
}

TEST_F(summon_fixture, with_nobody_present_the_chosen_companion_just_comes)
{
    // The companion is taken off both the unit map and the chain, so neither still refers to it
    // when the summon runs. The log then holds the arrival alone, without 233.
    system_.remove_unit(companion->serial);
    system_.valet_chain.clear();
    const auto run = summon(kSummon, kSecondCompanion);
    EXPECT_NE(valet_of_kind(kSecondCompanion), nullptr);
    EXPECT_EQ(logged_ids(run->order), (ids_t{{3, 88}}));
}

struct refused_case_t {
    std::string name;
    std::int32_t chosen;
};

TEST_F(summon_fixture, the_present_companion_stays_when_the_chosen_one_cannot_come)
{
    const std::vector<refused_case_t> cases = {
        {"a kind without a unit row", kNoSuchKind},
        {"no kind chosen", 0},
    };
    // All cases share one battle. That works because a refused summon must leave the companion,
    // the log and the spawns untouched, and the last summon below relies on the companion still
    // being there.
    for (const refused_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = summon(kSummon, c.chosen);
        EXPECT_TRUE(present(*companion));
        EXPECT_TRUE(logged_ids(run->order).empty());
        EXPECT_TRUE(ops_.valet_spawns.empty());
        EXPECT_EQ(logic::outcome(run->order), 1);
    }
    const auto again = summon(kSummon, kCompanion);
    EXPECT_FALSE(present(*companion)) << "the present companion itself may be summoned anew";
    // The old serial is gone while a unit of the same kind is on the map, so the newcomer is a new
    // unit and not the old one kept.
    EXPECT_NE(valet_of_kind(kCompanion), nullptr);
}

TEST_F(summon_fixture, the_present_companion_stays_when_no_cell_would_hold_the_chosen_one)
{
    // Every two-by-two square of the floor holds a unit that stays: the hero and a goblin at the
    // rooms' centres, goblins all along the middle row of the hall.
    for (std::int32_t x = 1; x <= 10; ++x)
        enemy_at({x, 6});
    // The refusal has to come before anybody is sent away: the empty log shows that the companion
    // was not recalled and then put back.
    const auto run = summon(kSummon, kOgre);
    EXPECT_TRUE(present(*companion));
    EXPECT_TRUE(ops_.valet_spawns.empty());
    EXPECT_TRUE(logged_ids(run->order).empty());
}

TEST_F(summon_fixture, the_fixed_summon_keeps_the_present_companion_when_its_kind_cannot_come)
{
    // The same skill id gets a new row whose kind at 0x20 has no unit row. Nothing is written at
    // 0x24, since no newcomer arrives to carry a condition.
    info::skillinf_t fixed = effect_row(kFixedSummon, 75);
    fields::write_at<std::int32_t>(fixed, 0x20, kNoSuchKind);
    use_skill_rows({fixed});
    const auto run = summon(kFixedSummon);
    EXPECT_TRUE(present(*companion));
    EXPECT_TRUE(ops_.valet_spawns.empty());
    EXPECT_TRUE(logged_ids(run->order).empty());
}

TEST_F(summon_fixture, no_companion_is_summoned_on_a_floor_without_them)
{
    // The flag is reached by reference and outlives this use, so it is set back to 0 right after
    // the summon, before the checks. The refusal is logged as one entry, 236.
    logic::no_valet_floor() = 1;
    const auto run = summon(kSummon, kSecondCompanion);
    logic::no_valet_floor() = 0;
    EXPECT_TRUE(present(*companion));
    EXPECT_EQ(logged_ids(run->order), (ids_t{{5, 236}}));
}

TEST_F(summon_fixture, the_fixed_summon_only_recalls_while_a_summoned_companion_is_there)
{
    // Two companions stand on the floor, but only the one marked as summoned is recalled. The
    // other stays, and nobody new is spawned.
    const auto ordinary = make_valet(kSecondCompanion, {1, 1}, 2);
    companion->summoned = true;
    const auto run = summon(kFixedSummon);
    EXPECT_FALSE(present(*companion));
    EXPECT_TRUE(present(*ordinary));
    EXPECT_EQ(logged_ids(run->order), (ids_t{{3, 233}}));
    EXPECT_TRUE(ops_.valet_spawns.empty());
    EXPECT_EQ(logic::outcome(run->order), 2);
}

TEST_F(summon_fixture, the_fixed_summon_replaces_ordinary_companions_quietly)
{
    // The cell is read before the use, while the companion still stands on it.
    const stratum::horizontal_t first_cell = companion->position();
    const auto run = summon(kFixedSummon);
    EXPECT_FALSE(present(*companion));
    const auto valet = valet_of_kind(kThirdCompanion);
    ASSERT_NE(valet, nullptr);
    EXPECT_EQ(valet->position(), first_cell) << "it takes the first present companion's cell";
    const ids_t ids = logged_ids(run->order);
    ASSERT_FALSE(ids.empty());
    // A replacement logs 238 first, where the plain summon logs 233. Only the first entry is
    // checked, and the check for an empty log guards the calls to front().
    EXPECT_EQ(ids.front(), (std::pair<std::int32_t, std::int32_t>{3, 238}));
    const std::u16string entry = log_lines(run->order).front().second;
    EXPECT_NE(entry.find(u"Imp"), std::u16string::npos) << "it names the companion it replaced";
    const std::vector<std::int32_t> carried = unit::entry_sources(*valet);
    // The binary search needs the sources in ascending order; with an unsorted list it could miss
    // the condition even though the newcomer carries it.
    EXPECT_TRUE(std::ranges::binary_search(carried, kSuccessorCondition));
}

TEST_F(summon_fixture, the_random_summon_brings_collected_companions_not_on_the_floor)
{
    dvalet_section_for_update()[kSecondCompanion].kind_id = kSecondCompanion;
    dvalet_section_for_update()[kThirdCompanion].kind_id = kThirdCompanion;
    // Cleared beforehand, so that finding the flag set afterwards shows that this use set it.
    set_summon_flag(dungeon_instance().for_update(), false);
    // A copy of the stream is stepped once and compared with the stored word after the use: one
    // draw is spent in all, although two companions come.
    xorshift32_t expected(seed_word(seed_role_t::valets));
    expected();
    const auto run = summon(kRandomSummon);
    EXPECT_EQ(ops_.valet_spawns.size(), 2u) << "three asked, two to be had";
    EXPECT_NE(valet_of_kind(kSecondCompanion), nullptr);
    EXPECT_NE(valet_of_kind(kThirdCompanion), nullptr);
    EXPECT_TRUE(present(*companion)) << "the random summon adds to the party";
    EXPECT_TRUE(summon_flag(dungeon_instance().get()));
    EXPECT_EQ(seed_word(seed_role_t::valets), expected.x);
    EXPECT_EQ(logic::outcome(run->order), 2);
}

// No companion is entered as collected here, so there is none to bring. The stream still moves by
// one step, which keeps later draws the same whether or not anybody came, but the summon flag
// stays clear.
TEST_F(summon_fixture, the_random_summon_with_everyone_on_the_floor_only_steps_the_stream)
{
    set_summon_flag(dungeon_instance().for_update(), false);
    xorshift32_t expected(seed_word(seed_role_t::valets));
    expected();
    const auto run = summon(kRandomSummon);
    EXPECT_TRUE(ops_.valet_spawns.empty());
    EXPECT_FALSE(summon_flag(dungeon_instance().get()));
    EXPECT_EQ(seed_word(seed_role_t::valets), expected.x);
    EXPECT_EQ(logic::outcome(run->order), 1);
}

}  // namespace valet_summons_test

}  // namespace rothmel::battle::test
