/*
 * Builds poison visuals out of short-lived particles, sounds and a self-registering task.
 * CBatPoison counts 0.04 s ticks and gives each one to the smoke spawner or to its own bubble
 * method, depending on its age. The green spawners are stacked: the strike calls the burst, the
 * burst the mist and the mist the cloud, each passing down a scale, so a change low in the stack
 * shows in those above. The spiral and the pair bypass that stack and start a black and a coloured
 * task together.
 */
#include "effects/classes/poison.h"

#include <cmath>

#include "effects/classes/smoke.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/ball_rain.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"
#include "effects/spawners/impact_bursts.h"

namespace {

// Both are the same green and differ in the alpha byte: 0xA0 (160) for smoke, 0x78 (120) for the
// thinner bubbles.
constexpr std::uint32_t kPoisonGreenSmoke = 0xA032C832u;
constexpr std::uint32_t kPoisonGreenBubbles = 0x7832C832u;

// Pitch, then yaw, each over a whole turn.
D3DXVECTOR3 DrawDirection()
{
    // The pitch is drawn in its own statement because C++ leaves the evaluation order of arguments
    // open; with both draws inside the call, pitch and yaw could trade random values between
    // compilers.
    const float pitch = kEffectTwoPi * DrawUnit();
    return DirectionFromAngles(pitch, kEffectTwoPi * DrawUnit());
}

// Both tasks get the same start time so that they stay in step; a negative startElapsed delays the
// pair.
void NewPoisonClouds(const D3DXVECTOR3& p, float size, std::uint32_t smoke, std::uint32_t bubbles,
                     std::int32_t renderType, double startElapsed)
{
    auto* black = new efEffect::CBatPoison(p, size, 0.6f, 0xA0000000u, 0x78000000u, 2);
    black->Elapsed = startElapsed;
    auto* coloured = new efEffect::CBatPoison(p, size, 0.6f, smoke, bubbles, renderType);
    coloured->Elapsed = startElapsed;
}

}  // namespace

void SpawnSettlingSmoke(const D3DXVECTOR3& position, float size, float heightFactor, std::uint32_t colour)
{
    const D3DXVECTOR3 d = DrawDirection();
    const float l = 3.0f - 2.0f * DrawUnit();
    // The 5 added to the height outweighs the largest downward reach of 3, so a puff starts above
    // the position for a positive size and height factor. With size 1 and factor 0.6 the height
    // lies between 1.2 and 4.8.
    const D3DXVECTOR3 from = position + D3DXVECTOR3(l * d.x * size, (l * d.y + 5.0f) * size * heightFactor, l * d.z * size);
    const float puff = (1.0f + DrawUnit()) * size;
    // The horizontal pull is minus half the starting offset, so it points back to the axis over
    // the unit whichever direction was drawn: an offset of 2 gives -1.
    const D3DXVECTOR3 pull(-0.5f * l * d.x * size, (-3.0f - 2.0f * DrawUnit()) * heightFactor, -0.5f * l * d.z * size);
    SpawnSmokeCluster(from, colour, puff, &pull, 0.0, 1.0);
}

