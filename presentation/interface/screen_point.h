// Where a point of the battle field lands on the logical 1280 x 720 screen, for the 2D
// decorations that follow their units: projected with the last rendered camera, then turned from
// window pixels into logical units.
#pragma once
#include "framework/shared_records.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::Interface {

// Window pixels (x, y) and depth (z) of a field point.
D3DXVECTOR3 project_to_window(const D3DXVECTOR3& point);
// True when a projected depth lies strictly inside the view volume.
inline bool depth_visible(float depth) { return depth > 0.0f && depth < 1.0f; }
// Window pixels to the logical screen.
D3DXVECTOR2 window_to_logical(float x, float y);
// Window pixels per logical unit.
float logical_pixel_scale();
// Scale(s, s) followed by a translation (the shared identity when both do nothing).
bone_t scaled_translation_bone(float scale, float x, float y);

}  // namespace rothmel::Interface
