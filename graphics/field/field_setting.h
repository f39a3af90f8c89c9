// The field settings record: background, sky, glare, camera with its limits and speeds,
// perspective, lights, ambient colour, fog, shadows and shadow map. Field definition files fill
// it by keyword; its owner hands it to the field drawing each frame.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/d3dx_math.h"

struct SFieldSetting {
    SFieldSetting();

    // False when the file is missing; otherwise the definition parser's result. Values set
    // before an error stay.
    bool Load(const char16_t* path);
    // The device view from the orbit camera, looking at the target plus the offset (jittered
    // by the shake size from the shared random generator).
    void ApplyCamera() const;
    // The eye of the orbit camera around target.
    static D3DXVECTOR3 ComputeEye(const D3DXVECTOR3& target, float yaw, float pitch, float distance);
    // Moves fov, aspect, near and far toward the targets (period 0 snaps); true while any is
    // more than 0.01 away.
    bool SmoothPerspective(double elapsed, double period, float targetFov, float targetAspect, float targetNear,
                           float targetFar);
    // Lighting on with the enabled lights (colours times brightness), or off with none.
    void ApplyLights() const;

    std::u16string bgImageName;
    float bgScaleU = 1.0f;
    float bgScaleV = 1.0f;
    std::uint32_t bgColor = 0;
    std::int32_t bgForm = 0;  // 0 flat, 1 pipe, 2 sphere, 3 landscape
    float landscapeHeight = 0.0f;
    std::u16string skyImageName;
    float skyHalfX = 1000.0f;
    float skyHeight = 100.0f;
    float skyHalfZ = 1000.0f;
    float skyRepeat = 9.0f;
    float skyScrollU = 0.0f;
    float skyScrollV = 0.0f;
    std::int32_t glareDirections = 0;
    std::int32_t glareSteps = 0;
    float glareSpread = 0.0f;
    float glareIntensity = 0.0f;
    float glareSceneAlpha = 0.0f;
    float cameraShake = 0.0f;
    D3DXVECTOR3 cameraPosMin;
    float cameraAxisMin = 0.0f;
    float cameraAngleMin = 0.34906584f;
    float cameraZoomMin = 80.0f;
    D3DXVECTOR3 cameraPosMax;
    float cameraAxisMax = 6.2831855f;
    float cameraAngleMax = 0.6981317f;
    float cameraZoomMax = 240.0f;
    float cameraSpeed[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    D3DXVECTOR3 cameraOffset{0.0f, 0.0f, 0.0f};
    float perspectiveSmoothing[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    D3DXVECTOR3 cameraTarget{0.0f, 0.0f, 0.0f};
    float cameraYaw = 0.0f;
    float cameraPitch = 0.34906584f;
    float cameraDistance = 80.0f;
    float fov = 0.19634955f;
    float aspect = 0.0f;
    float nearZ = 1.0f;
    float farZ = 2000.0f;
    std::array<std::int32_t, 8> lightEnabled{};
    std::array<D3DLIGHT9, 8> lights{};
    std::uint32_t ambientColor = 0xFF000000u;
    std::int32_t specularEnable = 0;
    std::int32_t fogEnable = 0;
    std::uint32_t fogColor = 0;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    std::int32_t reserved = 0;
    float shadowParams[3] = {0.0f, 0.0f, 0.1f};
    float shadowMapStrength = 0.0f;
    float shadowMapBias = 0.0f;
    float brightness = 1.0f;
};

// The logical screen's width over its height, the aspect a field starts with.
float LogicalScreenAspect();
