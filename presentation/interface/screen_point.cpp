/*
 * Carries field points to the logical screen in two steps, project_to_window through the camera
 * snapshot and window_to_logical through the letterbox placement, and builds bones for 2D
 * decorations.
 */
#include "presentation/interface/screen_point.h"

#include "framework/camera.h"
#include "framework/draw_bone.h"
#include "presentation/interface/screen_figure.h"

namespace rothmel::Interface {

D3DXVECTOR3 project_to_window(const D3DXVECTOR3& point)
{
    const camera_view_t& view = camera_snapshot.view;
    D3DXVECTOR3 screen;
    // The point is already in world space, so the world matrix does nothing.
    const D3DXMATRIX identity = GetIdentityMatrix();
    D3DXVec3Project(&screen, &point, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
    return screen;
}

D3DXVECTOR2 window_to_logical(float x, float y)
{
    const screen_placement_t placement = screen_placement();
    return {(x - placement.origin_x) / placement.pixel_scale, (y - placement.origin_y) / placement.pixel_scale};
}

float logical_pixel_scale()
{
    return screen_placement().pixel_scale;
}

bone_t scaled_translation_bone(float scale, float x, float y)
{
    if (scale == 1.0f)
        return make_translation_bone(x, y);
    auto bone = std::make_shared<D3DXMATRIXA16>();
    // The translation is written after the scaling and stays unscaled: scale 2 with x 100 still
    // moves by 100.
    D3DXMatrixScaling(bone.get(), scale, scale, 1.0f);
    (*bone)._41 = x;
    (*bone)._42 = y;
    return bone;
}

}  // namespace rothmel::Interface
