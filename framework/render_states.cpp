/*
 * Saves Direct3D 9 device states before a drawing routine changes them and writes them back when
 * the saver object goes out of scope. The values come from the device at the moment of saving, so
 * a saver must be filled before its routine changes anything. Blend states are matched against two
 * tables of shared, immutable presets, and values that match none get a record of their own. The
 * two large savers are filled by free functions, and their destructors undo the work from the last
 * state to the first. The colour inversion also works through shader_switch, a global that it
 * clears while it lives and that the shader checks read.
 */
#include "framework/render_states.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/settings_values.h"
#include "app/startup.h"
#include "app/shell_identity.h"
#include "framework/shared_records.h"
#include "framework/texture.h"

namespace rothmel {
namespace {

// The preset records every guard starts from: preset 1's values (not a member of the tables).
const blend_preset_ref& default_blend_record()
{
    // Built on the first call and then shared, so constructing a guard costs a reference count and
    // no allocation. The values are only a placeholder: restoring needs `ok`, which stays false
    // until a save has replaced them.
    static const blend_preset_ref record = make_blend_preset(1, false, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA,
                                                             D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DBLEND_ONE,
                                                             D3DBLEND_ZERO, D3DTOP_DISABLE, D3DTA_TEXTURE,
                                                             D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE);
    return record;
}

// The same placeholder for the three-state blend; RawBlendGuard holds it until SaveRawBlend stores
// the real values.
const raw_blend_ref& default_raw_blend_record()
{
    static const raw_blend_ref record = std::make_shared<const graphic::raw_blend_t>(
        graphic::raw_blend_t{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 1});
    return record;
}

// Answers 0 when there is no device or the read fails, so a caller cannot tell a failure from a
// state that really is 0.
std::uint32_t read_render_state(std::uint32_t state)
{
    std::uint32_t value = 0;
    if (IDirect3DDevice9* d = D3D_Device()) {
        // The value is cleared again on failure because the call may have written to it.
        if (FAILED(d->GetRenderState(static_cast<D3DRENDERSTATETYPE>(state), &value))) value = 0;
    }
    return value;
}

// The texture-stage counterpart of read_render_state, with the same 0 on failure.
std::uint32_t read_stage_state(std::uint32_t stage, std::uint32_t type)
{
    std::uint32_t value = 0;
    if (IDirect3DDevice9* d = D3D_Device()) {
        if (FAILED(d->GetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), &value))) value = 0;
    }
    return value;
}

// Filter and anisotropy of a texture-filter setting.
std::pair<std::uint32_t, std::uint32_t> filter_of_setting(std::int32_t setting)
{
    if (setting == 0) return {D3DTEXF_POINT, 1};
    if (setting == 1) return {D3DTEXF_LINEAR, 1};
    // Each step above 1 doubles the anisotropy: setting 2 gives 2^1 = 2 and setting 4 gives 2^3 =
    // 8.
    const double anisotropy = std::pow(2.0, static_cast<double>(setting) - 1.0);
    // Converting a double outside the range of the 32-bit type is undefined, so the bound comes
    // before the cast. Setting 33 would give 2^32 and is held at 4294967295; a negative setting
    // gives a fraction that truncates to 0.
    const double bounded = std::clamp(anisotropy, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
    return {D3DTEXF_ANISOTROPIC, static_cast<std::uint32_t>(bounded)};
}

// Fills consecutive records, one per row, in row order. A negative value means save only; the
// 64-bit type keeps that mark apart from every 32-bit state value, 0xFFFFFFFF included. There is
// no bounds check, so the array behind `records` needs at least as many entries as there are rows.
void save_renders(render_state_record_t* records, std::initializer_list<std::pair<std::uint32_t, std::int64_t>> rows)
{
    for (const auto& [state, value] : rows) {
        records->key = state;
        if (value < 0) {
            records->save();
        } else {
            records->save_and_set(static_cast<std::uint32_t>(value));
        }
        ++records;
    }
}

// Rows of (sampler-0 value, sampler-1 value) per type; a negative value means save only.
void save_samplers(sampler_state_record_t* records,
                   std::initializer_list<std::tuple<std::uint32_t, std::int64_t, std::int64_t>> rows)
{
    // Each row fills two neighbouring records, sampler 0 and then sampler 1, so ten rows need an
    // array of 20 and six rows an array of 12.
    for (const auto& [type, first, second] : rows) {
        const std::int64_t values[2] = {first, second};
        for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
            records->key = {sampler, type};
            if (values[sampler] < 0) {
                records->save();
            } else {
                records->save_and_set(static_cast<std::uint32_t>(values[sampler]));
            }
            ++records;
        }
    }
}

