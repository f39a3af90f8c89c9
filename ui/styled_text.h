// Text with a shadow or an outline: the outline is the text drawn in the style colour at a ring
// of offsets (one draw call), under the text itself. Offsets grow for small fonts so the outline
// stays visible; the pass alpha shrinks with the number of offsets.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "graphics/text/d3d_font.h"

namespace rothmel::widget {

enum text_style_t : std::int32_t { kPlainText = 0, kShadowText = 1, kOutlineText = 2, kThickOutlineText = 3 };

// The low bits of a widget's text flags, cleared before the font draws or measures with them.
inline constexpr std::uint32_t kLowFlagBits = 0x7;

struct outline_table_t {
    std::vector<TextOffset> offsets;
    float alpha_factor;  // k / sqrt(n)
    float exponent;      // n^(1/4)
    // Scaled offsets by size key, and the two keys used last.
    mutable std::map<std::int32_t, std::vector<TextOffset>> scaled;
    mutable std::array<std::int32_t, 2> recent_keys{-1, -1};
    mutable std::array<const std::vector<TextOffset>*, 2> recent{nullptr, nullptr};
};

// The table of a style for a font of that pixel size; null for the plain style.
const outline_table_t* outline_table(std::int32_t style, std::int32_t pixelSize);
// The table's offsets scaled for a font of pixel size s (at least 1).
const std::vector<TextOffset>& scaled_outline_offsets(const outline_table_t& table, std::int32_t pixelSize);
// The alpha byte of the outline pass under text of alpha byte a; 0 skips the pass.
std::uint32_t outline_pass_alpha(const outline_table_t& table, std::uint32_t a);

// Draws the outline pass (when the style and its colour call for one) and then the text; the
// font's flags and colour are back as they were afterwards.
void draw_styled_text(D3DFont& font, std::int32_t x, std::int32_t y, D3DCOLOR color, std::int32_t style,
                      D3DCOLOR styleColor, std::uint32_t flags, std::u16string_view text);

}  // namespace rothmel::widget
