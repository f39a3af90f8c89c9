// What the 3D layer uses of the effect system and of the field maps with their models. Those
// subsystems register their functions here at start-up; until they do, a 3D layer runs without
// effects and without field maps (its scene is then drawn by the layer's own pass order).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/hresult.h"

struct SFieldSetting;

namespace rothmel {

// --- Effects ----------------------------------------------------------------------------------

struct effect_link_t {
    std::function<void()> capture_view;                                 // EffectView::Capture
    std::function<void()> bind_lights;                                  // CLight::BindAll
    std::function<void(double seconds)> update;                         // UpdateEffectsThunk
    std::function<void(std::int32_t layer, std::int32_t mask)> draw_layer;  // DrawEffectLayer
    std::function<void()> clear_tasks;                                  // ClearTasks
    std::function<bool()> view_dirty;                                   // the effect view's first byte
    std::function<void()> clear_view_flags;                             // its first two bytes
};
effect_link_t& EffectLink();

// An effect advances in a step only when its mode bits meet this mask; -1 at start.
extern std::int32_t effectUpdateMask;
// Set while effects are updated or drawn from a 3D layer.
extern std::uint8_t effect3DFlag;

// Scoped overrides that put the previous value back.
class restore_effect_update_mask {
public:
    explicit restore_effect_update_mask(std::int32_t mask) : saved_(effectUpdateMask) { effectUpdateMask = mask; }
    ~restore_effect_update_mask() { effectUpdateMask = saved_; }
    restore_effect_update_mask(const restore_effect_update_mask&) = delete;
    restore_effect_update_mask& operator=(const restore_effect_update_mask&) = delete;

private:
    std::int32_t saved_;
};

class restore_effect_3d_flag {
public:
    explicit restore_effect_3d_flag(std::uint8_t flag) : saved_(effect3DFlag) { effect3DFlag = flag; }
    ~restore_effect_3d_flag() { effect3DFlag = saved_; }
    restore_effect_3d_flag(const restore_effect_3d_flag&) = delete;
    restore_effect_3d_flag& operator=(const restore_effect_3d_flag&) = delete;

private:
    std::uint8_t saved_;
};

void CaptureEffectView();
void BindEffectLights();
void UpdateEffectsThunk(double seconds);
void DrawEffectLayer(std::int32_t layer, std::int32_t mask);
void ClearTasks();
// Clears the effect view's flags when its dirty flag is set.
void ClearEffectViewFlagsIfDirty();

// --- Rig2D character models --------------------------------------------------------------------

class scene_model_t;

// What the story scene uses of the Rig2D layer. Until that layer registers itself here it is not
// running: the scene then makes no model entries and skips the model steps.
struct rig2d_link_t {
    std::function<bool()> running;
    // Loads "model\" files with a load mode (1 like a background, 3 a named character), or copies a
    // loaded model; the manager keeps the model (it is never deleted by the scene). Null on failure.
    std::function<scene_model_t*(const std::u16string& file, std::int32_t mode)> load_model;
    std::function<scene_model_t*(scene_model_t* source, std::int32_t mode)> copy_model;
    // Updates every model by a time step; the speed scales the scene's model clock.
    std::function<void(double seconds)> update_models;
    std::function<double()> update_speed;
    // One update of every model with the update speed at 1.0 for the call (the scene's catch-up
    // for models not drawn yet while it skips).
    std::function<void()> catch_up;
    // After the scene's entries: resets the shader's "mainTexture" and releases queued models.
    std::function<void()> end_frame;
};
rig2d_link_t& Rig2DLink();
bool Rig2DRunning();

// --- Field maps -------------------------------------------------------------------------------

// A model of a field, holding an object of the model loader.
class field_model_t {
public:
    virtual ~field_model_t() = default;
    virtual void clear_owner_link() = 0;
    // The model's object (shared), or null.
    virtual std::shared_ptr<void> object() const = 0;
    virtual std::u16string object_name() const = 0;
    virtual bool has_animation_controller() const = 0;
    virtual HRESULT set_animation(std::uint32_t index) = 0;
};

// The scenery of a field; its draw calls the field-pass callback at each of its passes.
class field_map_t {
public:
    virtual ~field_map_t() = default;
    virtual void draw(const SFieldSetting& setting, std::uint32_t width, std::uint32_t height) = 0;
};

struct field_link_t {
    std::function<std::shared_ptr<field_map_t>()> make_field_map;
    // Advances the model clock and the models' per-frame callbacks (of the given map).
    std::function<void(field_map_t* map, double seconds)> advance_models;
    // Defers releases of field models; clearing it releases what was deferred.
    std::function<void(bool defer)> set_release_deferral;
    std::function<bool()> release_deferral;
};
field_link_t& FieldLink();

// The one callback a field map calls while it draws: (context, pass number, flag) -> answer.
struct field_pass_callback_t {
    bool (*function)(void* context, std::int32_t pass, std::int32_t flag) = nullptr;
    void* context = nullptr;
};
extern field_pass_callback_t FieldPassCallback;
// Calls the registered callback; true when there is none.
bool InvokeFieldPass(std::int32_t pass, std::int32_t flag);

// --- The script host --------------------------------------------------------------------------

struct script_link_t {
    // Enters the function of the script file (or of the script on top of the script stack for
    // an empty path); true when a script was entered.
    std::function<bool(const std::u16string& path, const std::string& function)> call_scene_script;
    // Clears the host's per-call flag and refreshes its state when it asks for that.
    std::function<void()> prepare_call;
    // A full garbage collection of the host's Lua state, when it exists.
    std::function<void()> collect_garbage;
    // The file names of the scripts entered, bottom first.
    std::function<std::vector<std::u16string>()> script_stack;
};
script_link_t& ScriptLink();

// --- Modal scopes of the system menus -------------------------------------------------------

using modal_listener_t = void (*)(bool entering, void* data);

struct modal_link_t {
    std::function<void(modal_listener_t, void*)> register_listener;
    std::function<bool(modal_listener_t, void*)> unregister_listener;
};
modal_link_t& ModalLink();
// The listener is called with true when a modal scope opens and false when it closes.
void RegisterModalListener(modal_listener_t listener, void* data);
bool UnregisterModalListener(modal_listener_t listener, void* data);

}  // namespace rothmel