// Undoes the records from last to first, so that if a state were listed twice, the value saved
// first would be the one left on the device.
template <class Array>
void restore_backwards(Array& records)
{
    for (auto it = records.rbegin(); it != records.rend(); ++it) it->restore();
}

}  // namespace

// --- Blend records and presets ----------------------------------------------------------------

namespace graphic {

// Writes to stages 1 and 2 only; the operations and arguments of stage 0 stay with the caller.
void blend_states_t::apply() const
{
    IDirect3DDevice9* d = D3D_Device();
    if (d == nullptr) return;
    d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, separate_alpha);
    d->SetRenderState(D3DRS_BLENDOP, blend_op);
    d->SetRenderState(D3DRS_SRCBLEND, src_blend);
    d->SetRenderState(D3DRS_DESTBLEND, dest_blend);
    d->SetRenderState(D3DRS_BLENDOPALPHA, blend_op_alpha);
    d->SetRenderState(D3DRS_SRCBLENDALPHA, src_blend_alpha);
    d->SetRenderState(D3DRS_DESTBLENDALPHA, dest_blend_alpha);
    d->SetRenderState(D3DRS_TEXTUREFACTOR, texture_factor);
    d->SetTextureStageState(1, D3DTSS_RESULTARG, stage1_result_arg);
    d->SetTextureStageState(1, D3DTSS_COLOROP, stage1_colour_op);
    d->SetTextureStageState(1, D3DTSS_COLORARG1, stage1_colour_arg1);
    d->SetTextureStageState(1, D3DTSS_COLORARG2, stage1_colour_arg2);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, stage1_alpha_op);
    d->SetTextureStageState(1, D3DTSS_ALPHAARG1, stage1_alpha_arg1);
    d->SetTextureStageState(2, D3DTSS_COLOROP, stage2_colour_op);
    d->SetTextureStageState(2, D3DTSS_ALPHAOP, stage2_alpha_op);
}

blend_states_t blend_states_t::read()
{
    blend_states_t values;
    // Only the low byte of this flag carries meaning here, and same_as masks it in the same way.
    values.separate_alpha = read_render_state(D3DRS_SEPARATEALPHABLENDENABLE) & 0xFFu;
    values.blend_op = read_render_state(D3DRS_BLENDOP);
    values.src_blend = read_render_state(D3DRS_SRCBLEND);
    values.dest_blend = read_render_state(D3DRS_DESTBLEND);
    values.blend_op_alpha = read_render_state(D3DRS_BLENDOPALPHA);
    values.src_blend_alpha = read_render_state(D3DRS_SRCBLENDALPHA);
    values.dest_blend_alpha = read_render_state(D3DRS_DESTBLENDALPHA);
    values.texture_factor = read_render_state(D3DRS_TEXTUREFACTOR);
    values.stage1_result_arg = read_stage_state(1, D3DTSS_RESULTARG);
    values.stage1_colour_op = read_stage_state(1, D3DTSS_COLOROP);
    values.stage1_colour_arg1 = read_stage_state(1, D3DTSS_COLORARG1);
    values.stage1_colour_arg2 = read_stage_state(1, D3DTSS_COLORARG2);
    values.stage1_alpha_op = read_stage_state(1, D3DTSS_ALPHAOP);
    values.stage1_alpha_arg1 = read_stage_state(1, D3DTSS_ALPHAARG1);
    values.stage2_colour_op = read_stage_state(2, D3DTSS_COLOROP);
    values.stage2_alpha_op = read_stage_state(2, D3DTSS_ALPHAOP);
    return values;
}

