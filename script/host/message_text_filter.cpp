// _remove_no_print_char: message text without unprintable characters, leading message marks
// and bracketed or braced tags of letters and digits.
#include <string>

#include "platform/graphemes.h"
#include "script/host/global_functions.h"
#include "script/host/lua_host.h"
#include "script/host/script_text.h"

namespace {

bool IsLineTerminator(char16_t c)
{
    // The four characters that "." does not match in an ECMAScript regular expression, which
    // LeadingMarks follows.
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

bool IsTagCharacter(char16_t c)
{
    // ASCII only: a bracketed group holding full-width digits or other letters is no tag and stays
    // in the text.
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Units of the code point at `i` (a surrogate pair counts as one).
std::size_t CodePointUnits(std::u16string_view text, std::size_t i)
{
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

// The first code point of a grapheme, or -1 when it does not decode.
std::int32_t FirstCodePoint(std::u16string_view grapheme)
{
    // The grapheme must not be empty.
    const char16_t c = grapheme[0];
    if (c < 0xD800 || c > 0xDFFF)
        return c;
    // The units D83D DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. A lone half of a pair falls
    // through to -1.
    if (c <= 0xDBFF && CodePointUnits(grapheme, 0) == 2)
        return 0x10000 + ((c - 0xD800) << 10) + (grapheme[1] - 0xDC00);
    return -1;
}

void KeepPrintable(std::u16string_view grapheme, std::u16string& out)
{
    // The first code point decides for the whole grapheme, so combining marks stay with their base
    // character. White space that is not printable becomes one space per grapheme; the rest is
    // dropped.
    const std::int32_t c = FirstCodePoint(grapheme);
    if (c < 0)
        return;
    const auto& classes = rothmel::platform::IcuCharClasses();
    if (classes.isprint(static_cast<char32_t>(c)))
        out += grapheme;
    else if (classes.isspace(static_cast<char32_t>(c)))
        out += u' ';
}

std::u16string PrintableText(const std::u16string& text)
{
    std::u16string out;
    const auto walk = rothmel::platform::WalkGraphemes(
        rothmel::platform::IcuDefaultLocale(), text.c_str(), static_cast<std::int32_t>(text.size()),
        [&](std::int32_t start, std::int32_t end) {
            KeepPrintable(std::u16string_view(text).substr(start, end - start), out);
            return true;
        });
    if (walk == rothmel::platform::break_walk_t::failed) {
        // The failed walk may already have added some text, so the work starts over unit by unit.
        // Surrogate halves do not decode alone here, so characters outside the basic plane are
        // dropped.
        out.clear();
        for (std::size_t i = 0; i < text.size(); ++i)
            KeepPrintable(std::u16string_view(text).substr(i, 1), out);
    }
    return out;
}

// Length of the leading run of message marks: ([*@+!]|&[+-]?.)+
std::size_t LeadingMarks(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'*' || c == u'@' || c == u'+' || c == u'!') {
            ++i;
            continue;
        }
        if (c != u'&')
            break;
        std::size_t next = i + 1;
        // The sign is taken as part of the mark only if a usable character follows it; otherwise
        // the sign itself is the character after "&". "*&+A!Hi" gives 5 and leaves "Hi", and "&+"
        // alone gives 2.
        if (next < text.size() && (text[next] == u'+' || text[next] == u'-') &&
            next + 1 < text.size() && !IsLineTerminator(text[next + 1]))
            ++next;
        if (next >= text.size() || IsLineTerminator(text[next]))
            break;
        i = next + CodePointUnits(text, next);
    }
    return i;
}

// Removes every "[" or "{" group of letters and digits closed by its partner.
std::u16string WithoutTags(std::u16string_view text)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t open = text[i];
        if (open == u'[' || open == u'{') {
            const char16_t close = open == u'[' ? u']' : u'}';
            std::size_t j = i + 1;
            while (j < text.size() && IsTagCharacter(text[j]))
                ++j;
            // An empty pair such as "[]" matches too. The result is not scanned again: "[[ab]]"
            // becomes "[]", and "[a b]" is kept because of the space.
            if (j < text.size() && text[j] == close) {
                i = j + 1;
                continue;
            }
        }
        out += open;
        ++i;
    }
    return out;
}

}  // namespace

int ScriptRemoveNoPrintChar(lua_State* L)
{
    const char* argument = lua_tostring(L, 1);
    const bool stripMarks = lua_toboolean(L, 2) != 0;
    std::u16string text = PrintableText(ThreadToWide(argument ? argument : ""));
    // Marks go before tags, so a mark that only a tag separates from the start remains: "[a]*b"
    // becomes "*b".
    if (stripMarks)
        text.erase(0, LeadingMarks(text));
    text = WithoutTags(text);
    lua_settop(L, 0);
    PushWideString(L, text.c_str(), static_cast<int>(text.size()));
    return 1;
}
