// Test support for the turn ends: the unit fixture's units over a passive table of per-turn HP
// sources, hunger, sleep and darkness rows, a skill table with one attack, the log texts the turn
// ends read, and the turn-end hooks emptied after each test. No core, actor or device.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/level_orders.h"
#include "battle/text/battle_text_fixture.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/turn_end_hooks.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {

// Passive sources, each a condition the tests grant with add_passives_of.
inline constexpr std::int32_t kCountingShare5 = 0x24000060;   // kind 23 keyed -3: 5%
inline constexpr std::int32_t kCountingShare10 = 0x24000061;  // kind 23 keyed -3: 10%
inline constexpr std::int32_t kShare5 = 0x24000062;           // kind 23 keyed by itself: 5%
inline constexpr std::int32_t kShare10 = 0x24000063;          // kind 23 keyed by itself: 10%
// The row holds this as the fraction -0.002.
inline constexpr std::int32_t kLossTenth = 0x24000064;        // kind 23 keyed by itself: -0.2%
inline constexpr std::int32_t kFixedLoss03 = 0x24000070;      // kind 22 keyed by itself: -0.3
inline constexpr std::int32_t kFixedGain04 = 0x24000071;      // 0.4
inline constexpr std::int32_t kFixedGain25 = 0x24000072;      // 2.5
inline constexpr std::int32_t kFixedGain35 = 0x24000073;      // 3.5
inline constexpr std::int32_t kFixedLoss5 = 0x24000074;       // -5
inline constexpr std::int32_t kFixedLoss20 = 0x24000075;      // -20
inline constexpr std::int32_t kFixedGain7 = 0x24000076;       // 7
inline constexpr std::int32_t kPoisonCondition = 0x24000001;  // kind 22 keyed by itself: -4
inline constexpr std::int32_t kPoisonHeals = 0x24000080;      // kind 124
inline constexpr std::int32_t kPoisonDropped = 0x24000081;    // kind 76
inline constexpr std::int32_t kPoisonReversed = 0x24000082;   // kind 44 on 0x24000001: -1
inline constexpr std::int32_t kPoisonHalved = 0x24000083;     // kind 44 on 0x24000001: 0.5
inline constexpr std::int32_t kHeldStrike = 0x24000084;       // kind 74 with the attack skill
// Chances of exactly 1 and 0 keep luck out of the sleep tests.
inline constexpr std::int32_t kSleepSure = 0x24000090;        // kind 84: chance 1
inline constexpr std::int32_t kSleepNever = 0x24000091;       // kind 84: chance 0
inline constexpr std::int32_t kAsleep = 0x24000019;           // the sleep condition (kind 999)
inline constexpr std::int32_t kNoSleepCondition = 0x24000092;  // its condition record forbids sleep
inline constexpr std::int32_t kRegenerates = 0x24000093;      // kind 92: 0.5
inline constexpr std::int32_t kDarkness = 0x24000094;         // kind 131
inline constexpr std::int32_t kNoHealing = 0x24000095;        // kind 82
inline constexpr std::int32_t kSummonsEvery3 = 0x24000096;    // kind 14: every 3 turns 2 more, up to 5
inline constexpr std::int32_t kSummonsCapped = 0x24000097;    // kind 14: every 5 turns, cap 0
inline constexpr std::int32_t kAttackSkill = 0x22000040;      // effect kind 2

// Builds a row whose rate is stored in three places: the last two arguments of passive_row and
// offset 40. For the kind 44 rows, second names the condition they act on: kPoisonHalved passes
// 0.5 together with kPoisonCondition.
inline info::passiveinf_t rated_row(std::int32_t source, std::int32_t kind, std::int32_t key, float rate,
                                    std::int32_t second = 0)
{
    info::passiveinf_t row = passive_row(source, kind, key, second, rate, rate);
    // The offset is tied to the record's layout and has to follow any change to it.
    fields::write_at<float>(row, 40, rate);
    return row;
}

