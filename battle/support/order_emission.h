// How the battle logic records what happened while it computes a skill use: suborders appended
// to the action order's list (at the back, in the order of the calls, or at the front for
// `push_order_front`), and the makers of top-level orders and log lines that reactions hand on.
// An appended order belongs to the list; when growing the list fails the order is destroyed and
// the list is left as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act/action.h"
#include "battle/act/actor_orders.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/context_orders.h"
#include "battle/act/effect_suborders.h"
#include "battle/act/value_suborders.h"
#include "battle/support/log_entries.h"

namespace rothmel::battle {

namespace unit {
class object_t;
class unit_t;
}  // namespace unit

template <class Order>
Order& append_suborder(act::action_t& action, std::unique_ptr<Order> order)
{
    Order& appended = *order;
    action.suborders.push_back(std::move(order));
    return appended;
}

// The log line of slot N, its text taken over or shared.
template <int N>
act::show_log_t<N>& push_show_log_taken(act::action_t& action, log_text_t& text)
{
    std::weak_ptr<void> no_message;
    return append_suborder(action, make_show_log<N>(text, no_message));
}

template <int N>
act::show_log_t<N>& push_show_log_shared(act::action_t& action, const log_text_t& text)
{
    std::weak_ptr<void> no_message;
    return append_suborder(action, show_log_t_shared_text<N>(text, no_message));
}

inline act::show_log_t<3>& show_log_push_2(act::action_t& action, log_text_t& text)
{
    return push_show_log_taken<3>(action, text);
}
inline act::show_log_t<3>& show_log_push_2_shared(act::action_t& action, const log_text_t& text)
{
    return push_show_log_shared<3>(action, text);
}
inline act::show_log_t<4>& show_log_push_3(act::action_t& action, const log_text_t& text)
{
    return push_show_log_shared<4>(action, text);
}
inline act::show_log_t<4>& show_log_push_3b(act::action_t& action, log_text_t& text)
{
    return push_show_log_taken<4>(action, text);
}
inline act::show_log_t<5>& show_log_push_4(act::action_t& action, log_text_t& text)
{
    return push_show_log_taken<5>(action, text);
}
inline act::show_log_t<6>& show_log_push_5(act::action_t& action, log_text_t& text)
{
    return push_show_log_taken<6>(action, text);
}
inline act::show_log_t<7>& show_log_push_6(act::action_t& action, log_text_t& text)
{
    return push_show_log_taken<7>(action, text);
}
inline act::show_log_t<8>& show_log_push_7(act::action_t& action, log_text_t& text)
{
    return push_show_log_taken<8>(action, text);
}
inline act::show_log_t<8>& show_log_push_7_shared(act::action_t& action, const log_text_t& text)
{
    return push_show_log_shared<8>(action, text);
}

// Slot 0, the text taken over.
std::unique_ptr<act::show_log_t<0>> make_show_log_0(log_text_t& text);
act::show_log_t<0>& push_show_log_order(act::action_t& action, log_text_t& text);

// The actors of the units go (nothing held, at anchor_400, no burst).
act::erase_actors_t& push_erase_actors_order(act::action_t& action, std::vector<std::int32_t>&& units);
act::erase_actors_t& push_erase_actor_order(act::action_t& action, serial_t unit, std::shared_ptr<const void> held,
                                            bool late, std::int32_t burst);
act::shows_so<3>& push_shows_so_order(act::action_t& action, std::vector<act::show_entry_t>&& entries,
                                      bool at_once, bool back_at_once, std::int32_t layer);
act::shake_so& push_shake_order(act::action_t& action, double amplitude, double duration, bool late, double lead);
act::show_hp_t& push_show_hp_order(act::action_t& action, const unit::unit_t& unit, double hp, double max_hp,
                                   std::int32_t footer_flag, bool at_start);
// Any order the caller made; a null order leaves the list alone (null is returned).
act::suborder_t* push_effect_order(act::action_t& action, std::unique_ptr<act::suborder_t> order);
// The same at the front; the orders already there keep their order behind it.
act::suborder_t* push_order_front(act::action_t& action, std::unique_ptr<act::suborder_t> order);

// A line about nobody: flag bytes 0 and 0, the text shared, no wait.
std::unique_ptr<act::log_t> make_log_order(const log_text_t& text);
// A line about the unit, or, when the other party of the event is given, about both (the unit
// first); the text shared.
std::shared_ptr<act::log_t> make_unit_log_shared(const unit::object_t& unit, const unit::object_t* other,
                                                 const log_text_t& text);
// The same, shown after waiting that many seconds.
std::shared_ptr<act::log_t> make_unit_log_shared_value(const unit::object_t& unit, const unit::object_t* other,
                                                       const log_text_t& text, double wait);

std::unique_ptr<act::del_unit_actor_t> make_del_unit_actor(serial_t unit);
std::unique_ptr<act::discard_t> make_discard(serial_t unit, std::shared_ptr<const void> discarded);
// The effect over the cells, which are stored twice, each time with the value.
std::unique_ptr<act::singly_od> make_singly_od(serial_t unit, std::int32_t effect, std::int32_t value,
                                               const stratum::both_edge_t& cells, double delay);
std::unique_ptr<act::actor_condition_t> make_actor_condition(serial_t unit, std::vector<std::int32_t>&& icons,
                                                             std::vector<Interface::condition_aura_entry_t>&& extra);
std::unique_ptr<act::discard_object_t<2>> make_discard_object_1(std::shared_ptr<const void>&& held);
std::unique_ptr<act::discard_object_t<3>> make_discard_object_2(std::shared_ptr<const void>&& held);

}  // namespace rothmel::battle
