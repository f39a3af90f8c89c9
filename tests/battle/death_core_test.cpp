/*
 * Runs unit::death_core on units already taken out of the unit map and checks which consequences
 * follow, in which order. The core reports through the callbacks of death_hooks_t, which
 * death_recorder_t turns into text lines, while effects on the store, the dungeon queues and the
 * floor are read back directly. The battle system's own hooks are replaced by fixed answers, so
 * rolls and draws are predictable. Killer, reason of death, side bits and race are varied to show
 * what each one allows or suppresses.
 */
#include "battle/unit/death_core.h"

#include <gtest/gtest.h>

#include "battle/unit/unit_entries.h"
#include "tests/battle/defeat_fixture.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kDark = 0x24000060;          // passive kind 131
constexpr std::int32_t kCurseOnDeath = 0x24000061;  // kind 125: a curse on goblins
constexpr std::int32_t kCurse = 0x24000062;
constexpr std::int32_t kSlow = 0x24000063;

// Every hook of the core as a line, in order.
struct death_recorder_t {
    std::vector<std::string> lines;

    // The lambdas capture this recorder, so it must outlive the hooks it hands out. They are given
    // by position and have to stay in the member order of death_hooks_t.
    unit::death_hooks_t hooks()
    {
        return unit::death_hooks_t{
            [this](unit::unit_t&, unit::unit_t&, std::int32_t amount) { lines.push_back("exp " + std::to_string(amount)); },
            [this](std::int32_t, unit::unit_t&, std::int32_t points) {
                lines.push_back("youriki " + std::to_string(points));
            },
            [this](unit::unit_t&, std::int32_t money) { lines.push_back("money " + std::to_string(money)); },
            [this](std::int32_t dp) { lines.push_back("dp " + std::to_string(dp)); },
            [this](unit::unit_t&, unit::unit_t&, const level_change_t& result, std::int32_t, bool) {
                lines.push_back("level " + std::to_string(result.kind));
            },
            [this](unit::unit_t&, const std::shared_ptr<unit::litem_t>& item, const std::shared_ptr<driver::has_push_t>&,
                   std::shared_ptr<void>&& token) {
                // The suffix shows whether the item arrived with a token, which a bare id would
                // hide.
                lines.push_back("item " + std::to_string(item->item.id) + (token ? " token" : ""));
            },
            [this](unit::unit_t&, unit::unit_t& receiver, const unit::death_conditions_t& conditions,
                   const std::vector<std::int32_t>&, const std::vector<std::int32_t>&) {
                // The line holds the receiver's serial and then the condition ids in the order
                // told, so both grouping and order can be compared.
                std::string line = "conditions " + std::to_string(receiver.serial);
                for (const info::conditioninf_t* condition : conditions)
                    line += " " + std::to_string(condition->id);
                lines.push_back(line);
            },
            [this] { lines.push_back("dark"); },
        };
    }
};

class DeathCore : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        // kCurser has the kCurse row twice on purpose: the core applies a condition per row but
        // should name it once per receiver.
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kDark, 131, 0),
                                       passive_row(kCurseOnDeath, 125, kGoblin, kCurse),
                                       passive_row(kCurser, 125, kGoblin, kCurse),
                                       passive_row(kCurser, 125, kGoblin, kSlow),
                                       passive_row(kCurser, 125, kGoblin, kCurse),
                                   }));
        folder_.write("btCondition", rothmel::test::fld1_of(std::vector<info::conditioninf_t>{
                                         condition_record(kCurse, 0), condition_record(kSlow, 0)}));
        // The tables are invalidated after the files are written, so that lookups don't keep
        // serving earlier rows.
        tables::btPassive.invalidate();
        tables::btCondition.invalidate();
        player = make_player({9, 2});
    }

    // A goblin of 30 money with a herb, out of the unit map as the HP code leaves it.
    std::shared_ptr<unit::enemy_unit_t> dying(std::uint32_t sides = 0x0100, std::int32_t race = kGoblin)
    {
        auto enemy = make_enemy(race, 1, sides, {2, 2});
        enemy->add_money(30);
        enemy->give_item(unit::make_carried_item(*find_unitinf(kHerb)));
        // From here the returned pointer is what the test holds the unit by, so it must be kept
        // until death_core has returned.
        system_.remove_unit(enemy->serial);
        return enemy;
    }

    std::shared_ptr<unit::player_unit_t> player;
    death_recorder_t recorder;
};

