/*
 * Checks what a defeated enemy is worth and how that worth is paid out as experience, money and
 * youriki. The fixture writes special unit rows and tuning values, then the tests call the reward
 * functions on units placed in the shared system_. The functions report through hooks, which
 * reward_recorder_t turns into text lines in call order, so one vector comparison covers who was
 * told, how much and in what sequence. Lasting effects are read separately from the store, because
 * what a hook is told and what is kept can differ at a cap.
 */
#include "battle/unit/defeat_rewards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/battle/defeat_fixture.h"
#include "zentlib/store/companion_rules.h"

namespace rothmel::battle::test {
namespace {

constexpr std::int32_t kHalved = 0x21000110;    // experience shift 1
constexpr std::int32_t kNegative = 0x21000111;  // base experience -10
constexpr std::int32_t kNoValue = 0x21000112;   // base experience NaN

// Every hook call as a line: "exp pal 12", "level hero 2 first", "money 30", "youriki 0x.. 3".
struct reward_recorder_t {
    std::vector<std::string> calls;

    // Names the gainer by race so that expected lines stay readable; a race outside these three
    // becomes "other" and fails the comparison visibly.
    static std::string who(const unit::unit_t& unit)
    {
        switch (unit.race()) {
        case kHero: return "hero";
        case kCompanion: return "pal";
        case kSecondCompanion: return "pal2";
        default: return "other";
        }
    }
    unit::exp_hook_t exp()
    {
        // The hooks capture this, so the recorder has to stay in place while a hook may still run;
        // here it is a fixture member that outlives each call.
        return [this](unit::unit_t& gainer, unit::unit_t&, std::int32_t amount) {
            calls.push_back("exp " + who(gainer) + " " + std::to_string(amount));
        };
    }
    unit::level_hook_t level()
    {
        return [this](unit::unit_t& gainer, unit::unit_t&, const level_change_t& result, std::int32_t, bool first) {
            // The number is the kind of change, not the level reached: a rise to level 2 and a
            // later one to level 3 both read "level hero 2".
            calls.push_back("level " + who(gainer) + " " + std::to_string(result.kind) + (first ? " first" : " later"));
        };
    }
    unit::money_hook_t money()
    {
        return [this](unit::unit_t&, std::int32_t amount) { calls.push_back("money " + std::to_string(amount)); };
    }
    unit::youriki_hook_t youriki()
    {
        return [this](std::int32_t race, unit::unit_t&, std::int32_t points) {
            calls.push_back("youriki " + std::to_string(race) + " " + std::to_string(points));
        };
    }
};

class DefeatRewards : public defeat_fixture {
protected:
    void SetUp() override
    {
        defeat_fixture::SetUp();
        info::unitinf_t halved = exp_record(kHalved, 10.0f);
        halved.exp_shift = 1;
        write_unit_table({halved, exp_record(kNegative, -10.0f),
                          exp_record(kNoValue, std::numeric_limits<float>::quiet_NaN())});
    }

    // Builds fresh hooks for each call but on the same recorder, so the lines of several defeats
    // in one test add up in order.
    void distribute(unit::unit_t* killer, unit::unit_t& defeated, double amount)
    {
        unit::distribute_exp(system_, killer, defeated, recorder.exp(), recorder.level(), amount);
    }

