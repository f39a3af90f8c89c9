// Faces of installed fonts at a pixel size, found with fontconfig, shaped with HarfBuzz and
// drawn with FreeType into a coverage bitmap. The layout rules follow the platform's text
// library that the font code was written for: a string's layout box has a sixth of the em
// as padding on each side, and text is placed with its ascent line at the layout top.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fonts/coverage_bitmap.h"

namespace rothmel::fonts {

struct face_request_t {
    std::u16string family;       // face name; empty for the default face
    std::int32_t pixelHeight = 0; // em size in pixels (> 0)
    std::int32_t weight = 400;    // 600 and above is bold
    bool italic = false;
};

// Metrics in whole pixels, named after the platform's text metrics.
struct text_metrics_t {
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t internalLeading = 0;
    std::int32_t aveCharWidth = 0;
    std::int32_t maxCharWidth = 0;
    bool fixedPitch = false;
};

struct layout_box_t {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

enum class render_mode_t { mono, antialiased };

class face_t {
public:
    // The best installed match for the request, or null (status says why: not started, no
    // face, invalid request).
    static std::shared_ptr<face_t> Open(const face_request_t& request, int& status);
    ~face_t();
    face_t(const face_t&) = delete;
    face_t& operator=(const face_t&) = delete;

    // The family of the face in use (UTF-8), and whether it stands in for a family that is
    // not installed.
    const std::string& family() const { return family_; }
    bool substituted() const { return substituted_; }
    bool synthetic_bold() const { return bold_; }
    bool synthetic_oblique() const { return oblique_; }

    const text_metrics_t& metrics() const { return metrics_; }
    float em_size() const { return em_; }
    float line_height() const { return lineHeight_; }
    float ascent() const { return ascent_; }

    // Advance of the shaped text in pixels.
    float advance(std::u16string_view text) const;
    // The text's layout box from the origin (0, 0), padding included.
    layout_box_t measure_string(std::u16string_view text) const;
    // The box of the text's characters inside that layout; width 0 for blank text.
    layout_box_t measure_range(std::u16string_view text) const;
    // Draws the shaped text in white with its layout box at (x, y); a layout size other than 0
    // clips the ink to it. False when a glyph cannot be drawn.
    bool draw_string(coverage_bitmap_t& target, std::u16string_view text, float x, float y, float layoutWidth,
                     float layoutHeight, render_mode_t mode) const;

private:
    struct native_t;
    face_t();
    std::unique_ptr<native_t> native_;
    std::string family_;
    bool substituted_ = false;
    bool bold_ = false;
    bool oblique_ = false;
    text_metrics_t metrics_;
    float em_ = 0;
    float lineHeight_ = 0;
    float ascent_ = 0;
};

// The rasteriser's life. Start returns gp_ok when it runs (also when it already ran) or the
// failure; Stop lets faces that are still held keep working until they are released.
int StartRasteriser();
void StopRasteriser();
bool RasteriserStarted();

}  // namespace rothmel::fonts
