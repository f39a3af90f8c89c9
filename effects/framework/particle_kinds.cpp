/*
 * Builds the vertices and the per-update state of the particle kinds derived from CBillboard.
 * BuildVertices writes into a buffer the caller provides, with room for four vertices, and a
 * result of 0 means that the particle could not be projected and must not be drawn. World quads
 * are left in world space for the device to project, while triangles and world-anchored screen
 * quads are projected here. The Update overrides run CBillboard::Update before they read Elapsed,
 * pass on its false result, and only then leave an afterimage or pick a sheet cell.
 */
#include "effects/framework/particle_kinds.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/effect_math.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/vertex_manager.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/field/geometry.h"

namespace {

// The orientation rule of world quads and triangles, without the move to the position.
D3DXMATRIX OrientationMatrix(float rotation, std::uint8_t mode, const D3DXVECTOR3& vector)
{
    D3DXMATRIX m;
    // Without a rotation the spin case is the identity and the vector is not read; the turning
    // case still has to tilt the up axis onto the vector.
    if (rotation == 0.0f) {
        if (mode == kOrientTurnTowards) return RotationBetween(kWorldUp, vector);
        D3DXMatrixIdentity(&m);
        return m;
    }
    // Vectors are rows here, so the left factor acts first: the quad turns about its own up axis
    // and is then tilted towards the vector. Swapping the factors would turn it about the world's
    // up axis instead.
    if (mode == kOrientTurnTowards) {
        D3DXMatrixRotationY(&m, rotation);
        return m * RotationBetween(kWorldUp, vector);
    }
    D3DXMatrixRotationAxis(&m, &vector, rotation);
    return m;
}

// The upper 3 x 3 of a rotation.
struct axis_turn_t {
    // Indexed row, then column: row i is where the rotation takes axis i, so a turned point is the
    // sum of the rows weighted by its coordinates.
    float m[3][3];
};

axis_turn_t TurnOf(const D3DXMATRIX& m)
{
    return {{{m._11, m._12, m._13}, {m._21, m._22, m._23}, {m._31, m._32, m._33}}};
}

// The rotation followed by the move to the position. A rotation's last row and column are the
// identity's, so that product is the rotation with the position as its last row: written so, it
// costs no matrix product per particle and frame.
D3DXMATRIX Moved(const D3DXMATRIX& rotation, const D3DXVECTOR3& position)
{
    D3DXMATRIX moved = rotation;
    moved._41 = position.x;
    moved._42 = position.y;
    moved._43 = position.z;
    return moved;
}

// The sheet cell of the sprite's frame within the channel's rectangle R.
void ShowCell(CBillboard& particle, const SpriteAnim& anim, const float* r)
{
    // A duration of zero or less gives 2, a time past the end, so that FrameAt falls to its mode
    // rule instead of a division by zero.
    const double t = anim.duration > 0.0 ? particle.Elapsed / anim.duration : 2.0;
    const float eased = anim.ease != nullptr ? anim.ease(t) : static_cast<float>(t);
    // At least one column, as the cell number is divided by it below. With 4 columns, first cell 2
    // and frame 3, the cell is 5: column 1 of row 1.
    const std::uint32_t columns = std::max(anim.columns, 1u);
    const std::uint32_t cell = anim.firstCell + anim.FrameAt(eased);
    const float cu0 = static_cast<float>(cell % columns) * anim.cellWidth;
    const float cv0 = static_cast<float>(cell / columns) * anim.cellHeight;
    const float cu1 = cu0 + anim.cellWidth, cv1 = cv0 + anim.cellHeight;
    // The cell is a fraction of R, not of the whole texture: with R from 0.5 to 1 in u and a cell
    // from 0.25 to 0.5, u runs from 0.625 to 0.75. R must not be UVRect itself, since these lines
    // overwrite it while R is still being read.
    particle.UVRect[0] = r[0] + (r[2] - r[0]) * cu0;
    particle.UVRect[2] = r[0] + (r[2] - r[0]) * cu1;
    particle.UVRect[1] = r[1] + (r[3] - r[1]) * cv0;
    particle.UVRect[3] = r[1] + (r[3] - r[1]) * cv1;
}

}  // namespace

// --- CPrimitive -----------------------------------------------------------------------------------

CPrimitive::CPrimitive(const PrimitiveDesc& desc, std::int32_t renderType, std::uint8_t orientMode,
                       const D3DXVECTOR3& orientation, double lifetime)
    : CBillboard(desc, lifetime, renderType), Orientation(orientation), OrientMode(orientMode)
{
}

