// The attack action on one target: the hit state it needs, the damage it lands with its record
// and log line, the survival of protected units and the hit counter of an NPC target.
#include "battle/logic/actions/attack_action.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "battle/actions/attack_fixture.h"
#include "battle/logic/actions/action_factory.h"

namespace rothmel::battle::test {

namespace attack_action_test {

using logic::kHit;
using logic::kMissed;

constexpr std::int32_t kProtected = 0x21000406;

// Drives an attack through the factory as the game would, but sets the hit state by hand, so no
// hit roll decides the outcome. The unit table gains a guarded race with 30 HP, less than one blow
// of 80.
class attack_action_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        info::unitinf_t guarded = stat_record(kProtected, 30.0f, 10.0f, 0.0f);
        // Bit 0x40 of this byte is what makes the unit survive with 1 HP; its other figures are
        // ordinary.
        fields::write_at<std::uint8_t>(guarded, 0x45, 0x40);
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    stat_record(kStriker, 100.0f, 40.0f, 10.0f),
                                    stat_record(kTarget350, 350.0f, 10.0f, 10.0f),
                                    stat_record(kTarget50, 50.0f, 10.0f, 0.0f),
                                    guarded,
                                }));
    }

    // One blow of a fixed 80 (no defence) from the striker at a unit of the race.
    struct blow_result_t {
        bool applied = false;
        // Held here so that the target outlives the strike and its HP can be read afterwards.
        std::shared_ptr<unit::enemy_unit_t> target;
        act::action_t order;
    };
    // Results go through an out parameter because the ASSERT macros of GoogleTest can only be used
    // in functions returning void.
    void strike(blow_result_t& out, std::int32_t race, std::int32_t hit_state, std::uint8_t f1 = 0)
    {
        const auto attacker = striker();
        out.target = target(race);
        unit::unit_snapshot_t user(attacker);
        logic::target_list targets;
        targets.push_back(std::make_unique<unit::unit_snapshot_t>(out.target));
        const info::skillinf_t row = attack_row({.f0 = 0x91, .f1 = f1, .hit = 100, .addend = 80.0f});
        logic::action_args_t args;
        args.order = &out.order;
        args.user = &user;
        args.effect = &row;
        const std::unique_ptr<logic::action_t> action = logic::create_action(args);
        // The cast gives null both for a wrong action type and for no action at all, so this check
        // also guards the calls through action below.
        ASSERT_NE(dynamic_cast<logic::attack_t*>(action.get()), nullptr);
        // The subject has to be in the order before its hit state can be set, and
        // compute_with_targets reads that state.
        logic::subject_ref_t subject = logic::append_subject(out.order, *out.target);
        logic::hit_state(*subject) = hit_state;
        out.applied = action->compute_with_targets(subject, *targets[0], targets);
    }
};

// 350 HP less 80 leaves 270. The order records the change as a negative delta, and the hit is
// counted on the target, not on the striker.
TEST_F(attack_action_fixture, a_hit_lowers_the_hp_records_the_change_and_logs_one_line)
{
    blow_result_t result;
    strike(result, kTarget350, kHit);
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.target->stored_hp(), 270.0);
    const act::subject_t& subject = result.order.targets.at(0);
    ASSERT_TRUE(subject.hp_change);
    EXPECT_EQ(subject.hp_change->delta, -80.0);
    EXPECT_EQ(subject.down_mark, 0);
    EXPECT_EQ(result.target->ai().attack_count, 1);
    EXPECT_NE(result.target->ai().result_flags, 0u);
}

// The subject stays in the order, as strike appended it, but carries no HP change. The false
// result tells the caller that nothing was applied.
TEST_F(attack_action_fixture, a_missed_target_takes_nothing)
{
    blow_result_t result;
    strike(result, kTarget350, kMissed);
    EXPECT_FALSE(result.applied);
    EXPECT_EQ(result.target->stored_hp(), 350.0);
    EXPECT_FALSE(result.order.targets.at(0).hp_change);
    EXPECT_TRUE(result.order.suborders.empty());
}

// 80 against 50 HP ends below 1, the limit under which a unit counts as down.
TEST_F(attack_action_fixture, a_fall_below_one_hp_marks_the_target_down)
{
    blow_result_t result;
    strike(result, kTarget50, kHit);
    EXPECT_LT(result.target->stored_hp(), 1.0);
    EXPECT_EQ(result.order.targets.at(0).down_mark, 1);
}

// The first blow would take 30 HP to -50 but stops at 1 and raises the strike count. The second,
// from another unit, is refused outright instead of being cut down to zero damage.
TEST_F(attack_action_fixture, a_protected_npc_survives_with_one_hp_and_is_spared_afterwards)
{
    blow_result_t result;
    strike(result, kProtected, kHit);
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.target->stored_hp(), 1.0);
    EXPECT_EQ(result.target->ai().strike_count, 1);

    const auto other = make_enemy(kStriker, 1, 0x0100, {3, 1});
    unit::unit_snapshot_t user(other);
    unit::unit_snapshot_t aimed(result.target);
    logic::target_list targets;
    const info::skillinf_t row = attack_row({.f0 = 0x91, .hit = 100, .addend = 80.0f});
    logic::action_args_t args;
    args.order = &result.order;
    args.user = &user;
    args.effect = &row;
    const std::unique_ptr<logic::action_t> action = logic::create_action(args);
    // The order already holds a subject for this target from the first blow, so it is looked up
    // and not appended again.
    logic::subject_ref_t subject = action->subject_of(*result.target);
    // Marked as a hit so that the refusal below can come only from the protection, not from a
    // miss.
    logic::hit_state(*subject) = kHit;
    EXPECT_FALSE(action->compute_with_targets(subject, aimed, targets));
    EXPECT_EQ(result.target->stored_hp(), 1.0);
}

}  // namespace attack_action_test

}  // namespace rothmel::battle::test
