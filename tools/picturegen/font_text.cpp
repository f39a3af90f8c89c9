/*
 * Paints one line of text in an installed font onto a picture. PaintFontText checks the layer,
 * opens a face through OpenFace and draws the text once into a coverage bitmap as large as the
 * picture. It then goes over the pixels, blending the outline first and the text's colour on top.
 * The layer's values are all checked before the first blend, so a layer that throws leaves the
 * picture as it was.
 */
#include "tools/picturegen/font_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fonts/font_face.h"
#include "platform/fonts/gp_status.h"
#include "platform/win/utf16.h"

namespace picturegen {
namespace {

using Object = picojson::object;
using Array = picojson::array;

constexpr double kMaxPixelHeight = 512.0;
// The outline's cost grows with the square of its width: at 16, GrownCoverage looks through 33 x
// 33 = 1089 positions for every pixel of the picture.
constexpr double kMaxOutline = 16.0;

// what names the value in the message. NaN has to be refused here, because it would pass the
// callers' range checks: both height < 1.0 and height > kMaxPixelHeight are false for it.
double FiniteNumber(const picojson::value& value, const char* what)
{
    if (!value.is<double>() || !std::isfinite(value.get<double>()))
        throw RecipeError(std::string(what) + " must be a finite number");
    return value.get<double>();
}


std::uint8_t CoverageAt(const rothmel::fonts::coverage_bitmap_t& ink, std::int32_t x, std::int32_t y)
{
    // Coverage is taken from the six bits starting at bit 5 and stretched from 0..63 to 0..255, so
    // 63 gives 255 and 32 gives 129.
    const unsigned six = (ink.row(y)[x] >> 5) & 0x3Fu;
    return static_cast<std::uint8_t>(six * 255u / 63u);
}

// The largest coverage within the radius: the ink grown into an outline.
std::uint8_t GrownCoverage(const rothmel::fonts::coverage_bitmap_t& ink, std::int32_t x, std::int32_t y,
                           std::int32_t radius)
{
    std::uint8_t best = 0;
    for (std::int32_t dy = -radius; dy <= radius; ++dy)
        for (std::int32_t dx = -radius; dx <= radius; ++dx) {
            const std::int32_t sx = x + dx;
            const std::int32_t sy = y + dy;
            // Keeps the neighbourhood round and inside the bitmap; positions beyond its edge count
            // as no ink. With radius 1 only the pixel and its four direct neighbours remain, since
            // a diagonal has 1 + 1 > 1.
            if (dx * dx + dy * dy > radius * radius || sx < 0 || sy < 0 || sx >= ink.width() || sy >= ink.height())
                continue;
            best = std::max(best, CoverageAt(ink, sx, sy));
        }
    return best;
}


// A family that is missing or not a text falls back to DejaVu Sans and a missing weight to 400,
// but a weight that is not a number is an error. The height loses its fraction: 24.9 asks for 24
// pixels.
std::shared_ptr<rothmel::fonts::face_t> OpenFace(const Object& layer, double pixelHeight)
{
    if (rothmel::fonts::StartRasteriser() != rothmel::fonts::gp_ok) throw RecipeError("the font rasteriser did not start");
    rothmel::fonts::face_request_t request;
    const std::string family =
        layer.count("family") != 0 && layer.at("family").is<std::string>() ? layer.at("family").get<std::string>() : "DejaVu Sans";
    request.family = rothmel::win::Utf16FromUtf8(family);
    request.pixelHeight = static_cast<std::int32_t>(pixelHeight);
    request.weight = layer.count("weight") != 0 ? static_cast<std::int32_t>(FiniteNumber(layer.at("weight"), "a weight")) : 400;
    int status = 0;
    auto face = rothmel::fonts::face_t::Open(request, status);
    if (!face) throw RecipeError("no installed face for the font family \"" + family + "\"");
    return face;
}

}  // namespace

bool IsFontText(const Object& layer) { return layer.count("font_text") != 0; }

void PaintFontText(Picture& picture, const Object& layer)
{
    const picojson::value& at = layer.at("font_text");
    if (!at.is<Array>() || at.get<Array>().size() != 3) throw RecipeError("a font text is placed by [cx, cy, pixel height]");
    const double cx = FiniteNumber(at.get<Array>()[0], "a font text's centre");
    const double cy = FiniteNumber(at.get<Array>()[1], "a font text's centre");
    const double height = FiniteNumber(at.get<Array>()[2], "a font text's pixel height");
    if (height < 1.0 || height > kMaxPixelHeight) throw RecipeError("a font text's pixel height lies within 1 to 512");
    if (layer.count("text") == 0 || !layer.at("text").is<std::string>()) throw RecipeError("a font text has a text");
    const std::u16string text = rothmel::win::Utf16FromUtf8(layer.at("text").get<std::string>());
    const std::uint32_t colour = Colour(layer.at("colour"));
    const auto face = OpenFace(layer, height);

    // The bitmap has the picture's size, so a pixel has the same coordinates in both. It is filled
    // black first so that places without ink read as zero coverage.
    rothmel::fonts::coverage_bitmap_t ink(static_cast<std::int32_t>(picture.width), static_cast<std::int32_t>(picture.height));
    ink.fill_black(0, 0, ink.width(), ink.height());
    const rothmel::fonts::layout_box_t box = face->measure_range(text);
    // The measured box may start away from zero, so its own offset is taken off along with half
    // its size. For cx = 100 and a box at 2 that is 60 wide, x is 100 - 32 = 68, and the text
    // spans 70 to 130, centred on 100.
    const float x = static_cast<float>(cx) - (box.x + box.width / 2.0f);
    const float y = static_cast<float>(cy) - (box.y + box.height / 2.0f);
    if (!face->draw_string(ink, text, x, y, 0.0f, 0.0f, rothmel::fonts::render_mode_t::antialiased))
        throw RecipeError("a glyph of the font text could not be drawn");

    // Zero means no outline. A given width is at least 1, so dropping its fraction cannot turn it
    // into zero; 1.9 becomes 1.
    std::int32_t outlineWidth = 0;
    std::uint32_t outlineColour = 0;
    if (layer.count("outline") != 0) {
        const picojson::value& outline = layer.at("outline");
        if (!outline.is<Array>() || outline.get<Array>().size() != 2) throw RecipeError("an outline is [colour, width]");
        outlineColour = Colour(outline.get<Array>()[0]);
        const double width = FiniteNumber(outline.get<Array>()[1], "an outline's width");
        if (width < 1.0 || width > kMaxOutline) throw RecipeError("an outline's width lies within 1 to 16");
        outlineWidth = static_cast<std::int32_t>(width);
    }
    for (std::int32_t py = 0; py < ink.height(); ++py)
        for (std::int32_t px = 0; px < ink.width(); ++px) {
            std::uint32_t& pixel = picture.argb[static_cast<std::size_t>(py) * picture.width + static_cast<std::size_t>(px)];
            // The grown ink includes the letters themselves, so the outline's colour lies under
            // them too and must be blended first. A translucent text colour lets it show through.
            if (outlineWidth > 0)
                Blend(pixel, outlineColour, GrownCoverage(ink, px, py, outlineWidth) / 255.0);
            Blend(pixel, colour, CoverageAt(ink, px, py) / 255.0);
        }
}

}  // namespace picturegen