D3DXMATRIX CPrimitive::WorldMatrix() const
{
    // A quad facing the camera takes its turn from the eye and Orientation alone, so Rotation and
    // OrientMode have no effect on it. Without an application there is no eye to face and the
    // ordinary orientation is used.
    if (!FaceCamera || d3dApplication == nullptr) return Moved(OrientationMatrix(Rotation, OrientMode, Orientation), Position);
    D3DXVECTOR3 toEye = d3dApplication->eye - Position;
    D3DXVec3Normalize(&toEye, &toEye);
    D3DXVECTOR3 side;
    PerpendicularDirection(&side, toEye, Orientation);
    D3DXMATRIX turn;
    MatrixRotationBetween(&turn, kWorldUp, toEye, D3DXVECTOR3(0.0f, 0.0f, 1.0f), side);
    return Moved(turn, Position);
}

int CPrimitive::BuildVertices(void* out) const
{
    const D3DXMATRIX world = WorldMatrix();
    // Size is half the extent and Pivot shifts the quad about its position: pivot 0 spans -Size to
    // Size, pivot 1 spans -2 Size to 0 and pivot -1 spans 0 to 2 Size.
    const float left = -(Pivot[0] + 1.0f) * Size[0], right = (1.0f - Pivot[0]) * Size[0];
    const float top = (Pivot[1] + 1.0f) * Size[1], bottom = -(1.0f - Pivot[1]) * Size[1];
    // Strip order, left before right and top before bottom, so that four corners make two
    // triangles; the texture coordinates below follow the same order.
    const D3DXVECTOR3 corners[4] = {{left, 0.0f, top}, {right, 0.0f, top}, {left, 0.0f, bottom}, {right, 0.0f, bottom}};
    const std::array<float, 4> uv = TextureRect();
    const float us[4] = {uv[0], uv[2], uv[0], uv[2]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    const std::uint32_t colour = DrawColor();
    auto* vertices = static_cast<EffectWorldVertex*>(out);
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 p;
        D3DXVec3TransformCoord(&p, &corners[i], &world);
        vertices[i] = {p.x, p.y, p.z, colour, 0u, us[i], vs[i]};
    }
    return 4;
}

bool CPrimitive::Draw()
{
    EffectWorldVertex vertices[4];
    if (BuildVertices(vertices) == 0) return false;
    return DrawStrip(vertices, 2, D3DPT_TRIANGLESTRIP);
}

// --- CTriangle ------------------------------------------------------------------------------------

CTriangle::CTriangle(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType)
    : CBillboard(desc, lifetime, renderType)
{
}

namespace {

// A fragment's spin about its axis, ready to turn its corners: the unit axis and the cosine and
// sine of the angle, so that a corner costs a cross and a dot product rather than a rotation
// matrix built through calls every frame.
struct axis_spin_t {
    D3DXVECTOR3 axis;
    float c, s;

    axis_spin_t(const D3DXVECTOR3& about, float angle) : c(std::cos(angle)), s(std::sin(angle))
    {
        const float length = std::sqrt(about.x * about.x + about.y * about.y + about.z * about.z);
        axis = length > 0.0f ? D3DXVECTOR3(about.x / length, about.y / length, about.z / length)
                             : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }

    // p cos + (axis x p) sin + axis (axis . p)(1 - cos).
    D3DXVECTOR3 Turn(const D3DXVECTOR3& p) const
    {
        // For the axis (0, 1, 0) and a quarter turn, c is 0 and s is 1, so (1, 0, 0) becomes (0,
        // 0, -1), as a D3DX rotation about y would have it.
        const float along = (axis.x * p.x + axis.y * p.y + axis.z * p.z) * (1.0f - c);
        return {p.x * c + (axis.y * p.z - axis.z * p.y) * s + axis.x * along,
                p.y * c + (axis.z * p.x - axis.x * p.z) * s + axis.y * along,
                p.z * c + (axis.x * p.y - axis.y * p.x) * s + axis.z * along};
    }
};

}  // namespace

