// The Direct3D application object: the one device of the program with its present
// parameters, capabilities and adapter description; device creation, resets with the live
// sets and reset callbacks, teardown; and the caches of transforms, camera, perspective and
// viewport that other parts read back instead of asking the device.
#pragma once
#include <cstdint>
#include <utility>

#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/device.h"
#include "platform/gfx/direct3d.h"

class D3DTexture;

class D3DApplication {
public:
    D3DApplication() = default;
    D3DApplication(const D3DApplication&) = delete;
    D3DApplication& operator=(const D3DApplication&) = delete;
    ~D3DApplication();

    HRESULT CheckDevice(std::uint32_t adapter, D3DDEVTYPE type);
    HRESULT Reset(const D3DPRESENT_PARAMETERS* params);

    IDirect3D9Ex* d3d = nullptr;
    IDirect3DDevice9Ex* device = nullptr;
    std::uint32_t adapter = 0;
    D3DPRESENT_PARAMETERS presentParams{};
    D3DDEVTYPE deviceType = static_cast<D3DDEVTYPE>(0);
    std::uint32_t checkFlags = 0;
    D3DCAPS9 caps{};
    D3DADAPTER_IDENTIFIER9 adapterInfo{};
    float fov = 0;
    float aspect = 0;
    float nearZ = 0;
    float farZ = 0;
    D3DXVECTOR3 eye;
    D3DXVECTOR3 lookAt;
    D3DXVECTOR3 up;
    D3DXMATRIX world;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DVIEWPORT9 viewport{};
    D3DXVECTOR3 viewDir;
    float pixelScale = 0;
    D3DXMATRIX viewportMatrix;
    D3DXMATRIX viewProj;
    D3DXMATRIX toScreen;
    const D3DXMATRIX* fromScreenValid = nullptr; // &fromScreen when toScreen could be inverted
    D3DXMATRIX fromScreen;
    // The projected depths (z / w) within which 3D sprites are drawn, and the scene's ground
    // plane, below which upright sprites are cut off when the scene has one.
    float depthRangeNear = 0.0f;
    float depthRangeFar = 1.0f;
    bool hasGroundPlane = false;
    D3DXPLANE groundPlane{0.0f, 1.0f, 0.0f, 0.0f};
};

// The one application object, null when there is none.
extern D3DApplication* d3dApplication;

// The z value of the screen-space quads of colour fills and texture draws.
extern float D3D_ScreenDepth;

// The device library's entry points; tests replace them (null restores the system's).
void D3D_SetD3D9Module(const d3d9_module_t* module);

// 1 when the application object and its Direct3D object exist, else 0 (and none exists).
int D3D_CreateApplication(bool preferNineOnTwelve);
// Destroys the application object (and everything of the device) and clears the pointer.
void D3D_DestroyApplication();

namespace D3DApp {
// Creates the device with the present parameters (null keeps the stored ones) and writes
// the device report.
HRESULT SetDevice(const D3DPRESENT_PARAMETERS* params, D3DDEVTYPE type);
} // namespace D3DApp

using D3D_ResetCallback = void (*)(int phase, int success, void* context);
void D3D_AddResetCallback(D3D_ResetCallback callback, void* context);
int D3D_RemoveResetCallback(D3D_ResetCallback callback, void* context);

void D3D_DispInfo();
void D3D_ReportDisplayMode();
const char* D3D_FormatName(D3DFORMAT format, std::uint32_t* bits);

HRESULT D3D_SetRenderTarget(D3DTexture* texture);
// Stretches a rectangle of the back buffer (all of it when null) over a rectangle of the
// texture's top level (all of it when null); a failure of any step is logged and returned, the
// texture's content then being undefined.
HRESULT D3D_CopyBackBuffer(D3DTexture* texture, const RECT* source, D3DTEXTUREFILTERTYPE filter,
                           const RECT* destination = nullptr);
HRESULT D3D_SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
// The world transform through the application object, so that its kept copy follows.
inline HRESULT SetWorldTransform(const D3DMATRIX& matrix) { return D3D_SetTransform(D3DTS_WORLD, &matrix); }
HRESULT D3D_SetViewport(const D3DVIEWPORT9& viewport);
HRESULT D3D_SetPerspective(float fov, float aspect, float nearZ, float farZ);
HRESULT D3D_SetLookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up);
void D3D_UpdateViewMatrices();

// Fills a rectangle of the current target (the whole back buffer, on pixel centres, when
// null) with an untextured quad under the current states.
HRESULT D3D_ColorFill(const float* rect, D3DCOLOR colour);
HRESULT D3D_ColorFillRect(const RECT* rect, D3DCOLOR colour);

// The device, or null without application object or device.
IDirect3DDevice9Ex* D3D_Device();
// The back buffer's width and height, or the screen size while there is no device.
std::pair<std::uint32_t, std::uint32_t> D3D_BackBufferSize();
