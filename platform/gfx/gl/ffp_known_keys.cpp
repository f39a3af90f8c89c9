// The fixed-function states the demo game draws with, as the "built during a frame" lines of a
// recorded run name them (see the README's developer notes on refreshing the list).
#include "platform/gfx/gl/ffp_program.h"

namespace rothmel::gfx::gl {

const std::vector<std::string_view>& KnownFfpKeys()
{
    static const std::vector<std::string_view> keys = {
        // Pre-transformed, diffuse colour, one 2D texture modulated in colour and alpha: text
        // and pictures on the screen.
        "0100010002000000000000000000000000000000000000000000000000000000000000010401060102010201000100000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
    };
    return keys;
}

} // namespace rothmel::gfx::gl
