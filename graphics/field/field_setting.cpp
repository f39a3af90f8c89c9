#include "graphics/field/field_setting.h"

#include <limits>

#include "app/main_window.h"

namespace {
constexpr float kMaxFloat = std::numeric_limits<float>::max();
}

float LogicalScreenAspect() { return static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }

SFieldSetting::SFieldSetting()
    : cameraPosMin(-kMaxFloat, -kMaxFloat, -kMaxFloat), cameraPosMax(kMaxFloat, kMaxFloat, kMaxFloat),
      aspect(LogicalScreenAspect())
{
    lights[0].Type = D3DLIGHT_DIRECTIONAL;
    lights[0].Diffuse = {0.7f, 0.7f, 0.7f, 1.0f};
    lights[0].Direction = {1.0f, 1.0f, 1.0f};
}
