/*
 * Turns a stored battle text into a finished log line. bttext_plain_text fetches the text and
 * strips its display tags, and the put functions then fill one kind of placeholder each through
 * bttext_replace_tag, changing the message in place and returning it so that calls can be chained.
 * The message also counts its item names, so the order in which items are put in matters. Key
 * names for display are prepared separately at the end.
 */
#include "battle/text/battle_message.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/language_record.h"
#include "battle/text/battle_texts.h"
#include "input/key_names.h"

namespace rothmel::battle {

namespace {

// Indexed by bttext_tag_t, so the order must match the enum; the size is also the upper limit for
// a valid kind.
constexpr std::array<std::u16string_view, 8> kPlaceholders{u"<unit>", u"<skill>", u"<item>", u"<item2>",
                                                           u"<trap>", u"<num>",   u"<str>",  u"<col>"};
constexpr std::int32_t kPartyIds[] = {10, 20, 30};

bool is_short_tag_letter(char16_t c) { return c == u'd' || c == u's' || c == u'w' || c == u'i'; }

// "<w" and one or more characters up to the next ">" give those characters.
std::u16string expand_word_tags(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == u'<' && at + 1 < text.size() && text[at + 1] == u'w') {
            const std::size_t close = text.find(u'>', at + 2);
            if (close == std::u16string_view::npos)
                break;  // no later tag can close either
            // An empty "<w>" is not expanded: its characters are copied as they stand, and
            // remove_short_tags takes it out afterwards.
            if (close > at + 2) {
                out.append(text.substr(at + 2, close - at - 2));
                at = close + 1;
                continue;
            }
        }
        out.push_back(text[at]);
        ++at;
    }
    // Carries over the rest after an unclosed "<w"; when the loop ran to the end this appends
    // nothing.
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

// The length of a short display tag at `at` ("<d>", "<s1>" ...), 0 when there is none.
std::size_t short_tag_length(std::u16string_view text, std::size_t at)
{
    if (text[at] != u'<' || at + 2 >= text.size() || !is_short_tag_letter(text[at + 1]))
        return 0;
    if (text[at + 2] == u'>')
        return 3;
    // At most one character may stand between letter and bracket: "<s1>" gives 4, while "<s12>"
    // gives 0 and stays in the text.
    return at + 3 < text.size() && text[at + 3] == u'>' ? 4 : 0;
}

std::u16string remove_short_tags(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = short_tag_length(text, at);
        if (length != 0) {
            at += length;
        } else {
            out.push_back(text[at]);
            ++at;
        }
    }
    return out;
}

// Some display tag starts in the text: a "<w" word tag or a short tag's "<" and letter.
bool has_display_tag(std::u16string_view text)
{
    // A quick test that may say yes too often: "<data" passes, and the two passes then return the
    // text unchanged.
    for (std::size_t at = text.find(u'<'); at != std::u16string_view::npos; at = text.find(u'<', at + 1))
        if (at + 1 < text.size() && is_short_tag_letter(text[at + 1]))
            return true;
    return false;
}

// Every occurrence, left to right, by the value between its opening and closing colour (none
// when null); what was put in is not searched again. The text is rebuilt only when it holds the
// placeholder.
void replace_every(std::u16string& text, std::u16string_view placeholder, std::u16string_view value,
                   const char16_t* colour)
{
    std::size_t found = text.find(placeholder);
    if (found == std::u16string::npos)
        return;
    const std::size_t wrap =
        colour != nullptr ? std::u16string_view(colour).size() + std::u16string_view(kColourEnd).size() : 0;
    std::u16string out;
    // Room for one replacement, the usual case, so that the appends make a single block.
    out.reserve(text.size() - placeholder.size() + value.size() + wrap);
    std::size_t from = 0;
    for (; found != std::u16string::npos; found = text.find(placeholder, from)) {
        out.append(text, from, found - from);
        if (colour != nullptr)
            out.append(colour).append(value).append(kColourEnd);
        else
            out.append(value);
        // Continues behind the placeholder in the old text, so a value that itself contains
        // "<unit>" is never expanded.
        from = found + placeholder.size();
    }
    out.append(text, from);
    // Replaced only at the end, so a value that views into the old text stays readable throughout
    // the loop.
    text = std::move(out);
}

std::u16string_view group_one_name(std::int32_t id) { return bttext_wide_text(bttext_get(1, id)).view(); }

