/*
 * Moves the camera, field models and effects in advance() and draws the scene in render(). Drawing
 * takes one of two routes: a field map draws itself and calls back into field_pass() for the
 * layers tied to its passes, while without a map draw_without_field_map() runs the layers in a
 * fixed order. Both routes read the camera snapshot, pass count and fog flag, so render() sets
 * these before param() copies them into a record for the nodes. Device state is changed mostly
 * through scope objects, which makes their place in a function part of its logic.
 */
#include "framework/layer3d.h"

#include "app/process.h"
#include "app/settings_values.h"
#include "base/debug_log.h"
#include "framework/core.h"
#include "graphics/device/d3d_application.h"
#include "framework/render_states.h"

namespace rothmel::core {
namespace {

constexpr std::int32_t kFrozenEffectMode = 2;
constexpr std::int32_t kUnderScriptEffectMode = 2147483647;

void set_render_state(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    if (IDirect3DDevice9* device = D3D_Device()) device->SetRenderState(state, value);
}

bool field_pass_thunk(void* context, std::int32_t pass, std::int32_t flag)
{
    return static_cast<has_3d_t::implement_t*>(context)->field_pass(pass, flag);
}

// A story scene runs above the core's own process: effects that belong only to the scene stand still.
bool script_above(const core_t* owner)
{
    // True only when the last process in the list is a different one from the owner's and is named
    // "Script"; another process on top does not count.
    const auto& list = ProcessList();
    if (list.empty() || owner == nullptr || owner->process == nullptr) return false;
    const CProcess* last = list.back();
    return last != owner->process && last->Name() == "Script";
}

// While set, field models are released only when the scope that set it ends.
class release_deferral_t {
public:
    release_deferral_t()
    {
        const auto& link = FieldLink();
        // Only the outermost scope switches the deferral on and off. A nested one finds it already
        // on, keeps set_here_ false and leaves it on when it ends, so models stay deferred until
        // the outer scope closes.
        set_here_ = link.release_deferral && link.set_release_deferral && !link.release_deferral();
        if (set_here_) link.set_release_deferral(true);
    }
    ~release_deferral_t()
    {
        if (set_here_) FieldLink().set_release_deferral(false);
    }
    release_deferral_t(const release_deferral_t&) = delete;
    release_deferral_t& operator=(const release_deferral_t&) = delete;

private:
    bool set_here_ = false;
};

}  // namespace

std::size_t fnv1a_u16_hash::operator()(const std::u16string& name) const noexcept
{
    std::uint32_t hash = 2166136261u;
    for (char16_t unit : name) {
        // The low byte goes in first: the unit 0x0041 feeds 0x41, then 0x00. The 32-bit product
        // wraps around, which FNV-1a relies on.
        for (std::uint32_t byte : {static_cast<std::uint32_t>(unit & 0xFF), static_cast<std::uint32_t>(unit >> 8)}) {
            hash ^= byte;
            hash *= 16777619u;
        }
    }
    return hash;
}

// --- The layer --------------------------------------------------------------------------------

has_3d_t::has_3d_t()
    : implement(std::make_shared<implement_t>()),
      impl(implement.get()),
      camera(&impl->camera),
      nodes(&impl->nodes),
      shadows(&impl->shadow_list)
{
}

void has_3d_t::attach(core_t* owner)
{
    // Activating a core attaches its layer again; entering the containers twice would advance
    // the camera and the effects twice a frame.
    if (impl->core == owner) return;
    core = owner;
    impl->core = owner;
    // The containers hold the node weakly, so the registrations do not keep the layer alive;
    // `implement` does that.
    owner->active.advancers->add(std::shared_ptr<advancer::node_t>(implement));
    owner->active.inputters->add(std::shared_ptr<inputter::node_t>(implement));
    if (owner->active.debug != nullptr) {
        debugdraw::add_supplier(*owner->active.debug->implement->text, std::shared_ptr<debugdraw::supplier_t>(implement));
    }
}

void has_3d_t::render(const std::function<void()>& preDraw, const std::function<void(LAYER)>& layer)
{
    impl->render(preDraw, layer);
    // Drops this layer's reference after the draw. If it was the last one, the stored function
    // runs now, and it must be set again for the next render.
    after_render.reset();
}

void has_3d_t::collect_named_objects(std::vector<std::shared_ptr<named_objects_t>>& out) const
{
    auto named = std::make_shared<named_objects_t>(8);
    named->max_load_factor(1.0f);
    for (const auto& model : impl->models) {
        if (!model) continue;
        auto object = model->object();
        if (!object) continue;
        // emplace keeps the entry that is already there, so of two models with the same name only
        // the first is listed.
        named->emplace(model->object_name(), std::move(object));
    }
    out.push_back(std::move(named));
}

// --- The implement ----------------------------------------------------------------------------

has_3d_t::implement_t::implement_t()
    : advancer::node_t(0x7FFFFFFE), inputter::node_t(-2147483647), camera_block(std::make_unique<camera_block_t>())
{
    // The handle only borrows these pointers, so camera_block must stay the same object for as
    // long as the handle is used. Both camera_speeds slots point at one object.
    camera.block = camera_block.get();
    camera.perspective_speeds = camera_block->perspective_speeds.get();
    camera.camera_speeds[0] = camera.camera_speeds[1] = camera_block->camera_speeds.get();
}

has_3d_t::implement_t::~implement_t()
{
    {
        // The inner block ends the deferral before the rest of the destructor runs. Models may be
        // shared, so their link to this layer is cut before the list lets go of them.
        release_deferral_t deferral;
        for (const auto& model : models) {
            if (model) model->clear_owner_link();
        }
        ClearTasks();
        models.clear();
    }
    // Another layer may have installed its own callback since; only one that still points at this
    // object is cleared, as it would otherwise dangle.
    if (FieldPassCallback.context == this) FieldPassCallback = field_pass_callback_t{};
}

const char16_t* has_3d_t::implement_t::line(std::int32_t index)
{
    // There are two lines, 0 and 1; null is returned for other indices. The returned text lives in
    // `lines` and holds until the same line is asked for again.
    if (index < 0 || index > 1) return nullptr;
    lines[index] = camera_debug_text(camera_block->current_setting, index);
    return lines[index].c_str();
}

void has_3d_t::implement_t::advance(frame_t& frame)
{
    // A halted frame moves the camera by `elapsed`, while the field models and effects below are
    // still given `delta`.
    camera_block->advance(frame.halted ? frame.elapsed : frame.delta);
    std::int32_t mode = 0;
    // The freeze lasts as long as someone holds the object behind this weak pointer; there is no
    // call to end it. Frozen field models are not advanced at all, whereas a script on top changes
    // only the effect mode.
    if (!freeze.expired()) {
        mode = kFrozenEffectMode;
    } else {
        if (field_map) {
            if (const auto& advance = FieldLink().advance_models) advance(field_map.get(), frame.delta);
        }
        if (script_above(core)) mode = kUnderScriptEffectMode;
    }
    CaptureEffectView();
    BindEffectLights();
    if (mode != 0) {
        restore_effect_update_mask mask(mode);
        restore_effect_3d_flag flag(1);
        UpdateEffectsThunk(frame.delta);
    } else {
        UpdateEffectsThunk(frame.delta);
    }
    ClearEffectViewFlagsIfDirty();
}

render::param_t has_3d_t::implement_t::param(std::int32_t layer) const
{
    render::param_t record;
    // The record points into this layer's snapshot, so it must not outlive the layer, and it sees
    // the camera as of the last render().
    record.view = &camera_snapshot.view;
    record.layer = layer;
    record.pass = pass;
    record.fog = fog;
    return record;
}

void has_3d_t::implement_t::sorted_pass(std::int32_t layer)
{
    render::param_t record = param(layer);
    nodes.visit_sorted(record);
}

void has_3d_t::implement_t::draw_layer(std::int32_t preset, std::int32_t layer, std::int32_t effectLayer)
{
    // The three numbers are independent: draw_layer(3, 3, 6) applies preset 3, offers layer 3 to
    // the nodes and then draws effect layer 6. The world matrix is reset because an earlier node
    // may have left its own.
    blend_presets()[static_cast<std::size_t>(preset)]->apply();
    ::SetWorldTransform(*worldIdentity());
    sorted_pass(layer);
    DrawEffectLayer(effectLayer, -1);
}

void has_3d_t::implement_t::guarded_draw_layer(std::int32_t preset, std::int32_t layer, std::int32_t effectLayer)
{
    BlendStatesGuard guard;
    SaveBlendStates(guard);
    draw_layer(preset, layer, effectLayer);
}

void has_3d_t::implement_t::apply_field_scene()
{
    const SFieldSetting& setting = camera_block->current_setting;
    ApplyFieldLighting(setting);
    ApplyFieldAmbient(setting);
    set_render_state(D3DRS_SPECULARENABLE, setting.specularEnable != 0 ? 1u : 0u);
    ApplyFieldFog(setting);
}

void has_3d_t::implement_t::render(const std::function<void()>& preDraw, const std::function<void(LAYER)>& layer)
{
    restore_effect_3d_flag flag(1);
    Device3DStateSaver states;
    // States are saved before the field's lighting, fog and blend settings touch the device, so
    // this has to stay ahead of apply_field_scene().
    SaveDevice3DStates(states);
    BlendStatesGuard blend;
    SaveBlendStates(blend);
    camera_block->rebuild_camera();
    apply_field_scene();
    // Taken after the rebuild, because the records for prepare and for each layer point at this
    // snapshot.
    update_camera_snapshot(camera_snapshot);
    // Numbers this render. The nodes' layer records carry it, and end_shadow_batches() hands the
    // same number to the shadows at the end.
    ++pass;
    render::param_t viewOnly;
    viewOnly.view = &camera_snapshot.view;
    nodes.visit(viewOnly);
    preDraw();
    const std::uint32_t mipFilter = mainSettings.MipMap != 0 ? D3DTEXF_LINEAR : D3DTEXF_NONE;
    SamplerStateSaver mip0(0, D3DSAMP_MIPFILTER, mipFilter);
    SamplerStateSaver mip1(1, D3DSAMP_MIPFILTER, mipFilter);
    RenderStateSaver fogState(D3DRS_FOGENABLE);
    // Read after apply_field_scene(), so it reflects the fog of the current setting. If the state
    // could not be read, fog counts as off.
    fog = fogState.record.saved && fogState.record.value != 0;
    // advance() captured the view for the update; the camera has been rebuilt since, so it is
    // captured again for drawing.
    CaptureEffectView();
    BindEffectLights();
    if (field_map) {
        // The pass callback carries only a context, a pass and a flag, so field_pass() finds the
        // owner's function through this member.
        layer_function = layer;
        // Several layers can hold a field map at once (a scene kept under a battle has its own):
        // the map's passes belong to the layer that draws it now, not to the last one loaded.
        FieldPassCallback = field_pass_callback_t{&field_pass_thunk, this};
        const auto [width, height] = D3D_BackBufferSize();
        field_map->draw(camera_block->current_setting, width, height);
    } else {
        draw_without_field_map(layer);
    }
    layer(LAYER_FRONT);
    draw_top_effects();
    ClearEffectViewFlagsIfDirty();
    end_shadow_batches();
}

void has_3d_t::implement_t::draw_without_field_map(const std::function<void(LAYER)>& layer)
{
    WorldTransformSaver world;
    BlendStatesGuard blend;
    SaveBlendStates(blend);
    set_render_state(D3DRS_ALPHABLENDENABLE, 1);
    {
        RenderStateSaver zFunc(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        RenderStateSaver zEnable(D3DRS_ZENABLE, 1);
        // Layer 0 is tested against the depth buffer but does not write to it, so it cannot hide
        // what layer 1 draws next.
        RenderStateSaver zWrite(D3DRS_ZWRITEENABLE, 0);
        RenderStateSaver alphaTest(D3DRS_ALPHATESTENABLE, 0);
        RenderStateSaver fogEnable(D3DRS_FOGENABLE, fog ? 1u : 0u);
        WorldTransformSaver innerWorld;
        sorted_pass(0);
    }
    set_render_state(D3DRS_ALPHABLENDENABLE, 0);
    draw_layer(1, 1, 0);
    set_render_state(D3DRS_ALPHABLENDENABLE, 1);
    layer(LAYER_BEHIND);
    // Layer 2 has no effect layer of its own, so the preset and world matrix are set by hand
    // instead of through draw_layer(). The same goes for layers 6 and 7 below, which share one
    // preset.
    blend_presets()[5]->apply();
    ::SetWorldTransform(*worldIdentity());
    sorted_pass(2);
    draw_layer(3, 3, 6);
    draw_layer(1, 4, 2);
    draw_layer(2, 5, 5);
    blend_presets()[1]->apply();
    ::SetWorldTransform(*worldIdentity());
    sorted_pass(6);
    sorted_pass(7);
}

void has_3d_t::implement_t::draw_top_effects()
{
    // With depth test, fog and lighting off, effect layer 8 lands on top of everything drawn so
    // far, the owner's front layer included. An alpha of 0.25 mixes a quarter of the effect with
    // three quarters of the picture.
    RenderStateSaver alphaTest(D3DRS_ALPHATESTENABLE, 0);
    RenderStateSaver alphaBlend(D3DRS_ALPHABLENDENABLE, 1);
    RenderStateSaver source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    RenderStateSaver destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    RenderStateSaver fogEnable(D3DRS_FOGENABLE, 0);
    RenderStateSaver lighting(D3DRS_LIGHTING, 0);
    RenderStateSaver specular(D3DRS_SPECULARENABLE, 0);
    RenderStateSaver zEnable(D3DRS_ZENABLE, 0);
    RenderStateSaver zWrite(D3DRS_ZWRITEENABLE, 0);
    ::SetWorldTransform(*worldIdentity());
    DrawEffectLayer(8, -1);
}

// Batches that no field pass drew in this render are emptied, so they cannot grow without end.
void has_3d_t::implement_t::end_shadow_batches()
{
    for (const auto& weak : shadow_list) {
        if (auto shadow = weak.lock()) shadow->end_render(pass);
    }
}

bool has_3d_t::implement_t::field_pass(std::int32_t fieldPass, std::int32_t flag)
{
    // A nonzero flag draws nothing, yet the answer is still true, as it is for pass numbers not
    // handled below.
    if (flag != 0) return true;
    restore_effect_3d_flag effects(1);
    WorldTransformSaver world;
    switch (fieldPass) {
    case 1:
    case 5: {
        // Passes 1 and 5 share this code and opaque_pass picks the one that draws. With its
        // initial value 1, pass 5 does nothing, so the opaque nodes are not drawn twice.
        if (fieldPass != opaque_pass) break;
        RenderStateSaver alphaBlend(D3DRS_ALPHABLENDENABLE, 1);
        if (!shadow_list.empty()) {
            render::param_t shadows = param(0);
            draw_shadow_layer(shadows, shadow_list);
        }
        BlendStatesGuard blend;
        if (SaveBlendStates(blend)) blend_presets()[1]->apply();
        // Set after the preset so that blending is off for layer 1 whatever the preset chose; it
        // is turned on again before the owner's callback.
        set_render_state(D3DRS_ALPHABLENDENABLE, 0);
        ::SetWorldTransform(*worldIdentity());
        sorted_pass(1);
        DrawEffectLayer(0, -1);
        set_render_state(D3DRS_ALPHABLENDENABLE, 1);
        if (layer_function) layer_function(LAYER_BEHIND);
        break;
    }
    case 6: {
        BlendStatesGuard blend;
        if (SaveBlendStates(blend)) blend_presets()[5]->apply();
        sorted_pass(2);
        break;
    }
    case 9: guarded_draw_layer(1, 4, 2); break;
    case 13: guarded_draw_layer(2, 5, 5); break;
    case 14: guarded_draw_layer(3, 3, 6); break;
    case 15: {
        BlendStatesGuard blend;
        if (SaveBlendStates(blend)) blend_presets()[1]->apply();
        sorted_pass(6);
        sorted_pass(7);
        break;
    }
    default: break;
    }
    return true;
}

void has_3d_t::implement_t::release_models()
{
    for (const auto& model : models) {
        if (model) model->clear_owner_link();
    }
    models.clear();
}

bool has_3d_t::implement_t::load_field_map(const loader_t& loader)
{
    // Covers both the release of the old models and the loading of the new ones.
    release_deferral_t deferral;
    release_models();
    field_map.reset();
    if (const auto& make = FieldLink().make_field_map) field_map = make();
    bool result = false;
    // The loader fills this layer's own map and model list through references. Without a loader
    // the result is false; the old map is gone either way, and the camera reset and animation
    // start still run.
    if (loader) result = loader(loader_record_t{camera_block.get(), field_map, models});
    camera_block->reset_from_field_setting();
    start_animations();
    return result;
}

void has_3d_t::implement_t::start_animations()
{
    for (const auto& model : models) {
        if (!model || !model->object() || !model->has_animation_controller()) continue;
        const HRESULT result = model->set_animation(0);
        // A failure is only logged, and the remaining models still get their animation.
        if (FAILED(result)) {
            std::u16string name = model->object_name();
            if (name.empty()) name = u"(no name)";
            DebugPrintfW(u"%S: %S \"%s:%S\"", "D3DObject::SetAnimation", HResultToName(result), name.c_str(), "(NULL)");
        }
    }
}

}  // namespace rothmel::core
