// The binary form of .x files: a stream of little-endian WORD token ids, some followed by their
// data (a name or string with its length, a DWORD, a GUID, a list of DWORDs or of floats of the
// header's float size). Read into the same tokens as text, so one parser serves both forms.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/xfile/xfile_lexer.h"

namespace rothmel::gfx::xfile {

enum class binary_token : std::uint16_t {
    name = 1,
    string = 2,
    integer = 3,
    guid = 5,
    integer_list = 6,
    float_list = 7,
    open_brace = 10,
    close_brace = 11,
    open_paren = 12,
    close_paren = 13,
    open_bracket = 14,
    close_bracket = 15,
    open_angle = 16,
    close_angle = 17,
    dot = 18,
    comma = 19,
    semicolon = 20,
    template_keyword = 31,
    word = 40,
    dword = 41,
    float32 = 42,
    float64 = 43,
    char8 = 44,
    uchar8 = 45,
    sword = 46,
    sdword = 47,
    void_type = 48,
    lpstr = 49,
    unicode = 50,
    cstring = 51,
    array = 52,
};

// The keyword a token id stands for ("template", "DWORD", "array" ...); empty for the others.
std::string_view BinaryKeyword(binary_token id);

// Splits the bytes after the header into tokens; list tokens give one token per value, and three
// dots one ellipsis. `firstOffset` is the offset of body[0] in the file, kept in each token's
// line. False with a message and its offset for an unknown token id, data that runs past the
// end (a count is checked against the bytes left before anything is taken for it) or more than
// kMaxTokens tokens.
bool TokenizeBinary(std::string_view body, std::uint32_t firstOffset, std::size_t floatBytes,
                    std::vector<token_t>& tokens, std::string& error, std::uint32_t& errorOffset);

} // namespace rothmel::gfx::xfile
