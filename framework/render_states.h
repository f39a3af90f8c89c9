// Render-state saving: every drawing routine brackets its work with saver objects that read a
// device state, remember whether the read worked, set the value they need and write the
// remembered value back at scope end, only when the read had worked. Savers nest: inner scopes
// restore first, so each routine leaves the device as it found it. No state is cached.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "framework/noncopyable.h"
#include "platform/gfx/d3d_states.h"

namespace rothmel {

namespace graphic {
class texture_t;

// The blend-related states, read and written in this order.
struct blend_states_t {
    std::uint32_t separate_alpha = 0;  // only the low byte is compared
    std::uint32_t blend_op = 0;
    std::uint32_t src_blend = 0;
    std::uint32_t dest_blend = 0;
    std::uint32_t blend_op_alpha = 0;
    std::uint32_t src_blend_alpha = 0;
    std::uint32_t dest_blend_alpha = 0;
    std::uint32_t texture_factor = 0;
    std::uint32_t stage1_result_arg = 0;
    std::uint32_t stage1_colour_op = 0;
    std::uint32_t stage1_colour_arg1 = 0;
    std::uint32_t stage1_colour_arg2 = 0;
    std::uint32_t stage1_alpha_op = 0;
    std::uint32_t stage1_alpha_arg1 = 0;
    std::uint32_t stage2_colour_op = 0;
    std::uint32_t stage2_alpha_op = 0;

    // Sets the sixteen states on the device.
    void apply() const;
    // Reads them (failed reads leave 0).
    static blend_states_t read();
    bool same_as(const blend_states_t& other) const;
};

// Blend states with their preset number (-1 for a private record).
struct raw_blend_ex_t : blend_states_t {
    std::int32_t index = -1;
};

// The colour blend alone: source, destination and operation, with the preset number.
struct raw_blend_t {
    std::uint32_t src_blend = 0;
    std::uint32_t dest_blend = 0;
    std::uint32_t blend_op = 0;
    std::int32_t index = -1;
};

}  // namespace graphic

using blend_preset_ref = std::shared_ptr<const graphic::raw_blend_ex_t>;
using raw_blend_ref = std::shared_ptr<const graphic::raw_blend_t>;

// 1 normal, 2 additive, 3 subtractive, 4 inverting, 5 multiplying (0 is 1 again).
const std::array<blend_preset_ref, 6>& blend_presets();
// 1 normal, 2 additive, 3 and 4 inverting, 5 multiplying, 6 subtractive.
const std::array<raw_blend_ref, 7>& raw_blend_presets();

blend_preset_ref make_blend_preset(std::int32_t index, bool separateAlpha, std::uint32_t op, std::uint32_t src,
                                   std::uint32_t dest, std::uint32_t alphaOp, std::uint32_t alphaSrc,
                                   std::uint32_t alphaDest, std::uint32_t colourOp, std::uint32_t colourArg1,
                                   std::uint32_t colourArg2, std::uint32_t alphaStageOp, std::uint32_t alphaArg1);
// The preset (1 to 5) equal to the values, or a private record of them.
void FindBlendPreset(blend_preset_ref& holder, const graphic::blend_states_t& values);
// Sets source, destination and operation from a raw preset.
void ApplyRawBlendPreset(std::int32_t index);

// --- State records ---------------------------------------------------------------------------

// The device-state records of the graphics engine; `save_and_set` sets only after a good read.
using render_state_record_t = device_state::record_t<device_state::render_state>;
using sampler_state_record_t = device_state::record_t<device_state::sampler_state>;
using stage_state_record_t = device_state::record_t<device_state::stage_state>;
using fvf_record_t = device_state::record_t<device_state::fvf>;
using texture_stage_record_t = device_state::record_t<device_state::stage_texture>;
using stream_source_record_t = device_state::record_t<device_state::stream_source>;
using index_buffer_record_t = device_state::record_t<device_state::index_buffer>;

struct light_record_t {
    std::uint32_t index = 0;
    std::shared_ptr<D3DLIGHT9> light;
    bool ok = false;

    void save();
    void restore();
};

struct light_enable_record_t {
    std::uint32_t index = 0;
    std::int32_t enabled = 0;
    bool ok = false;

    void save();
    void restore() const;
};

struct blend_states_record_t {
    blend_preset_ref saved;
    bool ok = false;

    blend_states_record_t();
    void restore();
};

// --- Savers ---------------------------------------------------------------------------------
// Each reads its state and sets the value only when the read worked.

// Stream source 0, unbound while the guard lives.
class stream_source_guard_t : public device_state::scoped_t<device_state::stream_source> {
public:
    stream_source_guard_t() : scoped_t(0u, {}, device_state::set_when::read) {}
};

class WorldTransformSaver : noncopyable {
public:
    WorldTransformSaver();
    ~WorldTransformSaver();

