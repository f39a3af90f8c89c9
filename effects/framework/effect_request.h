// The record an effect is started from: what the effect catalogue receives and what the
// element spawners read their position, size and extra values from.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

struct EffectRequest {
    std::int32_t number = 0;
    // Several effects take it as their first elapsed time.
    double startTime = 0.0;
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 target{0.0f, 0.0f, 0.0f};
    // By entry an angle in radians, a facing whose sign picks a side, or a step length.
    float angle = 0.0f;
    // The direction's second value: a length for a few entries (a machine gun's beam).
    float length = 0.0f;
    // The direction's third value: read only by the entries that hand on all three.
    float direction3 = 0.0f;
    float scale = 1.0f;
    // By entry read as an integer (such as an element number) or as a float.
    std::uint32_t variant = 0;
    float param1 = 0.0f;
    float param2 = 0.0f;
    float param3 = 0.0f;
};
