/*
 * Composes coloured impacts by passing fixed colours and proportions to the shared hit spawners.
 * The ball-hit burst is assembled here instead: PlayBallHitBurst takes position and scale from the
 * request and runs three local helpers that create, start and then animate their own particles.
 * Combos look up two colours by element first and construct the effect while a global flag is
 * raised. A negative Elapsed serves as a particle's waiting time.
 */
#include "effects/spawners/impact_spawners.h"

#include "effects/classes/combo.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"

namespace {

void BallHitFlashes(const D3DXVECTOR3& p, float s)
{
    const struct {
        const char16_t* texture;
        float size;
    } flashes[] = {{u"ball_02", 0.4f}, {u"ball_02", 0.9f}, {u"hit1", 1.2f}};
    for (const auto& f : flashes) {
        CBillboard* flash = StartParticle(f.texture, new CBillboard(PrimitiveDesc(p, {0.0f, 0.0f}, 0xDC3232C8u), 0.2, 5));
        // A flash that fails to start is skipped and the larger ones still get their turn.
        if (flash == nullptr) continue;
        SizeTo(*flash, f.size * s, f.size * s, EaseSqrt);
        Envelope(*flash, 0.0f, 0.7f);
    }
}

void BallHitStreak(const D3DXVECTOR3& p, float s)
{
    const float q = 1.1f * s;
    const float rotation = kEffectTwoPi * DrawUnit();
    // The width ignores s, while length and reach follow it: a draw of 0.5 gives a width of 0.13
    // at any scale.
    const float w = (0.7f * DrawUnit() + 1.4f) * 0.15f * 0.5f;
    const float length = (0.2f * DrawUnit() + 0.4f) * 1.7f * q;
    const PrimitiveDesc desc(p, D3DXVECTOR2(w, 0.0f), 0x8C6464C8u, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* streak = new CPrimitive(desc, 5, kOrientTurnTowards, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.21);
    const bool registered = StartParticle(u"ball_03", streak) != nullptr;
    // Reach and both angles are drawn before the registration check, so a streak that fails to
    // start still uses up these draws.
    const float reach = (1.2f + 0.6f * DrawUnit()) * q;
    const float pitch = kEffectTwoPi * DrawBelowOne();
    const float yaw = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 u = DirectionFromAngles(pitch, yaw);
    if (!registered) return;
    SizeTo(*streak, 0.5f * w, length);
    // The streak flies against u but is oriented along it, so both must come from the same vector.
    MoveTo(*streak, p - u * reach);
    streak->Orientation = u;
    streak->FaceCamera = true;
    Envelope(*streak, 0.0f, 0.8f);
    streak->Elapsed = -0.03 * Random01();
}

// k shrinks the bubble only; how far it drifts depends on s alone. A draw of 0.5 gives a size of
// 0.35 for k = 1 and 0.175 for k = 0.5.
void BallHitBubble(const D3DXVECTOR3& p, float s, float k)
{
    const float z = (0.7f * DrawUnit() + 1.4f) * 0.4f * 0.5f * k;
    auto* bubble = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(z, z), 0xA0FFFFFFu), 0.49, 5);
    const bool registered = StartParticle(u"Bubble_add", bubble) != nullptr;
    const float reach = (1.2f + 0.6f * DrawUnit()) * 1.4f * s;
    const float pitch = kEffectTwoPi * DrawBelowOne();
    const float yaw = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 u = DirectionFromAngles(pitch, yaw);
    if (!registered) return;
    MoveTo(*bubble, p - u * reach, EaseSqrt);
    Envelope(*bubble, 0.0f, 0.9f);
    bubble->Elapsed = -0.07 * Random01();
}

}  // namespace

// Makes the same three calls as one impact of SpawnCrossImpacts, but with the caller's angle and
// no delay. Colours changed here must be changed there too if the two are to keep matching.
void SpawnFireImpact(const D3DXVECTOR3& p, float size, float angle)
{
    SpawnImpactBalls(p, 0xA0C85032u, size, angle, 0xDCC85032u, 1.2f, true, 0.0);
    SpawnBallStreaks(p, 0x8CC86432u, 0.15f, 1.1f * size, 8, 0.6, 0.0);
    SpawnRingFlash(p, 0xDCC85032u, size, 1, 1.0f, 0.0);
}

void SpawnBlueStrike(const D3DXVECTOR3& p, float size, float angle)
{
    SpawnBlueImpactStreaks(p, size, angle);
    SpawnRingFlash(p, 0xC85A5AE6u, size, 2, 1.0f, 0.0);
}

void SpawnFireStrike(const D3DXVECTOR3& p, float size, float angle)
{
    SpawnOrangeImpactStreaks(p, size, angle, 0.0);
    SpawnRingFlash(p, 0xDCC85032u, size, 2, 1.0f, 0.0);
}

void SpawnRedBurst(const D3DXVECTOR3& p, float size)
{
    SpawnHitBurst(p, 0xC8C83232u, 0.15f, 1.4f * size, 0.6, 0.0);
    SpawnShine(p, 0xC86432u, 1.5f * size, 0x00C83232u, 0.2, 0.0);
    SpawnShine(p, 0xC86432u, 2.0f * size, 0x00C83232u, 0.2, 0.0);
    SpawnRingFlash(p, 0xF0C85032u, size, 1, 1.0f, 0.0);
}

// Writes through both pointers in every branch without testing them, so both must be valid.
// Elements 2 and 7 share a pair.
void ComboColours(std::int32_t element, std::uint32_t* first, std::uint32_t* second)
{
    switch (element) {
    case 1: *first = 0x64C85050u, *second = 0x78C83232u; return;
    case 2:
    case 7: *first = 0x646464C8u, *second = 0x783232C8u; return;
    case 3: *first = 0x5064FA14u, *second = 0x60145014u; return;
    case 4: *first = 0x64969632u, *second = 0x783C3C14u; return;
    case 5: *first = 0x78643296u, *second = 0x9028143Cu; return;
    case 6: *first = 0x64C86432u, *second = 0x78502814u; return;
    default: *first = 0x46A0A0A0u, *second = 0x54808080u; return;
    }
}

void SpawnCombo(const D3DXVECTOR3& p, float size, std::int32_t element)
{
    std::uint32_t first = 0, second = 0;
    ComboColours(element, &first, &second);
    // The flag must be up while the constructor runs, and it is lowered straight after so that
    // effects created later are not grouped with the combo. It ends up false whatever it was
    // before the call.
    ActorEffectFlag = true;
    new efEffect::CCombo(p, first, second, 1, 5, size);
    ActorEffectFlag = false;
}

void PlayBallHitBurst(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float s = request.scale;
    BallHitFlashes(p, s);
    for (int i = 0; i < 8; ++i) BallHitStreak(p, s);
    NewBillboard(u"circle_11", p, 0.4, 1.5f * s, 0x646464C8u, 5);
    // The second ring is identical and trails the first by 0.05 s.
    if (CBillboard* second = NewBillboard(u"circle_11", p, 0.4, 1.5f * s, 0x646464C8u, 5)) second->Elapsed = -0.05;
    // The first ten bubbles are full size, the last ten half size.
    for (int j = 0; j < 20; ++j) BallHitBubble(p, s, j < 10 ? 1.0f : 0.5f);
    PlaySE(u"sb002", 100, 0.0);
    PlaySE(u"sb005", 100, 0.0);
}
