// The text editor disguise's memo as stored in "memo.txt": UTF-16 little-endian with its
// byte-order mark and CR LF line ends, whatever the file held before.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rothmel::disguise {

// The text of a memo file: UTF-16 (either byte order) or UTF-8 by its byte-order mark, the
// narrow code page without one; invalid sequences become U+FFFD (or the code page's
// replacement) and an odd last byte of UTF-16 is dropped. The mark itself is not part of the
// text; line ends come out as CR LF.
std::u16string DecodeMemoFile(std::span<const std::uint8_t> bytes, std::uint32_t codePage);

// A memo file beyond this is no memo: it is not read.
inline constexpr std::uint64_t kMemoFileLimit = 16u << 20;

struct memo_read_t {
    std::u16string text;
    // False for a file that is there but cannot be read (too large, no regular file, an error):
    // it must never be written over.
    bool readable = true;
};
// The memo at path: empty and readable when there is none.
memo_read_t ReadMemoFile(std::u16string_view path, std::uint32_t codePage);
// Every line end (CR LF, a lone CR, a lone LF) as CR LF.
std::u16string NormalizeLineEnds(std::u16string_view text);
// The file's bytes for a text: the mark, then the text with CR LF line ends, two bytes each.
std::vector<std::uint8_t> EncodeMemoFile(std::u16string_view text);

}  // namespace rothmel::disguise
