#include "framework/graphics_link.h"

#include "app/main_window.h"

namespace rothmel::framework {
void NormaliseProjection(D3DXMATRIX& matrix)
{
    const float w = matrix._34;
    if (w == 0.0f || w == 1.0f) return;
    const float scale = 1.0f / w;
    for (auto& row : matrix.m) {
        for (float& element : row) element *= scale;
    }
}

graphics_link_t& GraphicsLink()
{
    static graphics_link_t link;
    return link;
}

IDirect3DDevice9* FrameworkDevice()
{
    const auto& device = GraphicsLink().device;
    return device ? device() : nullptr;
}

device_view_t& DeviceView()
{
    static device_view_t view = [] {
        device_view_t initial;
        D3DXMatrixIdentity(&initial.world);
        return initial;
    }();
    return view;
}

void SetWorldTransform(const D3DMATRIX& matrix)
{
    DeviceView().world = matrix;
    if (IDirect3DDevice9* device = FrameworkDevice()) device->SetTransform(D3DTS_WORLD, &matrix);
    if (const auto& told = GraphicsLink().world_changed) told(matrix);
}

void SetViewTransform(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up)
{
    auto& view = DeviceView();
    view.eye = eye;
    view.target = target;
    view.up = up;
    D3DXMATRIX matrix;
    D3DXMatrixLookAtLH(&matrix, &eye, &target, &up);
    if (IDirect3DDevice9* device = FrameworkDevice()) device->SetTransform(D3DTS_VIEW, &matrix);
    if (const auto& told = GraphicsLink().view_changed) told(eye, target, up);
}

void D3D_SetPerspective(float fov, float aspect, float zNear, float zFar)
{
    auto& view = DeviceView();
    view.fov = fov;
    view.aspect = aspect;
    view.zNear = zNear;
    view.zFar = zFar;
    D3DXMATRIX matrix;
    D3DXMatrixPerspectiveFovLH(&matrix, fov, aspect, zNear, zFar);
    NormaliseProjection(matrix);
    if (IDirect3DDevice9* device = FrameworkDevice()) device->SetTransform(D3DTS_PROJECTION, &matrix);
    if (const auto& told = GraphicsLink().perspective_changed) told(fov, aspect, zNear, zFar);
}

void UpdateViewDerivedValues()
{
    auto& view = DeviceView();
    const D3DXVECTOR3 delta = view.target - view.eye;
    D3DXVec3Normalize(&view.direction, &delta);
}

std::pair<std::uint32_t, std::uint32_t> BackBufferSize()
{
    if (IDirect3DDevice9* device = FrameworkDevice()) {
        const auto& params = device->presentParameters();
        return {params.BackBufferWidth, params.BackBufferHeight};
    }
    return {static_cast<std::uint32_t>(screenWidth), static_cast<std::uint32_t>(screenHeight)};
}

}  // namespace rothmel::framework