namespace efEffect {

CBatPoison::CBatPoison(const D3DXVECTOR3& position, float size, float heightFactor, std::uint32_t smokeColour,
                       std::uint32_t bubbleColour, std::int32_t bubbleRenderType)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Position(position),
      Size(size),
      HeightFactor(heightFactor),
      SmokeColour(smokeColour),
      BubbleColour(bubbleColour),
      BubbleRenderType(bubbleRenderType)
{
    Resources.Texture(u"smoke_00");
}

void CBatPoison::RaiseBubble() const
{
    const D3DXVECTOR3 d = DrawDirection();
    const float l = 6.0f - 4.0f * DrawUnit();
    // Unlike the smoke, a bubble may start below the position: with a reach of 6 and a direction
    // straight down, the height is -3.5 times size and height factor.
    const D3DXVECTOR3 at =
        Position + D3DXVECTOR3(l * d.x * Size, (l * d.y + 2.5f) * Size * HeightFactor, l * d.z * Size);
    const float w = (0.3f + 0.2f * DrawUnit()) * Size;
    const SpriteAnim anim{2, 1.0, 0.5f, 0.5f, 2, 2, 4, 0, EaseLinear};
    CBillboard* bubble =
        StartParticle(u"bubble_00", new CBBSprite(PrimitiveDesc(at, D3DXVECTOR2(w, w), BubbleColour), 1.0, BubbleRenderType, anim));
    // The tick is used up even when no bubble could be made; nothing is retried.
    if (bubble == nullptr) return;
    // The target is a point and not an offset, hence the start is added in again. The climb is 1.5
    // to 2.5 times size and height factor.
    MoveTo(*bubble, at + D3DXVECTOR3(0.0f, (1.5f + DrawUnit()) * Size * HeightFactor, 0.0f));
    Envelope(*bubble, 0.1f, 0.7f);
}

bool CBatPoison::Update(double dt)
{
    // A long frame can cross several ticks and then makes up for them all, so the amount of smoke
    // does not hang on the frame rate. Elapsed does not change in the loop, so the ticks of one
    // frame all go to the same phase, even when it spans 0.6 s.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.04); n > 0; --n) {
        if (Elapsed < 0.6)
            SpawnSettlingSmoke(Position, Size, HeightFactor, SmokeColour);
        else
            RaiseBubble();
    }
    return Elapsed < 1.2;
}

}  // namespace efEffect

void SpawnPoisonCloud(const D3DXVECTOR3& position, float scale)
{
    new efEffect::CBatPoison(position, scale / 3.0f, 0.6f, kPoisonGreenSmoke, kPoisonGreenBubbles, 5);
    PlaySE(u"ef072", 100, 0.0);
    PlaySE(u"ef807z", 100, 0.0);
}

void SpawnPoisonMist(const D3DXVECTOR3& position, float scale)
{
    SpawnPoisonCloud(position, scale);
    SpawnBallRain(position, 0.6f * scale, kPoisonGreenBubbles, 5, 0.0);
    PlaySE(u"ef098", 100, 0.0);
}

void SpawnPoisonBurst(const D3DXVECTOR3& position, float scale)
{
    // The burst grows more slowly than its scale: 3 gives 3.8, 5 gives 5 and 10 gives 8.
    const float g = 0.6f * scale + 2.0f;
    SpawnPoisonMist(position, g);
    NewRisingSmoke(position, kPoisonGreenSmoke, g, nullptr, 0.4);
    PlaySE(u"ef098", 100, 0.0);
}

void SpawnPoisonStrike(const D3DXVECTOR3& position, float scale)
{
    const float high = 1.4f * scale;
    const D3DXVECTOR3 hit = position + D3DXVECTOR3(0.0f, high, 0.0f);
    // The impact returns the moment it strikes, which delays the streaks and sparks below. The
    // sounds and the poison burst do not wait for it, and the burst sits at the original position
    // instead of the raised one.
    const double struck = SpawnTripleImpact(hit, 0x8C64FA14u, high, 3.9269909859f, 0xC864FA14u);
    SpawnBallStreaks(hit, 0x8C32C832u, 0.15f, 1.1f * high, 8, 0.6, struck);
    SpawnHitSparks(hit, 0xF0145014u, 1.2f * high, 12, 0.5f, 0.8, struck);
    PlaySE(u"sb020", 100, 0.0);
    PlaySE(u"sb023", 100, 0.0);
    SpawnPoisonBurst(position, scale);
}

