/*
 * Collects quads into one vertex and index batch and draws it at most once per render pass.
 * append_quad fills the batch, draw submits it with its alpha faded under linear fog and then
 * empties it, and end_render discards a batch that the ending pass did not draw. draw_shadow_layer
 * sets the blend, depth and sampler states once around the whole list, so draw itself handles only
 * texture, vertex format and fog.
 */
#include "framework/round_shadow.h"

#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "framework/render_param.h"
#include "framework/render_states.h"
#include "platform/gfx/device_state.h"

namespace rothmel {
namespace {

constexpr std::uint32_t kShadowFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

float read_float_state(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, float fallback)
{
    std::uint32_t value = 0;
    // Direct3D 9 hands float render states back as raw DWORD bits, so the value goes through
    // StateFloat instead of a numeric cast.
    if (FAILED(device->GetRenderState(state, &value))) return fallback;
    return gfx::StateFloat(value);
}

}  // namespace

namespace core::ROUND_SHADOW {

// Scales alpha by the share of the fog range still left, rounds, and clamps to 0..alpha. With
// alpha 128, start 100 and end 200, distance 150 gives 64.5 and so 64; distance 50 gives 192 and
// is held at 128; distance 250 goes negative and yields 0. The caller must ensure start < end,
// since the range is the divisor.
std::uint32_t FadedAlpha(std::uint32_t alpha, float distance, float start, float end)
{
    const double scaled = static_cast<double>(alpha) * (end - distance) / (end - start) + 0.5;
    const double truncated = std::trunc(scaled);
    if (truncated < 0.0) return 0;
    if (truncated > alpha) return alpha;
    return static_cast<std::uint32_t>(truncated);
}

bool shadow_t::append_quad(const graphic::textured_vertex_t (&quad)[4])
{
    // Checked before anything is added, so a quad is never split; no accepted base exceeds 65531,
    // and its last index, 65534, still fits 16 bits.
    if (vertices.size() + 4 > kMaxBatchVertices) {
        // clear_batch does not reset this flag, so the message appears once per object, not once
        // per frame.
        if (!full_logged_) {
            DebugPrintf("%s: %s", "ROUND_SHADOW::shadow_t::append_quad", "the batch is full; further quads are dropped");
            full_logged_ = true;
        }
        return false;
    }
    const auto base = static_cast<std::uint16_t>(vertices.size());
    vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
    // The two triangles share the edge 1-2; a second quad, at base 4, adds 4, 5, 6, 6, 5, 7.
    for (std::uint16_t index : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<std::uint16_t>(base + index));
    return true;
}

void shadow_t::clear_batch()
{
    vertices.clear();
    indices.clear();
}

void shadow_t::end_render(std::int32_t pass)
{
    if (last_pass != pass) clear_batch();
}

void shadow_t::draw(render::param_t& param)
{
    // An empty batch leaves last_pass alone, so quads added later can still be drawn in this pass.
    if (indices.empty()) {
        ++draw_count;
        return;
    }
    if (param.pass == last_pass) {
        clear_batch();
        ++draw_count;
        return;
    }
    last_pass = param.pass;
    IDirect3DDevice9* device = D3D_Device();
    if (device != nullptr) {
        FvfSaver fvf(kShadowFvf);
        texture_stage_guard_t stage(texture);
        std::uint32_t fogMode = 0;
        const bool linearFog = param.fog && SUCCEEDED(device->GetRenderState(D3DRS_FOGVERTEXMODE, &fogMode)) &&
                               fogMode == D3DFOG_LINEAR;
        const float start = linearFog ? read_float_state(device, D3DRS_FOGSTART, 0.0f) : 0.0f;
        const float end = linearFog ? read_float_state(device, D3DRS_FOGEND, 1.0f) : 1.0f;
        if (linearFog && start < end) {
            const D3DXVECTOR3 eye = d3dApplication->eye;
            // The fade works on a copy in the same vertex order, so the indices fit both and the
            // source colours stay unfaded.
            faded = vertices;
            for (auto& vertex : faded) {
                const D3DXVECTOR3 offset = D3DXVECTOR3(vertex.x, vertex.y, vertex.z) - eye;
                const std::uint32_t alpha = FadedAlpha(vertex.colour >> 24, D3DXVec3Length(&offset), start, end);
                vertex.colour = (vertex.colour & 0x00FFFFFFu) | (alpha << 24);
            }
            // The fade now sits in the vertex alpha, so device fog is off for this draw and does
            // not act a second time.
            RenderStateSaver fogOff(D3DRS_FOGENABLE, 0);
            submit(faded);
        } else {
            submit(vertices);
        }
    }
    clear_batch();
    ++draw_count;
}

// One indexed draw; triangles that reach past the 16-bit range are left out.
void shadow_t::submit(const std::vector<graphic::textured_vertex_t>& batch)
{
    IDirect3DDevice9* device = D3D_Device();
    if (batch.size() <= kMaxBatchVertices) {
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(batch.size()),
                                       static_cast<std::uint32_t>(indices.size() / 3), indices.data(),
                                       D3DFMT_INDEX16, batch.data(), sizeof(graphic::textured_vertex_t));
        return;
    }
    // append_quad stays within the limit, so this path serves only vertices put directly into the
    // public member.
    std::vector<std::uint16_t> kept;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (std::max({indices[i], indices[i + 1], indices[i + 2]}) >= kMaxBatchVertices) continue;
        kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (kept.empty()) return;
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(kMaxBatchVertices),
                                   static_cast<std::uint32_t>(kept.size() / 3), kept.data(), D3DFMT_INDEX16,
                                   batch.data(), sizeof(graphic::textured_vertex_t));
}

}  // namespace core::ROUND_SHADOW

void draw_shadow_layer(render::param_t& param, std::vector<std::weak_ptr<core::SHADOW::shadow_t>>& list)
{
    BlendStatesGuard blend;
    if (SaveBlendStates(blend)) blend_presets()[3]->apply();
    RawBlendGuard raw;
    if (SaveRawBlend(raw)) ApplyRawBlendPreset(6);
    WorldTransformSaver world;
    RenderStateSaver alphaBlend(D3DRS_ALPHABLENDENABLE, 1);
    RenderStateSaver alphaTest(D3DRS_ALPHATESTENABLE, 0);
    RenderStateSaver zFunc(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    RenderStateSaver zEnable(D3DRS_ZENABLE, 1);
    // Depth is tested but not written: nearer scenery hides a shadow, while overlapping shadows do
    // not block one another.
    RenderStateSaver zWrite(D3DRS_ZWRITEENABLE, 0);
    RenderStateSaver lighting(D3DRS_LIGHTING, 0);
    SamplerStateSaver mip(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    for (std::size_t i = 0; i < list.size();) {
        if (auto shadow = list[i].lock()) {
            shadow->draw(param);
            ++i;
        } else {
            // Erasing moves the next entry into slot i, so i advances only after a live entry.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace rothmel
