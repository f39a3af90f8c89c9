/*
 * Builds log texts by taking a message from the table and putting a name or string into its tag.
 * Results are plain strings; shared_text turns them into the form orders carry.
 */
#include "battle/unit/unit_messages.h"

#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

std::u16string log_message(std::int32_t id) { return bttext_plain_text(id, 0).text; }

std::u16string unit_log_message(std::int32_t id, const unit_t& unit)
{
    bttext_message_t message = bttext_plain_text(id, 0);
    // Stops before the name is put in, so a missing message stays empty.
    if (message.text.empty())
        return {};
    return bttext_put_unit_of(message, unit).text;
}

std::u16string put_str(std::u16string_view message, std::u16string_view text)
{
    bttext_message_t filled{std::u16string(message), 0};
    return bttext_replace_tag(filled, bttext_tag_str, text, nullptr).text;
}

basic_string_t<char16_t> shared_text(const std::u16string& text)
{
    return basic_string_t<char16_t>::from_std_wstring(text);
}

}  // namespace rothmel::battle::unit
