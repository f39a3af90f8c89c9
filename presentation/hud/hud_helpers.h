// Small helpers the HUD drawers share: offset bones, opacity applied to colours, the next float
// above a value and short bounded number texts.
#pragma once
#include <cstdint>
#include <string>

#include "framework/draw_bone.h"
#include "framework/shared_records.h"

namespace rothmel::Interface {

// A bone moving by the offset; (0, 0) shares the identity bone.
bone_t make_offset_bone(const D3DXVECTOR2& offset);

// The colour with its alpha scaled by the widget's opacity and the opacity the draw inherits
// (truncated, clamped to 0..255); unchanged when both multiply to exactly 1.
D3DCOLOR scale_colour_alpha(const draw::context_t& context, D3DCOLOR colour, double opacity);

// The smallest float above x: 0 of either sign gives the smallest positive float; NaN and the
// infinities stay as they are.
float next_float_up(float x);

// Short texts (numbers, counters) fit 31 units; a longer output is cut there, an invalid format
// gives the empty text.
inline constexpr std::size_t kShortTextCapacity = 32;
std::u16string format_short_text(const char16_t* format, ...);

}  // namespace rothmel::Interface
