// Everything a draw depends on: the device's render, texture-stage and sampler states,
// transforms, lights, material, viewport, bound resources. Every effective change bumps
// `serial`, so a backend can skip its own work when nothing changed since the last draw; a
// transform change bumps `transformChanges` too, so that work which reads no matrix (a draw's
// program, its fixed states) can be skipped when only the matrices moved.
#pragma once
#include <array>
#include <cstdint>
#include <map>

#include "platform/gfx/d3d_states.h"
#include "platform/gfx/d3d_types.h"

class IDirect3DBaseTexture9;
class IDirect3DSurface9;
class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;
class IDirect3DVertexDeclaration9;

namespace rothmel::gfx {

inline constexpr std::uint32_t kRenderStateCount = 256;
inline constexpr std::uint32_t kStageCount = 8;
inline constexpr std::uint32_t kStageStateCount = 33;
inline constexpr std::uint32_t kSamplerCount = 21; // 16 pixel samplers, the displacement and 4 vertex ones
inline constexpr std::uint32_t kSamplerStateCount = 14;
inline constexpr std::uint32_t kStreamCount = 16;
inline constexpr std::uint32_t kRenderTargetCount = 4;
inline constexpr std::uint32_t kWorldMatrixCount = 256;

// Slot of a sampler number (0..15, D3DDMAPSAMPLER, D3DVERTEXTEXTURESAMPLER0..3), or -1.
int SamplerSlot(std::uint32_t sampler);

struct stream_source_t {
    IDirect3DVertexBuffer9* buffer = nullptr;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
    std::uint32_t frequency = 1;
};

struct light_slot_t {
    D3DLIGHT9 light{};
    bool enabled = false;
};

struct device_state_t {
    std::array<std::uint32_t, kRenderStateCount> render{};
    std::array<std::array<std::uint32_t, kStageStateCount>, kStageCount> stage{};
    std::array<std::array<std::uint32_t, kSamplerStateCount>, kSamplerCount> sampler{};
    std::array<IDirect3DBaseTexture9*, kSamplerCount> textures{};

    std::array<D3DMATRIX, kWorldMatrixCount> world{};
    D3DMATRIX view{};
    D3DMATRIX projection{};
    std::array<D3DMATRIX, kStageCount> textureTransform{};

    std::map<std::uint32_t, light_slot_t> lights;
    D3DMATERIAL9 material{};
    D3DVIEWPORT9 viewport{};
    RECT scissor{};
    std::array<std::array<float, 4>, 6> clipPlanes{};

    std::uint32_t fvf = 0;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    std::array<stream_source_t, kStreamCount> streams{};
    IDirect3DIndexBuffer9* indices = nullptr;

    std::array<IDirect3DSurface9*, kRenderTargetCount> renderTargets{};
    IDirect3DSurface9* depthStencil = nullptr;

    std::uint64_t serial = 1;
    std::uint64_t transformChanges = 0;
};

// Grows with every effective change except those of the transforms.
inline std::uint64_t SerialBesideTransforms(const device_state_t& state)
{
    return state.serial - state.transformChanges;
}

// The device's defaults after creation and after every reset (bound objects excluded).
// `depthEnabled` is whether the present parameters ask for an automatic depth buffer.
void ResetStateValues(device_state_t& state, bool depthEnabled);

D3DMATRIX IdentityMatrix();

// Floats are stored in the 32-bit state words bit for bit.
float StateFloat(std::uint32_t value);
std::uint32_t FloatState(float value);

} // namespace rothmel::gfx
