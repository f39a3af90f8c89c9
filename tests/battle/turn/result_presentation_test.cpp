// Units a use replaces: the HP divided parts start with, the shake of big new units, and a divide
// and a split carried out on the floor with their subjects and orders.
#include "battle/logic/turn/result_presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "battle/act/actor_suborders.h"
#include "battle/act/effect_suborders.h"
#include "battle/act/value_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/logic/actions/action.h"
#include "battle/support/spawned_units.h"
#include "battle/turn/use_fixture.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {

namespace result_presentation_test {

// Checks what becomes of an action order when a use replaces one unit with new ones. The divide
// fixture installs a spawner link that builds enemies through the unit fixture, and the presenting
// functions add the new units as targets behind the replaced one, which stays at index 0. Tests
// compare the order's targets and suborders with the spawned_units list and with the units found
// by serial in system_. The link and the list outlast a test, so TearDown resets both before the
// base fixture is taken down.
TEST(divided_hp, each_part_starts_with_half_rounded_up_and_at_least_one)
{
    struct row_t {
        double hp;
        double each;
    };
    // Half of 5 is 2.5 and becomes 3, half of 0.4 is 0.2 and ends at the minimum of 1, and half of
    // 4 is exactly 2. The results are whole numbers, so an exact comparison holds.
    for (const row_t& row : {row_t{5.0, 3.0}, row_t{0.4, 1.0}, row_t{1.0, 1.0}, row_t{4.0, 2.0}, row_t{200.0, 100.0}})
        EXPECT_EQ(logic::divided_hp(row.hp), row.each) << row.hp;
}

TEST(replacement_by_size, only_units_larger_than_one_cell_shake_and_a_splits_sound_grows_from_three_quarters)
{
    struct row_t {
        std::int32_t size;
        double strength;
        float volume;
    };
    // Strength grows by 0.5 for each cell of side length beyond the first and stops at 1.0, so
    // sizes 3 and 6 give the same. Volume is 0.75 plus a quarter of the strength: size 2 gives
    // 0.75 + 0.125 = 0.875.
    for (const row_t& row : {row_t{1, 0.0, 0.75f}, row_t{2, 0.5, 0.875f}, row_t{3, 1.0, 1.0f}, row_t{6, 1.0, 1.0f}}) {
        EXPECT_EQ(logic::replacement_shake(row.size), row.strength) << row.size;
        EXPECT_EQ(logic::split_sound_volume(row.size), row.volume) << row.size;
    }
}

class divide_fixture : public use_fixture {
protected:
    void SetUp() override
    {
        use_fixture::SetUp();
        spawned_units().clear();
        // Takes kind, level and cell from the spawn request. The facing is set afterwards because
        // it is not among the values passed to make_enemy. The lambda captures `this`, so the link
        // must not stay set beyond the fixture's life.
        logic::replacement_spawner_link().set([this](const logic::replacement_spawn_t& spawn) {
            std::shared_ptr<unit::enemy_unit_t> part = make_enemy(spawn.kind->id, spawn.level, 0x0100, spawn.cell);
            part->dir = spawn.facing;
            return std::static_pointer_cast<unit::unit_t>(part);
        });
    }
    void TearDown() override
    {
        logic::replacement_spawner_link().set(nullptr);
        spawned_units().clear();
        use_fixture::TearDown();
    }

    // Counts by dynamic_cast, so a suborder of a type derived from Order is counted as well.
    template <class Order>
    std::size_t count_of(const act::action_t& order)
    {
        return static_cast<std::size_t>(std::count_if(order.suborders.begin(), order.suborders.end(), [](const auto& s) {
            return dynamic_cast<const Order*>(s.get()) != nullptr;
        }));
    }

