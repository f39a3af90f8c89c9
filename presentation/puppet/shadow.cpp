/*
 * Lays a textured square near the ground for a puppet and feeds it to a batch that living shadows
 * share. Strength and scale both act on the square's colour: update derives a factor from the
 * scale and has set_strength apply it to the strength last given. Corners are rebuilt only when
 * the scale or the ground point changes, while submit is reached on every update and decides by
 * itself whether the batch gets the square.
 */
#include "presentation/puppet/shadow.h"

#include <algorithm>
#include <cmath>

#include "base/file_names.h"
#include "framework/layer3d.h"
#include "framework/texture.h"
#include "presentation/puppet/puppet_file_kinds.h"

namespace rothmel::puppet {
namespace {

constexpr float kHeight = 0.2f;

// A flat square of side 1 around the origin.
constexpr graphic::textured_vertex_t kTemplate[4] = {
    {{-0.5f, 0.0f, -0.5f, 0}, 0.0f, 0.0f},
    {{0.5f, 0.0f, -0.5f, 0}, 1.0f, 0.0f},
    {{-0.5f, 0.0f, 0.5f, 0}, 0.0f, 1.0f},
    {{0.5f, 0.0f, 0.5f, 0}, 1.0f, 1.0f},
};

// The batch every shadow shares while any lives; a new one joins the layer's shadow list.
std::shared_ptr<core::ROUND_SHADOW::shadow_t> shared_batch(core::has_3d_t* layer)
{
    // Held weakly, so this static alone does not keep the batch alive. The layer counts only in
    // the call that makes a batch; while that batch lives, later calls get it whatever layer they
    // pass.
    static std::weak_ptr<core::ROUND_SHADOW::shadow_t> current;
    std::shared_ptr<core::ROUND_SHADOW::shadow_t> batch = current.lock();
    if (!batch) {
        batch = std::make_shared<core::ROUND_SHADOW::shadow_t>(std::make_shared<graphic::file_texture_t>(
            basic_string_t<char16_t>(CreateFileName(kPictureKind, u"battle\\shadow").c_str()), 1));
        current = batch;
        if (layer != nullptr && layer->shadows != nullptr)
            layer->shadows->push_back(batch);
    }
    return batch;
}

}  // namespace

shadow_t::strength_t shadow_t::strength_for(std::int32_t strength, float alpha_factor)
{
    const double scaled = std::trunc(static_cast<double>(strength) * alpha_factor);
    // Past 255 the square is laid over itself, each layer with a share of the alpha.
    const auto a = !(scaled > 0.0) ? 0 : scaled > 255.0 * 64 ? 255 * 64 : static_cast<std::int32_t>(scaled);
    const std::int32_t n = std::max(1, (a + 254) / 255);
    // n is a / 255 rounded up and at least 1, so a / n fits a byte: 300 gives two layers of alpha
    // 150, and 0 gives one of alpha 0.
    return {n, static_cast<std::uint32_t>(a / n) << 24 | 0xFFFFFFu};
}

shadow_t::shadow_t(core::has_3d_t* layer, const D3DXVECTOR3& offset, std::vector<std::unique_ptr<locater_t>> anchors,
                   float percent, float size)
    : batch(shared_batch(layer)),
      anchors_(std::move(anchors)),
      percent_(percent),
      offset_(offset),
      has_offset_(offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f),
      size_(size)
{
    std::copy(std::begin(kTemplate), std::end(kTemplate), vertices_);
}

void shadow_t::set_strength(std::int32_t strength)
{
    strength_ = strength;
    const strength_t result = strength_for(strength, alpha_factor_);
    layers_ = result.layers;
    if (result.color != color_) {
        color_ = result.color;
        for (graphic::textured_vertex_t& vertex : vertices_)
            vertex.colour = color_;
    }
}

D3DXVECTOR3 shadow_t::ground_point(const D3DXVECTOR3& given) const
{
    if (anchors_.empty())
        return given;
    if (anchors_.size() == 1)
        return anchors_[0]->position();
    std::vector<D3DXVECTOR3> points;
    for (const auto& anchor : anchors_)
        points.push_back(anchor->position());
    if (points.size() == 2)
        return (points[0] - points[1]) * 0.5f + points[1];
    // Three or more points take the centre of their bounding sphere, not their average, so points
    // crowded on one side do not pull it over.
    D3DXVECTOR3 centre = given;
    float radius = 0.0f;
    if (FAILED(D3DXComputeBoundingSphere(points.data(), static_cast<std::uint32_t>(points.size()), sizeof(D3DXVECTOR3),
                                         &centre, &radius)))
        return given;
    return centre;
}

void shadow_t::update(const D3DXVECTOR3& given, float new_scale)
{
    D3DXVECTOR3 point = ground_point(given);
    // Only x and z shift the point; the offset's y goes into the height of the corners, which does
    // not follow point.y.
    if (has_offset_) {
        point.x += offset_.x;
        point.z += offset_.z;
    }
    const bool moved = point.x != last_position_.x || point.y != last_position_.y || point.z != last_position_.z;
    last_position_ = point;
    if (new_scale != last_scale_) {
        last_scale_ = new_scale;
        // The cube root softens the effect of size, up to 1.5: scale 2 and size 4 give 2, cut to
        // 1.5, and percent 50 makes the factor 0.75. The factor must be stored before set_strength
        // reads it.
        const float f = std::min(1.5f, std::pow(new_scale * size_, 0.33333334f));
        alpha_factor_ = f * percent_ / 100.0f;
        set_strength(strength_);
    } else if (!moved) {
        submit();
        return;
    }
    const float k = last_scale_ * size_;
    for (int i = 0; i < 4; ++i) {
        vertices_[i].x = kTemplate[i].x * k + point.x;
        vertices_[i].y = kHeight + (has_offset_ ? offset_.y : 0.0f);
        vertices_[i].z = kTemplate[i].z * k + point.z;
    }
    submit();
}

void shadow_t::submit()
{
    // A faint shadow returns before generation_ is touched, so it can still be submitted under the
    // same draw_count if it grows stronger.
    if ((color_ >> 24) <= 8 || batch->draw_count == generation_)
        return;
    generation_ = batch->draw_count;
    // The batch joins a quad's corners 0-1-2 and 2-1-3; taken in this order they face up, as the
    // ground's front side does, so culling keeps them.
    const graphic::textured_vertex_t facing_up[4] = {vertices_[0], vertices_[2], vertices_[1], vertices_[3]};
    for (std::int32_t i = 0; i < layers_; ++i)
        batch->append_quad(facing_up);
}

}  // namespace rothmel::puppet
