// The key-guide table: 4 columns (the operation and its inputs) by 14 rows on dark translucent
// cells over a blurred background, with white lines and texts and one fade opacity for the
// whole. The help page draws it until it is clicked away; the operation guide fades it in and
// out over the battle and the scenes.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ui/bokeh.h"
#include "ui/line_widgets.h"
#include "ui/shared_font.h"
#include "ui/widget_base.h"

namespace rothmel::Interface {

// The viewport the table is centred in: the logical screen's scale and its edges in pixels.
struct guide_viewport_t {
    double scale = 1.0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 1280.0f;
    float bottom = 720.0f;
};
// The logical screen as the core's root bone places it in the window.
guide_viewport_t current_guide_viewport();

class manual_draw_t {
public:
    // A NaN position puts the table at 55 % of the free height; a fade interval above 1/60 s
    // fades the table in from nothing.
    manual_draw_t(float position, double fade_interval, const guide_viewport_t& viewport = current_guide_viewport());
    virtual ~manual_draw_t() = default;

    // Recomputes the cell and text colours from the fade opacity.
    void apply_opacity();
    void draw_table();

    // Odd pixel widths of the lines: the frame and the grid.
    std::int32_t thick_width() const { return thick_width_; }
    std::int32_t thin_width() const { return thin_width_; }
    const std::vector<widget::screen_vertex_t>& vertices() const { return vertices_; }
    D3DCOLOR text_colour() const { return text_colour_; }

    float label_width;
    float key_width;
    float row_height;
    float table_width;
    float table_height;
    float left;
    float top;
    float right;
    float bottom;
    RECT pixels{};

    bool fading = false;
    bool shown = true;
    double fade_rate = 0.0;
    double fade_alpha = 1.0;
    double last_time;

private:
    struct cached_text_t {
        std::u16string text;
        float width = 0.0f;
        float height = 0.0f;
    };

    void add_cell(float l, float t, float r, float b, D3DCOLOR colour);
    void add_grid();
    void draw_cells();
    void draw_row(D3DFont* font, std::int32_t id, float y);
    void draw_cell(D3DFont* font, float x, float w, float y, std::int32_t id, std::int32_t column);
    const cached_text_t& cell_text(D3DFont* font, std::int32_t id, std::int32_t column);

    std::int32_t thick_width_;
    std::int32_t thin_width_;
    widget::aa_line_drawer_t thick_;
    widget::aa_line_drawer_t thin_;
    menu2::shared_font_t header_font_;
    menu2::shared_font_t body_font_;
    std::vector<D3DCOLOR> base_colours_;
    std::vector<widget::screen_vertex_t> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<D3DXVECTOR2> frame_points_;
    std::vector<D3DXVECTOR2> column_points_;
    std::vector<D3DXVECTOR2> row_points_;
    std::map<std::tuple<const D3DFont*, std::int32_t, std::int32_t>, cached_text_t> text_cache_;
    std::shared_ptr<CVirtual> blur_;
    D3DCOLOR text_colour_ = 0xFFFFFFFF;
};

}  // namespace rothmel::Interface
