// The demo's passive rows read from the built tables and answered by their named functions: the
// enemy's rows of the logic's callback kinds, and the rows the turn ends read on the demo battle's
// units (the player's periodic summons, the companion's experience rate, the slime's condition laid
// as it dies). Needs the demo data of the build (the demo_data target).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/language_record.h"
#include "battle/act/context_orders.h"
#include "battle/demo_battle_fixture.h"
#include "battle/support/action_passive_callbacks.h"
#include "battle/support/turn_passive_callbacks.h"
#include "battle/unit/death_core.h"
#include "battle/unit/defeat_rewards.h"
#include "battle/unit/periodic_summons.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::test {
namespace {

// The passive source whose rows the first test feeds, one by one, to the functions that answer
// each kind.
constexpr std::int32_t kDemoArmoured = 0x01000103;
constexpr std::int32_t kSummonKind = 14;
constexpr std::int32_t kExpRateKind = 15;
constexpr std::int32_t kDeathConditionKind = 125;
// Only the duration that the condition hook below passes on. No assertion compares it, so a change
// here alters no expected value.
constexpr double kLaidTurns = 10.0;

using DemoPassiveRows = demo_battle_fixture;

TEST_F(DemoPassiveRows, EachCallbackKindOfTheDemoEnemyAnswersByItsRule)
{
    // The range is half open: last is one past the final row, and a source without rows gives
    // first equal to last. The map then stays empty and the check of the kinds fails.
    const auto [first, last] = find_passiveinf_range(kDemoArmoured);
    std::map<std::int32_t, const info::passiveinf_t*> by_kind;
    // A second row of one kind would replace the first, so the test answers for the last row of
    // each kind.
    for (const info::passiveinf_t* row = first; row != last; ++row)
        by_kind[row->kind] = row;
    // This must stop the test, not just record a failure: the lookups by operator[] below would
    // insert a null pointer for an absent kind and then dereference it. A kind tested further down
    // has to be listed here first.
    for (const std::int32_t kind : {104, 106, 121, 126, 134, 139, 140})
        ASSERT_TRUE(by_kind.contains(kind)) << kind;

    // Both results are carried from one call to the next, so the 3 expected after kind 106 also
    // shows that it overwrites the 5 left by kind 104.
    std::int32_t value = 0;
    bool flag = false;
    EXPECT_TRUE(target_rule_104(*by_kind[104], 0x03000001, value, flag));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(target_rule_106(*by_kind[106], 0x03000002, value, flag));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(flag);

    bool found = false;
    EXPECT_TRUE(target_number_121_named(*by_kind[121], 0x03000001, 6, found));
    EXPECT_TRUE(found);

    skill_bonus_map_t bonuses;
    // The function adds to the map it is given. Starting from an empty one, the single key 1 with
    // its two entries must come from this row alone.
    gather_skill_bonus_126(*by_kind[126], bonuses);
    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(bonuses.begin()->first, 1u);
    EXPECT_EQ(bonuses.begin()->second.size(), 2u);

    // The same row is added twice on purpose: conditions are kept as a set, so two sources of one
    // condition still leave a single entry.
    std::set<std::int32_t> conditions;
    add_summoned_condition(*by_kind[134], conditions);
    add_summoned_condition(*by_kind[134], conditions);
    EXPECT_EQ(conditions, std::set<std::int32_t>{kSummonedCondition});

    EXPECT_TRUE(skill_passes_by_139(*by_kind[139], 0x03000003));

    // The engine's state is its seed, 5, and a nonzero xorshift state changes with each number
    // drawn. Finding 5 again at the end shows that this row was gathered without using up a random
    // number, which would shift every later draw of a seeded battle.
    xorshift32_t engine(5);
    std::vector<const info::passiveinf_t*> drawn;
    gather_drawn_rows_140(*by_kind[140], rate_index_140(0x00, 0x02), engine, drawn);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(engine.x, 5u);
}

// A stat row adds factor x base + addend; a row that left either out would turn the stat it
// names into no number at all (a sword that takes the wearer's damage to nothing).
TEST_F(DemoPassiveRows, EveryStatRowOfTheDemoGivesItsStatANumber)
{
    constexpr std::int32_t kStatKind = 1;
    constexpr std::int32_t kIronSword = 0x26000101;
    // Every source the demo's passive table names, read from the table's source.
    picojson::value source;
    const std::string path = (std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/tables/btPassive.json").string();
    ASSERT_EQ("", ReadJsonFile(std::u16string(path.begin(), path.end()), source));
    // A set, because several records may name the same source. Walking a source's range twice
    // would count its stat rows twice.
    std::set<std::int32_t> sources;
    for (const picojson::value& record : source.get("records").get<picojson::array>()) {
        const picojson::value& id = record.get("id");
        // An id is written either as a number or as text. Base 0 lets the text's prefix choose the
        // base, so "0x26000101" is read as hexadecimal and "16" as decimal.
        sources.insert(id.is<double>() ? static_cast<std::int32_t>(id.get<double>())
                                       : static_cast<std::int32_t>(std::stoul(id.get<std::string>(), nullptr, 0)));
    }
    // Counts the rows checked, since a loop that met no stat row would otherwise pass without
    // testing anything.
    std::int32_t stat_rows = 0;
    for (const std::int32_t owner : sources) {
        // The ids come from the JSON source, but the rows come from the built table, so the values
        // checked are the ones the game's own lookup returns.
        const auto [first, last] = find_passiveinf_range(owner);
        for (const info::passiveinf_t* row = first; row != last; ++row) {
            if (row->kind != kStatKind)
                continue;
            ++stat_rows;
            // 13 stands for an ordinary finite base. If the factor or the addend is not a number
            // the sum is not one either, so a single check covers both terms, and infinities as
            // well.
            EXPECT_TRUE(std::isfinite(fields::passive_factor(*row) * 13.0 + fields::passive_addend(*row)))
                << std::hex << owner;
        }
    }
    EXPECT_GT(stat_rows, 1);
    const auto [first, last] = find_passiveinf_range(kIronSword);
    // Takes the first stat row in table order. Without one the search returns last, which must not
    // be dereferenced, hence the fatal assertion that follows.
    const auto stat = std::find_if(first, last, [](const info::passiveinf_t& row) { return row.kind == kStatKind; });
    ASSERT_NE(stat, last);
    EXPECT_EQ(fields::passive_param(*stat, 0), 1) << "the sword raises damage";
    // For a base of 13 the row has to give 2. This fixes the sum, not its two terms: a factor of 0
    // with an addend of 2 would satisfy it.
    EXPECT_DOUBLE_EQ(fields::passive_factor(*stat) * 13.0 + fields::passive_addend(*stat), 2.0);
}

// The demo's row of the kind on the source; null when there is none.
const info::passiveinf_t* demo_row(std::int32_t source, std::int32_t kind)
{
    const auto [first, last] = find_passiveinf_range(source);
    // The first match in table order wins, so a second row of the same kind on this source would
    // go unnoticed by the tests.
    for (const info::passiveinf_t* row = first; row != last; ++row)
        if (row->kind == kind)
            return row;
    return nullptr;
}

// The demo battle restored under serials from 0x10 on, so that a unit restored later may take a
// lower serial than every demo unit.
class DemoTurnEndRows : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because restoring units needs the demo tables in place. The
        // counter is then set before the restore, as the serials are handed out from it.
        demo_battle_fixture::SetUp();
        battle_ = std::make_unique<system_t>();
        battle_->object_counter = 0x10;
        restore(*battle_, demo_battle());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the battle and its units go while the base fixture's tables are
        // still there.
        battle_.reset();
        demo_battle_fixture::TearDown();
    }

