/*
 * Lays out and draws the key-guide table in window pixels. The constructor fixes the geometry,
 * fonts, cell vertices and line points from one viewport, so a later change of window size doesn't
 * move an existing table. draw_table then paints blur, cells, lines and texts in that order, each
 * over the one before. The blur reads fade_alpha directly while the other colours are stored by
 * apply_opacity, so that method must run after each change of fade_alpha or the two drift apart.
 */
#include "presentation/hud/manual_draw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "base/debug_log.h"
#include "base/numeric.h"
#include "framework/core.h"
#include "framework/draw_bone.h"
#include "framework/render_states.h"
#include "framework/shared_records.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/viewport_saver.h"
#include "graphics/text/d3d_font.h"
#include "presentation/hud/key_texts.h"
#include "ui/device_guards.h"

namespace rothmel::Interface {

namespace {

constexpr std::int32_t kRows = 14;
constexpr std::uint32_t kFontFlags = 0x10C00;
constexpr std::uint32_t kSqueezedColumnFlag = 0x4000000;
constexpr std::uint32_t kFvf = 0x44;
constexpr double kInstantFade = 1.0 / 60.0;

float round_even(double value)
{
    return round_half_even_float(static_cast<float>(value));
}

// Always odd, so that a line centred on a pixel edge stays crisp.
std::int32_t line_pixels(double scale, double nominal)
{
    // Halving, flooring and doubling plus one gives the odd width. At scale 1 a nominal 3 becomes
    // 1.875, then 1, then 3 pixels; at scale 2 it becomes 3.75, then 3, then 7.
    return static_cast<std::int32_t>(std::floor(scale * nominal * 125.0 / 100.0 * 0.5)) * 2 + 1;
}

menu2::shared_font_t make_guide_font(double scale, bool bold)
{
    menu2::font_request_t request;
    // The cast truncates; scale 1 gives 20 pixels.
    request.pixel_size = static_cast<std::int32_t>(scale * 16.0 * 125.0 / 100.0);
    request.kind = 5;
    request.bold = bold;
    request.antialiased = true;
    request.glyph_cache = 0;
    menu2::shared_font_t font = menu2::create_shared_font(request);
    if (font) {
        font->drawFlags = kFontFlags;
        font->defaultColor = 0xFFFFFFFF;
        font->currentColor = 0xFFFFFFFF;
        font->pendingColor = 0;
    }
    return font;
}

// One polyline of separators: segments at each step from the first position while below the
// end, alternating direction so that the strip's joins run along the frame.
std::vector<D3DXVECTOR2> separators(float first, float step, float end, float low, float high, bool vertical)
{
    std::vector<D3DXVECTOR2> points;
    bool forward = true;
    // The test on step ends the loop at once for a zero row height or key width, which would
    // otherwise never advance. A position equal to the end is left out, because the frame already
    // draws a line there.
    for (float at = first; at < end && step > 0.0f; at += step) {
        const float a = forward ? low : high;
        const float b = forward ? high : low;
        points.push_back(vertical ? D3DXVECTOR2(at, a) : D3DXVECTOR2(a, at));
        points.push_back(vertical ? D3DXVECTOR2(at, b) : D3DXVECTOR2(b, at));
        forward = !forward;
    }
    return points;
}

}  // namespace

guide_viewport_t current_guide_viewport()
{
    guide_viewport_t viewport;
    // Without a root bone the defaults stand: 1280 by 720 at scale 1. Otherwise the matrix
    // supplies the scale in _11 and the offset in _41 and _42.
    if (const auto& bone = core::core_t::letterbox_screen_bone()) {
        viewport.scale = bone->_11;
        viewport.left = bone->_41;
        viewport.top = bone->_42;
        viewport.right = viewport.left + static_cast<float>(1280.0 * viewport.scale);
        viewport.bottom = viewport.top + static_cast<float>(720.0 * viewport.scale);
    }
    return viewport;
}

// At scale 1 in a 1280 by 720 viewport the columns are 200 and three times 312 wide, 1136 in all,
// and 14 rows of 40 make 560. That leaves 144 across, so left is 72, and 160 down, of which 55 %
// puts top at 88.
manual_draw_t::manual_draw_t(float position, double fade_interval, const guide_viewport_t& viewport)
    : last_time(std::numeric_limits<double>::quiet_NaN()),
      thick_width_(line_pixels(viewport.scale, 3.0)),
      thin_width_(line_pixels(viewport.scale, 1.0))
{
    const double s = viewport.scale;
    const double fraction = std::isnan(position) ? 0.55 : position;
    label_width = round_even(s * 200.0);
    key_width = round_even(s * 312.0);
    row_height = round_even(s * 40.0);
    table_width = key_width * 3.0f + label_width;
    table_height = row_height * static_cast<float>(kRows);
    left = round_even(((viewport.right - viewport.left) - table_width) * 0.5 + viewport.left);
    top = round_even(((viewport.bottom - viewport.top) - table_height) * fraction + viewport.top);
    right = left + table_width;
    bottom = table_height + top;
    // Rounding inwards keeps the blurred rectangle from reaching past the table's edges.
    pixels = {static_cast<std::int32_t>(std::ceil(left)), static_cast<std::int32_t>(std::ceil(top)), static_cast<std::int32_t>(std::floor(right)),
              static_cast<std::int32_t>(std::floor(bottom))};
    header_font_ = make_guide_font(s, true);
    body_font_ = make_guide_font(s, false);
    // Short intervals, including the help page's 0, leave fade_alpha at its initial 1, so the
    // table is opaque from its first draw.
    if (fade_interval > kInstantFade) {
        fading = true;
        fade_rate = 1.0 / fade_interval;
        fade_alpha = 0.0;
    } else {
        fade_rate = DBL_MAX;
    }
    // The header row, the label column and the input area meet without overlapping; an overlap
    // would show as a darker band because the cells are translucent.
    add_cell(left, top, right, top + row_height, 0xB300000E);
    add_cell(left, top + row_height, left + label_width, bottom, 0xB3113172);
    add_cell(left + label_width, top + row_height, right, bottom, 0xB3222121);
    add_grid();
    apply_opacity();
}

void manual_draw_t::add_cell(float l, float t, float r, float b, D3DCOLOR colour)
{
    // Indices are relative to the whole vertex list, so the cell's first vertex is noted before
    // its four corners are added. base_colours_ grows in step with vertices_, since apply_opacity
    // pairs them by index.
    const auto first = static_cast<std::uint16_t>(vertices_.size());
    for (const D3DXVECTOR2& corner : {D3DXVECTOR2(l, t), D3DXVECTOR2(r, t), D3DXVECTOR2(r, b), D3DXVECTOR2(l, b)}) {
        vertices_.push_back({corner.x, corner.y, 0.0f, 1.0f, colour});
        base_colours_.push_back(colour);
    }
    for (const std::uint16_t i : {0, 1, 2, 2, 3, 0})
        indices_.push_back(static_cast<std::uint16_t>(first + i));
}

void manual_draw_t::add_grid()
{
    // The first corner is repeated to close the frame. At scale 1 the column lines fall at 272,
    // 584 and 896, and 13 row lines run from 128 to 608.
    frame_points_ = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    column_points_ = separators(left + label_width, key_width, right, top, bottom, true);
    row_points_ = separators(top + row_height, row_height, bottom, left, right, false);
}

void manual_draw_t::apply_opacity()
{
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const D3DCOLOR base = base_colours_[i];
        // Scaling starts from the untouched base colour, so repeated calls don't compound. A base
        // alpha of 0xB3 (179) at half opacity becomes 89.
        const auto alpha = static_cast<D3DCOLOR>(static_cast<double>(base >> 24) * fade_alpha);
        vertices_[i].color = (alpha << 24) | (base & 0x00FFFFFFu);
    }
    text_colour_ = (static_cast<D3DCOLOR>(fade_alpha * 255.0) << 24) | 0x00FFFFFFu;
    for (const menu2::shared_font_t& font : {header_font_, body_font_}) {
        if (!font)
            continue;
        font->defaultColor = text_colour_;
        font->currentColor = text_colour_;
        font->pendingColor = 0;
    }
}

