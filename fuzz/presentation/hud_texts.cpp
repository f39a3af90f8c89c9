// The HUD's texts from untrusted UTF-16 (the bytes read as little-endian units): the text as a
// history header with a count, split into message box rows, its lines as key names joined and
// cut at their first alternative, each line's first half replaced by its second, and its grapheme
// copy. No text is ever a format, and every result stays bounded by its input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "presentation/hud/hud_text.h"
#include "presentation/hud/key_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel::Interface;
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    const std::u16string header = format_count_header(text, size);
    if (header.size() > text.size() + 64)
        std::abort();
    const std::vector<std::u16string> rows = split_box_lines(text);
    if (rows.size() > text.size() + 1)
        std::abort();
    const std::u16string joined = join_key_names(rows, true);
    if (joined.size() > text.size() * 4 + 2)
        std::abort();
    for (std::u16string row : rows) {
        std::u16string cut = row;
        keep_first_alternative(cut);
        if (cut.size() > row.size())
            std::abort();
        const std::size_t half = row.size() / 2;
        const key_name_rule_t rules[] = {{row.substr(0, half), u"[ff0000]+[]"}, {u"1", u"{1}"}};
        const std::size_t before = row.size();
        replace_key_names(row, rules);
        if (row.size() > before * 11 + 1)
            std::abort();
    }
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{7}, std::size_t{65535}}) {
        if (copy_by_graphemes(text, capacity).size() >= capacity)
            std::abort();
    }
    hud_string_t trimmed(text.data(), static_cast<std::int32_t>(text.size()));
    trim_text(trimmed);
    if (static_cast<std::size_t>(trimmed.length()) > text.size())
        std::abort();
    return 0;
}
