// The transforms, camera, perspective and viewport the application object keeps, and the
// matrices derived from them.
#include "graphics/device/d3d_application.h"

#include "app/main_window.h"

HRESULT D3D_SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr || matrix == nullptr) {
        return E_FAIL;
    }
    // Only these three types are mirrored in the application object; another type, a texture
    // matrix for instance, goes to the device without a kept copy.
    if (type == D3DTS_WORLD) {
        d3dApplication->world = *matrix;
    } else if (type == D3DTS_VIEW) {
        d3dApplication->view = *matrix;
    } else if (type == D3DTS_PROJECTION) {
        d3dApplication->projection = *matrix;
    }
    return device->SetTransform(type, matrix);
}

HRESULT D3D_SetViewport(const D3DVIEWPORT9& viewport)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    // The copy is stored before the device call, so it holds the requested viewport even when that
    // call fails.
    d3dApplication->viewport = viewport;
    return device->SetViewport(&viewport);
}

HRESULT D3D_SetPerspective(float fov, float aspect, float nearZ, float farZ)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    D3DApplication& app = *d3dApplication;
    app.fov = fov;
    app.aspect = aspect;
    app.nearZ = nearZ;
    app.farZ = farZ;
    D3DXMatrixPerspectiveFovLH(&app.projection, fov, aspect, nearZ, farZ);
    return device->SetTransform(D3DTS_PROJECTION, &app.projection);
}

HRESULT D3D_SetLookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr) {
        return E_FAIL;
    }
    D3DApplication& app = *d3dApplication;
    app.eye = eye;
    app.lookAt = lookAt;
    app.up = up;
    D3DXMatrixLookAtLH(&app.view, &eye, &lookAt, &up);
    return device->SetTransform(D3DTS_VIEW, &app.view);
}

// Works from the kept copies alone. The setters above do not call it, so the derived matrices stay
// as they were until it runs again.
void D3D_UpdateViewMatrices()
{
    if (d3dApplication == nullptr) {
        return;
    }
    D3DApplication& app = *d3dApplication;
    const D3DXVECTOR3 direction = app.lookAt - app.eye;
    D3DXVec3Normalize(&app.viewDir, &direction);
    const float w2 = static_cast<float>(app.viewport.Width) / 2.0f;
    const float h2 = static_cast<float>(app.viewport.Height) / 2.0f;
    const D3DXMATRIX& p = app.projection;
    // An orthographic projection has no depth term here (its _34 is 0).
    const float depthTerm = p._34 != 0.0f ? p._31 / p._34 : 0.0f;
    // For a left-handed perspective matrix this reduces to w2 * _11: a width of 640 and an _11 of
    // 1.5 give 320 * 1.5 = 480 pixels for one unit at depth 1.
    app.pixelScale = w2 * (p._11 + p._21 + depthTerm + p._41) / (p._14 + p._24 + 1.0f + p._44);
    // Maps x from -1..1 to X..X + Width; the negated h2 turns y over, because screen rows count
    // downwards.
    app.viewportMatrix = D3DXMATRIX(w2, 0, 0, 0, 0, -h2, 0, 0, 0, 0, app.viewport.MaxZ - app.viewport.MinZ, 0,
                                    static_cast<float>(app.viewport.X) + w2, static_cast<float>(app.viewport.Y) + h2,
                                    app.viewport.MinZ, 1);
    // Vectors are rows here, so the transforms apply from left to right: view, projection, then
    // viewport.
    app.viewProj = app.view * app.projection;
    app.toScreen = app.viewProj * app.viewportMatrix;
    // A null result means the product has no inverse; fromScreen may be relied on only while
    // fromScreenValid is set.
    app.fromScreenValid = D3DXMatrixInverse(&app.fromScreen, nullptr, &app.toScreen);
}

std::pair<std::uint32_t, std::uint32_t> D3D_BackBufferSize()
{
    if (D3D_Device() != nullptr) {
        const D3DPRESENT_PARAMETERS& params = d3dApplication->presentParams;
        return {params.BackBufferWidth, params.BackBufferHeight};
    }
    return {static_cast<std::uint32_t>(screenWidth), static_cast<std::uint32_t>(screenHeight)};
}
