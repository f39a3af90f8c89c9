// The two text widgets. font_text_t draws a string with a rasterised font, optionally with a
// shadow or outline, and keeps the font's pixel size in step with the drawing transform's scale;
// all text widgets share one font cache by pixel size, kind and style. image_text_t draws a
// number with an image font: each digit a picture of the image table, placed with kerning.
#pragma once
#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/image_box.h"
#include "ui/shared_font.h"
#include "ui/styled_text.h"

namespace rothmel::widget {

class font_text_t : public draw::node_t,
                    public writable_position_t<font_text_t>,
                    public writable_align_t<font_text_t>,
                    public writable_color_t<font_text_t> {
public:
    // What every text widget shares: the last transform seen and its scale, and the fonts in use.
    struct data_t {
        bone_t matrix = GetIdentityBone();
        D3DXVECTOR3 translation{0, 0, 0};
        D3DXVECTOR3 scale{1, 1, 1};
        D3DXQUATERNION rotation{0, 0, 0, 1};
        float effective_scale = 1;
        using font_pair_t = std::pair<std::weak_ptr<D3DFont>, std::weak_ptr<D3DFont>>;  // normal, alternative
        std::unordered_map<std::int32_t, std::map<std::int32_t, font_pair_t>> fonts;
    };

    font_text_t(std::uint32_t fontSize, float x, float y, D3DCOLOR color, double alpha);

    font_text_t& set_text(std::u16string text);
    // Windows printf rules (a wide %s is wide text); the result has no length limit.
    font_text_t& set_formatted_text(const char16_t* format, ...);

    void prepare(draw::context_t& context) override;
    void draw(draw::context_t& context) override;

    const std::u16string& text() const { return text_; }
    const menu2::shared_font_t& font() const { return font_; }
    std::int32_t pixel_size() const { return pixel_size_; }
    float offset_x() const { return offset_x_; }
    float offset_y() const { return offset_y_; }
    const std::shared_ptr<data_t>& shared_data() const { return data_; }

    // Plain settings, read at the next layout or draw.
    std::int32_t font_kind = 6;
    bool alternative_style = false;
    std::int32_t style = kPlainText;
    D3DCOLOR style_color = 0xFF000000;
    std::uint32_t format_flags = 0x10C00;
    std::shared_ptr<D3DFont_UserIcon> icon_sheet;

private:
    bool needs_prepare() const;
    void check_transform(const bone_t& bone);
    void choose_font();
    void measure();

    std::shared_ptr<data_t> data_;
    bool first_prepare_ = true;
    laid_out_t shape_seen_{shape_revision};
    laid_out_t content_seen_{content_revision};
    std::uint32_t font_size_;
    std::u16string text_;
    float offset_x_ = 0;
    float offset_y_ = 0;
    menu2::shared_font_t font_;
    std::int32_t pixel_size_ = 0;
};

// The request kind of a text widget's font kind.
std::uint32_t font_request_kind(std::int32_t widgetKind);

class image_text_t : public draw::node_t,
                     public writable_position_t<image_text_t>,
                     public writable_scale_t<image_text_t>,
                     public writable_align_t<image_text_t>,
                     public writable_color_t<image_text_t>,
                     public writable_round_t<image_text_t> {
public:
    static constexpr std::int32_t kNoGlyph = -1;
    static constexpr std::int32_t kLeadingGlyph = 10;

    struct glyph_t {
        float kerning;
        charcodeinf_entry_t entry;
        std::shared_ptr<image_box_t> box;
    };

    image_text_t(std::int32_t fontId, float x, float y, double alpha, float scale);

    image_text_t& set_number(std::uint32_t number);
    image_text_t& show_leading_glyph();
    // The same glyph after the digits (a unit sign).
    image_text_t& show_trailing_glyph();

    void prepare(draw::context_t& context) override;
    void draw(draw::context_t& context) override;

    const std::vector<std::uint32_t>& codes() const { return codes_; }
    const std::vector<glyph_t>& glyphs() const { return glyphs_; }
    float total_width() const { return total_width_; }

private:
    struct number_t {
        std::uint32_t number = 0;
        std::int32_t leading = kNoGlyph;
        std::int32_t trailing = kNoGlyph;
    };

    number_t& number_record();
    void build_codes();
    void build_glyphs();
    void place_glyphs();

    laid_out_t shape_seen_{shape_revision};
    laid_out_t paint_seen_{paint_revision};
    laid_out_t content_seen_{content_revision};
    std::shared_ptr<const glyph_table_t> glyph_table_;
    std::shared_ptr<const kerning_table_t> kerning_table_;
    std::unique_ptr<number_t> number_;
    std::vector<std::uint32_t> codes_;
    float total_width_ = 0;
    float top_ = FLT_MAX;
    float bottom_ = -FLT_MAX;
    std::vector<glyph_t> glyphs_;
};

}  // namespace rothmel::widget
