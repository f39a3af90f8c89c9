/*
 * Checks how a unit's HP gains and losses at the turn's end are gathered into one record and
 * announced through battle orders. A test grants sources to a unit, runs collect_turn_hp_changes,
 * mostly through a collect helper, and compares the amounts and cause in the record with the log
 * lines and sounds appended to the order list. That list belongs to the fixture and keeps growing
 * across calls, so a test that collects repeatedly has to clear it or count over the whole run.
 * Strikes by a held unit or a trap go through compute_hit_hook, where a test decides whether they
 * land and for how much.
 */
#include "battle/unit/turn_hp_changes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/act/context_orders.h"
#include "battle/turn_end_fixture.h"
#include "battle/unit/hold.h"
#include "battle/unit/lower.h"

namespace rothmel::battle::unit {
namespace {

using namespace test;

// The goblin starts without any source, so whatever a record holds was granted by the test itself.
// Its shares are taken from 200 HP, so 10% is 20.
class TurnHpChanges : public turn_end_fixture {
protected:
    void SetUp() override
    {
        turn_end_fixture::SetUp();
        enemy = make_enemy(kGoblin, 1);
    }

    // The record is new for each call, but the orders pile up in the fixture's list. A null other
    // party makes the lines name the unit alone.
    hp_change_t collect(unit_t& unit, std::uint32_t flags = kAllHpChanges)
    {
        hp_change_t record;
        collect_turn_hp_changes(unit, orders, nullptr, record, flags, false);
        return record;
    }

