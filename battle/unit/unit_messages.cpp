#include "battle/unit/unit_messages.h"

#include "battle/battle_system.h"
#include "battle/unit/unit.h"
#include "zentlib/data/id_names.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kLogGroup = 2;

}  // namespace

std::u16string log_message(std::int32_t id)
{
    const char16_t* text = battle_text(kLogGroup, id, 0);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

std::u16string unit_log_message(std::int32_t id, const unit_t& unit)
{
    std::u16string message = log_message(id);
    if (message.empty() || unit.owner == nullptr)
        return message;
    return unit.owner->hooks.put_unit_of.call_or(message, message, unit);
}

std::u16string put_str(std::u16string_view message, std::u16string_view text, const unit_t& unit)
{
    if (unit.owner == nullptr)
        return std::u16string(message);
    return unit.owner->hooks.put_str.call_or(std::u16string(message), message, text);
}

basic_string_t<char16_t> shared_text(const std::u16string& text)
{
    return basic_string_t<char16_t>::from_std_wstring(text);
}

}  // namespace rothmel::battle::unit
