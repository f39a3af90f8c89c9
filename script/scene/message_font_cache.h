// The fonts of message records: each record keeps the description of the font its page was
// drawn in, and the backlog draws the record again in that font. A few such fonts are cached
// beside the current window's font, the one used longest ago going first.
#pragma once
#include <cstddef>
#include <string_view>

#include "base/fonts_by_language.h"
#include "graphics/text/d3d_font.h"

// An empty face, a face of the message font (the player's or the language's) or an installed one;
// fontconfig would put any face in the place of a missing one. Each missing face is logged once
// and not asked for again.
bool FontFaceInstalled(std::u16string_view face);
// Equal option words, heights (a height of 0 in a stands for the current window font's),
// weight, italic, underline, strike-out and face name; the other fields do not count.
bool SameFontDescription(const FontDescription& a, const FontDescription& b);
// A new font for the description; none when the current window has no font, when the
// description is the current window font's, or when its face is not installed (logged once
// per face: the window's font stands in for it).
font_holder_t FindOrCreateFont(const FontDescription& description);
// The cached font of the description (it counts as used now), else the current window's font
// when it has that description, else none.
D3DFont* FindCachedFont(const FontDescription& description);
// Makes sure the description's font is at hand: cached (made and added when missing) or the
// current window's.
void CacheFont(const FontDescription& description);
// Down to four fonts: the one used longest ago goes first.
void TrimFontCache();
void ClearFontCache();
std::size_t FontCacheSize();
