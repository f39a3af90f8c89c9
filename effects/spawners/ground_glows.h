// The glow pieces of lasting ground effects (square traps, flower lights, the yin-yang circle,
// sparkles of healings): a cross twinkle with a halo, flat glows, streaks that rise out of a ring
// and motes that float up from a disc.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/gfx/d3dx_math.h"

class CBillboard;
class CPrimitive;

// A "cross_01" star swelling to the size and back, with a "circle_01" halo of a third of its
// alpha; both ignore depth and wait the delay.
void SpawnCrossSparkle(const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size, float rotation,
                       double delay);
// A flat, depth-tested quad facing up that fades in and out; null when it cannot be registered.
CPrimitive* NewFlatGlow(std::u16string_view texture, const D3DXVECTOR3& p, float size, std::uint32_t colour,
                        double lifetime, std::int32_t renderType);
// A thin "ball_03" streak rising outward from a ring of about 0.9 of the size around the centre.
void SpawnRingStreak(const D3DXVECTOR3& centre, float size, std::uint32_t colour, std::int32_t renderType);
// A mote rising from a random point of the disc of the size around the centre.
void SpawnDiscMote(const D3DXVECTOR3& centre, float size, std::u16string_view texture, std::uint32_t colour,
                   std::int32_t renderType);
