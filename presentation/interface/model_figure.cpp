/*
 * Shows a 3D model at a point of the screen by computing a world matrix that undoes the effect of
 * the camera. set_position() stores the pixel and its tilt, and prepare() combines them with the
 * frame's view and hands matrix and alpha to the model when they have changed. render() then draws
 * whatever prepare() last applied, so a new position or alpha is seen only after a prepare().
 * advance() runs the animation independently of placement.
 */
#include "presentation/interface/model_figure.h"

#include <cstring>
#include <numbers>
#include <optional>
#include <string>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "framework/camera.h"
#include "framework/frame.h"
#include "framework/render_param.h"
#include "framework/render_states.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/device/texture.h"
#include "graphics/model/d3d_mesh.h"
#include "graphics/model/d3d_object.h"
#include "presentation/interface/actor_shape.h"
#include "presentation/interface/actor_table.h"

namespace rothmel::Interface {

namespace {

constexpr std::int32_t kOpaqueLayer = 1;
constexpr float kSizePixels = 64.0f;
constexpr float kWideAspect = 1.7777777777777777f;

template <class T>
T figure_field(const T& value)
{
    T copy;
    std::memcpy(&copy, &value, sizeof copy);
    return copy;
}

// Textures loaded while it lives get three mip levels when mip-mapping is on, else one.
class mip_levels_scope_t {
public:
    // The mip level count is a global, so it is saved here and put back by the destructor, on an
    // exception as well.
    mip_levels_scope_t() : saved_(D3D_TextureMipLevels) { D3D_TextureMipLevels = mainSettings.MipMap != 0 ? 3 : 1; }
    ~mip_levels_scope_t() { D3D_TextureMipLevels = saved_; }
    mip_levels_scope_t(const mip_levels_scope_t&) = delete;
    mip_levels_scope_t& operator=(const mip_levels_scope_t&) = delete;

private:
    std::int32_t saved_;
};

D3DObject* load_figure_model(const actorinf_t& record)
{
    // Not used by name, but it must live until the load has returned, for its lifetime is what
    // sets the mip level count.
    mip_levels_scope_t mips;
    return load_record_model(record);
}

// Takes the first motion that starts. A model with none of the three is left without an animation,
// after one log line for each.
void start_standing(D3DObject& model)
{
    for (const char* motion : {"STAND", "MOVE", "STOP"}) {
        const std::int32_t index = model.FindAnimation(motion);
        // A missing motion is turned into a failure code so that it is logged and skipped in the
        // same way as a SetAnimation that fails.
        const HRESULT result = index < 0 ? E_FAIL : model.SetAnimation(index, 0.0);
        if (SUCCEEDED(result))
            return;
        const std::u16string name = model.name.value_or(u"(no name)");
        DebugPrintfW(u"%S: %S \"%s:%S\"", "D3DObject::SetAnimation", HResultToName(result), name.c_str(), motion);
    }
}

// Depth 0 is the near plane and 1 the far plane. With the identity as world matrix the result is
// in world coordinates.
D3DXVECTOR3 unproject(const camera_view_t& view, float x, float y, float depth)
{
    const D3DXVECTOR3 screen(x, y, depth);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    D3DXVECTOR3 out;
    D3DXVec3Unproject(&out, &screen, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
    return out;
}

// The world length that 64 window pixels cover at the point, measured on its horizontal plane.
float figure_unit_length(const camera_view_t& view, const D3DXVECTOR3& at, float x, float y, float pixel_scale)
{
    const float aspect = view.viewport.Height != 0
                             ? static_cast<float>(view.viewport.Width) / static_cast<float>(view.viewport.Height)
                             : 0.0f;
    const float step = kSizePixels * pixel_scale;
    // The second pixel lies to the side on screens wider than 16:9 and above the point otherwise.
    // 1920x1080 is exactly 16:9 and steps up; 2560x1080, at about 2.37, steps sideways.
    const float other_x = aspect > kWideAspect ? x - step : x;
    const float other_y = aspect > kWideAspect ? y : y - step;
    const D3DXVECTOR3 near_point = unproject(view, other_x, other_y, 0.0f);
    const D3DXVECTOR3 far_point = unproject(view, other_x, other_y, 1.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXPLANE plane;
    D3DXPlaneFromPointNormal(&plane, &at, &up);
    D3DXVECTOR3 hit;
    // A ray parallel to the plane has no hit. The length of 0 then gives the figure a scale of 0.
    if (D3DXPlaneIntersectLine(&hit, &plane, &near_point, &far_point) == nullptr)
        return 0.0f;
    const D3DXVECTOR3 d = hit - at;
    return D3DXVec3Length(&d);
}

}  // namespace

// Returns radians. With top 0 and bottom 600, y = 300 gives f = 0.5 and a tilt of -20°. The value
// is not clamped, so a y outside the rectangle continues the same slope.
float model_figure_tilt(float y, float top, float bottom)
{
    const float f = top == bottom ? 1.0f : (y - top) / (bottom - top);
    return (f * 30.0f - 35.0f) * std::numbers::pi_v<float> / 180.0f;
}

D3DXMATRIX model_figure_matrix(const camera_view_t& view, float x, float y, float tilt, float size,
                               float pixel_scale)
{
    D3DXMATRIX camera;
    // The inverse of the view matrix is the camera's own world matrix; of its parts only the
    // rotation is used below.
    D3DXMatrixInverse(&camera, nullptr, &view.view_matrix);
    D3DXVECTOR3 scale_part, move_part;
    D3DXQUATERNION orientation;
    D3DXMatrixDecompose(&scale_part, &orientation, &move_part, &camera);
    // The figure stands at a fixed depth of 0.9 on the ray through the pixel; nothing in the scene
    // is tested for a hit.
    const D3DXVECTOR3 at = unproject(view, x, y, 0.9f);
    // The length was measured over 64 logical pixels, so dividing by pixel_scale brings it back to
    // 64 window pixels: at a scale of 2 it spans 128 and is halved. A scale of 0 gives k = 0 and
    // avoids the division.
    const float k = pixel_scale > 0.0f ? size * figure_unit_length(view, at, x, y, pixel_scale) / pixel_scale : 0.0f;
    D3DXMATRIX scaling, turn, lean, orient, move;
    D3DXMatrixScaling(&scaling, k, k, k);
    D3DXMatrixRotationY(&turn, std::numbers::pi_v<float> / 4.0f);
    D3DXMatrixRotationX(&lean, tilt);
    D3DXMatrixRotationQuaternion(&orient, &orientation);
    D3DXMatrixTranslation(&move, at.x, at.y, at.z);
    // Row vectors apply the leftmost matrix first. The lean follows the turn, so the figure tips
    // about the viewer's horizontal axis and not about its own turned one.
    return scaling * turn * lean * orient * move;
}

model_shape_t::model_shape_t(D3DObject* model, const actorinf_t& record)
    : model_(model), base_scale_(figure_field(record.scale) * 0.75f)
{
    D3DXMatrixIdentity(&world_);
    if (model_ != nullptr)
        start_standing(*model_);
}

model_shape_t::model_shape_t(const actorinf_t& record) : model_shape_t(load_figure_model(record), record) {}

model_shape_t::~model_shape_t()
{
    if (model_ != nullptr)
        model_->Release();
}

void model_shape_t::advance(core::frame_t& frame)
{
    if (model_ != nullptr && frame.running)
        model_->Update(frame.delta);
}

void model_shape_t::set_position(float x, float y)
{
    x_ = x;
    y_ = y;
    const screen_placement_t screen = screen_placement();
    // The tilt is worked out here and kept, whereas prepare() reads the screen placement anew on
    // each call.
    tilt_ = model_figure_tilt(y, screen.origin_y, screen.origin_y + kLogicalScreenHeight * screen.pixel_scale);
}

void model_shape_t::prepare(render::param_t& param)
{
    if (model_ == nullptr || param.view == nullptr)
        return;
    const float pixel_scale = screen_placement().pixel_scale;
    const D3DXMATRIX world = model_figure_matrix(*param.view, x_, y_, tilt_, size_ * base_scale_, pixel_scale);
    // Comparing the finished matrix catches a change of position, size, window scale or camera
    // alike. placed_ forces the first placement through, even if it equals the identity set in the
    // constructor.
    const bool moved = !placed_ || world != world_;
    if (moved)
        apply_matrix(world);
    if (alpha_ != applied_alpha_)
        apply_alpha();
}

void model_shape_t::apply_matrix(const D3DXMATRIX& world)
{
    placed_ = true;
    world_ = world;
    model_->baseMatrix = world;
    // The whole placement is in baseMatrix, so the model's own position, scale and rotation are
    // made neutral; otherwise they would come on top of it.
    model_->position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    model_->scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    model_->rotation = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    model_->flags |= kObjectTransformChanged;
    // A step of zero time, which lets the model take up the new transform without moving its
    // animation on.
    model_->Update(0.0);
}

void model_shape_t::apply_alpha()
{
    applied_alpha_ = alpha_;
    alpha_request_t fade{alpha_, false, S_OK};
    model_->ForEachMeshContainer(model_->frameRoot, &D3DMesh_AlphaCallback, &fade);
}

void model_shape_t::render(render::param_t& param)
{
    IDirect3DDevice9* device = D3D_Device();
    // Drawing in one layer only keeps the figure from being drawn again in each further layer
    // pass.
    if (model_ == nullptr || alpha_ == 0 || param.layer != kOpaqueLayer || device == nullptr)
        return;
    using namespace device_state;
    // The saver and the guards put the device state back when the scope ends, so they have to
    // outlive the Render call.
    WorldTransformSaver world;
    render_state_guard_t lighting(D3DRS_LIGHTING, 1);
    render_state_guard_t cull(D3DRS_CULLMODE, D3DCULL_CCW);
    render_state_guard_t depth(D3DRS_ZENABLE, 1);
    render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, 1);
    model_->Render();
    // The device would otherwise keep a texture bound at stage 0 for whatever is drawn next.
    device->SetTexture(0, nullptr);
}

}  // namespace rothmel::Interface
