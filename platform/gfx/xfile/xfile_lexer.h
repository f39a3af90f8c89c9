// Tokens of .x files: names, numbers, strings, GUIDs and punctuation, each with the line it
// starts on (in a binary file, its byte offset). In text, comments ("//" and "#" to the end of
// the line) are skipped; binary files give their numbers as values instead of text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/d3d_types.h"

namespace rothmel::gfx::xfile {

enum class token_kind : std::uint8_t { name, integer, real, string, guid, open_brace, close_brace, open_bracket, close_bracket, comma, semicolon, ellipsis, end };

struct token_t {
    token_kind kind = token_kind::end;
    std::string_view text; // the token's characters (a string without its quotes)
    std::uint32_t line = 0;
    GUID guid{};           // for guid tokens
    bool binary = false;   // a number from a binary file: `dword` or `real` holds it, `text` is empty
    std::uint32_t dword = 0;
    double real = 0;
};

// The most tokens a file may hold (each value of a binary list is one): far above any real
// model, it keeps a small compressed file from taking gigabytes of tokens.
inline constexpr std::size_t kMaxTokens = std::size_t{1} << 22;

// The reason a file with more than kMaxTokens tokens is refused.
std::string TooManyTokens();

// The token as a message shows it.
std::string TokenText(const token_t& token);

// Splits text into tokens; false with a message ("unexpected character ...") and its line
// when the text holds something no token starts with or more than kMaxTokens tokens.
bool Tokenize(std::string_view text, std::uint32_t firstLine, std::vector<token_t>& tokens, std::string& error,
              std::uint32_t& errorLine);

// Reads "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (without the angle brackets).
bool ParseGuid(std::string_view text, GUID& guid);

bool SameGuid(const GUID& a, const GUID& b);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string GuidText(const GUID& guid);

} // namespace rothmel::gfx::xfile
