// The sprite body in the scene's render layers: which cells each layer draws, the fade into the
// scene's fog (the sprite's screen-space vertices take no device fog) and the draw at a partner
// placement.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/camera.h"
#include "framework/render_param.h"
#include "framework/render_states.h"
#include "graphics/device/d3d_application.h"
#include "presentation/puppet/sprite_part.h"

namespace rothmel::puppet {
namespace {

// The render layers a sprite body draws in, and the blend of the cells each one draws.
constexpr std::int32_t kOpaqueLayer = 1;
constexpr std::int32_t kMultiplyLayer = 3;
constexpr std::int32_t kAddLayer = 5;
constexpr std::int32_t kDarkenLayer = 6;
constexpr std::int32_t kMultiplyCells = 3;
constexpr std::int32_t kAddCells = 2;
constexpr std::int32_t kDarkenCells = 4;
constexpr std::uint32_t kTintFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// The member order must match kTintFvf: position with rhw, then the diffuse colour.
struct tint_vertex_t {
    float x, y, z, rhw;
    std::uint32_t colour;
};

std::uint32_t with_alpha(std::uint32_t colour, std::uint32_t alpha) { return (colour & 0xFFFFFFu) | alpha << 24; }

// Draws the alpha-blended cells (blends 0 and 1), the ones the two-pass draw covers.
void draw_solid_cells(sprite::ISprite& sprite)
{
    sprite.Draw3D(0);
    sprite.Draw3D(1);
}

// The screen rectangle of the solid cells, rounded outward and clipped to the viewport; false
// when nothing of it is on the screen.
bool solid_rect(const sprite::ISprite& sprite, const D3DVIEWPORT9& viewport, RECT& out)
{
    std::vector<RECT> rects;
    sprite.GetProjectedRects(0, rects);
    sprite.GetProjectedRects(1, rects);
    if (rects.empty())
        return false;
    // Starts inside out, so that the first rectangle replaces every side.
    out = RECT{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const RECT& r : rects) {
        out.left = std::min(out.left, r.left);
        out.top = std::min(out.top, r.top);
        out.right = std::max(out.right, r.right);
        out.bottom = std::max(out.bottom, r.bottom);
    }
    out.left = std::max<std::int32_t>(out.left, static_cast<std::int32_t>(viewport.X));
    out.top = std::max<std::int32_t>(out.top, static_cast<std::int32_t>(viewport.Y));
    out.right = std::min<std::int32_t>(out.right, static_cast<std::int32_t>(viewport.X + viewport.Width));
    out.bottom = std::min<std::int32_t>(out.bottom, static_cast<std::int32_t>(viewport.Y + viewport.Height));
    // Right and bottom are exclusive. In a viewport 800 wide, 780 to 820 is clipped to 780 to 800,
    // while 810 to 850 becomes 810 to 800 and counts as off the screen.
    return out.left < out.right && out.top < out.bottom;
}

// Around the draw of one layer: the device's fog off for the sprite (read first, for the fade)
// and the sprite marked as drawing.
class layer_scope_t {
public:
    explicit layer_scope_t(sprite::ISprite& sprite) : sprite_(sprite), fog_(read_scene_fog()), fog_off_(D3DRS_FOGENABLE, 0)
    {
        sprite_.flags |= sprite::kSpriteShown;
    }
    ~layer_scope_t() { sprite_.flags &= ~sprite::kSpriteShown; }
    layer_scope_t(const layer_scope_t&) = delete;
    layer_scope_t& operator=(const layer_scope_t&) = delete;

