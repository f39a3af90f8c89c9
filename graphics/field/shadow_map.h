// The field's shadow map: a floating-point target that takes the depth of the shadow casters
// as the main directional light sees them, fitted to the visible part of the scene with a
// light-space perspective warp. The scene passes draw the casters into it first (depth pass); the
// opaque receivers the field shader draws read it as they are drawn, and the other receivers are
// drawn again with multiplying blending, darkened where the map says they are in shadow (receive
// pass).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/device.h"

class D3DShader;
class D3DSurface;
class D3DTexture;

// Techniques and passes of the "ShadowMap" effect.
inline constexpr const char* kShadowTechnique = "RenderShadowScene";
inline constexpr std::uint32_t kShadowDepthPass = 0;
inline constexpr std::uint32_t kShadowReceivePass = 1;

struct alignas(16) SShadowMap {
    SShadowMap();
    ~SShadowMap();
    SShadowMap(const SShadowMap&) = delete;
    SShadowMap& operator=(const SShadowMap&) = delete;

    // The map ("SHADOWMAP", R16F or else R32F) and its depth buffer ("SHADOWDEPTH").
    HRESULT Create(std::uint32_t width, std::uint32_t height);
    // Saves the states the passes change, selects the technique and fits the light matrices.
    HRESULT BeginScene();
    HRESULT BeginDepthPass();
    HRESULT EndDepthPass();
    HRESULT BeginReceive();
    HRESULT EndReceive();
    HRESULT EndScene();
    // Per object before it draws; the caller commits.
    std::int32_t SetObjectMatrices(bool useViewProjection, bool useLightMatrix);

    D3DTexture* texture = nullptr;
    D3DSurface* depthSurface = nullptr;
    D3DShader* effect = nullptr;
    float strength = 0.7f;
    float bias = 0.01f;
    D3DLIGHT9 light{};
    D3DXVECTOR3 receiverMin{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 receiverMax{0.0f, 0.0f, 0.0f};
    D3DXMATRIX lightProjection;
    D3DXMATRIX lightView;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXMATRIX viewProjection;

private:
    void ReleaseSavedTargets();

    IDirect3DSurface9* savedTarget_ = nullptr;
    IDirect3DSurface9* savedDepth_ = nullptr;
    D3DVIEWPORT9 savedViewport_{};
    std::array<std::uint32_t, 11> savedStates_{};
};

// The points that bound what the shadow map must cover: the device's view frustum cut by the
// receiver box (mirrored to hold the origin), and where rays from those points toward the light
// leave the box.
std::vector<D3DXVECTOR3> ComputeFocusBody(const D3DXVECTOR3& min, const D3DXVECTOR3& max, const D3DXVECTOR3& light);

// A convex body as its faces, each a closed loop of points.
using polyhedron_t = std::vector<std::vector<D3DXVECTOR3>>;
// Keeps the part where normal · p ≤ d, closing the cut with a new face.
void ClipPolyhedron(polyhedron_t& body, const D3DXVECTOR3& normal, float d);

// The texture stage's transform when the stage has texture-transform flags, else identity.
D3DXMATRIX StageTextureMatrix(std::uint32_t stage);