    std::vector<std::shared_ptr<unit::unit_t>> units_of(std::int32_t race) const
    {
        // The result keeps the order of battle_->units. The death test relies on that being serial
        // order when it picks slimes by index.
        std::vector<std::shared_ptr<unit::unit_t>> found;
        for (const auto& [serial, unit] : battle_->units)
            if (unit->race() == race)
                found.push_back(unit);
        return found;
    }

    // The first unit record of the race that holds nobody, alone in a battle of its own.
    static std::vector<std::uint8_t> demo_unit_alone(std::int32_t race)
    {
        picojson::value source = demo_battle_source();
        for (const picojson::value& record : source.get(0).get<picojson::array>()) {
            const picojson::array& fields = record.get<picojson::array>();
            bool of_race = false;
            bool holds = false;
            // A record is a flat list of key, value, key, value, so the step is two. Testing i + 1
            // against the size keeps the value's index in range and, unlike size() - 1, does not
            // wrap round on an empty record.
            for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
                const std::string& key = fields[i].get<std::string>();
                // The comparison of the key comes first so that the value is read as a number only
                // for "race". Other keys may hold other types, on which get<double> would fail.
                of_race = of_race || (key == "race" && fields[i + 1].get<double>() == race);
                // The presence of the key is enough to rule the record out; its value is not
                // looked at.
                holds = holds || key == "hug2";
            }
            if (of_race && !holds)
                return datatool::build_value_document(
                    picojson::value(picojson::array{picojson::value(picojson::array{record}),
                                                    picojson::value(picojson::array{})}));
        }
        // The fatal assertions of GoogleTest return without a value and cannot be used in a
        // function that returns one. So the failure is recorded here and an empty document goes
        // back to the caller.
        ADD_FAILURE() << "no unit of race " << race << " holding nobody";
        return {};
    }

    std::unique_ptr<system_t> battle_;
};