    const scene_fog_t& fog() const { return fog_; }

private:
    sprite::ISprite& sprite_;
    // Must stay declared before fog_off_: members are initialised in this order, and once the fog
    // is switched off read_scene_fog would report no linear fog.
    scene_fog_t fog_;
    RenderStateSaver fog_off_;
};

}  // namespace

std::optional<float> sprite_part_t::fog_share(const render::param_t& param, const scene_fog_t& fog) const
{
    // An empty result means the sprite is drawn unfaded. A value implies that param.view is set,
    // which draw_two_pass relies on when it passes the viewport.
    if (!fog_fade_ || !fog.linear || param.view == nullptr)
        return std::nullopt;
    const D3DXVECTOR3 at(sprite_->x, sprite_->y, sprite_->z);
    const D3DXVECTOR3 apart = at - param.view->eye;
    // The distance runs straight from the eye, not along the view depth: 150 in a fog from 100 to
    // 300 gives a share of 0.75.
    return fog.share_at(D3DXVec3Length(&apart));
}

void sprite_part_t::draw_faded(std::int32_t mode, std::optional<float> share)
{
    // The fade goes through the sprite's own colour, which is put back after the draw; otherwise
    // the next draw would fade an already faded alpha.
    const std::uint32_t colour = sprite_->colour;
    if (share)
        sprite_->colour = with_alpha(colour, faded_alpha(colour >> 24, *share));
    sprite_->Draw3D(mode);
    sprite_->colour = colour;
}

// The layer picks the cells. An ordinary body draws its solid cells in the opaque layer; a late
// one skips that and draws them in the additive layer, ahead of its additive cells. Multiply and
// additive cells fade into the fog, while darkening cells are drawn with their colour unchanged.
// Other layers draw nothing.
void sprite_part_t::draw_part(const render::param_t& param, std::uint32_t alpha, render_owner_t& owner)
{
    if (sprite_ == nullptr || alpha == 0)
        return;
    switch (param.layer) {
    case kOpaqueLayer:
        if (!late_pass_) {
            // Read before the saver below turns the fog off, or the fade would find none.
            const scene_fog_t fog = read_scene_fog();
            RenderStateSaver fog_off(D3DRS_FOGENABLE, 0);
            draw_two_pass(param, alpha, owner, fog);
        }
        break;
    case kMultiplyLayer: {
        layer_scope_t scope(*sprite_);
        draw_faded(kMultiplyCells, fog_share(param, scope.fog()));
        break;
    }
    case kAddLayer: {
        layer_scope_t scope(*sprite_);
        if (late_pass_) {
            // The block ends before the additive cells are drawn, so the states held here cover
            // the two passes alone.
            BlendStatesGuard blend;
            SaveBlendStates(blend);
            draw_two_pass(param, alpha, owner, scope.fog());
        }
        if (owner.has_placement() && param.view != nullptr)
            draw_at_partner(param, owner, scope.fog());
        else
            draw_faded(kAddCells, fog_share(param, scope.fog()));
        break;
    }
    case kDarkenLayer: {
        layer_scope_t scope(*sprite_);
        sprite_->Draw3D(kDarkenCells);
        break;
    }
    default:
        break;
    }
}

void sprite_part_t::draw_at_partner(const render::param_t& param, render_owner_t& owner, const scene_fog_t& fog)
{
    // The view must be set; draw_part checks it. The sprite itself is moved, so that fog_share
    // measures the distance to the partner's place, and is then moved back for the draws that
    // follow.
    const partner_pose_t partner = owner.partner_placement(param.view->eye);
    const float x = sprite_->x, y = sprite_->y, z = sprite_->z;
    const float scale_x = sprite_->scaleX, scale_y = sprite_->scaleY;
    sprite_->x = partner.position.x;
    sprite_->y = partner.position.y;
    sprite_->z = partner.position.z;
    sprite_->scaleX = partner.scale_x;
    sprite_->scaleY = partner.scale_y;
    draw_faded(kAddCells, fog_share(param, fog));
    sprite_->x = x;
    sprite_->y = y;
    sprite_->z = z;
    sprite_->scaleX = scale_x;
    sprite_->scaleY = scale_y;
}

void sprite_part_t::draw_two_pass(const render::param_t& param, std::uint32_t alpha, render_owner_t& owner,
                                  const scene_fog_t& fog)
{
    std::optional<graphic::auto_invert_texture01_t> invert;
    if (owner.check_invert())
        invert.emplace();
    // The reference splits the texels between the passes: at 128, alpha 200 is drawn in the first
    // and writes depth, while alpha 100 waits for the second, which only blends. GREATER and
    // LESSEQUAL share the same reference, so no texel falls in both or in neither.
    const std::uint32_t reference = alpha < 255 ? 247 : 128;
    RenderStateSaver blend(D3DRS_ALPHABLENDENABLE, 1);
    RenderStateSaver source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    RenderStateSaver destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    RenderStateSaver alpha_test(D3DRS_ALPHATESTENABLE, 1);
    RenderStateSaver lighting(D3DRS_LIGHTING, 0);
    if (const std::optional<float> share = fog_share(param, fog)) {
        draw_fogged(reference, *share, fog, param.view->viewport);
        return;
    }
    RenderStateSaver alpha_reference(D3DRS_ALPHAREF, reference);
    {
        RenderStateSaver function(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 1);
        draw_solid_cells(*sprite_);
    }
    RenderStateSaver function(D3DRS_ALPHAFUNC, D3DCMP_LESSEQUAL);
    RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 0);
    draw_solid_cells(*sprite_);
}

