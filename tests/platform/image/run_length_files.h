// Targa and run-length-encoded BMP files written from ARGB pixels, for the tests that decode
// them against their PNG twins: every Targa kind (true colour of 15, 16, 24 and 32 bits, an 8-bit
// colour map of 15-, 16-, 24- or 32-bit entries, grey; plain or run-length encoded; either row
// order) and RLE4 and RLE8 bitmaps with runs and literal stretches, or of codes given one by one.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "image_test_data.h"

namespace rothmel::test {

struct picture_t {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint32_t> argb; // rows top first
};

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The picture's colours, in order of first use.
inline std::vector<std::uint32_t> Palette(const picture_t& picture)
{
    std::vector<std::uint32_t> palette;
    for (std::uint32_t colour : picture.argb) {
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
            palette.push_back(colour);
        }
    }
    return palette;
}

inline std::uint32_t IndexOf(const std::vector<std::uint32_t>& palette, std::uint32_t colour)
{
    return static_cast<std::uint32_t>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
}

enum class targa_kind : std::uint8_t { mapped, true_colour, grey };

struct targa_t {
    targa_kind kind;
    std::uint8_t bits; // of a pixel: 8 for mapped and grey
    bool runLength;
    bool topDown;
    std::uint8_t mapEntryBits = 24; // of a colour-map entry
};

// A colour of 15, 16, 24 or 32 bits; 16-bit colours carry alpha in their attribute bit.
inline void PutTargaColour(std::uint8_t bits, std::uint32_t c, std::vector<std::uint8_t>& out)
{
    const std::uint8_t a = c >> 24, r = c >> 16, g = c >> 8, b = c;
    if (bits == 15 || bits == 16) {
        const std::uint32_t attribute = bits == 16 && a >= 0x80 ? 0x8000u : 0u;
        Put16(out, attribute | ((r >> 3u) << 10) | ((g >> 3u) << 5) | (b >> 3u));
        return;
    }
    out.insert(out.end(), {b, g, r});
    if (bits == 32) {
        out.push_back(a);
    }
}

inline void PutTargaPixel(const targa_t& t, const std::vector<std::uint32_t>& palette, std::uint32_t c,
                          std::vector<std::uint8_t>& out)
{
    if (t.kind == targa_kind::mapped) {
        out.push_back(static_cast<std::uint8_t>(IndexOf(palette, c)));
    } else if (t.kind == targa_kind::grey) {
        out.push_back(static_cast<std::uint8_t>(c >> 16));
    } else {
        PutTargaColour(t.bits, c, out);
    }
}

// The alpha bits a descriptor counts for colours of that many bits.
inline std::uint8_t TargaAlphaBits(std::uint8_t bits) { return bits == 32 ? 8 : bits == 16 ? 1 : 0; }

inline std::vector<std::uint8_t> Targa(const picture_t& p, const targa_t& t)
{
    const std::vector<std::uint32_t> palette = t.kind == targa_kind::mapped ? Palette(p) : std::vector<std::uint32_t>{};
    const std::uint8_t type = static_cast<std::uint8_t>((t.kind == targa_kind::mapped ? 1 : t.kind == targa_kind::grey ? 3 : 2) +
                                                        (t.runLength ? 8 : 0));
    const std::uint8_t alphaBits = TargaAlphaBits(t.kind == targa_kind::mapped ? t.mapEntryBits : t.bits);
    std::vector<std::uint8_t> out{0, static_cast<std::uint8_t>(palette.empty() ? 0 : 1), type, 0, 0};
    Put16(out, static_cast<std::uint32_t>(palette.size()));
    out.push_back(palette.empty() ? 0 : t.mapEntryBits);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, p.width);
    Put16(out, p.height);
    out.push_back(t.bits);
    out.push_back(static_cast<std::uint8_t>(alphaBits | (t.topDown ? 0x20 : 0)));
    for (std::uint32_t c : palette) {
        PutTargaColour(t.mapEntryBits, c, out);
    }
    for (std::uint32_t row = 0; row < p.height; ++row) {
        const std::uint32_t y = t.topDown ? row : p.height - 1 - row;
        const std::uint32_t* line = p.argb.data() + static_cast<std::size_t>(y) * p.width;
        for (std::uint32_t x = 0; x < p.width;) {
            std::uint32_t run = 1;
            while (t.runLength && x + run < p.width && line[x + run] == line[x] && run < 128) {
                ++run;
            }
            if (!t.runLength) {
                PutTargaPixel(t, palette, line[x++], out);
            } else if (run > 1) {
                out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
                PutTargaPixel(t, palette, line[x], out);
                x += run;
            } else {
                std::uint32_t raw = 1;
                while (x + raw < p.width && line[x + raw] != line[x + raw - 1] && raw < 128) {
                    ++raw;
                }
                out.push_back(static_cast<std::uint8_t>(raw - 1));
                for (std::uint32_t i = 0; i < raw; ++i) {
                    PutTargaPixel(t, palette, line[x + i], out);
                }
                x += raw;
            }
        }
    }
    return out;
}

