// Whole uses through the execution: what reaches the targets, who turns, what is recorded when
// nothing is executed, and the reactions the targets queue.
#include "battle/logic/turn/execute_skill.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/act/actor_suborders.h"
#include "battle/act/suborder.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/action.h"
#include "battle/logic/turn/reactions.h"
#include "battle/logic/turn/use_deaths.h"
#include "battle/support/seed_roles.h"
#include "battle/turn/use_fixture.h"
#include "battle/unit/hold.h"
#include "battle/unit/lower.h"

namespace rothmel::battle::test {

namespace execute_skill_test {

// Whole uses run through use_at or execute_skill, and the tests then read the order in the slot,
// the list it may be appended to, and the state left in the units and system_. Slot and list are
// separate results, since a use can fill the slot and still stay out of the list. Later fixtures
// add a straight range for shots over traps, a counter strong enough to fell the attacker, and the
// reasons given for a fall. Reactions either wait in system_.turn_step.follow_ups or, for the kind
// 46 counter, strike before use_at returns.
constexpr std::int32_t kWardTrap = 0x21000305;

class execute_skill_fixture : public use_fixture {};

TEST_F(execute_skill_fixture, a_preset_attack_damages_the_target_and_is_appended_once)
{
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    const double before = goblin->stored_hp();
    EXPECT_EQ(use_at(strike_row, *hero, {goblin}, orders, order), logic::kUseExecuted);
    ASSERT_EQ(orders.size(), 1u);
    // List and slot share one order object, so what is read through order below is what was
    // appended.
    EXPECT_EQ(orders.front(), order);
    ASSERT_EQ(order->targets.size(), 1u);
    EXPECT_EQ(logic::hit_state(order->targets.front()), logic::kHit);
    EXPECT_LT(goblin->stored_hp(), before);
    EXPECT_EQ(order->preset_mark, 1);
}

TEST_F(execute_skill_fixture, an_unfixed_use_without_targets_fills_the_slot_but_not_the_list)
{
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    // The last argument 0 leaves the use unfixed. With nobody to reach it is not executed, yet the
    // slot still receives an order with an empty target list.
    EXPECT_EQ(use_at(strike_row, *hero, {}, orders, order, nullptr, 0), logic::kUseNotExecuted);
    EXPECT_TRUE(orders.empty());
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->targets.empty());
}

TEST_F(execute_skill_fixture, a_confused_user_always_turns_to_another_direction)
{
    const logic::use_quirks_t confused{false, true};
    // All eight facings are tried, because the new direction has to differ from whichever one the
    // hero starts with and still lie within 0 to 7.
    for (std::int32_t facing = 0; facing < 8; ++facing) {
        hero->dir = facing;
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        // This use has no targets and passes 0, as in the test above; the turn alone gets it
        // appended.
        use_at(strike_row, *hero, {}, orders, order, &confused, 0);
        EXPECT_NE(hero->dir, facing) << "facing " << facing;
        EXPECT_GE(hero->dir, 0);
        EXPECT_LT(hero->dir, 8);
        ASSERT_EQ(orders.size(), 1u) << "the confusion turn makes the use fixed";
        EXPECT_EQ(order->user.moved, 1);
    }
}

TEST_F(execute_skill_fixture, a_unit_on_a_warded_cell_is_not_affected)
{
    // The trap is built on this record's address, so the record has to stay in scope while the use
    // runs.
    const info::unitinf_t ward = unit_record(kWardTrap, 5, 0.0f, 0);
    auto trap = std::make_shared<unit::ltrap_t>(
        unit::object_init_t{&system_, system_.take_serial(), &ward, goblin->position().x, goblin->position().z},
        unit::trap_state_t{});
    system_.lowers.add(trap);
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    const double before = goblin->stored_hp();
    use_at(strike_row, *hero, {goblin}, orders, order);
    ASSERT_EQ(order->targets.size(), 1u);
    EXPECT_EQ(logic::hit_state(order->targets.front()), logic::kNotAffected);
    EXPECT_EQ(goblin->stored_hp(), before);
}

TEST_F(execute_skill_fixture, counter_chances_summing_past_one_always_counter_without_a_draw)
{
    grant(*goblin, kHalfCounter);
    grant(*goblin, kOtherHalfCounter);
    // The word is compared again after the use: chances that already add up to certainty must not
    // consume a draw, or later reactions would shift.
    const std::uint32_t reaction = seed_now(seed_role_t::reaction);
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    use_at(strike_row, *hero, {goblin}, orders, order);
    ASSERT_EQ(system_.turn_step.follow_ups.size(), 1u);
    const follow_up_request_t& request = system_.turn_step.follow_ups.front();
    EXPECT_EQ(request.actor.lock(), goblin);
    EXPECT_EQ(request.target.lock(), hero);
    // A request without a skill is a plain counter; the response tested below names its row.
    EXPECT_EQ(request.skill, nullptr);
    EXPECT_EQ(request.announcement, logic::kCounterAnnouncement);
    EXPECT_EQ(seed_now(seed_role_t::reaction), reaction);
}

TEST_F(execute_skill_fixture, a_target_on_the_users_side_never_counters)
{
    // The companion gets the same two chances that make the goblin's counter certain, so an empty
    // queue comes from its side and not from luck.
    grant(*companion, kHalfCounter);
    grant(*companion, kOtherHalfCounter);
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    use_at(strike_row, *hero, {companion}, orders, order);
    EXPECT_TRUE(system_.turn_step.follow_ups.empty());
}

TEST_F(execute_skill_fixture, the_response_roll_moves_the_reaction_word_exactly_one_step)
{
    use_skill_rows({response_skill()});
    goblin->sides |= 0x0200;
    grant(*goblin, kResponding);
    const std::uint32_t reaction = seed_now(seed_role_t::reaction);
    strike_goblin_for_an_answer();
    // A certain counter leaves this word alone, while a response takes one draw and no more.
    EXPECT_EQ(seed_now(seed_role_t::reaction), stepped(reaction, 1));
    ASSERT_EQ(system_.turn_step.follow_ups.size(), 1u);
    EXPECT_EQ(system_.turn_step.follow_ups.front().announcement, logic::kResponseAnnouncement);
    ASSERT_NE(system_.turn_step.follow_ups.front().skill, nullptr);
    EXPECT_EQ(system_.turn_step.follow_ups.front().skill->id, kResponseSkill);
}

TEST_F(execute_skill_fixture, a_use_without_a_skill_record_is_refused)
{
    unit::skill_use_t use(nullptr, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    EXPECT_EQ(logic::execute_skill(orders, order, *hero, false, use, nullptr, 1, 0, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, 0, 0, {}),
              logic::kUseNotExecuted);
    EXPECT_TRUE(orders.empty());
    // The refusal leaves the slot untouched, unlike the use without targets, which does fill it.
    EXPECT_EQ(order, nullptr);
}

TEST_F(execute_skill_fixture, an_attack_that_puts_companions_first_reaches_them_before_nearer_units)
{
    struct row_t {
        std::uint8_t byte21;
        bool companion_first;
    };
    for (const row_t& row : {row_t{0x10, true}, row_t{0x00, false}}) {
        SCOPED_TRACE(int(row.byte21));
        info::skillinf_t strike = strike_row;
        fields::write_at<std::uint8_t>(strike, 0x21, row.byte21);
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        // The companion is listed second, so finding it first in the order when 0x10 is set shows
        // a reordering and not the input's sequence.
        use_at(strike, *goblin, {second_goblin, companion}, orders, order);
        ASSERT_EQ(order->targets.size(), 2u);
        EXPECT_EQ(order->targets[0].unit == static_cast<std::int32_t>(companion->serial), row.companion_first);
    }
}

TEST_F(execute_skill_fixture, a_held_user_shows_the_linked_display_its_passive_names)
{
    constexpr std::int32_t kLinkedDisplay = 0x24000095;
    constexpr std::int32_t kLinkedMotion = 0x22000999;
    // The passive row pairs kStrike with kLinkedMotion; the table is invalidated afterwards so
    // that the next lookup finds the pair.
    folder_.write("btPassive",
                  rothmel::test::fld1_of(std::vector<info::passiveinf_t>{passive_row(kLinkedDisplay, 169, kStrike, kLinkedMotion)}));
    tables::btPassive.invalidate();
    grant(*hero, kLinkedDisplay);
    info::skillinf_t strike = strike_row;
    fields::write_at<std::uint32_t>(strike, 0x08, 0x23FFFFFFu);
    // Each call runs a fresh use, so the motion follows the link as it stands at that moment:
    // none, held, then released.
    const auto motion = [&] {
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        use_at(strike, *hero, {goblin}, orders, order);
        return order->motion_id;
    };
    EXPECT_EQ(motion(), static_cast<std::uint32_t>(kStrike)) << "no link: the row's own display";
    unit::make_hold(*companion, *hero);
    EXPECT_EQ(unit::link_state(*hero), 1);
    EXPECT_EQ(motion(), static_cast<std::uint32_t>(kLinkedMotion));
    system_.remove_unit(companion->serial);
    // The fixture's own pointer would keep the companion alive after its removal from the system,
    // so it is given up too.
    companion.reset();
    EXPECT_NE(unit::link_state(*hero), 1) << "the holder is gone";
    EXPECT_EQ(motion(), static_cast<std::uint32_t>(kStrike));
}

TEST_F(execute_skill_fixture, the_players_skill_that_asks_remembers_whom_it_affected)
{
    struct touch_case_t {
        const char* name;
        std::uint8_t byte53;
        bool player_uses;
        bool touched;
    };
    for (const touch_case_t& c : {touch_case_t{"the player's skill that asks", 0x04, true, true},
                                  touch_case_t{"a skill that does not ask", 0x00, true, false},
                                  touch_case_t{"a companion's use", 0x04, false, false}}) {
        SCOPED_TRACE(c.name);
        // The hero serves all three rows, so a serial remembered in the first would make the
        // second look touched.
        hero->touched_set.clear();
        info::skillinf_t row = attack_row({.f0 = 0x91, .hit = 100, .addend = 1.0f});
        fields::write_at<std::uint8_t>(row, 0x53, c.byte53);
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        use_at(row, c.player_uses ? static_cast<unit::unit_t&>(*hero) : *companion, {goblin}, orders, order);
        // Checked on the hero even when the companion strikes, since the memory belongs to the
        // player.
        EXPECT_EQ(hero->touched_set.contains(goblin->serial), c.touched);
    }
}

// The hidden traps a ranged shot of the player flies over, and the object the presentation held
// until a use.
constexpr std::int32_t kShotRange = 0x22000150;  // six cells ahead, aiming by itself
constexpr std::int32_t kPlainTrap = 0x21000303;

class use_path_fixture : public use_fixture {
protected:
    void SetUp() override
    {
        use_fixture::SetUp();
        // The key is 0x22000150 in decimal, and the pairs (1, 0) to (6, 0) form a straight line of
        // six cells, which dir 2 points east.
        use_ranges(R"({"570425680": {"1": [256, [1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0]]}})");
        // The companion goes to row 1, clear of the shots, which fly along row 2.
        companion->move_to({2, 1});
        hero->dir = 2;
        // Kept as a member because the traps are built on its address and outlive the helper that
        // makes them.
        trap_record = unit_record(kPlainTrap, 3, 0.0f, 0);
    }

    std::shared_ptr<unit::ltrap_t> hidden_trap(stratum::horizontal_t cell)
    {
        // The trap starts hidden, with state.ext true; a shot that reveals it clears the flag.
        auto trap = std::make_shared<unit::ltrap_t>(
            unit::object_init_t{&system_, system_.take_serial(), &trap_record, cell.x, cell.z},
            unit::trap_state_t{0, true});
        system_.lowers.add(trap);
        return trap;
    }

    // The strike at the goblin six cells east, with the ranged bit (byte 0x22) and the path bit
    // (byte 0x56) as given.
    std::shared_ptr<act::action_t> shoot(std::uint8_t ranged, std::uint8_t path)
    {
        info::skillinf_t shot = strike_row;
        fields::write_at<std::int32_t>(shot, 12, kShotRange);
        fields::write_at<std::uint8_t>(shot, 0x54, 0x20);
        fields::write_at<std::uint8_t>(shot, 0x22, ranged);
        fields::write_at<std::uint8_t>(shot, 0x56, path);
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        // Earlier shots of the same test wear the goblin down, so it is restored to full before
        // each one.
        goblin->set_stored_hp(goblin->max_hp(), false);
        // No targets are handed over: the row's range has to find the goblin itself, at its sixth
        // and last cell.
        use_at(shot, *hero, {}, orders, order);
        return order;
    }

    static std::vector<std::int32_t> ignited(const act::action_t& order)
    {
        std::vector<std::int32_t> units;
        for (const auto& suborder : order.suborders)
            if (const auto* ignite = dynamic_cast<const act::ignite_actor_t*>(suborder.get())) {
                EXPECT_TRUE(ignite->lit);
                EXPECT_TRUE(ignite->with_sound);
                units.push_back(ignite->unit);
            }
        return units;
    }

    info::unitinf_t trap_record{};
};

TEST_F(use_path_fixture, a_ranged_shot_of_the_player_reveals_only_the_hidden_traps_on_its_path)
{
    struct case_t {
        std::uint8_t ranged, path;
        bool revealed;
    };
    // Both bits are needed: taking away either 0x40 in byte 0x22 or 0x10 in byte 0x56 leaves the
    // trap hidden, though the shot still lands.
    for (const case_t c : {case_t{0x40, 0x10, true}, case_t{0x00, 0x10, false}, case_t{0x40, 0x00, false}}) {
        SCOPED_TRACE(testing::Message() << int{c.ranged} << "/" << int{c.path});
        const std::shared_ptr<unit::ltrap_t> on_path = hidden_trap({5, 2});
        const std::shared_ptr<unit::ltrap_t> aside = hidden_trap({2, 3});
        const std::shared_ptr<act::action_t> order = shoot(c.ranged, c.path);
        ASSERT_NE(order, nullptr);
        ASSERT_EQ(order->targets.size(), 1u) << "the shot reaches the goblin";
        EXPECT_EQ(on_path->state.ext, !c.revealed);
        EXPECT_TRUE(aside->state.ext);
        EXPECT_EQ(ignited(*order), c.revealed ? std::vector<std::int32_t>{static_cast<std::int32_t>(on_path->serial)}
                                              : std::vector<std::int32_t>{});
        // Cell (5, 2) is where the trap on the path lies, and the order keeps it just in the row
        // that reveals the trap.
        const bool kept = std::ranges::find(order->ranged_path, stratum::to_grid_no(5, 2)) != order->ranged_path.end();
        EXPECT_EQ(kept, c.revealed) << "the order keeps the path it worked out";
        // Both traps are taken out so that the next row finds just its own pair on these cells.
        system_.lowers.erase_entries_with_key(on_path->serial);
        system_.lowers.erase_entries_with_key(aside->serial);
    }
}

TEST_F(use_path_fixture, a_revealed_trap_is_not_lit_again)
{
    const std::shared_ptr<unit::ltrap_t> trap = hidden_trap({4, 2});
    // The shot has both bits set and the trap lies on its path, so the cleared flag is what keeps
    // it from being lit.
    trap->state.ext = false;
    EXPECT_TRUE(ignited(*shoot(0x40, 0x10)).empty());
}

TEST_F(use_path_fixture, the_held_object_goes_with_the_next_use_that_acts)
{
    struct case_t {
        std::uint8_t byte_54;
        std::int32_t timing;
    };
    // Bit 0x80 of byte 0x54 decides whether the object is discarded with timing 3.
    for (const case_t c : {case_t{0x00, 2}, case_t{0x80, 3}}) {
        SCOPED_TRACE(int{c.byte_54});
        auto held = std::make_shared<int>(7);
        system_.pending_held = held;
        info::skillinf_t strike = strike_row;
        fields::write_at<std::uint8_t>(strike, 0x54, c.byte_54);
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        use_at(strike, *hero, {goblin}, orders, order);
        EXPECT_EQ(system_.pending_held, nullptr);
        std::vector<const act::discard_object_t<0>*> discards;
        // Discards of other timings also cast to discard_object_t<0>, so the loop finds the
        // discard whichever timing it has.
        for (const auto& suborder : order->suborders)
            if (const auto* discard = dynamic_cast<const act::discard_object_t<0>*>(suborder.get()))
                discards.push_back(discard);
        ASSERT_EQ(discards.size(), 1u);
        EXPECT_EQ(discards.front()->object, held);
        EXPECT_EQ(c.timing == 3, dynamic_cast<const act::discard_object_t<3>*>(discards.front()) != nullptr);
    }
}

TEST_F(use_path_fixture, a_use_that_aims_at_nobody_keeps_the_held_object)
{
    auto held = std::make_shared<int>(7);
    system_.pending_held = held;
    act::order_list_t orders;
    std::shared_ptr<act::action_t> order;
    EXPECT_EQ(use_at(strike_row, *hero, {}, orders, order, nullptr, 0), logic::kUseNotExecuted);
    // The use is not executed, so its order does not take the object, which stays pending for a
    // later use.
    EXPECT_EQ(system_.pending_held, held);
}

// A user struck down by the counter of the unit it hit.
constexpr std::int32_t kRememberedCounter = 0x24000094;  // kind 46: answers with kCounterBlow, remembers
constexpr std::int32_t kForgottenCounter = 0x24000095;   // the same, not remembering the defeat
constexpr std::int32_t kCounterBlow = 0x22000192;        // a fixed 500

class use_counter_fixture : public use_fixture {
protected:
    void SetUp() override
    {
        use_fixture::SetUp();
        info::passiveinf_t remembered = passive_row(kRememberedCounter, 46, kCounterBlow);
        // Apart from the id, this byte is the one difference between the two passive rows, so it
        // decides whether the record is kept.
        fields::write_at<std::uint8_t>(remembered, 0x1d, 1);
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       remembered, passive_row(kForgottenCounter, 46, kCounterBlow)}));
        tables::btPassive.invalidate();
        info::skillinf_t blow = attack_row({.f0 = 0x90, .addend = 500.0f});
        blow.id = kCounterBlow;
        use_skill_rows({blow});
    }
};