int CTriangle::BuildVertices(void* out) const
{
    const EffectView& view = EffectView::Instance();
    // Each corner turned and moved, then taken through the view: three points through its
    // matrix cost less than the product of the particle's matrix with it. A spin, the fragments'
    // common case, turns the corners directly; turning towards a direction takes the matrix.
    D3DXVECTOR3 turned[3];
    if (OrientMode == kOrientSpin) {
        const axis_spin_t spin(Axis, Rotation);
        for (int i = 0; i < 3; ++i) turned[i] = spin.Turn(Corners[i]);
    } else {
        const axis_turn_t turn = TurnOf(OrientationMatrix(Rotation, OrientMode, Axis));
        for (int i = 0; i < 3; ++i) {
            const D3DXVECTOR3& c = Corners[i];
            turned[i] = {c.x * turn.m[0][0] + c.y * turn.m[1][0] + c.z * turn.m[2][0],
                         c.x * turn.m[0][1] + c.y * turn.m[1][1] + c.z * turn.m[2][1],
                         c.x * turn.m[0][2] + c.y * turn.m[1][2] + c.z * turn.m[2][2]};
        }
    }
    D3DXVECTOR4 clip[3];
    for (int i = 0; i < 3; ++i) {
        clip[i] = ClipPoint(view, turned[i].x + Position.x, turned[i].y + Position.y, turned[i].z + Position.z);
        // One corner at or behind the eye plane drops the whole triangle, as it is not clipped
        // here and the division by w below needs a positive w. This happens before anything is
        // written to the buffer.
        if (!(clip[i].w > 0.0f)) return 0;
    }
    const std::array<float, 4> uv = TextureRect();
    const std::uint32_t alpha = Color >> 24;
    const bool premultiply = RenderType == 6;
    const bool fog = view.Fog.FogEnabled;
    auto* vertices = static_cast<EffectScreenVertex*>(out);
    for (int i = 0; i < 3; ++i) {
        const float rhw = 1.0f / clip[i].w;
        // Only the alpha of Color counts here; red, green and blue come from the corner. The
        // alphas multiply as fractions of 255: 128 and 128 give 64, and 255 with 255 stays 255, so
        // the product fits its byte. Premultiplying has to follow, since it needs the combined
        // alpha.
        std::uint32_t colour = (CornerColors[i] & 0x00FFFFFFu) | ((CornerColors[i] >> 24) * alpha / 255) << 24;
        if (premultiply) colour = PremultiplyAlpha(colour);
        // After the division by w, x and y are scaled to pixels; y is subtracted because it grows
        // upwards in clip space and downwards on the screen. CornerUV is added to the first corner
        // of the texture rectangle, whose far corner is not used.
        const EffectScreenVertex v{(clip[i].x * rhw + view.OffsetX) * view.HalfWidth,
                                   (view.OffsetY - clip[i].y * rhw) * view.HalfHeight,
                                   clip[i].z * rhw,
                                   rhw,
                                   colour,
                                   fog ? FogFactor(view.Fog, clip[i].w, 0) : 0u,
                                   uv[0] + CornerUV[i][0],
                                   uv[1] + CornerUV[i][1]};
        vertices[i] = v;
        // The fourth vertex repeats the third from the registers, not read back from the batch.
        if (i == 2) vertices[3] = v;
    }
    return 4;
}

bool CTriangle::Draw()
{
    EffectScreenVertex vertices[4];
    if (BuildVertices(vertices) == 0) return false;
    // A list of one triangle reads just the first three vertices; the repeated fourth matters only
    // to the quad batches.
    return DrawStrip(vertices, 1, D3DPT_TRIANGLELIST);
}

// --- C2DPlane -------------------------------------------------------------------------------------

C2DPlane::C2DPlane(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType)
    : CBillboard(desc, lifetime, renderType)
{
}

int C2DPlane::BuildVertices(void* out) const
{
    projected_point_t anchor{Position.x, Position.y, Position.z, 1.0f, 1.0f};
    if (WorldAnchored) {
        projected_point_t p{};
        // An anchor that cannot be projected leaves the plane undrawn for this frame.
        if (!ProjectPoint(Position, p)) return 0;
        anchor = {p.x, p.y, Position.z / p.w, 1.0f, p.w};
    }
    // Left, right, top, bottom in pixels. The vertical signs are the reverse of the world quad's
    // because screen y grows downwards: with pivot 1 the plane still lies wholly above its anchor.
    const float edges[4] = {-(Pivot[0] + 1.0f) * Size[0], (1.0f - Pivot[0]) * Size[0], -(Pivot[1] + 1.0f) * Size[1],
                            (1.0f - Pivot[1]) * Size[1]};
    return WriteScreenQuad(out, anchor, edges, DrawColor(), 0u);
}