unit::death_hooks_t quiet_death_hooks()
{
    // Eight callbacks that do nothing, matched to the members by position, so their order has to
    // follow the declaration of death_hooks_t. A test replaces the one it wants to observe.
    return unit::death_hooks_t{
        [](unit::unit_t&, unit::unit_t&, std::int32_t) {},
        [](std::int32_t, unit::unit_t&, std::int32_t) {},
        [](unit::unit_t&, std::int32_t) {},
        [](std::int32_t) {},
        [](unit::unit_t&, unit::unit_t&, const level_change_t&, std::int32_t, bool) {},
        [](unit::unit_t&, const std::shared_ptr<unit::litem_t>&, const std::shared_ptr<driver::has_push_t>&,
           std::shared_ptr<void>&&) {},
        [](unit::unit_t&, unit::unit_t&, const unit::death_conditions_t&, const std::vector<std::int32_t>&,
           const std::vector<std::int32_t>&) {},
        [] {},
    };
}

TEST_F(DemoTurnEndRows, TheCompanionsExperienceRateRaisesWhatTheSlimesDefeatPaysThePlayer)
{
    const info::passiveinf_t* row = demo_row(kDemoCompanion, kExpRateKind);
    ASSERT_NE(nullptr, row);
    const double rate = fields::passive_addend(*row);
    // With a rate of zero the raised and the plain amounts would be equal and the final comparison
    // could not tell them apart.
    ASSERT_GT(rate, 0.0);
    const std::shared_ptr<unit::player_unit_t> player = battle_->active_player();
    ASSERT_TRUE(player);
    // at(0) throws when the demo battle has no such unit, which fails the test cleanly where
    // operator[] would be undefined.
    const std::shared_ptr<unit::unit_t> companion = units_of(kDemoCompanion).at(0);
    const std::shared_ptr<unit::unit_t> slime = units_of(kDemoSlime).at(0);

    // The multiplier starts at 1 and each unit adds its own rate to it. The slime and the player
    // leave it at 1; the companion brings it to 1 + rate, so a rate of 0.5 would give 1.5.
    double multiplier = 1.0;
    unit::exp_multiplier_add(multiplier, *slime);
    unit::exp_multiplier_add(multiplier, *player);
    EXPECT_EQ(1.0, multiplier) << "only the companion has the rate";
    unit::exp_multiplier_add(multiplier, *companion);
    EXPECT_DOUBLE_EQ(1.0 + rate, multiplier);
    double chain = 1.0;
    // The two battle-wide functions find the companion by themselves and must agree with the sum
    // made by hand above.
    unit::chain_exp_multiplier(*battle_, chain);
    EXPECT_DOUBLE_EQ(1.0 + rate, chain);
    EXPECT_DOUBLE_EQ(1.0 + rate, unit::party_exp_multiplier(*battle_));

    // What the player is told it gained, once through the death and once for each amount shared out.
    std::int32_t paid = 0;
    unit::death_hooks_t hooks = quiet_death_hooks();
    // Each call overwrites the amount, and gainers other than the player are ignored. The variable
    // therefore holds only the latest share and has to be copied before the next payment.
    hooks.experience = [&](unit::unit_t& gainer, unit::unit_t&, std::int32_t amount) {
        if (&gainer == player.get())
            paid = amount;
    };
    const double value = unit::defeat_exp_value(*slime);
    ASSERT_GT(value, 0.0);
    // The slime leaves the battle before its death is worked out. The shared pointer taken above
    // keeps the object alive for the calls that still use it.
    battle_->remove_unit(slime->serial);
    unit::death_core(nullptr, *slime, nullptr, unit::kDeathOrdinary, hooks);
    const std::int32_t by_death = paid;
    // Pays the same defeat by hand, first with the rate and then without. The first must equal
    // what the death paid, which shows that death_core applied the rate once.
    unit::distribute_exp(*battle_, nullptr, *slime, hooks.experience, hooks.level, value * (1.0 + rate));
    const std::int32_t raised = paid;
    unit::distribute_exp(*battle_, nullptr, *slime, hooks.experience, hooks.level, value);
    EXPECT_EQ(raised, by_death);
    // Amounts are whole numbers, so the demo's experience value has to be large enough for the
    // rate to survive the conversion.
    EXPECT_GT(raised, paid) << "the rate makes a difference the player sees";
}

