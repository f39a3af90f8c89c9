/*
 * Builds the process-wide default records once each, on first request, and hands out the bone,
 * viewport, camera and perspective as shared pointers that own nothing. Such a pointer reports a
 * use count of 0, so the make_unique functions treat it as shared and copy before writing, which
 * keeps the static defaults unchanged. The view and projection makers instead return a fresh
 * matrix that the caller owns.
 */
#include "framework/shared_records.h"

#include <cmath>

#include "graphics/device/d3d_application.h"

namespace rothmel {
namespace {

// A shared reference to a static record that never deletes it.
template <class T>
std::shared_ptr<T> unowned(T& record)
{
    return std::shared_ptr<T>(std::shared_ptr<T>(), &record);
}

// Exactly one owner means writing in place. A count of 0 comes from an unowned static record and 2
// or more from real sharing, so both copy; a test for "greater than 1" would let callers write
// into the defaults.
template <class T>
T& make_unique_record(std::shared_ptr<T>& holder)
{
    if (!holder) {
        holder = std::make_shared<T>();
    } else if (holder.use_count() != 1) {
        holder = std::make_shared<T>(*holder);
    }
    return *holder;
}

}  // namespace

const D3DXMATRIXA16& GetIdentityMatrix()
{
    static const D3DXMATRIXA16 identity = [] {
        D3DXMATRIXA16 matrix;
        D3DXMatrixIdentity(&matrix);
        return matrix;
    }();
    return identity;
}

const bone_t& GetIdentityBone()
{
    static D3DXMATRIXA16 identity = GetIdentityMatrix();
    static const bone_t bone = unowned(identity);
    return bone;
}

const bone_t& worldIdentity()
{
    // Copies the pointer, not the matrix, so this still compares equal to the identity bone.
    static const bone_t world = GetIdentityBone();
    return world;
}

const viewport_ref& GetScreenViewport()
{
    static D3DVIEWPORT9 viewport = [] {
        const auto [width, height] = D3D_BackBufferSize();
        return D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
    }();
    static const viewport_ref shared = unowned(viewport);
    return shared;
}

const viewport_ref& GetSharedScreenViewport()
{
    static const viewport_ref shared = GetScreenViewport();
    return shared;
}

const camera_ref& defaultCamera()
{
    // The pitch is 45 degrees and 141.42136 is 100 times the square root of 2, so CameraEye yields
    // (0, 100, -100).
    static graphic::raw_camera_t camera{0.0f, 0.0f, 0.0f, 0.0f, 0.7853982f, 141.42136f};
    static const camera_ref shared = unowned(camera);
    return shared;
}

const perspective_ref& defaultPerspective()
{
    static _FLDPERS perspective{0.7853982f, 1.0f, 1.0f, 2000.0f};
    static const perspective_ref shared = unowned(perspective);
    return shared;
}

D3DXVECTOR3 CameraEye(const graphic::raw_camera_t& camera)
{
    const float d = camera.distance;
    const float c = std::cos(camera.pitch);
    return D3DXVECTOR3(camera.x - d * c * std::sin(camera.yaw), camera.y + d * std::sin(camera.pitch),
                       camera.z - d * c * std::cos(camera.yaw));
}

std::shared_ptr<D3DXMATRIXA16> MakeDefaultViewMatrix()
{
    const graphic::raw_camera_t& camera = *defaultCamera();
    const D3DXVECTOR3 eye = CameraEye(camera);
    const D3DXVECTOR3 target(camera.x, camera.y, camera.z);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    auto matrix = std::make_shared<D3DXMATRIXA16>();
    // The fixed up vector needs a view that is not parallel to Y; at a pitch of 90 degrees no
    // right axis could be formed.
    D3DXMatrixLookAtLH(matrix.get(), &eye, &target, &up);
    return matrix;
}

std::shared_ptr<D3DXMATRIXA16> MakeDefaultProjectionMatrix()
{
    const _FLDPERS& perspective = *defaultPerspective();
    auto matrix = std::make_shared<D3DXMATRIXA16>();
    D3DXMatrixPerspectiveFovLH(matrix.get(), perspective.fov, perspective.aspect, perspective.near_plane,
                               perspective.far_plane);
    return matrix;
}

D3DXMATRIXA16& make_unique_bone(bone_t& holder)
{
    return make_unique_record(holder);
}

D3DVIEWPORT9& make_unique_viewport(viewport_ref& holder)
{
    return make_unique_record(holder);
}

D3DLIGHT9& make_unique_light(std::shared_ptr<D3DLIGHT9>& holder)
{
    return make_unique_record(holder);
}

graphic::raw_camera_t& make_unique_camera(camera_ref& holder)
{
    return make_unique_record(holder);
}

_FLDPERS& make_unique_perspective(perspective_ref& holder)
{
    return make_unique_record(holder);
}

}  // namespace rothmel
