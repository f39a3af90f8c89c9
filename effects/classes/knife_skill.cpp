#include "effects/classes/knife_skill.h"

#include <cmath>

#include "base/random.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace {

std::uint32_t HalfAlpha(std::uint32_t c) { return WithAlpha(c, (c >> 24) / 2); }
std::uint32_t FourFifthsAlpha(std::uint32_t c) { return WithAlpha(c, 4 * ((c >> 24) / 5)); }
std::uint32_t ThreeFifthsAlpha(std::uint32_t c) { return WithAlpha(c, 3 * ((c >> 24) / 5)); }

void PlayAll(std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names) PlaySE(name, 100, 0.0);
}

// Ring billboards of one look, each starting the step later than the one before.
void SpawnRings(std::u16string_view texture, const D3DXVECTOR3& p, double lifetime, std::uint32_t colour, float size,
                std::int32_t renderType, int count, double firstDelay, double step)
{
    for (int i = 0; i < count; ++i)
        if (CBillboard* ring = NewBillboard(texture, p, lifetime, size, colour, renderType))
            ring->Elapsed = -(firstDelay + step * i);
}

void SpawnHitFlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay)
{
    auto* flash = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), colour), 0.2, 5);
    if (StartParticle(u"hit1", flash, delay) == nullptr) return;
    SizeTo(*flash, 1.6f * size, 1.6f * size, EaseSqrt);
    Envelope(*flash, 0.0f, 0.7f);
}

// 32 sparks thrown from halfway out; each waits its own start time.
template <class StartTime>
void SpawnSlashSparks(const D3DXVECTOR3& p, std::uint32_t colour, float size, StartTime startTime)
{
    for (int i = 0; i < 32; ++i) {
        const float beta = kEffectTwoPi * DrawBelowOne();
        const float alpha = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 u(std::cos(alpha) * std::cos(beta), std::sin(beta), std::sin(alpha) * std::cos(beta));
        const float r = std::sqrt(DrawUnit()) * 0.8f * size;
        const float z = DrawBetween(0.15f, 1.2f);
        auto* spark = new CBillboard(PrimitiveDesc(p + u * (r / 2.0f), D3DXVECTOR2(z / 2.0f, z / 2.0f), colour), 0.4, 5);
        if (StartParticle(u"ball_02", spark) == nullptr) continue;
        MoveTo(*spark, p + u * (0.9f * r));
        SizeTo(*spark, z, z, EaseSqrt);
        Envelope(*spark, 0.1f, 0.7f);
        spark->Elapsed = startTime();
    }
}

void SpawnSlashRingsAndStreaks(const D3DXVECTOR3& p, std::uint32_t sprayColour, std::uint32_t streakColour, float size,
                               double delay)
{
    SpawnBallSpray(p, sprayColour, size, delay);
    SpawnRings(u"circle_30", p, 0.3, 0x64C86496u, 1.6f * size, 5, 3, delay, 0.05);
    SpawnHitStreaks(p, streakColour, 1.4f * size, 24, 1.0f, 1.2, delay);
}

// The rings under a heavy hit: six blue and dark pairs, then four white flashes.
void SpawnHeavyRings(const D3DXVECTOR3& p, float size)
{
    for (int i = 0; i < 6; ++i) {
        if (CBillboard* ring = NewBillboard(u"circle_11", p, 0.4, 2.2f * size, 0x50644BC8u, 5)) ring->Elapsed = -0.05 * i;
        if (CBillboard* dark = NewBillboard(u"circle_02", p, 0.4, 2.2f * size, 0x80808080u, 6)) dark->Elapsed = -0.05 * i;
    }
    SpawnRings(u"circle_04", p, 0.4, 0x50FFFFFFu, 2.6f * size, 5, 4, 0.0, 0.08);
}

}  // namespace

namespace efEffect {

CKnifeSkill::CKnifeSkill(const D3DXVECTOR3& position, float length, std::uint32_t colour, float rotation, float thickness)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      Length(length),
      Colour(colour),
      Rotation(rotation),
      Thickness(thickness)
{
}

bool CKnifeSkill::Update(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.04); n > 0; --n) {
        const PrimitiveDesc desc(Position, D3DXVECTOR2(0.0f, Length / 20.0f * Thickness), Colour, {0.0f, 0.0f, 1.0f, 1.0f},
                                 Rotation);
        if (CBillboard* flash = StartParticle(u"ball_03", new CBillboard(desc, 0.2, 5))) {
            SizeTo(*flash, Length, 0.0f);
            Envelope(*flash, 0.1f, 0.7f);
        }
        if (++Flashes == 3) return false;
    }
    return true;
}

}  // namespace efEffect