TEST_F(DeathCore, OrdinaryDefeatPaysAndDrops)
{
    // The expected lines also fix the order: experience, money, DP, then the carried item.
    auto goblin = dying();
    unit::death_core(player.get(), *goblin, nullptr, unit::kDeathOrdinary, recorder.hooks());
    EXPECT_EQ((std::vector<std::string>{"exp 5", "money 30", "dp 1", "item " + std::to_string(kHerb) + " token"}),
              recorder.lines);
    EXPECT_TRUE(store_sections().kill.get().contains(kGoblin));
    EXPECT_TRUE(system_.defeat_flag);
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ(unit::kDropCarried, placed[0].mode);
}

TEST_F(DeathCore, WhatEachKindOfDeathRuns)
{
    // The sides and race choose the kind of unit and the reason how it dies; killed_kind and
    // boss_variables are the traces expected in the store.
    struct case_t {
        const char* name;
        std::uint32_t sides;
        std::int32_t race;
        std::int32_t reason;
        std::vector<std::string> lines;
        bool killed_kind;
        bool boss_variables;
    };
    const std::string herb = "item " + std::to_string(kHerb) + " token";
    // Darkness comes first and curses last, whatever lies between. Vanishing skips rewards, drops
    // and the kill list but not the boss's variables. Reason 3 drops experience and money yet
    // keeps DP, the herb and the kill entry. Objects pay nothing and lay no curse.
    const std::vector<case_t> cases{
        {"a vanishing enemy still darkens, marks a boss and curses", 0x0200, kGoblin, unit::kDeathVanish,
         {"dark", "conditions"}, false, true},
        {"reason 3 pays no rewards but DP and drops", 0x0100, kGoblin, 3, {"dark", "dp 1", herb, "conditions"}, true,
         false},
        {"a boss is not listed as killed", 0x0200, kGoblin, 0,
         {"dark", "exp 11", "money 30", "dp 1", herb, "conditions"}, false, true},
        {"an object only breaks", 0x0100, kObjectKind, 0, {"dark", herb}, false, false},
        {"an object that vanishes leaves nothing", 0x0100, kObjectKind, unit::kDeathVanish, {"dark"}, false, false},
    };
    // The roll gives the same herb that dying() hands out, yet a broken object is expected to
    // leave a single herb.
    system_.hooks.object_drop_roll.set([] { return kHerb; });
    for (const case_t& c : cases) {
        recorder.lines.clear();
        // Without a fresh store, the kill entry and variable 21 of one case would be read as
        // results of the next.
        reset_store();
        // A living goblin is needed as target, or the curse on goblins would have nobody to reach
        // and no conditions line would appear.
        auto witness = make_enemy(kGoblin, 1, 0x0100, {3, 3});
        auto enemy = dying(c.sides, c.race);
        enemy->dir = 3;
        unit::add_passives_of(*enemy, kDark, 1.0);
        unit::add_passives_of(*enemy, kCurseOnDeath, 1.0);
        system_.hooks.apply_condition_effect.set(
            [](unit::unit_t&, const info::conditioninf_t&) { return condition_effect_t{{}, {}, true}; });
        unit::death_core(player.get(), *enemy, nullptr, c.reason, recorder.hooks());
        // The receiver's serial belongs to this round's witness, so the line is cut down to its
        // first word before the comparison.
        for (std::string& line : recorder.lines)
            if (line.rfind("conditions", 0) == 0)
                line = "conditions";
        EXPECT_EQ(c.lines, recorder.lines) << c.name;
        EXPECT_EQ(c.killed_kind, store_sections().kill.get().contains(kGoblin)) << c.name;
        // Variable 21 takes the direction of a fallen boss, set to 3 above, and stays 0 for other
        // units.
        EXPECT_EQ(c.boss_variables ? 3 : 0, get_ivalue(21)) << c.name;
        // Removed so that the next round again has one goblin to curse.
        system_.remove_unit(witness->serial);
    }
}

TEST_F(DeathCore, BossLeavesWhereItFell)
{
    auto ogre = make_enemy(kBoss, 1, 0x0200, {6, 9});
    ogre->dir = 5;
    system_.remove_unit(ogre->serial);
    unit::death_core(nullptr, *ogre, nullptr, unit::kDeathVanish, recorder.hooks());
    // Variables 19 and 20 hold the position less 2 on each axis: (6, 9) is stored as 4 and 7.
    // Direction 5 goes into 21 unchanged. A boss that vanishes without a killer still leaves them.
    EXPECT_EQ(4, get_ivalue(19));
    EXPECT_EQ(7, get_ivalue(20));
    EXPECT_EQ(5, get_ivalue(21));
}

