// What a landed blow sets off: the attacker's TP and HP drains with their events, the hurt unit's
// events, and the form and calls a hurt unit queues for the skill execution.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/actions/attack_fixture.h"
#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/attack_action.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {

namespace attack_after_hit_test {

constexpr std::int32_t kEventful = 0x21000410;  // 350 HP, shows its events
constexpr std::int32_t kEventfulHero = 0x21000411;
constexpr std::int32_t kProtected = 0x21000412;
constexpr std::int32_t kDrainTp = 0x25000001;
constexpr std::int32_t kDrainHp = 0x25000002;
constexpr std::int32_t kThreshold = 0x25000003;
constexpr std::int32_t kHitCount = 0x25000004;
constexpr std::int32_t kTransform = 0x25000005;
constexpr std::int32_t kDrainHpInBattle = 0x25000006;

// The record is taken by value, so the caller's copy stays untouched and the helpers can be nested
// inside the table lists.
info::unitinf_t with_byte(info::unitinf_t record, std::size_t offset, std::uint8_t value)
{
    fields::write_at<std::uint8_t>(record, offset, value);
    return record;
}

// The third rate of a passive row.
info::passiveinf_t with_third_rate(info::passiveinf_t row, float rate)
{
    fields::write_at<float>(row, 40, rate);
    return row;
}

// Third and fourth parameters are neighbouring 32-bit integers at offsets 24 and 28; an offset off
// by one field would silently change the other.
info::passiveinf_t with_third_parameter(info::passiveinf_t row, std::int32_t value)
{
    fields::write_at<std::int32_t>(row, 24, value);
    return row;
}

info::passiveinf_t with_fourth_parameter(info::passiveinf_t row, std::int32_t value)
{
    fields::write_at<std::int32_t>(row, 28, value);
    return row;
}

class attack_after_hit_fixture : public attack_fixture {
protected:
    void SetUp() override
    {
        attack_fixture::SetUp();
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kHero, 0, 150.0f, 0),
                                    stat_record(kStriker, 100.0f, 40.0f, 10.0f),
                                    stat_record(kTarget350, 350.0f, 10.0f, 10.0f),
                                    stat_record(kTarget57, 57.0f, 10.0f, 0.0f),
                                    stat_record(kTarget50, 50.0f, 10.0f, 0.0f),
                                    with_byte(stat_record(kEventful, 350.0f, 10.0f, 0.0f), 0x46, 0x20),
                                    with_byte(unit_record(kEventfulHero, 0, 150.0f, 0), 0x46, 0x20),
                                    with_byte(stat_record(kProtected, 30.0f, 10.0f, 0.0f), 0x45, 0x40),
                                }));
        folder_.write("btPassive",
                      rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                          passive_row(kDrainTp, 53, 6, 0, 1.0f),
                          passive_row(kDrainHp, 19, 0, 37, 1.0f, 1.0f),
                          with_third_parameter(passive_row(kDrainHpInBattle, 19, 0, 37, 1.0f, 1.0f), 100),
                          passive_row(kThreshold, 49, kTarget57, 0, 0.9f),
                          with_third_rate(with_fourth_parameter(passive_row(kHitCount, 48, kTarget57, 0, 1.0f, 1.0f), 1),
                                          1.0f),
                          passive_row(kTransform, 81, kTarget50, 0, 0.8f),
                      }));
        use_config({{3, 100}, {4, 100}});
    }

    // One blow of a fixed amount (no defence, sure to hit) from the attacker at the target.
    std::unique_ptr<unit::unit_snapshot_t> land(unit::unit_t& attacker, unit::unit_t& target, float amount,
                                                std::uint8_t voice_flags = 0)
    {
        unit::unit_snapshot_t user(attacker.shared_unit());
        logic::target_list targets;
        targets.push_back(std::make_unique<unit::unit_snapshot_t>(target.shared_unit()));
        // Kept as a member together with the order, so both outlive the call and the tests can
        // read what the blow recorded.
        row_ = attack_row({.f0 = 0x91, .hit = 100, .addend = amount});
        // A new order for every blow keeps the current target at index 0, even when a test loops
        // over several cases.
        order_ = std::make_unique<act::action_t>();
        // Must be set before the blow is computed, since the flags steer both the drain chance and
        // the events collected.
        order_->voice_flags = voice_flags;
        logic::action_args_t args;
        args.order = order_.get();
        args.user = &user;
        args.effect = &row_;
        const std::unique_ptr<logic::action_t> action = logic::create_action(args);
        logic::subject_ref_t subject = logic::append_subject(*order_, target);
        logic::hit_state(*subject) = logic::kHit;
        // EXPECT and not ASSERT, because this function returns a value.
        EXPECT_TRUE(action->compute_with_targets(subject, *targets[0], targets));
        // The target's snapshot is handed to the caller because queued forms and calls are stored
        // on it, not on the unit.
        return std::move(targets[0]);
    }

    // Valid only after land, and the reference is good until the next land replaces the order.
    const act::subject_t& subject() const { return order_->targets.at(0); }

    info::skillinf_t row_{};
    std::unique_ptr<act::action_t> order_;
};

