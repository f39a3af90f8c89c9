// The puppet on the screen: its placement before the layers draw, its shadow, its accessories at
// their points and its sword trails.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/file_names.h"
#include "base/string_cast.h"
#include "framework/camera.h"
#include "framework/layer3d.h"
#include "framework/render_param.h"
#include "framework/render_states.h"
#include "framework/texture.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "graphics/model/d3d_object.h"
#include "presentation/puppet/placement.h"
#include "presentation/puppet/puppet.h"
#include "presentation/puppet/puppet_file_kinds.h"

namespace rothmel::puppet {
namespace {

// Work is split between two phases of a frame. The preparing phase turns the fields set by others
// into a position, scales and colour, places the main part, then brings the shadow and the
// accessories to it. The drawing phase only reads those results, so a hidden puppet is recognised
// by its drawn alpha and a hidden accessory by its shown flag. Motion events feed both: they hand
// tokens to accessories and add trails, which are sampled and aged by the time step. Device states
// changed for drawing are restored when their guards leave scope.
constexpr std::uint32_t kTrailFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::uint32_t kTrailAlphaReference = 16;
// The render layers: opaque bodies first; the trails in the alpha-blended layer.
constexpr std::int32_t kBodyLayer = 1;
constexpr std::int32_t kTrailLayer = 4;

// The cache holds textures weakly, so one is shared while some trail or puppet keeps it and is
// loaded again after the last holder goes. An empty name gives null.
std::shared_ptr<graphic::texture_t> trail_texture(const std::u16string& name)
{
    if (name.empty())
        return nullptr;
    static std::unordered_map<std::u16string, std::weak_ptr<graphic::texture_t>> cache;
    // A new name inserts an empty entry, whose lock fails just like an expired one. The reference
    // lets both cases be filled below without a second lookup.
    std::weak_ptr<graphic::texture_t>& cached = cache[name];
    if (auto live = cached.lock())
        return live;
    auto made = std::make_shared<graphic::file_texture_t>(
        basic_string_t<char16_t>(CreateFileName(kPictureKind, name.c_str()).c_str()), 1);
    cached = made;
    return made;
}

void draw_strip(const std::vector<graphic::textured_vertex_t>& strip, std::size_t first)
{
    // Fewer than three vertices left make no triangle, and the unsigned count below would wrap.
    // With 10 vertices and first 4, six remain and give 4 triangles.
    if (strip.size() < first + 3)
        return;
    D3D_Device()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<std::uint32_t>(strip.size() - first - 2),
                                  &strip[first], sizeof(graphic::textured_vertex_t));
}

D3DXMATRIX identity_matrix()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

}  // namespace

accessory_t::~accessory_t()
{
    if (model != nullptr)
        model->Release();
}

bool accessory_t::any_token()
{
    // Only the tail is trimmed. With tokens live, expired, expired the last two go; with expired,
    // live nothing goes until the live one ends.
    while (!tokens.empty() && tokens.back().expired())
        tokens.pop_back();
    return std::any_of(tokens.begin(), tokens.end(), [](const std::weak_ptr<void>& t) { return !t.expired(); });
}

void implement_t::prepare(render::param_t& param) { prepare_render(&param); }

void implement_t::render(render::param_t& param)
{
    if (drawn_alpha == 0)
        return;
    main_part->draw_part(param, drawn_alpha, *this);
    if (param.layer == kBodyLayer)
        draw_accessories();
    if (param.layer == kTrailLayer)
        draw_trails();
}

void implement_t::add_invert_source(const std::shared_ptr<const bool>& source)
{
    invert_sources.push_back(source);
}

// A live source decides even when its value is false, hiding older ones that say true. Once it
// expires it is popped and the next older one decides again.
bool implement_t::check_invert()
{
    while (!invert_sources.empty()) {
        if (const std::shared_ptr<const bool> newest = invert_sources.back().lock())
            return *newest;
        invert_sources.pop_back();
    }
    return false;
}

bool implement_t::model_render_hook(bool begin, std::int32_t pass)
{
    // Runs before the callback, so the call after a drawing ends the inversion whatever the
    // callback returns, and the callback itself runs without it.
    invert_guard_.reset();
    if (render_callback && render_callback(render_pass_t{begin, pass}))
        return true;
    const bool inverting_pass = (pass >= 1 && pass <= 3) || (pass >= 8 && pass <= 11);
    if (begin && inverting_pass && check_invert())
        invert_guard_.emplace();
    return false;
}

