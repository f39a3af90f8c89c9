/*
 * Renders a 3D layer against a recording device and checks the order of its layers, effects and
 * callbacks, the device state that its nodes see, and what loading a field map changes. The
 * fixture gathers render nodes, the effect hook and both callbacks in one log, so a single
 * comparison fixes the whole sequence. With a field map loaded, the map's draw calls back through
 * InvokeFieldPass, which changes that sequence. Later tests take shadow batches alone, for fading,
 * emptying and the size limit, and a layer stepped by a core.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core.h"
#include "graphics/device/d3d_application.h"
#include "framework/layer3d.h"
#include "framework/render_states.h"
#include "platform/gfx/device_state.h"
#include "recording_device.h"

using namespace rothmel;
using test::recording_device_t;

namespace {

// What a render node saw of the device when it was called for a layer.
struct seen_t {
    std::int32_t layer;
    std::uint32_t alpha_blend, src, dest, op, z_write, alpha_test;
};

// State is read inside render because the layer restores the device afterwards, so a later reading
// would show only the restored values. Both references point into the fixture, which must outlive
// the node.
struct recorder_t : render::node_t {
    recorder_t(std::vector<std::string>& log, std::vector<seen_t>& seen) : log(log), seen(seen) {}
    void render(render::param_t& param) override
    {
        log.push_back(std::to_string(param.layer));
        IDirect3DDevice9* d = D3D_Device();
        auto get = [d](D3DRENDERSTATETYPE state) {
            std::uint32_t value = 0;
            d->GetRenderState(state, &value);
            return value;
        };
        seen.push_back({param.layer, get(D3DRS_ALPHABLENDENABLE), get(D3DRS_SRCBLEND), get(D3DRS_DESTBLEND),
                        get(D3DRS_BLENDOP), get(D3DRS_ZWRITEENABLE), get(D3DRS_ALPHATESTENABLE)});
    }
    std::vector<std::string>& log;
    std::vector<seen_t>& seen;
};

// A field map that calls the field pass at the passes of a typical map.
struct fake_field_map_t : field_map_t {
    void draw(const SFieldSetting&, std::uint32_t, std::uint32_t) override
    {
        for (std::int32_t pass : {1, 5, 6, 9, 13, 14, 15}) InvokeFieldPass(pass, 0);
    }
};

graphic::textured_vertex_t vertex_at(float x, float z, std::uint32_t colour)
{
    graphic::textured_vertex_t v;
    v.x = x;
    v.z = z;
    v.colour = colour;
    return v;
}

struct layer_fixture : ::testing::Test {
    layer_fixture()
    {
        EffectLink().draw_layer = [this](std::int32_t layer, std::int32_t mask) {
            EXPECT_EQ(mask, -1);
            log.push_back("fx" + std::to_string(layer));
        };
        node = layer.nodes->add(std::make_shared<recorder_t>(log, seen));
    }
    ~layer_fixture() override
    {
        // The draw_layer hook captures this, and tests set make_field_map without undoing it. Both
        // links are reached through free functions and outlive the fixture, so without this reset
        // a later test could call into a destroyed object.
        EffectLink() = effect_link_t{};
        FieldLink() = field_link_t{};
    }
    void render()
    {
        layer.render([this] { log.push_back("pre"); },
                     [this](core::has_3d_t::LAYER which) { log.push_back("L" + std::to_string(which)); });
    }
    std::shared_ptr<core::ROUND_SHADOW::shadow_t> shadow_with_a_quad()
    {
        auto shadow = std::make_shared<core::ROUND_SHADOW::shadow_t>();
        const graphic::textured_vertex_t quad[4] = {vertex_at(0, 0, 0x80000000u), vertex_at(1, 0, 0x80000000u),
                                                    vertex_at(0, 1, 0x80000000u), vertex_at(1, 1, 0x80000000u)};
        EXPECT_TRUE(shadow->append_quad(quad));
        layer.shadows->push_back(shadow);
        return shadow;
    }

    // Declared first, so the device is created before the layer and destroyed after it.
    recording_device_t rec;
    std::vector<std::string> log;
    std::vector<seen_t> seen;
    core::has_3d_t layer;
    std::shared_ptr<recorder_t> node;
};

}  // namespace

TEST_F(layer_fixture, WithoutAFieldMapTheRenderLayersRunInTheirOrder)
{
    auto shadow = shadow_with_a_quad();
    render();
    // The effects do not run in numeric order: fx0 follows layer 1, fx6 follows layer 3, fx2 and
    // fx5 follow layers 4 and 5, and fx8 closes the frame after L1.
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "0", "1", "fx0", "L0", "2", "3", "fx6", "4", "fx2", "5", "fx5",
                                             "6", "7", "L1", "fx8"}));
    // Nothing drew the shadow batch, yet it was emptied for the next frame.
    EXPECT_EQ(rec.log().Count("DrawIndexedPrimitiveUP"), 0u);
    EXPECT_TRUE(shadow->vertices.empty());
    EXPECT_TRUE(shadow->indices.empty());
}

TEST_F(layer_fixture, EachRenderLayerFindsItsBlendState)
{
    render();
    struct expected_t {
        std::int32_t layer;
        std::uint32_t alpha_blend, src, dest, op;
    };
    // A row's index equals its layer number. Layer 2 multiplies the target by the source colour.
    // Layer 3 subtracts: a target of 0.8 under a source of 0.5 with alpha 0.5 becomes 0.8 - 0.25 =
    // 0.55. Layer 5 adds that same product instead.
    const expected_t expected[] = {
        {0, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
        {1, 0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
        {2, 1, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD},
        {3, 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT},
        {4, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
        {5, 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD},
        {6, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
        {7, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].layer, expected[i].layer);
        EXPECT_EQ(seen[i].alpha_blend, expected[i].alpha_blend) << i;
        if (i == 0) continue;  // layer 0 keeps the blend it found
        EXPECT_EQ(seen[i].src, expected[i].src) << i;
        EXPECT_EQ(seen[i].dest, expected[i].dest) << i;
        EXPECT_EQ(seen[i].op, expected[i].op) << i;
    }
    EXPECT_EQ(seen[0].z_write, 0u);
    EXPECT_EQ(seen[0].alpha_test, 0u);
}

TEST_F(layer_fixture, RenderLeavesTheDeviceAsItFoundIt)
{
    IDirect3DDevice9* device = rec.device();
    // These values differ from the usual Direct3D defaults, and DESTCOLOR is the source blend of
    // no layer in the table above. A render that merely reset the device, or left its last blend
    // behind, would therefore fail.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    render();
    EXPECT_EQ(rec.render_state(D3DRS_SRCBLEND), static_cast<std::uint32_t>(D3DBLEND_DESTCOLOR));
    EXPECT_EQ(rec.render_state(D3DRS_ZWRITEENABLE), 0u);
    EXPECT_EQ(rec.render_state(D3DRS_FOGENABLE), 1u);
    EXPECT_EQ(rec.sampler_state(0, D3DSAMP_MIPFILTER), static_cast<std::uint32_t>(D3DTEXF_POINT));
}

TEST_F(layer_fixture, WithAFieldMapShadowsAndOpaqueLayersFollowTheOpaquePass)
{
    FieldLink().make_field_map = [] { return std::make_shared<fake_field_map_t>(); };
    struct case_t {
        std::int32_t opaque_pass;
    };
    for (const case_t& c : {case_t{1}, case_t{5}}) {
        log.clear();
        rec.log().Clear();
        // An empty loader makes the load report false, but the map is installed all the same: the
        // log below has the field map order.
        EXPECT_FALSE(layer.load_field_map({}));
        layer.impl->opaque_pass = c.opaque_pass;
        auto shadow = shadow_with_a_quad();
        render();
        // Compared with the order without a map, layer 0 is gone and layer 3 with fx6 has moved
        // behind layer 5. The order is the same for both values of opaque_pass.
        EXPECT_EQ(log, (std::vector<std::string>{"pre", "1", "fx0", "L0", "2", "4", "fx2", "5", "fx5", "3", "fx6",
                                                 "6", "7", "L1", "fx8"}))
            << c.opaque_pass;
        EXPECT_EQ(rec.log().Count("DrawIndexedPrimitiveUP"), 1u);
        EXPECT_EQ(shadow->draw_count, 0);
        layer.shadows->clear();
    }
}

TEST_F(layer_fixture, AFieldMapDrawsTheLayersOfItsOwnLayerWhenAnotherLayerLoadedAMapAfterIt)
{
    FieldLink().make_field_map = [] { return std::make_shared<fake_field_map_t>(); };
    layer.load_field_map({});
    // This layer has no recorder node. If the first layer's map drew the layers of this one
    // instead, the numbers 1 to 7 would be missing from the log.
    core::has_3d_t later;
    later.load_field_map({});
    render();
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "1", "fx0", "L0", "2", "4", "fx2", "5", "fx5", "3", "fx6", "6",
                                             "7", "L1", "fx8"}));
}

TEST_F(layer_fixture, LoadingAFieldMapReplacesTheOldMapAndItsModelsBeforeTheLoaderRuns)
{
    // Each model reports when its owner link is cleared. The name "broken" makes set_animation
    // fail, which checks that a failing animation does not keep a model out of the named objects.
    struct model_t : field_model_t {
        explicit model_t(std::vector<std::string>& log, std::u16string name) : log(log), name(std::move(name)) {}
        void clear_owner_link() override { log.push_back("unlink"); }
        std::shared_ptr<void> object() const override { return std::make_shared<int>(0); }
        std::u16string object_name() const override { return name; }
        bool has_animation_controller() const override { return true; }
        HRESULT set_animation(std::uint32_t) override { return name == u"broken" ? E_FAIL : S_OK; }
        std::vector<std::string>& log;
        std::u16string name;
    };
    std::vector<std::string> events;
    std::weak_ptr<field_map_t> firstMap;
    FieldLink().make_field_map = [] { return std::make_shared<fake_field_map_t>(); };
    const bool loaded = layer.load_field_map([&](const core::has_3d_t::loader_record_t& record) {
        record.models.push_back(std::make_shared<model_t>(events, u"rock"));
        record.models.push_back(std::make_shared<model_t>(events, u"rock"));
        record.models.push_back(std::make_shared<model_t>(events, u"broken"));
        record.camera->field_setting.cameraDistance = 120.0f;
        firstMap = record.field_map;
        return true;
    });
    EXPECT_TRUE(loaded);
    // The distance that the loader wrote to the record's camera has reached both the current
    // setting and the target camera by the time the load returns.
    EXPECT_EQ(layer.impl->camera_block->current_setting.cameraDistance, 120.0f);
    EXPECT_EQ(layer.impl->camera_block->target_camera->distance, 120.0f);

    std::vector<std::shared_ptr<core::named_objects_t>> named;
    layer.collect_named_objects(named);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]->size(), 2u);  // the second "rock" is ignored

    layer.load_field_map([&](const core::has_3d_t::loader_record_t& record) {
        // Checked inside the loader because the order matters: the old map must be destroyed and
        // its models dropped before new ones are added.
        EXPECT_TRUE(firstMap.expired());
        EXPECT_TRUE(record.models.empty());
        return false;
    });
    EXPECT_EQ(events, (std::vector<std::string>{"unlink", "unlink", "unlink"}));
}

TEST(RoundShadow, AVertexFadesWithLinearFogAsItsDistanceNearsTheFogEnd)
{
    struct case_t {
        float distance;
        std::uint32_t alpha;
    };
    // The factor is (end - distance) / (end - start), held between 0 and 1. At 150 it is 50 / 100,
    // so alpha 128 becomes 64; at 250 it would be negative and gives 0, and at 50 it would exceed
    // 1 and leaves 128.
    for (const case_t& c : {case_t{150.0f, 64}, case_t{250.0f, 0}, case_t{50.0f, 128}, case_t{100.0f, 128},
                            case_t{200.0f, 0}}) {
        EXPECT_EQ(core::ROUND_SHADOW::FadedAlpha(128, c.distance, 100.0f, 200.0f), c.alpha) << c.distance;
    }
}

TEST(RoundShadow, DrawFadesTheCopyOnlyUnderLinearFogWithAnOrderedRange)
{
    struct case_t {
        std::uint32_t fog_mode;
        float start, end;
        bool fog_on;
        std::uint32_t expected_alpha;
    };
    // Only the first case fades. The others each break one condition: exponential fog, a start
    // behind the end, or fog switched off in the param. They keep alpha 0x80, which is 128.
    for (const case_t& c : {case_t{D3DFOG_LINEAR, 100, 200, true, 64}, case_t{D3DFOG_EXP, 100, 200, true, 128},
                            case_t{D3DFOG_LINEAR, 200, 100, true, 128}, case_t{D3DFOG_LINEAR, 100, 200, false, 128}}) {
        recording_device_t rec;
        IDirect3DDevice9* device = rec.device();
        device->SetRenderState(D3DRS_FOGENABLE, 1);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, c.fog_mode);
        device->SetRenderState(D3DRS_FOGSTART, gfx::FloatState(c.start));
        device->SetRenderState(D3DRS_FOGEND, gfx::FloatState(c.end));
        d3dApplication->eye = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        core::ROUND_SHADOW::shadow_t shadow;
        // With the eye at the origin, the corners lie 150 away along the x and z axes, halfway
        // through the 100 to 200 range, so one expected alpha fits every vertex.
        const graphic::textured_vertex_t quad[4] = {vertex_at(150, 0, 0x80112233u), vertex_at(0, 150, 0x80112233u),
                                                    vertex_at(-150, 0, 0x80112233u), vertex_at(0, -150, 0x80112233u)};
        shadow.append_quad(quad);
        render::param_t param;
        param.pass = 1;
        param.fog = c.fog_on;
        rec.log().Clear();
        shadow.draw(param);
        ASSERT_EQ(rec.log().draws.size(), 1u);
        const auto& draw = rec.log().draws[0];
        std::uint32_t colour = 0;
        // The colour follows three position floats, hence byte 12. memcpy reads it without
        // assuming that the buffer is aligned for an integer.
        std::memcpy(&colour, draw.vertices.data() + 12, sizeof colour);
        EXPECT_EQ(colour >> 24, c.expected_alpha);
        EXPECT_EQ(colour & 0x00FFFFFFu, 0x112233u);
        // A faded batch is drawn with device fog off, since its alpha already carries the fog; the
        // state is on again after the draw.
        EXPECT_EQ(draw.render[D3DRS_FOGENABLE], c.expected_alpha == 128 ? 1u : 0u);
        EXPECT_EQ(draw.fvf, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        EXPECT_EQ(rec.render_state(D3DRS_FOGENABLE), 1u);
        EXPECT_TRUE(shadow.vertices.empty());
        // The batch's own vertices were never changed.
        EXPECT_EQ(shadow.faded.empty(), c.expected_alpha == 128);
    }
}

TEST(RoundShadow, RepeatedEntriesAndEmptyBatchesDrawOnceAndTheBatchIsBounded)
{
    recording_device_t rec;
    auto shadow = std::make_shared<core::ROUND_SHADOW::shadow_t>();
    std::vector<std::weak_ptr<core::SHADOW::shadow_t>> list = {shadow, shadow, shadow};
    const graphic::textured_vertex_t quad[4] = {};
    shadow->append_quad(quad);
    render::param_t param;
    param.pass = 7;
    draw_shadow_layer(param, list);
    EXPECT_EQ(rec.log().Count("DrawIndexedPrimitiveUP"), 1u);
    EXPECT_EQ(shadow->draw_count, 2);

    // Vertices without indices draw nothing and stay.
    shadow->vertices.resize(4);
    param.pass = 8;
    draw_shadow_layer(param, list);
    EXPECT_EQ(shadow->vertices.size(), 4u);
    shadow->vertices.clear();

    std::size_t accepted = 0;
    while (shadow->append_quad(quad)) ++accepted;
    // Each quad takes four vertices, so the batch refuses the first quad that would go past
    // kMaxBatchVertices.
    EXPECT_EQ(accepted, core::ROUND_SHADOW::kMaxBatchVertices / 4);
    EXPECT_LE(shadow->vertices.size(), core::ROUND_SHADOW::kMaxBatchVertices);

    shadow.reset();
    draw_shadow_layer(param, list);
    // The list is taken by reference and loses its expired entries, here all three.
    EXPECT_TRUE(list.empty());
}

TEST(Layer3D, AttachingAgainToTheSameCoreAdvancesTheLayerOncePerFrame)
{
    core::has_3d_t layer;
    auto owner = make_pre_shared<core::core_t>(&layer);
    owner->state->zero_next_step = false;
    owner->on_activate();
    owner->on_activate();
    layer.impl->camera_block->target_camera =
        std::make_shared<graphic::raw_camera_t>(FieldCamera(layer.impl->camera_block->current_setting));
    layer.impl->camera_block->target_camera->x = 100.0f;
    layer.impl->camera_block->current_setting.cameraSpeed[0] = 4.0f;
    owner->step(nullptr, false, 1.0 / 60);
    // One advance covers a fifth of the way from 0 to 100. If the second activation had registered
    // the layer again, another advance in the same step would carry it past 20.
    EXPECT_FLOAT_EQ(layer.impl->camera_block->current_setting.cameraTarget.x, 20.0f);
    EXPECT_EQ(layer.impl->core, owner.get());
}