// A single differing field makes the sets unequal. The flag is compared by its low byte, so 0x101
// equals 1.
bool blend_states_t::same_as(const blend_states_t& other) const
{
    return (separate_alpha & 0xFFu) == (other.separate_alpha & 0xFFu) && blend_op == other.blend_op &&
           src_blend == other.src_blend && dest_blend == other.dest_blend && blend_op_alpha == other.blend_op_alpha &&
           src_blend_alpha == other.src_blend_alpha && dest_blend_alpha == other.dest_blend_alpha &&
           texture_factor == other.texture_factor && stage1_result_arg == other.stage1_result_arg &&
           stage1_colour_op == other.stage1_colour_op && stage1_colour_arg1 == other.stage1_colour_arg1 &&
           stage1_colour_arg2 == other.stage1_colour_arg2 && stage1_alpha_op == other.stage1_alpha_op &&
           stage1_alpha_arg1 == other.stage1_alpha_arg1 && stage2_colour_op == other.stage2_colour_op &&
           stage2_alpha_op == other.stage2_alpha_op;
}

}  // namespace graphic

// Takes the values in which the presets differ and fixes the rest: the texture factor, the target
// of stage 1 and the disabled stage 2. Since same_as compares the fixed fields too, device states
// that differ only in one of them do not match a preset.
blend_preset_ref make_blend_preset(std::int32_t index, bool separateAlpha, std::uint32_t op, std::uint32_t src,
                                   std::uint32_t dest, std::uint32_t alphaOp, std::uint32_t alphaSrc,
                                   std::uint32_t alphaDest, std::uint32_t colourOp, std::uint32_t colourArg1,
                                   std::uint32_t colourArg2, std::uint32_t alphaStageOp, std::uint32_t alphaArg1)
{
    graphic::raw_blend_ex_t record;
    record.separate_alpha = separateAlpha ? 1u : 0u;
    record.blend_op = op;
    record.src_blend = src;
    record.dest_blend = dest;
    record.blend_op_alpha = alphaOp;
    record.src_blend_alpha = alphaSrc;
    record.dest_blend_alpha = alphaDest;
    // Opaque white, which preset 5 uses as its second colour argument.
    record.texture_factor = 0xFFFFFFFFu;
    record.stage1_result_arg = D3DTA_CURRENT;
    record.stage1_colour_op = colourOp;
    record.stage1_colour_arg1 = colourArg1;
    record.stage1_colour_arg2 = colourArg2;
    record.stage1_alpha_op = alphaStageOp;
    record.stage1_alpha_arg1 = alphaArg1;
    record.stage2_colour_op = D3DTOP_DISABLE;
    record.stage2_alpha_op = D3DTOP_DISABLE;
    record.index = index;
    return std::make_shared<const graphic::raw_blend_ex_t>(record);
}

