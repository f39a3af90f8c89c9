// The texts that show an item: icon code, curse colour, attribute words, name and plus value, or
// the unidentified name; and its special text and description. Texts come from the battle text
// table (group 0 messages, group 1 names); a missing text gives nothing.
#pragma once
#include <cstdint>
#include <string>

#include "zentlib/store/item_container.h"

namespace rothmel {

struct item_name_options_t {
    std::int32_t name_index = 0;
    std::int32_t first_word_7 = 0;
    std::int32_t first_word_8 = 0;
    std::int32_t second_word_7 = 0;
    std::int32_t second_word_8 = 0;
    bool with_icon = false;
    bool with_plus = false;
    bool reveal = false;
};

// Empty for id 0.
std::u16string format_item_name(const item_t& item, const item_name_options_t& options);
std::u16string item_log_name(const item_t& item);
std::u16string item_detail_name(const item_t& item);
std::u16string item_special_text(const item_t& item);
std::u16string item_description(const item_t& item);

}  // namespace rothmel