TEST_F(use_counter_fixture, a_user_felled_by_a_remembered_counter_keeps_the_counterers_record)
{
    struct counter_case_t {
        std::int32_t counter;
        bool kept;
    };
    for (const counter_case_t c : {counter_case_t{kRememberedCounter, true}, counter_case_t{kForgottenCounter, false}}) {
        SCOPED_TRACE(c.kept);
        // The counter fells the striker, so each row needs a new one.
        const auto striker = enemy_at({3, 3});
        grant(*hero, c.counter);
        // One point of damage lets the hero survive the hit and answer it.
        const info::skillinf_t poke = attack_row({.f0 = 0x91, .hit = 100, .addend = 1.0f});
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        // The counter lands inside this call, so the striker and the order can be examined as soon
        // as it returns.
        use_at(poke, *striker, {hero}, orders, order);
        // Taken off before the next row grants the other counter; with both in place, a kept
        // record could come from the wrong one.
        unit::remove_passives_of(*hero, c.counter);
        ASSERT_NE(order, nullptr);
        EXPECT_LT(striker->stored_hp(), 1.0) << "the counter fells the striker";
        ASSERT_EQ(order->counter_snapshot.has_value(), c.kept);
        if (c.kept) {
            // The kept record is that of the hero, who countered, not of the striker who fell.
            EXPECT_EQ(order->counter_snapshot->unit, static_cast<std::int32_t>(hero->serial));
        }
    }
}

