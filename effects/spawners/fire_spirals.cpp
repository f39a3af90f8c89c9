/*
 * Creates every flame, tube and swirl up front and holds each back with a negative Elapsed. The
 * flame spiral runs in three parts on one clock: the arms reach the centre at 2.0 / pace, the
 * whirling flames start from then, and the finale follows at 2.2 / pace. Both wind vortices share
 * one pass routine, with a style choosing the primitive and its colours. The two animators at the
 * end drive the swirl of each pass, bringing it to the size and angle at which its afterglow takes
 * over.
 */
#include "effects/spawners/fire_spirals.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/molotov.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/whirl_spawners.h"

namespace {

constexpr std::uint32_t kFlameColour = 0xA0C85032u;
constexpr std::uint32_t kEmberColour = 0xC8F0321Fu;
constexpr std::int32_t kSpiralSteps = 50;
// The swirl turns from -0.4 pi to this angle, -1.3 pi, and the afterglow and spread are created
// already at it, so the change of piece shows no jump.
constexpr float kVortexTurn = -4.0840702f;
// The swirl's early stage, 0.2 of its 0.6 s life. Changing that fraction or the lifetime means
// changing this too.
constexpr double kAfterglowDelay = 0.12000000178813934;
// Passes of one vortex call: the game asks for 3 or 5; a count from elsewhere stays bounded.
constexpr std::int32_t kMaxVortexPasses = 64;

struct flame_t {
    float a;
    float b;
    std::int32_t count;
    double duration;
    float smokeSize;
    float flameSize;
};

// Takes the delay as a positive number of seconds and stores it negated.
void StartFlame(const D3DXVECTOR3& at, const flame_t& flame, double delay)
{
    auto* fire = new efEffect::CFire(at, flame.a, flame.b, flame.count, kFlameColour, kEmberColour, false, 0.04,
                                     flame.duration, flame.smokeSize, flame.flameSize);
    fire->Elapsed = -delay;
}

void SpawnSpiralArms(const D3DXVECTOR3& p, float s, double pace)
{
    // The end is inclusive: step 50 has radius 0, so both arms put their large, longer flame on
    // the target itself, at 2.0 / pace, together with the sounds below.
    for (std::int32_t i = 0; i <= kSpiralSteps; ++i) {
        const double delay = 0.04 * i / pace;
        // Each step turns 0.08 pi, so 50 steps make two full turns, starting at a quarter turn.
        const float theta = 0.25132742f * static_cast<float>(i) + 1.5707964f;
        // The radius shrinks slowly at first and fast at the end: 23 s at step 0, still about 16.3
        // s at step 25, 0 at step 50.
        const float rho = std::sqrt(1.0f - static_cast<float>(i) / 50.0f) * 23.0f * s;
        const D3DXVECTOR3 arm(std::cos(theta) * rho, 0.0f, std::sin(theta) * rho);
        const flame_t flame = i < kSpiralSteps ? flame_t{0.0f, 0.0f, 0, 0.7, 1.2f * s, 1.5f * s}
                                               : flame_t{0.6f, 13.5f, 36, 1.6, 5.0f * s, 5.0f * s};
        StartFlame(p + arm, flame, delay);
        StartFlame(p - arm, flame, delay);
    }
    for (const char16_t* name : {u"ef063", u"ef064", u"ef704", u"ef703", u"ef077b", u"ef078b", u"ef929b", u"ef082"})
        PlaySE(name, 100, 2.0 / pace);
}

void SpawnWhirlingFlames(const D3DXVECTOR3& p, float s, double pace)
{
    for (int i = 0; i < 20; ++i) {
        const float w = (DrawUnit() * 3.0f + 9.0f) * s;
        const float h = (DrawUnit() * 2.5f + 0.5f) * s;
        const float rotation = DrawUnit() * kEffectTwoPi;
        CPrimitive* flame = SpawnWhirlingWind(p + D3DXVECTOR3(0.0f, h, 0.0f), 0x64C85032u, 5, 0.7, w, 3.0f, rotation);
        // Dividing the random offset by the pace as well keeps the spread in proportion when the
        // spiral runs faster.
        if (flame != nullptr) flame->Elapsed = -(2.0 + Random01() * 0.2) / pace;
    }
}

void SpawnSpiralFinale(const D3DXVECTOR3& p, float s, double pace)
{
    const D3DXVECTOR3 top = p + D3DXVECTOR3(0.0f, 3.0f * s, 0.0f);
    for (int k = 0; k < 3; ++k)
        if (CEffectModel* tube = NewTubeEffectFlagged(top, 0xC8C85032u, 32.0f * s, 0xC8C86432u, 0.3f, 0.5))
            tube->Elapsed = -(2.2 + 0.05 * k) / pace;
    for (const std::uint32_t colour : {0x78FFFFFFu, 0x78C85032u}) {
        auto* streaks = new efEffect::CConcentrate(top, colour, 5, 0.15, 0.005, 24.0f * s, 0.2f);
        streaks->Elapsed = -2.2 / pace;
    }
}

// What differs between the two vortices. The white spread is not part of it and has the same
// colour in both.
struct vortex_style_t {
    bool upright;
    std::uint32_t swirl;
    std::uint32_t afterglow;
};

// Shared setup of swirl, glow and spread. Null means the piece was not registered and must not be
// configured; the caller leaves out that piece alone.
CBillboard* StartVortexPiece(const vortex_style_t& style, const D3DXVECTOR3& p, float size, float rotation,
                             std::uint32_t colour, double delay)
{
    const PrimitiveDesc desc(p, D3DXVECTOR2(size, size), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    CBillboard* piece = style.upright ? new CPrimitive(desc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.6)
                                      : new CBillboard(desc, 0.6, 5);
    if (RegisterTexturedPrimitive(u"wind_00", piece) == nullptr) return nullptr;
    piece->DepthTest = false;
    piece->Elapsed = -delay;
    return piece;
}

void SpawnVortexPasses(const vortex_style_t& style, const D3DXVECTOR3& p, float s, std::int32_t count, float k)
{
    for (std::int32_t i = 0; i < std::min(count, kMaxVortexPasses); ++i) {
        const double delay = 0.05 * i;
        if (CBillboard* swirl = StartVortexPiece(style, p, s, -1.2566371f, style.swirl, delay)) {
            // Grows from s to 2s in the first fifth of the life. The second stage also ends at 2s,
            // so the size then holds while the glow, created at 2s, grows on to 3.2s.
            swirl->SetChannel(kChannelSize, AnimLerp2Staged, EaseLinear, {2.0f * s, 2.0f * s}, {0.2f, 2.0f * s});
            swirl->SetChannel(kChannelRotation, AnimLerp1EarlyB, EaseLinear, {kVortexTurn}, {0.2f});
            Envelope(*swirl, 0.1f, 0.7f);
        }
        if (CBillboard* glow = StartVortexPiece(style, p, 2.0f * s, kVortexTurn, style.afterglow, delay + kAfterglowDelay)) {
            SizeTo(*glow, 3.2f * s, 3.2f * s);
            Envelope(*glow, 0.0f, 0.5f);
        }
        // Skips the rest of this pass, so a piece that does not depend on k has to go above this
        // line. The negated test leaves out the spread for NaN too.
        if (!(k > 0.0f)) continue;
        if (CBillboard* spread = StartVortexPiece(style, p, 2.0f * s, kVortexTurn, 0x50FFFFFFu, delay + kAfterglowDelay)) {
            // The spread starts at the swirl's final size and k scales that: 1.5 ends at 3s, a k
            // below 1 shrinks it.
            SizeTo(*spread, 2.0f * s * k, 2.0f * s * k, EaseSqrt);
            Envelope(*spread, 0.0f, 0.5f);
        }
    }
}

}  // namespace

bool AnimLerp2Staged(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                     const float* a, const float* b)
{
    // With a fraction of 0.2 and a lifetime of 0.6 the first stage ends at about 0.12 s. At a
    // fraction of 0 and an elapsed time from 0 up, the first branch is not entered, so nothing is
    // divided by zero.
    const auto split = static_cast<double>(b[0] * static_cast<float>(lifetime));
    if (elapsed < split) {
        const float e = ease(elapsed / split);
        for (int i = 0; i < 2; ++i) out[i] = start[i] + (a[i] - start[i]) * e;
        return true;
    }
    // A second stage without time is over at once.
    const float e = lifetime > split ? ease((elapsed - split) / (lifetime - split)) : 1.0f;
    for (int i = 0; i < 2; ++i) out[i] = a[i] + (b[1] - a[i]) * e;
    return true;
}

bool AnimLerp1EarlyB(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                     const float* a, const float* b)
{
    const auto reach = static_cast<double>(b[0] * static_cast<float>(lifetime));
    // Past the reach the ratio stays at 1, so the value rests at ease(1); testing the reach first
    // avoids a division by zero.
    const float e = reach > 0.0 ? ease(std::min(elapsed, reach) / reach) : 1.0f;
    out[0] = start[0] + (a[0] - start[0]) * e;
    return true;
}

void SpawnFlameSpiral(const D3DXVECTOR3& position, float s, double pace)
{
    SpawnSpiralArms(position, s, pace);
    SpawnWhirlingFlames(position, s, pace);
    SpawnSpiralFinale(position, s, pace);
    // The opening sounds play twice, at pace 2 at 0 and 0.4 s.
    for (const double delay : {0.0, 0.8 / pace}) {
        PlaySE(u"ef077", 100, delay);
        PlaySE(u"ef147", 100, delay);
        PlaySE(u"ef148", 100, delay);
    }
}

void SpawnFireRings(const D3DXVECTOR3& position, float s)
{
    // Pace 2 brings the central blaze to 1.0 s, when the two sounds at the end of this method
    // play. The rings follow outward at 1.35, 1.5 and 1.65 s.
    SpawnFlameSpiral(position, s, 2.0);
    for (int n = 1; n <= 3; ++n) {
        const float radius = 6.0f * s * static_cast<float>(n);
        // Half of the pi / 4 spacing, so the middle ring's flames stand in the gaps of the inner
        // and outer rings.
        const float phase = n == 2 ? kEffectPi / 8.0f : 0.0f;
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * kEffectPi / 4.0f + phase;
            StartFlame(position + D3DXVECTOR3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius),
                       {0.0f, 0.0f, 24, static_cast<double>(0.8f), 2.4f * s, 3.0f * s}, 1.2 + 0.15 * n);
        }
    }
    PlaySE(u"ef078b", 100, 1.0);
    PlaySE(u"ef079", 100, 1.0);
}

void SpawnWindVortex(const D3DXVECTOR3& position, float s, std::uint32_t colour, std::int32_t count, float endFactor)
{
    // The glow gets 0.4 of the colour's top byte, cut to a whole number: 0xC8 (200) becomes 80, or
    // 0x50, the same pair the upright vortex has written out.
    const auto glowAlpha = static_cast<std::uint32_t>(static_cast<float>(colour >> 24) * 0.4f);
    SpawnVortexPasses({false, colour, WithAlpha(colour, glowAlpha)}, position, s, count, endFactor);
}

void SpawnWindVortexUpright(const D3DXVECTOR3& position, float s, float endFactor)
{
    SpawnVortexPasses({true, 0xC8C85032u, 0x50C85032u}, position, s, 3, endFactor);
}
