// Forgetting the floor's map: the explored state and the radar start over, every floor object and
// object unit is named for the markers, the traps that may hide again are hidden but for the one
// whose use this is, and a floor that keeps its map refuses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/actions/floor_actions_fixture.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/actions/map_forgetting.h"
#include "battle/unit/lower.h"
#include "dungeon/floor.h"

namespace rothmel::battle::test {

namespace map_forgetting_test {

// Runs the map-forgetting skill on a small floor and checks both the state it resets and the
// suborders it puts into the order. Each test first sets up something to forget, such as explored
// cells, seen marks or traps, then compares the system after the use. Explored map, cell marks,
// marker masks and the list of lowers all live in the shared system_, so tests that loop over
// cases set them up again or clear them each round. The last test covers the uses that must leave
// all of it alone.
constexpr std::int32_t kForgetMap = 0x220000f0;
constexpr std::int32_t kHidingTrap = 0x210002f0;   // byte 0x47 bit 0: may be hidden again
constexpr std::int32_t kLastingTrap = 0x210002f1;  // stays in sight once found
constexpr std::int32_t kMapKeptEvent = 14;
constexpr std::int32_t kMarkRevealed = 0x04;

// Holds the two trap records as members because a placed trap is given only the address of its
// record. They differ in the bit at byte 0x47, which SetUp sets on the hiding one alone.
class map_forgetting : public floor_actions_fixture {
protected:
    void SetUp() override
    {
        floor_actions_fixture::SetUp();
        use_skill_rows({effect_row(kForgetMap, 27)});
        fields::write_at<std::uint8_t>(hiding_record_, 0x47, 0x01);
    }

    void write_tables() override
    {
        std::vector<info::unitinf_t> rows = unit_rows();
        // The crate carries the object flag, which is what makes it count as an object unit in the
        // marker test.
        rows.push_back(unit_record(kCrate, 0, 10.0f, unit::kFlagObject));
        folder_.write("btUnit", rothmel::test::fld1_of(rows));
        tables::btUnit.invalidate();
    }

    // Places a trap in the system's lowers under a new serial. The caller shares ownership, so it
    // can still read the trap's state after the use and find its serial for the cleanup.
    std::shared_ptr<unit::ltrap_t> trap_at(stratum::horizontal_t cell, const info::unitinf_t& record)
    {
        auto trap = std::make_shared<unit::ltrap_t>(
            unit::object_init_t{&system_, system_.take_serial(), &record, cell.x, cell.z}, unit::trap_state_t{});
        system_.lowers.add(trap);
        return trap;
    }

    std::int32_t marks_at(stratum::horizontal_t p) const
    {
        return system_.floor()->cell(stratum::to_grid_no(p)).marks;
    }

    // Gives the serials of the traps that the order puts out of sight, in suborder order, and
    // checks on the way that each is unlit and makes no sound.
    static std::vector<std::int32_t> hidden_again(const act::action_t& order)
    {
        std::vector<std::int32_t> units;
        for (const act::ignite_actor_t* ignite : suborders_of_class<act::ignite_actor_t>(order)) {
            EXPECT_FALSE(ignite->lit);
            EXPECT_FALSE(ignite->with_sound);
            units.push_back(ignite->unit);
        }
        return units;
    }