// Here the key argument of passive_row carries the interval and the second one the step, while the
// cap goes to offset 24. kSummonsEvery3 is therefore 3, 2 and 5: two more every 3 turns, up to 5.
inline info::passiveinf_t summons_row(std::int32_t source, std::int32_t interval, std::int32_t step, std::int32_t cap)
{
    info::passiveinf_t row = passive_row(source, 14, interval, step);
    fields::write_at<std::int32_t>(row, 24, cap);
    return row;
}

// These are the rows behind the constants above, and SetUp writes them as the whole passive table.
// A source missing here has no row for grant to find, so a new constant needs an entry as well.
inline std::vector<info::passiveinf_t> turn_end_passive_rows()
{
    return {
        rated_row(kCountingShare5, 23, -3, 0.05f),
        rated_row(kCountingShare10, 23, -3, 0.10f),
        rated_row(kShare5, 23, kShare5, 0.05f),
        rated_row(kShare10, 23, kShare10, 0.10f),
        rated_row(kLossTenth, 23, kLossTenth, -0.002f),
        rated_row(kFixedLoss03, 22, kFixedLoss03, -0.3f),
        rated_row(kFixedGain04, 22, kFixedGain04, 0.4f),
        rated_row(kFixedGain25, 22, kFixedGain25, 2.5f),
        rated_row(kFixedGain35, 22, kFixedGain35, 3.5f),
        rated_row(kFixedLoss5, 22, kFixedLoss5, -5.0f),
        rated_row(kFixedLoss20, 22, kFixedLoss20, -20.0f),
        rated_row(kFixedGain7, 22, kFixedGain7, 7.0f),
        rated_row(kPoisonCondition, 22, kPoisonCondition, -4.0f),
        rated_row(kPoisonHeals, 124, 0, 0.0f),
        rated_row(kPoisonDropped, 76, 0, 0.0f),
        rated_row(kPoisonReversed, 44, 0, -1.0f, kPoisonCondition),
        rated_row(kPoisonHalved, 44, 0, 0.5f, kPoisonCondition),
        rated_row(kHeldStrike, 74, kAttackSkill, 0.0f),
        passive_row(kSleepSure, 84, 0, 0, 0.0f, 1.0f),
        passive_row(kSleepNever, 84, 0, 0, 0.0f, 0.0f),
        passive_row(kAsleep, 999, 0),
        passive_row(kNoSleepCondition, 998, 0),
        passive_row(kRegenerates, 92, 0, 0, 0.5f),
        passive_row(kDarkness, 131, 0),
        passive_row(kNoHealing, 82, 0),
        summons_row(kSummonsEvery3, 3, 2, 5),
        summons_row(kSummonsCapped, 5, 2, 0),
    };
}

// Every log text the turn ends read, "<unit>" and "<num>" kept visible.
inline const char* turn_end_texts()
{
    // Section 1 is keyed by ids in decimal, since JSON has no hexadecimal numbers: 553648129 is
    // 0x21000001 and 553648385 is 0x21000101. Entry 16 is a list of two texts where the others are
    // single strings.
    return R"({"1": {"553648129": "Hero", "553648130": "Ally", "553648385": "Goblin"},
               "2": {"14": "<unit> loses <num>", "15": "<unit> poisoned <num>", "16": ["<unit> heals <num>", "<col>again  "],
                     "105": "<unit> has fallen", "106": "<unit> was destroyed", "141": "<unit> vanished",
                     "133": "<unit> mends <num>", "151": "<unit> is squeezed <num>", "159": "<unit> cured <num>",
                     "160": "<unit> mirrored <num>", "161": "<unit> trapped <num>", "164": "The field changed",
                     "197": "<unit> is free of the loss", "241": "Time flows for <unit>", "283": "<unit> burnt <num>"}})";
}

