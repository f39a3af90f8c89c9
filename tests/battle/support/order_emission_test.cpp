/*
 * Checks the functions that make battle log lines and other orders or append them to an action.
 * The tests push into an action_t and look at its suborders list, casting back to the concrete
 * class where needed, or inspect the order a maker returns. Ownership is checked along the way:
 * character pointers tell whether a text was shared or moved over, and weak pointers whether an
 * object was let go. The order stamp is shared state that lines copy when they are made, so tests
 * that look at the key set it first.
 */
#include "battle/support/order_emission.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/act/level_orders.h"
#include "battle/support/order_stamp.h"

namespace rothmel::battle {
namespace {

using text_t = basic_string_t<char16_t>;

// Marks suborders apart in a list.
class named_suborder_t final : public act::suborder_t {
public:
    explicit named_suborder_t(char letter) : name(letter) {}
    // Nothing here plays the action, so the body stays empty; only the letter matters.
    void body(Interface::interface_t&, act::timelines_t&, const act::motion_clock_t&) override {}
    char name;
};

// The cast is to a reference, so a suborder of another class would throw std::bad_cast instead of
// being left out of the string.
std::string names_of(const act::action_t& action)
{
    std::string names;
    for (const auto& order : action.suborders)
        names += dynamic_cast<const named_suborder_t&>(*order).name;
    return names;
}

// Null is tried at the front of an empty and of a filled list, and at the back of an empty one;
// the call gives back null and no null entry gets into the list.
TEST(OrderEmission, FrontInsertionKeepsTheOthersInOrderAndNullChangesNothing)
{
    act::action_t action;
    EXPECT_EQ(nullptr, push_order_front(action, nullptr));
    EXPECT_EQ(nullptr, push_effect_order(action, nullptr));
    EXPECT_TRUE(action.suborders.empty());

    push_order_front(action, std::make_unique<named_suborder_t>('A'));  // into an empty list
    for (const char letter : {'B', 'C'})
        push_effect_order(action, std::make_unique<named_suborder_t>(letter));
    EXPECT_EQ("ABC", names_of(action));
    act::suborder_t* placed = push_order_front(action, std::make_unique<named_suborder_t>('N'));
    EXPECT_EQ("NABC", names_of(action));
    EXPECT_EQ(action.suborders.front().get(), placed);
    EXPECT_EQ(nullptr, push_order_front(action, nullptr));
    EXPECT_EQ("NABC", names_of(action));
}

// Every log appender: the class and timing field it makes, and whether it took the text over.
struct log_appender_case_t {
    const char* name;
    // The appenders make different slot classes; the wrapper gives them one signature through the
    // show_log_t<0> base. The lambdas below name the reference as their return type because
    // deduction would drop it.
    std::function<act::show_log_t<0>&(act::action_t&, text_t&)> push;
    // In the table this is the number in the appender's name plus one, so show_log_push_2 gives 3;
    // push_show_log_order has 0.
    std::int32_t timing;
    bool takes_over;
};

TEST(OrderEmission, LogAppendersMakeTheirSlotAndShareOrTakeTheText)
{
    const std::vector<log_appender_case_t> cases = {
        {"show_log_push_2", [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_2(a, t); }, 3, true},
        {"show_log_push_2_shared",
         [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_2_shared(a, t); }, 3, false},
        {"show_log_push_3", [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_3(a, t); }, 4, false},
        {"show_log_push_3b", [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_3b(a, t); }, 4, true},
        {"show_log_push_4", [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_4(a, t); }, 5, true},
        {"show_log_push_5", [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_5(a, t); }, 6, true},
        {"show_log_push_6", [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_6(a, t); }, 7, true},
        {"show_log_push_7", [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_7(a, t); }, 8, true},
        {"show_log_push_7_shared",
         [](auto& a, auto& t) -> act::show_log_t<0>& { return show_log_push_7_shared(a, t); }, 8, false},
        {"push_show_log_order", [](auto& a, auto& t) -> act::show_log_t<0>& { return push_show_log_order(a, t); }, 0,
         true},
    };
    // The value needs more than 32 bits, so a key cut down on the way would not compare equal.
    order_stamp() = 0x1234'0000'5678ull;
    for (const log_appender_case_t& c : cases) {
        act::action_t action;
        text_t text(u"A line");
        // Taken before the push, because a text that is moved over leaves the caller empty.
        const char16_t* characters = text.c_str();
        // The reference points to the suborder the list owns; after the clear() below it dangles
        // and may not be used.
        act::show_log_t<0>& line = c.push(action, text);
        ASSERT_EQ(1u, action.suborders.size()) << c.name;
        EXPECT_EQ(action.suborders.back().get(), &line) << c.name;
        EXPECT_EQ(c.timing, line.timing) << c.name;
        EXPECT_EQ(0x1234'0000'5678ull, line.order_key) << c.name;
        // The same block either way: shared (the caller keeps its reference) or moved over.
        EXPECT_EQ(characters, line.text.c_str()) << c.name;
        EXPECT_EQ(c.takes_over, text.empty()) << c.name;
        EXPECT_EQ(nullptr, line.skip_flag) << c.name;
        EXPECT_TRUE(line.holder.expired()) << c.name;
        action.suborders.clear();
        // A shared text outlives the order that held a reference to it.
        if (!c.takes_over) {
            EXPECT_EQ(u"A line", text.view()) << c.name;
        }
    }
}

TEST(OrderEmission, LogAppendersMakeTheClassOfTheirSlot)
{
    act::action_t action;
    // The three appenders that get this text share it, so it can be used again;
    // push_show_log_order takes its text over and gets one of its own.
    text_t text(u"x");
    show_log_push_2_shared(action, text);
    show_log_push_3(action, text);
    show_log_push_7_shared(action, text);
    text_t taken(u"y");
    push_show_log_order(action, taken);
    ASSERT_EQ(4u, action.suborders.size());
    EXPECT_NE(nullptr, dynamic_cast<act::show_log_t<3>*>(action.suborders[0].get()));
    EXPECT_NE(nullptr, dynamic_cast<act::show_log_t<4>*>(action.suborders[1].get()));
    EXPECT_NE(nullptr, dynamic_cast<act::show_log_t<8>*>(action.suborders[2].get()));
    // The slot classes also convert to show_log_t<0>, so a successful cast alone would not
    // identify the last one; its timing of 0 tells it apart.
    EXPECT_EQ(0, dynamic_cast<act::show_log_t<0>&>(*action.suborders[3]).timing);
}

TEST(OrderEmission, LinesCarryTheStampOfTheirStep)
{
    const text_t text(u"Step");
    // The stamp moves from 41 to 42 between the lines. The first two must still say 41 afterwards,
    // which shows that the value is copied when the line is made.
    order_stamp() = 41;
    const auto first = make_log_order(text);
    const auto second = make_log_order_single(text);
    order_stamp() = 42;
    const auto third = log_order_unit(0x20000001, text);
    act::action_t action;
    show_log_push_3(action, text);
    EXPECT_EQ(41u, first->order_key);
    EXPECT_EQ(41u, second->order_key);
    EXPECT_EQ(42u, third->order_key);
    EXPECT_EQ(42u, dynamic_cast<act::show_log_t<0>&>(*action.suborders[0]).order_key);
    EXPECT_EQ(42u, order_stamp());  // making lines never moves it
}

TEST(OrderEmission, LogMakersAddressAndWait)
{
    const text_t text(u"Said");
    // The plain line is the base for comparison: no unit, no targets, no waiting, no delay. Its
    // text still has the caller's address, so the characters are shared.
    const auto nobody = make_log_order(text);
    EXPECT_EQ(0, nobody->unit);
    EXPECT_TRUE(nobody->targets.empty());
    EXPECT_FALSE(nobody->chain);
    EXPECT_FALSE(nobody->wait_units);
    EXPECT_EQ(0, nobody->wait_mode);
    EXPECT_EQ(nullptr, nobody->context);
    EXPECT_TRUE(nobody->fresh);
    EXPECT_EQ(0.0, nobody->delay);
    EXPECT_EQ(text.c_str(), nobody->text.c_str());

    const auto single = make_log_order_single(text);
    EXPECT_EQ(0, single->unit);
    EXPECT_FALSE(single->chain);
    // Among the fields checked, this is where the single form differs from make_log_order.
    EXPECT_TRUE(single->wait_units);

    const auto waiting = log_order_unit_waiting(0x20000005, text, 0.5);
    EXPECT_EQ(0x20000005, waiting->unit);
    EXPECT_TRUE(waiting->wait_units);
    EXPECT_EQ(0.5, waiting->delay);

    // The line holds its message weakly; lock() succeeds below because this pointer keeps the
    // object alive.
    auto message = std::make_shared<int>(7);
    std::vector<std::int32_t> units{0x20000001, 0x20000002};
    const auto group = make_group_log_order(units, text, message);
    EXPECT_TRUE(units.empty());  // taken over
    EXPECT_EQ((std::vector<std::int32_t>{0x20000001, 0x20000002}), group->targets);
    EXPECT_EQ(0, group->unit);
    EXPECT_FALSE(group->wait_units);
    EXPECT_EQ(message, group->holder.lock());

    // A line without text or message data is still made.
    const auto blank = make_log_order(text_t());
    EXPECT_TRUE(blank->text.empty());
    EXPECT_TRUE(blank->holder.expired());

    std::vector<std::int32_t> more{0x20000003};
    const auto group_waiting = log_order_group_waiting(more, text, 1.25);
    EXPECT_EQ(1.25, group_waiting->delay);
    EXPECT_TRUE(group_waiting->holder.expired());
}

TEST(OrderEmission, SharedAndTakenShowLogsLeaveTheCallerAsTheySay)
{
    text_t text(u"Knocked back");
    std::weak_ptr<void> message = std::make_shared<int>(1);
    const auto shared = show_log_6_shared_text(text);
    EXPECT_EQ(6, shared->timing);
    EXPECT_EQ(text.c_str(), shared->text.c_str());
    EXPECT_TRUE(shared->holder.expired());

    // Keeps the message alive through the hand-over, so that an expired kept_message can only mean
    // it was moved from.
    auto keep = std::make_shared<int>(2);
    std::weak_ptr<void> kept_message = keep;
    const char16_t* characters = text.c_str();
    const auto taken = make_show_log<2>(text, kept_message);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(characters, taken->text.c_str());
    EXPECT_EQ(keep, taken->holder.lock());
    EXPECT_TRUE(kept_message.expired());  // moved out of the caller
}

TEST(OrderEmission, OwnedOrdersBecomeSharedThroughOneConversion)
{
    std::unique_ptr<act::log_t> none;
    const std::shared_ptr<act::log_t> empty = unique_to_shared(none);
    EXPECT_EQ(nullptr, empty);
    // A use count of 0 means that a null owner does not even get a control block.
    EXPECT_EQ(0, empty.use_count());

    auto owned = std::make_unique<act::change_lv_t>();
    // Ownership changes hands without a copy: the shared pointer must hold this same address and
    // the old owner must be null.
    act::change_lv_t* raw = owned.get();
    const std::shared_ptr<act::change_lv_t> shared = unique_to_shared(owned);
    EXPECT_EQ(nullptr, owned);
    EXPECT_EQ(raw, shared.get());

    std::shared_ptr<act::pre_unit_t> slot = std::make_shared<act::pre_unit_t>();
    // The slot is the only owner of its first record, so this weak pointer expires as soon as the
    // conversion overwrites the slot.
    const std::weak_ptr<act::pre_unit_t> old = slot;
    auto record = std::make_unique<act::pre_unit_t>();
    record->unit = 9;
    unique_to_shared(slot, record);
    EXPECT_TRUE(old.expired());  // the old value was let go
    EXPECT_EQ(9, slot->unit);
}

TEST(OrderEmission, SuborderAppendersFillTheirFields)
{
    act::action_t action;
    auto& erase_all = push_erase_actors_order(action, {1, 2});
    EXPECT_EQ((std::vector<std::int32_t>{1, 2}), erase_all.units);
    EXPECT_EQ(nullptr, erase_all.held);
    EXPECT_FALSE(erase_all.late);
    EXPECT_EQ(0, erase_all.burst);

    auto held = std::make_shared<int>(3);
    // A single unit still ends up in the units list, as its one element.
    auto& erase_one = push_erase_actor_order(action, 0x20000007, held, true, 4);
    EXPECT_EQ((std::vector<std::int32_t>{0x20000007}), erase_one.units);
    EXPECT_EQ(held, erase_one.held);
    EXPECT_TRUE(erase_one.late);
    EXPECT_EQ(4, erase_one.burst);

    // The two flags get opposite values, so a swap of them would fail the checks.
    auto& shows = push_shows_so_order(action, {{0x20000001, held}}, true, false, 2);
    EXPECT_EQ(3, shows.timing);
    ASSERT_EQ(1u, shows.entries.size());
    EXPECT_EQ(0x20000001, shows.entries[0].unit);
    EXPECT_TRUE(shows.flag_a);
    EXPECT_FALSE(shows.flag_b);
    EXPECT_EQ(2, shows.value);

    auto& shake = push_shake_order(action, 0.5, 1.5, true, 0.25);
    EXPECT_EQ(0.5, shake.amplitude);
    EXPECT_EQ(1.5, shake.duration);
    EXPECT_EQ(1, shake.late);
    EXPECT_EQ(0.25, shake.lead);

    EXPECT_EQ(4u, action.suborders.size());
}

TEST(OrderEmission, TopLevelMakersNameTheirUnit)
{
    const auto removal = make_del_unit_actor(0x20000003);
    EXPECT_EQ(0x20000003, removal->unit);
    EXPECT_EQ(0x20000003, removal->target);
    EXPECT_TRUE(removal->wait_units);
    EXPECT_EQ(0.0, removal->fade);

    auto thing = std::make_shared<int>(5);
    const auto discard = make_discard(0x20000003, thing);
    EXPECT_EQ(0x20000003, discard->unit);
    ASSERT_EQ(1u, discard->objects.size());
    EXPECT_EQ(thing, discard->objects[0]);

    const stratum::both_edge_t cells{{2, 3}, {3, 4}};
    // One pair of cells is given and fills both cells and cells2.
    const auto singly = make_singly_od(0x20000004, 345, 0x20000004, cells, 0.75);
    EXPECT_EQ(0x20000004, singly->unit);
    EXPECT_EQ(345, singly->id);
    EXPECT_EQ(cells, singly->cells);
    EXPECT_EQ(cells, singly->cells2);
    EXPECT_EQ(0x20000004, singly->actor_unit);
    EXPECT_EQ(0.75, singly->delay);

    const auto condition = make_actor_condition(0x20000004, {3, 5}, {{7, 0.5f, 2.0f}});
    EXPECT_EQ(0x20000004, condition->target);
    EXPECT_EQ((std::vector<std::int32_t>{3, 5}), condition->icons);
    ASSERT_EQ(1u, condition->extra.size());
    EXPECT_EQ(7, condition->extra[0].kind);

    // The timings run one ahead of the function names: _1 gives 2 and _2 gives 3.
    auto later = make_discard_object_1(std::shared_ptr<const void>(thing));
    EXPECT_EQ(2, later->timing);
    EXPECT_EQ(thing, later->object);
    EXPECT_EQ(3, make_discard_object_2(std::shared_ptr<const void>(thing))->timing);
}

}  // namespace
}  // namespace rothmel::battle
