// The deviltry skills the companions carry out: a companion to act, the summoning and calling
// rules, a blocked chain and the party's DP against the collection's cap.
#include <gtest/gtest.h>

#include "battle/logic/targeting/skill_usability.h"
#include "battle/unit/dp_gauge.h"
#include "targeting_fixture.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::test {
namespace {

// Tests whether the player may use a skill that a companion carries out, with both standing in the
// passage field. The tests change hit points, DP, a binding or granted passives and ask again
// through usable. Its second argument skips the companion checks but leaves the DP check in force,
// so a refusal that turns into a yes when skipped was not about DP. Skill rows and DP live in
// shared state, which SetUp fills before a test asks.
constexpr std::int32_t kValetSkill = 0x22000040;  // costs 5 DP
constexpr std::int32_t kChainSkill = 0x22000041;  // reaches the fit living companions
constexpr std::int32_t kBindSkill = 0x22000042;   // binds a summoned companion
constexpr std::int32_t kCallSkill = 0x22000043;   // calls two companions
constexpr std::int32_t kCapSkill = 0x22000044;    // the deviltry collection's top: 10 DP

// The DP cost travels in the level field, and for kCallSkill the first parameter is the number of
// companions it needs.
info::skillinf_t valet_skill(std::int32_t id, std::int32_t range, std::int32_t kind, std::int16_t dp,
                             std::int32_t param = 0)
{
    info::skillinf_t row = skill_row(id, range, 0, 0, 0);
    row.kind = kind;
    row.level = dp;
    row.params[0] = param;
    return row;
}

class ValetSkillUsability : public targeting_fixture {
protected:
    void SetUp() override
    {
        targeting_fixture::SetUp();
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{
                                     skill_row(kOverrideSkill, 0x22000011, 9, 0x20, 0x40),
                                     skill_row(kMasterSkill, 0x22000021, 4, 0, 0),
                                     valet_skill(kValetSkill, 0x22000101, 2, 5),
                                     valet_skill(kChainSkill, 0x220000FC, 2, 0),
                                     valet_skill(kBindSkill, 0x22000101, 75, 0),
                                     valet_skill(kCallSkill, 0x22000101, 71, 0, 2),
                                     valet_skill(kCapSkill, 0x22000101, 2, 10),
                                 }));
        // kCapSkill is the one row of the deviltry table here, so the collection's top cost is its
        // 10 DP.
        folder_.write("btDeviltry",
                      rothmel::test::fld1_of(std::vector<info::deviltryinf_t>{deviltry_row(kCapSkill, 1)}));
        // Rows read earlier may still be kept, so the tables and the collection built on them are
        // dropped after the new files are written; dropped before, they could be filled from the
        // old ones.
        tables::btSkill.invalidate();
        tables::btDeviltry.invalidate();
        unit::drop_deviltry_collection();
        player = make_player({3, 5});
        // Ample DP by default, so that refusals in the companion tests come from a companion rule
        // or a seal.
        set_dp(100.0f);
    }
    void TearDown() override
    {
        unit::drop_deviltry_collection();
        targeting_fixture::TearDown();
    }

    static void set_dp(float dp) { status_instance().for_update().dp = dp; }
    bool usable(std::int32_t skill, bool skip = false)
    {
        return logic::can_use_valet_skill(*player, *find_skillinf(skill), skip);
    }

    std::shared_ptr<unit::player_unit_t> player;
};