    // The order's one shake and one sound, with their strength, name and volume.
    void expect_shake_and_sound(const act::action_t& order, double amplitude, std::u16string_view name, float volume)
    {
        // A failed ASSERT leaves this helper but not the calling test. Once both counts are known
        // to be one, the loop below checks exactly one shake and one sound, wherever they stand
        // among the suborders.
        ASSERT_EQ(count_of<act::shake_so>(order), 1u);
        ASSERT_EQ(count_of<act::sound_so>(order), 1u);
        for (const auto& suborder : order.suborders) {
            if (const auto* shake = dynamic_cast<const act::shake_so*>(suborder.get())) {
                EXPECT_EQ(shake->amplitude, amplitude);
            }
            if (const auto* sound = dynamic_cast<const act::sound_so*>(suborder.get())) {
                EXPECT_EQ(sound->sound.view(), name);
                EXPECT_EQ(sound->volume, volume);
            }
        }
    }
};

TEST_F(divide_fixture, a_unit_of_five_hp_divides_into_parts_of_three_and_a_big_part_shakes)
{
    goblin->set_stored_hp(5.0, false);
    act::action_t order;
    // Marks the replaced unit as hit, so the loop below can see that the new subjects carry the
    // same state.
    logic::hit_state(*logic::append_subject(order, *goblin)) = logic::kHit;
    // The ogre is two cells a side, which gives the shake strength of 0.5 expected below. For a
    // divide the size of the new parts counts, since the goblin being divided fills a single cell.
    logic::present_divide(order, 0, *goblin, {find_unitinf(kGoblin), find_unitinf(kOgre)});
    ASSERT_EQ(order.targets.size(), 3u);
    EXPECT_EQ(order.targets[0].down_mark, act::kVanishMark);
    for (std::size_t i = 1; i < 3; ++i) {
        // A target stores its unit's serial as a signed number, so it is cast back before the
        // lookup.
        const std::shared_ptr<unit::unit_t> part = system_.find_unit(static_cast<serial_t>(order.targets[i].unit));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->stored_hp(), 3.0);
        EXPECT_EQ(logic::hit_state(order.targets[i]), logic::kHit);
    }
    EXPECT_EQ(goblin->position(), (stratum::horizontal_t{8, 2})) << "the divided unit's area comes back";
    // A divide's sound plays at full volume here, whereas the split of a unit two cells a side
    // plays at 0.875.
    expect_shake_and_sound(order, 0.5, u"sc165", 1.0f);
}

TEST_F(divide_fixture, small_parts_neither_shake_nor_sound_and_a_tiny_hp_gives_one_each)
{
    goblin->set_stored_hp(0.4, false);
    act::action_t order;
    logic::append_subject(order, *goblin);
    // Two parts of one cell have a shake strength of 0, and then the sound is left out along with
    // the shake.
    logic::present_divide(order, 0, *goblin, {find_unitinf(kGoblin), find_unitinf(kGoblin)});
    ASSERT_EQ(order.targets.size(), 3u);
    EXPECT_EQ(system_.find_unit(static_cast<serial_t>(order.targets[1].unit))->stored_hp(), 1.0);
    EXPECT_EQ(count_of<act::shake_so>(order), 0u);
    EXPECT_EQ(count_of<act::sound_so>(order), 0u);
}

TEST_F(divide_fixture, nothing_spawned_leaves_the_subject_and_the_orders_alone)
{
    // Removes the link SetUp installed, so no part can be created. The replaced unit must then not
    // get the vanish mark, or it would disappear with nothing in its place.
    logic::replacement_spawner_link().set(nullptr);
    act::action_t order;
    logic::append_subject(order, *goblin);
    logic::present_divide(order, 0, *goblin, {find_unitinf(kGoblin)});
    EXPECT_EQ(order.targets.size(), 1u);
    EXPECT_EQ(order.targets[0].down_mark, 0);
    EXPECT_TRUE(order.suborders.empty());
}

