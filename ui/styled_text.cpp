/*
 * Draws text in up to two passes, an outline or shadow below and the text above. The style and the
 * font's pixel size choose one of five offset tables, built together on first use and kept for the
 * life of the program. Each table caches its offsets scaled by size, and its two numbers set how
 * strong the outline pass is for a given text alpha. The passes are steered through the font's own
 * flags and colour, which are put back at the end.
 */
#include "ui/styled_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

namespace rothmel::widget {
namespace {

constexpr std::uint32_t kOutlinePassFlags = 0x300;
// From this pixel size on, the outline styles use their other tables.
constexpr std::int32_t kLargeFont = 25;
constexpr float kPi = 3.14159265358979f;

outline_table_t make_table(std::vector<TextOffset> offsets, float k)
{
    // The count is read before the offsets are moved away. Sixteen offsets with k 1.5 give an
    // alpha factor of 1.5 / 4 = 0.375 and an exponent of 2.
    const auto n = static_cast<float>(offsets.size());
    return outline_table_t{std::move(offsets), k / std::sqrt(n), std::pow(n, 0.25f), {}, {-1, -1}, {nullptr, nullptr}};
}

std::vector<TextOffset> small_outline()
{
    return {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-0.71f, -0.71f}, {0.71f, -0.71f}, {-0.71f, 0.71f}, {0.71f, 0.71f}};
}

std::vector<TextOffset> rings()
{
    std::vector<TextOffset> points;
    float c = 1.309f;
    for (float r = 5.0f / 3.0f; r <= 4.0f; r += 2.0f / 3.0f, c *= 1.1f) {
        // c is the wanted distance between neighbours on a ring, and it grows by a tenth per ring.
        // The radii 5/3, 7/3, 3 and 11/3 get 8, 10, 12 and 13 points, 43 in all.
        const auto n = static_cast<int>(std::lround(2.0f * kPi * r / c));
        const float step = 2.0f * kPi / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const float a = -step / 2.0f + step * static_cast<float>(i);
            points.push_back({r * std::cos(a), r * std::sin(a)});
        }
    }
    return points;
}

outline_table_t& table_of(int index)
{
    static std::array<outline_table_t, 5> tables = [] {
        std::vector<TextOffset> thick = small_outline();
        for (const TextOffset o : std::initializer_list<TextOffset>{{-1.61f, -0.665f}, {1.61f, -0.665f}, {-1.61f, 0.665f},
                                                                    {1.61f, 0.665f}, {-0.665f, -1.61f}, {0.665f, -1.61f},
                                                                    {-0.665f, 1.61f}, {0.665f, 1.61f}}) {
            thick.push_back(o);
        }
        return std::array<outline_table_t, 5>{
            make_table({{-0.75f, -0.75f}, {0.9f, 0.45f}, {0.45f, 0.9f}, {0.9f, 0.9f}, {1.5f, 1.5f}}, 1.0f),
            make_table(small_outline(), 1.5f),
            make_table({{-0.92f, -0.38f}, {0.92f, -0.38f}, {-0.92f, 0.38f}, {0.92f, 0.38f}, {-0.38f, -0.92f},
                        {0.38f, -0.92f}, {-0.38f, 0.92f}, {0.38f, 0.92f}},
                       1.0f),
            make_table(std::move(thick), 1.5f),
            make_table(rings(), 1.0f),
        };
    }();
    return tables[static_cast<std::size_t>(index)];
}

const outline_table_t* table_for(std::int32_t style, std::int32_t pixelSize)
{
    const bool large = pixelSize >= kLargeFont;
    switch (style) {
    case kShadowText: return &table_of(0);
    case kOutlineText: return &table_of(large ? 2 : 1);
    case kThickOutlineText: return &table_of(large ? 4 : 3);
    default: return nullptr;
    }
}

}  // namespace

const outline_table_t* outline_table(std::int32_t style, std::int32_t pixelSize)
{
    return table_for(style, pixelSize);
}