TEST_F(DeathCore, DefeatDpOnlyForTheParty)
{
    auto pal = make_valet(kCompanion, {8, 2}, 0);
    auto other = make_enemy(kGoblin, 1, 0x0100, {3, 3});
    auto no_dp_skill = skill_row(kMasterSkill, 0, 0, 0, 0);
    // This flag bit on the killing skill suppresses DP even when a companion lands the blow.
    no_dp_skill.flags_82 = 0x01;
    struct case_t {
        const char* name;
        unit::unit_t* killer;
        const info::skillinf_t* skill;
        std::uint32_t sides;
        std::int32_t race;
        std::vector<std::int32_t> keys;  // the defeat DP keys asked
    };
    // A missing killer doesn't forbid DP, as the last row shows, whereas an enemy killer does. The
    // skill, the killer and the dead unit's record can each stop the payment before any key is
    // asked.
    const std::vector<case_t> cases{
        {"a companion's skill without DP", pal.get(), &no_dp_skill, 0x0100, kGoblin, {}},
        {"another enemy's kill", other.get(), nullptr, 0x0100, kGoblin, {}},
        {"a record without DP", nullptr, nullptr, 0x0100, kNoDpKind, {}},
        {"a summoned kind asks key 49", pal.get(), nullptr, 0x0500, kGoblin, {49}},
        {"the last of its group asks key 50", nullptr, nullptr, 0x0100, kGoblin, {50}},
    };
    std::vector<std::int32_t> asked;
    // The answer 2 differs from the 1 paid without this hook, so a "dp 2" line proves that the
    // value came from here.
    system_.hooks.defeat_dp.set([&](std::int32_t key) {
        asked.push_back(key);
        return 2;
    });
    // True for every unit, so the summoned row also shows precedence: key 49 is asked and key 50
    // is not.
    system_.hooks.last_of_group.set([](unit::unit_t&) { return true; });
    for (const case_t& c : cases) {
        asked.clear();
        recorder.lines.clear();
        auto enemy = dying(c.sides, c.race);
        unit::death_core(c.killer, *enemy, c.skill, unit::kDeathOrdinary, recorder.hooks());
        EXPECT_EQ(c.keys, asked) << c.name;
        EXPECT_EQ(!c.keys.empty(), std::find(recorder.lines.begin(), recorder.lines.end(), "dp 2") != recorder.lines.end())
            << c.name;
    }
}

TEST_F(DeathCore, YourikiOnlyForAFriendlyKiller)
{
    auto pal = make_valet(kCompanion, {8, 2}, 0);
    auto other = make_enemy(kGoblin, 1, 0x0100, {3, 3});
    // The draw would succeed for any killer, which leaves the killer's side as the deciding
    // difference between the two deaths.
    system_.hooks.youriki_draw.set([](std::int32_t, unit::unit_t&, bool) { return 1; });
    auto first = dying();
    unit::death_core(other.get(), *first, nullptr, unit::kDeathOrdinary, recorder.hooks());
    EXPECT_EQ(recorder.lines.end(), std::find(recorder.lines.begin(), recorder.lines.end(), "youriki 1"));
    auto second = dying();
    unit::death_core(pal.get(), *second, nullptr, unit::kDeathOrdinary, recorder.hooks());
    EXPECT_NE(recorder.lines.end(), std::find(recorder.lines.begin(), recorder.lines.end(), "youriki 1"));
}

TEST_F(DeathCore, DefeatRecordsAndCounts)
{
    // A result of 0 means no record. The plain goblin gets kGoblin + 1, while the 0x0400 one is
    // rolled as heavy and gets nothing.
    system_.hooks.defeat_record_roll.set([](std::int32_t race, bool heavy) { return heavy ? 0 : race + 1; });
    // Only variant 0 rolls a 7, and the next hook makes that 7 worth 3; other results are worth 0.
    system_.hooks.defeat_count_roll.set([](bool, std::int32_t variant) { return variant == 0 ? 7 : 0; });
    system_.hooks.defeat_count_value.set([](std::int32_t value) { return value == 7 ? 3 : 0; });
    auto plain = dying(0x0100);
    unit::death_core(nullptr, *plain, nullptr, unit::kDeathOrdinary, recorder.hooks());
    auto heavy = dying(0x0400);
    unit::death_core(nullptr, *heavy, nullptr, unit::kDeathOrdinary, recorder.hooks());
    auto summoned = dying(0x0100);
    // An AI marked as summoned adds no record, although its side bits are those of the plain
    // goblin.
    summoned->ai().summoned = true;
    unit::death_core(nullptr, *summoned, nullptr, unit::kDeathOrdinary, recorder.hooks());

    const std::uint32_t cell = stratum::to_grid_no(9, 2);  // the player's cell
    // One record remains from three deaths, and it lies at the player's cell, not at (2, 2) where
    // the units died.
    EXPECT_EQ((std::vector<std::pair<std::int32_t, std::uint32_t>>{{kGoblin + 1, cell}}), dung2_instance().kotodama_queue);
    EXPECT_EQ((std::deque<std::uint32_t>{cell, cell, cell}), dung2_instance().youkon_queue);
}

