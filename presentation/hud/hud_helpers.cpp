/*
 * Thin helpers over the bone, colour, float and formatting libraries; they keep no state, so calls
 * may come in any order.
 */
#include "presentation/hud/hud_helpers.h"

#include <cmath>
#include <cstdarg>
#include <limits>

#include "platform/format.h"
#include "ui/widget_base.h"

namespace rothmel::Interface {

bone_t make_offset_bone(const D3DXVECTOR2& offset)
{
    return make_translation_bone(offset.x, offset.y);
}

D3DCOLOR scale_colour_alpha(const draw::context_t& context, D3DCOLOR colour, double opacity)
{
    return widget::scale_color(colour, opacity, context.opacity);
}

float next_float_up(float x)
{
    // Without this test, negative infinity would step up to the lowest finite float. The largest
    // finite float does step to infinity.
    if (!std::isfinite(x))
        return x;
    return std::nextafter(x, std::numeric_limits<float>::infinity());
}

std::u16string format_short_text(const char16_t* format, ...)
{
    char16_t buffer[kShortTextCapacity] = {};
    va_list args;
    va_start(args, format);
    platform::vformat_to(buffer, kShortTextCapacity, format, args);
    va_end(args);
    return buffer;
}

}  // namespace rothmel::Interface
