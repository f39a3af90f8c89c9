/*
 * Checks how a change of level is turned into what the player sees: log lines, queued orders, or
 * suborders inside a running action. The result's first number picks the case (0 none, -1 lost, 1
 * regained, 2 new best), and the learned skills are looked up in the master table that the fixture
 * writes. The line builder is tested by itself first; the order and suborder forms are then
 * checked for their sequence, the units they name and the sparkle that goes with a learned skill.
 */
#include "battle/unit/level_presentation.h"

#include <gtest/gtest.h>

#include "battle/act/effect_suborders.h"
#include "battle/act/value_suborders.h"
#include "tests/battle/defeat_fixture.h"

namespace rothmel::battle::test {
namespace {

using unit::level_change_lines;

const std::string kLevelHero = "[80ffff]Hero[]";
const std::string kLevelPal = "[80ffff]Pal[]";

// Replaces the master table with two rows whose learning levels are known, so that the expected
// lines follow from the numbers in each test.
class LevelPresentation : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        // The player learns Spark at 1, Flare at 6 and Blade at 7; the companion Blade at 4.
        auto hero = rothmel::test::blank<info::masterinf_t>();
        hero.id = kHero;
        // In each entry the second value is the level at which the skill is learned.
        hero.entries[0] = {kMasterSkill, 1, 100, 0.0f};
        hero.entries[1] = {kOverrideSkill, 6, 100, 0.0f};
        hero.entries[2] = {kWeaponArtSkill, 7, 100, 0.0f};
        auto companion = rothmel::test::blank<info::masterinf_t>();
        companion.id = kCompanion;
        companion.entries[0] = {kWeaponArtSkill, 4, 100, 0.0f};
        folder_.write("btMaster", rothmel::test::fld1_of(std::vector<info::masterinf_t>{hero, companion}));
        // Makes the next lookup read the file just written; rows loaded earlier could otherwise
        // stay in use.
        tables::btMaster.invalidate();
    }

    // Narrows the texts so that they compare with plain string literals and print readably when a
    // test fails.
    static std::vector<std::string> texts(const unit::level_lines_t& lines)
    {
        std::vector<std::string> out;
        for (const auto& line : lines.lines)
            out.push_back(narrow(line.view()));
        return out;
    }
};

TEST_F(LevelPresentation, NoChangeShowsNothingInEitherForm)
{
    auto player = make_player();
    auto goblin = make_enemy(kGoblin, 1);
    act::order_list_t orders;
    // The last flag is true in both calls, yet a result that starts with 0 must leave the list and
    // the action empty.
    unit::push_level_change(orders, *player, *goblin, {0, 0, 0}, nullptr, 1, true);
    act::action_t action;
    unit::present_level_change(action, *player, {0, 0, 0}, 1, true, std::nullopt);
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(action.suborders.empty());
    EXPECT_TRUE(level_change_lines(*player, {0, 0, 0}, 1, std::nullopt).lines.empty());
}

TEST_F(LevelPresentation, LinesByResultAndGainer)
{
    auto player = make_player();
    auto valet = make_valet(kCompanion, {8, 2}, 0, 5);
    struct case_t {
        const char* name;
        bool companion;
        // For the player the last two numbers bound the band of new levels: {2, 5, 7} teaches what
        // is learned above 5 and up to 7.
        level_change_t result;
        std::int32_t old_level;
        std::vector<std::string> lines;
        bool sparkles;
    };
    // Flare (6) and Blade (7) lie in the player's band from 5 to 7, while {1, 7, 7} has an empty
    // band and teaches nothing, although the old level was 4. The companion's band starts at the
    // old level passed in instead: with {1, 5, 5} its Blade (4) is learned when coming from 3, but
    // not when coming from 5.
    const std::vector<case_t> cases{
        {"a level lost says so once", false, {-1, 7, 7}, 9, {"#4 " + kLevelHero + " <num>"}, false},
        {"a level regained teaches nothing", false, {1, 7, 7}, 4, {"#3 " + kLevelHero + " <num>"}, false},
        {"a new best level teaches what the higher band adds",
         false,
         {2, 5, 7},
         5,
         {"#3 " + kLevelHero + " <num>", "#5 " + kLevelHero + " [ff80ff]Flare[]", "#5 " + kLevelHero + " [ff80ff]Blade[]"},
         true},
        {"a companion at its old level learns nothing", true, {1, 5, 5}, 5, {"#3 " + kLevelPal + " <num>"}, false},
        {"a companion that rose past a band learns", true, {1, 5, 5}, 3,
         {"#3 " + kLevelPal + " <num>", "#5 " + kLevelPal + " [ff80ff]Blade[]"}, true},
    };
    for (const case_t& c : cases) {
        // The cast gives both branches one type; the conditional operator can't find a common base
        // of two different unit classes by itself.
        unit::unit_t& gainer = c.companion ? static_cast<unit::unit_t&>(*valet) : *player;
        const unit::level_lines_t lines = level_change_lines(gainer, c.result, c.old_level, std::nullopt);
        EXPECT_EQ(c.lines, texts(lines)) << c.name;
        // The gainer is listed as having learned just in the cases that also have a skill line,
        // and this is what calls for a sparkle.
        EXPECT_EQ(c.sparkles, lines.learned.contains(id_of(gainer))) << c.name;
    }
}

