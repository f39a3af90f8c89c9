// Companions coming and going: the successor of a companion that left (drawn on its own step of
// the companion stream, entering at the leaving cell under the successor's condition), the
// pending request the turn step takes out, and the companions sent away inside a use.
#include "battle/logic/actions/valet_entries.h"
#include "battle/logic/actions/valet_leaves.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/random.h"
#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/act/value_orders.h"
#include "battle/actions/system_ops_fixture.h"
#include "battle/actions/valet_fixture.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::test {

namespace valet_entries_test {

// The field dir is left at its default. The source is the id that selects the list of successors,
// while kind names the companion that left.
successor_request_t leaving(std::int32_t source, stratum::horizontal_t cell)
{
    successor_request_t request;
    request.x = cell.x;
    request.z = cell.z;
    request.level = 7;
    request.best_level = 7;
    request.exp = 700;
    request.kind = kCompanion;
    request.source_id = source;
    return request;
}

// The binary search relies on entry_sources returning its ids in ascending order; on an unsorted
// list it could miss a condition that is there.
bool carries(unit::unit_t& unit, std::int32_t condition)
{
    const std::vector<std::int32_t> ids = unit::entry_sources(unit);
    return std::ranges::binary_search(ids, condition);
}

// The unchanged seed word shows that the stream is not touched when there is no candidate to
// choose from, so an empty choice cannot shift later draws.
TEST_F(valet_fixture, a_list_of_only_the_leaving_kind_brings_nobody_and_leaves_the_stream_alone)
{
    const std::uint32_t word = seed_word(seed_role_t::valets);
    act::order_list_t orders;
    EXPECT_EQ(logic::enter_successor_valet(system_, orders, leaving(kOwnKindOnly, {2, 3}), nullptr), nullptr);
    EXPECT_TRUE(orders.empty());
    EXPECT_TRUE(ops_.valet_spawns.empty());
    EXPECT_EQ(seed_word(seed_role_t::valets), word);
}

TEST_F(valet_fixture, each_successor_draw_advances_the_stream_by_exactly_one_step)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A second generator is seeded from the stream's current word and advanced once; its state
        // must match the word after the call. The word is read anew each round, as the previous
        // draw has moved it on.
        xorshift32_t expected(seed_word(seed_role_t::valets));
        expected();
        act::order_list_t orders;
        logic::enter_successor_valet(system_, orders, leaving(kTwoSuccessors, {2, 3}), nullptr);
        EXPECT_EQ(seed_word(seed_role_t::valets), expected.x);
    }
}

TEST_F(valet_fixture, a_successor_enters_at_the_leaving_cell_under_the_condition_it_loses_on_leaving)
{
    act::order_list_t orders;
    const auto valet = logic::enter_successor_valet(system_, orders, leaving(kOneSuccessor, {2, 3}), nullptr);
    ASSERT_NE(valet, nullptr);
    EXPECT_EQ(valet->record->id, kSecondCompanion);
    EXPECT_EQ(valet->position(), (stratum::horizontal_t{2, 3}));
    EXPECT_EQ(ops_.valet_spawns.at(0).source_id, kOneSuccessor);
    EXPECT_TRUE(dvalet_section().contains(kSecondCompanion));
    EXPECT_TRUE(carries(*valet, kSuccessorCondition));
    EXPECT_EQ(valet->ai().entry_flags, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(valet->ai().called, 1);
    // The sequence is fixed: discard, effect 35, cockpit entry, log line. The size is asserted
    // first because the checks below index the list directly.
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_NE(dynamic_cast<act::discard_t*>(orders[0].get()), nullptr);
    const auto* effect = dynamic_cast<act::singly_od*>(orders[1].get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->id, 35);
    const auto* cockpit = dynamic_cast<act::add_valet_cockpit_t*>(orders[2].get());
    ASSERT_NE(cockpit, nullptr);
    EXPECT_EQ(cockpit->actor_id, kSecondCompanion);
    const auto* line = dynamic_cast<act::log_t*>(orders[3].get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u16string(line->text.view()).substr(0, 4), u"#243");
    EXPECT_NE(std::u16string(line->text.view()).find(u"Imp"), std::u16string::npos) << "it names the leaving kind";

    act::order_list_t gone;
    // The local handle keeps the companion alive after it has left system_.units, so its
    // conditions and serial can still be read. Leaving must take back the condition that entering
    // gave it.
    EXPECT_TRUE(logic::valet_leaves(gone, *valet, nullptr));
    EXPECT_FALSE(carries(*valet, kSuccessorCondition));
    EXPECT_EQ(ops_.erased, (std::vector<serial_t>{valet->serial}));
    EXPECT_FALSE(system_.units.contains(valet->serial));
}

TEST_F(valet_fixture, the_pending_request_is_taken_out_once)
{
    act::order_list_t orders;
    EXPECT_EQ(logic::enter_pending_successor(system_, orders), nullptr);
    const successor_request_t request = leaving(kOneSuccessor, {2, 3});
    // The request is stored as eight plain integers whose order is its only layout: x, z, dir,
    // level, best level, experience, kind, source. Swapping two would still compile and bring in
    // the wrong successor.
    dungeon_instance().for_update().extra = std::array<std::int32_t, 8>{
        request.x, request.z, request.dir, request.level, request.best_level, request.exp, request.kind, request.source_id};
    EXPECT_NE(logic::enter_pending_successor(system_, orders), nullptr);
    EXPECT_FALSE(dungeon_instance().get().extra.has_value());
    // The same call as two steps before, now null, because taking the request out also emptied the
    // stored value.
    EXPECT_EQ(logic::enter_pending_successor(system_, orders), nullptr);
}

// A hit_state of -1 stands for no target record before the call; other values are written into a
// record made in advance.
struct dismissal_case_t {
    std::string name;
    std::int32_t hit_state;
    bool quiet;
    bool removed;
    std::size_t lines;
};

TEST_F(valet_fixture, companions_sent_away_leave_unless_their_record_was_not_affected)
{
    const std::vector<dismissal_case_t> cases = {
        {"no record yet", -1, false, true, 1},
        {"missed", logic::kMissed, false, true, 1},
        {"quiet", logic::kHit, true, true, 0},
        {"not affected: stays", logic::kNotAffected, false, false, 0},
    };
    for (const dismissal_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        const auto valet = make_valet(kThirdCompanion, {1, 1}, 5);
        act::action_t order;
        if (c.hit_state >= 0)
            logic::hit_state(*logic::append_subject(order, *valet)) = c.hit_state;
        // The null entry in the list must be passed over: one target record is expected
        // afterwards, whether it was made in advance or added by the call.
        logic::dismiss_valets(system_, order, {valet, nullptr}, c.quiet);
        EXPECT_EQ(system_.units.contains(valet->serial), !c.removed);
        EXPECT_EQ(log_lines(order).size(), c.lines);
        ASSERT_EQ(order.targets.size(), 1u);
        EXPECT_EQ(order.targets[0].down_later, c.removed ? logic::kTakenBack : 0);
        // A companion that leaves ends with a hit even if its record said missed before; the one
        // not affected keeps its record and its place.
        if (c.removed) {
            EXPECT_EQ(logic::hit_state(order.targets[0]), logic::kHit);
        }
        // Clears away the companion that stayed, so that the next case starts without it.
        system_.remove_unit(valet->serial);
    }
}

}  // namespace valet_entries_test

}  // namespace rothmel::battle::test