void sprite_part_t::draw_fogged(std::uint32_t reference, float share, const scene_fog_t& fog, const D3DVIEWPORT9& viewport)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    RECT rect;
    if (device == nullptr || !solid_rect(*sprite_, viewport, rect))
        return;
    const D3DRECT cleared{rect.left, rect.top, rect.right, rect.bottom};
    // Only the stencil inside the rectangle is cleared; marks left there by earlier draws would
    // otherwise be tinted too.
    device->Clear(1, &cleared, D3DCLEAR_STENCIL, 0, 1.0f, 0);
    const std::uint32_t body_alpha = sprite_->colour >> 24;
    // A body alpha under the reference pulls the reference to one below it, so that texels drawn
    // at that alpha still pass GREATER: body alpha 200 turns 247 into 199.
    if (body_alpha < reference)
        reference = body_alpha > 0 ? body_alpha - 1 : 0;
    RenderStateSaver alpha_reference(D3DRS_ALPHAREF, reference);
    RenderStateSaver stencil(D3DRS_STENCILENABLE, 1);
    RenderStateSaver stencil_mask(D3DRS_STENCILMASK, 0xFFFFFFFFu);
    RenderStateSaver stencil_write_mask(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
    RenderStateSaver stencil_fail(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    RenderStateSaver stencil_depth_fail(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    RenderStateSaver stencil_reference(D3DRS_STENCILREF, 1);
    // Texels that pass both the alpha and the depth test write 1 to the stencil. They are drawn in
    // their unfaded colour, as the tint brings in the fog afterwards.
    RenderStateSaver stencil_function(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    RenderStateSaver stencil_pass(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    RenderStateSaver function(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 1);
    draw_solid_cells(*sprite_);

    // Skips the marked texels, so translucent ones land only beside them. These fade through their
    // alpha instead of the tint. The savers above already hold the earlier values of the states
    // changed here.
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    draw_faded(0, share);
    draw_faded(1, share);

    // The texels that wrote depth, tinted toward the fog colour as device fog would tint them.
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    // The alpha test is still LESSEQUAL, which would reject a tint whose alpha is above the
    // reference.
    RenderStateSaver tint_test(D3DRS_ALPHATESTENABLE, 0);
    // The quad lies at depth 0, so the stencil alone decides where it shows.
    RenderStateSaver depth(D3DRS_ZENABLE, 0);
    RenderStateSaver specular(D3DRS_SPECULARENABLE, 0);
    FvfSaver fvf(kTintFvf);
    device->SetTexture(0, nullptr);
    // With fog alpha and body alpha 255 and a share of 0.25, the tint gets alpha 191 and covers
    // about three quarters of the texel's colour.
    const std::uint32_t tint = with_alpha(fog.colour, fog_tint_alpha(fog.colour >> 24, share, body_alpha));
    // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift makes a
    // rectangle from 10 to 20 cover exactly pixels 10 to 19.
    const float left = static_cast<float>(rect.left) - 0.5f, right = static_cast<float>(rect.right) - 0.5f;
    const float top = static_cast<float>(rect.top) - 0.5f, bottom = static_cast<float>(rect.bottom) - 0.5f;
    const tint_vertex_t quad[4] = {{left, top, 0.0f, 1.0f, tint},
                                   {right, top, 0.0f, 1.0f, tint},
                                   {left, bottom, 0.0f, 1.0f, tint},
                                   {right, bottom, 0.0f, 1.0f, tint}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(tint_vertex_t));
}

}  // namespace rothmel::puppet
