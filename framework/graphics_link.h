// What the framework uses of the graphics engine: its device and the values the application
// object keeps beside it, reached directly; and the font objects, which the font layer registers
// here when it starts (until then the debug overlay draws its band without text).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "graphics/device/d3d_application.h"
#include "platform/fonts/logfont.h"

namespace rothmel::framework {

// A font that draws single lines of text.
class text_font_t {
public:
    virtual ~text_font_t() = default;
    virtual void draw(std::u16string_view text, float x, float y) = 0;
};

struct graphics_link_t {
    // A font from a font description with a text colour and a second colour (0 for none).
    std::function<std::unique_ptr<text_font_t>(const LOGFONTW& font, std::uint32_t colour, std::uint32_t second)>
        create_font;
};

graphics_link_t& GraphicsLink();

// The back buffer's size, or the screen size while there is no device.
std::pair<std::uint32_t, std::uint32_t> BackBufferSize();

}  // namespace rothmel::framework
