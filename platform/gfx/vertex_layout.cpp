/*
 * Turns a flexible vertex format code into a list of declaration elements and measures vertices
 * from such lists. ElementsFromFvf takes the parts of the format in memory order, while a running
 * byte offset, passed by reference through the helpers, places each element directly after the one
 * before. The vertex size is read back from the finished list, so layout and size come from the
 * same source.
 */
#include "platform/gfx/vertex_layout.h"

#include <algorithm>

namespace rothmel::gfx {
namespace {

// Appends on stream 0 at the current offset, then moves the offset past the element, so the order
// of calls is the memory layout.
void Add(std::vector<D3DVERTEXELEMENT9>& elements, std::uint16_t& offset, std::uint8_t type, std::uint8_t usage,
         std::uint8_t usageIndex)
{
    elements.push_back({0, offset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex});
    offset = static_cast<std::uint16_t>(offset + DeclTypeSize(type));
}

// Relies on consecutive FLOAT1 to FLOAT4 codes; count must be 1 to 4, since 0 would wrap.
constexpr std::uint8_t FloatType(std::uint32_t count)
{
    return static_cast<std::uint8_t>(D3DDECLTYPE_FLOAT1 + (count - 1));
}

bool AddPosition(std::uint32_t fvf, std::vector<D3DVERTEXELEMENT9>& elements, std::uint16_t& offset)
{
    const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
    switch (position) {
    case D3DFVF_XYZ:
        Add(elements, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        return true;
    case D3DFVF_XYZRHW:
        Add(elements, offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
        return true;
    case D3DFVF_XYZW:
        Add(elements, offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0);
        return true;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5: {
        Add(elements, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        std::uint32_t betas = (position - D3DFVF_XYZRHW) / 2; // XYZB1 has one, XYZB5 five
        const bool indexed = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        // The last beta then holds packed blend indices instead of a weight: XYZB1 keeps no
        // weights and has its indices at offset 12.
        if (indexed) {
            --betas;
        }
        if (betas > 0) {
            Add(elements, offset, FloatType(std::min(betas, 4u)), D3DDECLUSAGE_BLENDWEIGHT, 0);
        }
        if (indexed) {
            Add(elements, offset,
                (fvf & D3DFVF_LASTBETA_UBYTE4) != 0 ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR,
                D3DDECLUSAGE_BLENDINDICES, 0);
        }
        // Five weights do not fit one float4, so XYZB5 passes only with a last-beta flag: four
        // weights at 12, indices at 28, 32 bytes in all.
        return betas <= 4;
    }
    default:
        return false;
    }
}

} // namespace

std::uint32_t DeclTypeSize(std::uint8_t type)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
        return 4;
    case D3DDECLTYPE_FLOAT2:
        return 8;
    case D3DDECLTYPE_FLOAT3:
        return 12;
    case D3DDECLTYPE_FLOAT4:
        return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2:
        return 4;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4:
        return 8;
    default:
        return 0;
    }
}

bool ElementsFromFvf(std::uint32_t fvf, std::vector<D3DVERTEXELEMENT9>& elements)
{
    elements.clear();
    std::uint16_t offset = 0;
    if (!AddPosition(fvf, elements, offset)) {
        elements.clear();
        return false;
    }
    if ((fvf & D3DFVF_NORMAL) != 0) {
        Add(elements, offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    }
    if ((fvf & D3DFVF_PSIZE) != 0) {
        Add(elements, offset, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    }
    if ((fvf & D3DFVF_DIFFUSE) != 0) {
        Add(elements, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    }
    if ((fvf & D3DFVF_SPECULAR) != 0) {
        Add(elements, offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    }
    const std::uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The size codes in bits 16 to 31 cover just eight sets.
    if (sets > 8) {
        elements.clear();
        return false;
    }
    for (std::uint32_t set = 0; set < sets; ++set) {
        static constexpr std::uint32_t kSizes[4] = {2, 3, 4, 1}; // by D3DFVF_TEXTUREFORMATn code
        // Code 0 selects two floats, so a format that leaves these bits clear gets 2D coordinates.
        const std::uint32_t code = (fvf >> (set * 2 + 16)) & 3;
        Add(elements, offset, FloatType(kSizes[code]), D3DDECLUSAGE_TEXCOORD, static_cast<std::uint8_t>(set));
    }
    return true;
}

// Position, normal, diffuse and one two-float texture set give 12 + 12 + 4 + 8 = 36.
std::uint32_t FvfVertexSize(std::uint32_t fvf)
{
    std::vector<D3DVERTEXELEMENT9> elements;
    return ElementsFromFvf(fvf, elements) ? StreamVertexSize(elements, 0) : 0;
}

std::uint32_t StreamVertexSize(const std::vector<D3DVERTEXELEMENT9>& elements, std::uint32_t stream)
{
    std::uint32_t size = 0;
    // Taking the furthest end instead of a sum allows elements in any order and with gaps; a
    // stream without elements yields 0.
    for (const D3DVERTEXELEMENT9& e : elements) {
        if (e.Stream == stream) {
            size = std::max(size, static_cast<std::uint32_t>(e.Offset) + DeclTypeSize(e.Type));
        }
    }
    return size;
}

} // namespace rothmel::gfx