// With no render parameters the placement leaves the depth alone and skips the pull toward the
// camera, so the part stands at its plain position until the next prepare.
void implement_t::refresh(double dt)
{
    step(dt);
    prepare_render(nullptr);
}

bool implement_t::prepare_render(const render::param_t* param)
{
    if (!prepare_look()) {
        if (shadow)
            shadow->set_strength(0);
        return false;
    }
    drawn_scale_x = scale * scale_x;
    drawn_scale_y = scale * scale_y;
    // Offsets count in drawn scales, and z shares the x scale. With scale 2, scale_x 1 and scale_y
    // 1.5 the drawn scales are 2 and 3, so offset (1, 2, 1) from base (10, 0, 5) gives (12, 6, 7).
    position = D3DXVECTOR3(drawn_scale_x * offset.x + base_position.x, drawn_scale_y * offset.y + base_position.y,
                           drawn_scale_x * offset.z + base_position.z);
    part_pose_t pose{position, drawn_scale_x, drawn_scale_y, tilt, tilt_pivot / scale, drawn_colour, sprite_layout_hint};
    if (partner_pull != 0.0f)
        placement_ = placement_t{drawn_scale_y * offset.y, drawn_scale_x, drawn_scale_y, position};
    else
        placement_.reset();
    if (param != nullptr && param->view != nullptr) {
        D3DXVECTOR3 projected;
        D3DXVec3TransformCoord(&projected, &position, &param->view->view_projection);
        // The depth comes from the position before the pull, so the front bias does not alter it.
        if (projected.z != depth)
            set_depth(projected.z);
        // The pull shrinks as the drawn point rises. At drawn scale 2 and bias 1, an offset.y of
        // 0.25 leaves 2 - 0.5 = 1.5, and from 1 upward nothing. It is applied to pose, while
        // position stays unpulled for the shadow.
        const float pull = std::max(0.0f, drawn_scale_y * front_bias - drawn_scale_y * offset.y);
        if (pull > 0.0f)
            pull_toward_camera(pose.position, pose.scale_x, pose.scale_y, param->view->eye, pull);
    }
    // The part is placed before the accessories because their matrices come from locaters made on
    // it.
    main_part->place(pose);
    if (shadow) {
        shadow->set_strength(static_cast<std::int32_t>(drawn_alpha));
        if (drawn_alpha > 0)
            shadow->update(position, drawn_scale_x);
    }
    place_accessories();
    return true;
}

partner_pose_t implement_t::partner_placement(const D3DXVECTOR3& eye) const
{
    partner_pose_t pose;
    if (!placement_)
        return pose;
    pose = partner_pose_t{placement_->position, placement_->scale_x, placement_->scale_y};
    // Uses the bias of the moment with the stored scale and height. Pull 0.5, bias 1, scale 2 and
    // height 1 give 1.5 * 2 - 1 = 2.
    const float pull = std::max(0.0f, (partner_pull + front_bias) * placement_->scale_y - placement_->height);
    if (pull > 0.0f)
        pull_toward_camera(pose.position, pose.scale_x, pose.scale_y, eye, pull);
    return pose;
}

void implement_t::set_shadow(const D3DXVECTOR3& shadow_offset, float size, float percent)
{
    shadow_settings_ = shadow_settings_t{shadow_offset, size, percent};
    // The negated comparison also treats a NaN size as no shadow. The settings are stored before
    // this test, so they are kept even when no shadow is made.
    if (!(size > 0.0f) || layer == nullptr) {
        shadow.reset();
        return;
    }
    std::vector<std::unique_ptr<locater_t>> anchors;
    for (const std::int32_t index : definition->shadow_points)
        if (auto anchor = make_locater(index))
            anchors.push_back(std::move(anchor));
    shadow = std::make_unique<shadow_t>(layer, shadow_offset, std::move(anchors), percent, size);
}