TEST_F(DemoTurnEndRows, TheSlimesDeathLaysItsConditionOnTheOtherSlimesInSerialOrder)
{
    const info::passiveinf_t* row = demo_row(kDemoSlime, kDeathConditionKind);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(kDemoSlime, fields::passive_param(*row, 0)) << "it lays on units of its own kind";
    const std::int32_t condition = fields::passive_param(*row, 1);
    // The condition's own record must exist, as the check on the hook's result would otherwise
    // fail far from the cause.
    ASSERT_NE(nullptr, find_conditioninf(condition));

    // A third slime, restored last under a serial below the demo's.
    battle_->object_counter = 0;
    // Restoring adds to the running battle and does not replace it, which is why three slimes are
    // expected next.
    restore(*battle_, demo_unit_alone(kDemoSlime));
    const std::vector<std::shared_ptr<unit::unit_t>> slimes = units_of(kDemoSlime);
    ASSERT_EQ(3u, slimes.size());
    // Index 0 is the slime restored last, since its serial is the lowest; indexes 1 and 2 are the
    // demo's own.
    const std::shared_ptr<unit::unit_t> dying = slimes[1];  // the demo's first, beside the player
    // Stands in for the battle's way of laying a condition: it adds the condition's passives to
    // the target and reports the sources before and after, from which death_tail builds what it
    // tells.
    battle_->hooks.apply_condition_effect.set([](unit::unit_t& target, const info::conditioninf_t& laid) {
        const unit::entries_change_t change = unit::add_passives_of(target, laid.id, kLaidTurns);
        return condition_effect_t{change.before, unit::entry_sources(target), change.changed};
    });

    std::vector<std::pair<serial_t, std::vector<std::int32_t>>> told;
    // Taken out first, so that the closing loop over the battle's units sees survivors only and
    // may expect the condition on every slime.
    battle_->remove_unit(dying->serial);
    unit::death_tail(*dying, *battle_,
                     [&](unit::unit_t& from, unit::unit_t& receiver, const unit::death_conditions_t& conditions,
                         const std::vector<std::int32_t>& before, const std::vector<std::int32_t>& after) {
                         EXPECT_EQ(dying.get(), &from);
                         // Binary search needs sorted lists, so the source ids must arrive in
                         // ascending order both before and after.
                         EXPECT_FALSE(std::binary_search(before.begin(), before.end(), condition));
                         EXPECT_TRUE(std::binary_search(after.begin(), after.end(), condition));
                         std::vector<std::int32_t> ids;
                         for (const info::conditioninf_t* laid : conditions)
                             ids.push_back(laid->id);
                         told.emplace_back(receiver.serial, ids);
                     });
    // The newest slime is expected first. Had the units been visited in the order they were
    // restored, it would come last.
    const std::vector<std::pair<serial_t, std::vector<std::int32_t>>> expected{
        {slimes[0]->serial, {condition}}, {slimes[2]->serial, {condition}}};
    EXPECT_EQ(expected, told);
    for (const auto& [serial, unit] : battle_->units) {
        const std::vector<std::int32_t> sources = unit::entry_sources(*unit);
        // Compares two truth values, so it fails both for a slime without the condition and for
        // any other unit that has it.
        EXPECT_EQ(unit->race() == kDemoSlime, std::binary_search(sources.begin(), sources.end(), condition))
            << std::hex << serial;
    }
}

