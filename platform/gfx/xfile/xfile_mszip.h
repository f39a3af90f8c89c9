// The MSZIP wrapping of compressed .x files: after the 16-byte header a DWORD of the inflated
// file's size, then blocks of a WORD inflated size, a WORD compressed size (counting the "CK"
// signature), "CK" and raw deflate data, each inflated with the block before as its dictionary.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rothmel::gfx::xfile {

// Largest inflated file accepted; the stated size is checked against it before inflating.
inline constexpr std::uint32_t kMaxInflatedSize = 64u << 20;
// Inflated bytes in each block the writer makes (the deflate window).
inline constexpr std::size_t kMszipBlockSize = 32768;

// Inflates what follows the header; false with the reason and the file offset it concerns (and
// `out` left empty) for a stated size past the limit, a block that runs past the end of the
// file, lacks its signature, fails to inflate or inflates to another size than it states, or
// blocks that inflate the file past its stated size.
bool InflateMszip(std::string_view afterHeader, std::vector<char>& out, std::string& error,
                  std::uint32_t& errorOffset);

// The DWORD and blocks for `body` (the file without its header).
bool DeflateMszip(std::string_view body, std::vector<char>& out, std::string& error);

} // namespace rothmel::gfx::xfile
