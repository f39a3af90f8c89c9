// Draw nodes with a local transform: a bone (a shared matrix), an optional texture filter and
// blend choice and an opacity, combined with the parent's into the context the node draws its
// content (and its children) in. Bones are shared and detached before any write, so thousands of
// nodes can share the identity bone.
#pragma once
#include <cstdint>
#include <optional>

#include "framework/node_families.h"
#include "framework/render_states.h"
#include "framework/shared_records.h"

namespace rothmel::draw {

// What one node's call draws in; lives on the stack during that call.
struct context_t : noncopyable {
    context_t() = default;
    ~context_t() { end(); }

    // The root of a core's 2D tree: the screen bone, the default 2D filter, normal blending.
    void init_root(const bone_t& screenBone);
    // Sets sampler 0's filters when the filter differs from the parent's (and is chosen), and the
    // raw blend preset when the blend differs from the parent's (and is not inherited).
    void open_scopes();
    // Restores what the scopes set, blend first, and releases the bone.
    void end();

    bone_t bone;
    std::int32_t parent_filter = 0;
    std::int32_t filter = 0;
    std::int32_t parent_blend = -1;
    std::int32_t blend = 1;
    bool point_sampling = false;
    double opacity = 1.0;
    std::optional<sampler_filter_guard_t> filter_scope;
    std::optional<RawBlendGuard> blend_scope;
};

class has_bone_t : public node_t {
public:
    has_bone_t(std::int32_t order, float depth);

    void prepare(context_t& parent) override;
    void draw(context_t& parent) override;
    virtual void prepare_content(context_t&, context_t&) {}
    virtual void draw_content(context_t& child, context_t& parent) = 0;

    bone_t bone;
    std::int32_t filter = 0;  // 0 automatic, else D3DTEXF_POINT or D3DTEXF_LINEAR
    std::int32_t blend = -1;  // -1 inherit, else a raw blend preset
    double opacity = 1.0;

private:
    void build_context(context_t& child, const context_t& parent);
};

// A group: draws its children inside its own transform.
class has_children_t : public has_bone_t {
public:
    has_children_t(std::int32_t order, float depth) : has_bone_t(order, depth) {}

    void prepare_content(context_t& child, context_t& parent) override { prepare_children(child, parent); }
    void draw_content(context_t& child, context_t& parent) override { draw_children(child, parent); }
    void prepare_children(context_t& child, context_t& parent);
    void draw_children(context_t& child, context_t& parent);

    detail::container_t children;
};

struct decomposed_bone_t {
    D3DXVECTOR3 scale;
    D3DXQUATERNION rotation;
    D3DXVECTOR3 translation;
    bool ok = false;
};

bone_t combine_bones(const bone_t& own, const bone_t& parent);
// The filter of a child context; may replace the context's bone by the identity bone when it
// equals the identity.
std::int32_t choose_filter(std::int32_t own, std::int32_t parentFilter, context_t& child);
decomposed_bone_t decompose_bone(const bone_t& bone);

}  // namespace rothmel::draw

namespace rothmel {

bool is_identity_bone(const bone_t& bone);
bone_t make_translation_bone(float x, float y);
void translate_bone(bone_t& holder, float x, float y);
void scale_bone(bone_t& holder, float sx, float sy);
camera_ref make_raw_camera(const D3DXVECTOR3& target, float yaw, float pitch, float distance);

}  // namespace rothmel