    std::shared_ptr<enemy_unit_t> enemy;
};

TEST_F(TurnHpChanges, AUnitWithoutSourcesRecordsAndShowsNothing)
{
    const hp_change_t record = collect(*enemy);
    // NaN marks a base that was never filled in. NaN is unequal even to itself, so EXPECT_EQ could
    // not test for it.
    EXPECT_TRUE(std::isnan(record.base_hp));
    EXPECT_EQ(record.total, 0);
    EXPECT_TRUE(record.amounts.empty());
    EXPECT_EQ(record.cause, -1);
    EXPECT_TRUE(orders.empty());
}

TEST_F(TurnHpChanges, SkipRecordsNothing)
{
    // The granted loss shows that the empty record comes from the skip argument and not from a
    // lack of sources.
    grant(*enemy, kFixedLoss5);
    hp_change_t record;
    collect_turn_hp_changes(*enemy, orders, nullptr, record, kAllHpChanges, true);
    EXPECT_TRUE(record.amounts.empty());
    EXPECT_TRUE(orders.empty());
}

TEST_F(TurnHpChanges, WhileCountingTheLargestShareHoldsAndConditionSharesAdd)
{
    grant(*enemy, kCountingShare5);
    grant(*enemy, kCountingShare10);
    EXPECT_TRUE(collect(*enemy).amounts.empty()) << "the counting gate is closed";

    // The same grants gave nothing one call earlier, so the count alone opens the gate. Of the two
    // counting shares the larger is taken: 10% of 200 is 20.
    logic::controller_of(*enemy).count = 1;
    hp_change_t counting = collect(*enemy);
    EXPECT_EQ(counting.base_hp, 200.0);
    EXPECT_EQ(counting.amounts, std::vector<std::int32_t>{20}) << "10%, not 15%";
    EXPECT_TRUE(log_lines(orders).empty()) << "the counting gain has no line";

    // A second goblin keeps the counting shares out of the sum, and the orders are cleared so that
    // its lines stand alone.
    auto other = make_enemy(kGoblin, 1, 0x0100, {6, 6});
    grant(*other, kShare5);
    grant(*other, kShare10);
    orders.clear();
    EXPECT_EQ(collect(*other).amounts, std::vector<std::int32_t>{30}) << "5% + 10% of 200";
    EXPECT_EQ(log_lines(orders), (std::vector<std::u16string>{u"[ff8000]Goblin[] heals 30", u"[]again"}))
        << "every line of the gain text, trailing space cut";
}

TEST_F(TurnHpChanges, AmountsRoundHalfEvenAndKeepAtLeastOneHp)
{
    struct rounding_case_t {
        std::int32_t source;
        std::int32_t amount;
    };
    // The first two amounts would round to 0 and are lifted to one HP with their sign kept. The
    // last two are ties and go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, where
    // rounding half up would give 3 and 4.
    for (const rounding_case_t& c : {rounding_case_t{kFixedLoss03, -1}, rounding_case_t{kFixedGain04, 1},
                                     rounding_case_t{kFixedGain25, 2}, rounding_case_t{kFixedGain35, 4}}) {
        auto unit = make_enemy(kGoblin, 1);
        grant(*unit, c.source);
        EXPECT_EQ(collect(*unit).amounts, std::vector<std::int32_t>{c.amount}) << std::hex << c.source;
    }
}

TEST_F(TurnHpChanges, LossesAreRecordedInTheFixedOrderAndTheFirstSetsTheCause)
{
    // Poison is granted first and the gain last, so the expected order cannot come from the order
    // of granting. The total is 7 - 5 - 4 = -2.
    grant(*enemy, kPoisonCondition);
    grant(*enemy, kFixedLoss5);
    grant(*enemy, kFixedGain7);
    const hp_change_t record = collect(*enemy);
    EXPECT_EQ(record.amounts, (std::vector<std::int32_t>{7, -5, -4})) << "gains, then other losses, then poison";
    EXPECT_EQ(record.total, -2);
    EXPECT_EQ(record.cause, 3) << "the first loss (an ordinary source) wins over poison's cause 1";
    EXPECT_EQ(record.pop_delay, 0.05) << "poison delays the pop-ups";
    EXPECT_EQ(log_lines(orders), (std::vector<std::u16string>{u"[ff8000]Goblin[] heals 7", u"[]again",
                                                              u"[ff8000]Goblin[] loses 5",
                                                              u"[ff8000]Goblin[] poisoned 4"}));
}

TEST_F(TurnHpChanges, PoisonPassivesTurnOrDropThePoisonLoss)
{
    // Untouched, this poison takes 4 HP, as in the test above. The passive turns that into a gain
    // of 4, nothing at all, or a loss of 2.
    struct poison_case_t {
        std::int32_t passive;
        std::vector<std::int32_t> amounts;
        const char16_t* line;  // null: none
    };
    for (const poison_case_t& c : {
             poison_case_t{kPoisonHeals, {4}, u"[ff8000]Goblin[] cured 4"},
             poison_case_t{kPoisonDropped, {}, nullptr},
             poison_case_t{kPoisonReversed, {4}, u"[ff8000]Goblin[] cured 4"},
             poison_case_t{kPoisonHalved, {-2}, u"[ff8000]Goblin[] poisoned 2"},
         }) {
        orders.clear();
        // A new unit for each case keeps the passives of earlier cases from acting together.
        auto unit = make_enemy(kGoblin, 1);
        grant(*unit, kPoisonCondition);
        grant(*unit, c.passive);
        EXPECT_EQ(collect(*unit).amounts, c.amounts) << std::hex << c.passive;
        EXPECT_EQ(log_lines(orders),
                  c.line != nullptr ? std::vector<std::u16string>{c.line} : std::vector<std::u16string>{});
    }
}

TEST_F(TurnHpChanges, AMildDifficultyTakesAtMostOneHpPerSourceFromFriends)
{
    // Both sides get the same source, so the difference between -1 and -20 comes from the side the
    // unit is on.
    use_difficulty(0x10);
    auto valet = make_valet(kCompanion, {7, 7}, 0);
    grant(*valet, kFixedLoss20);
    grant(*enemy, kFixedLoss20);
    EXPECT_EQ(collect(*valet).amounts, std::vector<std::int32_t>{-1});
    EXPECT_EQ(collect(*enemy).amounts, std::vector<std::int32_t>{-20}) << "foes are not spared";
}

TEST_F(TurnHpChanges, TheHeldUnitStrikesEveryTurnWhenItsAttackHits)
{
    auto held = make_enemy(kGoblin, 1, 0x0100, {3, 3});
    make_hold(*enemy, *held);
    grant(*enemy, kHeldStrike);
    EXPECT_TRUE(collect(*enemy).amounts.empty()) << "unset, the strike misses";

    unit_t* attacker = nullptr;
    // The hook answers for the attack skill alone and notes who strikes. A strike made with
    // another skill would miss and leave the amounts empty.
    compute_hit_hook.set([&](const info::skillinf_t& skill, unit_t& from, unit_t&, const lower_t*) {
        attacker = &from;
        return skill.id == kAttackSkill ? std::optional<double>(6.0) : std::nullopt;
    });
    const hp_change_t record = collect(*enemy);
    EXPECT_EQ(attacker, held.get());
    EXPECT_EQ(record.amounts, std::vector<std::int32_t>{-6});
    EXPECT_EQ(record.cause, 1);
    // The orders were not cleared after the missed strike, so a count of one also shows that the
    // miss made no sound.
    EXPECT_EQ(orders_of<act::se_speak_t>(orders).size(), 1u);
    EXPECT_EQ(orders_of<act::se_speak_t>(orders).front()->sound, u"sc016");
}

TEST_F(TurnHpChanges, PoisonAndHoldLossesNameTheirPutterFromTheDungeonRecord)
{
    auto held = make_enemy(kGoblin, 1, 0x0100, {3, 3});
    compute_hit_hook.set([](const info::skillinf_t&, unit_t&, unit_t&, const lower_t*) { return std::optional<double>(6.0); });
    // One case: which slot is filled, by whom, and the cause expected. A known holder changes the
    // cause of a hold loss from 1 to 0, while poison keeps cause 1 either way.
    struct felling_case_t {
        const char* name;
        bool held_strike;  // else poison
        felling_record_t putter;
        std::int32_t cause;
    };
    const std::vector<felling_case_t> cases{
        {"poison by a known putter", false, {0x21000101, 0, 0x01}, 1},
        {"poison by nobody known", false, {}, 1},
        {"a hold by a known holder", true, {0x21000102, 0, 0x04}, 0},
        {"a hold by nobody known", true, {}, 1},
    };
    for (const felling_case_t& c : cases) {
        dungeon_t& record = dungeon_instance().for_update();
        // All slots are emptied first, or the putter of the previous case would still be found.
        for (std::size_t slot = 0; slot < felling_slots; ++slot)
            set_felling_record(record, slot, {});
        // Slot 1 holds the putter of a hold, slot 0 that of a poison.
        set_felling_record(record, c.held_strike ? 1 : 0, c.putter);
        // The goblin is shared by all cases, so its poison and its hold have to go before the next
        // one is set up.
        clear_entries(*enemy);
        drop_hold(*enemy);
        if (c.held_strike) {
            make_hold(*enemy, *held);
            grant(*enemy, kHeldStrike);
        } else {
            grant(*enemy, kPoisonCondition);
        }
        const hp_change_t change = collect(*enemy);
        EXPECT_EQ(change.cause, c.cause) << c.name;
        // With nobody known, the detail is expected to match a default record.
        EXPECT_EQ(change.cause_detail.id, c.putter.id) << c.name;
        EXPECT_EQ(change.cause_detail.friendly, c.putter.friendly) << c.name;
        EXPECT_EQ(change.cause_detail.hostile, c.putter.hostile) << c.name;
    }
}

TEST_F(TurnHpChanges, OtherPartyLinesNameBothUnits)
{
    auto player = make_player();
    grant(*enemy, kFixedLoss5);
    hp_change_t record;
    collect_turn_hp_changes(*enemy, orders, player.get(), record, kAllHpChanges, false);
    const std::vector<const act::log_t*> lines = orders_of<act::log_t>(orders);
    ASSERT_EQ(lines.size(), 1u);
    // With another party given, the line lists both ids, the unit's own first, and leaves the
    // single unit field at 0.
    EXPECT_EQ(lines.front()->targets, (std::vector<std::int32_t>{id_of(*enemy), id_of(*player)}));
    EXPECT_EQ(lines.front()->unit, 0);
}

// Two special traps under a unit, their skills in the skill table; no table is read before.
class SpecialTrapStrikes : public turn_end_fixture {
protected:
    void SetUp() override
    {
        turn_end_fixture::SetUp();
        // The tables are written before a unit is made, and the goblin has its own row here since
        // the test looks it up beside the traps.
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kGoblin, 0, 200.0f, 0), unit_record(kSpecialTrapA, 4, 0.0f, 0),
                                    unit_record(kSpecialTrapB, 4, 0.0f, 0)}));
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{
                                     trap_skill(kSpecialTrapA), trap_skill(kSpecialTrapB)}));
    }
    // The skill carries the trap's own id, which is how the hook tells the two traps apart.
    static info::skillinf_t trap_skill(std::int32_t id)
    {
        info::skillinf_t row = skill_row(id, 0, 0, 0, 0);
        row.kind = 2;
        return row;
    }
    hp_change_t collect(unit_t& unit, std::uint32_t flags)
    {
        hp_change_t record;
        collect_turn_hp_changes(unit, orders, nullptr, record, flags, false);
        return record;
    }
};

