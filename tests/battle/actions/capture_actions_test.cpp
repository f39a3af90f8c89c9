// The capture row and the automatic capture: attempts counted per kind, certain at the attempt
// limit, chances of 1 and 0 decided without a draw, the dying target's shorter failure, a
// companion taken back, a kind already owned, and the defeated hostile the player's attack takes.
#include "battle/logic/actions/capture_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/actions/capture_fixture.h"
#include "battle/support/hit_tests.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::test {

namespace capture_actions_test {

using ids_t = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The same goblin is tried three times: the first two attempts fail and leave the count at 1 and
// 2, and the third succeeds whatever the engine would have said.
TEST_F(capture_fixture, the_attempt_limit_captures_on_the_third_try_without_a_draw)
{
    use_capture_skill();
    // Taken once before all three attempts, so the comparison at the end also covers the two
    // failures: none of them may advance the capture engine.
    const std::uint32_t word = seed_word(seed_role_t::capture);
    for (std::int32_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto run = use_skill(kCaptureSkill, *hero, {goblin.get()});
        EXPECT_EQ(run->hit_state_of(0), logic::kNotAffected);
        EXPECT_EQ(run->order.targets.at(0).down_later, 0);
        EXPECT_EQ(logged_ids(run->order), (ids_t{{4, 93}, {4, 250}}));
        EXPECT_EQ(attempts_on(kSecondCompanion), attempt);
    }
    // Read after the failed attempts, so the expected step of one belongs to the successful
    // capture alone. The test compares with this value because it does not assume where the
    // revision starts.
    const std::int32_t revision = logic::valet_collection_revision();
    const auto third = use_skill(kCaptureSkill, *hero, {goblin.get()});
    EXPECT_EQ(third->hit_state_of(0), logic::kHit);
    EXPECT_EQ(third->order.targets.at(0).down_later, logic::kCapturedNewKind);
    EXPECT_EQ(logged_ids(third->order), (ids_t{{7, 178}}));
    EXPECT_TRUE(dvalet_section().contains(kSecondCompanion));
    EXPECT_EQ(attempts_on(kSecondCompanion), 0) << "a new record clears the count";
    EXPECT_EQ(logic::valet_collection_revision(), revision + 1);
    EXPECT_EQ(dung2_instance().capture_queue.size(), 2u);
    EXPECT_EQ(seed_word(seed_role_t::capture), word) << "the capture engine drew nothing";
}

struct chance_case_t {
    std::string name;
    float chance;
    bool captured;
    bool draws;
};

// The table holds the chances that need no draw, including values outside 0 to 1: 1.5 acts like 1
// and -0.5 like 0. A chance of 0.5 is tested apart because its outcome depends on the engine.
TEST_F(capture_fixture, chances_of_one_and_zero_decide_without_a_draw)
{
    use_capture_skill();
    const std::vector<chance_case_t> cases = {
        {"certain", 1.0f, true, false},
        {"never", 0.0f, false, false},
        {"above one", 1.5f, true, false},
        {"below zero", -0.5f, false, false},
    };
    for (const chance_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The "certain" and "above one" cases leave a record behind. Without this erase the case
        // after each of them would meet a kind already owned instead of a new one.
        dvalet_section_for_update().erase(kSecondCompanion);
        use_capture_rows({capture_row(kGoblin, kSecondCompanion, 10, c.chance, c.chance)});
        const std::uint32_t word = seed_word(seed_role_t::capture);
        const auto run = use_skill(kCaptureSkill, *hero, {goblin.get()});
        // A failure leaves down_later at 0 and a capture sets a nonzero code, so comparing with 0
        // is enough to tell them apart here.
        EXPECT_EQ(run->order.targets.at(0).down_later != 0, c.captured);
        EXPECT_EQ(seed_word(seed_role_t::capture) != word, c.draws);
    }
    // The last table case fails after its erase, so the kind is still not owned. Only the move of
    // the seed word is checked, not whether the capture succeeds.
    use_capture_rows({capture_row(kGoblin, kSecondCompanion, 10, 0.5f, 0.5f)});
    const std::uint32_t word = seed_word(seed_role_t::capture);
    use_skill(kCaptureSkill, *hero, {second_goblin.get()});
    EXPECT_NE(seed_word(seed_role_t::capture), word) << "a chance between 0 and 1 draws";
}

struct dying_case_t {
    std::string name;
    double hp;
    // The expected log pairs, in order. Their number also serves as the dying flag in the loop:
    // one pair means dying, two mean not dying.
    ids_t lines;
};

TEST_F(capture_fixture, a_failed_attempt_on_a_dying_target_says_less)
{
    use_capture_skill();
    // With both chances at 0 the attempt fails in each case, which is what brings up the failure
    // lines being compared.
    use_capture_rows({capture_row(kGoblin, kSecondCompanion, 10, 0.0f, 0.0f)});
    // Whether the goblin is dying is the unit's own rule; 10 of 200 HP is below any threshold.
    const std::vector<dying_case_t> cases = {
        {"dying", 10.0, {{4, 93}}},
        {"not dying", 150.0, {{4, 93}, {4, 250}}},
    };
    for (const dying_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        goblin->set_stored_hp(c.hp, false);
        // Ties the table to the unit's own rule before the skill runs: at 10 HP the list has one
        // pair, so is_dying() must be true. ASSERT stops the test here, since the log check would
        // mean nothing for a unit in the wrong state.
        ASSERT_EQ(goblin->is_dying(), c.lines.size() == 1);
        const auto run = use_skill(kCaptureSkill, *hero, {goblin.get()});
        EXPECT_EQ(logged_ids(run->order), c.lines);
    }
}

// The same skill aimed at a companion ends in its own result code with valet_returned set, and
// adds nothing to the attempts of that kind.
TEST_F(capture_fixture, a_companion_is_taken_back_without_an_attempt)
{
    use_capture_skill();
    const auto run = use_skill(kCaptureSkill, *hero, {companion.get()});
    const act::subject_t& subject = run->order.targets.at(0);
    EXPECT_EQ(subject.down_later, logic::kTakenBack);
    EXPECT_EQ(subject.valet_returned, 1);
    EXPECT_EQ(logged_ids(run->order), (ids_t{{7, 233}}));
    EXPECT_EQ(attempts_on(kCompanion), 0);
}

// The subject still gets a capture code, but a different one from a new kind, and the visible
// effects are absent: no log line, no queue entry and no new revision.
TEST_F(capture_fixture, a_kind_already_owned_is_captured_quietly)
{
    use_capture_skill();
    use_capture_rows({capture_row(kGoblin, kSecondCompanion, 10, 1.0f, 1.0f)});
    // Indexing creates the record under the same id as its kind_id, which makes the kind count as
    // owned.
    dvalet_section_for_update()[kSecondCompanion].kind_id = kSecondCompanion;
    // Read after the section was edited directly, so the equality below speaks only of what the
    // skill does.
    const std::int32_t revision = logic::valet_collection_revision();
    const auto run = use_skill(kCaptureSkill, *hero, {goblin.get()});
    EXPECT_EQ(run->order.targets.at(0).down_later, logic::kCapturedOwnedKind);
    EXPECT_EQ(run->order.targets.at(0).valet_returned, 0);
    EXPECT_TRUE(logged_ids(run->order).empty());
    EXPECT_TRUE(dung2_instance().capture_queue.empty());
    EXPECT_EQ(logic::valet_collection_revision(), revision);
}

// A skill with two capture actions adds 2 in a single use, then one with a single action adds 1,
// giving 3. The chance of 0 matters, because a successful capture would clear the count. The
// second use hits another goblin, which shows that the count belongs to the companion kind and not
// to the unit.
TEST_F(capture_fixture, each_capture_action_counts_one_attempt_and_its_hit_test_none_more)
{
    use_capture_rows({capture_row(kGoblin, kSecondCompanion, 10, 0.0f, 0.0f)});
    use_capture_skill(2);
    use_skill(kCaptureSkill, *hero, {goblin.get()});
    EXPECT_EQ(attempts_on(kSecondCompanion), 2);
    use_capture_skill(1);
    use_skill(kCaptureSkill, *hero, {second_goblin.get()});
    EXPECT_EQ(attempts_on(kSecondCompanion), 3);
}

struct refusal_case_t {
    std::string name;
    // Not owned: the pointers come from the fixture's units and the local boss, which must outlive
    // the table.
    unit::unit_t* target;
    std::int32_t line;
};

TEST_F(capture_fixture, units_that_cannot_be_captured_are_refused_and_change_nothing)
{
    use_capture_skill();
    // The chances are certain, so a refusal below cannot be mistaken for an unlucky attempt.
    use_capture_rows({capture_row(kGoblin, 0x21000999, 3, 1.0f, 1.0f)});
    const auto boss = enemy_at({9, 3}, kGoblin, 0x0300);
    const std::vector<refusal_case_t> cases = {
        {"the player", hero.get(), 90},
        {"a kind without its own row", goblin.get(), 90},
        {"a boss", boss.get(), 90},
    };
    for (const refusal_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = use_skill(kCaptureSkill, *hero, {c.target});
        EXPECT_EQ(run->order.targets.at(0).down_later, 0);
        EXPECT_EQ(logged_ids(run->order), (ids_t{{4, c.line}}));
    }
    // Checked once after the loop, so it covers all three refusals together, and before the uses
    // below can touch the section.
    EXPECT_TRUE(store_sections().cvalet.get().empty());
    // The row set next would capture for certain, so the different log line comes from this flag
    // alone. The flag is put back right after the use, so that the fallen goblin is tested with
    // capture ready.
    capture_ready_flag() = 0;
    use_capture_rows({capture_row(kGoblin, kSecondCompanion, 3, 1.0f, 1.0f)});
    const auto early = use_skill(kCaptureSkill, *hero, {goblin.get()});
    capture_ready_flag() = 1;
    EXPECT_EQ(logged_ids(early->order), (ids_t{{4, 251}}));
    goblin->set_stored_hp(0.0, false);
    const auto fallen = use_skill(kCaptureSkill, *hero, {goblin.get()});
    EXPECT_TRUE(logged_ids(fallen->order).empty()) << "a fallen target gets no line";
}

// The automatic capture of the goblin as the skill execution appends it.
struct auto_capture_run_t {
    act::action_t order;
    std::unique_ptr<unit::unit_snapshot_t> user;
    std::unique_ptr<unit::unit_snapshot_t> target;
    logic::known_item_set_t known;
    // The return value of compute(), kept beside the order so that a test can check both.
    bool captured = false;
};

struct auto_case_t {
    std::string name;
    std::int32_t hit_state;
    double damage;
    bool player_attack;
    float chance;
    bool captured;
    // When this is true the captured field is not compared, because the engine decides the
    // outcome.
    bool draws;
};

class auto_capture_fixture : public capture_fixture {
protected:
    // Builds the action by hand from snapshots of both units and runs compute() on one subject.
    // The arguments point into the run, which lives on the heap, so those addresses stay valid
    // when the run is handed to the caller.
    std::unique_ptr<auto_capture_run_t> auto_capture(unit::unit_t& user, unit::unit_t& target, const auto_case_t& c)
    {
        auto run = std::make_unique<auto_capture_run_t>();
        run->user = std::make_unique<unit::unit_snapshot_t>(user.shared_unit());
        run->target = std::make_unique<unit::unit_snapshot_t>(target.shared_unit());
        // Sets the damage on the snapshot only; the unit's HP is not changed, so a test must bring
        // the unit down itself.
        run->target->damage_total = c.damage;
        const info::skillinf_t row = logic::make_fixed_row(logic::kAutoCaptureKind);
        logic::action_args_t args{&run->order, run->user.get(), &run->known, nullptr, &row, nullptr,
                                  static_cast<std::uint8_t>(c.player_attack ? 1 : 0)};
        logic::auto_capture_t action(args);
        const logic::subject_ref_t subject = logic::append_subject(run->order, target);
        // The hit state lives in the subject, so the subject has to be appended first, and
        // compute() must come after both.
        logic::hit_state(*subject) = c.hit_state;
        run->captured = action.compute(subject, *run->target);
        return run;
    }
};

TEST_F(auto_capture_fixture, a_defeated_hostile_of_a_new_kind_may_join)
{
    // The goblin has 200 HP. A plain hit for 200 or 250 by the player's attack captures even at a
    // chance of 0, while 200 from elsewhere fails even at a chance of 1. At 150 the chance
    // decides, as it does for a special hit of 200, which therefore fails at 0 without a draw.
    const std::vector<auto_case_t> cases = {
        {"the player's attack took all its HP: no draw", logic::kHit, 200.0, true, 0.0f, true, false},
        {"more than all its HP", logic::kHit, 250.0, true, 0.0f, true, false},
        {"not the player's attack: no draw, no capture", logic::kHit, 200.0, false, 1.0f, false, false},
        {"a special hit always rolls", logic::kHitSpecial, 200.0, true, 0.0f, false, false},
        {"less than all its HP: the chance of one", logic::kHit, 150.0, false, 1.0f, true, false},
        {"a chance between: one draw", logic::kHit, 150.0, false, 0.5f, true, true},
    };
    for (const auto_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        dvalet_section_for_update().erase(kSecondCompanion);
        // Only the last argument varies: it is the chance of the automatic capture, while the two
        // before it are held at 0.
        use_capture_rows({capture_row(kGoblin, kSecondCompanion, 3, 0.0f, 0.0f, c.chance)});
        const auto fallen = enemy_at({9, 3});
        // The unit must be down already, because a standing one is not captured automatically.
        fallen->set_stored_hp(0.0, false);
        const std::uint32_t word = seed_word(seed_role_t::auto_capture);
        const auto run = auto_capture(*hero, *fallen, c);
        EXPECT_EQ(seed_word(seed_role_t::auto_capture) != word, c.draws);
        if (c.draws)
            continue;  // what the draw decides is the engine's
        EXPECT_EQ(run->captured, c.captured);
        EXPECT_EQ(run->order.targets.at(0).down_later, c.captured ? logic::kCapturedAfterDefeat : 0);
        EXPECT_EQ(dvalet_section().contains(kSecondCompanion), c.captured);
        const ids_t expected = c.captured ? ids_t{{7, 237}} : ids_t{};
        EXPECT_EQ(logged_ids(run->order), expected);
    }
}

TEST_F(auto_capture_fixture, standing_owned_or_unwanted_units_are_left_alone)
{
    use_capture_rows({capture_row(kGoblin, kSecondCompanion, 3, 0.0f, 0.0f, 1.0f)});
    // Zero damage with a chance of 1 would capture a fallen goblin, so each refusal below has a
    // single cause. The last two fields are not read by auto_capture().
    const auto_case_t sure{"", logic::kHit, 0.0, false, 1.0f, true, false};
    EXPECT_FALSE(auto_capture(*hero, *goblin, sure)->captured) << "still standing";
    // From here on the goblin stays down, and each block sets one obstacle and removes it before
    // the next.
    goblin->set_stored_hp(0.0, false);
    EXPECT_FALSE(auto_capture(*second_goblin, *goblin, sure)->captured) << "a hostile user";
    logic::no_valet_floor() = 1;
    EXPECT_FALSE(auto_capture(*hero, *goblin, sure)->captured) << "a floor without companions";
    logic::no_valet_floor() = 0;
    dvalet_section_for_update()[kSecondCompanion].kind_id = kSecondCompanion;
    EXPECT_FALSE(auto_capture(*hero, *goblin, sure)->captured) << "a kind owned already";
    dvalet_section_for_update().erase(kSecondCompanion);
    // The control: with every obstacle gone the same case captures, which shows that the refusals
    // above came from their own conditions.
    EXPECT_TRUE(auto_capture(*hero, *goblin, sure)->captured);
}

}  // namespace capture_actions_test

}  // namespace rothmel::battle::test
