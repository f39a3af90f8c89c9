// The skills an NPC's passives forbid: rule 87 for every unit, rules 117, 162, 165 and 122 for a
// boss only; and the table-driven finds over the candidates.
#include "battle/support/skill_filters.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/unit_fixture.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::test {

namespace skill_filters_test {

constexpr std::int32_t kRule87 = 0x24000060;
constexpr std::int32_t kRule117 = 0x24000061;
constexpr std::int32_t kRule162 = 0x24000062;
constexpr std::int32_t kRule165 = 0x24000063;
// Three rows serve rule 122: a chance of 0.5, a chance of 1, and one that applies only under
// condition.
constexpr std::int32_t kRule122 = 0x24000064;
constexpr std::int32_t kRule122Chance = 0x24000065;
constexpr std::int32_t kRule122Conditional = 0x24000066;
constexpr std::int32_t kKindFive = 0x24000040;  // an entry of kinds 5 and 6

constexpr std::int32_t kSkill87 = 0x22000087;
constexpr std::int32_t kSkill117 = 0x22000117;
constexpr std::int32_t kSkill162 = 0x22000162;
constexpr std::int32_t kSkill165 = 0x22000165;
constexpr std::int32_t kSkill122 = 0x22000122;
constexpr std::int32_t kFreeSkill = 0x22000001;
constexpr std::int32_t kReserved = 0x22000777;

info::passiveinf_t rule(std::int32_t source, std::int32_t kind, std::int32_t p16, std::int32_t p20, std::int32_t p24,
                        std::int32_t p28, float low = 0.0f, float high = 0.0f)
{
    // The parameters are named by their byte offsets in the row. passive_row fills offsets 16 and
    // 20 and the low and high values; the two it does not take are written here.
    info::passiveinf_t row = passive_row(source, kind, p16, p20, low, high);
    fields::write_at<std::int32_t>(row, 24, p24);
    fields::write_at<std::int32_t>(row, 28, p28);
    return row;
}

std::vector<std::int32_t> ids_of(const skill_candidates_t& candidates)
{
    // The ids keep the order of the candidates, so a comparison checks order as well as
    // membership.
    std::vector<std::int32_t> ids;
    for (const skill_candidate_t& candidate : candidates)
        ids.push_back(candidate.skill_id());
    return ids;
}

class skill_filters_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // The rows of rules 87 and 165 name kind 5, which kKindFive supplies, and rule 117 has the
        // band 0.0 to 0.5. The rows for rule 122 differ in their second parameter, 1 or 0 for
        // under condition, and in the chance.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kKindFive, 5, 0),
                                       rule(kRule87, 87, 5, kSkill87, 0, 1),
                                       rule(kRule117, 117, kSkill117, 0, 0, 0, 0.0f, 0.5f),
                                       rule(kRule162, 162, kSkill162, kReserved, 0, 0),
                                       rule(kRule165, 165, kSkill165, 5, 1, 0),
                                       rule(kRule122, 122, kSkill122, 1, 0, 0, 0.5f),
                                       rule(kRule122Chance, 122, kSkill122, 1, 0, 0, 1.0f),
                                       rule(kRule122Conditional, 122, kSkill122, 0, 0, 0, 0.5f),
                                   }));
        for (std::size_t i = 0; i < entries_.size(); ++i)
            entries_[i].id = kSkills[i];
        auto record = data::reserve_t::make(1);
        // The same value stands in the row of rule 162; with this reserve in place a boss with the
        // rule loses kSkill162.
        record->b = kReserved;
        dung2_instance().reserves.emplace(1, std::move(record));
    }

    skill_candidates_t candidates() const
    {
        skill_candidates_t list;
        // Each candidate points into entries_, so a list must not outlive the fixture.
        for (const masterinf_entry_t& entry : entries_)
            list.push_back({&entry, 0, 0});
        return list;
    }

    static void grant(unit::unit_t& unit, std::int32_t source) { add_passive_entry(unit.entries_for_update(), source, 0, 0.0); }

    // SetUp indexes this array by the size of entries_, so the two must keep the same length.
    static constexpr std::int32_t kSkills[6] = {kSkill87, kSkill117, kSkill162, kSkill165, kSkill122, kFreeSkill};
    std::array<masterinf_entry_t, 6> entries_{};
};

