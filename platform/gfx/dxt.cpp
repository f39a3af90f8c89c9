/*
 * Converts blocks of 16 texels between DXT bytes and float colours. A DXT1 block is 8 bytes of
 * colour; the other formats put 8 bytes of alpha in front of the colour part. A colour part holds
 * two 565 endpoints and sixteen 2-bit indices into a palette derived from them. Encoding rebuilds
 * its palettes with the same helpers as decoding, so each index is chosen against the values a
 * decoder here will produce. Changing From565, Mix or AlphaPalette therefore alters both
 * directions together.
 */
#include "platform/gfx/dxt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gfx/pixel_codec.h"

namespace rothmel::gfx {
namespace {

// Assembles the value from single bytes, low byte first, so the result depends on neither the
// host's byte order nor the alignment of p.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void Write16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Dividing by the largest code of each field makes full intensity exactly 1.0.
rgba_t From565(std::uint16_t c)
{
    return {static_cast<float>((c >> 11) & 31) / 31.0f, static_cast<float>((c >> 5) & 63) / 63.0f,
            static_cast<float>(c & 31) / 31.0f, 1.0f};
}

std::uint16_t To565(const rgba_t& c)
{
    // Rounds to the nearest code: 0.5 in red gives 15.5 and becomes 16. Without the clamp, a value
    // above 1 would spill into the bits of the neighbouring field.
    auto q = [](float v, int max) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * max)); };
    return static_cast<std::uint16_t>((q(c.r, 31) << 11) | (q(c.g, 63) << 5) | q(c.b, 31));
}

rgba_t Mix(const rgba_t& a, const rgba_t& b, float wa, float wb, float sum)
{
    return {(a.r * wa + b.r * wb) / sum, (a.g * wa + b.g * wb) / sum, (a.b * wa + b.b * wb) / sum, 1.0f};
}

void DecodeColourBlock(const std::uint8_t* block, bool allowTransparent, rgba_t* texels)
{
    const std::uint16_t c0 = Read16(block);
    const std::uint16_t c1 = Read16(block + 2);
    std::array<rgba_t, 4> palette{From565(c0), From565(c1), {}, {}};
    // In DXT1 the order of the raw endpoints selects the mode: c0 > c1 gives four colours,
    // otherwise there are three and a transparent black. Formats with their own alpha have four
    // colours in either order.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
        palette[3] = {0, 0, 0, 0};
    }
    // The top byte is widened first because shifting a value of 128 or more by 24 would overflow a
    // signed int.
    const std::uint32_t indices = static_cast<std::uint32_t>(block[4]) | (block[5] << 8) | (block[6] << 16) |
                                  (static_cast<std::uint32_t>(block[7]) << 24);
    for (int i = 0; i < 16; ++i) {
        // Texel 0 uses the lowest two bits. A first index byte of 0xE4 gives texels 0 to 3 the
        // palette entries 0, 1, 2 and 3.
        texels[i] = palette[(indices >> (2 * i)) & 3];
    }
}

std::array<float, 8> AlphaPalette(std::uint8_t a0, std::uint8_t a1)
{
    std::array<float, 8> alphas{};
    alphas[0] = a0;
    alphas[1] = a1;
    // Endpoint order picks the form. With 70 and 0, entries 2 to 7 are 60, 50, 40, 30, 20 and 10.
    // With 0 and 50, entries 2 to 5 are 10, 20, 30 and 40, and the last two are fixed at 0 and
    // 255.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) {
            alphas[i + 1] = static_cast<float>((7 - i) * a0 + i * a1) / 7.0f;
        }
    } else {
        for (int i = 1; i < 5; ++i) {
            alphas[i + 1] = static_cast<float>((5 - i) * a0 + i * a1) / 5.0f;
        }
        alphas[6] = 0;
        alphas[7] = 255;
    }
    for (float& a : alphas) {
        a /= 255.0f;
    }
    return alphas;
}