TEST_F(DeathCore, RareDropOfSummonedKinds)
{
    use_typed_config({{128, 1.0}, {129, kDagger}});
    install_battle_tuning_reader();
    difficulty_.rare_drop_rates[0] = 1.0f;
    auto kind = dying(0x0400);
    // The bag is emptied so that the one item placed must be the rare drop and not the herb.
    kind->take_held_items();
    unit::death_core(nullptr, *kind, nullptr, unit::kDeathOrdinary, recorder.hooks());
    // The reader is global and is taken out before the assertions, because a failing ASSERT leaves
    // the test at once and later tests would still see it.
    config::install_tuning_reader(nullptr);
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ(kDagger, placed[0].id);
    // A rare drop carries its own mode, which tells it apart from an item the unit had on it.
    EXPECT_EQ(unit::kDropByDeath, placed[0].mode);
}

TEST_F(DeathCore, CursesAreToldPerReceiverInSerialOrder)
{
    auto first = make_enemy(kGoblin, 1, 0x0100, {3, 3});
    auto ogre = make_enemy(kBoss, 1, 0x0100, {1, 1});
    auto second = make_enemy(kGoblin, 1, 0x0100, {1, 3});
    auto curser = dying(0x0100, kCurser);
    std::vector<std::string> applied;
    system_.hooks.apply_condition_effect.set([&](unit::unit_t& target, const info::conditioninf_t& condition) {
        applied.push_back(std::to_string(target.serial) + " " + std::to_string(condition.id));
        // The last member says whether the condition took hold. It does for the first goblin each
        // time, and for the second only with kSlow.
        return condition_effect_t{{1}, {1, condition.id}, target.serial != second->serial || condition.id == kSlow};
    });
    unit::death_core(nullptr, *curser, nullptr, unit::kDeathVanish, recorder.hooks());
    const std::string a = std::to_string(first->serial);
    const std::string b = std::to_string(second->serial);
    // Three rows times two goblins make six calls; the ogre is not of the cursed race and is
    // passed over.
    EXPECT_EQ(6u, applied.size());
    // The first goblin's doubled kCurse is named once, and the second goblin's refused kCurse is
    // left out. Each receiver gets a single line.
    EXPECT_EQ((std::vector<std::string>{"conditions " + a + " " + std::to_string(kCurse) + " " + std::to_string(kSlow),
                                        "conditions " + b + " " + std::to_string(kSlow)}),
              recorder.lines);
}

TEST_F(DeathCore, ItemsFindFreeCellsAndElseTheDyingUnitsCell)
{
    auto goblin = dying();
    goblin->give_item(unit::make_carried_item(*find_unitinf(kDagger)));
    unit::death_core(nullptr, *goblin, nullptr, unit::kDeathOrdinary, recorder.hooks());
    ASSERT_EQ(2u, placed.size());
    // The first item takes its cell, so the second has to look for another.
    EXPECT_NE(placed[0].cell, placed[1].cell);

    // Without a floor no free cell can be found, which forces the fallback to the unit's own cell.
    system_.floor_holder.floor.reset();
    placed.clear();
    auto walled = dying();
    walled->move_to({5, 7});
    unit::death_core(nullptr, *walled, nullptr, unit::kDeathOrdinary, recorder.hooks());
    ASSERT_EQ(1u, placed.size());
    EXPECT_EQ((stratum::horizontal_t{5, 7}), placed[0].cell);
}

TEST_F(DeathCore, AnItemWithoutRecordOrPlaceIsNotDropped)
{
    auto goblin = dying();
    // A default item has no record, so nothing is placed and the item hook is not called.
    EXPECT_FALSE(unit::drop_item_at(*goblin, item_t{}, unit::kDropCarried, recorder.hooks().item));
    // An empty placement stands for a floor that found no room; the drop must then fail in the
    // same way.
    system_.hooks.add_floor_item.set(
        [](const item_t&, stratum::horizontal_t, std::int32_t, const std::shared_ptr<void>&) { return floor_item_placement_t{}; });
    EXPECT_FALSE(unit::drop_item_at(*goblin, unit::make_carried_item(*find_unitinf(kHerb)), unit::kDropCarried,
                                    recorder.hooks().item));
    EXPECT_TRUE(recorder.lines.empty());
}

}  // namespace
}  // namespace rothmel::battle::test
