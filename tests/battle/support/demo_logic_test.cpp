// The demo's boss under its skill filter rules and its reservation skill, its deliverables and
// the floor records, over the demo's built tables (the demo_data target).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

#include "battle/demo_battle_fixture.h"
#include "battle/support/driver_lookups.h"
#include "battle/support/reservations.h"
#include "battle/support/skill_filters.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit_init.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

namespace demo_logic_test {

// The boss's skill whose row has kind 89. The first test uses that row to leave a reservation
// behind.
constexpr std::int32_t kDepartureSkill = 0x0300000a;

class demo_logic_fixture : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        // The ids run from 0x03000001 for index 0 to 0x03000009 for index 8, so the expected lists
        // below can name skills directly. The base SetUp has to run before this.
        for (std::size_t i = 0; i < entries_.size(); ++i)
            entries_[i].id = 0x03000001 + static_cast<std::int32_t>(i);
    }

    // Builds a level 10 demo boss on cell (3, 3) and registers it with system_. The sides mask is
    // the one thing the tests vary: 0x0100 gives the ordinary boss and 0x0200 the one that obeys
    // the further rows.
    std::shared_ptr<unit::enemy_unit_t> boss(std::uint32_t sides)
    {
        unit::unit_init_t init =
            unit::make_unit_init(system_, find_unitinf(kDemoBoss), {3, 3}, 0, sides, {1, 2, 3, 4}, nullptr);
        // The level has to be set before construction, because the unit is built from init.
        init.initial_level = 10;
        auto unit = std::make_shared<unit::enemy_unit_t>(init);
        system_.add_unit(unit);
        return unit;
    }

    // Offers all nine entries to the passive filter and returns the ids that survive, in list
    // order. The expected vectors are compared element by element, so a filter that reordered the
    // candidates would fail as well.
    std::vector<std::int32_t> kept_by(unit::unit_t& unit)
    {
        skill_candidates_t list;
        // The loop variable must stay a reference. Each candidate stores the entry's address, and
        // a copy would leave pointers to a dead local.
        for (const masterinf_entry_t& entry : entries_)
            list.push_back({&entry, 0, 0});
        filter_skills_by_passives(unit, list);
        std::vector<std::int32_t> ids;
        for (const skill_candidate_t& candidate : list)
            ids.push_back(candidate.skill_id());
        return ids;
    }

    system_t system_;
    // Holds the entries that the candidates in kept_by point at, so it has to outlive each list
    // built there.
    std::array<masterinf_entry_t, 9> entries_{};
};

TEST_F(demo_logic_fixture, the_boss_obeys_its_five_filter_rows_an_ordinary_one_only_the_first)
{
    // Of the nine ids only 0x03000005 is missing, which is the effect of the first filter row
    // alone.
    auto ordinary = boss(0x0100);
    EXPECT_EQ(kept_by(*ordinary), (std::vector<std::int32_t>{0x03000001, 0x03000002, 0x03000003, 0x03000004,
                                                             0x03000006, 0x03000007, 0x03000008, 0x03000009}));

    // The same boss with sides 0x0200 loses 0x03000007 and 0x03000008 on top of 0x03000005, before
    // any reservation or passive entry exists.
    auto mark = boss(0x0200);
    // Full HP is outside its band for 0x03000008; 0x03000007 is forced off; 0x03000005 waits for
    // an entry of kind 1.
    EXPECT_EQ(kept_by(*mark), (std::vector<std::int32_t>{0x03000001, 0x03000002, 0x03000003, 0x03000004,
                                                         0x03000006, 0x03000009}));

    // Its departure skill leaves a reservation, which closes 0x03000009; an entry of kind 157
    // closes 0x03000004; the weakening entry (kind 1) opens 0x03000005.
    act::action_t action;
    const info::skillinf_t* departure = find_skillinf(kDepartureSkill);
    ASSERT_NE(departure, nullptr);
    EXPECT_EQ(departure->kind, 89);
    // Leaves the reservation in the dungeon instance's reserves and not in the boss. The next
    // check therefore reads it from there, and the later filter call sees it without being handed
    // anything.
    reserve_before_compute(kDepartureReservation, *departure, system_, *mark, action);
    // Reads the first reservation in the container, which is the departure's as long as nothing
    // was reserved earlier in the test.
    EXPECT_EQ(reservation_remaining(*dung2_instance().reserves.begin()->second), 5);
    add_passive_entry(mark->entries_for_update(), 0x04000003, 1, 3.0);
    add_passive_entry(mark->entries_for_update(), 0x04000001, 1, 3.0);
    // At 40 percent of its maximum HP the boss is inside the band of 0x03000008, so that skill
    // comes back.
    mark->set_stored_hp(mark->max_hp() * 0.4, false);
    // Against the previous list, 0x03000004 and 0x03000009 are gone and 0x03000005 and 0x03000008
    // are new. 0x03000007 stays forced off whatever the boss's state.
    EXPECT_EQ(kept_by(*mark), (std::vector<std::int32_t>{0x03000001, 0x03000002, 0x03000003, 0x03000005,
                                                         0x03000006, 0x03000008}));
}

