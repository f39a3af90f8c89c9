/*
 * Gathers fog states, viewport and camera into one shared EffectView, so that projecting a point
 * needs no further device or camera reads. EffectView::Capture reads the fog, then the viewport,
 * then calls CaptureCamera, which needs the half width just stored. FogFactor turns a captured fog
 * record and a depth into an alpha byte. EffectViewFrame builds a rotation from the stored angles
 * and axes, while CameraFrame reads the application's current camera instead.
 */
#include "effects/framework/effect_view.h"

#include <algorithm>
#include <cmath>

#include "graphics/device/d3d_application.h"
#include "graphics/field/geometry.h"

namespace {

bool ReadState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, std::uint32_t& value)
{
    return SUCCEEDED(device->GetRenderState(state, &value));
}

// Direct3D 9 hands float states back as the raw bits of a DWORD, so the bits are copied, not
// converted: 0x3F800000 becomes 1.0f.
float AsFloat(std::uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// Switch and mode are cleared first and FogEnabled is set last, so an early return leaves the fog
// off. With the device's fog disabled, Mode stays 0 and FogFactor returns colours unchanged.
void EffectFog::Capture()
{
    FogEnabled = false;
    Mode = 0;
    IDirect3DDevice9* device = D3D_Device();
    std::uint32_t enabled = 0, rangeFog = 0, mode = 0, value = 0;
    if (device == nullptr || !ReadState(device, D3DRS_FOGENABLE, enabled) || enabled == 0) return;
    if (!ReadState(device, D3DRS_RANGEFOGENABLE, rangeFog)) return;
    // Range-based fog exists only for vertex fog, so that switch decides which of the two mode
    // states is read.
    ModeState = rangeFog != 0 ? D3DRS_FOGVERTEXMODE : D3DRS_FOGTABLEMODE;
    if (!ReadState(device, static_cast<D3DRENDERSTATETYPE>(ModeState), mode)) return;
    Mode = static_cast<std::int32_t>(mode);
    if ((Mode == 1 || Mode == 2) && ReadState(device, D3DRS_FOGDENSITY, value)) DensityOrStart = AsFloat(value);
    if (Mode == 3) {
        if (ReadState(device, D3DRS_FOGSTART, value)) DensityOrStart = AsFloat(value);
        if (ReadState(device, D3DRS_FOGEND, value)) End = AsFloat(value);
    }
    if (ReadState(device, D3DRS_FOGCOLOR, value)) Color = value;
    FogEnabled = true;
}

std::uint32_t FogFactor(const EffectFog& fog, float depth, std::uint32_t colour)
{
    float f = 1.0f;
    switch (fog.Mode) {
    case 1: f = 1.0f / std::exp(depth * fog.DensityOrStart); break;
    case 2: f = 1.0f / std::exp((depth * fog.DensityOrStart) * (depth * fog.DensityOrStart)); break;
    case 3: {
        // Linear fog with start 10 and end 110 gives depth 60 a factor of 50 / 100 = 0.5, stored
        // as alpha 127.
        const float range = fog.End - fog.DensityOrStart;
        f = range == 0.0f ? 1.0f : (fog.End - depth) / range;
        break;
    }
    default: return colour;
    }
    // NaN is replaced before the clamp, which would let it through to an undefined integer
    // conversion.
    f = std::isnan(f) ? 1.0f : std::clamp(f, 0.0f, 1.0f);
    return (colour & 0x00FFFFFFu) | static_cast<std::uint32_t>(f * 255.0f) << 24;
}

EffectView& EffectView::Instance()
{
    static EffectView view;
    return view;
}

void EffectView::Capture()
{
    EffectView& view = Instance();
    view.Fog.Capture();
    D3DVIEWPORT9 viewport{};
    if (IDirect3DDevice9* device = D3D_Device(); device != nullptr && SUCCEEDED(device->GetViewport(&viewport))) {
        view.HalfWidth = static_cast<float>(viewport.Width) / 2.0f;
        view.HalfHeight = static_cast<float>(viewport.Height) / 2.0f;
        // The offset carries the viewport's origin and the shift from -1..1 to 0..2. With X 100
        // and width 800 it is 1.25, so a projected x of -1 lands on (-1 + 1.25) * 400 = 100.
        view.OffsetX = view.HalfWidth > 0.0f ? static_cast<float>(viewport.X) / view.HalfWidth + 1.0f : 1.0f;
        view.OffsetY = view.HalfHeight > 0.0f ? static_cast<float>(viewport.Y) / view.HalfHeight + 1.0f : 1.0f;
    }
    CaptureCamera();
    view.Valid = true;
}

void EffectView::CaptureCamera()
{
    if (d3dApplication == nullptr) return;
    EffectView& view = Instance();
    const D3DApplication& app = *d3dApplication;
    D3DXVECTOR3 direction = app.lookAt - app.eye;
    view.Distance = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    view.Yaw = std::atan2(direction.x, direction.z);
    // Looking down gives a positive pitch: direction (0, -3, 4) has length 5 and pitch asin(0.6).
    // The clamp keeps rounding from pushing the ratio outside asin's domain.
    view.Pitch = view.Distance > 0.0f ? std::asin(std::clamp(-direction.y / view.Distance, -1.0f, 1.0f)) : 0.0f;
    view.Roll = 0.0f;
    if (view.Distance > 0.0f) direction *= 1.0f / view.Distance;
    view.Direction = direction;
    D3DXVec3Cross(&view.Right, &app.up, &direction);
    const D3DXMATRIX& p = app.projection;
    // For a centred perspective matrix with _34 = 1 the denominator is 1 and the result is _11 *
    // HalfWidth: 1.5 * 400 = 600 pixels.
    const float denominator = p._14 + p._24 + 1.0f + p._44;
    const float p34 = p._34 != 0.0f ? p._31 / p._34 : 0.0f;
    view.PixelScale = denominator != 0.0f ? (p._11 + p._21 + p34 + p._41) / denominator * view.HalfWidth : 0.0f;
    view.ViewProjection = app.view * app.projection;
}

D3DXMATRIX EffectViewFrame()
{
    const EffectView& view = EffectView::Instance();
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXQUATERNION yaw, pitch, roll, q;
    D3DXQuaternionRotationAxis(&yaw, &up, view.Yaw);
    D3DXQuaternionRotationAxis(&pitch, &view.Right, view.Pitch);
    D3DXQuaternionRotationAxis(&roll, &view.Direction, view.Roll);
    // D3DX applies the left operand's rotation first, so swapping operands would change the frame.
    // Pitch turns about the stored side axis, which already includes the yaw.
    D3DXQuaternionMultiply(&q, &yaw, &pitch);
    D3DXQuaternionMultiply(&q, &q, &roll);
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &q);
    return m;
}

D3DXMATRIX CameraFrame()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    if (d3dApplication == nullptr) return m;
    const D3DApplication& app = *d3dApplication;
    D3DXVECTOR3 forward = app.lookAt - app.eye;
    D3DXVec3Normalize(&forward, &forward);
    MatrixRotationBetween(&m, D3DXVECTOR3(0.0f, 0.0f, 1.0f), forward, D3DXVECTOR3(0.0f, 1.0f, 0.0f), app.up);
    return m;
}
