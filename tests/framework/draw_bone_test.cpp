#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/draw_bone.h"
#include "recording_device.h"

using namespace rothmel;
using test::recording_device_t;

namespace {

// Records the context its content is drawn in.
struct bone_probe_t : draw::has_children_t {
    bone_probe_t(std::int32_t order, float depth) : draw::has_children_t(order, depth) {}
    void draw_content(draw::context_t& child, draw::context_t& parent) override
    {
        seen_filter = child.filter;
        seen_blend = child.blend;
        identity = is_identity_bone(child.bone);
        opacity_seen = child.opacity;
        draw_children(child, parent);
    }
    std::int32_t seen_filter = 0;
    std::int32_t seen_blend = 0;
    bool identity = false;
    double opacity_seen = 0;
};

draw::context_t& root_with_filter(draw::context_t& root, std::int32_t filter)
{
    root.init_root(GetIdentityBone());
    root.filter = filter;
    return root;
}

}  // namespace

TEST(DrawBones, TheFilterFollowsTheTransformAndTheParent)
{
    struct case_t {
        const char* name;
        std::int32_t parent_filter;
        std::function<void(bone_t&)> transform;
        std::int32_t expected;
    };
    const std::vector<case_t> cases = {
        {"untransformed", D3DTEXF_POINT, [](bone_t&) {}, D3DTEXF_POINT},
        {"translated", D3DTEXF_POINT, [](bone_t& b) { translate_bone(b, 10, 5); }, D3DTEXF_POINT},
        {"scaled", D3DTEXF_POINT, [](bone_t& b) { scale_bone(b, 1.5f, 1.5f); }, D3DTEXF_LINEAR},
        {"rotated", D3DTEXF_POINT,
         [](bone_t& b) { D3DXMatrixRotationZ(&make_unique_bone(b), 0.3f); }, D3DTEXF_LINEAR},
        {"under linear", D3DTEXF_LINEAR, [](bone_t& b) { translate_bone(b, 3, 0); }, D3DTEXF_LINEAR},
    };
    for (const auto& c : cases) {
        bone_probe_t node(0, 0.0f);
        c.transform(node.bone);
        draw::context_t root;
        node.draw(root_with_filter(root, c.parent_filter));
        EXPECT_EQ(node.seen_filter, c.expected) << c.name;
    }
}

TEST(DrawBones, AFreshMatrixEqualToTheIdentityBecomesTheIdentityBone)
{
    bone_probe_t node(0, 0.0f);
    node.bone = std::make_shared<D3DXMATRIXA16>(GetIdentityMatrix());
    draw::context_t root;
    node.draw(root_with_filter(root, D3DTEXF_POINT));
    EXPECT_TRUE(node.identity);
    EXPECT_EQ(node.seen_filter, static_cast<std::int32_t>(D3DTEXF_POINT));
}

TEST(DrawBones, TranslationBonesShareTheIdentityUntilWrittenTo)
{
    bone_t bone = make_translation_bone(0, 0);
    EXPECT_TRUE(is_identity_bone(bone));
    translate_bone(bone, 4, 2);
    EXPECT_FALSE(is_identity_bone(bone));
    EXPECT_EQ((*bone)._41, 4.0f);
    EXPECT_EQ((*GetIdentityBone())._41, 0.0f);
    bone_t shared = bone;
    translate_bone(shared, 1, 0);
    EXPECT_EQ((*bone)._41, 4.0f);
    EXPECT_EQ((*shared)._41, 5.0f);
}

TEST(DrawBones, ChildrenCombineBonesBlendAndOpacityAndOpenScopesOnlyOnChange)
{
    recording_device_t rec;
    auto parent = std::make_shared<bone_probe_t>(0, 0.0f);
    translate_bone(parent->bone, 100, 0);
    parent->opacity = 0.5;
    parent->blend = 2;
    auto inherit = parent->children.add(std::make_shared<bone_probe_t>(0, 0.0f));
    auto same = parent->children.add(std::make_shared<bone_probe_t>(1, 0.0f));
    same->blend = 2;
    translate_bone(same->bone, 0, 10);
    draw::context_t root;
    root.init_root(GetIdentityBone());
    root.filter = D3DTEXF_POINT;
    rec.log().Clear();
    parent->draw(root);
    EXPECT_EQ(inherit->seen_blend, 2);
    EXPECT_DOUBLE_EQ(inherit->opacity_seen, 0.5);
    EXPECT_FALSE(inherit->identity);  // shares the parent's bone
    // Only the parent's blend differs from its parent's: one raw blend preset is applied and put back.
    EXPECT_EQ(rec.log().Count("SetRenderState"), 6u);
    EXPECT_EQ(rec.render_state(D3DRS_DESTBLEND), 1u);
}
