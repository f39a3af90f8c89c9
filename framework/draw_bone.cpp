/*
 * Builds and combines the matrices that place nodes, and derives each node's drawing state from
 * its parent's. The identity is one shared object recognised by its address, which lets
 * translation, combination and filter choice take shortcuts. has_bone_t builds a child context
 * from the parent's, opens its scopes, draws the content and ends the context, in that order.
 * prepare builds its own context and opens no scopes.
 */
#include "framework/draw_bone.h"

#include <cmath>

namespace rothmel {
namespace {

constexpr double kFullTurn = 6.283185307179586;

// The value reduced into [0, period); NaN for a NaN value or an infinite period.
double wrap_cycle(double value, double period)
{
    if (std::isnan(value) || std::isnan(period) || std::isinf(period)) return std::nan("");
    double reduced = std::fmod(value, period);
    if (reduced < 0) reduced += period;
    // A tiny negative value can round up to the period itself when the period is added: -1e-20
    // plus a full turn gives a full turn, which must count as 0.
    if (reduced >= period) reduced = 0;
    return reduced;
}

bool rotation_is_none(D3DXQUATERNION rotation)
{
    const bool identity = rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1;
    if (!identity) D3DXQuaternionNormalize(&rotation, &rotation);
    const double w = std::clamp(static_cast<double>(rotation.w), -1.0, 1.0);
    // w is the cosine of half the angle, so 1 gives 0 and -1 gives a full turn, which wraps to 0:
    // both signs mean no rotation. The clamp keeps rounding from pushing w out of the range of
    // acos.
    return wrap_cycle(2.0 * std::acos(w), kFullTurn) == 0.0;
}

}  // namespace

bool is_identity_bone(const bone_t& bone)
{
    // Compares addresses, not values: a separate matrix that happens to equal the identity is not
    // recognised.
    return bone.get() == GetIdentityBone().get();
}

bone_t make_translation_bone(float x, float y)
{
    if (x == 0.0f && y == 0.0f) return GetIdentityBone();
    auto bone = std::make_shared<D3DXMATRIXA16>();
    D3DXMatrixTranslation(bone.get(), x, y, 0.0f);
    return bone;
}

void translate_bone(bone_t& holder, float x, float y)
{
    if (x == 0.0f && y == 0.0f) return;
    D3DXMATRIXA16& matrix = make_unique_bone(holder);
    D3DXMATRIX translation;
    D3DXMatrixTranslation(&translation, x, y, 0.0f);
    // Multiplied on the right, so the move comes after what the bone already does: a bone that
    // scales by 2 and is then moved by 10 shifts by 10, not 20.
    D3DXMatrixMultiply(&matrix, &matrix, &translation);
}

void scale_bone(bone_t& holder, float sx, float sy)
{
    if (sx == 1.0f && sy == 1.0f) return;
    D3DXMATRIXA16& matrix = make_unique_bone(holder);
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, sx, sy, 1.0f);
    // Also applied last, so it scales an earlier translation too: 10 becomes 20 at a factor of 2.
    D3DXMatrixMultiply(&matrix, &matrix, &scaling);
}

camera_ref make_raw_camera(const D3DXVECTOR3& target, float yaw, float pitch, float distance)
{
    return std::make_shared<graphic::raw_camera_t>(graphic::raw_camera_t{target.x, target.y, target.z, yaw, pitch, distance});
}

namespace draw {

void context_t::init_root(const bone_t& screenBone)
{
    bone = screenBone;
    parent_filter = 0;
    filter = static_cast<std::int32_t>(GetDefault2DFilter());
    // Differs from the blend set next, so open_scopes applies the preset for the root as well.
    parent_blend = -1;
    blend = 1;
    point_sampling = filter < 2;
    opacity = 1.0;
}

void context_t::open_scopes()
{
    // A scope is opened only where the value differs from the parent's, since an equal one is
    // already in force.
    if (filter != parent_filter && filter != 0) filter_scope.emplace(static_cast<std::uint32_t>(filter));
    if (blend != parent_blend && blend != -1) {
        blend_scope.emplace();
        // Saved before the preset overwrites the state.
        SaveRawBlend(*blend_scope);
        ApplyRawBlendPreset(blend);
    }
}

void context_t::end()
{
    blend_scope.reset();
    filter_scope.reset();
    bone.reset();
}

has_bone_t::has_bone_t(std::int32_t order, float depth) : node_t(order, depth), bone(GetIdentityBone()) {}

void has_bone_t::build_context(context_t& child, const context_t& parent)
{
    // Must be set before the filter is chosen, since choose_filter reads child.bone and may
    // replace it.
    child.bone = combine_bones(bone, parent.bone);
    child.parent_filter = parent.filter;
    child.filter = choose_filter(filter, parent.filter, child);
    child.parent_blend = parent.blend;
    child.blend = blend == -1 ? parent.blend : blend;
    child.point_sampling = child.filter <= 1;
    // Opacities multiply down the tree: 0.5 inside 0.5 gives 0.25.
    child.opacity = opacity * parent.opacity;
}

void has_bone_t::prepare(context_t& parent)
{
    context_t child;
    build_context(child, parent);
    prepare_content(child, parent);
}

void has_bone_t::draw(context_t& parent)
{
    context_t child;
    build_context(child, parent);
    child.open_scopes();
    draw_content(child, parent);
    child.end();
}

void has_children_t::prepare_children(context_t& child, context_t&)
{
    children.visit(child);
}

void has_children_t::draw_children(context_t& child, context_t&)
{
    children.visit_sorted(child);
}

bone_t combine_bones(const bone_t& own, const bone_t& parent)
{
    // With an identity on either side the other bone itself is returned, not a copy, so the result
    // may be shared and must not be changed in place.
    if (is_identity_bone(parent)) return own;
    if (is_identity_bone(own)) return parent;
    auto combined = std::make_shared<D3DXMATRIXA16>();
    D3DXMatrixMultiply(combined.get(), own.get(), parent.get());
    return combined;
}

std::int32_t choose_filter(std::int32_t own, std::int32_t parentFilter, context_t& child)
{
    if (own != 0) return own;
    if (parentFilter >= 2) return parentFilter;
    if (is_identity_bone(child.bone)) return D3DTEXF_POINT;
    if (*child.bone == GetIdentityMatrix()) {
        // Swapped for the shared object so that later address tests recognise it.
        child.bone = GetIdentityBone();
        return D3DTEXF_POINT;
    }
    const decomposed_bone_t parts = decompose_bone(child.bone);
    // A bone that only moves keeps point sampling; a scale of 2, a rotation or a failed
    // decomposition leads to linear. The scale must be exactly 1.
    if (parts.ok && parts.scale == D3DXVECTOR3(1.0f, 1.0f, 1.0f) && rotation_is_none(parts.rotation)) {
        return D3DTEXF_POINT;
    }
    return D3DTEXF_LINEAR;
}

decomposed_bone_t decompose_bone(const bone_t& bone)
{
    decomposed_bone_t parts;
    if (is_identity_bone(bone)) {
        parts.scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
        parts.rotation = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
        parts.ok = true;
        return parts;
    }
    // A null bone or a matrix that cannot be decomposed leaves ok false, so callers must test it
    // before using the parts.
    parts.ok = bone && SUCCEEDED(D3DXMatrixDecompose(&parts.scale, &parts.rotation, &parts.translation, bone.get()));
    return parts;
}

}  // namespace draw
}  // namespace rothmel