struct tp_case_t {
    std::int32_t before;
    std::int32_t after;
    std::vector<std::int32_t> events;
};

// The drain takes 6. Event 33 marks the crossing into low TP: 25 to 19 and 21 to 15 give it, 17 to
// 11 does not as it was low already, and 40 to 34 stays above. Emptying the TP gives 34 instead.
TEST_F(attack_after_hit_fixture, a_tp_drain_lowers_the_players_tp_and_tells_how_low_it_fell)
{
    const std::vector<tp_case_t> cases = {
        {25, 19, {33}},
        {5, 0, {34}},
        {17, 11, {}},
        {21, 15, {33}},
        {40, 34, {}},
    };
    // Built by hand because make_player yields a hero without the events flag, as the next test
    // relies on.
    const auto hero = std::make_shared<unit::player_unit_t>(
        unit::make_unit_init(system_, find_unitinf(kEventfulHero), {2, 1}, 0, unit::kPlayerSide, {1, 2, 3, 4}, nullptr));
    system_.add_unit(hero);
    for (const tp_case_t& c : cases) {
        SCOPED_TRACE("TP " + std::to_string(c.before));
        const auto attacker = striker();
        unit::add_passives_of(*attacker, kDrainTp, 1.0);
        // The hero is shared by the cases, so the TP is set anew before each blow.
        hero->player_set_tp(c.before);
        land(*attacker, *hero, 10.0f);
        EXPECT_EQ(hero->player_tp(), c.after);
        EXPECT_EQ(subject().voice_kinds, c.events);
        ASSERT_TRUE(subject().costs);
        EXPECT_EQ(subject().costs->tp.marker, c.before);
        // The record is not clamped: starting from 5 it holds -1, while the hero's TP stops at 0.
        EXPECT_EQ(subject().costs->tp.first, c.before - 6);
    }
}

// The same fall from 25 to 19 gives event 33 for a hero with the flag, so the flag governs the
// telling and not the drain.
TEST_F(attack_after_hit_fixture, a_hero_without_the_events_flag_is_drained_without_events)
{
    const auto attacker = striker();
    unit::add_passives_of(*attacker, kDrainTp, 1.0);
    const auto hero = make_player({2, 1});
    hero->player_set_tp(25);
    land(*attacker, *hero, 10.0f);
    EXPECT_EQ(hero->player_tp(), 19);
    EXPECT_TRUE(subject().voice_kinds.empty());
}

// The share is 37 percent of the damage: 10 gives 3.7, floored to 3, and 2 gives 0.74, which would
// floor to 0 and is raised to 1.
TEST_F(attack_after_hit_fixture, an_hp_drain_heals_the_attacker_by_the_floored_share_of_at_least_one)
{
    for (const auto& [amount, healed] : std::vector<std::pair<float, double>>{{10.0f, 3.0}, {2.0f, 1.0}}) {
        SCOPED_TRACE(amount);
        const auto attacker = striker();
        unit::add_passives_of(*attacker, kDrainHp, 1.0);
        // Lowered from 100 so that there is room for the healing to show.
        attacker->set_stored_hp(50.0, false);
        const auto defender = target(kTarget350);
        land(*attacker, *defender, amount);
        EXPECT_EQ(defender->stored_hp(), 350.0 - amount);
        EXPECT_EQ(attacker->stored_hp(), 50.0 + healed);
        ASSERT_TRUE(order_->user.hp_change);
        EXPECT_EQ(order_->user.hp_change->delta, healed);
    }
}

struct battle_drain_case_t {
    const char* name;
    std::int32_t drain;
    // Goes into the order's voice_flags, where 0x04 is the battle flag and 0x01 asks for events.
    std::uint8_t order_flags;
    double healed;
};

// The drain's base chance is 1. Under the battle flag it is scaled by the third parameter as a
// percentage, so 0 prevents the drain and 100 leaves it certain. Without the flag a third
// parameter of 0 does no harm.
TEST_F(attack_after_hit_fixture, the_orders_battle_flag_scales_the_drain_chance_by_its_third_parameter)
{
    const std::vector<battle_drain_case_t> cases = {
        {"no battle flag", kDrainHp, 0x00, 3.0},
        {"battle flag, third parameter 0", kDrainHp, 0x04, 0.0},
        {"battle flag, third parameter 100", kDrainHpInBattle, 0x04, 3.0},
        {"the events flag is another bit", kDrainHp, 0x01, 3.0},
    };
    for (const battle_drain_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto attacker = striker();
        unit::add_passives_of(*attacker, c.drain, 1.0);
        attacker->set_stored_hp(50.0, false);
        land(*attacker, *target(kTarget350), 10.0f, c.order_flags);
        EXPECT_EQ(attacker->stored_hp(), 50.0 + c.healed);
    }
}

// With 0.5 HP the attacker counts as fallen. Its blow still lands, but it is not healed back over
// the limit and no change is recorded for it.
TEST_F(attack_after_hit_fixture, a_fallen_attacker_drains_nothing)
{
    const auto attacker = striker();
    unit::add_passives_of(*attacker, kDrainHp, 1.0);
    attacker->set_stored_hp(0.5, false);
    land(*attacker, *target(kTarget350), 10.0f);
    EXPECT_EQ(attacker->stored_hp(), 0.5);
    EXPECT_FALSE(order_->user.hp_change);
}

