// A camera for the decoration tests: looking down at the floor's middle, or away from it so that
// every unit lies behind the eye.
#pragma once
#include "framework/camera.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::Interface::interface_test {

inline void decoration_camera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at)
{
    camera_view_t& view = camera_snapshot.view;
    view.viewport = {0, 0, 1280, 720, 0.0f, 1.0f};
    const D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    D3DXMatrixLookAtLH(&view.view_matrix, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&view.projection_matrix, 0.8f, 1280.0f / 720.0f, 1.0f, 1000.0f);
}

inline void decoration_camera_over(const D3DXVECTOR3& point)
{
    decoration_camera({point.x, point.y + 40.0f, point.z - 40.0f}, point);
}

inline void decoration_camera_away(const D3DXVECTOR3& point)
{
    decoration_camera({point.x, point.y + 5.0f, point.z - 20.0f}, {point.x, point.y + 5.0f, point.z - 60.0f});
}

}  // namespace rothmel::Interface::interface_test
