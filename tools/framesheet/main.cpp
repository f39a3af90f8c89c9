// framesheet: draws one of the six frame pictures of the menus as a PNG.
//   framesheet PIECE OUT.png    PIECE 0 fill, 1 left and right edges, 2 top and bottom edges,
//                               3 corners, 4 marks (up mark, down mark, thumb side by side),
//                               5 sideways arrows (right-pointing left half, left-pointing right half),
//                               6 grid menu marks (top half: the scroll bar's thumb and track in
//                               columns of 8 pixels; bottom half: down arrow left, up arrow right)
// Edge and corner pictures hold both sides: the menu draws the left (top) half on the left (top)
// and the other half on the other side. Every drawn pixel is opaque enough for the menus' alpha
// test (96).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace {

using namespace rothmel;

constexpr std::uint32_t kFill = 0xD0182848u;
constexpr std::uint32_t kLine = 0xFFC8D8F0u;
constexpr std::uint32_t kMark = 0xFFE0E8FFu;
constexpr std::uint32_t kTrack = 0xFF40506Cu;
constexpr int kSide = 16;  // half of an edge or corner picture

struct picture_t {
    int width;
    int height;
    std::vector<std::uint32_t> argb;
    void put(int x, int y, std::uint32_t colour) { argb[static_cast<std::size_t>(y * width + x)] = colour; }
};

picture_t Blank(int width, int height) { return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0)}; }

// A two-pixel line at `at` pixels from the outer side of each half, with the fill inside it.
std::uint32_t EdgePixel(int fromOuter)
{
    if (fromOuter < 6) return 0;
    return fromOuter < 8 ? kLine : kFill;
}

picture_t Draw(int piece)
{
    switch (piece) {
    case 0: {
        picture_t p = Blank(32, 32);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.put(x, y, kFill);
        return p;
    }
    case 1: {
        picture_t p = Blank(2 * kSide, 32);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.put(x, y, EdgePixel(x < kSide ? x : p.width - 1 - x));
        return p;
    }
    case 2: {
        picture_t p = Blank(32, 2 * kSide);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.put(x, y, EdgePixel(y < kSide ? y : p.height - 1 - y));
        return p;
    }
    case 3: {
        // Each quadrant: a quarter circle of the line around the inner corner.
        picture_t p = Blank(2 * kSide, 2 * kSide);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const double dx = (x < kSide ? kSide - x : x - kSide + 1) - 0.5;
                const double dy = (y < kSide ? kSide - y : y - kSide + 1) - 0.5;
                p.put(x, y, EdgePixel(static_cast<int>(kSide - std::sqrt(dx * dx + dy * dy))));
            }
        }
        return p;
    }
    case 5: {
        picture_t p = Blank(2 * kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            const int reach = kSide / 2 - 1 - std::abs(y * 2 + 1 - kSide) / 2;  // widest in the middle row
            for (int x = 0; x < reach; ++x) {
                p.put(4 + x, y, kMark);                  // right
                p.put(2 * kSide - 5 - x, y, kMark);      // left
            }
        }
        return p;
    }
    case 6: {
        picture_t p = Blank(2 * kSide, 2 * kSide);
        // Top half: columns of 8 pixels, the thumb, then the track; each a 4-row start cap, an
        // 8-row body and a 4-row end cap, the caps rounded.
        constexpr int kColumn = kSide / 2;
        for (int y = 0; y < kSide; ++y) {
            const int fromEnd = std::min(y, kSide - 1 - y);
            const int inset = fromEnd == 0 ? 2 : 1;
            for (int x = inset; x < kColumn - inset; ++x) p.put(x, y, kMark);                       // thumb
            if (fromEnd > 0)
                for (int x = 2 + (fromEnd == 1); x < kColumn - 2 - (fromEnd == 1); ++x) p.put(kColumn + x, y, kTrack);  // track
        }
        for (int y = 0; y < kSide; ++y) {
            const int half = y / 2;
            for (int x = 0; x < kSide; ++x) {
                const int offset = std::abs(x * 2 + 1 - kSide) / 2;
                if (y >= 4 && y < 12 && offset <= (kSide - 1 - y) / 2) p.put(x, kSide + y, kMark);  // down
                if (y >= 4 && y < 12 && offset <= half) p.put(kSide + x, kSide + y, kMark);        // up
            }
        }
        return p;
    }
    default: {
        picture_t p = Blank(3 * kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            const int half = y / 2;  // triangles grow by one pixel each side every two rows
            for (int x = 0; x < kSide; ++x) {
                const int offset = std::abs(x * 2 + 1 - kSide) / 2;
                if (offset <= half && y >= 4 && y < 12) p.put(x, y, kMark);                                  // up
                if (offset <= (kSide - 1 - y) / 2 && y >= 4 && y < 12) p.put(kSide + x, y, kMark);           // down
                if (x >= 5 && x < 11) p.put(2 * kSide + x, y, kMark);                                         // thumb
            }
        }
        return p;
    }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string piece = argc == 3 ? argv[1] : "";
    if (piece.size() != 1 || piece[0] < '0' || piece[0] > '6') {
        std::fprintf(stderr, "usage: framesheet PIECE(0-6) OUT.png\n");
        return 2;
    }
    const picture_t picture = Draw(piece[0] - '0');
    std::vector<std::uint8_t> png;
    std::string error;
    const auto w = static_cast<std::uint32_t>(picture.width);
    const auto h = static_cast<std::uint32_t>(picture.height);
    if (!image::EncodeImage(image::file_format::png, picture.argb.data(), w * 4, w, h, png, error)) {
        std::fprintf(stderr, "framesheet: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path target(argv[2]);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "framesheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
