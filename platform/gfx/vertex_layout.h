// Vertex layouts: flexible vertex formats turned into declaration elements, element sizes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/d3d_types.h"

namespace rothmel::gfx {

// Bytes of one element of a declaration type; 0 for an unknown type.
std::uint32_t DeclTypeSize(std::uint8_t type);

// The elements (without end marker) a flexible vertex format stands for, on stream 0.
// False for a format with no position or with bits that do not fit together.
bool ElementsFromFvf(std::uint32_t fvf, std::vector<D3DVERTEXELEMENT9>& elements);

// Bytes of one vertex of the format (0 when the format is not valid).
std::uint32_t FvfVertexSize(std::uint32_t fvf);

// Bytes of one vertex of the elements on a stream: the end of its furthest element.
std::uint32_t StreamVertexSize(const std::vector<D3DVERTEXELEMENT9>& elements, std::uint32_t stream);

} // namespace rothmel::gfx