    D3DXMATRIXA16 matrix;
    bool ok = false;
};

class BlendStatesGuard : noncopyable {
public:
    BlendStatesGuard() = default;
    ~BlendStatesGuard() { record.restore(); }

    blend_states_record_t record;
};
// Reads the sixteen blend states into the guard (as a preset when they equal one); true.
bool SaveBlendStates(BlendStatesGuard& guard);
bool SaveBlendStates(blend_states_record_t& record);

class RawBlendGuard : noncopyable {
public:
    RawBlendGuard();
    ~RawBlendGuard();

    raw_blend_ref saved;
    bool ok = false;
};
bool SaveRawBlend(RawBlendGuard& guard);

class FvfSaver : public device_state::scoped_t<device_state::fvf> {
public:
    explicit FvfSaver(std::uint32_t fvf) : scoped_t({}, fvf, device_state::set_when::read) {}
};

class RenderStateSaver : public device_state::scoped_t<device_state::render_state> {
public:
    RenderStateSaver(std::uint32_t state, std::uint32_t value) : scoped_t(state, value, device_state::set_when::read) {}
    // Saves only; the state is written back at scope end.
    explicit RenderStateSaver(std::uint32_t state) : scoped_t(state) {}
};

class SamplerStateSaver : public device_state::scoped_t<device_state::sampler_state> {
public:
    SamplerStateSaver(std::uint32_t sampler, std::uint32_t type, std::uint32_t value)
        : scoped_t({sampler, type}, value, device_state::set_when::read)
    {
    }
};

// --- The two large state sets ---------------------------------------------------------------

// The states of 2D drawing, saved and set by SaveDeviceStates and restored by the destructor in
// the reverse order; a saver never filled restores nothing.
class DeviceStateSaver : noncopyable {
public:
    DeviceStateSaver() = default;
    ~DeviceStateSaver();

    fvf_record_t fvf;
    texture_stage_record_t texture;
    stream_source_record_t stream;
    index_buffer_record_t indices;
    std::array<render_state_record_t, 13> render;
    std::array<sampler_state_record_t, 20> samplers;
    blend_states_record_t blend;
};

// The states of a 3D scene, saved (and partly set) by SaveDevice3DStates, which then puts the
// texture filters of the settings on sampler 0.
class Device3DStateSaver : noncopyable {
public:
    Device3DStateSaver() = default;
    ~Device3DStateSaver();

    texture_stage_record_t texture;
    stream_source_record_t stream;
    index_buffer_record_t indices;
    std::array<render_state_record_t, 20> render;
    std::array<sampler_state_record_t, 12> samplers;
    blend_states_record_t blend;
    light_record_t light;
    light_enable_record_t light_enable;
};

void SaveDeviceStates(DeviceStateSaver& saver);
void SaveDevice3DStates(Device3DStateSaver& saver);

// POINT when the UI scale was exactly 1 at the first call, else LINEAR, for the whole run.
std::uint32_t GetDefault2DFilter();
// Filters of samplers 0 to lastSampler from the two settings (0 point, 1 linear, v anisotropic
// with 2^(v-1)), with the larger anisotropy.
void ApplyTextureFilterSettings(std::int32_t minSetting, std::int32_t magSetting, std::uint32_t lastSampler);

// --- Colour inversion -----------------------------------------------------------------------

// Non-zero while shaders may be used; the inversion stage set turns them off.
extern std::int32_t shader_switch;

// Whether drawing may use vertex (pixel) shaders: the ShaderEnable setting and `shader_switch`
// are on and the device has vertex (pixel) shaders of version 2.0 or later.
bool CanUseVertexShaders();
bool CanUseShaders();

namespace graphic {

// Stage states that draw the texture's colour inverted times the vertex colour.
class auto_invert_texture01_t : noncopyable {
public:
    auto_invert_texture01_t();
    ~auto_invert_texture01_t();

    std::array<stage_state_record_t, 14> stages;
    std::int32_t saved_shader_switch = 1;
};

}  // namespace graphic

using invert_holder_t = std::optional<graphic::auto_invert_texture01_t>;
// The model-drawing callback: `owner` points to a std::weak_ptr<invert_holder_t>. Engages the
// inversion around the parts drawn with codes 1, 2, 3 and 8 to 11; always answers 0.
std::int32_t invert_texture_callback(void* owner, std::int32_t begin, std::int32_t code);

// Copies count records between arrays of different strides, zero-filling what the source lacks.
void copy_strided(void* destination, const void* source, std::uint32_t count, std::uint32_t destinationStride,
                  std::uint32_t sourceStride, std::uint32_t elementLength);

}  // namespace rothmel
