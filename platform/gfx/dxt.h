// Block compression of the DXT family (4x4 texel blocks of 8 or 16 bytes).
#pragma once
#include <cstdint>

#include "platform/gfx/d3d_formats.h"

namespace rothmel::gfx {

struct rgba_t;

// Decodes one block into 16 texels in row order.
void DecodeDxtBlock(D3DFORMAT format, const std::uint8_t* block, rgba_t* texels);

// Encodes 16 texels (row order) into one block: endpoints from the colour bounding box,
// which keeps solid areas exact and is enough for the pictures the program makes itself.
void EncodeDxtBlock(D3DFORMAT format, const rgba_t* texels, std::uint8_t* block);

} // namespace rothmel::gfx
