// The battle driver's support routines: listener dispatch that nests, key-binding scans by
// device, nearest candidates, the state dump's order of floor objects and small lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "battle/support/driver_lookups.h"
#include "battle/support/floor_object_dump_order.h"
#include "battle/support/key_binding_scans.h"
#include "battle/support/listener_registry.h"
#include "battle/support/nearest_candidates.h"
#include "battle/unit/lower.h"
#include "platform/clock.h"
#include "tests/battle/text/battle_text_fixture.h"
#include "tests/battle/unit_fixture.h"

namespace rothmel::battle::test {
namespace {

// Counts how often it was reached, which lets the tests tell a skipped listener from one visited
// twice.
struct counting_listener_t : battle_listener_t {
    int heard = 0;
};

// The downcast is unchecked, so this may be dispatched only to registries whose listeners are all
// counting_listener_t.
int heard_by(battle_listener_t& listener)
{
    return ++static_cast<counting_listener_t&>(listener).heard;
}

TEST(listener_registry_test, a_listener_gone_during_a_nested_dispatch_is_skipped_there_and_erased_by_the_outer)
{
    // The test holds the owning pointers. Resetting one makes its listener gone although the
    // registry still has an entry for it, so registering does not keep a listener alive.
    listener_registry_t registry;
    auto first = std::make_shared<counting_listener_t>();
    auto doomed = std::make_shared<counting_listener_t>();
    auto last = std::make_shared<counting_listener_t>();
    registry.add(first);
    registry.add(doomed);
    registry.add(last);

    std::size_t entries_after_nested = 0;
    bool nested = false;
    // The outer walk reaches first and starts a second walk from inside the callback. The inner
    // walk reaches first and last, then the outer one goes on to last, so each of them hears two
    // calls.
    registry.dispatch([&](battle_listener_t& listener) {
        heard_by(listener);
        if (&listener != first.get() || nested)
            return;
        nested = true;
        // Drops the last owner while the outer walk has not yet reached this entry, so both walks
        // meet an entry with no listener behind it.
        doomed.reset();
        registry.dispatch(heard_by);
        // Read before the outer walk continues. Erasing here would shift entries under the walk
        // that is still running, so the count must still be 3.
        entries_after_nested = registry.entry_count();
    });

    EXPECT_EQ(entries_after_nested, 3u);  // the nested dispatch keeps the gone entry
    EXPECT_EQ(registry.entry_count(), 2u);
    EXPECT_EQ(first->heard, 2);
    EXPECT_EQ(last->heard, 2);
    // Both levels have ended, so the registry must no longer report a dispatch in progress.
    EXPECT_FALSE(registry.dispatching());
}

TEST(listener_registry_test, registering_drops_gone_listeners_from_the_front_only_and_never_while_dispatching)
{
    listener_registry_t registry;
    auto gone_front = std::make_shared<counting_listener_t>();
    auto live = std::make_shared<counting_listener_t>();
    auto gone_behind = std::make_shared<counting_listener_t>();
    registry.add(gone_front);
    registry.add(live);
    registry.add(gone_behind);
    // One gone listener sits at the front and one behind a live listener. The next add removes the
    // first and stops at live, which shields gone_behind.
    gone_front.reset();
    gone_behind.reset();
    auto extra = std::make_shared<counting_listener_t>();
    registry.add(extra);
    EXPECT_EQ(registry.entry_count(), 3u);  // live, gone_behind, extra

    // While the walk is at `extra`, `live` (now the front) goes and a listener is added.
    auto during = std::make_shared<counting_listener_t>();
    std::size_t entries_after_adding = 0;
    // This callback does not count, so the heard values of 1 at the end all come from the final
    // dispatch.
    registry.dispatch([&](battle_listener_t& listener) {
        if (&listener != extra.get())
            return;
        // live was already passed when it goes, so this walk no longer erases its entry. It stays
        // at the front until the next add outside a dispatch.
        live.reset();
        registry.add(during);
        entries_after_adding = registry.entry_count();
    });
    EXPECT_EQ(entries_after_adding, 3u);  // the gone front stays; gone_behind was passed and erased
    EXPECT_EQ(registry.entry_count(), 3u);

    auto outside = std::make_shared<counting_listener_t>();
    // The add drops the gone front and appends one entry, so the count is 3 before and after
    // although the contents differ.
    registry.add(outside);
    EXPECT_EQ(registry.entry_count(), 3u);  // extra, during, outside
    registry.dispatch(heard_by);
    EXPECT_EQ(extra->heard, 1);
    EXPECT_EQ(during->heard, 1);
    EXPECT_EQ(outside->heard, 1);
}

TEST(key_binding_scans_test, an_event_matches_by_its_own_device_only)
{
    // Each binding is a pair of keyboard code and pad code. Bindings 6 and 9 hold the same two
    // codes swapped, so a scan that looked at the wrong half would report the wrong id.
    key_bindings_t bindings;
    bindings.fixed[6] = {0x20, 0x05};
    bindings.fixed[9] = {0x05, 0x20};
    bindings.fixed[14] = {0xF0, 0xF0};
    bindings.fixed[3] = {0x20, 0x20};  // the cursor group is not the command scan's
    // Extra bindings are reported as 100 plus their index: {0x07, 0x20} is 100 and {0x20, 0x07} is
    // 101.
    bindings.extra = {{0x07, 0x20}, {0x20, 0x07}};

    struct scan_case_t {
        const char* name;
        input_event_t event;
        std::vector<std::int32_t> ids;
    };
    // Byte 0xF0 is 240 unsigned and -16 signed, so the event code 0xF0 matches binding 14 for the
    // keyboard and not for the pad. Code 0x120 has the low byte 0x20 and would hit binding 6 if it
    // were cut to a byte.
    const scan_case_t cases[] = {
        {"keyboard code of binding 6 and of extra 101", {kKeyboardDevice, 0x20}, {6, 101}},
        {"pad code equal to binding 6's keyboard code matches pads only", {kPadDevice, 0x20}, {9, 100}},
        {"keyboard byte read unsigned", {kKeyboardDevice, 0xF0}, {14}},
        {"pad byte read signed never matches a high code", {kPadDevice, 0xF0}, {}},
        {"another device matches nothing", {3, 0x20}, {}},
        {"code beyond a byte", {kKeyboardDevice, 0x120}, {}},
    };
    for (const scan_case_t& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<std::int32_t> ids;
        // The return value is false even when ids were found, so a caller has to read the matches
        // from the list.
        EXPECT_FALSE(match_key_bindings(entry.event, bindings, ids));
        EXPECT_EQ(ids, entry.ids);
    }
}

class driver_support_test : public unit_fixture {
protected:
    // Makes a floor item with the next serial, so items made earlier sort earlier when all else is
    // equal. The count and extra arguments are ignored for an individual item, which has no stack
    // data to fill.
    std::shared_ptr<unit::litem_t> lay_item(std::int32_t id, std::uint32_t flags, std::int32_t count, float extra)
    {
        item_t item;
        item.id = id;
        item.info = find_unitinf(id);
        item.flags = flags | item_flags::identified;
        if (!item.individual()) {
            item.stack.count = count;
            item.stack.extra = extra;
        }
        return std::make_shared<unit::litem_t>(
            unit::object_init_t{&system_, system_.take_serial(), find_unitinf(id), 1, 1}, item);
    }
};

TEST_F(driver_support_test, a_candidate_without_coordinates_never_displaces_the_first_and_ties_keep_the_earlier)
{
    // near and twin share a cell, so in the tie case the units' positions cannot decide and the
    // direction must.
    auto near = make_enemy(kGoblin, 1, 0x0100, {4, 3});
    auto lost = make_enemy(kGoblin, 1, 0x0100, {0, 0});
    lost->move_to({stratum::kMissing, stratum::kMissing});
    auto twin = make_enemy(kGoblin, 1, 0x0100, {4, 3});

    const std::vector<direction_candidate_t> lost_first{{2, lost}, {2, near}};
    // The answer is the front entry, lost, although near has coordinates. A missing position
    // cannot be compared as nearer or farther, so the first entry keeps its place.
    EXPECT_EQ(nearest_direction_candidate(lost_first, {3, 3}), std::span(lost_first).begin());
    const std::vector<direction_candidate_t> tie{{0, near}, {2, twin}, {9, twin}};
    // Direction 2 steps to (4, 3), whose centre (4.5, 3.5) is the nearest; 9 takes no step.
    EXPECT_EQ(nearest_direction_candidate(tie, {3, 3}) - std::span(tie).begin(), 1);
    const std::vector<direction_candidate_t> none;
    // An empty list gives its end, which the caller has to test for before using the result.
    EXPECT_EQ(nearest_direction_candidate(none, {3, 3}), std::span(none).end());

    // From (0, 0) the squared distances are 50, 5 and 5. The tie between the last two goes to the
    // earlier one, index 1.
    const std::vector<stratum::horizontal_t> points{{5, 5}, {1, 2}, {2, 1}};
    EXPECT_EQ(nearest_point(points, {0, 0}) - std::span(points).begin(), 1);
}

TEST_F(driver_support_test, the_dump_lists_by_record_then_item_data_with_nan_last_then_serial)
{
    // NaN compares false with every number, so a plain less-than on this field would not give
    // std::sort a consistent order. The dump order has to place NaN explicitly.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    auto herb_nan = lay_item(kHerb, 0, 2, kNaN);
    auto herb_two = lay_item(kHerb, 0, 2, 1.0f);
    auto herb_one = lay_item(kHerb, 0, 1, 5.0f);
    auto dagger = lay_item(kDagger, item_flags::individual, 0, 0.0f);
    auto herb_nan_again = lay_item(kHerb, 0, 2, kNaN);
    auto plain = std::make_shared<unit::lower_t>(unit::object_init_t{&system_, system_.take_serial(), nullptr, 1, 1});

    std::vector<std::shared_ptr<unit::lower_t>> objects{herb_nan_again, herb_nan, dagger, herb_two, nullptr,
                                                         plain,          herb_one};
    // Seven pointers go in and six come out, because the null one is removed. The object without a
    // record leads. The herb with count 1 precedes those with count 2 despite its larger extra,
    // then extra 1.0 precedes NaN, and the two NaN herbs fall back to their serials.
    sort_for_dump(objects);
    const std::vector<std::shared_ptr<unit::lower_t>> expected{plain, dagger, herb_one, herb_two, herb_nan,
                                                               herb_nan_again};
    EXPECT_EQ(objects, expected);
    // Nothing may sort before itself, and std::sort relies on this. NaN data is where a careless
    // comparison would break it.
    EXPECT_FALSE(dump_order_less(*herb_nan, *herb_nan));
}

TEST_F(driver_support_test, small_lookups_and_the_timer)
{
    // The list has to be sorted. The value 200 is above 127, so it also shows that the bytes are
    // compared as unsigned.
    const std::vector<std::uint8_t> sorted{1, 4, 9, 200};
    EXPECT_TRUE(byte_list_contains(200, sorted));
    EXPECT_FALSE(byte_list_contains(5, sorted));

    std::vector<info::floorinf_t> floors;
    for (std::int32_t id : {10, 20, 30}) {
        auto floor = rothmel::test::blank<info::floorinf_t>();
        floor.id = id;
        floors.push_back(floor);
    }
    folder_.write("btFloorBrenmora", rothmel::test::fld1_of(floors));
    ASSERT_NE(floor_record_after(10), nullptr);
    EXPECT_EQ(floor_record_after(10)->id, 20);
    // The key need not exist: 5 finds 10, the smallest id above it. After the last id there is
    // nothing and the result is null.
    EXPECT_EQ(floor_record_after(5)->id, 10);
    EXPECT_EQ(floor_record_after(30), nullptr);

    // The count is looked up under the outer key "2". A single string counts as 1, a list as its
    // length and an absent id as 0.
    folder_.write("btText", text_document(R"({"2": {"7": "one", "8": ["a", "b", "c"]}})"));
    bttext_reset();
    EXPECT_EQ(bttext_text_count(7), 1);
    EXPECT_EQ(bttext_text_count(8), 3);
    EXPECT_EQ(bttext_text_count(9), 0);
    // Now id 7 exists only under the outer key "1", so its count falls to 0. The reset after the
    // write is needed for the new document to be read.
    folder_.write("btText", text_document(R"({"1": {"7": "one"}})"));
    bttext_reset();
    EXPECT_EQ(bttext_text_count(7), 0);
    bttext_reset();

    driver_timer_t timer{1.0, 3.0, 0.0};
    // The exact start time cannot be predicted, so it is bracketed by one clock reading before the
    // call and one after it.
    const double before = GetElapsedSeconds();
    start_timer(timer, 2.5);
    EXPECT_EQ(timer.value, 2.5);
    EXPECT_EQ(timer.elapsed, 0.0);
    EXPECT_GE(timer.started_at, before);
    EXPECT_LE(timer.started_at, GetElapsedSeconds());
}

}  // namespace
}  // namespace rothmel::battle::test
