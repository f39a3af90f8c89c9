// Battle log lines and pop-up messages: a group-2 battle text with the animated display's tags
// removed, and its placeholders filled with names, numbers and colour tags. Everything put in
// is placed as it stands: a name that holds "%s", "$1" or "<unit>" is shown as that text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rothmel::battle {

struct bttext_message_t {
    std::u16string text;
    // How many item names were filled in: the first goes to "<item>", every later one to "<item2>".
    std::int32_t item_count = 0;
};

// Placeholder kinds.
enum bttext_tag_t : std::int32_t {
    bttext_tag_unit = 0,
    bttext_tag_skill = 1,
    bttext_tag_item = 2,
    bttext_tag_item2 = 3,
    bttext_tag_trap = 4,
    bttext_tag_num = 5,
    bttext_tag_str = 6,
    bttext_tag_col = 7,
};

// Name colours.
inline constexpr char16_t kFriendColour[] = u"[80ffff]";
inline constexpr char16_t kFoeColour[] = u"[ff8000]";
inline constexpr char16_t kSkillColour[] = u"[ff80ff]";
inline constexpr char16_t kItemColour[] = u"[ffff40]";
inline constexpr char16_t kTrapColour[] = u"[40ff40]";
inline constexpr char16_t kColourEnd[] = u"[]";

// "<wxyz>" becomes "xyz"; then "<d>", "<s1>" and the like (d, s, w or i and at most one more
// character) are removed.
std::u16string strip_display_tags(std::u16string_view text);

// Group-2 text `id`, variant `index`, without its display tags; empty when absent.
bttext_message_t bttext_plain_text(std::int32_t id, std::int32_t index);

// Replaces every placeholder of the kind by the text, wrapped in the colour tag and "[]" when a
// colour is given (null: none). Kinds 8 and above change nothing.
bttext_message_t& bttext_replace_tag(bttext_message_t& message, std::int32_t kind, std::u16string_view text,
                                     const char16_t* colour);

// "<unit>" as the group-1 name of the id in the colour.
bttext_message_t& bttext_put_unit_coloured(bttext_message_t& message, std::int32_t id, const char16_t* colour);
// The same, friendly colour for the party's ids 10, 20 and 30, the foes' colour for any other.
bttext_message_t& bttext_put_unit(bttext_message_t& message, std::int32_t id);
bttext_message_t& bttext_put_skill(bttext_message_t& message, std::int32_t skill_id);
bttext_message_t& bttext_put_num(bttext_message_t& message, std::int32_t n);
// "<col>" as the tag itself, without colour.
bttext_message_t& bttext_put_col(bttext_message_t& message, std::u16string_view tag);
// The id's name into the placeholder of its kind (top byte): 0 a unit, 1 a trap, 2 to 8 an item,
// 0x10 and 0x12 a skill; other kinds change nothing.
bttext_message_t& AppendColouredIdName(bttext_message_t& message, std::int32_t id);

// The display name of a virtual key; without white space in languages that do not divide words.
std::u16string input_key_text(std::uint32_t key);
std::u16string key_text_for_language(std::u16string_view name, bool word_divider);

}  // namespace rothmel::battle