CBillboard* SpawnPoisonPuff(const D3DXVECTOR3& position, std::uint32_t colour, float size, float spread,
                            std::int32_t renderType, double lifetime, double startElapsed)
{
    const float z = (0.4f + 0.2f * DrawUnit()) * size;
    const float rho = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(position, D3DXVECTOR2(z, z), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rho);
    // StartParticle takes a delay, the opposite sign of an elapsed time.
    CBillboard* puff = StartParticle(u"smoke_00", new CBillboard(desc, lifetime, renderType), -startElapsed);
    if (puff == nullptr) return nullptr;
    const float theta = kEffectTwoPi * DrawUnit();
    const float w = DrawUnit() * spread;
    const float vx = w * std::cos(theta) * size;
    const float vz = w * std::sin(theta) * size;
    const float e = -1.3f - 0.3f * DrawUnit();
    const auto l = static_cast<float>(lifetime);
    const float l2 = l * l;
    // Speeds are divided by the lifetime and accelerations by its square, so a shorter life runs
    // the same path faster: halving it doubles the speeds and quadruples the accelerations. The
    // lifetime must therefore not be 0. The negative factor e makes the sideways acceleration
    // brake the outward drift.
    Fly(*puff, {vx / l, size / l, vz / l}, {e * vx / l2, (5.0f + 3.0f * DrawUnit()) * size / l2, e * vz / l2});
    SizeTo(*puff, 2.4f * z, 2.4f * z);
    Envelope(*puff, 0.2f, 0.6f);
    return puff;
}

void SpawnPoisonSpiral(const D3DXVECTOR3& position, float size, float radius, float turn, double spreadTime)
{
    // The spiral is laid out in the plane across the y axis; turning y onto the view direction
    // makes that plane face the camera as it stands at the call.
    const D3DXMATRIX facing = RotationBetween(D3DXVECTOR3(0.0f, 1.0f, 0.0f), EffectView::Instance().Direction);
    for (int i = 0; i < 200; ++i) {
        const float h = static_cast<float>(i) / 200.0f;
        // Angle and radius both follow h: step 100 has h = 0.5, half the turn, half the radius and
        // half the spread time as its delay.
        const D3DXVECTOR3 flat(std::sin(h * turn) * radius * (1.0f - h), 0.0f, std::cos(h * turn) * radius * (1.0f - h));
        D3DXVECTOR3 v;
        D3DXVec3TransformNormal(&v, &flat, &facing);
        const float k = size / 3.0f * random_float_in_range({0.8f, 1.2f});
        const double start = -spreadTime * h;
        // Adding and subtracting v gives two opposite arms. Each coloured puff shares its black
        // partner's k and is 1.2 times as large, so it shows around it.
        SpawnPoisonPuff(position + v, 0xC8000000u, k, 5.0f, 2, 0.6, start);
        SpawnPoisonPuff(position - v, 0xC8000000u, k, 5.0f, 2, 0.6, start);
        SpawnPoisonPuff(position + v, 0x78643296u, 1.2f * k, 5.0f, 5, 0.6, start);
        SpawnPoisonPuff(position - v, 0x78643296u, 1.2f * k, 5.0f, 5, 0.6, start);
    }
    // The clouds wait the whole spread time, by when the arms have wound in to the centre.
    NewPoisonClouds(position, size / 3.0f, 0xA0643296u, 0x78643296u, 5, -spreadTime);
}

void SpawnPoisonPair(const D3DXVECTOR3& position, float scale)
{
    NewPoisonClouds(position, scale / 3.0f, 0xA0C83232u, 0x78C83232u, 5, 0.0);
    for (const char16_t* name : {u"ef807z", u"ef063", u"ef064", u"ef098", u"ef103", u"sb022", u"sb023"})
        PlaySE(name, 100, 0.0);
}

void SpawnSpiderWeb(const D3DXVECTOR3& position, float scale)
{
    for (int i = 0; i < 5; ++i) {
        const float z = (0.8f + 0.4f * DrawUnit()) * 1.5f * scale;
        const float rotation = kEffectTwoPi * DrawUnit() - kEffectPi;
        const PrimitiveDesc desc(position, D3DXVECTOR2(0.0f, 0.0f), 0x64FFFFFFu, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
        CBillboard* web = StartParticle(u"s_spiderweb", new CBillboard(desc, 0.7, 5), 0.07 * i);
        if (web != nullptr) {
            SizeTo(*web, z, z, EaseSqrt);
            Envelope(*web, 0.0f, 0.8f);
        }
        // Webs 0, 2 and 4 bring a sound at 0, 0.14 and 0.28 s, timed with their opening and played
        // even if the web itself failed.
        if (i % 2 == 0) PlaySE(u"ef044", 100, 0.07 * i);
    }
    PlaySE(u"ef048", 100, 0.0);
}
