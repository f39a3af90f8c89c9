// Measuring text with a font: widths from the ASCII atlas rectangles, cell advances or fixed
// cells; each line that measures anything adds the font height once.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/trans_code.h"
#include "graphics/text/d3d_font.h"
#include "graphics/text/font_icon_hook.h"
#include "graphics/text/text_markup.h"

namespace {

// An empty hook counts as no texture, so icons take no width until something has filled it.
bool IconSetHasTexture(D3DFont_UserIcon* set)
{
    const auto& hook = FontIconHook();
    return hook.has_texture && hook.has_texture(set);
}

// Adds the cluster's width to lineWidth; returns the extra width the line's measure takes.
float MeasureCluster(D3DFont::SSharedObject& shared, const char16_t* cluster, std::size_t length, float& lineWidth)
{
    const bool singleSmall = length == 1 && cluster[0] <= 128;
    const GlyphKey key = MakeGlyphKey(cluster, length, singleSmall);
    const auto asciiWidth = [&] {
        const RECT& rect = shared.asciiRects[static_cast<std::size_t>(cluster[0] - 32)];
        // The two pixels taken off here come back as this function's return value, which counts
        // towards the line's measured width but not towards the pen. Two rectangles 10 wide move
        // the pen by 8 each and measure 8 + 8 + 2 = 18.
        return static_cast<float>(rect.right - rect.left - 2);
    };
    if ((shared.description.option & FONTOPT_PROPORTIONAL) != 0) {
        if (key.isAscii && shared.asciiTexture != nullptr) {
            lineWidth += asciiWidth();
            return 2;
        }
        // An index at or past cellCount means there is no such cell. A miss is rasterised at once,
        // so measuring can fill the glyph cache; if that fails too, the cluster adds no width.
        std::uint32_t index = FindGlyphCell(shared, key);
        if (index >= shared.cellCount) {
            index = RasteriseGlyph(shared, key);
        }
        if (index < shared.cellCount) {
            lineWidth += shared.cells[index].advance;
        }
        return 0;
    }
    // In a font without the proportional option, a cluster of several units or a unit above 128
    // takes a whole cell.
    if (!singleSmall) {
        lineWidth += static_cast<float>(shared.cellWidth);
        return 0;
    }
    if (key.isAscii && shared.description.logfont.lfCharSet == ANSI_CHARSET) {
        lineWidth += asciiWidth();
        return 2;
    }
    // Half a cell may be fractional, 8.5 for a cell of 17, which is why the line width is kept as
    // a float and truncated only when it is measured.
    lineWidth += static_cast<float>(shared.cellWidth) * 0.5f;
    return 0;
}

} // namespace

TextSize D3DFont::SSharedObject::IconCell() const
{
    if (cellWidth > 0 && cellHeight > 0) {
        return {cellWidth, cellHeight};
    }
    // Without a cell size the icon is a square of the font height; lfHeight may be negative, hence
    // the absolute value.
    const std::int32_t side = std::abs(description.logfont.lfHeight);
    return {side, side};
}

TextSize D3DFont::SSharedObject::MeasureText(TextSize& size, const char16_t* begin, const char16_t* end,
                                             std::uint32_t drawFlags, std::int32_t* lineCount,
                                             D3DFont_UserIcon* iconSet)
{
    size = {};
    // Counting starts at one, so empty text reports one line although its size is zero by zero.
    std::int32_t lines = 1;
    if (begin != nullptr && begin < end) {
        float lineWidth = 0;
        std::int32_t lineTall = 0;
        const std::int32_t fontHeight = std::abs(description.logfont.lfHeight);
        // lineTall records the height this line has already added, so further clusters add none.
        // With a font height of 20, two lines of text around an empty one measure 40 high but
        // count as three lines.
        const auto grow = [&](float extra) {
            size.width = std::max(size.width, static_cast<std::int32_t>(lineWidth + extra));
            if (lineTall < fontHeight) {
                size.height += fontHeight - lineTall;
                lineTall = fontHeight;
            }
        };
        GRAPHEME::SegmentGraphemesEx(
            begin, static_cast<std::int32_t>(end - begin),
            [&](const GRAPHEME::SEGMENT& s) {
                // MeasureCluster advances lineWidth while the argument is evaluated, so grow
                // already sees the new width.
                grow(MeasureCluster(*this, begin + s.start, static_cast<std::size_t>(s.end - s.start), lineWidth));
                return true;
            },
            [&](const GRAPHEME::SEGMENT&) {
                lineWidth = 0;
                lineTall = 0;
                ++lines;
                return true;
            },
            D3DFont_QualifySelector(drawFlags),
            [&](int closing, const GRAPHEME::SEGMENT&) {
                // Tags have no width except icons, and those only on request and with a texture
                // behind them. A null set is passed on as it is, since the hook resolves it to the
                // global set. An icon widens the line by its cell, but the line keeps the font
                // height.
                if (closing == u'}' && (drawFlags & TEXT_MEASURE_ICONS) != 0 && IconSetHasTexture(iconSet)) {
                    lineWidth += static_cast<float>(IconCell().width);
                    grow(0);
                }
                return true;
            });
    }
    if (lineCount != nullptr) {
        *lineCount = lines;
    }
    return size;
}

TextSize D3DFont::MeasureTextA(D3DFont* font, TextSize& size, const char* begin, const char* end, int)
{
    if (font == nullptr || !font->shared) {
        size = TextSize{};
        return size;
    }
    // An end one before the beginning means a NUL-terminated text; any other end before the
    // beginning (a null one too) measures the empty text.
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    // Comparing the addresses as integers keeps the tests defined even when the two pointers do
    // not belong to one array.
    const auto last = reinterpret_cast<std::uintptr_t>(end);
    std::u16string wide;
    if (begin != nullptr && (last + 1 == first || (last >= first && last - first <= INT32_MAX))) {
        const std::int32_t length = last + 1 == first ? -1 : static_cast<std::int32_t>(last - first);
        TRANS_CODE::StringWriter<char16_t> writer(wide);
        // A failed conversion may leave part of the text behind; clearing it makes the result the
        // zero size of empty text.
        if (FAILED(TRANS_CODE::ToWideWriter(CP_THREAD_ACP, begin, length, writer, false).hr)) {
            wide.clear();
        }
    }
    return font->shared->MeasureText(size, wide.data(), wide.data() + wide.size(), font->drawFlags, nullptr,
                                     font->iconSet.get());
}
