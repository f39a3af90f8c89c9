/*
 * Starts four circle billboards from a layer table and one delayed flash, all centred on the same
 * position and sized from s. Each circle gets its size, rotation and fade after it has started,
 * and the two sounds play at once.
 */
#include "effects/spawners/magic_circle.h"

#include <array>

#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

namespace {

struct circle_layer_t {
    const char16_t* texture;
    std::int32_t renderType;
    std::uint32_t colour;
    float turn;
};

// Each picture appears twice, coloured and black, with the same turn so that the two copies stay
// aligned.
constexpr std::array<circle_layer_t, 4> kCircleLayers{{
    {u"magic_01", 5, 0xDCC86432u, 1.0f},
    {u"magic_01", 6, 0x78000000u, 1.0f},
    {u"magic_02", 5, 0xDCC83232u, -1.0f},
    {u"magic_02", 6, 0x78000000u, -1.0f},
}};

}  // namespace

void SpawnMagicCircle(const D3DXVECTOR3& position, float s)
{
    for (const circle_layer_t& layer : kCircleLayers) {
        auto* circle = new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(s, s), layer.colour), 2.0, layer.renderType);
        if (StartParticle(layer.texture, circle) == nullptr) continue;
        circle->SetChannel(kChannelSize, AnimLerp2Early, EaseSqrt, {2.0f * s, 2.0f * s}, {0.6f});
        // The target is 4 pi, signed by the layer's turn.
        circle->SetChannel(kChannelRotation, AnimLerp1Early, EaseRoot8, {layer.turn * 4.0f * kEffectPi}, {0.6f});
        Envelope(*circle, 0.2f, 0.8f);
    }
    auto* flash = new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(s, s), 0x50C86432u), 0.7, 5);
    // The flash starts at 1.2 s and lives 0.7 s, so it is gone just before the circles end at 2.0
    // s.
    if (StartParticle(u"magic_01", flash, static_cast<double>(1.2f)) != nullptr) {
        SizeTo(*flash, 2.6f * s, 2.6f * s, EaseSqrt);
        Envelope(*flash, 0.1f, 0.5f);
    }
    PlaySE(u"ef096b", 100, 0.0);
    PlaySE(u"ef098", 100, 0.0);
}
