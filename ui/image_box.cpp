/*
 * Places a picture record's rectangle on screen as one textured quad, and lets a gauge show part
 * of it. set_image loads the texture and works out the local box and texture coordinates, prepare
 * turns them into corners when a revision has changed, and draw submits those corners. Without a
 * texture, draw does nothing. prepare picks up a change of position or scale once shape_revision
 * has been raised.
 */
#include "ui/image_box.h"

#include <cmath>

#include "base/debug_log.h"
#include "base/string_cast.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"
#include "ui/device_guards.h"

namespace rothmel::widget {
namespace {

// The picture's texture, ready to bind; null (with one log line) when it cannot be loaded.
std::shared_ptr<graphic::texture_t> load_picture(const imageinf_t& record)
{
    const std::u16string path = image_file_path(record);
    auto texture = std::make_shared<graphic::file_texture_t>(basic_string_t<char16_t>(path.c_str()), 1);
    texture->prepare();
    if (texture->state == 1) return texture;
    const std::string name = string_cast<char, std::string>(path.c_str());
    DebugPrintf("image %d: picture \"%s\" not loaded", record.id, name.c_str());
    return nullptr;
}

const D3DTexture& loaded(const graphic::texture_t& texture)
{
    // The cast is unchecked and the pointer is dereferenced, so pass a texture that load_picture
    // has returned.
    return *static_cast<const D3DTexture*>(texture.texture.get());
}

}  // namespace

image_box_t::image_box_t(std::int32_t imageId, float x, float y, float scale, double alpha)
    : image_box_t(find_imageinf(imageId), x, y, scale, alpha)
{
}

image_box_t::image_box_t(const imageinf_t* record, float x, float y, float scale, double alpha)
{
    position = D3DXVECTOR2(x, y);
    this->scale = D3DXVECTOR2(scale, scale);
    this->alpha = alpha;
    set_image(record);
}

image_box_t& image_box_t::set_image(std::int32_t imageId)
{
    return set_image(find_imageinf(imageId));
}

image_box_t& image_box_t::set_image(const imageinf_t* record)
{
    texture_ = record != nullptr ? load_picture(*record) : nullptr;
    local_ = {};
    full_uv_ = {};
    if (texture_) {
        const D3DTexture& picture = loaded(*texture_);
        const float x0 = record->x0;
        const float y0 = record->y0;
        // NaN marks a value the record leaves open: the far edges then default to the picture's
        // size, and the box is centred on the origin. A 100 by 60 picture with x0 and y0 at 0 gets
        // the local box (-50, -30, 50, 30).
        const float x1 = std::isnan(record->x1) ? static_cast<float>(picture.imageWidth) : record->x1;
        const float y1 = std::isnan(record->y1) ? static_cast<float>(picture.imageHeight) : record->y1;
        const float w = x1 - x0;
        const float h = y1 - y0;
        const float ox = std::isnan(record->origin_x) ? -w / 2 : record->origin_x;
        const float oy = std::isnan(record->origin_y) ? -h / 2 : record->origin_y;
        local_ = {ox, oy, ox + w, oy + h};
        // Divides by surface size, not image size, with at least 1 to avoid a zero divisor.
        const auto tw = static_cast<float>(std::max(picture.surfaceWidth, 1u));
        const auto th = static_cast<float>(std::max(picture.surfaceHeight, 1u));
        full_uv_ = {x0 / tw, y0 / th, x1 / tw, y1 / th};
    }
    ++shape_revision;
    return *this;
}

void image_box_t::set_corner_box(const rect_t& box, const rect_t& uv)
{
    corners_ = rect_corners(box);
    uv_ = rect_corners(uv);
}

rect_t image_box_t::placed_rect() const
{
    // Scales about the local origin and then moves: (-50, -30, 50, 30) at scale 2 and position
    // (200, 100) becomes (100, 40, 300, 160).
    return {local_.left * scale.x + position.x, local_.top * scale.y + position.y, local_.right * scale.x + position.x,
            local_.bottom * scale.y + position.y};
}

void image_box_t::lay_out_corners()
{
    set_corner_box(placed_rect(), full_uv_);
}

void image_box_t::prepare(draw::context_t&)
{
    if (shape_seen_.take(shape_revision)) lay_out_corners();
}

void image_box_t::draw(draw::context_t& context)
{
    if (!texture_) return;
    const D3DCOLOR c = scale_color(color, alpha, context.opacity);
    if ((c >> 24) == 0) return;
    std::array<textured_vertex_t, 4> vertices{};
    place_vertices(vertices.data(), corners_.data(), vertices.size(), context, context.point_sampling && round);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].color = c;
        vertices[i].u = uv_[i].x;
        vertices[i].v = uv_[i].y;
    }
    menu2::scoped_fvf_t fvf(kTexturedFvf);
    texture_stage_guard_t stage(texture_);
    std::optional<sampler_filter_guard_t> filter;
    // At scale 1 the current filter stays; the guard lives in the optional so that it lasts until
    // after the draw call.
    if (scale != D3DXVECTOR2(1.0f, 1.0f)) filter.emplace(D3DTEXF_LINEAR);
    if (IDirect3DDevice9* device = D3D_Device()) {
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices.data(), sizeof(textured_vertex_t));
    }
}

image_gauge_t::image_gauge_t(std::int32_t imageId, directional_t direction, float x, float y, float scale,
                             double alpha)
    : image_box_t(imageId, x, y, scale, alpha)
{
    dir = direction;
}

void image_gauge_t::prepare(draw::context_t&)
{
    // Both are taken before the test; inside one condition a changed shape would skip the second
    // take and leave the content change pending.
    const bool shaped = shape_seen_.take(shape_revision);
    const bool filled = content_seen_.take(content_revision);
    if (!shaped && !filled) return;
    const double r = gauge_ratio(value, minimum, maximum);
    // Cutting the box and the texture coordinates by the same ratio crops the picture instead of
    // squeezing it.
    set_corner_box(gauge_rect(placed_rect(), dir, r), gauge_rect(full_uv_, dir, r));
}

}  // namespace rothmel::widget
