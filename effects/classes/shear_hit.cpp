/*
 * Builds heavy impacts by firing many short effects at one point and leaving them to run out
 * alone. SpawnShearHit and its green twin share SpawnShearHitIn, passing it two colours; it ends
 * by creating a CShearHit, which plays its sounds on construction and opens the runes in its first
 * update. SpawnBlastHit is separate and uses a loop to spread explosion sprites outward.
 */
#include "effects/classes/shear_hit.h"

#include <array>

#include "effects/classes/critical_hit.h"
#include "effects/classes/explode.h"
#include "effects/classes/needle_thrust.h"
#include "effects/classes/special_fire.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {
namespace {

constexpr std::uint32_t kRuneRed = 0xA0C83232u;
// Left, top, right and bottom in texture coordinates: these two are the lower quarters of the
// sheet.
constexpr std::array<float, 4> kRuneRight{0.5f, 0.5f, 1.0f, 1.0f};
constexpr std::array<float, 4> kRuneLeft{0.0f, 0.5f, 0.5f, 1.0f};

// A quarter of the rune sheet opening from nothing to the size and fading in the last 30 %.
void OpenRune(const D3DXVECTOR3& p, double lifetime, std::uint32_t colour, const std::array<float, 4>& quarter,
              float size, std::int32_t renderType)
{
    auto* rune = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), colour, quarter), lifetime, renderType);
    CBillboard* started = StartParticle(u"recite_0", rune);
    if (started == nullptr) return;
    SizeTo(*started, size, size, EaseSqrt);
    Envelope(*started, 0.0f, 0.7f);
}

}  // namespace

CShearHit::CShearHit(const D3DXVECTOR3& position, const D3DXVECTOR3&, float scale)
    : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Position(position), Scale(scale)
{
    for (const char16_t* sound : {u"ef073", u"ef060", u"ef061", u"ef704", u"ef803"}) PlaySE(sound, 100, 0.0);
}

bool CShearHit::Update(double)
{
    // With the fifth of the size that SpawnShearHitIn passes, a hit of size 1 gets runes of 1.5
    // and 2.4 and a ball burst of 1.6.
    const float s = Scale;
    OpenRune(Position, 0.4, kRuneRed, kRuneRight, 7.5f * s, 5);
    OpenRune(Position, static_cast<double>(0.28f), kRuneRed, kRuneLeft, 12.0f * s, 5);
    OpenRune(Position, 0.4, 0x3CFFFFFFu, kRuneRight, 12.0f * s, 6);
    SpawnSparkBurst(Position, 0xFFC83232u, 8.0f * s);
    return false;
}

}  // namespace efEffect

namespace {

void SpawnShearHitIn(const D3DXVECTOR3& p, float s, std::uint32_t explosion, std::uint32_t burst)
{
    NewTubeEffectFlagged(p, 0xFFC86432u, 1.8f * s, 0x3C6464C8u, 1.0f, 0.5);
    new efEffect::CExplode(p, 0.3f * s, true, explosion, 1, false, 0.4, 0.3f * s, 0.0f);
    new efEffect::CExplode(p, 0.5f * s, true, explosion, 1, false, 0.4, 0.3f * s, 0.3f * s);
    // The namespace matters: this call makes the streaks, while the unqualified one in
    // CShearHit::Update makes the ball burst.
    efCatalogue::SpawnSparkBurst(p, 0xFFFFFFFFu, s);
    SpawnHitBurst(p, burst, 0.3f, 1.2f * s, 1.0, 0.0);
    new efEffect::CShearHit(p, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.2f * s);
}

}  // namespace

void SpawnShearHit(const D3DXVECTOR3& p, float size) { SpawnShearHitIn(p, size, 0x8CC85032u, 0xC8C86432u); }

void SpawnShearHitGreen(const D3DXVECTOR3& p, float size) { SpawnShearHitIn(p, size, 0x8C32C832u, 0xC832C832u); }

void SpawnBlastHit(const D3DXVECTOR3& p, bool big, float size)
{
    const float s = size;
    // The factor reaches the shine, the hit streaks, the sprite sizes and the explosions; the hit
    // burst, the converging streaks, the sprites' distances and the rings keep the plain size.
    const float f = big ? 1.2f : 1.0f;
    SpawnHitBurst(p, 0xC8C86432u, 0.1f, 1.2f * s, 1.0, 0.0);
    SpawnShine(p, 0x00C86432u, 2.5f * s * f, 0x00C83232u, 0.2, 0.0);
    SpawnHitStreaks(p, 0xF0C83232u, 1.5f * s * f, 16, 0.7f, 0.8, 0.0);
    new efEffect::CConcentrate(p, 0x786464C8u, 5, 0.15, 0.005, 8.0f * s, 0.2f);
    if (big) new efEffect::CConcentrate(p, 0x78C86432u, 5, 0.15, 0.005, 8.0f * s, 0.2f);
    // Sprite i sits i fortieths of the size from the centre and is given a time of -0.006 * i, so
    // the blast spreads outward: number 10 is at 0.25 of the size with -0.06 s.
    for (int i = 0; i < 20; ++i) {
        const float elevation = kEffectTwoPi * DrawBelowOne();
        const float azimuth = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 u = DirectionFromAngles(elevation, azimuth);
        const float sprite = DrawBetween(0.2f, 0.4f) * s * f;
        SpawnExplosionSprites(p + u * (static_cast<float>(i) * (s / 40.0f)), false, 0.7, sprite, -0.006 * i);
    }
    for (int k = 0; k < 3; ++k) new efEffect::CExplode(p, s * f, true, 0x8CC85032u, 1, false, 0.7, 0.3f * s * f, 0.0f);
    NewBillboard(u"circle_11", p, 0.4, 2.0f * s, 0x64C83232u, 5);
    // Negative elapsed time makes this second ring follow the first by 0.08 s; the spawner may
    // return null, hence the test.
    if (CBillboard* late = NewBillboard(u"circle_11", p, 0.4, 2.0f * s, 0x64C83232u, 5)) late->Elapsed = -0.08;
    NewBillboard(u"circle_04", p, 0.4, 4.0f * s, 0x64FFFFFFu, 5);
    for (const char16_t* sound : {u"ef073", u"ef060", u"ef061", u"ef704", u"ef803", u"ef703", u"ef078c"})
        PlaySE(sound, 100, 0.0);
}