void manual_draw_t::draw_cells()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr)
        return;
    menu2::scoped_fvf_t fvf(kFvf);
    texture_stage_guard_t stage;
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(vertices_.size()),
                                   static_cast<std::uint32_t>(indices_.size() / 3), indices_.data(), D3DFMT_INDEX16,
                                   vertices_.data(), sizeof(widget::screen_vertex_t));
}

void manual_draw_t::draw_table()
{
    DeviceStateSaver saver;
    SaveDeviceStates(saver);
    const ViewportSaver viewport(D3D_Device());
    D3DVIEWPORT9 screen = *GetScreenViewport();
    screen.MinZ = 0.0f;
    screen.MaxZ = 1.0f;  // the depth range is unused in 2D; GL keeps it within 0..1
    D3D_SetViewport(screen);
    {
        // The inner scope restores the world transform before the viewport and device states saved
        // above it.
        const WorldTransformSaver world;
        menu2::draw_bokeh(blur_, pixels, static_cast<float>(fade_alpha));
        draw_cells();
        // The line points are already in window pixels, so they are drawn through the identity
        // bone; the letterbox bone would scale and shift them a second time.
        draw::context_t identity;
        identity.bone = GetIdentityBone();
        thin_.draw(column_points_, static_cast<float>(thin_width_), text_colour_, identity);
        thin_.draw(row_points_, static_cast<float>(thin_width_), text_colour_, identity);
        thick_.draw(frame_points_, static_cast<float>(thick_width_), text_colour_, identity);
        draw_row(header_font_.get(), 315, top);
        float y = top + row_height;
        for (std::int32_t id = 316; id <= 329; ++id) {
            // Skipping 324 leaves 13 body rows, which with the header fill the 14 rows the height
            // was computed for. y advances only for drawn rows, so no gap appears.
            if (id == 324)
                continue;
            draw_row(body_font_.get(), id, y);
            y += row_height;
        }
    }
}