// Why a unit fell in a use: removed from play, felled the indirect way, by an effect turned back
// on it, or by the use itself, in that order of precedence.
class use_deaths_fixture : public use_fixture {};

TEST_F(use_deaths_fixture, the_reason_of_a_fall_follows_its_precedence)
{
    struct case_t {
        const char* name;
        std::int32_t down_mark;
        bool indirect;
        bool reflected;
        std::int32_t reason;
    };
    // Later rows stack causes: with indirect and reflected both true the indirect reason wins, and
    // the vanish mark wins over both together.
    const case_t cases[] = {
        {"felled by the use", 1, false, false, logic::kFellToUse},
        {"felled by a blow turned back", 1, false, true, logic::kFellToReflection},
        {"an indirect use outranks the reflection", 1, true, true, logic::kFellIndirectly},
        {"removed from play outranks everything", act::kVanishMark, true, true, logic::kRemovedFromPlay},
    };
    for (const case_t& c : cases) {
        act::action_t order;
        // Whether the use is indirect is fixed for all its deaths at construction, while
        // reflection is passed with each record.
        logic::use_deaths_t deaths(order, *hero, strike_row, c.indirect);
        act::unit_t record;
        record.down_mark = c.down_mark;
        EXPECT_EQ(deaths.reason_for(record, c.reflected), c.reason) << c.name;
    }
}

}  // namespace execute_skill_test

}  // namespace rothmel::battle::test
