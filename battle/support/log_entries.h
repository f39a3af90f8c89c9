// The battle log's entries as the logic makes them: top-level lines (`act::log_t`) and the
// log-line suborders an action plays at one of its anchors (`act::show_log_t<N>`). The text is
// finished by the caller; a maker either shares it (the caller keeps its copy) or takes it over
// (the caller's text is left empty). Every entry copies the current order stamp.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/basic_string.h"
#include "battle/act/hud_orders.h"
#include "battle/act/suborder.h"
#include "battle/battle_ids.h"
#include "battle/support/order_stamp.h"

namespace rothmel::battle {

using log_text_t = basic_string_t<char16_t>;

// Lines about no unit in particular, single form (flag bytes 0 and 1).
std::unique_ptr<act::log_t> make_log_order_single(const log_text_t& text);
// Lines about a group: the list is taken over (the caller's is left empty), flag bytes 0 and 0.
// The message data is copied (an empty pointer stays empty).
std::unique_ptr<act::log_t> make_group_log_order(std::vector<std::int32_t>& units, const log_text_t& text,
                                                 const std::weak_ptr<void>& message = {});
std::unique_ptr<act::log_t> log_order_group_waiting(std::vector<std::int32_t>& units, const log_text_t& text,
                                                    double wait);
std::unique_ptr<act::log_t> log_order_unit_waiting(serial_t unit, const log_text_t& text, double wait);
std::unique_ptr<act::log_t> log_order_unit(serial_t unit, const log_text_t& text);

// The log-line suborder of the timing slot N: the text taken over, the message data moved out of
// the caller's, no follow node.
template <int N>
std::unique_ptr<act::show_log_t<N>> make_show_log(log_text_t& text, std::weak_ptr<void>& message)
{
    std::unique_ptr<act::show_log_t<N>> order;
    if constexpr (N == 0)
        order = std::make_unique<act::show_log_t<0>>(0, order_stamp(), std::move(text), nullptr);
    else
        order = std::make_unique<act::show_log_t<N>>(order_stamp(), std::move(text), nullptr);
    order->holder = std::move(message);
    message.reset();
    return order;
}

// The same with the text shared.
template <int N>
std::unique_ptr<act::show_log_t<N>> show_log_t_shared_text(const log_text_t& text, std::weak_ptr<void>& message)
{
    log_text_t copy = text;
    return make_show_log<N>(copy, message);
}

std::unique_ptr<act::show_log_t<6>> show_log_6_shared_text(const log_text_t& text);

// An owned order becomes a shared one; the caller's pointer is left empty, and an empty pointer
// gives an empty shared pointer with no control block.
template <class Order>
std::shared_ptr<Order> unique_to_shared(std::unique_ptr<Order>& owned)
{
    return std::shared_ptr<Order>(std::move(owned));
}

// The same into a shared pointer the caller keeps: its old value is let go.
template <class Order>
void unique_to_shared(std::shared_ptr<Order>& target, std::unique_ptr<Order>& owned)
{
    target = unique_to_shared(owned);
}

}  // namespace rothmel::battle