TEST_F(ValetSkillUsability, ACompanionMustBeThereToAct)
{
    EXPECT_FALSE(usable(kValetSkill)) << "no companion";
    EXPECT_TRUE(usable(kValetSkill, true)) << "skipped, only the DP counts";
    auto valet = make_valet(kCompanion, {4, 5}, 1);
    struct case_t {
        const char* name;
        double hp;
        std::int32_t skill;
        bool usable;
    };
    // A stored 0.5 is above zero and still counts as fallen.
    const case_t cases[] = {
        {"living", 60.0, kValetSkill, true},
        {"living and reached", 60.0, kChainSkill, true},
        {"fallen", 0.5, kValetSkill, false},
        {"fallen and not reached", 0.5, kChainSkill, false},
    };
    for (const case_t& c : cases) {
        valet->set_stored_hp(c.hp, false);
        EXPECT_EQ(c.usable, usable(c.skill)) << c.name;
    }
    // A guardian acts but is not reached by the skills of the fit companions.
    valet->set_stored_hp(60.0, false);
    grant(*valet, kGuardian);
    EXPECT_TRUE(usable(kValetSkill));
    EXPECT_FALSE(usable(kChainSkill));
    // The guardian could still act a moment ago, so the refusal comes from these seals on the
    // player. Their masks 0x0F30 and 0x0008 join to 0x0F38, and both are granted before asking.
    grant(*player, kSealMost);
    grant(*player, kSealAttacks);
    EXPECT_FALSE(usable(kValetSkill)) << "every skill sealed on the user";
}

TEST_F(ValetSkillUsability, DpUpToTheCollectionsCap)
{
    make_valet(kCompanion, {4, 5}, 1);
    struct case_t {
        float dp;
        std::int32_t skill;
        bool usable;
    };
    // The exact cost is enough, 5.0 for 5, and nothing is rounded up: 9.9 does not pay for 10.
    const case_t cases[] = {
        {4.0f, kValetSkill, false}, {5.0f, kValetSkill, true}, {9.0f, kValetSkill, true},
        {100.0f, kCapSkill, true},  {9.9f, kCapSkill, false},
    };
    for (const case_t& c : cases) {
        set_dp(c.dp);
        EXPECT_EQ(c.usable, usable(c.skill)) << c.dp << ' ' << c.skill;
        // Skipping gives the same answer, since it does not waive the DP.
        EXPECT_EQ(c.usable, usable(c.skill, true)) << c.dp << ' ' << c.skill;
    }
}

TEST_F(ValetSkillUsability, SummoningSkillsNeedTheirBoundCompanion)
{
    auto valet = make_valet(kCompanion, {4, 5}, 1);
    struct case_t {
        const char* name;
        bool summoned;
        std::int32_t source;
        bool usable;
    };
    // With nobody summoned the skill is free to bind someone; once a companion is summoned, its
    // source id must be the very skill asked about.
    const case_t cases[] = {
        {"nobody to bind", false, 0, true},
        {"bound to another skill", true, kCallSkill, false},
        {"bound to the skill", true, kBindSkill, true},
    };
    for (const case_t& c : cases) {
        valet->summoned = c.summoned;
        valet->summon_source_id = c.source;
        EXPECT_EQ(c.usable, usable(kBindSkill)) << c.name;
    }
    // The companion is still summoned from the last case, so this brings back the state that was
    // refused above.
    valet->summon_source_id = kCallSkill;
    EXPECT_TRUE(usable(kBindSkill, true)) << "skipped";
}

TEST_F(ValetSkillUsability, BlockedChainsAndCompanionsToCall)
{
    auto valet = make_valet(kCompanion, {4, 5}, 1);
    // The fighting companion is not counted among those free to be called.
    dvalet_section_for_update()[kSecondCompanion].kind_id = kSecondCompanion;
    // The skill asks for two. One waiting companion beside the fighter is too few, the third makes
    // two, and marking that one leaves_on_reset brings the count back to one.
    EXPECT_FALSE(usable(kCallSkill));
    dvalet_section_for_update()[kThirdCompanion].kind_id = kThirdCompanion;
    EXPECT_TRUE(usable(kCallSkill));
    dvalet_section_for_update()[kThirdCompanion].leaves_on_reset = true;
    EXPECT_FALSE(usable(kCallSkill)) << "an excluded companion is not called";
    EXPECT_TRUE(usable(kCallSkill, true)) << "skipped";

    EXPECT_TRUE(usable(kValetSkill));
    // The block is granted to the companion, not to the player, and by itself turns the answer
    // just given around.
    grant(*valet, kChainBlock);
    EXPECT_FALSE(usable(kValetSkill));
    EXPECT_TRUE(usable(kValetSkill, true));
}

}  // namespace
}  // namespace rothmel::battle::test