void manual_draw_t::draw_row(D3DFont* font, std::int32_t id, float y)
{
    if (font == nullptr)
        return;
    draw_cell(font, left, label_width, y, id, 0);
    for (std::int32_t column = 1; column <= 3; ++column)
        draw_cell(font, left + label_width + static_cast<float>(column - 1) * key_width, key_width, y, id, column);
    font->drawFlags &= ~7u;
}

const manual_draw_t::cached_text_t& manual_draw_t::cell_text(D3DFont* font, std::int32_t id, std::int32_t column)
{
    // The font is part of the key because header and body measure differently. Both fonts live as
    // long as the cache, so a pointer can't come to mean another font. Texts are never refreshed:
    // a binding changed later shows only in a new table.
    const auto key = std::make_tuple(static_cast<const D3DFont*>(font), id, column);
    auto found = text_cache_.find(key);
    if (found != text_cache_.end())
        return found->second;
    cached_text_t cached;
    cached.text = guide_cell_text(id, column);
    // Each cell once a table: what the player reads there, for a session read back from the log.
    DebugPrintfW(u"key guide: row %d, column %d: %s", static_cast<int>(id), static_cast<int>(column), cached.text.c_str());
    if (font->shared && !cached.text.empty()) {
        TextSize size;
        font->shared->MeasureText(size, cached.text.data(), cached.text.data() + cached.text.size(), font->drawFlags, nullptr,
                                  font->iconSet.get());
        cached.width = static_cast<float>(size.width);
        cached.height = static_cast<float>(size.height);
    }
    return text_cache_.emplace(key, std::move(cached)).first->second;
}

void manual_draw_t::draw_cell(D3DFont* font, float x, float w, float y, std::int32_t id, std::int32_t column)
{
    // The flags are set before cell_text because measuring reads them. The columns of a row share
    // one font, so the squeeze flag of column 2 has to be cleared again for the others.
    font->drawFlags = (font->drawFlags & ~7u) | (column == 2 ? kSqueezedColumnFlag : 0u);
    if (column != 2)
        font->drawFlags &= ~kSqueezedColumnFlag;
    const cached_text_t& cell = cell_text(font, id, column);
    if (cell.text.empty())
        return;
    // Text wider than 97 % of its cell is narrowed to fit, and the square root shrinks its height
    // less. A text 400 wide in a 312 cell gets 302.64 / 400, about 0.76 across and 0.87 down.
    // Shorter texts are never enlarged, and a zero width avoids the division.
    const float sx = cell.width > 0.0f ? std::min(1.0f, w * 0.97f / cell.width) : 1.0f;
    const float sy = std::sqrt(sx);
    font->scaleX = sx;
    font->scaleY = sy;
    // Half the scaled text size is taken from the cell's centre, so a shrunk text stays centred.
    const auto at_x = static_cast<std::int32_t>(x + w * 0.5f - cell.width * 0.5f * sx);
    const auto at_y = static_cast<std::int32_t>(y + row_height * 50.0f / 100.0f - cell.height * 0.5f * sy);
    DrawTextWithStyle(font, at_x, at_y, cell.text.data(), cell.text.data() + cell.text.size(), 0);
}

}  // namespace rothmel::Interface
