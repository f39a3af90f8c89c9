// What a use changes in the passives besides its actions: the count-down condition of a woken
// target, passive 160's party trigger on the user and its party, and the response row a boss
// gives up once it answered.
#include "battle/logic/turn/use_passives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/act/hud_suborders.h"
#include "battle/act/suborder.h"
#include "battle/battle_system.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/turn/use_fixture.h"

namespace rothmel::battle::test {

namespace use_passives_test {

// Follows passives that a use removes, first through `wake_up_target` alone and then through whole
// executions with `use_at`. `SetUp` swaps in a passive table made for these tests, and each case
// clears the units, grants the passives it needs, runs the use and checks which are still held.
// Suborders of the use order serve as the second witness: log lines for an ended count-down,
// condition displays for an ended veil. The boss test looks at the follow-ups of the turn step
// instead.
constexpr std::int32_t kVeil = 0x24000160;           // a condition the party triggers end
constexpr std::int32_t kSealTrigger = 0x24000161;    // kind 160: the veil ends on skills of byte 0x54 bit 0x80
constexpr std::int32_t kClassTrigger = 0x24000162;   // kind 160 with the class flag: the veil ends on class skills
constexpr std::int32_t kStrayTrigger = 0x24000163;   // kind 160 whose key names a condition nobody holds
constexpr std::int32_t kConsumedAnswer = 0x24000164;  // kind 140 as kResponding, consumed once answered
constexpr std::int32_t kNobodysCondition = 0x24000170;
constexpr std::uint32_t kSealSkillsWithBit84 = 0x0008;
constexpr std::uint32_t kClassFlag = 0x0010;

class use_passives_fixture : public use_fixture {
protected:
    // The base runs first because its passive table is then replaced as a whole: rows such as
    // `kFreeTp` or the counters do not exist in these tests.
    void SetUp() override
    {
        use_fixture::SetUp();
        // A copy of the normal response row that differs only in its id and in the value at 0x18,
        // so the boss test compares that one field.
        info::passiveinf_t consumed = response_row();
        consumed.id = kConsumedAnswer;
        fields::write_at<std::int32_t>(consumed, 0x18, 1);
        std::vector<info::passiveinf_t> rows{
            passive_row(kCountDown, 7, 0),
            response_row(),
            consumed,
            passive_row(kVeil, 6, 0),
            passive_row(kSealTrigger, 160, static_cast<std::int32_t>(kSealSkillsWithBit84), kVeil),
            passive_row(kClassTrigger, 160, static_cast<std::int32_t>(kClassFlag), kVeil),
            passive_row(kStrayTrigger, 160, static_cast<std::int32_t>(kSealSkillsWithBit84 | kClassFlag),
                        kNobodysCondition),
        };
        // Sorting by id lets a new row be added to the list at any place.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        folder_.write("btPassive", rothmel::test::fld1_of(rows));
        tables::btPassive.invalidate();
        // The text starts with a fixed mark, so the tests recognise the line by its first four
        // characters whatever name follows.
        folder_.write("btText", text_document(R"({"2": {"47": "#47 <unit>"}})"));
    }

    // Entries go first, then what was cached from them, so that a case does not start with effects
    // of passives the unit no longer has.
    static void clear(unit::unit_t& unit)
    {
        unit::clear_entries(unit);
        unit.release_caches();
    }

    // How many condition displays the order refreshes for the unit.
    static std::size_t displays_of(const act::action_t& order, const unit::unit_t& unit)
    {
        std::size_t n = 0;
        for (const auto& suborder : order.suborders)
            if (const auto* display = dynamic_cast<const act::actor_condition_so*>(suborder.get()))
                n += display->unit == static_cast<std::int32_t>(unit.serial) ? 1 : 0;
        return n;
    }

    battle_text_scope_t texts_;
};

TEST_F(use_passives_fixture, a_woken_target_ends_its_count_down_condition_with_its_line_in_the_use_order)
{
    struct wake_case_t {
        const char* name;
        bool due;
        bool holds;
        bool ends;
    };
    // The condition ends only when the wake-up is due and the unit holds it; the other two rows
    // take away one of these each.
    for (const wake_case_t& c : {wake_case_t{"woken while counting down", true, true, true},
                                 wake_case_t{"not woken", false, true, false},
                                 wake_case_t{"woken with nothing to end", true, false, false}}) {
        SCOPED_TRACE(c.name);
        clear(*goblin);
        if (c.holds)
            unit::add_passives_of(*goblin, kCountDown, 1.0);
        unit::unit_snapshot_t target(goblin);
        // Set by hand on the snapshot, which tests the ending without a blow. The next test lets a
        // real execution decide it.
        target.wake_up_due = c.due;
        act::action_t order;
        // The return value, the lost passive and the changed flag on the snapshot must agree: a
        // caller can rely on either the result or the flag.
        EXPECT_EQ(logic::wake_up_target(order, target), c.ends);
        EXPECT_EQ(goblin->own_set_contains(kCountDown), c.holds && !c.ends);
        EXPECT_EQ(target.conditions_changed, c.ends);
        std::vector<std::u16string> lines;
        for (const auto& suborder : order.suborders)
            if (const auto* line = dynamic_cast<const act::show_log_t<6>*>(suborder.get()))
                lines.emplace_back(line->text.view());
        // Asserted, since `front()` on an empty list is undefined.
        ASSERT_EQ(lines.size(), c.ends ? 1u : 0u);
        if (c.ends) {
            EXPECT_EQ(lines.front().substr(0, 4), u"#47 ");
        }
    }
}

// A blow that hurts wakes its target, whose count-down condition ends within the use with its
// line; a row that lets a sleeper sleep on (byte 0x22 bit 0x10) and a row that deals no damage
// (byte 0x20 bit 0x20) leave it.
TEST_F(use_passives_fixture, a_hurting_blow_wakes_its_target_and_ends_its_count_down_condition)
{
    struct blow_case_t {
        const char* name;
        std::uint8_t mode_flags;
        std::uint8_t more_flags;
        bool ends;
    };
    // Each of the last two rows differs from the first in one bit: 0x10 in the second byte, or
    // 0x20 in the first, which turns 0x91 into 0xb1.
    for (const blow_case_t& c : {blow_case_t{"a blow that hurts", 0x91, 0x00, true},
                                 blow_case_t{"a blow that lets a sleeper sleep", 0x91, 0x10, false},
                                 blow_case_t{"a blow of no damage", 0xb1, 0x00, false}}) {
        SCOPED_TRACE(c.name);
        clear(*goblin);
        unit::add_passives_of(*goblin, kCountDown, 1.0);
        info::skillinf_t row = attack_row({.f0 = c.mode_flags, .f2 = c.more_flags, .hit = 100, .addend = 5.0f});
        row.id = kStrike;
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        use_at(row, *hero, {goblin}, orders, order);
        // The order comes from the execution and is read below, so a use that made none has to
        // stop the test here.
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(goblin->own_set_contains(kCountDown), !c.ends);
        std::size_t ended = 0;
        for (const auto& suborder : order->suborders)
            if (const auto* line = dynamic_cast<const act::show_log_t<6>*>(suborder.get()))
                ended += std::u16string(line->text.view()).starts_with(u"#47 ") ? 1 : 0;
        // Counted rather than searched for, so that a line logged twice in one use fails as well.
        EXPECT_EQ(ended, c.ends ? 1u : 0u);
    }
}

TEST_F(use_passives_fixture, the_party_trigger_ends_the_veil_its_entries_name_on_the_user_and_the_party)
{
    struct trigger_case_t {
        const char* name;
        std::int32_t trigger;
        bool user_triggers;
        std::uint8_t byte54;
        std::uint8_t byte51;
        bool ends;
    };
    // A seal entry reacts to bit 0x80 of byte 0x54, a class entry to bit 0x10 of byte 0x51. The
    // stray row sets both bits, so its key alone keeps the veil in place.
    for (const trigger_case_t& c : {
             trigger_case_t{"a skill the entry's seals refuse", kSealTrigger, true, 0x80, 0x00, true},
             trigger_case_t{"a skill the seals let through", kSealTrigger, true, 0x00, 0x00, false},
             trigger_case_t{"a class skill under a class entry", kClassTrigger, true, 0x00, 0x10, true},
             trigger_case_t{"a plain skill under a class entry", kClassTrigger, true, 0x00, 0x00, false},
             trigger_case_t{"a key that names nothing held", kStrayTrigger, true, 0x80, 0x10, false},
             trigger_case_t{"a user without the trigger", kSealTrigger, false, 0x80, 0x00, false},
         }) {
        SCOPED_TRACE(c.name);
        for (unit::unit_t* member : {static_cast<unit::unit_t*>(hero.get()), static_cast<unit::unit_t*>(companion.get())}) {
            // Hero and companion live through all cases; a veil ended or a trigger granted in one
            // must not carry over.
            clear(*member);
            grant(*member, kVeil);
        }
        if (c.user_triggers)
            grant(*hero, c.trigger);
        // The companion holds the trigger in every case, even when the hero does not. The last row
        // thus shows that the user's own trigger is what starts the ending, not one found in the
        // party.
        grant(*companion, c.trigger);
        // A copy, so the bytes set for one case do not stay in the fixture's `strike_row`.
        info::skillinf_t row = strike_row;
        fields::write_at<std::uint8_t>(row, 0x54, c.byte54);
        fields::write_at<std::uint8_t>(row, 0x51, c.byte51);
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        // The goblin is the only target; the companion's veil can end only by way of the party.
        use_at(row, *hero, {goblin}, orders, order);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(hero->own_set_contains(kVeil), !c.ends);
        EXPECT_EQ(companion->own_set_contains(kVeil), !c.ends) << "the companion is no target of the use";
        EXPECT_EQ(hero->own_set_contains(c.trigger), c.user_triggers) << "the trigger itself stays";
        // One refresh for each unit that lost its veil and none otherwise.
        EXPECT_EQ(displays_of(*order, *hero), c.ends ? 1u : 0u);
        EXPECT_EQ(displays_of(*order, *companion), c.ends ? 1u : 0u);
    }
}

TEST_F(use_passives_fixture, an_enemys_trigger_ends_its_own_veil_and_reaches_no_party)
{
    // Both goblins get the same veil and trigger, so the only difference between them is which one
    // uses the skill.
    for (unit::unit_t* enemy : {goblin.get(), second_goblin.get()}) {
        grant(*enemy, kVeil);
        grant(*enemy, kSealTrigger);
    }
    info::skillinf_t row = strike_row;
    fields::write_at<std::uint8_t>(row, 0x54, 0x80);
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    use_at(row, *goblin, {hero}, orders, order);
    EXPECT_FALSE(goblin->own_set_contains(kVeil));
    EXPECT_TRUE(second_goblin->own_set_contains(kVeil));
    ASSERT_NE(order, nullptr);
    // The hero stays the single target: the user's side adds no entry to the list.
    EXPECT_EQ(order->targets.size(), 1u) << "no snapshot joins for the other enemies";
}

TEST_F(use_passives_fixture, a_boss_gives_up_a_consumed_response_row_and_keeps_one_without_the_flag)
{
    // Only the answering skill has to be in the table, as the strike is passed to its use as a
    // row.
    use_skill_rows({response_skill()});
    goblin->sides |= 0x0200;
    struct consume_case_t {
        const char* name;
        std::int32_t answer;
        bool kept;
    };
    for (const consume_case_t& c : {consume_case_t{"consume flag set", kConsumedAnswer, false},
                                    consume_case_t{"consume flag 0", kResponding, true}}) {
        SCOPED_TRACE(c.name);
        // Follow-ups of the first case would make the count of one below fail in the second.
        system_.turn_step.follow_ups.clear();
        clear(*goblin);
        grant(*goblin, c.answer);
        strike_goblin_for_an_answer();
        // Asserted before the row is checked: a row that is still held proves nothing unless the
        // boss has answered.
        ASSERT_EQ(system_.turn_step.follow_ups.size(), 1u) << "the boss answered";
        EXPECT_EQ(goblin->own_set_contains(c.answer), c.kept);
    }
}

}  // namespace use_passives_test

}  // namespace rothmel::battle::test