// An entry's position equals its `index`. The numbers do not carry over to raw_blend_presets: 3
// subtracts the source here, while 3 there scales the destination by one minus the source colour.
const std::array<blend_preset_ref, 6>& blend_presets()
{
    static const std::array<blend_preset_ref, 6> presets = [] {
        constexpr auto add = D3DBLENDOP_ADD, sub = D3DBLENDOP_REVSUBTRACT;
        constexpr auto off = D3DTOP_DISABLE;
        constexpr auto tex = D3DTA_TEXTURE, cur = D3DTA_CURRENT;
        // Preset 5 multiplies the destination by the source colour, after stage 1 has faded that
        // colour towards white by its alpha. A colour of 0.2 with alpha 0.5 becomes 0.2 * 0.5 + 1
        // * 0.5 = 0.6, and alpha 0 gives white, which leaves the destination colour unchanged.
        return std::array<blend_preset_ref, 6>{
            make_blend_preset(0, false, add, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, add, D3DBLEND_ONE,
                              D3DBLEND_ZERO, off, tex, cur, off, tex),
            make_blend_preset(1, false, add, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, add, D3DBLEND_ONE,
                              D3DBLEND_ZERO, off, tex, cur, off, tex),
            make_blend_preset(2, false, add, D3DBLEND_SRCALPHA, D3DBLEND_ONE, add, D3DBLEND_ONE, D3DBLEND_ZERO, off,
                              tex, cur, off, tex),
            make_blend_preset(3, true, sub, D3DBLEND_SRCALPHA, D3DBLEND_ONE, sub, D3DBLEND_ZERO, D3DBLEND_DESTALPHA,
                              off, tex, cur, off, tex),
            make_blend_preset(4, false, add, D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR, add, D3DBLEND_ONE, D3DBLEND_ZERO,
                              off, tex, cur, off, tex),
            make_blend_preset(5, true, add, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, add, D3DBLEND_INVSRCALPHA,
                              D3DBLEND_ONE, D3DTOP_BLENDCURRENTALPHA, cur, D3DTA_TFACTOR, D3DTOP_SELECTARG1, cur),
        };
    }();
    return presets;
}

// Position and `index` agree here as well, and ApplyRawBlendPreset relies on the position.
const std::array<raw_blend_ref, 7>& raw_blend_presets()
{
    static const std::array<raw_blend_ref, 7> presets = [] {
        const auto make = [](std::uint32_t src, std::uint32_t dest, std::uint32_t op, std::int32_t index) {
            return std::make_shared<const graphic::raw_blend_t>(graphic::raw_blend_t{src, dest, op, index});
        };
        // Entry 6 computes destination minus source times alpha: 0.8 on the target, 0.5 in the
        // source and alpha 0.4 give 0.8 - 0.2 = 0.6.
        return std::array<raw_blend_ref, 7>{
            make(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 0),
            make(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 1),
            make(D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, 2),
            make(D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, D3DBLENDOP_ADD, 3),
            make(D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR, D3DBLENDOP_ADD, 4),
            make(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, 5),
            make(D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, 6),
        };
    }();
    return presets;
}

// Leaves `holder` pointing either at a shared table entry or at a newly allocated record, so the
// usual blends are saved without an allocation.
void FindBlendPreset(blend_preset_ref& holder, const graphic::blend_states_t& values)
{
    const auto& presets = blend_presets();
    // The search starts at 1 because entry 0 holds the same values, so a normal blend is reported
    // as 1.
    for (std::size_t i = 1; i < presets.size(); ++i) {
        if (presets[i]->same_as(values)) {
            holder = presets[i];
            return;
        }
    }
    graphic::raw_blend_ex_t record;
    // Assigns through the base type, which copies the sixteen states and leaves the preset number
    // to be set separately.
    static_cast<graphic::blend_states_t&>(record) = values;
    record.index = -1;
    holder = std::make_shared<const graphic::raw_blend_ex_t>(record);
}

// An index outside 0 to 6, or a missing device, changes nothing. Whether blending is enabled at
// all is left to the caller, and nothing is saved here; RawBlendGuard covers exactly these three
// states.
void ApplyRawBlendPreset(std::int32_t index)
{
    IDirect3DDevice9* d = D3D_Device();
    const auto& presets = raw_blend_presets();
    if (d == nullptr || index < 0 || index >= static_cast<std::int32_t>(presets.size())) return;
    const graphic::raw_blend_t& preset = *presets[static_cast<std::size_t>(index)];
    d->SetRenderState(D3DRS_SRCBLEND, preset.src_blend);
    d->SetRenderState(D3DRS_DESTBLEND, preset.dest_blend);
    d->SetRenderState(D3DRS_BLENDOP, preset.blend_op);
}

// --- Records ----------------------------------------------------------------------------------

void light_record_t::save()
{
    IDirect3DDevice9* d = D3D_Device();
    D3DLIGHT9& record = make_unique_light(light);
    // GetLight fails for a light that was never set; `ok` then stays false and restore leaves the
    // light alone.
    ok = d != nullptr && SUCCEEDED(d->GetLight(index, &record));
}

