// The knockback through the skill-use harness: pushes handed on along a row of units, crashes
// into walls and immovable units, the crash damage by side, bodies, and targets already struck.
#include "battle/logic/actions/knockback_action.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "battle/act/pileup_chain.h"
#include "battle/units_moved/moves_fixture.h"
#include "battle/defeat_fixture.h"
#include "battle/logic/actions/collision_damage.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"

namespace rothmel::battle::test {

namespace knockback_test {

// Pushes units east along row 6 and checks three results together: where the units end, what HP a
// crash costs, and what the order records for presentation. A crash between two movable units is
// recorded in the target's pileup chain, one against a wall or crate in the target's own crash
// field. The last test skips the harness and calls the damage formula directly with different
// configured rates.
constexpr std::int32_t kKnockback = 21;
constexpr std::int32_t kEast = 2;
constexpr std::int32_t kWest = 6;

// The hero stands west of the targets and faces east, so a row whose first word is 0 pushes toward
// higher x. Directions run from 0 to 7, which makes west (6) the opposite of east (2).
class knockback_fixture : public moves_fixture {
protected:
    void SetUp() override
    {
        moves_fixture::SetUp();
        hero->move_to({3, 6});
        hero->dir = kEast;
    }

    // The line's text with "<unit>" as the battle texts name the unit.
    static std::u16string line(const char16_t* text, const unit::unit_t& unit)
    {
        // Only the unit tag is filled in. Other values, such as the 2 in "#14 <unit> 2", are
        // written out by the caller.
        bttext_message_t message{text};
        bttext_put_unit_of(message, unit);
        return message.text;
    }
};

// The pushed unit at 5 cannot enter 6, so the neighbour there takes the three steps and goes from
// 6 to 9. The retry then brings the pushed unit to 6, and it goes no further although the row
// allows three cells. Both lose HP for the one crash.
TEST_F(knockback_fixture, a_three_cell_push_into_a_neighbour_hands_the_steps_on_and_both_crash)
{
    const auto pushed = enemy_at({5, 6});
    const auto neighbour = enemy_at({6, 6});
    const auto run = use_row(move_row(kKnockback, {0, 3}), *hero, {pushed.get()});
    EXPECT_EQ(pushed->position(), (stratum::horizontal_t{6, 6})) << "its failed step is retried";
    EXPECT_EQ(neighbour->position(), (stratum::horizontal_t{9, 6})) << "the neighbour takes three steps";
    EXPECT_EQ(pushed->stored_hp(), pushed->max_hp() - 2.0);
    EXPECT_EQ(neighbour->stored_hp(), neighbour->max_hp() - 2.0);
    EXPECT_EQ(neighbour->dir, kWest) << "units moved along face the user's side";

    act::subject_t& subject = run->order.targets.at(0);
    EXPECT_EQ(logic::turn_dir(subject), kWest);
    EXPECT_EQ(subject.cells2, pushed->area());
    const std::vector<act::pileup_t*> chain = act::pileup_chain(subject);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0]->unit, number_of(*neighbour));
    // cells is the neighbour's area before the push and cells2 the area after it.
    EXPECT_EQ(chain[0]->cells.lo, (stratum::horizontal_t{6, 6}));
    EXPECT_EQ(chain[0]->cells2.lo, (stratum::horizontal_t{9, 6}));
    // One chain entry holds both sides of the crash: crash belongs to the unit that ran in, crash2
    // to the one it hit.
    ASSERT_TRUE(chain[0]->crash && chain[0]->crash2);
    EXPECT_EQ(chain[0]->crash->unit, number_of(*pushed));
    EXPECT_EQ(chain[0]->crash2->unit, number_of(*neighbour));
    EXPECT_EQ(subject.crash, nullptr) << "nothing stopped the pushed unit";
    // The order of the lines is part of the check: the push, the hit on the neighbour, both damage
    // lines with the pushed unit first, and last the neighbour's own line.
    const std::vector<std::u16string> expected = {
        line(u"#200 <unit>", *pushed),        line(u"#201 <unit>", *neighbour), line(u"#14 <unit> 2", *pushed),
        line(u"#14 <unit> 2", *neighbour), line(u"#203 <unit>", *neighbour),
    };
    EXPECT_EQ(lines_at<6>(run->order), expected);
}

// Each push has three cells to spend but finds only one free: from 9 to 10 at the wall, from 5 to
// 6 in front of the crate at 7. Nothing is handed on, so the chain stays empty and the pushed unit
// alone pays.
TEST_F(knockback_fixture, a_push_against_a_wall_or_an_immovable_unit_hurts_only_the_pushed_unit)
{
    struct stop_case_t {
        std::string name;
        stratum::horizontal_t start;
        stratum::horizontal_t end;
        bool crate;
    };
    const std::vector<stop_case_t> cases = {
        {"the east wall", {9, 6}, {10, 6}, false},
        {"a crate", {5, 6}, {6, 6}, true},
    };
    for (const stop_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pushed = enemy_at(c.start);
        // The crate is made in the wall case too, where it stands at 7, behind the unit pushed
        // from 9, and plays no part.
        const auto crate = make_enemy(kCrate, 1, 0x0100, {7, 6});
        const double crate_hp = crate->stored_hp();
        const auto run = use_row(move_row(kKnockback, {0, 3}), *hero, {pushed.get()});
        EXPECT_EQ(pushed->position(), c.end);
        EXPECT_EQ(pushed->stored_hp(), pushed->max_hp() - 2.0);
        EXPECT_EQ(crate->stored_hp(), crate_hp);
        act::subject_t& subject = run->order.targets.at(0);
        ASSERT_NE(subject.crash, nullptr);
        EXPECT_EQ(subject.crash->unit, number_of(*pushed));
        EXPECT_EQ(subject.crash->immovable, 1);
        EXPECT_TRUE(act::pileup_chain(subject).empty());
        const std::u16string stop_line = c.crate ? line(u"#201 <unit>", *crate) : u"#202 [ff8000]";
        const std::vector<std::u16string> expected = {line(u"#200 <unit>", *pushed), stop_line,
                                                      line(u"#14 <unit> 2", *pushed)};
        EXPECT_EQ(lines_at<6>(run->order), expected);
        // The next case puts a crate on the same cell and needs the row free, so both units have
        // to go before the loop continues.
        system_.remove_unit(pushed->serial);
        system_.remove_unit(crate->serial);
    }
}

