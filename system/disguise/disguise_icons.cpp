/*
 * Draws two small pictures pixel by pixel with one shared painter, the first time either is asked
 * for, and hands the same objects to each later caller.
 */
#include "system/disguise/disguise_icons.h"

namespace rothmel::disguise {
namespace {

constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kPaper = 0xFFF8F8F4;
constexpr std::uint32_t kEdge = 0xFF5A6470;
constexpr std::uint32_t kRule = 0xFF8FA8C8;
constexpr std::uint32_t kBinding = 0xFF3C6EB4;

// A sheet with a dark edge and ruled lines; a pad adds a blue binding along its top.
std::shared_ptr<const win::window_icon_t> Sheet(int size, bool pad)
{
    auto icon = std::make_shared<win::window_icon_t>();
    icon->width = size;
    icon->height = size;
    icon->argb.assign(static_cast<std::size_t>(size * size), kClear);
    // At size 16 the sheet spans columns 2 to 13 and rows 1 to 15. A size below 8 would make
    // ruleStep zero, which the modulo below cannot take.
    const int left = size / 8, right = size - size / 8 - 1, top = size / 16, bottom = size - 1;
    const int ruleStep = size / 8;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            std::uint32_t colour = kPaper;
            // The first match wins, so the edge stays whole. At size 16 the rules fall on rows 7,
            // 9, 11 and 13; at 32 the binding fills rows 3 to 6.
            if (x == left || x == right || y == top || y == bottom)
                colour = kEdge;
            else if (pad && y < top + size / 6)
                colour = kBinding;
            else if (y > top + size / 4 && (y - top) % ruleStep == 0 && x > left + 1 && x < right - 1)
                colour = kRule;
            icon->argb[static_cast<std::size_t>(y * size + x)] = colour;
        }
    }
    return icon;
}

}  // namespace

std::shared_ptr<const win::window_icon_t> DisguiseIcon(int id)
{
    static const auto sheet = Sheet(16, false);
    static const auto pad = Sheet(32, true);
    return id == kEditorIcon ? pad : sheet;
}

}  // namespace rothmel::disguise
