// The framework's use of the field settings record: the camera and perspective as the scene
// records hold them, their glide toward targets, and putting the view, lights, ambient colour
// and fog on the device.
#pragma once
#include "framework/shared_records.h"
#include "graphics/field/field_setting.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel {

using ::SFieldSetting;

// Frame time the glide speeds are measured in.
inline constexpr double kGlideFrameTime = 1.0 / 60.0;

graphic::raw_camera_t FieldCamera(const SFieldSetting& setting);
void SetFieldCamera(SFieldSetting& setting, const graphic::raw_camera_t& camera);
_FLDPERS FieldPerspective(const SFieldSetting& setting);
void SetFieldPerspective(SFieldSetting& setting, const _FLDPERS& perspective);
void SetFieldCameraSpeeds(SFieldSetting& setting, const graphic::raw_camera_t& speeds);
void SetFieldPerspectiveSpeeds(SFieldSetting& setting, const _FLDPERS& speeds);

// Moves each camera value toward the target at the setting's speeds (a speed of 1 or less jumps);
// true while any value still differs by more than 0.01.
bool GlideFieldCamera(SFieldSetting& setting, const graphic::raw_camera_t& target, double seconds, double frameTime);
bool GlideFieldPerspective(SFieldSetting& setting, const _FLDPERS& target, double seconds, double frameTime);
// One glided value: speed ≤ 1 jumps, else it closes 1/(speed/(dt/frame)+1) of the way.
float GlideValue(float value, float target, float speed, double seconds, double frameTime);
D3DXVECTOR3 GetFieldEye(const SFieldSetting& setting);
void SetFieldView(const SFieldSetting& setting);
void ApplyFieldLighting(const SFieldSetting& setting);
void ApplyFieldAmbient(const SFieldSetting& setting);
// Linear vertex fog while the setting's fog is on.
void ApplyFieldFog(const SFieldSetting& setting);

}  // namespace rothmel