void light_record_t::restore()
{
    if (ok) {
        if (IDirect3DDevice9* d = D3D_Device()) d->SetLight(index, light.get());
    }
    // The copy is dropped whether or not it was written back, while `ok` keeps its value, so each
    // restore needs its own save before it.
    light.reset();
}

void light_enable_record_t::save()
{
    IDirect3DDevice9* d = D3D_Device();
    ok = d != nullptr && SUCCEEDED(d->GetLightEnable(index, &enabled));
}

void light_enable_record_t::restore() const
{
    // Any non-zero `enabled` counts as on, since the runtime may report a true value other than 1.
    if (ok) {
        if (IDirect3DDevice9* d = D3D_Device()) d->LightEnable(index, enabled != 0);
    }
}

// `saved` is never null after construction, but with `ok` false the first restore applies nothing.
blend_states_record_t::blend_states_record_t() : saved(default_blend_record()) {}

void blend_states_record_t::restore()
{
    if (ok && saved) saved->apply();
    // Emptying the pointer turns a second restore into a no-op.
    saved.reset();
}

// --- Guards -----------------------------------------------------------------------------------

WorldTransformSaver::WorldTransformSaver()
{
    IDirect3DDevice9* d = D3D_Device();
    ok = d != nullptr && SUCCEEDED(d->GetTransform(D3DTS_WORLD, &matrix));
    // The world matrix becomes the identity only once the old one is held, because the destructor
    // could not bring it back otherwise.
    if (ok) ::SetWorldTransform(*worldIdentity());
}

WorldTransformSaver::~WorldTransformSaver()
{
    if (ok) ::SetWorldTransform(matrix);
}

// Reads only and changes no device state; a caller that wants a certain blend applies it
// afterwards. The result is true on every call.
bool SaveBlendStates(blend_states_record_t& record)
{
    FindBlendPreset(record.saved, graphic::blend_states_t::read());
    record.ok = true;
    return true;
}

bool SaveBlendStates(BlendStatesGuard& guard)
{
    return SaveBlendStates(guard.record);
}

RawBlendGuard::RawBlendGuard() : saved(default_raw_blend_record()) {}

// Writes back the three states read by SaveRawBlend; a guard that was never filled leaves the
// device as it is.
RawBlendGuard::~RawBlendGuard()
{
    if (ok && saved) {
        if (IDirect3DDevice9* d = D3D_Device()) {
            d->SetRenderState(D3DRS_SRCBLEND, saved->src_blend);
            d->SetRenderState(D3DRS_DESTBLEND, saved->dest_blend);
            d->SetRenderState(D3DRS_BLENDOP, saved->blend_op);
        }
    }
    saved.reset();
}

bool SaveRawBlend(RawBlendGuard& guard)
{
    const std::uint32_t src = read_render_state(D3DRS_SRCBLEND);
    const std::uint32_t dest = read_render_state(D3DRS_DESTBLEND);
    const std::uint32_t op = read_render_state(D3DRS_BLENDOP);
    const auto& presets = raw_blend_presets();
    raw_blend_ref found;
    // Stops at the first match, again skipping the duplicate entry 0. All three values must agree:
    // SRCALPHA, ONE and REVSUBTRACT pass over entry 2, whose operation is ADD, and end at 6.
    for (std::size_t i = 1; i < presets.size() && !found; ++i) {
        if (presets[i]->src_blend == src && presets[i]->dest_blend == dest && presets[i]->blend_op == op) {
            found = presets[i];
        }
    }
    // The number -1 marks a combination outside the table; the values are still kept in full for
    // the destructor.
    guard.saved = found ? found : std::make_shared<const graphic::raw_blend_t>(graphic::raw_blend_t{src, dest, op, -1});
    guard.ok = true;
    return true;
}

// --- The large state sets ---------------------------------------------------------------------

