/*
 * Splits the text of a .x file into a flat token list in one pass from left to right, and converts
 * GUIDs between their text and binary forms. The first character of a token decides which rule
 * reads it, and what no other rule claims is tried as a number. Tokens hold views into the input
 * instead of copies, so the text must outlive the list. The first error stops the scan and comes
 * back with its line; tokens found before it stay in the list.
 */
#include "platform/gfx/xfile/xfile_lexer.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace rothmel::gfx::xfile {
namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Dashes and dots count only after the first character, so "Arm-2.x" is one name while "-2" goes
// to the number rule.
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.'; }

int HexValue(char c)
{
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Does no bounds check: the caller must know that text holds all the digits, as ParseGuid does
// from its length test. More than eight digits would push the high ones out of the 32-bit value.
bool ReadHex(std::string_view text, std::size_t at, std::size_t digits, std::uint32_t& value)
{
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int v = HexValue(text[at + i]);
        if (v < 0) {
            return false;
        }
        value = value * 16 + static_cast<std::uint32_t>(v);
    }
    return true;
}

// Length of a number at text[at]: sign, digits, fraction, exponent; 0 when none starts there.
std::size_t NumberLength(std::string_view text, std::size_t at, bool& real)
{
    std::size_t i = at;
    real = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    std::size_t digits = i - digitsStart;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fractionStart = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        digits += i - fractionStart;
        real = true;
    }
    // Digits on either side of the point are enough: "5." and ".5" are numbers, while "-" or "."
    // alone gives 0, which Tokenize reports as an unexpected character.
    if (digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is read ahead with j and taken only if a digit follows. "2e-3" has length
        // 4, but "2em" has length 1 and "em" becomes the next token, a name.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
            real = true;
        }
    }
    return i - at;
}

// Returns token_kind::end for a character that is no punctuation, so callers must test for that
// value before using the result.
token_kind PunctuationKind(char c)
{
    switch (c) {
    case '{': return token_kind::open_brace;
    case '}': return token_kind::close_brace;
    case '[': return token_kind::open_bracket;
    case ']': return token_kind::close_bracket;
    case ',': return token_kind::comma;
    case ';': return token_kind::semicolon;
    default: return token_kind::end;
    }
}

} // namespace

// On failure guid may already hold some of the parts, so use it only when the result is true.
bool ParseGuid(std::string_view text, GUID& guid)
{
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        return false;
    }
    std::uint32_t part = 0;
    if (!ReadHex(text, 0, 8, part)) {
        return false;
    }
    guid.Data1 = part;
    if (!ReadHex(text, 9, 4, part)) {
        return false;
    }
    guid.Data2 = static_cast<std::uint16_t>(part);
    if (!ReadHex(text, 14, 4, part)) {
        return false;
    }
    guid.Data3 = static_cast<std::uint16_t>(part);
    // Offsets of the last eight bytes, two digits each. The step from 21 to 24 jumps over the dash
    // at 23.
    static constexpr std::size_t kByteAt[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!ReadHex(text, kByteAt[i], 2, part)) {
            return false;
        }
        guid.Data4[i] = static_cast<std::uint8_t>(part);
    }
    return true;
}

bool SameGuid(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

std::string GuidText(const GUID& g)
{
    // The braced form takes 38 characters and the terminator, so 40 bytes hold it.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

std::string TokenText(const token_t& token)
{
    if (!token.binary) {
        return std::string(token.text);
    }
    if (token.kind == token_kind::integer) {
        return std::to_string(token.dword);
    }
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room and its error code is not tested.
    char shown[32];
    const auto result = std::to_chars(shown, shown + sizeof shown, token.real);
    return std::string(shown, result.ptr);
}

std::string TooManyTokens() { return "the file holds more than " + std::to_string(kMaxTokens) + " tokens"; }

bool Tokenize(std::string_view text, std::uint32_t firstLine, std::vector<token_t>& tokens, std::string& error,
              std::uint32_t& errorLine)
{
    std::uint32_t line = firstLine;
    std::size_t i = 0;
    const auto fail = [&](std::string message) {
        error = std::move(message);
        errorLine = line;
        return false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        // Zero bytes count as blanks, so padding after the text does not end in an error.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\0') {
            ++i;
            continue;
        }
        if (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            continue;
        }
        token_t token;
        // Taken before the token is read, since a string with line breaks moves the counter on.
        token.line = line;
        if (const token_kind kind = PunctuationKind(c); kind != token_kind::end) {
            token.kind = kind;
            token.text = text.substr(i, 1);
            ++i;
        } else if (c == '.' && text.substr(i, 3) == "...") {
            token.kind = token_kind::ellipsis;
            token.text = text.substr(i, 3);
            i += 3;
        } else if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) {
                return fail("unterminated string");
            }
            token.kind = token_kind::string;
            token.text = text.substr(i + 1, close - i - 1);
            // A string runs to the next quote with no escape characters and may span lines. Its
            // line breaks are counted here because the main loop never sees them.
            for (char s : token.text) {
                line += s == '\n' ? 1 : 0;
            }
            i = close + 1;
        } else if (c == '<') {
            const std::size_t close = text.find('>', i + 1);
            // A well-formed GUID gives close - i = 37. The limit stops a stray '<' from pairing
            // with a distant '>', while text of nearly the right length still reaches ParseGuid
            // and is quoted in the message.
            if (close == std::string_view::npos || close - i > 40) {
                return fail("unterminated GUID");
            }
            token.kind = token_kind::guid;
            token.text = text.substr(i + 1, close - i - 1);
            if (!ParseGuid(token.text, token.guid)) {
                return fail("bad GUID <" + std::string(token.text) + ">");
            }
            i = close + 1;
        } else if (IsNameStart(c)) {
            std::size_t end = i + 1;
            while (end < text.size() && IsNameChar(text[end])) {
                ++end;
            }
            token.kind = token_kind::name;
            token.text = text.substr(i, end - i);
            i = end;
        } else {
            bool real = false;
            const std::size_t length = NumberLength(text, i, real);
            if (length == 0) {
                char shown[8];
                std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned char>(c));
                return fail(std::string("unexpected character ") + shown);
            }
            token.kind = real ? token_kind::real : token_kind::integer;
            token.text = text.substr(i, length);
            i += length;
        }
        // Tested before the push, so exactly kMaxTokens tokens pass. The end token below is added
        // without this test and can make the list one longer.
        if (tokens.size() == kMaxTokens) {
            return fail(TooManyTokens());
        }
        tokens.push_back(token);
    }
    // Carries the last line reached, which gives a parser a line to report when the file stops too
    // early.
    token_t end;
    end.kind = token_kind::end;
    end.line = line;
    tokens.push_back(end);
    return true;
}

} // namespace rothmel::gfx::xfile
