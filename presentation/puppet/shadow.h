// The round shadow of a puppet: a flat textured square just above the ground under the puppet,
// or under the points of its model that the definition names, grown and faded with its scale
// and opacity. Every puppet's square goes into one shared batch drawn with "battle\shadow".
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/round_shadow.h"
#include "presentation/puppet/locater.h"

namespace rothmel::core {
class has_3d_t;
}

namespace rothmel::puppet {

class shadow_t {
public:
    // The shadow's colour and how often its square is submitted for a puppet opacity.
    struct strength_t {
        std::int32_t layers = 1;
        std::uint32_t color = 0;
    };
    static strength_t strength_for(std::int32_t strength, float alpha_factor);

    // layer: where the shared batch is drawn (null: a batch of its own, drawn nowhere).
    shadow_t(core::has_3d_t* layer, const D3DXVECTOR3& offset, std::vector<std::unique_ptr<locater_t>> anchors,
             float percent, float size);

    // The puppet's opacity, 0-255.
    void set_strength(std::int32_t strength);
    // Places the square for the puppet's position and scale and submits it once per batch frame.
    void update(const D3DXVECTOR3& position, float scale);

    const std::shared_ptr<core::ROUND_SHADOW::shadow_t>& batch_of() const { return batch; }
    std::int32_t layers() const { return layers_; }
    std::uint32_t color() const { return color_; }
    float alpha_factor() const { return alpha_factor_; }
    const graphic::textured_vertex_t (&quad() const)[4] { return vertices_; }

    // Written by the puppet before each render.
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float scale = 0.0f;

private:
    D3DXVECTOR3 ground_point(const D3DXVECTOR3& given) const;
    void submit();

    std::shared_ptr<core::ROUND_SHADOW::shadow_t> batch;
    std::vector<std::unique_ptr<locater_t>> anchors_;
    float percent_;
    std::int32_t strength_ = 0;
    float alpha_factor_ = 1.0f;
    std::uint32_t color_ = 0;
    std::int32_t layers_ = 1;
    D3DXVECTOR3 last_position_{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 offset_;
    bool has_offset_;
    float last_scale_ = 0.0f;
    float size_;
    std::int32_t generation_ = 1;
    graphic::textured_vertex_t vertices_[4];
};

}  // namespace rothmel::puppet
