/*
 * Builds top-level log lines in layers: one helper stamps the order and sets text and wait, a
 * second adds a unit list taken from the caller, and the makers choose between one unit and a
 * group. Makers without a wait parameter send 0.0 down the same path.
 */
#include "battle/support/log_entries.h"

#include <utility>

#include "battle/support/order_addressing.h"

namespace rothmel::battle {

namespace {

std::unique_ptr<act::log_t> stamped_log_line(const log_text_t& text, double wait)
{
    auto order = std::make_unique<act::log_t>();
    order->order_key = order_stamp();
    order->text = text;
    order->delay = wait;
    return order;
}

std::unique_ptr<act::log_t> group_log_line(std::vector<std::int32_t>& units, const log_text_t& text, double wait)
{
    auto order = stamped_log_line(text, wait);
    // A caller that still needs its unit list must copy it beforehand, since the exchange leaves
    // it empty.
    order->targets = std::exchange(units, {});
    set_order_flags(*order, false, false);
    return order;
}

}  // namespace

std::unique_ptr<act::log_t> make_log_order_single(const log_text_t& text)
{
    auto order = stamped_log_line(text, 0.0);
    // The line has subject 0 but goes through the one-unit form, so wait_units is set, which
    // address_to_none would clear.
    address_to_unit(*order, 0);
    return order;
}

std::unique_ptr<act::log_t> make_group_log_order(std::vector<std::int32_t>& units, const log_text_t& text,
                                                 const std::weak_ptr<void>& message)
{
    auto order = group_log_line(units, text, 0.0);
    order->holder = message;
    return order;
}

std::unique_ptr<act::log_t> log_order_group_waiting(std::vector<std::int32_t>& units, const log_text_t& text,
                                                    double wait)
{
    return group_log_line(units, text, wait);
}

std::unique_ptr<act::log_t> log_order_unit_waiting(serial_t unit, const log_text_t& text, double wait)
{
    auto order = stamped_log_line(text, wait);
    address_to_unit(*order, unit);
    return order;
}

std::unique_ptr<act::log_t> log_order_unit(serial_t unit, const log_text_t& text)
{
    return log_order_unit_waiting(unit, text, 0.0);
}

std::unique_ptr<act::show_log_t<6>> show_log_6_shared_text(const log_text_t& text)
{
    // make_show_log takes the message by reference and resets it, so a named pointer is needed
    // even when there is no message.
    std::weak_ptr<void> no_message;
    return show_log_t_shared_text<6>(text, no_message);
}

}  // namespace rothmel::battle
