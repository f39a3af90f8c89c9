// The 3D layer of a scene core: the world's camera, an optional field map with its models, the
// render nodes, the round shadows and the link to the effects. Each frame it advances the camera
// and the effects; each draw it renders the scene in a fixed order of render layers, blend
// presets and effect layers, calling back into its owner between the opaque and the transparent
// part of the scene and on top of it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/camera.h"
#include "framework/debug_overlay.h"
#include "framework/node_families.h"
#include "framework/render_param.h"
#include "framework/round_shadow.h"
#include "framework/scene_links.h"

namespace rothmel::core {

class core_t;

// FNV-1a over a name's UTF-16 bytes.
struct fnv1a_u16_hash {
    std::size_t operator()(const std::u16string& name) const noexcept;
};
using named_objects_t = std::unordered_map<std::u16string, std::shared_ptr<void>, fnv1a_u16_hash>;

class has_3d_t {
public:
    // The owner's layer callback: 0 between the opaque scene and the transparent layers, 1 on top.
    enum LAYER : std::int32_t { LAYER_BEHIND = 0, LAYER_FRONT = 1 };

    // Runs its function once when the last reference goes.
    class rendered_function_t {
    public:
        explicit rendered_function_t(std::function<void()> function) : function_(std::move(function)) {}
        ~rendered_function_t()
        {
            if (function_) function_();
        }
        rendered_function_t(const rendered_function_t&) = delete;
        rendered_function_t& operator=(const rendered_function_t&) = delete;

    private:
        std::function<void()> function_;
    };

    // What a field loader receives.
    struct loader_record_t {
        camera_block_t* camera;
        std::shared_ptr<field_map_t>& field_map;
        std::vector<std::shared_ptr<field_model_t>>& models;
    };
    using loader_t = std::function<bool(const loader_record_t&)>;

    class implement_t final : public advancer::node_t, public inputter::node_t, public debugdraw::supplier_t {
    public:
        implement_t();
        ~implement_t() override;

        void advance(frame_t& frame) override;
        void input(frame_t&) override {}
        const char16_t* line(std::int32_t index) override;

        void render(const std::function<void()>& preDraw, const std::function<void(LAYER)>& layer);
        bool load_field_map(const loader_t& loader);
        // The field map's pass: draws the layers that belong to it.
        bool field_pass(std::int32_t pass, std::int32_t flag);

        core_t* core = nullptr;
        std::shared_ptr<field_map_t> field_map;
        std::vector<std::shared_ptr<field_model_t>> models;
        bool fog = false;
        std::function<void(LAYER)> layer_function;
        std::int32_t pass = 0;
        std::u16string lines[2];
        std::int32_t opaque_pass = 1;
        std::weak_ptr<void> freeze;
        std::weak_ptr<void> reserved;
        std::vector<std::weak_ptr<SHADOW::shadow_t>> shadow_list;
        render::container_t nodes;
        std::unique_ptr<camera_block_t> camera_block;
        camera_handle_t camera;

    private:
        render::param_t param(std::int32_t layer) const;
        void sorted_pass(std::int32_t layer);
        void draw_layer(std::int32_t preset, std::int32_t layer, std::int32_t effectLayer);
        void guarded_draw_layer(std::int32_t preset, std::int32_t layer, std::int32_t effectLayer);
        void draw_without_field_map(const std::function<void(LAYER)>& layer);
        void draw_top_effects();
        void apply_field_scene();
        void start_animations();
        void release_models();
        void end_shadow_batches();
    };

    has_3d_t();

    void attach(core_t* owner);
    bool load_field_map(const loader_t& loader) { return impl->load_field_map(loader); }
    void advance_camera(double seconds) { camera->block->advance(seconds); }
    void render(const std::function<void()>& preDraw, const std::function<void(LAYER)>& layer);
    void collect_named_objects(std::vector<std::shared_ptr<named_objects_t>>& out) const;

    std::shared_ptr<implement_t> implement;
    implement_t* impl;
    std::shared_ptr<rendered_function_t> after_render;
    core_t* core = nullptr;
    camera_handle_t* camera;
    render::container_t* nodes;
    std::vector<std::weak_ptr<SHADOW::shadow_t>>* shadows;
};

}  // namespace rothmel::core
