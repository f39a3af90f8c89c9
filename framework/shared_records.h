// Shared records that many drawers use without copying: the identity matrix, the screen
// viewport, the default camera and perspective, and the light, camera and perspective records
// that are detached (copied) before anyone writes to them.
#pragma once
#include <memory>

#include "platform/gfx/d3dx_math.h"

namespace rothmel {

namespace graphic {

// A camera: target, yaw and pitch (radians) and distance.
struct raw_camera_t {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float distance = 0.0f;
};

}  // namespace graphic

// A perspective: field of view (radians), aspect, near and far planes.
struct _FLDPERS {
    float fov = 0.0f;
    float aspect = 0.0f;
    float near_plane = 0.0f;
    float far_plane = 0.0f;
};

using bone_t = std::shared_ptr<D3DXMATRIXA16>;
using viewport_ref = std::shared_ptr<D3DVIEWPORT9>;
using camera_ref = std::shared_ptr<graphic::raw_camera_t>;
using perspective_ref = std::shared_ptr<_FLDPERS>;

const D3DXMATRIXA16& GetIdentityMatrix();
// The shared identity bone; identity is recognised by this object, not by value.
const bone_t& GetIdentityBone();
// The world matrix of 3D scenes.
const bone_t& worldIdentity();
// X 0, Y 0, the back buffer's size (the screen size before a device exists), Z 0 to 1; fixed at
// its first use.
const viewport_ref& GetScreenViewport();
const viewport_ref& GetSharedScreenViewport();

const camera_ref& defaultCamera();
const perspective_ref& defaultPerspective();
// The eye of a camera: the point (0, 0, -distance) turned by pitch about X, then by yaw about Y,
// placed at the target.
D3DXVECTOR3 CameraEye(const graphic::raw_camera_t& camera);
std::shared_ptr<D3DXMATRIXA16> MakeDefaultViewMatrix();
std::shared_ptr<D3DXMATRIXA16> MakeDefaultProjectionMatrix();

// Copy-on-write: the record itself when the holder is its only owner, else a copy (a zeroed
// record for an empty holder) that replaces the holder's reference.
D3DXMATRIXA16& make_unique_bone(bone_t& holder);
D3DVIEWPORT9& make_unique_viewport(viewport_ref& holder);
D3DLIGHT9& make_unique_light(std::shared_ptr<D3DLIGHT9>& holder);
graphic::raw_camera_t& make_unique_camera(camera_ref& holder);
_FLDPERS& make_unique_perspective(perspective_ref& holder);

}  // namespace rothmel