struct hurt_case_t {
    std::string name;
    float damage;
    std::uint8_t voice_flags;
    std::vector<std::int32_t> events;
};

// Of 350 HP, 200 damage leaves 150 and tells nothing; 280 leaves 70, exactly a fifth, and gives
// 15. A fall to the striker, a unit of the same side, gives 16. When the order collects events,
// the blow of 200 gives 12.
TEST_F(attack_after_hit_fixture, a_hurt_unit_that_shows_events_tells_how_it_fared)
{
    const std::vector<hurt_case_t> cases = {
        {"a scratch", 200.0f, 0, {}},
        {"down to a fifth", 280.0f, 0, {15}},
        {"fallen to a unit of its own side", 400.0f, 0, {16}},
        {"with the order collecting events", 200.0f, 0x01, {12}},
    };
    for (const hurt_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto attacker = striker();
        const auto defender = target(kEventful);
        const auto snapshot = land(*attacker, *defender, c.damage, c.voice_flags);
        EXPECT_EQ(subject().voice_kinds, c.events);
        // Set even for the scratch that tells nothing, so it is not a sign that an event was
        // added.
        EXPECT_EQ(snapshot->reacted, 1);
    }
    // The counter-example uses a fatal blow with event collecting switched on, yet a target
    // without the flag stays silent and unmarked.
    const auto hero = make_player({2, 1});
    const auto quiet = target(kTarget350);
    const auto snapshot = land(*hero, *quiet, 400.0f, 0x01);
    EXPECT_TRUE(subject().voice_kinds.empty()) << "a unit without the events flag tells none";
    EXPECT_EQ(snapshot->reacted, 0);
}

TEST_F(attack_after_hit_fixture, a_hurt_unit_queues_its_form_and_its_calls)
{
    const auto attacker = striker();
    const auto defender = target(kTarget350);
    unit::add_passives_of(*defender, kThreshold, 1.0);
    unit::add_passives_of(*defender, kTransform, 1.0);
    const auto snapshot = land(*attacker, *defender, 80.0f);
    // Compared by address: the snapshot points at the row in the loaded unit table.
    EXPECT_EQ(snapshot->transform_kind, find_unitinf(kTarget50));
    ASSERT_TRUE(snapshot->threshold_reaction);
    EXPECT_EQ(snapshot->threshold_reaction->rows,
              (std::vector<const info::unitinf_t*>{find_unitinf(kTarget57), find_unitinf(kTarget57)}));
    // The rate is stored as a float, and 0.9f widened to double is not the double 0.9; writing 0.9
    // here would miss by more than the comparison allows. The result is about 0.857.
    EXPECT_DOUBLE_EQ(snapshot->threshold_reaction->ratio, (270.0 / 350.0) / static_cast<double>(0.9f));
    EXPECT_FALSE(snapshot->call_reaction) << "only the player's side counts hits";

    // A fresh target is needed because the first is already below both shares.
    const auto lightly = target(kTarget350);
    unit::add_passives_of(*lightly, kThreshold, 1.0);
    unit::add_passives_of(*lightly, kTransform, 1.0);
    const auto barely = land(*attacker, *lightly, 10.0f);
    EXPECT_EQ(barely->transform_kind, nullptr) << "above both shares";
    EXPECT_FALSE(barely->threshold_reaction);
}

// One blow is enough with this passive. The damage of 10 plays no part, as the defender has no
// threshold row.
TEST_F(attack_after_hit_fixture, enough_hits_from_the_player_make_an_npc_call_and_count_again)
{
    const auto hero = make_player({2, 1});
    const auto defender = target(kTarget350);
    unit::add_passives_of(*defender, kHitCount, 1.0);
    const auto snapshot = land(*hero, *defender, 10.0f);
    ASSERT_TRUE(snapshot->call_reaction);
    EXPECT_EQ(snapshot->call_reaction->rows, std::vector<const info::unitinf_t*>{find_unitinf(kTarget57)});
    // An ordinary hit leaves this counter at 1; the call puts it back to 0, so the count towards
    // the next call starts over.
    EXPECT_EQ(defender->ai().attack_count, 0);
}

// The blow of 80 would kill a unit with 30 HP. Besides being held at 1 HP, the survivor is entered
// in the battle's set by its serial.
TEST_F(attack_after_hit_fixture, a_protected_survivor_is_listed_by_the_battle)
{
    const auto attacker = striker();
    const auto guarded = target(kProtected);
    land(*attacker, *guarded, 80.0f);
    EXPECT_EQ(guarded->stored_hp(), 1.0);
    // The set is absent until something is entered, so this must hold before it is dereferenced.
    ASSERT_TRUE(system_.survivors);
    EXPECT_EQ(*system_.survivors, std::set<serial_t>{guarded->serial});
}

}  // namespace attack_after_hit_test

}  // namespace rothmel::battle::test
