/*
 * Builds the bomb pieces from random draws and the shared channel helpers. Embers and sparks draw
 * their size, direction and brightness afresh on each call, while the flat quad is fixed by its
 * arguments and is the base of the spinning ring. Each piece is registered before its channels are
 * set, and a failed registration ends the call there.
 */
#include "effects/spawners/bomb_spawners.h"

#include <cmath>

#include "effects/spawners/effect_draws.h"

namespace {

// About 12.6 degrees, reached over the whole life.
constexpr float kRingTurn = 0.21991149f;

// A fraction 0..1 as a byte, rounded; out-of-range values clamp.
std::uint32_t FractionByte(float f)
{
    if (f >= 1.0f) return 255;
    // Written as a negation so that NaN also gives 0; 0.6 gives 153.
    if (!(f > 0.0f)) return 0;
    return static_cast<std::uint32_t>(f * 255.0f + 0.5f);
}

}  // namespace

CBillboard* SpawnEmber(const D3DXVECTOR3& position, std::uint32_t colour, double lifetime, float scale,
                       double startElapsed)
{
    const float k = (0.4f + 0.2f * DrawUnit()) * scale;
    const float turn = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(position, D3DXVECTOR2(k, k), colour, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
    CBillboard* ember = RegisterTexturedPrimitive(u"ball_02", new CBillboard(desc, lifetime, 5));
    if (ember == nullptr) return nullptr;
    // Each draw has its own statement, which fixes their order; inside one argument list the order
    // would be unspecified.
    const float a = kEffectTwoPi * DrawUnit();
    const float v = 5.0f * DrawUnit();
    const float g = -1.3f - 0.3f * DrawUnit();
    const float rise = 5.0f + 3.0f * DrawUnit();
    const auto l = static_cast<float>(lifetime);
    // Speeds are divided by the lifetime once and accelerations twice, so doubling the lifetime
    // halves the former and quarters the latter. The lifetime must not be 0.
    const float out = v * scale / l;
    Fly(*ember, D3DXVECTOR3(out * std::cos(a), scale / l, out * std::sin(a)),
        D3DXVECTOR3(g * out * std::cos(a) / l, rise * scale / (l * l), g * out * std::sin(a) / l));
    SizeTo(*ember, 2.4f * k, 2.4f * k);
    Envelope(*ember, 0.2f, 0.6f);
    ember->DepthTest = false;
    // A negative value makes the ember wait; a positive one starts it part of the way through its
    // life.
    ember->Elapsed = startElapsed;
    return ember;
}

void SpawnMeteoSpark(const D3DXVECTOR3& position, double baseLifetime, float scale)
{
    const double lifetime = (0.4 + 0.2 * Random01()) * baseLifetime;
    const float w = (0.02f + 0.04f * DrawUnit()) * scale;
    const float length = (0.8f + 0.8f * DrawUnit()) * scale;
    const float r = (0.7f + 0.2f * DrawUnit()) * scale;
    const float a = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 out(std::cos(a), 0.0f, std::sin(a));
    const D3DXVECTOR3 start = position + out * r;
    const std::uint32_t colour = WithAlpha(0xFF5032u, FractionByte(0.6f + 0.4f * DrawUnit()));
    auto* spark = new CPrimitive(PrimitiveDesc(start, D3DXVECTOR2(w, length), colour), 5, kOrientSpin,
                                 D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (RegisterTexturedPrimitive(u"effect06", spark) == nullptr) return;
    // The spark ends a quarter further out than it began and 2 to 2.5 scales higher.
    const D3DXVECTOR3 to = position + out * (1.25f * r) + D3DXVECTOR3(0.0f, (4.0f + DrawUnit()) * scale / 2.0f, 0.0f);
    FlyStreak(*spark, start, to);
}

CPrimitive* NewFlatQuad(std::u16string_view texture, const D3DXVECTOR3& position, float size, std::uint32_t colour,
                        double lifetime)
{
    auto* quad = new CPrimitive(PrimitiveDesc(position, D3DXVECTOR2(size, size), colour), 5, kOrientSpin,
                                D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    // The cast holds because the quad was created as a CPrimitive just above, and null stays null.
    return static_cast<CPrimitive*>(RegisterTexturedPrimitive(texture, quad));
}

CPrimitive* NewSpinningRing(const D3DXVECTOR3& position, float size, std::uint32_t colour, double lifetime, float fadeIn,
                            float fadeOut)
{
    CPrimitive* ring = NewFlatQuad(u"s_ring0", position, size, colour, lifetime);
    if (ring == nullptr) return nullptr;
    ring->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {kRingTurn});
    Envelope(*ring, fadeIn, fadeOut);
    return ring;
}
