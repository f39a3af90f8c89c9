// Conditions a hurt unit shakes off: its passive-55 chances per condition it carries, the
// condition that always ends on damage, and the one an attack row keeps.
#include "battle/logic/actions/damage_cures.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/actions/attack_fixture.h"
#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {

namespace damage_cures_test {

// Hurts units that carry conditions and checks which ones fall off. The fixture writes a passive
// table, and tests put conditions and chance rows on units with add_passives_of. The first two
// tests call cure_conditions_on_damage directly; the last one reaches the cure through a full
// attack action. All chances are 0 or 1, so no result depends on the seed.
constexpr std::int32_t kSleep = 0x24000005;
constexpr std::int32_t kKept = 0x24000002;
constexpr std::int32_t kEndsOnDamage = 0x24000019;
constexpr std::int32_t kWakes = 0x25000201;
constexpr std::int32_t kNeverWakes = 0x25000202;
constexpr std::int32_t kShakesKept = 0x25000203;
constexpr std::int32_t kHug = 0x24000007;
constexpr std::int32_t kLetsGo = 0x25000204;
constexpr std::int32_t kHoldsOn = 0x25000205;

class damage_cures_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        // The chance rows come in pairs with their two rates swapped, such as kWakes with 0 and 1
        // against kNeverWakes with 1 and 0. Reading the wrong column would therefore turn the
        // expected result round.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kSleep, 7, 0),
                                       passive_row(kKept, 7, 0),
                                       passive_row(kEndsOnDamage, 7, 0),
                                       // The targets are hostile: their chance is the second rate.
                                       passive_row(kWakes, 55, kSleep, 0, 0.0f, 1.0f),
                                       passive_row(kNeverWakes, 55, kSleep, 0, 1.0f, 0.0f),
                                       passive_row(kShakesKept, 55, kKept, 0, 0.0f, 1.0f),
                                       passive_row(kHug, 7, 0),
                                       // Read in the hurt unit's column, not the holder's.
                                       passive_row(kLetsGo, 73, 0, 0, 0.0f, 1.0f),
                                       passive_row(kHoldsOn, 73, 0, 0, 1.0f, 0.0f),
                                   }));
    }
};

// One expected value, removed, covers both the returned result and the mark on the snapshot;
// still_carried runs parallel to carried.
struct cure_case_t {
    const char* name;
    std::vector<std::int32_t> carried;
    std::int32_t cure;
    bool row_keeps;
    bool removed;
    std::vector<bool> still_carried;  // per carried condition
};

TEST_F(damage_cures_fixture, a_hurt_unit_sheds_the_conditions_its_chances_cure)
{
    // In the fourth case sleep stays because its chance is 0, while the other condition goes
    // although no chance row names it. The fifth and sixth cases have the same conditions and
    // chances and differ only in the attack row.
    const std::vector<cure_case_t> cases = {
        {"sure cure", {kSleep}, kWakes, false, true, {false}},
        {"no chance", {kSleep}, kNeverWakes, false, false, {true}},
        {"cure of a condition not carried", {kKept}, kWakes, false, false, {true}},
        {"always ends on damage", {kSleep, kEndsOnDamage}, kNeverWakes, false, true, {true, false}},
        {"kept by the row", {kKept}, kShakesKept, true, false, {true}},
        {"not kept by another row", {kKept}, kShakesKept, false, true, {false}},
        {"nothing carried", {}, kWakes, false, false, {}},
    };
    for (const cure_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hurt = target(kTarget350);
        for (const std::int32_t id : c.carried)
            unit::add_passives_of(*hurt, id, 1.0);
        unit::add_passives_of(*hurt, c.cure, 1.0);
        unit::unit_snapshot_t damaged(hurt);
        // Bit 0x10 of f2 is what makes the row keep kKept; without it the sure chance removes the
        // condition.
        const info::skillinf_t row = attack_row({.f2 = static_cast<std::uint8_t>(c.row_keeps ? 0x10 : 0)});
        act::action_t order;
        EXPECT_EQ(logic::cure_conditions_on_damage(order, damaged, &row), c.removed);
        // The mark is set on the snapshot, while the condition itself is looked up on the unit.
        EXPECT_EQ(damaged.conditions_changed, c.removed);
        for (std::size_t i = 0; i < c.carried.size(); ++i)
            EXPECT_EQ(logic::carries_condition(*hurt, c.carried[i]), c.still_carried[i]) << std::hex << c.carried[i];
    }
}

struct release_case_t {
    const char* name;
    bool held;
    std::int32_t holder_passive;
    bool holder_keeps_hug;
};

TEST_F(damage_cures_fixture, the_unit_holding_a_hurt_one_may_let_go)
{
    // The second holder has rate 1 in the first column and still keeps its hug, which shows that
    // the hurt unit's side picks the rate. The third has a sure release but holds nobody.
    const std::vector<release_case_t> cases = {
        {"sure release", true, kLetsGo, false},
        {"no chance in the hurt unit's column", true, kHoldsOn, true},
        {"not holding the hurt unit", false, kLetsGo, true},
    };
    for (const release_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto holder = striker();
        const auto hurt = target(kTarget350);
        unit::add_passives_of(*holder, kHug, 1.0);
        unit::add_passives_of(*holder, c.holder_passive, 1.0);
        // Carrying the hug condition does not link two units; only this call does, and the release
        // depends on that link.
        if (c.held)
            unit::make_hold(*holder, *hurt);
        // Asked from the hurt unit, this finds the one holding it, or null without a hold.
        EXPECT_EQ(logic::chained_unit_of(*hurt), c.held ? holder : nullptr);
        unit::unit_snapshot_t damaged(hurt);
        act::action_t order;
        EXPECT_FALSE(logic::cure_conditions_on_damage(order, damaged, nullptr))
            << "the holder's release is not the hurt unit's cure";
        EXPECT_EQ(logic::carries_condition(*holder, kHug), c.holder_keeps_hug);
        // A suborder is expected exactly when the hug ends, so a holder that keeps it leaves the
        // order empty.
        EXPECT_EQ(order.suborders.empty(), c.holder_keeps_hug) << "a release is shown";
    }
}

TEST_F(damage_cures_fixture, a_landed_blow_wakes_the_target)
{
    const auto attacker = striker();
    const auto hurt = target(kTarget350);
    unit::add_passives_of(*hurt, kSleep, 1.0);
    unit::add_passives_of(*hurt, kWakes, 1.0);
    unit::unit_snapshot_t user(attacker);
    logic::target_list targets;
    targets.push_back(std::make_unique<unit::unit_snapshot_t>(hurt));
    const info::skillinf_t row = attack_row({.f0 = 0x91, .hit = 100, .addend = 10.0f});
    act::action_t order;
    logic::action_args_t args;
    args.order = &order;
    args.user = &user;
    args.effect = &row;
    // The order, the user and the effect row are filled in before this call, because the action is
    // created from them.
    const std::unique_ptr<logic::action_t> action = logic::create_action(args);
    logic::subject_ref_t subject = logic::append_subject(order, *hurt);
    // The hit is set by hand in place of a hit test, so the action treats the blow as landed.
    logic::hit_state(*subject) = logic::kHit;
    EXPECT_TRUE(action->compute_with_targets(subject, *targets[0], targets));
    EXPECT_FALSE(logic::carries_condition(*hurt, kSleep));
    // The blow's addend of 10 is the whole damage, taking the target from 350 to 340, so the sleep
    // ended on a blow that really hurt.
    EXPECT_EQ(hurt->stored_hp(), 340.0);
}

}  // namespace damage_cures_test

}  // namespace rothmel::battle::test