TEST_F(SpecialTrapStrikes, OnlyTheFirstTrapWhoseStrikeLandsHurts)
{
    lay_two_rooms();
    auto unit = make_enemy(kGoblin, 1, 0x0100, {2, 2});
    for (const std::int32_t id : {kSpecialTrapA, kSpecialTrapB}) {
        // Each trap takes the next serial and lies on the unit's cell 2, 2, so A has the lower
        // serial.
        object_init_t init{&system_, system_.take_serial(), find_unitinf(id), 2, 2};
        system_.lowers.add(std::make_shared<ltrap_t>(init, trap_state_t{}));
    }
    std::vector<std::int32_t> tried;
    compute_hit_hook.set([&](const info::skillinf_t& skill, unit_t& from, unit_t& to, const lower_t* trap) {
        // A trap strike has the unit as both attacker and target; the trap itself comes as the
        // last argument.
        EXPECT_EQ(&from, &to);
        EXPECT_NE(trap, nullptr);
        tried.push_back(skill.id);
        return skill.id == kSpecialTrapB ? std::optional<double>(9.0) : std::nullopt;
    });
    EXPECT_TRUE(collect(*unit, kPassiveHpChanges).amounts.empty()) << "traps only with their flag";
    const hp_change_t record = collect(*unit, kSpecialTrapHpChanges);
    // The list also covers the call without the trap flag: had that call tried a trap, there would
    // be more than two entries.
    EXPECT_EQ(tried, (std::vector<std::int32_t>{kSpecialTrapA, kSpecialTrapB})) << "in serial order";
    EXPECT_EQ(record.amounts, std::vector<std::int32_t>{-9});
    EXPECT_EQ(record.cause, 5);
    EXPECT_EQ(log_lines(orders), std::vector<std::u16string>{u"[ff8000]Goblin[] burnt 9"});
    EXPECT_TRUE(orders_of<act::se_speak_t>(orders).empty()) << "headless, the camera shows nothing";
}

}  // namespace
}  // namespace rothmel::battle::unit