std::unique_ptr<locater_t> implement_t::make_locater(const std::string& point)
{
    if (point.empty())
        return nullptr;
    // weak_from_this is empty until a shared_ptr owns the puppet, so locaters that need their
    // owner cannot be made from the constructor.
    return main_part->make_locater(point, weak_from_this());
}

std::unique_ptr<locater_t> implement_t::make_locater(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= definition->points.size())
        return nullptr;
    return make_locater(definition->points[static_cast<std::size_t>(index)]);
}

void implement_t::set_face(std::unique_ptr<face_t> player) { face = std::move(player); }

// The caller gives up its reference on each path: the model is released here or handed to the new
// accessory. An out-of-range slot changes no existing accessory.
void implement_t::attach_accessory(std::int32_t slot, D3DObject* model)
{
    if (slot < 0 || slot >= kMaxAccessorySlots) {
        if (model != nullptr)
            model->Release();
        return;
    }
    const auto at = static_cast<std::size_t>(slot);
    std::unique_ptr<locater_t> locater;
    const std::vector<std::int32_t>* points = definition->accessory_points.get();
    if (model != nullptr && points != nullptr && at < points->size())
        locater = make_locater((*points)[at]);
    // A null model and a slot without a usable point both end here and empty the slot.
    if (!locater) {
        if (model != nullptr)
            model->Release();
        if (at < accessories.size())
            accessories[at].reset();
        return;
    }
    // Growing leaves null entries in between: slot 3 in an empty list gives four entries, the
    // first three null, which is why the loops test each one.
    if (accessories.size() <= at)
        accessories.resize(at + 1);
    auto accessory = std::make_shared<accessory_t>();
    accessory->slot = slot;
    accessory->model = model;
    accessory->locater = std::move(locater);
    accessory->local = identity_matrix();
    accessories[at] = std::move(accessory);
}

void implement_t::show_accessory_at(accessory_t& accessory, const accessory_pose_t& pose,
                                    const std::shared_ptr<void>& token)
{
    while (!accessory.tokens.empty() && accessory.tokens.back().expired())
        accessory.tokens.pop_back();
    accessory.tokens.push_back(token);
    D3DXMATRIX move, turn, size;
    D3DXMatrixTranslation(&move, pose.position[0], pose.position[1], pose.position[2]);
    D3DXMatrixRotationYawPitchRoll(&turn, pose.rotation[0], pose.rotation[1], pose.rotation[2]);
    D3DXMatrixScaling(&size, pose.scale[0], pose.scale[1], pose.scale[2]);
    // Row vectors apply the left matrix first: size, then turn, then move. The move is therefore
    // not scaled: a point at 1 with scale 2 and move 5 lands at 7.
    accessory.local = size * turn * move;
}

void implement_t::place_accessories()
{
    for (const auto& accessory : accessories) {
        if (!accessory)
            continue;
        // The last placement of a fade-out, with alpha 0, clears the flag here, so later skipped
        // placements leave it false.
        accessory->shown = drawn_alpha >= 1 && accessory->any_token();
        if (!accessory->shown)
            continue;
        accessory->model->baseMatrix = accessory->local * accessory->locater->matrix();
        // Position, scale and rotation are made neutral so that the whole pose comes from
        // baseMatrix.
        accessory->model->position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        accessory->model->scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
        accessory->model->rotation = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        accessory->model->flags |= kObjectTransformChanged;
        accessory->model->Update(0.0);
    }
}

void implement_t::draw_accessories()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr)
        return;
    using namespace device_state;
    WorldTransformSaver world;
    render_state_guard_t lighting(D3DRS_LIGHTING, 1);
    render_state_guard_t depth(D3DRS_ZENABLE, 1);
    render_state_guard_t depth_write(D3DRS_ZWRITEENABLE, 1);
    for (const auto& accessory : accessories)
        if (accessory && accessory->shown)
            accessory->model->Render();
    // Unbinds the last model's texture, which the device would otherwise keep referenced and bound
    // for later drawing.
    device->SetTexture(0, nullptr);
}

std::shared_ptr<graphic::texture_t> implement_t::default_trail_texture()
{
    // The flag, not the pointer, marks the lookup as done, because an empty texture name gives a
    // valid null result.
    if (!default_trail_cached_ && definition->locus) {
        default_trail_cached_ = true;
        default_trail_texture_ = trail_texture(definition->locus->texture);
    }
    return default_trail_texture_;
}

