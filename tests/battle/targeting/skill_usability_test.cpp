// Restriction codes, seal arithmetic and the player's costs of a skill use.
#include "battle/logic/targeting/skill_usability.h"

#include <gtest/gtest.h>

#include "battle/unit/hold.h"
#include "targeting_fixture.h"

namespace rothmel::battle::test {
namespace {

// Checks which restrictions and seals stop a unit or a skill, and what a skill costs the player.
// Skills start from a plain row, and this helper then writes single bytes at raw offsets, so a
// test sets just the bits that its rule reads. Conditions are granted to units of the fixture's
// battle and add up within a test, which makes the order of grants matter.
info::skillinf_t skill_with(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
{
    info::skillinf_t skill = skill_row(0x22000005, 0, 0, 0, 0);
    for (const auto& [offset, value] : bytes)
        fields::write_at<std::uint8_t>(skill, offset, value);
    return skill;
}

using SkillUsability = targeting_fixture;

TEST_F(SkillUsability, RestrictionCodes)
{
    struct case_t {
        std::vector<std::int32_t> granted;
        std::int32_t code;
    };
    // kRestrained gives the base code 2; kRestrainedMore adds 1 and kRestrainedMost adds 2, so
    // both together give 5. Without the base they count for nothing, as the last case shows.
    const case_t cases[] = {
        {{}, 0},
        {{kRestrained}, 2},
        {{kRestrained, kRestrainedMore}, 3},
        {{kRestrained, kRestrainedMost}, 4},
        {{kRestrained, kRestrainedMore, kRestrainedMost}, 5},
        {{kRestrainedMore, kRestrainedMost}, 0},
    };
    for (const case_t& c : cases) {
        auto goblin = enemy_at({5, 5});
        for (const std::int32_t id : c.granted)
            grant(*goblin, id);
        EXPECT_EQ(c.code, logic::action_restriction(*goblin)) << c.granted.size();
        EXPECT_EQ(c.code == 0, logic::can_act_freely(*goblin));
        // Removes the goblin so that the next case can start at the same cell with no conditions
        // granted.
        system_.remove_unit(goblin->serial);
    }
    auto crate = make_enemy(kCrate, 1, 0x0100, {6, 5});
    EXPECT_EQ(1, logic::action_restriction(*crate));
}

// The hold applies by side: the goblin gets code 6 from both queries without any condition, while
// the player can still use the same skill.
TEST_F(SkillUsability, DetectionHoldStopsHostileUnits)
{
    auto player = make_player({3, 5});
    auto goblin = enemy_at({5, 5});
    const info::skillinf_t skill = skill_with({});
    system_.detection_hold = 1;
    EXPECT_EQ(6, logic::action_restriction(*goblin));
    EXPECT_EQ(6, logic::skill_seal_code(*goblin));
    EXPECT_FALSE(logic::can_use_skill(*goblin, skill));
    EXPECT_FALSE(logic::can_act_freely(*goblin));
    EXPECT_EQ(0, logic::action_restriction(*player));
    EXPECT_TRUE(logic::can_use_skill(*player, skill));
}

// The seals of all conditions are combined before they are judged: kSealMost alone leaves skills
// open, and kSealAttacks completes the seal. Even then the unit may act freely, and it takes
// kSealActs to raise code 6.
TEST_F(SkillUsability, SealMaskArithmetic)
{
    auto goblin = enemy_at({5, 5});
    grant(*goblin, kSealMost);
    EXPECT_TRUE(logic::skills_unsealed(*goblin));
    grant(*goblin, kSealAttacks);
    EXPECT_FALSE(logic::skills_unsealed(*goblin));
    EXPECT_EQ(0, logic::skill_seal_code(*goblin));
    EXPECT_TRUE(logic::can_act_freely(*goblin));
    grant(*goblin, kSealActs);
    EXPECT_EQ(6, logic::skill_seal_code(*goblin));
    EXPECT_FALSE(logic::can_act_freely(*goblin));
}

// Each seal bit is matched with one property of the skill, so 0x0020 stops byte 85 with 0x08 but
// not with 0x01. Seal 0x0100 looks at the kind instead of a byte.
TEST_F(SkillUsability, SealWordPerSkill)
{
    struct case_t {
        std::uint32_t seals;
        std::size_t offset;
        std::uint8_t bits;
        bool allowed;
    };
    const case_t cases[] = {
        {0x0000, 84, 0x80, true},  {0x0008, 84, 0x80, false}, {0x0008, 85, 0x01, true},
        {0x0010, 85, 0x01, false}, {0x0020, 85, 0x08, false}, {0x0020, 85, 0x01, true},
        {0x0200, 85, 0x04, true},  // no unit record for the skill's id: the race seal does not apply
    };
    for (const case_t& c : cases)
        EXPECT_EQ(c.allowed, logic::seal_allows_skill(skill_with({{c.offset, c.bits}}), c.seals))
            << c.seals << " " << c.offset;
    info::skillinf_t kind1 = skill_with({});
    kind1.kind = 1;
    EXPECT_FALSE(logic::seal_allows_skill(kind1, 0x0100));
    EXPECT_TRUE(logic::seal_allows_skill(kind1, 0x0080));
}

TEST_F(SkillUsability, MpCostByMagnitudeUnlessTheDifficultyWaivesIt)
{
    set_ivalue(14, 10);
    use_config({{3, 10}, {4, 10}});
    auto player = make_player({3, 5});
    // 0xFB is -5 as a signed byte and costs 5 MP, so 4 is too little and 9 is enough.
    const info::skillinf_t costly = skill_with({{4, 0xFB}});
    player->player_set_mp(4);
    EXPECT_FALSE(logic::can_use_skill(*player, costly));
    player->player_set_mp(9);
    EXPECT_TRUE(logic::can_use_skill(*player, costly));

    auto easy = rothmel::test::blank<info::difficultyinf_t>();
    fields::write_at<std::uint8_t>(easy, 192, 0x02);
    // The system keeps a pointer to this local, which must stay alive for the checks that follow.
    system_.difficulty = &easy;
    player->player_set_mp(4);
    EXPECT_TRUE(logic::can_use_skill(*player, costly));
    // The TP cost is still asked.
    const info::skillinf_t tp_costly = skill_with({{5, 3}, {78, 0x40}});
    player->player_set_tp(2);
    EXPECT_FALSE(logic::can_use_skill(*player, tp_costly));
    player->player_set_tp(3);
    EXPECT_TRUE(logic::can_use_skill(*player, tp_costly));
    // Without the flag byte the TP byte costs nothing.
    player->player_set_tp(0);
    EXPECT_TRUE(logic::can_use_skill(*player, skill_with({{5, 3}})));
}

// A positive byte is the cost itself, whatever the unit has. A negative one takes all current TP
// but at least its magnitude: 0xFC is -4, so 10 TP cost 10 and 2 TP cost 4. The magnitude of 0x80
// is 128, which does not fit a signed byte and needs the wider type.
TEST_F(SkillUsability, TpCostRule)
{
    struct case_t {
        std::uint8_t byte;
        std::int32_t current;
        std::int32_t cost;
    };
    for (const case_t c : {case_t{5, 3, 5}, {0, 7, 0}, {0xFC, 10, 10}, {0xFC, 2, 4}, {0x80, 0, 128}})
        EXPECT_EQ(c.cost, logic::skill_tp_cost(skill_with({{5, c.byte}}), c.current)) << int{c.byte};
}

TEST_F(SkillUsability, FullHpOnlyComparesWholeNumbers)
{
    auto goblin = enemy_at({5, 5});
    const info::skillinf_t full_only = skill_with({{82, 0x40}});
    // Half a point short must not be rounded up to full HP.
    goblin->set_stored_hp(199.5, false);
    EXPECT_FALSE(logic::can_use_skill(*goblin, full_only));
    goblin->set_stored_hp(200.0, false);
    EXPECT_TRUE(logic::can_use_skill(*goblin, full_only));
}

// Three bits ask for opposite states: byte 85 with 0x80 needs a bound unit, byte 86 with 0x01 a
// unit that is not bound, and byte 87 with 0x04 a unit outside any hold.
TEST_F(SkillUsability, BoundUnitsAndLinks)
{
    auto goblin = enemy_at({5, 5});
    auto other = enemy_at({6, 5});
    const info::skillinf_t bound_only = skill_with({{85, 0x80}});
    const info::skillinf_t free_only = skill_with({{86, 0x01}});
    const info::skillinf_t unlinked_only = skill_with({{87, 0x04}});
    EXPECT_FALSE(logic::skill_unsealed(*goblin, bound_only));
    EXPECT_TRUE(logic::skill_unsealed(*goblin, free_only));
    grant(*goblin, kBound);
    EXPECT_TRUE(logic::skill_unsealed(*goblin, bound_only));
    EXPECT_FALSE(logic::skill_unsealed(*goblin, free_only));

    EXPECT_TRUE(logic::skill_unsealed(*other, unlinked_only));
    // The hold counts for both of its ends. The other goblin has no condition granted, so its
    // refusals come from the hold alone.
    unit::make_hold(*goblin, *other);
    EXPECT_FALSE(logic::skill_unsealed(*other, unlinked_only));
    EXPECT_FALSE(logic::skill_unsealed(*goblin, unlinked_only));
    EXPECT_FALSE(logic::can_act_freely(*goblin));
    EXPECT_FALSE(logic::can_act_freely(*other));
}

TEST_F(SkillUsability, KindOneSeal)
{
    auto goblin = enemy_at({5, 5});
    EXPECT_TRUE(logic::kind1_skills_unsealed(*goblin));
    // The same condition by itself leaves skills_unsealed true, so skills of kind 1 have a
    // stricter test of their own.
    grant(*goblin, kSealMost);
    EXPECT_FALSE(logic::kind1_skills_unsealed(*goblin));
}

}  // namespace
}  // namespace rothmel::battle::test
