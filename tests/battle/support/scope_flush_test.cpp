/*
 * Checks how a pending scope of hides, discards, blindness and markers becomes a list of orders.
 * One helper fills a scope with each kind, the flush variants for a unit, a group and an NPC's
 * move use it up, and two more helpers turn the orders into short strings that are easy to
 * compare. The flush weighs pending blindness and markers against the shown state the scope points
 * to and may change that state, so a test that reuses one shown state depends on the order of its
 * flushes. The last tests cover the makers of single scope orders and small suborders.
 */
#include "battle/support/scope_flush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "battle/act/context_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/support/order_makers.h"
#include "zentlib/data/data_fixture.h"

namespace rothmel::battle {
namespace {

// The flushes and makers take this as a serial_t, while the orders keep their unit as
// std::int32_t, hence the casts in the comparisons below.
constexpr serial_t kFlushedUnit = 0x20000011;
const std::vector<std::int32_t> kFlushedGroup{0x20000011, 0x20000012};

// Every kind pending at once.
logic::scoped_t full_scope(logic::shown_state_t& shown, const std::shared_ptr<int>& token)
{
    // The scope only points to the shown state, so shown must outlive it. The token is held twice:
    // weakly by the hide, which is read back through lock(), and by the discard.
    logic::scoped_t scope;
    scope.shown = &shown;
    // The entry is token, seconds, unit. The hidden unit differs from kFlushedUnit, so mixing up
    // the unit to hide with the unit the order is addressed to would show.
    scope.hides.push_back({token, 0.5, 0x20000013});
    scope.discards.push_back(token);
    scope.markers = {0x20000013};
    return scope;
}

char kind_letter(const act::order_t& order)
{
    if (dynamic_cast<const act::hides_t*>(&order))
        return 'H';
    if (dynamic_cast<const act::discard_t*>(&order))
        return 'D';
    if (dynamic_cast<const act::marker_blind_t*>(&order))
        return 'B';
    if (dynamic_cast<const act::marker_t*>(&order))
        return 'M';
    // An unknown kind gets a letter of its own, so an unexpected order breaks the string
    // comparison instead of going unnoticed.
    return '?';
}

std::string kinds_of(const act::order_list_t& orders)
{
    std::string kinds;
    for (const auto& order : orders)
        kinds += kind_letter(*order);
    return kinds;
}

// The two flag bytes of each order, as "01" or "10".
std::string flags_of(const act::order_list_t& orders)
{
    std::string flags;
    for (const auto& order : orders) {
        // The cast is to a reference, so an order that is no toppable_t throws std::bad_cast and
        // fails the test.
        const auto& top = dynamic_cast<const act::toppable_t&>(*order);
        // The first digit is chain, the second wait_units, and a blank closes each pair, so the
        // expected strings end in a blank too: a waiting hide followed by a chained discard reads
        // "01 10 ".
        flags += top.chain ? '1' : '0';
        flags += top.wait_units ? '1' : '0';
        flags += ' ';
    }
    return flags;
}

struct flush_case_t {
    const char* name;
    // Taking the scope by rvalue reference lets a case move it into its variant while the test
    // still holds the drained object to look at afterwards.
    std::function<void(act::order_list_t&, logic::scoped_t&&)> flush;
    const char* kinds;
    const char* flags;  // hides, discards, blindness, markers
    // True when the orders list their units in targets and leave unit at 0, false when they name
    // one unit and leave targets empty.
    bool group;
};

TEST(ScopeFlush, EachVariantFlushesHidesDiscardsBlindnessMarkersInThatOrder)
{
    // When not at once, the unit and group flushes chain only the discards and let the other kinds
    // wait for units; an NPC's move lets its discards wait as well. At once, every order has chain
    // set and wait_units clear. The NPC variant takes no blind mode and so yields no B.
    const std::vector<flush_case_t> cases = {
        {"unit", [](auto& o, auto&& s) { flush_scope_for_unit(o, std::move(s), kFlushedUnit, false, 1, false); },
         "HDBM", "01 10 01 01 ", false},
        {"unit at once", [](auto& o, auto&& s) { flush_scope_for_unit(o, std::move(s), kFlushedUnit, true, 1, false); },
         "HDBM", "10 10 10 10 ", false},
        {"group",
         [](auto& o, auto&& s) { flush_scope_for_group(o, std::move(s), kFlushedGroup, false, 2, false); },
         "HDBM", "01 10 01 01 ", true},
        {"NPC move", [](auto& o, auto&& s) { flush_scope_for_npc_move(o, std::move(s), kFlushedUnit, false); }, "HDM",
         "01 01 01 ", false},
        {"NPC move at once", [](auto& o, auto&& s) { flush_scope_for_npc_move(o, std::move(s), kFlushedUnit, true); },
         "HDM", "10 10 10 ", false},
    };
    for (const flush_case_t& c : cases) {
        auto token = std::make_shared<int>(1);
        // Each case needs a new shown state: the flush records the blind mode, so with a state
        // carried over, the second case would find mode 1 already told and lose its B.
        logic::shown_state_t shown;
        logic::scoped_t scope = full_scope(shown, token);
        act::order_list_t orders;
        c.flush(orders, std::move(scope));
        EXPECT_EQ(c.kinds, kinds_of(orders)) << c.name;
        EXPECT_EQ(c.flags, flags_of(orders)) << c.name;
        for (const auto& order : orders) {
            const auto& top = dynamic_cast<const act::toppable_t&>(*order);
            EXPECT_EQ(c.group ? 0 : static_cast<std::int32_t>(kFlushedUnit), top.unit) << c.name;
            EXPECT_EQ(c.group ? kFlushedGroup : std::vector<std::int32_t>{}, top.targets) << c.name;
        }
        // The flush must leave nothing behind in the scope, or the same entries could be told a
        // second time.
        EXPECT_TRUE(scope.hides.empty()) << c.name;
        EXPECT_TRUE(scope.discards.empty()) << c.name;
        EXPECT_TRUE(scope.markers.empty()) << c.name;
        // The kinds check above does not stop the test, so if the first order were of another
        // kind, this cast would throw rather than read the wrong type.
        const auto& hides = dynamic_cast<const act::hides_t&>(*orders.front());
        ASSERT_EQ(1u, hides.entries.size()) << c.name;
        EXPECT_EQ(0x20000013, hides.entries[0].unit) << c.name;
        EXPECT_EQ(0.5, hides.entries[0].seconds) << c.name;
        EXPECT_EQ(token, hides.entries[0].token.lock()) << c.name;
        const auto& markers = dynamic_cast<const act::marker_t&>(*orders.back());
        EXPECT_EQ((std::set<std::int32_t>{0x20000013}), markers.units) << c.name;
    }
}

TEST(ScopeFlush, NothingPendingAppendsNothing)
{
    logic::shown_state_t shown;
    // The recorded mode equals the one flushed below and no markers are pending or shown, so there
    // is no difference to tell.
    shown.blind = logic::kBlind;
    logic::scoped_t scope;
    scope.shown = &shown;
    act::order_list_t orders;
    flush_scope_for_unit(orders, std::move(scope), kFlushedUnit, false, logic::kBlind, false);
    EXPECT_TRUE(orders.empty());

    logic::scoped_t unknown;
    unknown.shown = &shown;
    flush_scope_for_unit(orders, std::move(unknown), kFlushedUnit, false, logic::kBlindUnknown, false);
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(logic::kBlindUnknown, shown.blind);  // recorded, yet not told
}

TEST(ScopeFlush, BlindnessIsToldWhenItChanges)
{
    logic::shown_state_t shown;
    act::order_list_t orders;
    // From a fresh state the first kBlind is told, the second equals the recorded mode and is
    // dropped, and kNotBlind is told again: three flushes, two orders.
    for (const std::int32_t blind : {logic::kBlind, logic::kBlind, logic::kNotBlind}) {
        logic::scoped_t scope;
        scope.shown = &shown;
        flush_scope_for_group(orders, std::move(scope), kFlushedGroup, false, blind, false);
    }
    ASSERT_EQ(2u, orders.size());
    EXPECT_TRUE(dynamic_cast<const act::marker_blind_t&>(*orders[0]).blind);
    EXPECT_FALSE(dynamic_cast<const act::marker_blind_t&>(*orders[1]).blind);

    // An NPC's move forgets the state, so the next flush tells it again.
    logic::scoped_t npc;
    npc.shown = &shown;
    flush_scope_for_npc_move(orders, std::move(npc), kFlushedUnit, false);
    EXPECT_EQ(2u, orders.size());
    EXPECT_EQ(logic::kBlindUnknown, shown.blind);
    // kNotBlind was also the last mode told. Had the NPC's move not reset the state, this flush
    // would find it unchanged and the count would stay at 2.
    logic::scoped_t again;
    again.shown = &shown;
    flush_scope_for_unit(orders, std::move(again), kFlushedUnit, false, logic::kNotBlind, false);
    ASSERT_EQ(3u, orders.size());
    EXPECT_FALSE(dynamic_cast<const act::marker_blind_t&>(*orders[2]).blind);
}

TEST(ScopeFlush, MarkersAreToldWhenTheyDifferOrWhenForced)
{
    logic::shown_state_t shown;
    shown.markers = {1, 2};
    // Each call has its own scope and order list but shares shown, so the calls below must run in
    // this order. The unknown blind mode makes no order, which leaves the size counting marker
    // orders alone.
    const auto flush_markers = [&](std::set<std::int32_t> pending, bool force, bool dirty) {
        logic::scoped_t scope;
        scope.shown = &shown;
        scope.markers = std::move(pending);
        scope.markers_dirty = dirty;
        act::order_list_t orders;
        flush_scope_for_unit(orders, std::move(scope), kFlushedUnit, false, logic::kBlindUnknown, force);
        return orders.size();
    };
    EXPECT_EQ(0u, flush_markers({1, 2}, false, false));  // the same set
    EXPECT_EQ(1u, flush_markers({1, 2}, true, false));
    EXPECT_EQ(1u, flush_markers({1, 2}, false, true));
    // One member swapped at equal size, then a member missing: both count as a difference.
    EXPECT_EQ(1u, flush_markers({1, 3}, false, false));
    EXPECT_EQ(1u, flush_markers({1}, false, false));
    EXPECT_EQ((std::set<std::int32_t>{1, 2}), shown.markers);  // the flush never fills it
    EXPECT_EQ(0u, flush_markers({}, false, false));             // empty: clears what was shown
    EXPECT_TRUE(shown.markers.empty());
    // The set that gave no order at the start is told now, because the empty flush before it
    // cleared the shown set.
    EXPECT_EQ(1u, flush_markers({1, 2}, false, false));

    EXPECT_FALSE(markers_differ({1, 2}, {1, 2}));
    EXPECT_TRUE(markers_differ({1, 2}, {1, 2, 3}));
    EXPECT_TRUE(markers_differ({1, 2}, {1, 3}));
}

TEST(ScopeFlush, AScopeWithoutItsShownStateIsLoggedAndStillFlushed)
{
    rothmel::test::log_capture_t log;
    auto token = std::make_shared<int>(1);
    // With shown left unset there is nothing to compare with, so blindness and markers are both
    // told, and one line is logged.
    logic::scoped_t scope;
    scope.discards.push_back(token);
    scope.markers = {5};
    act::order_list_t orders;
    flush_scope_for_unit(orders, std::move(scope), kFlushedUnit, false, logic::kBlind, false);
    EXPECT_EQ("DBM", kinds_of(orders));
    EXPECT_EQ(1u, log.lines().size());
}

TEST(ScopeFlush, ScopeOrdersFollowTheirFlag)
{
    auto counter = std::make_shared<unsigned>(3);
    // An immediate order does not wait for units; the pushed one below with the flag off does.
    const auto made = make_scope_order(kFlushedUnit, 4, counter, true);
    EXPECT_EQ(static_cast<std::int32_t>(kFlushedUnit), made->unit);
    EXPECT_FALSE(made->chain);
    EXPECT_FALSE(made->wait_units);
    EXPECT_EQ(4, made->size_class);
    EXPECT_EQ(counter, made->target.lock());
    EXPECT_TRUE(made->immediate);

    act::order_list_t orders;
    push_scope_order(orders, kFlushedUnit, 2, nullptr, false);
    push_scope_order(orders, kFlushedUnit, 2, counter, true);
    ASSERT_EQ(2u, orders.size());
    const auto& quiet = dynamic_cast<const act::scope_t&>(*orders[0]);
    EXPECT_TRUE(quiet.wait_units);
    EXPECT_FALSE(quiet.immediate);
    // lock() gives null both for a pointer that never had an owner and for one whose object has
    // died. Comparing by owner separates them: only a weak_ptr that is itself empty is equivalent
    // to an empty one.
    const std::weak_ptr<const void> none;
    EXPECT_FALSE(quiet.target.owner_before(none) || none.owner_before(quiet.target));  // no control block
    const auto& at_once = dynamic_cast<const act::scope_t&>(*orders[1]);
    EXPECT_FALSE(at_once.wait_units);
    EXPECT_TRUE(at_once.immediate);
}

TEST(ScopeFlush, SmallSuborderMakersFillTheirFields)
{
    auto watched = std::make_shared<int>(1);
    const auto scope = make_scope_so(3, watched, true);
    EXPECT_EQ(3, scope->size_class);
    EXPECT_EQ(watched, scope->target.lock());
    EXPECT_TRUE(scope->immediate);

    const auto hide = make_hide_marker(kFlushedUnit, watched);
    EXPECT_EQ(static_cast<std::int32_t>(kFlushedUnit), hide->unit);
    EXPECT_EQ(watched, hide->object.lock());

    const auto consumed = make_show_consumed(kFlushedUnit);
    EXPECT_EQ(static_cast<std::int32_t>(kFlushedUnit), consumed->unit);
    // NaN is unequal even to itself, so the floating-point fields are tested with isnan, while the
    // others hold kMissing.
    EXPECT_TRUE(std::isnan(consumed->hp));
    EXPECT_EQ(stratum::kMissing, consumed->mp);
    EXPECT_EQ(stratum::kMissing, consumed->tp);
    EXPECT_TRUE(std::isnan(consumed->dp));
    EXPECT_TRUE(std::isnan(consumed->max_hp));
    EXPECT_EQ(stratum::kMissing, consumed->max_mp);
    EXPECT_EQ(stratum::kMissing, consumed->max_tp);

    act::action_t action;
    // The maker returns the suborder it has just appended, and the cells keep their order, with
    // the -1 among them.
    auto& radar = push_touch_ladar_so(action, {4, -1, 9});
    EXPECT_EQ((std::vector<std::int32_t>{4, -1, 9}), radar.cells);
    EXPECT_EQ(1u, action.suborders.size());

    act::pre_unit_t record;
    record.unit = 0x20000014;
    record.cells = {{1, 2}, {2, 3}};
    record.voice_kinds = {3};
    const act::pre_unit_t copy = copy_pre_unit(record);
    EXPECT_EQ(record.unit, copy.unit);
    EXPECT_EQ(record.cells, copy.cells);
    EXPECT_EQ(record.voice_kinds, copy.voice_kinds);
}

}  // namespace
}  // namespace rothmel::battle
