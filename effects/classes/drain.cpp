/*
 * Flies glowing heads from a source to a target, each trailing a beam and dropping sparks, and
 * sends motes up from a disc. The free functions start groups of CDrain tasks; each task registers
 * itself, so their pointers are not kept. On each update a drain makes sure it has a beam, moves
 * its head, then adds trail points and sparks at the new place, and it ends in the frame of
 * arrival. The beam is a separate task that can vanish first, so the drain reaches it through a
 * shared link. The head sprite belongs to the beam and must not be used without it.
 */
#include "effects/classes/drain.h"

#include <cmath>
#include <limits>

#include "base/random.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace {

constexpr double kTrailTick = 0.016666666666666666;
constexpr double kSparkTick = 0.022222222222222223;

D3DXVECTOR3 LaunchDirection(float size)
{
    // Folding y upward and adding at least 2 keeps every launch steep. With size 0.3 the y part is
    // 2.6 or more against a sideways part of at most 1, about 21 degrees off vertical.
    const float pitch = kEffectTwoPi * DrawBelowOne();
    const float yaw = kEffectTwoPi * DrawBelowOne();
    D3DXVECTOR3 d = DirectionFromAngles(pitch, yaw);
    d.y = std::fabs(d.y) + 2.0f + 2.0f * size;
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, &d);
    return unit;
}

void SpawnStreams(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float size, const efEffect::drain_colours_t& colours,
                  int count, double speed, double delay)
{
    // Streams start 0.1 s apart: three with a delay of 0.5 begin at 0.5, 0.6 and 0.7. Each
    // constructor also plays its own sound at that moment.
    for (int i = 0; i < count; ++i) new efEffect::CDrain(source, target, size, colours, speed, delay + 0.1 * i);
}

void SpawnDelayedStreams(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale,
                         const efEffect::drain_colours_t& colours, double delay)
{
    SpawnStreams(source, target, 0.3f * scale, colours, 3, 1.0, delay);
    PlaySE(u"ef098", 100, delay);
    PlaySE(u"ef103", 100, delay);
}

}  // namespace

namespace efEffect {

// The negative start time holds the flight back by the delay, and the sound gets the same delay so
// that both begin together.
CDrain::CDrain(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float size, const drain_colours_t& colours, double speed,
               double delay)
    : CEffect(16, kUpdateOrdinary, 1, -delay, kRegisterSlot),
      Head(source),
      Target(target),
      Launch(LaunchDirection(size)),
      Size(size),
      Speed(speed),
      Colours(colours)
{
    PlaySE(u"ef048", 100, delay);
}

bool CDrain::StartBeam()
{
    // Points live for TrailTime, the same span Arrive uses to fade the head, so trail and head go
    // out together.
    CEffectBeam* beam = NewHeadedBeam(Head, Colours.beam, Colours.head, TrailTime, 0.7f * Size, false);
    if (beam == nullptr) return false;
    // A borrowed pointer to the sprite NewHeadedBeam added as the beam's child. It is good only
    // while Beam() is not null, and is refreshed here whenever a new beam is made.
    head_ = beam->Children.front().get();
    beam_ = beam->Link;
    return true;
}

void CDrain::Arrive(double t)
{
    // The link is tested before head_ is touched, because the sprite goes away with its beam.
    if (Beam() != nullptr) FadeBeamHead(*head_, t, TrailTime);
    Arrived = true;
    Head = Target;
}

void CDrain::DropSpark() const
{
    // Sparks live 0.4 to 0.6 s, are 1 to 3 sizes across, start within 3 sizes of the head and fall
    // 8 to 12 sizes.
    const double lifetime = 0.4 + 0.19999999999999996 * Random01();
    const float z = (2.0f * DrawUnit() + 1.0f) * Size;
    const float a = kEffectTwoPi * DrawBelowOne();
    const float rho = 3.0f * DrawUnit() * Size;
    const D3DXVECTOR3 x = Head + D3DXVECTOR3(std::cos(a) * rho, 0.0f, std::sin(a) * rho);
    CBillboard* spark = RegisterTexturedPrimitive(u"ball_02", new CBillboard(PrimitiveDesc(x, D3DXVECTOR2(z, z), Colours.sparks), lifetime, 5));
    if (spark == nullptr) return;
    MoveTo(*spark, D3DXVECTOR3(x.x, x.y - (4.0f * DrawUnit() + 8.0f) * Size, x.z), EaseSquare);
}

bool CDrain::Update(double dt)
{
    // A beam cleared away with the task table is started anew.
    if (Beam() == nullptr && !StartBeam()) return true;
    // The distance must be measured before u is normalized in place.
    D3DXVECTOR3 u = Target - Head;
    const float dist = D3DXVec3Length(&u);
    D3DXVec3Normalize(&u, &u);
    const double t = Speed * Elapsed;
    // The blend moves from launch to homing as t goes from 0 to 1: at 0 the motion is 0.6 of
    // Launch, at 0.5 it is half of u plus 0.3 of Launch, and from 1 on it is u alone. Speed
    // shortens this bend only; the step below does not use it.
    const auto m = static_cast<float>(std::fmin(1.0, t));
    const D3DXVECTOR3 v = u * m + Launch * ((1.0f - m) * 0.6f);
    // Homing covers 60 units a second, one unit in a frame of 1/60 s. A head within one step of
    // the target lands on it instead of flying past.
    const auto step = static_cast<float>(60.0 * dt);
    if (Arrived)
        Head = Target;
    else if (dist > step)
        Head += v * step;
    else
        Arrive(t);
    // One point per frame is enough however many ticks were crossed, since the head has a single
    // position. This runs after the move, so the arrival frame can still put a point on the
    // target.
    if (CrossedTicks(t, dt, kTrailTick) != 0)
        if (CEffectBeam* beam = Beam()) beam->AddPoint(Head);
    if (CrossedTicks(t, dt, kSparkTick) != 0) DropSpark();
    return !Arrived;
}

}  // namespace efEffect

