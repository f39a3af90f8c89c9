/*
 * Builds the texts that show an item, looking each part up in the battle text table by group, id
 * and index. format_item_name puts an optional icon code and colour in front, then either the
 * unidentified name or the name with its attribute words and plus value. The log and detail names
 * are fixed option sets for it. The special text and the description are kept apart: where an item
 * has a special text, its description comes back empty, and the detail name takes another entry.
 */
#include "zentlib/store/item_names.h"

#include <climits>
#include <vector>

#include "platform/format.h"
#include "zentlib/data/data_text_format.h"
#include "zentlib/data/id_names.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel {

namespace {

constexpr std::int32_t unidentified_message = 105;
constexpr std::int32_t no_appearance = 0x21FFFFFF;

std::u16string text_of(std::int32_t group, std::int32_t id, std::int32_t index)
{
    const char16_t* text = battle_text(group, id, index);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

std::int32_t appearance_of(const item_t& item) { return item.info != nullptr ? fields::item_appearance(*item.info) : 0; }

std::u16string icon_code(const item_t& item)
{
    const std::int32_t appearance = appearance_of(item);
    // An item without an appearance of its own uses the picture of its id; when no picture is
    // found the code is {00}.
    const imageinf_t* image = find_imageinf(appearance != 0 ? appearance : item.id);
    return platform::format(u"{%02x}", image != nullptr ? fields::image_icon_code(*image) : 0u);
}

std::u16string unidentified_name(const item_t& item)
{
    const std::int32_t appearance = appearance_of(item);
    const char16_t* format = battle_text(0, unidentified_message, 4);
    const char16_t* name = battle_text(1, appearance, 0);
    // Both the appearance and the two texts must be usable before the pattern is filled; otherwise
    // the general message, entry 0, stands in.
    if (appearance != 0 && appearance != no_appearance && format != nullptr && name != nullptr)
        return fill_text_argument(format, name);
    return text_of(0, unidentified_message, 0);
}

// The attribute word entries in slot order, the special word first when a slot has none.
std::vector<std::int32_t> attribute_words(const item_t& item)
{
    const std::size_t slots = (item_table_flags(item) & 0x08) ? 2 : 1;
    std::vector<std::int32_t> words;
    // Slots are words[2] and words[3]; a slot whose attribute word is 0 adds nothing, so a filled
    // second slot moves up to first place.
    for (std::size_t i = 0; i < slots && item.individual(); ++i)
        if (const std::int32_t word = attribute_word(item.words[2 + i]))
            words.push_back(word);
    // With two slots and one filled, the result is the special word, then the filled one; with
    // both filled the special word is left out.
    if (words.size() < slots && (item.flags & special_flag))
        words.insert(words.begin(), attribute_word(special_attribute));
    if (words.size() > slots)
        words.resize(slots);
    return words;
}

std::u16string named_with_words(const item_t& item, const item_name_options_t& o)
{
    const std::u16string name = text_of(1, item.id, o.name_index);
    const std::int32_t kind = item_kind(item);
    if (kind != 7 && kind != 8)
        return name;
    const std::int32_t first = kind == 7 ? o.first_word_7 : o.first_word_8;
    const std::int32_t second = kind == 7 ? o.second_word_7 : o.second_word_8;
    const std::vector<std::int32_t> words = attribute_words(item);
    std::u16string out;
    // Equal indices join the word to the name with a dash, different ones join them directly:
    // words A and B around name N give "A-N-B" or "AN-B".
    if (!words.empty())
        out += text_of(0, words.front(), first) + (first == second ? u"-" : u"");
    out += name;
    for (std::size_t i = 1; i < words.size(); ++i)
        out += u"-" + text_of(0, words[i], second);
    return out;
}

}  // namespace

std::u16string format_item_name(const item_t& item, const item_name_options_t& options)
{
    if (item.id == 0)
        return {};
    std::u16string out;
    bool coloured = false;
    if (options.with_icon) {
        out += icon_code(item);
        // Both bits of 0x21 must be set, and the item must have an owner or be identified, before
        // the colour shows.
        if (item.individual() && (item.flags & 0x21) == 0x21 && (item.owner() != 0 || item.is_identified())) {
            out += u"[ff8080]";
            coloured = true;
        }
    }
    // An unidentified item shows neither words nor plus unless reveal is set.
    if (!item.is_identified() && !options.reveal) {
        out += unidentified_name(item);
    } else {
        out += named_with_words(item, options);
        if (options.with_plus && item.individual() && item.plus() != 0)
            out += item.plus() > 0 ? platform::format(u" +%d", item.plus())
                                   : platform::format(u" -%lld", -static_cast<long long>(item.plus()));
    }
    // Closes the colour opened above, so text appended after the name is not tinted.
    if (coloured)
        out += u"[]";
    return out;
}

std::u16string item_log_name(const item_t& item)
{
    return format_item_name(item, {0, 5, 10, 3, 8, false, false, true});
}

std::u16string item_detail_name(const item_t& item)
{
    // No reveal here, unlike the log name, so an unidentified item keeps its unidentified name.
    const std::int32_t name_index = item_special_text(item).empty() ? 2 : 3;
    return format_item_name(item, {name_index, 6, 11, 4, 9, false, false, false});
}

// The first text found wins: the special flag's entry, then the slots in order, then the storage
// text.
std::u16string item_special_text(const item_t& item)
{
    if (item.individual() && (item.flags & special_flag)) {
        std::u16string text = text_of(1, item.id, 5);
        if (!text.empty())
            return text;
    }
    // A slot word of 2 reads entry 5; the upper bound keeps the addition of 3 from overflowing.
    if (item.individual())
        for (std::size_t i = 2; i < 4; ++i)
            if (item.words[i] > 0 && item.words[i] <= INT32_MAX - 3) {
                std::u16string text = text_of(1, item.id, item.words[i] + 3);
                if (!text.empty())
                    return text;
            }
    const std::int32_t kind = item_kind(item);
    // This fills the storage step into entry 1, the same entry item_description would otherwise
    // return with its argument unfilled.
    if ((kind == 6 || kind == 10 || kind == 11) && fields::item_special_kind(*item.info) == 7)
        return fill_text_argument(text_of(1, item.id, 1), storage_settings().step);
    return {};
}

std::u16string item_description(const item_t& item)
{
    if (!item_special_text(item).empty())
        return {};
    return text_of(1, item.id, 1);
}

}  // namespace rothmel