void SpawnKnifeHit(const D3DXVECTOR3& p, std::uint32_t colour, float size)
{
    SpawnRings(u"circle_11", p, 0.4, HalfAlpha(colour), 1.6f * size, 5, 2, 0.0, 0.05);
    SpawnHitFlash(p, FourFifthsAlpha(colour), size, 0.0);
    SpawnHitFlash(p, FourFifthsAlpha(colour), size, 0.05);
    SpawnHitBurst(p, 0xC8C86432u, 0.1f, 0.8f * size, 1.0, 0.0);
    new efEffect::CKnifeSkill(p, 6.0f * size, ThreeFifthsAlpha(colour), -0.1f, 1.0f);
    PlayAll({u"ef908", u"sb020"});
}

void SpawnKnifeHitBlue(const D3DXVECTOR3& p, float size) { SpawnKnifeHit(p, 0xC86464C8u, size); }

void SpawnKnifeSlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, float length, float rotation)
{
    SpawnSlashRingsAndStreaks(p, 0xC8C86432u, HalfAlpha(colour), size, 0.0);
    SpawnSlashSparks(p, colour, size, [] { return RandomBetween(0.0, -0.2); });
    new efEffect::CKnifeSkill(p, length, ThreeFifthsAlpha(colour), rotation, 1.0f);
}

void SpawnKnifeSlashDelayed(const D3DXVECTOR3& p, float size, double delay)
{
    SpawnSlashRingsAndStreaks(p, 0xC8C86432u, 0x646464C8u, size, delay);
    SpawnSlashSparks(p, 0xC86464C8u, size, [delay] { return UniformReal({-0.2, 0.0}) - delay; });
}

void SpawnKnifeCut(const D3DXVECTOR3& p, std::uint32_t colour, float size, float rotation)
{
    SpawnRings(u"circle_11", p, 0.4, 0x50644BC8u, 2.2f * size, 5, 3, 0.0, 0.05);
    SpawnRings(u"circle_04", p, 0.4, 0x50FFFFFFu, 2.6f * size, 5, 2, 0.0, 0.08);
    PlayAll({u"ef909", u"ef933", u"ef044", u"ef703"});
    SpawnKnifeSlash(p, colour, size, 7.5f * size, rotation);
}

float KnifeCutRadians(float degrees, float mirror)
{
    float a = degrees < 0.0f ? degrees + 360.0f : degrees;
    if (mirror < 0.0f) a = 360.0f - a;
    return a * 0.0174532924f;
}

void SpawnKnifeCutBlue(const D3DXVECTOR3& p, float size, float degrees, float mirror)
{
    SpawnKnifeCut(p, 0xC86464C8u, size, KnifeCutRadians(degrees, mirror));
}

void SpawnKnifeCutRed(const D3DXVECTOR3& p, float size, float degrees, float mirror)
{
    SpawnKnifeCut(p, 0xDCC85032u, size, KnifeCutRadians(degrees, mirror));
}

void SpawnHeavyHit(const D3DXVECTOR3& p, float size)
{
    SpawnHeavyRings(p, size);
    for (int twice = 0; twice < 2; ++twice) {
        SpawnBallScatter(p, 0xC8C86432u, 0.6f * size);
        SpawnRingFlash(p, 0xF0C83232u, 0.6f * size, 2, 1.4f, 0.0);
        SpawnHitStreaks(p, 0xF0C83232u, 0.72f * size, 12, 1.0f, 0.8, 0.0);
    }
    PlayAll({u"sb005", u"sb001", u"sb006", u"ef933", u"ef044", u"ef703"});
}

void SpawnCrossSlash(const D3DXVECTOR3& p, float size)
{
    SpawnHeavyRings(p, size);
    for (int twice = 0; twice < 2; ++twice) SpawnKnifeSlash(p, 0xC8643296u, size, 7.5f * size, -1.67079639f);
    PlayAll({u"sb006", u"ef908", u"ef909", u"ef933", u"ef044", u"ef703"});
}