TEST_F(knockback_fixture, a_body_is_blown_and_stays_down_and_a_struck_target_is_not_blown_again)
{
    const auto body = enemy_at({5, 6});
    body->set_stored_hp(0.0, false);
    const auto first = enemy_at({7, 6});
    const auto second = enemy_at({8, 6});
    // The order of the targets matters: first is handled before second and runs into it, so second
    // already counts as struck when its own turn comes. The body moves from 5 to 6 and does not
    // reach the unit at 7.
    const auto run = use_row(move_row(kKnockback, {0, 0}), *hero, {body.get(), first.get(), second.get()});
    EXPECT_EQ(body->position(), (stratum::horizontal_t{6, 6})) << "distance 0 pushes one cell";
    EXPECT_LT(body->stored_hp(), 1.0);
    EXPECT_TRUE(system_.units.contains(body->serial));
    // A distance of one into a neighbour moves neither; the neighbour crashes and is not blown.
    EXPECT_EQ(first->position(), (stratum::horizontal_t{7, 6}));
    EXPECT_EQ(second->position(), (stratum::horizontal_t{8, 6}));
    EXPECT_EQ(act::pileup_chain(run->order.targets.at(1)).size(), 1u);
    EXPECT_TRUE(act::pileup_chain(run->order.targets.at(2)).empty());
    EXPECT_EQ(run->order.targets.at(2).crash, nullptr);
}

TEST_F(knockback_fixture, p2_turns_every_target_around_also_one_that_cannot_be_blown)
{
    const auto goblin_target = enemy_at({5, 6});
    const auto crate = make_enemy(kCrate, 1, 0x0100, {5, 7});
    // Both start facing east, so that west at the end can only come from this use.
    goblin_target->dir = kEast;
    crate->dir = kEast;
    const auto run = use_row(move_row(kKnockback, {0, 1, 1}), *hero, {goblin_target.get(), crate.get()});
    EXPECT_EQ(goblin_target->position(), (stratum::horizontal_t{6, 6}));
    EXPECT_EQ(goblin_target->dir, kWest);
    EXPECT_EQ(logic::turn_dir(run->order.targets.at(0)), kWest);
    // The crate keeps its cell but is turned all the same, so turning does not depend on having
    // been moved.
    EXPECT_EQ(crate->dir, kWest);
    EXPECT_EQ(crate->position(), (stratum::horizontal_t{5, 7}));
    EXPECT_EQ(logic::turn_dir(run->order.targets.at(1)), kWest);
}

// The unit only decides which key is read: 65 for the player, 66 for a companion, 67 for the enemy
// goblin. The maximum HP comes from the argument, not from the unit. With no key set, 1000 gives
// 10, a hundredth. A rate of 0.0001 gives 0.1, raised to 1. Exact halves go to the even neighbour,
// so 2.5 becomes 2 and 3.5 becomes 4.
TEST_F(knockback_fixture, crash_damage_is_a_share_of_the_maximum_by_side_and_at_least_one)
{
    struct damage_case_t {
        std::string name;
        std::map<std::uint32_t, std::variant<std::int32_t, double>> config;
        unit::unit_t* unit;
        double max_hp;
        std::int32_t damage;
    };
    const std::vector<damage_case_t> cases = {
        {"default rate", {}, goblin.get(), 1000.0, 10},
        {"a tiny rate still hurts", {{67, 0.0001}}, goblin.get(), 1000.0, 1},
        {"the player's own key", {{65, 0.5}, {67, 0.0001}}, hero.get(), 1000.0, 500},
        {"a companion's key", {{66, 0.25}}, companion.get(), 1000.0, 250},
        {"a huge rate saturates", {{67, 1e300}}, goblin.get(), 1000.0, std::numeric_limits<std::int32_t>::max()},
        {"a half rounds down to even", {{67, 0.5}}, goblin.get(), 5.0, 2},
        {"a half rounds up to even", {{67, 0.5}}, goblin.get(), 7.0, 4},
    };
    for (const damage_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.write("btConfig", typed_config(c.config));
        // The config is held by a single shared instance, so it is unloaded after each write;
        // otherwise a case could be judged by the rates of the one before.
        bt_config_t::instance().unload();
        EXPECT_EQ(logic::collision_amount(*c.unit, c.max_hp), c.damage);
    }
}

}  // namespace knockback_test

}  // namespace rothmel::battle::test