TEST_F(divide_fixture, new_units_take_the_replaced_units_passives_show_their_marks_and_count_as_spawned)
{
    using present_t = std::function<void(act::action_t&, unit::unit_t&)>;
    // Wraps the three functions, whose last arguments differ, in one signature, so the same checks
    // run for a transform into one unit and for a divide and a split into two.
    const std::pair<const char*, present_t> replacements[] = {
        {"transform", [](act::action_t& order, unit::unit_t& target) {
             logic::present_transform(order, 0, target, *find_unitinf(kGoblin));
         }},
        {"divide", [](act::action_t& order, unit::unit_t& target) {
             logic::present_divide(order, 0, target, {find_unitinf(kGoblin), find_unitinf(kGoblin)});
         }},
        {"split", [](act::action_t& order, unit::unit_t& target) {
             unit::reaction_record_t request;
             request.rows = {find_unitinf(kGoblin), find_unitinf(kGoblin)};
             logic::present_split(order, 0, target, request);
         }},
    };
    for (const bool with_passives : {true, false})
        for (const auto& [name, present] : replacements) {
            SCOPED_TRACE(testing::Message() << name << (with_passives ? " with passives" : " without"));
            // The list still holds the units of the round before, which would spoil the comparison
            // with this round's subjects.
            spawned_units().clear();
            std::shared_ptr<unit::enemy_unit_t> target = enemy_at({6, 5});
            if (with_passives)
                grant(*target, kHalfCounter);
            act::action_t order;
            logic::append_subject(order, *target);
            present(order, *target);
            ASSERT_GE(order.targets.size(), 2u);
            std::vector<std::int32_t> marked;
            for (const auto& suborder : order.suborders)
                if (const auto* marks = dynamic_cast<const act::actor_condition_so*>(suborder.get()))
                    marked.push_back(marks->unit);
            std::vector<std::int32_t> spawned;
            for (const std::shared_ptr<unit::unit_t>& unit : spawned_units()) {
                spawned.push_back(static_cast<std::int32_t>(unit->serial));
                EXPECT_EQ(unit::entry_sources(*unit), unit::entry_sources(*target));
                // Passive 90 comes with the kHalfCounter grant, so the new units have it exactly
                // in the rounds where the target was given it.
                EXPECT_EQ(unit->has_passive(90), with_passives);
            }
            std::vector<std::int32_t> subjects;
            for (std::size_t i = 1; i < order.targets.size(); ++i)
                subjects.push_back(order.targets[i].unit);
            // Comparing whole vectors also fixes the order: units enter the spawned list in the
            // same order as they become targets.
            EXPECT_EQ(spawned, subjects);
            // Without passives the order has no condition suborder at all, not one with nothing to
            // show.
            EXPECT_EQ(marked, with_passives ? subjects : std::vector<std::int32_t>{});
            // The next round puts its target on {6, 5} again, so both the new units and the
            // replaced one have to leave the floor first.
            for (const std::int32_t serial : subjects)
                system_.remove_unit(static_cast<serial_t>(serial));
            system_.remove_unit(target->serial);
        }
}

class split_fixture : public divide_fixture {
protected:
    // The ogre, two cells a side, split into two goblins as seen from a user standing at `user`.
    std::unique_ptr<act::action_t> split_ogre(stratum::horizontal_t user, double ratio, const info::passiveinf_t* entry)
    {
        // Each call creates a new ogre on the same cells and keeps it in the member for later
        // checks. A test that splits more than once removes the parts and the ogre between calls.
        ogre = make_enemy(kOgre, 1, 0x0100, {5, 5});
        auto order = std::make_unique<act::action_t>();
        // The user's area is a single cell, written as its corner and the corner one further on
        // both axes.
        order->user.cells = {user, {user.x + 1, user.z + 1}};
        logic::append_subject(*order, *ogre);
        unit::reaction_record_t request;
        request.rows = {find_unitinf(kGoblin), find_unitinf(kGoblin)};
        request.ratio = ratio;
        request.entry = entry;
        logic::present_split(*order, 0, *ogre, request);
        return order;
    }

    // Index 0 is the split unit itself, so the parts start at 1.
    std::shared_ptr<unit::unit_t> part(const act::action_t& order, std::size_t index)
    {
        return system_.find_unit(static_cast<serial_t>(order.targets.at(index).unit));
    }

    std::shared_ptr<unit::enemy_unit_t> ogre;
};

TEST_F(split_fixture, the_first_part_takes_the_footprint_cell_nearest_the_user)
{
    struct row_t {
        stratum::horizontal_t user;
        stratum::horizontal_t first;
    };
    // The ogre covers {5, 5} to {6, 6}, and each axis is decided by itself. A user at {9, 2} is
    // nearer to x = 6 and to z = 5, so the first part stands on {6, 5}.
    for (const row_t& row : {row_t{{2, 2}, {5, 5}}, row_t{{9, 9}, {6, 6}}, row_t{{9, 2}, {6, 5}}, row_t{{2, 9}, {5, 6}}}) {
        SCOPED_TRACE(testing::Message() << row.user.x << "," << row.user.z);
        const std::unique_ptr<act::action_t> split = split_ogre(row.user, 1.0, nullptr);
        const act::action_t& order = *split;
        ASSERT_EQ(order.targets.size(), 3u);
        EXPECT_EQ(part(order, 1)->position(), row.first);
        EXPECT_EQ(ogre->position(), (stratum::horizontal_t{5, 5})) << "the split unit's area comes back";
        for (std::size_t i = 1; i < order.targets.size(); ++i)
            system_.remove_unit(static_cast<serial_t>(order.targets[i].unit));
        system_.remove_unit(ogre->serial);
    }
}