TEST_F(skill_filters_fixture, a_boss_obeys_all_five_rules_an_ordinary_enemy_only_the_first)
{
    struct case_t {
        std::string name;
        std::uint32_t sides;
        std::vector<std::int32_t> kept;
    };
    // The sides value alone makes the difference: both enemies get the same five passives. Rule
    // 122 applies to the boss at once despite its chance of 0.5, because force_flags is left
    // untouched here.
    const std::vector<case_t> cases = {
        {"a boss", 0x0200, {kFreeSkill}},
        {"an ordinary enemy", 0x0100, {kSkill117, kSkill162, kSkill165, kSkill122, kFreeSkill}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        auto enemy = make_enemy(kGoblin, 1, c.sides);
        for (const std::int32_t source : {kRule87, kRule117, kRule162, kRule165, kRule122})
            grant(*enemy, source);
        skill_candidates_t list = candidates();
        filter_skills_by_passives(*enemy, list);
        EXPECT_EQ(ids_of(list), c.kept);
        // The mark is set for the ordinary enemy too, although four of the rules pass it by.
        EXPECT_TRUE(enemy->ai().restrictions_evaluated);
    }
}

TEST_F(skill_filters_fixture, a_unit_with_none_of_the_rules_keeps_every_candidate)
{
    // A boss is used because all five rules could apply to it, so only the missing passives can
    // explain the full list.
    auto boss = make_enemy(kGoblin, 1, 0x0200);
    skill_candidates_t list = candidates();
    filter_skills_by_passives(*boss, list);
    EXPECT_EQ(list.size(), 6u);
}

TEST_F(skill_filters_fixture, the_entry_rules_follow_the_entries_and_their_inversion)
{
    auto boss = make_enemy(kGoblin, 1, 0x0200);
    grant(*boss, kRule87);
    grant(*boss, kRule165);
    // This entry is what differs from the boss case above: without an entry of kind 5 both rules
    // drop their skills, with one both skills stay.
    grant(*boss, kKindFive);
    skill_candidates_t list = candidates();
    filter_skills_by_passives(*boss, list);
    EXPECT_EQ(ids_of(list), (std::vector<std::int32_t>{kSkill87, kSkill117, kSkill162, kSkill165, kSkill122, kFreeSkill}));
}

TEST_F(skill_filters_fixture, the_hp_band_rule_allows_only_ratios_inside_its_band)
{
    struct case_t {
        double hp;
        bool kept;
    };
    // Taking 200 as full HP, 100 gives 0.5 and is kept, while 101 gives 0.505 and is not. A ratio
    // of 0 is refused as well, so the band includes its upper end but not its lower one.
    for (const case_t& c : std::vector<case_t>{{200.0, false}, {100.0, true}, {50.0, true}, {101.0, false}, {0.0, false}}) {
        SCOPED_TRACE(c.hp);
        auto boss = make_enemy(kGoblin, 1, 0x0200);
        grant(*boss, kRule117);
        boss->set_stored_hp(c.hp, false);
        skill_candidates_t list = candidates();
        filter_skills_by_passives(*boss, list);
        EXPECT_EQ(find_candidate_by_id(list, kSkill117) != list.end(), c.kept);
        // Every case makes a boss of its own, so the used one leaves the system before the next
        // arrives.
        system_.remove_unit(boss->serial);
    }
}

TEST_F(skill_filters_fixture, the_forced_rule_applies_at_once_by_a_kept_chance_or_under_condition)
{
    auto boss = make_enemy(kGoblin, 1, 0x0200);
    grant(*boss, kRule122Chance);
    // This flag sends rule 122 down its chance path, where the outcome is kept in skill_decisions
    // under the skill's id.
    boss->ai().force_flags[0] = 1;
    const std::uint64_t engine = logic::controller_engine(boss->ai(), *boss).state();
    skill_candidates_t list = candidates();
    filter_skills_by_passives(*boss, list);
    EXPECT_EQ(find_candidate_by_id(list, kSkill122), list.end()) << "a chance of 1 decides without a draw";
    EXPECT_EQ(boss->ai().skill_decisions.at(kSkill122), true);
    EXPECT_EQ(logic::controller_engine(boss->ai(), *boss).state(), engine);

    auto other = make_enemy(kGoblin, 1, 0x0200);
    grant(*other, kRule122Conditional);
    list = candidates();
    filter_skills_by_passives(*other, list);
    EXPECT_NE(find_candidate_by_id(list, kSkill122), list.end()) << "under condition, not restricted yet";
    // The memo is set by hand to play the part of a condition that has been met. The same list is
    // then filtered again, and this time the skill goes.
    other->ai().restriction_memo[kSkill122] = 1;
    filter_skills_by_passives(*other, list);
    EXPECT_EQ(find_candidate_by_id(list, kSkill122), list.end());
}

TEST_F(skill_filters_fixture, a_chance_decision_is_drawn_once_and_kept)
{
    auto boss = make_enemy(kGoblin, 1, 0x0200);
    grant(*boss, kRule122);
    boss->ai().force_flags[0] = 1;
    skill_candidates_t list = candidates();
    filter_skills_by_passives(*boss, list);
    // A chance of 0.5 may fall either way, so the first outcome becomes the measure for the later
    // passes. at() throws if no decision was kept.
    const bool first = boss->ai().skill_decisions.at(kSkill122);
    const std::uint64_t engine = boss->ai().engine->state();
    for (int i = 0; i < 3; ++i) {
        // The list is rebuilt for each pass, because a skill dropped earlier would be missing
        // whatever the filter decided.
        list = candidates();
        filter_skills_by_passives(*boss, list);
        EXPECT_EQ(find_candidate_by_id(list, kSkill122) == list.end(), first);
    }
    EXPECT_EQ(boss->ai().engine->state(), engine);
}

TEST_F(skill_filters_fixture, finds_read_the_skill_rows_flag_bytes)
{
    // Both rows carry 0x20 in the last byte, but only the second has 0x80 beside it (0xA0). The
    // bit-20 find therefore passes over kSkill87, though it comes first, and returns kSkill117.
    auto area = skill_row(kSkill87, 0, 0, 0x01, 0x20);
    area.kind = 2;
    auto flagged = skill_row(kSkill117, 0, 0, 0, 0xA0);
    // Only two of the six candidates get a row; the other four are ids the table does not know.
    folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{area, flagged}));
    skill_candidates_t list = candidates();
    // A candidate without an entry leads the list, so each find has to step over it before it
    // reaches a real skill.
    list.insert(list.begin(), skill_candidate_t{});
    EXPECT_EQ(find_skill_bit78(list)->skill_id(), kSkill87);
    EXPECT_EQ(find_area_attack(list)->skill_id(), kSkill87);
    EXPECT_EQ(find_bit20_flagged_skill(list)->skill_id(), kSkill117);
    EXPECT_EQ(find_bit10_skill(list), list.end());
    keep_flagged_skills(list);
    EXPECT_EQ(ids_of(list), std::vector<std::int32_t>{kSkill117});
    list = candidates();
    // Keeps the two skills with a row, in the order 87, 117, which the reversal turns round.
    keep_known_skills(list);
    reverse_candidates(list);
    EXPECT_EQ(ids_of(list), (std::vector<std::int32_t>{kSkill117, kSkill87}));
    drop_candidate_id(list, kSkill117);
    EXPECT_EQ(ids_of(list), std::vector<std::int32_t>{kSkill87});
    list = candidates();
    // Only kSkill87, whose row has kind 2, is dropped. Candidates without a row stay here, unlike
    // in keep_known_skills.
    drop_attack_kind_skills(list);
    EXPECT_EQ(ids_of(list), (std::vector<std::int32_t>{kSkill117, kSkill162, kSkill165, kSkill122, kFreeSkill}));
}

}  // namespace skill_filters_test

}  // namespace rothmel::battle::test
