// A unit's 3D model shown as a figure at a point of the screen: it stands where that pixel meets
// the world, keeps the size of 64 pixels whatever the camera, faces the viewer turned by 45° and
// leans back more the higher on the screen it stands.
#pragma once
#include <cstdint>

#include "framework/node_families.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/interface/screen_figure.h"
#include "zentlib/data/table_records.h"

class D3DObject;

namespace rothmel {
struct camera_view_t;
}

namespace rothmel::Interface {

// The lean of a figure at height y of the screen rectangle: -35° at its top edge, -5° at the
// bottom (as at the bottom when the rectangle has no height).
float model_figure_tilt(float y, float top, float bottom);

// Where a figure at window pixel (x, y) stands in the world and how it is placed: scaled so that
// one unit of the model covers `size` times the world length of 64 pixels there (pixel_scale:
// window pixels per logical pixel), turned by 45° and leaned by the tilt, then oriented as the
// camera.
D3DXMATRIX model_figure_matrix(const camera_view_t& view, float x, float y, float tilt, float size,
                               float pixel_scale);

class model_shape_t final : public render::node_t, public advancer::node_t, public shape_t {
public:
    // Takes one reference of the model (may be null: the shape shows nothing) and starts its
    // standing animation, or the first fallback it has, logging each one missing.
    model_shape_t(D3DObject* model, const actorinf_t& record);
    // Loads "mesh\<model path>.x" of the record, with three mip levels when mip-mapping is on.
    explicit model_shape_t(const actorinf_t& record);
    ~model_shape_t() override;

    void advance(core::frame_t& frame) override;
    void prepare(render::param_t& param) override;
    void render(render::param_t& param) override;
    void set_position(float x, float y) override;
    void set_scale(float s) override { size_ = s; }
    void set_alpha(double a) override { alpha_ = alpha_byte(a); }

    D3DObject* model() const { return model_; }
    float tilt() const { return tilt_; }
    std::int32_t alpha() const { return alpha_; }
    const D3DXMATRIX& world() const { return world_; }

private:
    void apply_matrix(const D3DXMATRIX& world);
    void apply_alpha();

    D3DObject* model_;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float tilt_ = 0.0f;
    float size_ = 1.0f;
    float base_scale_;
    std::int32_t alpha_ = 255;
    std::int32_t applied_alpha_ = 255;
    D3DXMATRIX world_;
    bool placed_ = false;
};

}  // namespace rothmel::Interface