// --- CBBAfter -------------------------------------------------------------------------------------

CBBAfter::CBBAfter(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType)
    : CBillboard(desc, lifetime, renderType), AfterimageInterval(static_cast<double>(0.1f)), AfterimageLifetime(lifetime)
{
}

bool CBBAfter::Update(double dt)
{
    if (!CBillboard::Update(dt)) return false;
    // An interval of 0 turns afterimages off and keeps the division from running. With an interval
    // of 0.1, a step from 0.19 to 0.21 goes from 1 to 2 whole intervals and spawns; a long step
    // over several multiples still spawns only one.
    if (AfterimageInterval != 0.0 &&
        std::trunc((Elapsed - dt) / AfterimageInterval) != std::trunc(Elapsed / AfterimageInterval))
        SpawnAfterimage();
    return true;
}

bool CBBAfter::SpawnAfterimage()
{
    // Copying as a plain CBillboard drops the afterimage behaviour, so that a copy does not leave
    // copies of its own.
    auto* copy = new CBillboard(static_cast<const CBillboard&>(*this));
    copy->Lifetime = AfterimageLifetime;
    // The copied flags describe the original's place in the task list, so they are cleared before
    // the copy is registered in its own right.
    copy->Flags &= ~(kTaskRegistered | kTaskKeepAfterFinish);
    copy->LingerChannels = 0;
    if (copy->Texture != nullptr) copy->Texture->AddRef();
    copy->Elapsed = 0.0;
    // The copy is touched again only if registration returned it. Losing the motion of its
    // position channel keeps it where it was left while the original moves on.
    if (RegisterPrimitive(copy) != nullptr) copy->Channels[kChannelPosition].motion = NoMotion;
    return true;
}

// --- Sprite sheets --------------------------------------------------------------------------------

std::uint32_t SpriteAnim::FrameAt(float t) const
{
    const std::uint32_t count = std::max(frameCount, 1u);
    if (!(t > 1.0f)) {
        // The run is split into count + 1 shares and the last frame takes two of them: with 4
        // frames, frame 0 lasts until 0.2, frame 2 shows at 0.5, and frame 3 holds from 0.6 to 1.
        const float scaled = std::clamp((static_cast<float>(count) + 1.0f) * std::max(t, 0.0f), 0.0f, static_cast<float>(count));
        return std::min(static_cast<std::uint32_t>(scaled), count - 1);
    }
    switch (mode) {
    case 1: {
        // Each loop past the end shows the last frame for half as long as the others: with 4
        // frames the fraction is scaled by 3.5, so t = 1.5 gives 1.75, frame 1.
        const float scaled = (t - std::floor(t)) * (static_cast<float>(count) - 0.5f);
        const auto frame = static_cast<std::uint32_t>(std::clamp(scaled, 0.0f, static_cast<float>(count)));
        return frame >= count ? 0u : frame;
    }
    case 2: return count - 1;
    default: return 0;
    }
}

CBBSprite::CBBSprite(const PrimitiveDesc& desc, double lifetime, std::int32_t renderType, const SpriteAnim& anim)
    : CBillboard(desc, lifetime, renderType), Anim(anim)
{
}

bool CBBSprite::Update(double dt)
{
    // ShowCell narrowed the rectangle to one cell in the last update. Unless it is restored first,
    // the next cell would be cut out of that cell and the picture would shrink with every update.
    std::copy(StartDesc.uv.begin(), StartDesc.uv.end(), UVRect);
    if (!CBillboard::Update(dt)) return false;
    const float r[4] = {UVRect[0], UVRect[1], UVRect[2], UVRect[3]};
    ShowCell(*this, Anim, r);
    return true;
}

CPRSprite::CPRSprite(const PrimitiveDesc& desc, std::int32_t renderType, std::uint8_t orientMode,
                     const D3DXVECTOR3& orientation, double lifetime, const SpriteAnim& anim)
    : CPrimitive(desc, renderType, orientMode, orientation, lifetime), Anim(anim)
{
}

bool CPRSprite::Update(double dt)
{
    // The same order as in CBBSprite: restore the full rectangle, let the base update run, then
    // cut the cell out of a copy.
    std::copy(StartDesc.uv.begin(), StartDesc.uv.end(), UVRect);
    if (!CBillboard::Update(dt)) return false;
    const float r[4] = {UVRect[0], UVRect[1], UVRect[2], UVRect[3]};
    ShowCell(*this, Anim, r);
    return true;
}