void SpawnDrainBlue(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale)
{
    SpawnStreams(source, target, 0.3f * scale, efEffect::kDrainBlue, 3, 1.0, 0.0);
    PlaySE(u"ef104", 100, 0.0);
}

void SpawnDrainPurple(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale)
{
    SpawnStreams(source, target, 0.3f * scale, efEffect::kDrainPurple, 3, 1.0, 0.0);
    PlaySE(u"ef104", 100, 0.0);
}

void SpawnDrainBlueDelayed(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale, double delay)
{
    SpawnDelayedStreams(source, target, scale, efEffect::kDrainBlue, delay);
}

void SpawnDrainPurpleDelayed(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale, double delay)
{
    SpawnDelayedStreams(source, target, scale, efEffect::kDrainPurple, delay);
}

void SpawnDrainGreenDelayed(const D3DXVECTOR3& source, const D3DXVECTOR3& target, float scale, double delay)
{
    SpawnDelayedStreams(source, target, scale, efEffect::kDrainGreen, delay);
}

void SpawnDrainFromRequest(const EffectRequest& request)
{
    // The angle field is a plain factor on the sideways offset here, not a rotation.
    const D3DXVECTOR3 source = request.position + D3DXVECTOR3(request.param1 * request.angle, request.param2, 0.0f);
    SpawnStreams(source, request.position, 0.15f * request.scale, efEffect::kDrainPurple, 6, 2.0, 0.0);
    PlaySE(u"ef098", 100, 0.0);
    PlaySE(u"ef103", 100, 0.0);
}

void SpawnRisingMotes(const D3DXVECTOR3& p, std::uint32_t colour, float radius, std::int32_t renderType)
{
    const std::uint32_t a = colour >> 24;
    // The alpha is squared before the 0.6 is applied: 200 gives 40000 / 255 = 156, then 93.
    const auto faint = static_cast<std::uint32_t>(0.6 * static_cast<double>(a * a / 255));
    const std::uint32_t mote = WithAlpha(colour, faint);
    for (int i = 0; i < 120; ++i) {
        const float alpha = kEffectTwoPi * DrawBelowOne();
        // The square root spreads the motes evenly over the disc; a plain draw would crowd them at
        // the centre.
        const float rho = std::sqrt(DrawUnit()) * radius;
        const D3DXVECTOR3 x = p + D3DXVECTOR3(std::cos(alpha) * rho, 0.0f, std::sin(alpha) * rho);
        const float z = (0.2f * DrawUnit() + 0.2f) * radius;
        CBillboard* particle = RegisterTexturedPrimitive(u"ball_02", new CBillboard(PrimitiveDesc(x, D3DXVECTOR2(z, 2.0f * z), mote), 1.0, renderType));
        if (particle == nullptr) continue;
        MoveTo(*particle, x + D3DXVECTOR3(0.0f, (0.25f * DrawUnit() + 1.0f) * radius, 0.0f));
        Envelope(*particle, 0.1f, 0.7f);
        // A negative age delays each mote, so the last one appears 1.19 s after the first.
        particle->Elapsed = -0.01 * i;
    }
    PlaySE(u"ef077b", 100, 0.0);
}

void SpawnVioletMotes(const D3DXVECTOR3& p, float radius) { SpawnRisingMotes(p, 0xC8643296u, radius, 5); }

CEffectBeam* NewHeadedBeam(const D3DXVECTOR3& head, std::uint32_t beamColour, std::uint32_t headColour,
                           double pointLifetime, float w, bool onTop)
{
    auto* beam = new CEffectBeam(beamColour, true, pointLifetime, 1.6f * w, 1.0f);
    // A beam that found no place is deleted here, so the caller gets either a registered beam or
    // null and has nothing to free.
    if (!beam->Registered()) {
        delete beam;
        return nullptr;
    }
    LoadEffectTexture(beam->Texture, u"beam_00");
    beam->U0 = 0.0f;
    beam->U1 = 0.25f;
    beam->AddPoint(head);
    // Without the fade the strip narrows with the age of its points.
    beam->Fade = false;
    const PrimitiveDesc desc(head, D3DXVECTOR2(6.0f * w, 6.0f * w), headColour, {0.0f, 0.5f, 0.5f, 1.0f});
    // The huge lifetime keeps the sprite until FadeBeamHead gives it a real end.
    auto* sprite = new CBillboard(desc, static_cast<double>(std::numeric_limits<float>::max()), 5);
    LoadEffectTexture(sprite->Texture, u"par01");
    sprite->DepthTest = !onTop;
    beam->AddChild(sprite);
    beam->DepthTest = !onTop;
    return beam;
}

void FadeBeamHead(CBillboard& head, double t, double fadeTime)
{
    // With t at 0.9 and a fade of 0.3 the life becomes 1.2 and the fade starts at 0.75 of it,
    // which is 0.9 again. The sum of both times is a divisor, so it must be above zero.
    head.Lifetime = t + fadeTime;
    head.SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.0f}, {static_cast<float>(t / (t + fadeTime))});
}
