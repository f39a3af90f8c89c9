// An attack at a target that turns it back, and the hit a passive-36 target takes: the damage
// lands on the user, told from the target's side, and the target keeps its HP.
#include <gtest/gtest.h>

#include <memory>

#include "battle/actions/attack_fixture.h"
#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/unit/turn_end_hooks.h"
#include "battle/unit/unit_entries.h"
#include "tests/battle/text/battle_text_fixture.h"

namespace rothmel::battle::test {

namespace attack_reflection_test {

// Runs one blow of 80 through the action itself and checks whose HP it takes. strike() gives the
// target the chosen passives, builds a row that can or cannot be turned back, enters the target in
// the order and computes the action. The tests then compare the stored HP of both units with the
// changes and suborders written to the order. Passive 101 turns the blow back to the user, and
// passive 36 makes a physical blow hit that would otherwise miss.
constexpr std::int32_t kReflector = 0x25000101;
constexpr std::int32_t kDrawsBlows = 0x25000102;

class attack_reflection_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kReflector, 101, 0),
                                       passive_row(kDrawsBlows, 36, 0),
                                   }));
        // Only the turned-back line has a text, so it is the only line the blow can log.
        folder_.write("btText", text_document(R"({"2": {"194": "#194 <unit>"}})"));
    }

    // Holds both units and the order together, so that they outlive strike() and can be compared
    // afterwards.
    struct blow_result_t {
        bool applied = false;
        std::shared_ptr<unit::enemy_unit_t> user;
        std::shared_ptr<unit::enemy_unit_t> target;
        act::action_t order;
    };
    // A fixed blow of 80 from the striker at a 350-HP target carrying the passives.
    void strike(blow_result_t& out, const std::vector<std::int32_t>& passives, attack_row_values_t values,
                bool resistible)
    {
        out.user = striker();
        out.target = target(kTarget350);
        // The passives are added before the target's snapshot is taken, so the snapshot is made of
        // a unit that already has them.
        for (const std::int32_t passive : passives)
            unit::add_passives_of(*out.target, passive, 1.0);
        unit::unit_snapshot_t user(out.user);
        logic::target_list targets;
        targets.push_back(std::make_unique<unit::unit_snapshot_t>(out.target));
        // Overwrites whatever addend the caller gave. With f0 at 0x91 the 80 arrives whole, with
        // nothing taken off for the target's defence of 10: 350 becomes 270.
        values.addend = 80.0f;
        info::skillinf_t row = attack_row(values);
        // This flag alone decides whether passive 101 may turn the row back; without it the same
        // target is hurt.
        row.flags_84 = resistible ? logic::kResistFlag : 0;
        logic::action_args_t args;
        args.order = &out.order;
        args.user = &user;
        args.effect = &row;
        const std::unique_ptr<logic::action_t> action = logic::create_action(args);
        logic::subject_ref_t subject = logic::append_subject(out.order, *out.target);
        // The action is computed for a subject that already exists in the order and is marked as
        // hit.
        logic::hit_state(*subject) = logic::kHit;
        out.applied = action->compute_with_targets(subject, *targets[0], targets);
    }

    battle_text_scope_t texts_;
};

TEST_F(attack_reflection_fixture, a_turned_back_blow_lands_on_the_user_and_is_told_while_the_target_is_on_screen)
{
    for (const bool on_screen : {true, false}) {
        SCOPED_TRACE(on_screen ? "on screen" : "off screen");
        unit::camera_shows_point_hook.set([on_screen](stratum::float_point_t) { return on_screen; });
        blow_result_t result;
        strike(result, {kReflector}, {.f0 = 0x91, .hit = 100}, true);
        // Cleared before the checks, because a failed ASSERT leaves the test at once and the hook
        // would stay set for later tests.
        unit::camera_shows_point_hook.set(nullptr);
        EXPECT_TRUE(result.applied);
        EXPECT_EQ(result.target->stored_hp(), 350.0);
        // The striker starts at 100 HP and takes the 80 itself.
        EXPECT_EQ(result.user->stored_hp(), 20.0);
        ASSERT_TRUE(result.order.user.hp_change);
        EXPECT_EQ(result.order.user.hp_change->delta, -80.0);
        EXPECT_FALSE(result.order.targets.at(0).hp_change);
        // The HP change is the same on and off the screen; only the log line depends on the
        // camera. The ASSERT guards the index below.
        ASSERT_EQ(result.order.suborders.size(), on_screen ? 1u : 0u);
        if (on_screen) {
            EXPECT_NE(dynamic_cast<act::show_log_t<3>*>(result.order.suborders[0].get()), nullptr);
        }
    }
}

TEST_F(attack_reflection_fixture, a_row_that_cannot_be_turned_back_hurts_the_target)
{
    blow_result_t result;
    strike(result, {kReflector}, {.f0 = 0x91, .hit = 100}, false);
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.target->stored_hp(), 270.0);
    EXPECT_EQ(result.user->stored_hp(), 100.0);
    EXPECT_FALSE(result.order.user.hp_change);
    EXPECT_TRUE(result.order.suborders.empty());
}

// One blow with a hit of 0, which lands only if a passive draws it.
struct draw_case_t {
    const char* name;
    std::vector<std::int32_t> passives;
    std::uint8_t f0;
    bool hit;
};

TEST_F(attack_reflection_fixture, a_passive_36_target_draws_physical_blows_that_otherwise_miss)
{
    const std::vector<draw_case_t> cases = {
        {"physical blow", {kDrawsBlows}, 0x91, true},
        {"blow of the other class", {kDrawsBlows}, 0x90, false},
        {"no passive", {}, 0x91, false},
        {"drawn and turned back", {kDrawsBlows, kReflector}, 0x91, true},
    };
    for (const draw_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        blow_result_t result;
        strike(result, c.passives, {.f0 = c.f0, .hit = 0}, true);
        EXPECT_EQ(result.applied, c.hit);
        // A drawn blow takes 80 from the target only when passive 36 is its sole passive. With the
        // reflector as well, the blow still applies but the user pays for it, so the target stays
        // at 350.
        EXPECT_EQ(result.target->stored_hp(), 350.0 - ((c.hit && c.passives.size() == 1) ? 80.0 : 0.0));
    }
}

}  // namespace attack_reflection_test

}  // namespace rothmel::battle::test