    reward_recorder_t recorder;
};

// At level 1 the growth term is left out: with it, ceil(1 x 10 x 0.04 + 10 + 1) would be 12, not
// 11. Level 30 still grows by its own level but adds the number of row 20: 12 + 10 + 20 = 42. The
// halved row shifts the finished 17 to 8, and the negative one reaches -2 - 10 + 5 = -7 before it
// is raised to 1.
TEST_F(DefeatRewards, ExperienceOfADefeat)
{
    struct case_t {
        const char* name;
        std::int32_t race;
        std::int32_t level;
        std::uint32_t sides;
        bool level_table;
        double expected;
    };
    // Goblin: base 10; rows add their level number; level 20 is the last row.
    const std::vector<case_t> cases{
        {"level 1 pays the base plus one", kGoblin, 1, 0x0100, true, 11.0},
        {"level 5: ceil(5 x 10 x 0.04 + 10 + 5)", kGoblin, 5, 0x0100, true, 17.0},
        {"past the table the last row counts", kGoblin, 30, 0x0100, true, 42.0},
        {"an empty level table adds nothing", kGoblin, 5, 0x0100, false, 12.0},
        {"the shift halves and rounds down", kHalved, 5, 0x0100, true, 8.0},
        {"a negative base pays 1", kNegative, 5, 0x0100, true, 1.0},
        {"no base value pays nothing", kNoValue, 5, 0x0100, true, 0.0},
    };
    for (const case_t& c : cases) {
        if (c.level_table) {
            // Written anew for each row that needs it, so an empty table from an earlier row
            // cannot carry over.
            use_levels_with_defeat_exp();
        } else {
            folder_.write("btLevel", rothmel::test::fld1_of(std::vector<info::levelinf_t>{}));
            // Drops the loaded table so that the next lookup sees the empty one just written.
            tables::btLevel.invalidate();
        }
        auto enemy = make_enemy(c.race, c.level, c.sides);
        EXPECT_EQ(c.expected, unit::defeat_exp_value(*enemy)) << c.name;
        system_.remove_unit(enemy->serial);
    }
}

TEST_F(DefeatRewards, DifficultyAndFloorAdjustTheExperience)
{
    use_levels_with_defeat_exp();
    use_typed_config({{165, 2.0}, {166, 2.5}});
    // Ordinary units lose 1 level of worth up to floor 3 and 2 up to floor 10; bosses 4.
    difficulty_.level_steps[0][0] = {3, 1};
    // Each step is a last floor and the levels taken off. Floor 5 is past the first step and
    // within this one, so the level 5 goblin counts as level 3.
    difficulty_.level_steps[0][1] = {10, 2};
    difficulty_.level_steps[1][0] = {10, 4};
    auto goblin = make_enemy(kGoblin, 5);
    auto boss = make_enemy(kBoss, 6, 0x0200);

    system_.floor_number = 5;
    EXPECT_EQ(15.0, unit::defeat_exp_value(*goblin));  // n = 3: ceil(1.2 + 10 + 3)
    EXPECT_EQ(46.0, unit::defeat_exp_value(*boss));    // n = 2: ceil(3.2 + 40 + 2)
    system_.floor_number = 11;
    // Floor 11 is beyond both steps, so the full level 5 worth returns.
    EXPECT_EQ(17.0, unit::defeat_exp_value(*goblin));
    system_.floor_id = 0x2510000A;
    // The factor for the floor id is applied after rounding up, so the result may be fractional:
    // 17 x 2.5 = 42.5, and 17 x 2.0 = 34 for the other id.
    EXPECT_EQ(42.5, unit::defeat_exp_value(*goblin));
    system_.floor_id = 0x25100009;
    EXPECT_EQ(34.0, unit::defeat_exp_value(*goblin));
    difficulty_.flags = 0x40;
    EXPECT_EQ(0.0, unit::defeat_exp_value(*goblin));
}

TEST_F(DefeatRewards, SharesByTheDefeatingSide)
{
    // Keys 21 and 22 are the player's share when the player did or did not make the defeat; 23 and
    // 24 are the companion's share when a companion did not or did. A share of exactly 0 is not
    // reported, while a positive one below 1 is raised to 1.
    use_typed_config({{21, 0.5}, {22, 0.03}, {23, 0.0}, {24, 0.5}});
    auto player = make_player({9, 2});
    auto pal = make_valet(kCompanion, {8, 2}, 0, 1);
    auto goblin = make_enemy(kGoblin, 1);
    auto ogre = make_enemy(kBoss, 1, 0x0200);

    distribute(player.get(), *goblin, 10.0);  // player 5, companion share 0
    distribute(nullptr, *goblin, 10.0);       // player 0.3 -> 1, companion 0
    distribute(pal.get(), *goblin, 10.0);     // player 0.3 -> 1, companion 5
    // The shares are bypassed here: with them the player would get 0.321, raised to 1, and the
    // companion nothing.
    distribute(nullptr, *ogre, 10.7);         // a boss: 10 for everyone
    EXPECT_EQ((std::vector<std::string>{"exp hero 5", "exp hero 1", "exp hero 1", "exp pal 5", "exp hero 10",
                                        "exp pal 10"}),
              recorder.calls);
}

TEST_F(DefeatRewards, NothingForAWorthlessDefeat)
{
    auto player = make_player({9, 2});
    auto goblin = make_enemy(kGoblin, 1);
    difficulty_.flags = 0x40;
    distribute(player.get(), *goblin, unit::defeat_exp_value(*goblin));
    // NaN needs its own case, since every ordered comparison with it is false and a plain "not
    // above zero" test would let it through.
    distribute(player.get(), *goblin, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(0, store_sections().pc.get().exp);
}

TEST_F(DefeatRewards, LevelsAndTheCap)
{
    use_config({{6, 3}});
    auto player = make_player({9, 2});
    auto goblin = make_enemy(kGoblin, 1);

    distribute(player.get(), *goblin, 500.0);  // 250 experience: level 2, a new best
    EXPECT_EQ(250, store_sections().pc.get().exp);
    // 250 + 250 = 500 exceeds the cap, so the record is set to 300, where level 3 begins. The hook
    // is still told the full 250 although only 50 were kept.
    distribute(player.get(), *goblin, 500.0);  // 500 would be level 5; at the cap 3 from the band's bottom
    EXPECT_EQ(3, store_sections().pc.get().level);
    EXPECT_EQ(300, store_sections().pc.get().exp);
    distribute(player.get(), *goblin, 500.0);  // at the cap: told, not kept
    EXPECT_EQ(300, store_sections().pc.get().exp);
    EXPECT_EQ((std::vector<std::string>{"exp hero 250", "level hero 2 first", "exp hero 250", "level hero 2 first",
                                        "exp hero 250"}),
              recorder.calls);
}

TEST_F(DefeatRewards, ReserveCompanionsCatchUpAndTakeTheFirstLevelChange)
{
    use_typed_config({{21, 1.0}, {22, 1.0}, {23, 1.0}, {24, 1.0}});
    // A reserve companion (no unit) sorts before the fighting one.
    dvalet_record_t& reserve = dvalet_section_for_update()[kCompanion];
    reserve.kind_id = kCompanion;
    reserve.levels = make_level_record(1);
    store_sections().bexp.for_update()[kCompanion] = 50;
    auto pal2 = make_valet(kSecondCompanion, {8, 2}, 0, 1);
    auto goblin = make_enemy(kGoblin, 1);

    distribute(nullptr, *goblin, 300.0);
    // Held to best 50 + bound 300, so all 300 count: level 3, which takes the defeat's first change.
    EXPECT_EQ(300, dvalet_section().at(kCompanion).levels.exp);
    EXPECT_EQ(3, dvalet_section().at(kCompanion).levels.level);
    // The reserve has no unit to hand to a hook, so its gain shows only in the store. Its level
    // change still uses up "first", which is why the fighting companion reads "later".
    EXPECT_EQ((std::vector<std::string>{"exp pal2 300", "level pal2 2 later"}), recorder.calls);

    // Already past best + bound: it still gains 1.
    store_sections().bexp.for_update()[kCompanion] = 0;
    use_typed_config({{21, 1.0}, {22, 1.0}, {23, 1.0}, {24, 0.01}});
    distribute(nullptr, *goblin, 100.0);
    EXPECT_EQ(301, dvalet_section().at(kCompanion).levels.exp);
}

TEST_F(DefeatRewards, MoneyUpToTheCap)
{
    use_config({{9, 100}});
    auto goblin = make_enemy(kGoblin, 1);
    goblin->add_money(30);
    set_ivalue(3, 60);
    // 60 + 30 stays under the cap of 100. The second award has room for only 10 of its 30, and the
    // third for none, so it makes no call.
    unit::award_money(*goblin, recorder.money());
    goblin->add_money(30);
    unit::award_money(*goblin, recorder.money());
    goblin->add_money(std::numeric_limits<std::int32_t>::max());
    unit::award_money(*goblin, recorder.money());
    EXPECT_EQ(100, get_ivalue(3));
    EXPECT_EQ((std::vector<std::string>{"money 30", "money 10"}), recorder.calls);
    // The award empties the enemy even when the cap refuses part or all of the money; nothing is
    // left to be paid again.
    EXPECT_EQ(0, goblin->take_all_money());
}

TEST_F(DefeatRewards, MoneyNearTheLimitsOfTheVariable)
{
    use_config({{9, std::numeric_limits<std::int32_t>::max()}});
    auto goblin = make_enemy(kGoblin, 1);
    goblin->add_money(1000);
    // Adding 1000 directly would overflow a 32-bit integer. The gain has to be limited to the room
    // left, which is 10.
    set_ivalue(3, std::numeric_limits<std::int32_t>::max() - 10);
    unit::award_money(*goblin, recorder.money());
    EXPECT_EQ(std::numeric_limits<std::int32_t>::max(), get_ivalue(3));
    EXPECT_EQ((std::vector<std::string>{"money 10"}), recorder.calls);
}

TEST_F(DefeatRewards, YourikiByDrawsAndTheBattleRecord)
{
    use_config({{196, 3}});
    auto player = make_player({9, 2});
    auto pal = make_valet(kCompanion, {8, 2}, 0, 1);
    auto goblin = make_enemy(kGoblin, 1);
    std::vector<std::int32_t> answers{1, 0, 2, 2, 2, 2};
    std::size_t next = 0;
    // The position in the answers is captured by reference and runs on across both awards; the
    // modulo keeps further draws inside the list.
    system_.hooks.youriki_draw.set([&](std::int32_t, unit::unit_t&, bool) { return answers[next++ % answers.size()]; });

    unit::award_youriki(system_, *goblin, false, recorder.youriki());  // 1 + 0 + 1 without the record
    system_.youriki_points = std::array<std::int8_t, 2>{5, -3};
    unit::award_youriki(system_, *goblin, false, recorder.youriki());  // draws of 2 give nothing
    EXPECT_EQ((std::vector<std::string>{"youriki " + std::to_string(kCompanion) + " 2"}), recorder.calls);
    // The stored total is bounded by youriki_limit(), so this holds for a limit below 2 as well,
    // while the hook line above is expected to say 2 regardless.
    EXPECT_EQ(std::min(2, youriki_limit()), valet_youriki(kCompanion));
}

}  // namespace
}  // namespace rothmel::battle::test