// A test makes units through the base fixture, gives them passives with grant, passes orders to a
// turn end and reads the outcome with orders_of or log_lines. The tables are written anew before
// each test, and state that outlives the fixture is cleared on both sides or afterwards.
class turn_end_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        // Another test's deviltry skills must not set this one's DP cap.
        unit::drop_deviltry_collection();
        // Written after the base fixture's own setup, so these tables are the ones in the folder
        // when the test body starts.
        folder_.write("btPassive", rothmel::test::fld1_of(turn_end_passive_rows()));
        folder_.write("btSkill", rothmel::test::fld1_of(std::vector<info::skillinf_t>{attack_skill_row()}));
        // The two rows differ only in id and in the byte at offset 51, where 0x04 marks the
        // condition that forbids sleep.
        folder_.write("btCondition", rothmel::test::fld1_of(std::vector<info::conditioninf_t>{
                                         condition_row(kAsleep, 0), condition_row(kNoSleepCondition, 0x04)}));
        folder_.write("btText", text_document(turn_end_texts()));
    }
    // The hooks and the collection are not members of the fixture, so anything a test leaves in
    // them would reach the next test. They are cleared before the base fixture takes its own parts
    // down.
    void TearDown() override
    {
        reset_turn_end_hooks();
        unit::drop_deviltry_collection();
        unit_fixture::TearDown();
    }

    static info::skillinf_t attack_skill_row()
    {
        // The row is built first and its effect kind set afterwards; kHeldStrike refers to this
        // skill by its id.
        info::skillinf_t row = skill_row(kAttackSkill, 0, 0, 0, 0);
        row.kind = 2;
        return row;
    }
    static info::conditioninf_t condition_row(std::int32_t id, std::uint8_t byte51)
    {
        auto row = rothmel::test::blank<info::conditioninf_t>();
        row.id = id;
        fields::write_at<std::uint8_t>(row, 51, byte51);
        return row;
    }

    // Empties the three hooks by name. A test that sets some other hook has to see to that one
    // itself, or it has to be added here.
    static void reset_turn_end_hooks()
    {
        unit::compute_hit_hook.set(nullptr);
        unit::present_enemy_death_hook.set(nullptr);
        unit::camera_shows_point_hook.set(nullptr);
    }

    static void grant(unit::unit_t& unit, std::int32_t source) { unit::add_passives_of(unit, source, 10.0); }

    // Points the battle at a record owned by this fixture, so the record must stay in place for as
    // long as the battle reads it. Each call starts from a blank record, so flags replace the
    // earlier ones instead of adding to them. A test that never calls it keeps the difficulty the
    // base fixture left.
    void use_difficulty(std::uint8_t flags)
    {
        difficulty_ = rothmel::test::blank<info::difficultyinf_t>();
        difficulty_.flags = flags;
        system_.difficulty = &difficulty_;
    }

    info::difficultyinf_t difficulty_{};
    battle_text_scope_t texts_;
    // Starts empty in each test, because GoogleTest makes a new fixture object for every one. A
    // test that runs several turn ends and wants to tell them apart has to clear it in between.
    act::order_list_t orders;
};

// Gives null when the order is of another kind; an order of a type derived from Order matches too.
// The pointer is borrowed, and the shared pointer passed in keeps the ownership.
template <class Order>
const Order* order_as(const std::shared_ptr<act::order_t>& order)
{
    return dynamic_cast<const Order*>(order.get());
}

// Keeps the matching orders in list order, and gives an empty vector when there are none. The
// pointers stay valid only while the list, or another owner, holds the orders, so clearing the
// list leaves them dangling.
template <class Order>
std::vector<const Order*> orders_of(const act::order_list_t& orders)
{
    std::vector<const Order*> found;
    for (const auto& order : orders)
        if (const auto* as = order_as<Order>(order))
            found.push_back(as);
    return found;
}

// Copies each text into a string of its own, so the result, unlike that of orders_of, may outlive
// the list.
inline std::vector<std::u16string> log_lines(const act::order_list_t& orders)
{
    std::vector<std::u16string> lines;
    for (const act::log_t* line : orders_of<act::log_t>(orders))
        lines.emplace_back(line->text.view());
    return lines;
}

}  // namespace rothmel::battle::test