    info::unitinf_t hiding_record_ = unit_record(kHidingTrap, 3, 0.0f, 0);
    info::unitinf_t lasting_record_ = unit_record(kLastingTrap, 3, 0.0f, 0);
};

TEST_F(map_forgetting, the_explored_map_and_the_radar_start_over)
{
    // 0xC3 has bits 0, 1, 6 and 7 set; the use clears the lower two and leaves 0xC0.
    system_.explored_map.flags = 0xC3;
    system_.explored_map.cells = {26, 27, 28};
    system_.explored_map.map_known = 1;
    // The option byte goes from 0x1F to 0x10: its four low bits are cleared and bit 4 survives.
    dungeon_instance().for_update().words[49] = 0x1F;
    system_.floor_holder.floor->mark_seen({2, 2}, 1);
    // Makes sure there is a mark to lose; without it the later check for 0 could pass on a cell
    // that was never marked.
    ASSERT_NE(marks_at({2, 2}), 0);
    const auto run = use_skill(kForgetMap, *hero, {});
    EXPECT_EQ(system_.explored_map.flags, 0xC0) << "the two lasting flags stay";
    EXPECT_TRUE(system_.explored_map.cells.empty());
    EXPECT_EQ(system_.explored_map.map_known, 0);
    EXPECT_EQ(floor_option_byte(dungeon_instance().get()), 0x10) << "what the floor's options showed is taken back";
    EXPECT_EQ(marks_at({2, 2}), 0);
    EXPECT_EQ(kind4_lines(run->order), std::vector<std::u16string>{u"Map forgotten"});
    EXPECT_EQ(logic::outcome(run->order), 2);
    const auto detect = suborders_of_class<act::update_detect_so>(run->order);
    ASSERT_EQ(detect.size(), 1u) << "no floor object and no object unit: the marker value alone";
    EXPECT_TRUE(suborders_of_class<act::reset_marker_t>(run->order).empty());
}

TEST_F(map_forgetting, a_detection_of_the_whole_map_keeps_every_cell_marked)
{
    system_.marker_masks.fixed[0] = 0x01;
    // The fixed mask is only one input, so the combined masks are rebuilt before the use.
    system_.marker_masks.recombine();
    system_.floor_holder.floor->mark_seen({2, 2}, 1);
    use_skill(kForgetMap, *hero, {});
    for (std::int32_t z = 0; z < kFloorHeight; ++z)
        for (std::int32_t x = 0; x < kFloorWidth; ++x)
            ASSERT_EQ(marks_at({x, z}), kMarkRevealed) << x << "," << z;
}

// A trap is spared when the use comes from it, whether the use names it as origin or it merely
// lies under the user of a trap's use.
struct hiding_case_t {
    std::string name;
    bool from_trap;          // a trap's use (its power from a fixed record)
    bool origin_is_trap;     // the use names the trap under the user as its origin
    bool under_user_hidden;  // the hiding trap under the user
};

TEST_F(map_forgetting, traps_are_hidden_again_but_for_the_one_whose_use_this_is)
{
    const std::vector<hiding_case_t> cases = {
        {"an ordinary use hides every trap that may hide", false, false, true},
        {"a trap's use keeps the trap under its user", true, false, false},
        {"a use from a trap keeps that trap", true, true, false},
    };
    for (const hiding_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto under_user = trap_at(hero->position(), hiding_record_);
        const auto elsewhere = trap_at({5, 6}, hiding_record_);
        const auto lasting = trap_at({6, 6}, lasting_record_);
        // The use is prepared first and run later, so that the stats record and the origin can be
        // set in between.
        std::unique_ptr<skill_use_run_t> run = prepare_use(kForgetMap, *hero, {});
        // The fixed stats record is what marks the use as a trap's; the second case sets no
        // origin, so the spared trap has to be found by the user's position.
        if (c.from_trap)
            run->skill_use->stats_record = &trap_stats_;
        if (c.origin_is_trap)
            run->skill_use->origin = under_user;
        run_prepared(*run);
        EXPECT_EQ(under_user->state.ext, c.under_user_hidden);
        EXPECT_TRUE(elsewhere->state.ext);
        EXPECT_FALSE(lasting->state.ext);
        // Hidden traps are expected in the order they were placed: two serials for the ordinary
        // use, only the one elsewhere for the other two cases.
        std::vector<std::int32_t> expected;
        if (c.under_user_hidden)
            expected.push_back(static_cast<std::int32_t>(under_user->serial));
        expected.push_back(static_cast<std::int32_t>(elsewhere->serial));
        EXPECT_EQ(hidden_again(run->order), expected);
        const auto markers = suborders_of_class<act::reset_marker_t>(run->order);
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_TRUE(markers[0]->reset);
        // The markers name all three traps in every case, including the lasting one and the one
        // that was spared: being named does not depend on being hidden.
        EXPECT_EQ(markers[0]->units, (std::set<std::int32_t>{static_cast<std::int32_t>(under_user->serial),
                                                             static_cast<std::int32_t>(elsewhere->serial),
                                                             static_cast<std::int32_t>(lasting->serial)}));
        EXPECT_EQ(run->order.user.voice_kinds,
                  c.from_trap ? std::vector<std::int32_t>{logic::kTrapUseEvent} : std::vector<std::int32_t>{});
        // The system outlives the round, so traps left behind would show up in the next case's
        // marker set.
        for (const auto& trap : {under_user, elsewhere, lasting})
            system_.lowers.erase_entries_with_key(trap->serial);
    }
}

TEST_F(map_forgetting, object_units_are_named_for_the_markers)
{
    const auto crate = make_enemy(kCrate, 1, 0x0100, {9, 3});
    const auto run = use_skill(kForgetMap, *hero, {});
    const auto markers = suborders_of_class<act::reset_marker_t>(run->order);
    ASSERT_EQ(markers.size(), 1u);
    // The exact set also shows that ordinary units on the floor, such as the hero who uses the
    // skill, are not named.
    EXPECT_EQ(markers[0]->units, std::set<std::int32_t>{static_cast<std::int32_t>(crate->serial)});
}

// Bit 0 of floor_settings makes the floor keep its map. touches_targets is read only when
// from_trap is true, so it has no effect in the goblin's case.
struct refusal_case_t {
    std::string name;
    std::uint8_t floor_settings;
    unit::unit_t* user;
    bool from_trap;
    bool touches_targets;
    std::vector<std::int32_t> events;
};

TEST_F(map_forgetting, a_floor_that_keeps_its_map_and_a_trap_that_touches_nothing_change_nothing)
{
    const std::vector<refusal_case_t> cases = {
        {"a kept map refuses the player's trap and says so", 0x01, hero.get(), true, true, {kMapKeptEvent}},
        {"a kept map refuses an enemy's use silently", 0x01, goblin.get(), false, true, {}},
        {"a trap's use that touches nothing", 0x00, hero.get(), true, false, {}},
    };
    for (const refusal_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings, cells and the seen mark are written anew each round, so no case depends on the
        // one before.
        system_.explored_map.floor_settings = c.floor_settings;
        system_.explored_map.cells = {26};
        system_.floor_holder.floor->mark_seen({2, 2}, 0);
        const auto run = c.from_trap ? use_skill_from_trap(kForgetMap, *c.user, {}, c.touches_targets)
                                     : use_skill(kForgetMap, *c.user, {});
        EXPECT_EQ(system_.explored_map.cells, std::vector<std::int32_t>{26});
        EXPECT_NE(marks_at({2, 2}), 0);
        EXPECT_TRUE(run->order.suborders.empty());
        // The third case expects no event at all: a trap's use that touches nothing does not even
        // report the trap event that a working one adds.
        EXPECT_EQ(run->order.user.voice_kinds, c.events);
    }
}

}  // namespace map_forgetting_test

}  // namespace rothmel::battle::test