void implement_t::begin_locus(std::int32_t slot, const std::shared_ptr<const locus_param_t>& param)
{
    if (layer == nullptr || !param || !player || !definition->locus)
        return;
    const locus_def_t& def = *definition->locus;
    std::unique_ptr<locater_t> ends[2];
    const std::int32_t points[2] = {def.point_a, def.point_b};
    for (int i = 0; i < 2; ++i) {
        if (slot == -1)
            ends[i] = make_locater(points[i]);
        // Trails along an accessory's own frames wait for accessories with frame trees.
    }
    std::shared_ptr<graphic::texture_t> texture;
    std::int32_t mode = 0;
    if (!param->texture.empty()) {
        texture = trail_texture(param->texture);
    } else {
        texture = default_trail_texture();
        // Only the low two bits count, so 6 gives mode 2. A trail with its own texture starts from
        // mode 0 instead, and an explicit mode in the parameters overrides both.
        mode = static_cast<std::int32_t>(def.mode & 3u);
    }
    if (param->has_mode)
        mode = param->mode;
    const float repeat = param->has_repeat ? param->repeat : 1.0f;
    auto trail = std::make_shared<trail_t>(
        trail_t{locus_t(std::move(ends[0]), std::move(ends[1]), param, mode, repeat), std::move(texture)});
    if (!player->attachments)
        player->attachments = std::make_unique<motion_attachments_t>();
    // The player refers to the trail weakly and the list owns it. A newer trail or another player
    // thus ends its sampling, while it stays listed until its update reports it finished.
    player->attachments->trail = trail;
    trails.push_back(std::move(trail));
}

void implement_t::step_trails(double dt)
{
    if (trails.empty())
        return;
    const std::shared_ptr<void> current_trail =
        player && player->attachments ? player->attachments->trail.lock() : nullptr;
    // Sampling comes before the update, so the newest sample is already there when the trail is
    // advanced by the same step.
    for (const auto& trail : trails)
        if (trail == current_trail)
            trail->locus.sample(dt);
    std::erase_if(trails, [&](const std::shared_ptr<trail_t>& trail) {
        return !trail->locus.update(dt, trail == current_trail);
    });
}

void implement_t::draw_trails()
{
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr || trails.empty())
        return;
    WorldTransformSaver world;
    const D3DXMATRIX identity = identity_matrix();
    // The strips carry no transform of their own, so their vertices are taken as world
    // coordinates.
    device->SetTransform(D3DTS_WORLD, &identity);
    FvfSaver fvf(kTrailFvf);
    RenderStateSaver lighting(D3DRS_LIGHTING, 0);
    RenderStateSaver depth(D3DRS_ZENABLE, 1);
    // Trails are hidden by nearer bodies but write no depth, so they do not cut each other off.
    RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 0);
    RenderStateSaver alpha_test(D3DRS_ALPHATESTENABLE, 1);
    RenderStateSaver alpha_reference(D3DRS_ALPHAREF, kTrailAlphaReference);
    // With the reference at 16, a pixel of alpha 16 is dropped and one of 17 is drawn.
    RenderStateSaver alpha_function(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    RenderStateSaver cull(D3DRS_CULLMODE, D3DCULL_NONE);
    RenderStateSaver blend(D3DRS_ALPHABLENDENABLE, 1);
    // Both strips add to what is behind: a subtracting operation left by a layer would draw them dark.
    RenderStateSaver blend_operation(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    RenderStateSaver source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    RenderStateSaver destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SamplerStateSaver address_u(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    SamplerStateSaver address_v(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    for (const auto& trail : trails) {
        // Each sample has two vertices, so a first live sample of 3 skips six.
        const std::size_t first = 2 * trail->locus.first_live();
        texture_stage_guard_t stage(trail->texture);
        // Set again for each trail because the previous one leaves the additive factor behind.
        // Drawing twice strengthens the colour: at alpha 0.5 a quarter of the background remains.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        draw_strip(trail->locus.strip_color(), first);
        draw_strip(trail->locus.strip_color(), first);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        draw_strip(trail->locus.strip_white(), first);
        draw_strip(trail->locus.strip_white(), first);
    }
}

}  // namespace rothmel::puppet