TEST_F(DemoTurnEndRows, ThePlayersSummonsComeEveryIntervalFromTheTurnTheyWereScheduled)
{
    const info::passiveinf_t* row = demo_row(kDemoHero, kSummonKind);
    ASSERT_NE(nullptr, row);
    const std::int32_t interval = fields::passive_param(*row, 0);
    const std::int32_t step = fields::passive_param(*row, 1);
    // An interval of 1 would leave the loop below with the scheduling turn alone, and no later
    // turn on which nothing may happen.
    ASSERT_GT(interval, 1);
    ASSERT_GT(step, 0);
    // Parameter 2 caps the summoned objects. With none present, a cap of at least one step lets
    // the full step through.
    ASSERT_GE(fields::passive_param(*row, 2), step) << "the demo floor has no summoned objects to fill the cap";
    const std::shared_ptr<unit::player_unit_t> player = battle_->active_player();
    ASSERT_TRUE(player);
    // The party's passive table names the player by the record id the store keeps.
    EXPECT_FALSE(player->has_passive(kSummonKind));
    set_ivalue(0, kDemoHero);
    ASSERT_TRUE(player->has_passive(kSummonKind));

    std::vector<std::int32_t> spawned;
    // Records the count asked for and returns it, as if every unit had found a place, without
    // creating any.
    battle_->hooks.spawn_units.set([&](std::int32_t count, const std::shared_ptr<void>&) {
        spawned.push_back(count);
        return count;
    });
    constexpr std::uint32_t kFirstTurn = 4;
    act::order_list_t orders;
    // With an interval of 5 the loop runs turns 4 to 8. Turn 4 sets the next summons to turn 9,
    // and turns 5 to 8 must leave that unchanged.
    for (std::uint32_t turn = kFirstTurn; turn < kFirstTurn + static_cast<std::uint32_t>(interval); ++turn) {
        battle_->turn.current = turn;
        unit::periodic_summons(*player, orders, nullptr);
        EXPECT_EQ(static_cast<std::int32_t>(kFirstTurn) + interval, next_summon_turn(dungeon_instance().get()));
    }
    EXPECT_TRUE(spawned.empty()) << "the first turn end only schedules";
    EXPECT_TRUE(orders.empty());

    // On the due turn the units come and the next date moves on by one interval: 4 + 5 = 9, then 4
    // + 2 x 5 = 14.
    battle_->turn.current = kFirstTurn + static_cast<std::uint32_t>(interval);
    unit::periodic_summons(*player, orders, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>{step}, spawned);
    ASSERT_EQ(1u, orders.size());
    // The pointer cast gives null for an order of another type, so this checks the kind of the one
    // order added.
    EXPECT_NE(nullptr, dynamic_cast<const act::discard_t*>(orders[0].get()));
    EXPECT_EQ(static_cast<std::int32_t>(kFirstTurn) + 2 * interval, next_summon_turn(dungeon_instance().get()));
}

}  // namespace
}  // namespace rothmel::battle::test