// Compares colour only and ignores alpha. Passing a count of 3 keeps the transparent entry from
// being chosen; on a tie the lower index wins.
int Nearest(const rgba_t& c, const std::array<rgba_t, 4>& palette, int count)
{
    int best = 0;
    float bestDistance = 1e30f;
    for (int i = 0; i < count; ++i) {
        const float dr = c.r - palette[i].r;
        const float dg = c.g - palette[i].g;
        const float db = c.b - palette[i].b;
        const float d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void EncodeColourBlock(const rgba_t* texels, bool allowTransparent, std::uint8_t* block)
{
    // Endpoints: the two opaque texels farthest apart, so blocks of one or two colours stay exact.
    bool transparent = false;
    // These stay -1 only if every texel is transparent, and both endpoints then fall back to
    // black.
    int first = -1;
    int second = -1;
    float widest = -1.0f;
    for (int i = 0; i < 16; ++i) {
        if (allowTransparent && texels[i].a < 0.5f) {
            transparent = true;
            continue;
        }
        // Starting at i pairs each texel with itself, and since widest begins below zero, a block
        // with a single opaque texel still gets endpoints.
        for (int k = i; k < 16; ++k) {
            if (allowTransparent && texels[k].a < 0.5f) {
                continue;
            }
            const float dr = texels[i].r - texels[k].r;
            const float dg = texels[i].g - texels[k].g;
            const float db = texels[i].b - texels[k].b;
            const float d = dr * dr + dg * dg + db * db;
            if (d > widest) {
                widest = d;
                first = i;
                second = k;
            }
        }
    }
    const rgba_t hi = first >= 0 ? texels[first] : rgba_t{0, 0, 0, 1};
    const rgba_t lo = second >= 0 ? texels[second] : rgba_t{0, 0, 0, 1};
    std::uint16_t c0 = To565(hi);
    std::uint16_t c1 = To565(lo);
    // Four-colour blocks need c0 > c1, three-colour (transparent) blocks c0 <= c1.
    if (transparent ? c0 > c1 : c0 < c1) {
        std::swap(c0, c1);
    }
    // Equal endpoints would make an opaque DXT1 block decode in three-colour mode, so they are
    // forced one apart. 0x1234 twice becomes 0x1234 and 0x1233, and 0 twice becomes 1 and 0; the
    // original colour survives as one of the endpoints.
    if (!transparent && c0 == c1) {
        c1 = c0 > 0 ? static_cast<std::uint16_t>(c0 - 1) : c1;
        if (c0 == 0) {
            c0 = 1;
        }
    }
    Write16(block, c0);
    Write16(block + 2, c1);
    std::array<rgba_t, 4> palette{From565(c0), From565(c1), {}, {}};
    if (!transparent) {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
    } else {
        // Entry 3 is left unset here because transparent texels are given index 3 directly and the
        // search covers just the first three.
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
    }
    std::uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        int index;
        if (transparent && texels[i].a < 0.5f) {
            index = 3;
        } else {
            index = Nearest(texels[i], palette, transparent ? 3 : 4);
        }
        indices |= static_cast<std::uint32_t>(index) << (2 * i);
    }
    for (int i = 0; i < 4; ++i) {
        block[4 + i] = static_cast<std::uint8_t>(indices >> (8 * i));
    }
}

void EncodeInterpolatedAlpha(const rgba_t* texels, std::uint8_t* block)
{
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 16; ++i) {
        lo = std::min(lo, texels[i].a);
        hi = std::max(hi, texels[i].a);
    }
    auto a0 = static_cast<std::uint8_t>(std::lround(hi * 255.0f));
    auto a1 = static_cast<std::uint8_t>(std::lround(lo * 255.0f));
    // Keeps a0 above a1 so that AlphaPalette uses the form with six interpolated steps. A uniform
    // 255 becomes 255 and 254, while a uniform 0 becomes 1 and 0 and its texels take index 1.
    if (a0 == a1) {
        a1 = a0 > 0 ? static_cast<std::uint8_t>(a0 - 1) : a1;
        if (a0 == 0) {
            a0 = 1;
        }
    }
    block[0] = a0;
    block[1] = a1;
    const std::array<float, 8> alphas = AlphaPalette(a0, a1);
    // Sixteen 3-bit indices need 48 bits, more than a 32-bit word holds; they are stored as six
    // bytes, lowest first.
    std::uint64_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0;
        for (int k = 1; k < 8; ++k) {
            if (std::fabs(alphas[k] - texels[i].a) < std::fabs(alphas[best] - texels[i].a)) {
                best = k;
            }
        }
        indices |= static_cast<std::uint64_t>(best) << (3 * i);
    }
    for (int i = 0; i < 6; ++i) {
        block[2 + i] = static_cast<std::uint8_t>(indices >> (8 * i));
    }
}

} // namespace

void DecodeDxtBlock(D3DFORMAT format, const std::uint8_t* block, rgba_t* texels)
{
    switch (format) {
    case D3DFMT_DXT1:
        DecodeColourBlock(block, true, texels);
        return;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        // Colour has to be decoded before alpha, because the colour pass writes whole texels and
        // would overwrite the alpha values.
        DecodeColourBlock(block + 8, false, texels);
        for (int i = 0; i < 16; ++i) {
            // Two texels share a byte, with the even one in the low four bits.
            const int nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
            texels[i].a = static_cast<float>(nibble) / 15.0f;
        }
        return;
    // Every remaining format is read as interpolated alpha plus colour, so callers should pass
    // only DXT formats here.
    default: {
        DecodeColourBlock(block + 8, false, texels);
        const std::array<float, 8> alphas = AlphaPalette(block[0], block[1]);
        std::uint64_t indices = 0;
        for (int i = 0; i < 6; ++i) {
            indices |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
        }
        for (int i = 0; i < 16; ++i) {
            texels[i].a = alphas[(indices >> (3 * i)) & 7];
        }
        return;
    }
    }
}

void EncodeDxtBlock(D3DFORMAT format, const rgba_t* texels, std::uint8_t* block)
{
    switch (format) {
    case D3DFMT_DXT1:
        EncodeColourBlock(texels, true, block);
        return;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        for (int i = 0; i < 8; ++i) {
            auto q = [&](int k) {
                // Alpha is rounded to one of 16 levels: 0.5 gives 7.5, is stored as 8 and decodes
                // to about 0.533.
                return static_cast<std::uint8_t>(std::lround(std::clamp(texels[k].a, 0.0f, 1.0f) * 15.0f));
            };
            block[i] = static_cast<std::uint8_t>(q(2 * i) | (q(2 * i + 1) << 4));
        }
        EncodeColourBlock(texels, false, block + 8);
        return;
    default:
        EncodeInterpolatedAlpha(texels, block);
        // Transparency is switched off for the colour part, so texels with low alpha still count
        // when endpoints are chosen and keep their colour.
        EncodeColourBlock(texels, false, block + 8);
        return;
    }
}

} // namespace rothmel::gfx
