// The inline tags of displayed text ([colour], {icon}, <angle>) and the helpers that walk
// text by grapheme clusters without drawing it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/grapheme.h"
#include "platform/gfx/d3d_types.h"

// The closing bracket each opening one has under the drawing flags (0 for none).
GRAPHEME::selector_t D3DFont_QualifySelector(std::uint32_t drawFlags);

// A signed decimal number at the cursor, which moves past it; 0 at the end.
float ParseTagNumber(const char16_t*& cursor, const char16_t* end);
// The colour of a colour tag's content: hexadecimal AARRGGBB or RRGGBB (opaque), its alpha
// scaled by the default's alpha; the default for empty content or with TEXT_IGNORE_COLOR_TAGS.
D3DCOLOR ParseColorTag(D3DCOLOR defaultColor, std::uint32_t drawFlags, const char16_t* begin, const char16_t* end);
// The same for the content range of a text, as the text layout calls it.
void ParseColourTag(D3DCOLOR baseColour, D3DCOLOR& colour, std::uint32_t drawFlags, const char16_t* text,
                    const GRAPHEME::SEGMENT& range);
// The tint icons are drawn with: white, or with grey the lightness of the colour; alpha kept.
D3DCOLOR IconTint(D3DCOLOR colour, bool grey);

// The text without tags and with line breaks as "\n", cut to capacity - 1 units.
char16_t* CopyTextByGraphemes(char16_t* dest, std::size_t capacity, const char16_t* begin, const char16_t* end,
                              std::uint32_t drawFlags);
// Clusters of a zero-terminated text, and the offset where its first n clusters end.
std::int32_t CountGraphemeClusters(const char16_t* text);
std::int32_t GraphemePrefixEnd(const char16_t* text, std::int32_t n);