TEST_F(demo_logic_fixture, skill_rows_carry_their_probabilities_and_flags)
{
    // Each row is checked for null before its fields are read, so a missing id ends the test with
    // a failure and not a crash.
    const info::skillinf_t* condition = find_skillinf(0x03000002);
    ASSERT_NE(condition, nullptr);
    EXPECT_FLOAT_EQ(condition->probability, 0.75f);
    const info::skillinf_t* area = find_skillinf(0x03000008);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->flags_84, 0x20);
    const info::skillinf_t* flagged = find_skillinf(0x03000009);
    ASSERT_NE(flagged, nullptr);
    EXPECT_EQ(flagged->flags, 0x40);
    // 0xA0 is 0x80 plus 0x20, so this row carries the area row's 0x20 bit and one more. The word
    // flags_84 is separate from flags, which holds 0x40 here.
    EXPECT_EQ(flagged->flags_84, 0xA0);
    // The three reservation skills may have any kind from 87 to 89. The id is streamed into the
    // null check because the loop would otherwise not tell which row was missing.
    for (const std::int32_t id : {0x0300000b, 0x0300000c, 0x0300000e}) {
        const info::skillinf_t* reserve = find_skillinf(id);
        ASSERT_NE(reserve, nullptr) << id;
        EXPECT_TRUE(reserve->kind >= 87 && reserve->kind <= 89);
    }
}

TEST_F(demo_logic_fixture, the_bosses_deliverables_and_the_floor_records_read_back)
{
    // The built tables are copied into the test's folder under their names without the .dat
    // ending. Both copies must be in place before the lookups below.
    const std::filesystem::path data = demo_stage() / "data";
    folder_.write("btParam", demo_file_bytes(data / "btParam.dat"));
    folder_.write("btFloorBrenmora", demo_file_bytes(data / "btFloorBrenmora.dat"));
    // Clears the parameters before the first case, so the cases do not start from a set that was
    // put in force earlier.
    set_bt_param(nullptr);

    // One query and its answer as pairs of weight and record id. An owner of 0 leaves nothing out,
    // while any other owner drops the pair whose record has that id.
    struct deliverable_case_t {
        const char* name;
        std::int32_t id;
        std::int32_t owner;
        std::vector<std::pair<double, std::int32_t>> expected;
    };
    // The first deck has three entries. Asking for it with owner 0x102 drops (50.0, 0x102) and
    // leaves the weights 50.0 and 25.5 as they were, so the remaining weights are not rescaled.
    const std::vector<deliverable_case_t> deliverables = {
        {"the boss's first deck", kDemoBoss, 0, {{50.0, 0x101}, {50.0, 0x102}, {25.5, 0x103}}},
        {"bit 0x00800000 ignored", kDemoBoss | 0x00800000, 0, {{50.0, 0x101}, {50.0, 0x102}, {25.5, 0x103}}},
        {"an owner's own entries left out", kDemoBoss, 0x102, {{50.0, 0x101}, {25.5, 0x103}}},
        {"a deck of two weights", 0x01000104, 0, {{30.0, 0x101}, {30.0, 0x103}, {10.0, 0x2A000101}}},
        {"no parameters", kDemoHero, 0, {}},
    };
    for (const deliverable_case_t& c : deliverables) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<double, std::int32_t>> read;
        // The lookup yields record pointers. Keeping just the ids lets the expected rows be
        // written as plain numbers.
        for (const auto& [weight, record] : unit::param_deliverables_except(c.id, c.owner))
            read.emplace_back(weight, record->id);
        // Sorting by id makes the comparison independent of the order in which the deck is read.
        // No id repeats within a row, so the sorted order is unambiguous.
        std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(read, c.expected);
    }
    set_bt_param(nullptr);

    // A step in the chain of floors: the record that follows key. Key 0 asks for the first floor.
    struct floor_case_t {
        std::int32_t key;
        std::int32_t next;  // 0: none
    };
    // The boss's floor (type byte 3) comes last.
    for (const floor_case_t c : {floor_case_t{0, 0x24000001}, {0x24000001, 0x24000002}, {0x24000002, 0x24000003},
                                 {0x24000003, 0x24030001}, {0x24030001, 0}}) {
        SCOPED_TRACE(c.key);
        const info::floorinf_t* floor = floor_record_after(c.key);
        // A null result is turned into 0 to match the table, so the last floor, 0x24030001, passes
        // when nothing follows it.
        EXPECT_EQ(floor != nullptr ? floor->id : 0, c.next);
    }
}

}  // namespace demo_logic_test

}  // namespace rothmel::battle::test
