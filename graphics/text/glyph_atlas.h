// Building the two glyph textures of a shared font object (used by font creation).
#pragma once
#include "graphics/text/d3d_font.h"

// Lays out (and with a target, draws) the characters 32 to 126 into a width x height atlas,
// filling asciiRects; D3DERR_MOREDATA when they do not fit.
HRESULT BuildAsciiAtlas(D3DFont::SSharedObject& shared, std::uint32_t width, std::uint32_t height, GpFont& font,
                        rothmel::fonts::coverage_bitmap_t* target);
// The ASCII atlas textures; on failure the object is left without them.
HRESULT MakeAsciiAtlas(D3DFont::SSharedObject& shared, GpFont& font);
// asciiRects by measurement alone (fonts without an atlas); returns the largest height.
std::int32_t MeasureAsciiRects(D3DFont::SSharedObject& shared, GpFont& font);
// The glyph cache textures and cells.
HRESULT MakeGlyphCache(D3DFont::SSharedObject& shared, GpFont& font, std::int32_t asciiHeight);