TEST_F(LevelPresentation, OrdersNameThePairAndTheSparkleTellsSo)
{
    auto player = make_player();
    auto goblin = make_enemy(kGoblin, 1);
    auto valet = make_valet(kCompanion, {8, 2}, 0, 5);
    // Gives each id a word, so that the expected orders below don't depend on serial numbers.
    const order_names_t names{{id_of(*player), "hero"}, {id_of(*goblin), "goblin"}, {id_of(*valet), "pal"}};
    act::order_list_t alone;
    unit::push_level_change(alone, *player, *goblin, {2, 5, 7}, nullptr, 5, true);
    act::order_list_t paired;
    unit::push_level_change(paired, *player, *goblin, {2, 5, 7}, valet.get(), 5, false);

    // The level order comes first, then the log lines, then the sparkle. The word after @ is the
    // other unit of the pair, and a companion that is passed in joins it as goblin+pal.
    EXPECT_EQ((std::vector<std::string>{"level @goblin hero 2", "log @goblin #3 " + kLevelHero + " <num>",
                                        "log @goblin #5 " + kLevelHero + " [ff80ff]Flare[]",
                                        "log @goblin #5 " + kLevelHero + " [ff80ff]Blade[]", "singly @goblin 345 hero"}),
              order_lines(alone, names));
    EXPECT_EQ((std::vector<std::string>{"level @goblin+pal hero 2", "log @goblin+pal #3 " + kLevelHero + " <num>",
                                        "log @goblin+pal #5 " + kLevelHero + " [ff80ff]Flare[]",
                                        "log @goblin+pal #5 " + kLevelHero + " [ff80ff]Blade[]",
                                        "singly @goblin+pal 345 hero"}),
              order_lines(paired, names));
    // The two lists differ in the last flag as well as in the companion: the sparkle is delayed by
    // 1.0 in the first and not at all in the second.
    EXPECT_EQ(1.0, std::dynamic_pointer_cast<act::singly_od>(alone.back())->delay);
    EXPECT_EQ(0.0, std::dynamic_pointer_cast<act::singly_od>(paired.back())->delay);
    const auto level = std::dynamic_pointer_cast<act::change_lv_t>(paired.front());
    EXPECT_FALSE(level->pop_flag);
    EXPECT_TRUE(level->player);
    EXPECT_EQ(150.0, level->max);
}

TEST_F(LevelPresentation, SparkleCellsInsideAnAction)
{
    auto player = make_player({9, 2});
    auto valet = make_valet(kCompanion, {8, 2}, 0, 5);
    act::action_t action;
    // Both calls pass the cell (2, 3), but only the companion's sparkle is placed by it.
    unit::present_level_change(action, *valet, {1, 5, 5}, 3, true, stratum::horizontal_t{2, 3});
    unit::present_level_change(action, *player, {2, 5, 7}, 5, false, stratum::horizontal_t{2, 3});

    std::vector<const act::singly_so*> sparkles;
    std::vector<const act::show_levelup_t*> levels;
    // An action mixes suborder kinds behind one base type. Sorting them out by cast keeps their
    // order, so index 0 belongs to the companion's call and index 1 to the player's.
    for (const auto& order : action.suborders) {
        if (const auto* sparkle = dynamic_cast<const act::singly_so*>(order.get()))
            sparkles.push_back(sparkle);
        if (const auto* level = dynamic_cast<const act::show_levelup_t*>(order.get()))
            levels.push_back(level);
    }
    ASSERT_EQ(2u, sparkles.size());
    EXPECT_EQ((stratum::both_edge_t{{2, 3}, {3, 4}}), sparkles[0]->cells);
    // The player's sparkle covers the area the player stands on, in spite of the cell passed in.
    EXPECT_EQ(player->area(), sparkles[1]->cells);
    EXPECT_EQ(unit::kLearnedSparkle, sparkles[1]->id);
    EXPECT_EQ(0.1, sparkles[1]->offset);
    EXPECT_EQ(1, sparkles[1]->late);
    ASSERT_EQ(2u, levels.size());
    // The sound mark follows the flag of each call, true for the companion and false for the
    // player.
    EXPECT_TRUE(levels[0]->mark_sound);
    EXPECT_FALSE(levels[1]->mark_sound);
    EXPECT_EQ(2, levels[1]->mark_count);
}

}  // namespace
}  // namespace rothmel::battle::test