// The cast comes before the shift so that an id with its top bit set gives a plain byte and not a
// negative number. 0x24000019 gives 0x24.
std::uint32_t id_kind(std::int32_t id) { return static_cast<std::uint32_t>(id) >> 24; }

bool is_party_id(std::int32_t id) { return std::ranges::find(kPartyIds, id) != std::end(kPartyIds); }

// ECMAScript's white space and line terminators.
bool is_script_space(char16_t c)
{
    return (c >= u'\t' && c <= u'\r') || c == u' ' || c == u'\u00a0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200a') ||
           c == u'\u2028' || c == u'\u2029' || c == u'\u202f' || c == u'\u205f' || c == u'\u3000' || c == u'\ufeff';
}

}  // namespace

std::u16string strip_display_tags(std::u16string_view text)
{
    // Word tags go first: "<wa>" also has the shape of a short tag, so the other order would
    // delete its "a". Text without any tag start is only copied.
    return has_display_tag(text) ? remove_short_tags(expand_word_tags(text)) : std::u16string(text);
}

bttext_message_t bttext_plain_text(std::int32_t id, std::int32_t index)
{
    return {strip_display_tags(bttext_wide_text(bttext_get_indexed(2, id, index)).view()), 0};
}

bttext_message_t& bttext_replace_tag(bttext_message_t& message, std::int32_t kind, std::u16string_view text,
                                     const char16_t* colour)
{
    // Checked before the kind is used as an index; a negative kind is refused like one that is too
    // large.
    if (kind < 0 || kind >= static_cast<std::int32_t>(kPlaceholders.size()))
        return message;
    // The count goes up even if the text has no item placeholder. The first name fills every
    // "<item>"; a second and a third both aim at "<item2>", so the third finds nothing left unless
    // the second name brought one in.
    if (kind == bttext_tag_item)
        kind = message.item_count++ == 0 ? bttext_tag_item : bttext_tag_item2;
    replace_every(message.text, kPlaceholders[static_cast<std::size_t>(kind)], text, colour);
    return message;
}

bttext_message_t& bttext_put_unit_coloured(bttext_message_t& message, std::int32_t id, const char16_t* colour)
{
    return bttext_replace_tag(message, bttext_tag_unit, group_one_name(id), colour);
}

bttext_message_t& bttext_put_unit(bttext_message_t& message, std::int32_t id)
{
    return bttext_put_unit_coloured(message, id, is_party_id(id) ? kFriendColour : kFoeColour);
}

bttext_message_t& bttext_put_skill(bttext_message_t& message, std::int32_t skill_id)
{
    return bttext_replace_tag(message, bttext_tag_skill, group_one_name(skill_id), kSkillColour);
}

bttext_message_t& bttext_put_num(bttext_message_t& message, std::int32_t n)
{
    const std::string digits = std::to_string(n);
    // The digits and a possible minus sign are plain ASCII, so each char widens directly to one
    // char16_t.
    return bttext_replace_tag(message, bttext_tag_num, std::u16string(digits.begin(), digits.end()), nullptr);
}

bttext_message_t& bttext_put_col(bttext_message_t& message, std::u16string_view tag)
{
    return bttext_replace_tag(message, bttext_tag_col, tag, nullptr);
}

bttext_message_t& AppendColouredIdName(bttext_message_t& message, std::int32_t id)
{
    // The top byte selects both placeholder and colour: 0x05000001 is kind 5 and goes through the
    // item count, while kind 9 reaches the end and leaves the message as it was.
    const std::uint32_t kind = id_kind(id);
    if (kind == 0)
        return bttext_put_unit(message, id);
    if (kind == 1)
        return bttext_replace_tag(message, bttext_tag_trap, group_one_name(id), kTrapColour);
    if (kind == 0x10 || kind == 0x12)
        return bttext_replace_tag(message, bttext_tag_skill, group_one_name(id), kSkillColour);
    if (kind >= 2 && kind <= 8)
        return bttext_replace_tag(message, bttext_tag_item, group_one_name(id), kItemColour);
    return message;
}

std::u16string key_text_for_language(std::u16string_view name, bool word_divider)
{
    std::u16string text(name);
    // Removes white space everywhere in the name, not just at its ends: "Page Up" becomes
    // "PageUp".
    if (!word_divider)
        std::erase_if(text, is_script_space);
    return text;
}

std::u16string input_key_text(std::uint32_t key)
{
    return key_text_for_language(GetKeyNameForVirtualKey(key), GetLocalizeInfo().worddivider);
}

}  // namespace rothmel::battle