// Literal stretches hold pixel indices, two to a byte for RLE4, padded to an even byte count.
inline void PutLiteral(const std::vector<std::uint32_t>& indices, bool four, std::vector<std::uint8_t>& out)
{
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(indices.size()));
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (!four) {
            out.push_back(static_cast<std::uint8_t>(indices[i]));
        } else if (i % 2 == 0) {
            out.push_back(static_cast<std::uint8_t>(indices[i] << 4));
        } else {
            out.back() |= static_cast<std::uint8_t>(indices[i]);
        }
    }
    if ((out.size() - start) % 2 != 0) {
        out.push_back(0);
    }
}

// A run-length-encoded bitmap of the given codes over a palette of ARGB colours (alpha unused).
inline std::vector<std::uint8_t> RunLengthBmpOf(std::uint32_t width, std::uint32_t height, bool four,
                                                const std::vector<std::uint32_t>& palette,
                                                const std::vector<std::uint8_t>& codes)
{
    const std::uint32_t tableSize = static_cast<std::uint32_t>(palette.size()) * 4;
    const std::uint32_t offset = 14 + 40 + tableSize;
    std::vector<std::uint8_t> out{'B', 'M'};
    Put32(out, offset + static_cast<std::uint32_t>(codes.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, four ? 4 : 8);
    Put32(out, four ? 2 : 1);
    Put32(out, static_cast<std::uint32_t>(codes.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    for (std::uint32_t c : palette) {
        Put32(out, c & 0x00FFFFFFu);
    }
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

// Runs of one index as encoded pairs, stretches of three or more changing indices as literals.
inline std::vector<std::uint8_t> RunLengthBmp(const picture_t& p, bool four)
{
    const std::vector<std::uint32_t> palette = Palette(p);
    std::vector<std::uint8_t> codes;
    for (std::uint32_t row = p.height; row-- > 0;) {
        std::vector<std::uint32_t> line;
        for (std::uint32_t x = 0; x < p.width; ++x) {
            line.push_back(IndexOf(palette, p.argb[static_cast<std::size_t>(row) * p.width + x]));
        }
        for (std::size_t x = 0; x < line.size();) {
            std::size_t run = 1;
            while (x + run < line.size() && line[x + run] == line[x]) {
                ++run;
            }
            std::size_t stretch = 1;
            while (x + stretch < line.size() && line[x + stretch] != line[x + stretch - 1]) {
                ++stretch;
            }
            if (run == 1 && stretch >= 3) {
                PutLiteral(std::vector<std::uint32_t>(line.begin() + x, line.begin() + x + stretch), four, codes);
                x += stretch;
            } else {
                codes.push_back(static_cast<std::uint8_t>(run));
                codes.push_back(static_cast<std::uint8_t>(four ? (line[x] << 4) | line[x] : line[x]));
                x += run;
            }
        }
        codes.insert(codes.end(), {0, 0});
    }
    codes.back() = 1; // the last end of line becomes the end of the bitmap
    return RunLengthBmpOf(p.width, p.height, four, palette, codes);
}

} // namespace rothmel::test
