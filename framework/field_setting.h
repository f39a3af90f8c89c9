// The stage record of a 3D scene: background, camera with its limits and glide speeds,
// perspective, lights, ambient colour and fog, with the operations that glide its camera and
// perspective toward targets and put it on the device.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "framework/shared_records.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel {

struct SFieldSetting {
    SFieldSetting();

    std::u16string background_image;
    float background_image_values[2] = {1.0f, 1.0f};
    std::uint32_t background_colour = 0;
    std::int32_t background_shape = 0;
    float background_shape_value = 0.0f;
    std::u16string sky_image;
    float sky_extent[4] = {1000.0f, 100.0f, 1000.0f, 9.0f};
    float sky_values[2] = {0.0f, 0.0f};
    std::uint32_t glare[4] = {};
    std::int32_t glare_mode = 0;
    float shake = 0.0f;
    graphic::raw_camera_t camera_min;
    graphic::raw_camera_t camera_max;
    graphic::raw_camera_t camera_speeds{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float eye_offset[3] = {0.0f, 0.0f, 0.0f};
    _FLDPERS perspective_speeds{1.0f, 1.0f, 1.0f, 1.0f};
    graphic::raw_camera_t camera;
    _FLDPERS perspective;
    std::array<std::int32_t, 8> light_enabled{};
    std::array<D3DLIGHT9, 8> lights{};
    std::uint32_t ambient = 0xFF000000u;
    std::int32_t specular = 0;
    std::int32_t fog_mode = 0;          // a D3DFOGMODE for vertex fog; 0 turns fog off
    std::uint32_t fog_colour = 0;
    float fog_start = 0.0f;
    float fog_end = 0.0f;
    std::int32_t unlit = 0;             // non-zero draws the scene without lighting
    float shadow[5] = {0.0f, 0.0f, 0.1f, 0.0f, 0.0f};
    float reserved = 1.0f;
};

// Frame time the glide speeds are measured in.
inline constexpr double kGlideFrameTime = 1.0 / 60.0;

// Moves each camera value toward the target at the setting's speeds (a speed of 1 or less jumps);
// true while any value still differs by more than 0.01.
bool GlideFieldCamera(SFieldSetting& setting, const graphic::raw_camera_t& target, double seconds, double frameTime);
bool GlideFieldPerspective(SFieldSetting& setting, const _FLDPERS& target, double seconds, double frameTime);
// One glided value: speed ≤ 1 jumps, else it closes 1/(speed/(dt/frame)+1) of the way.
float GlideValue(float value, float target, float speed, double seconds, double frameTime);
D3DXVECTOR3 GetFieldEye(const SFieldSetting& setting);
// The view from the camera's eye (plus the eye offset and, with a shake size, a random offset
// per axis from the global engine).
void SetFieldView(const SFieldSetting& setting);
// Lighting switch, the eight lights and their enables.
void ApplyFieldLighting(const SFieldSetting& setting);
void ApplyFieldAmbient(const SFieldSetting& setting);
void ApplyFieldFog(const SFieldSetting& setting);

}  // namespace rothmel