const std::vector<TextOffset>& scaled_outline_offsets(const outline_table_t& table, std::int32_t pixelSize)
{
    const std::int32_t s = std::max(pixelSize, 1);
    // The key is the size in steps of 1.2 pixels, so close sizes can share one entry. It is at
    // least 1 and so never matches the -1 of an unused recent slot.
    const auto key = static_cast<std::int32_t>(std::lround(static_cast<float>(s) / 24.0f * 20.0f));
    for (std::size_t i = 0; i < table.recent.size(); ++i) {
        if (table.recent_keys[i] == key) return *table.recent[i];
    }
    auto found = table.scaled.find(key);
    if (found == table.scaled.end()) {
        // Up to size 20 the offsets double, then the factor falls to 1 at size 24; size 22 gives
        // 1.5. Above that the next line lets it grow with the font: size 48 has key 40 and factor
        // 2.
        float m = std::clamp(2.0f - static_cast<float>(s - 20) * 0.25f, 1.0f, 2.0f);
        m = std::max(m, static_cast<float>(key) / 20.0f);
        std::vector<TextOffset> scaled = table.offsets;
        for (TextOffset& o : scaled) {
            o.x *= m;
            o.y *= m;
        }
        found = table.scaled.emplace(key, std::move(scaled)).first;
    }
    table.recent_keys = {key, table.recent_keys[0]};
    // Map nodes do not move when others are added, so these pointers and the returned reference
    // stay valid as the cache grows.
    table.recent = {&found->second, table.recent[0]};
    return found->second;
}

std::uint32_t outline_pass_alpha(const outline_table_t& table, std::uint32_t a)
{
    // The copies overlap and add up, so the pass fades faster than the text. With factor 0.375 and
    // exponent 2, alpha 255 gives 95 and alpha 128 gives 12.
    const double f = a < 255 ? std::pow(static_cast<double>(a) / 255.0, static_cast<double>(table.exponent)) : 1.0;
    const double alpha = std::trunc(static_cast<double>(a) * f * static_cast<double>(table.alpha_factor));
    return static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 255.0));
}

void draw_styled_text(D3DFont& font, std::int32_t x, std::int32_t y, D3DCOLOR color, std::int32_t style,
                      D3DCOLOR styleColor, std::uint32_t flags, std::u16string_view text)
{
    if (text.empty() || (color >> 24) == 0 || !font.shared) return;
    const std::uint32_t savedFlags = font.drawFlags;
    const D3DCOLOR savedColor = font.defaultColor;
    const char16_t* begin = text.data();
    const char16_t* end = begin + text.size();
    // The height in the description can be negative, so its absolute value serves as the pixel
    // size.
    const outline_table_t* table = outline_table(style, std::abs(font.shared->description.logfont.lfHeight));
    if (table != nullptr && (styleColor >> 24) != 0) {
        const std::uint32_t passAlpha = outline_pass_alpha(*table, color >> 24);
        if (passAlpha != 0) {
            const std::vector<TextOffset>& offsets =
                scaled_outline_offsets(*table, std::abs(font.shared->description.logfont.lfHeight));
            font.drawFlags = (flags & ~kLowFlagBits) | kOutlinePassFlags;
            // The style colour gives only red, green and blue here; its alpha merely turns the
            // pass on or off. White text of alpha 128 with a thick black outline at size 20 gets
            // 0x0C000000.
            font.defaultColor = passAlpha << 24 | (styleColor & 0x00FFFFFFu);
            const float scale[2] = {font.scaleX, font.scaleY};
            font.shared->Draw(x, y, offsets.data(), static_cast<std::uint32_t>(offsets.size()), begin, end, scale, &font,
                              font.drawFlags, font.defaultColor, &font.pendingColor, &font.currentColor, &font.iconSet);
        }
    }
    font.drawFlags = flags & ~kLowFlagBits;
    font.defaultColor = color;
    DrawTextWithStyle(&font, x, y, begin, end, 0);
    // The font may be shared by several widgets, so none of this text's settings may stay in it.
    font.drawFlags = savedFlags;
    font.defaultColor = savedColor;
}

}  // namespace rothmel::widget
