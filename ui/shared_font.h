// Fonts for menus and 2D widgets: a request names a pixel size, a font kind (which of the
// language's font specifications) and two flags (which of its four descriptions); the result is a
// shared font that releases itself with its last holder, or empty when none could be made.
#pragma once
#include <cstdint>
#include <memory>

#include "base/fonts_by_language.h"
#include "graphics/text/d3d_font.h"

namespace rothmel::menu2 {

struct font_request_t {
    std::int32_t pixel_size = 0;
    std::uint32_t kind = 7;
    bool bold = false;            // first flag
    bool antialiased = true;      // second flag
    std::uint32_t glyph_cache = 1024;
    std::uint32_t options = 0;
};

using shared_font_t = std::shared_ptr<D3DFont>;

// 0 Arial, 2 proportional, 3 console, 4 dialog, 5 condensed, 6 message text, 7 interface,
// 8 second interface; any other kind the interface font, the one every language has.
const FontSpec& GetFontSpecByKind(std::uint32_t kind);
// The description the two flags pick out of a font set's records.
const FontDescription& PickFontDescription(const FontSpec& spec, bool bold, bool antialiased);

shared_font_t create_shared_font(const font_request_t& request);

}  // namespace rothmel::menu2
