// Text helpers the HUD windows share: trimming logged lines, the history header's count, the
// line split of message boxes and the literal replacement used by the key texts. None of them
// ever uses text from data as a format.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/basic_string.h"

namespace rothmel::Interface {

using hud_string_t = basic_string_t<char16_t>;

// Whether a UTF-16 unit is white space as the wide-character class test counts it.
bool is_hud_space(char16_t c);
// Removes white space at both ends in place; a text that becomes empty is the null string.
void trim_text(hud_string_t& text);

// The history header: the count stands for the first %d, %i or %u (with its flags, width and
// precision, bounded) and "%%" prints "%". A text with any other conversion, a second one or a
// dangling "%" is shown as it stands.
std::u16string format_count_header(std::u16string_view format, std::uint64_t count);

// The rows of a message box: split at line feeds, a carriage return before a line feed dropped;
// the rest after the last line feed is a row only when not empty.
std::vector<std::u16string> split_box_lines(std::u16string_view text);

// A key name and the name that stands for it.
struct key_name_rule_t {
    std::u16string from;
    std::u16string to;
};
// Replaces whole key names in one left-to-right pass: where several rules match, the first in
// the list wins. Only the text the font shows is searched: colour and icon tags stay as they
// are, and replaced text is never searched again, so a replacement's own tags stay intact.
void replace_key_names(std::u16string& text, std::span<const key_name_rule_t> rules);

// A copy that never splits a grapheme cluster, cut to fit `capacity` units with its terminator
// (the inline angle tags as the history dump reads them).
std::u16string copy_by_graphemes(std::u16string_view text, std::size_t capacity);

}  // namespace rothmel::Interface