TEST_F(split_fixture, a_big_split_vanishes_shakes_and_plays_the_entrys_sound_without_hp_gauges)
{
    // The last argument is the sound number, and 7 turns into the name sc007 expected below.
    const info::passiveinf_t entry = passive_row(0x24000099, 49, kGoblin, 7);
    const std::unique_ptr<act::action_t> split = split_ogre({2, 2}, 0.25, &entry);
    const act::action_t& order = *split;
    ASSERT_EQ(order.targets.size(), 3u);
    EXPECT_EQ(order.targets[0].down_mark, act::kVanishMark);
    // A split part gets the ratio of its own maximum, here a quarter, while a divided part starts
    // from half of the old unit's stored HP.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(part(order, i)->stored_hp(), part(order, i)->max_hp() * 0.25);
    EXPECT_EQ(count_of<act::show_hp_t>(order), 0u);
    EXPECT_EQ(count_of<act::erase_actors_t>(order), 1u);
    // For a split the size of the replaced unit counts: the goblins fill one cell each and would
    // not shake, but the ogre's side of two gives 0.5 and 0.875.
    expect_shake_and_sound(order, 0.5, u"sc007", 0.875f);
}

TEST_F(split_fixture, a_ratio_of_one_keeps_the_spawned_hp_and_an_entry_without_a_sound_is_silent)
{
    // Two different sound values mean silence, 0 and the lowest 32-bit number.
    for (const std::int32_t sound : {0, static_cast<std::int32_t>(0x80000000u)}) {
        SCOPED_TRACE(sound);
        const info::passiveinf_t entry = passive_row(0x24000099, 49, kGoblin, sound);
        const std::unique_ptr<act::action_t> split = split_ogre({2, 2}, 1.0, &entry);
        const act::action_t& order = *split;
        ASSERT_EQ(order.targets.size(), 3u);
        EXPECT_EQ(part(order, 1)->stored_hp(), part(order, 1)->max_hp());
        EXPECT_EQ(count_of<act::sound_so>(order), 0u);
        for (std::size_t i = 1; i < order.targets.size(); ++i)
            system_.remove_unit(static_cast<serial_t>(order.targets[i].unit));
        system_.remove_unit(ogre->serial);
    }
}

TEST_F(split_fixture, a_busy_actor_is_shown_again_by_the_order_and_an_idle_one_is_not)
{
    for (const bool busy : {true, false}) {
        SCOPED_TRACE(busy);
        // The answer is the same for whatever serial is asked about. The link belongs to system_,
        // so it is taken out again after the loop.
        system_.actors.is_actor_busy.set([busy](serial_t) { return busy; });
        const std::unique_ptr<act::action_t> split = split_ogre({2, 2}, 1.0, nullptr);
        const act::action_t& order = *split;
        EXPECT_EQ(count_of<act::shows_so<3>>(order), busy ? 1u : 0u);
        for (std::size_t i = 1; i < order.targets.size(); ++i)
            system_.remove_unit(static_cast<serial_t>(order.targets[i].unit));
        system_.remove_unit(ogre->serial);
    }
    system_.actors.is_actor_busy.set(nullptr);
}

TEST_F(split_fixture, a_split_with_nothing_spawned_leaves_the_subject_and_the_orders_alone)
{
    logic::replacement_spawner_link().set(nullptr);
    const std::unique_ptr<act::action_t> split = split_ogre({2, 2}, 0.5, nullptr);
    const act::action_t& order = *split;
    EXPECT_EQ(order.targets.size(), 1u);
    EXPECT_EQ(order.targets[0].down_mark, 0);
    EXPECT_TRUE(order.suborders.empty());
    // The ogre still stands on its own cells even though no part was created.
    EXPECT_EQ(ogre->position(), (stratum::horizontal_t{5, 5}));
}

}  // namespace result_presentation_test

}  // namespace rothmel::battle::test