void SaveDeviceStates(DeviceStateSaver& saver)
{
    // XYZRHW marks vertices already in screen space, which bypass the transforms and lighting;
    // each also carries a colour. Fill a saver only once: a second call would record the values
    // set here in place of the caller's.
    saver.fvf.save_and_set(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    saver.texture.save_and_set(nullptr);
    saver.stream.save_and_set({});
    saver.indices.save_and_set(nullptr);
    // With ZENABLE off, depth is neither tested nor written, whatever ZWRITEENABLE says. The alpha
    // test drops pixels whose alpha is exactly 0 and lets 1 of 255 pass.
    save_renders(saver.render.data(), {
                                    {D3DRS_CULLMODE, D3DCULL_CCW},
                                    {D3DRS_LIGHTING, 0},
                                    {D3DRS_SPECULARENABLE, 0},
                                    {D3DRS_FOGENABLE, 0},
                                    {D3DRS_ZENABLE, 0},
                                    {D3DRS_ZWRITEENABLE, 1},
                                    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                                    {D3DRS_SRGBWRITEENABLE, 0},
                                    {D3DRS_SLOPESCALEDEPTHBIAS, 0},
                                    {D3DRS_ALPHATESTENABLE, 1},
                                    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                    {D3DRS_ALPHAREF, 0},
                                    {D3DRS_ALPHABLENDENABLE, 1},
                                });
    const std::int64_t filter = GetDefault2DFilter();
    // Sampler 0 clamps U and V so that linear filtering at a texture's border does not blend in
    // the opposite edge; sampler 1 wraps and uses point filtering.
    save_samplers(saver.samplers.data(), {
                                       {D3DSAMP_MINFILTER, filter, D3DTEXF_POINT},
                                       {D3DSAMP_MAGFILTER, filter, D3DTEXF_POINT},
                                       {D3DSAMP_MIPFILTER, D3DTEXF_NONE, D3DTEXF_NONE},
                                       {D3DSAMP_MIPMAPLODBIAS, 0, 0},
                                       {D3DSAMP_MAXMIPLEVEL, 0, 0},
                                       {D3DSAMP_MAXANISOTROPY, 1, 1},
                                       {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
                                       {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
                                       {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
                                       {D3DSAMP_BORDERCOLOR, 0, 0},
                                   });
    // The preset goes on after the save, or the saver would record the preset as the caller's
    // blend.
    if (SaveBlendStates(saver.blend)) blend_presets()[1]->apply();
}

DeviceStateSaver::~DeviceStateSaver()
{
    // Mirrors SaveDeviceStates: the blend was saved last, so it is restored first, and the vertex
    // format comes last.
    blend.restore();
    restore_backwards(samplers);
    restore_backwards(render);
    indices.restore();
    stream.restore();
    texture.restore();
    fvf.restore();
}

// Unlike the 2D set, this one turns lighting and the depth test on and leaves the vertex format
// alone.
void SaveDevice3DStates(Device3DStateSaver& saver)
{
    saver.texture.save_and_set(nullptr);
    saver.stream.save_and_set({});
    saver.indices.save_and_set(nullptr);
    // The rows with -1 (ambient, specular and the fog states) keep their current values but are
    // recorded, so the scene may change them freely until the saver ends.
    save_renders(saver.render.data(), {
                                    {D3DRS_CULLMODE, D3DCULL_CCW},
                                    {D3DRS_LIGHTING, 1},
                                    {D3DRS_AMBIENT, -1},
                                    {D3DRS_SPECULARENABLE, -1},
                                    {D3DRS_ZENABLE, 1},
                                    {D3DRS_ZWRITEENABLE, 1},
                                    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                                    {D3DRS_SRGBWRITEENABLE, 0},
                                    {D3DRS_SLOPESCALEDEPTHBIAS, 0},
                                    {D3DRS_ALPHATESTENABLE, 1},
                                    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
                                    {D3DRS_ALPHAREF, 0},
                                    {D3DRS_ALPHABLENDENABLE, 1},
                                    {D3DRS_FOGENABLE, -1},
                                    {D3DRS_FOGVERTEXMODE, -1},
                                    {D3DRS_FOGTABLEMODE, -1},
                                    {D3DRS_FOGCOLOR, -1},
                                    {D3DRS_RANGEFOGENABLE, -1},
                                    {D3DRS_FOGSTART, -1},
                                    {D3DRS_FOGEND, -1},
                                });
    // Sampler 0's two filters and its anisotropy are only recorded here because the last call of
    // this function sets them.
    save_samplers(saver.samplers.data(), {
                                       {D3DSAMP_MINFILTER, -1, D3DTEXF_POINT},
                                       {D3DSAMP_MAGFILTER, -1, D3DTEXF_POINT},
                                       {D3DSAMP_MIPFILTER, D3DTEXF_NONE, D3DTEXF_NONE},
                                       {D3DSAMP_MIPMAPLODBIAS, 0, 0},
                                       {D3DSAMP_MAXMIPLEVEL, 0, 0},
                                       {D3DSAMP_MAXANISOTROPY, -1, 1},
                                   });
    // No preset follows, so the scene starts with the blend it found.
    SaveBlendStates(saver.blend);
    saver.light.save();
    saver.light_enable.save();
    // Must stay after save_samplers, which would otherwise record these filters as the caller's.
    // The final 0 limits the change to sampler 0, the one whose filters were left open above.
    ApplyTextureFilterSettings(mainSettings.TextureFilterMin, mainSettings.TextureFilterMag, 0);
}

Device3DStateSaver::~Device3DStateSaver()
{
    // Light switch, light and blend go back first, in the reverse of the order in which they were
    // saved.
    light_enable.restore();
    light.restore();
    blend.restore();
    restore_backwards(samplers);
    restore_backwards(render);
    indices.restore();
    stream.restore();
    texture.restore();
}

std::uint32_t GetDefault2DFilter()
{
    // The choice is fixed by the first call, so uiScale needs its final value before any 2D
    // drawing asks for the filter.
    static const std::uint32_t filter = uiScale == 1.0 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    return filter;
}

// Saves nothing itself; a caller that wants the old filters back must have recorded them first.
void ApplyTextureFilterSettings(std::int32_t minSetting, std::int32_t magSetting, std::uint32_t lastSampler)
{
    IDirect3DDevice9* d = D3D_Device();
    if (d == nullptr) return;
    const auto [minFilter, minAnisotropy] = filter_of_setting(minSetting);
    const auto [magFilter, magAnisotropy] = filter_of_setting(magSetting);
    // `lastSampler` is included, so 0 still sets one sampler.
    for (std::uint32_t sampler = 0; sampler <= lastSampler; ++sampler) {
        d->SetSamplerState(sampler, D3DSAMP_MINFILTER, minFilter);
        d->SetSamplerState(sampler, D3DSAMP_MAGFILTER, magFilter);
        // A sampler has a single anisotropy for both filters. Settings 3 for min and 1 for mag
        // give 4 and 1, so 4 is set.
        d->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, std::max(minAnisotropy, magAnisotropy));
    }
}

// --- Colour inversion -------------------------------------------------------------------------

std::int32_t shader_switch = 1;

namespace {

// The member pointer picks which capability to compare. The order of the tests matters: the
// capabilities are read only after a device is known to exist.
bool shaders_allowed(std::uint32_t D3DCAPS9::*version, std::uint32_t least)
{
    return app::LauncherSettings().shaderEnable != 0 && shader_switch != 0 && D3D_Device() != nullptr &&
           d3dApplication->caps.*version >= least;
}

}  // namespace

bool CanUseVertexShaders()
{
    // The high word 0xFFFE tags vertex shader versions and the low word holds major and minor.
    // Version 3.0 is 0xFFFE0300, so a plain comparison ranks versions.
    return shaders_allowed(&D3DCAPS9::VertexShaderVersion, 0xFFFE0200u);
}

bool CanUseShaders()
{
    // Pixel shader versions carry the tag 0xFFFF instead, so the two limits cannot be swapped.
    return shaders_allowed(&D3DCAPS9::PixelShaderVersion, 0xFFFF0200u);
}

namespace graphic {

auto_invert_texture01_t::auto_invert_texture01_t()
{
    // Stage 0 subtracts the texture colour from constant white and stage 1 multiplies the result
    // by the vertex colour: texture 0.25 and vertex 0.5 give (1 - 0.25) * 0.5 = 0.375. Alpha is
    // not inverted, only multiplied by the vertex alpha.
    static constexpr std::uint32_t rows[14][3] = {
        {0, D3DTSS_CONSTANT, 0xFFFFFFFFu},      {0, D3DTSS_COLORARG1, D3DTA_CONSTANT},
        {0, D3DTSS_COLOROP, D3DTOP_SUBTRACT},   {0, D3DTSS_COLORARG2, D3DTA_TEXTURE},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {1, D3DTSS_COLORARG1, D3DTA_CURRENT},   {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {1, D3DTSS_COLORARG2, D3DTA_DIFFUSE},   {1, D3DTSS_ALPHAARG1, D3DTA_CURRENT},
        {1, D3DTSS_ALPHAOP, D3DTOP_MODULATE},   {1, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {2, D3DTSS_COLOROP, D3DTOP_DISABLE},    {2, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    // The row count must equal the size of `stages`, as the loop indexes both.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        stages[i].key = {rows[i][0], rows[i][1]};
        stages[i].save_and_set(rows[i][2]);
    }
    saved_shader_switch = shader_switch;
    // Stage operations have no effect while a pixel shader is bound, so the shader checks must
    // answer false during the inversion.
    shader_switch = 0;
}

auto_invert_texture01_t::~auto_invert_texture01_t()
{
    // Puts back the earlier value rather than 1, so an inversion nested in another leaves shaders
    // off for the outer one.
    shader_switch = saved_shader_switch;
    restore_backwards(stages);
}

}  // namespace graphic

std::int32_t invert_texture_callback(void* owner, std::int32_t begin, std::int32_t code)
{
    if (owner == nullptr) return 0;
    // The weak pointer lets the holder die before the callback's last call; locking it keeps the
    // holder alive until this call returns.
    const auto holder = static_cast<std::weak_ptr<invert_holder_t>*>(owner)->lock();
    if (!holder) return 0;
    const bool engaging = begin != 0 && ((code >= 1 && code <= 3) || (code >= 8 && code <= 11));
    // Runs on every call, so a begin with another code, such as 5, or an end with any code
    // switches the inversion off. Ending the old one first also lets a new one save the original
    // stage states, not the inverted ones.
    holder->reset();
    if (engaging) holder->emplace();
    return 0;
}

void copy_strided(void* destination, const void* source, std::uint32_t count, std::uint32_t destinationStride,
                  std::uint32_t sourceStride, std::uint32_t elementLength)
{
    if (destination == source || count == 0) return;
    auto* out = static_cast<std::uint8_t*>(destination);
    const auto* in = static_cast<const std::uint8_t*>(source);
    // When both arrays are tightly packed, one block copy does the work. The two ranges must not
    // overlap, here or in the loop below.
    if (destinationStride == elementLength && sourceStride == elementLength) {
        std::memcpy(out, in, static_cast<std::size_t>(count) * elementLength);
        return;
    }
    // Bounded by both strides so that no record reads into the next source record or writes into
    // the next destination record. With strides 16 and 12 and an element length of 16, 12 bytes
    // are copied and 4 zeroed.
    const std::uint32_t copied = std::min({destinationStride, elementLength, sourceStride});
    // Destination bytes beyond the element length are left untouched: with stride 20 and length
    // 16, the last 4 keep their contents.
    const std::uint32_t filled = std::min(destinationStride, elementLength);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::memcpy(out, in, copied);
        std::memset(out + copied, 0, filled - copied);
        out += destinationStride;
        in += sourceStride;
    }
}

}  // namespace rothmel
