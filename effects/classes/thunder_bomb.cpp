/*
 * Stages a blast that thunder beams lead up to. The planet task starts beams one by one, then at a
 * fixed moment sets off two bombs and two explosions and lingers until its end time. A bomb emits
 * three streams at their own tick rates: runs that arc over a growing sphere, runs that shoot out
 * from the centre, and sparks. NewPlanetThunderSpark makes the first beam itself and sets the
 * count to match, so the task carries on with the second.
 */
#include "effects/classes/thunder_bomb.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/fire_shot.h"
#include "effects/classes/thunder_beam.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/lightning.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

constexpr double kSphereStep = 0.02;
constexpr double kCentreStep = 0.01;
constexpr double kSparkStep = 0.005;
constexpr double kBeamGap = 0.2;
constexpr double kDetonation = 1.4;
constexpr double kPlanetEnd = 3.2;
// Includes beam 0, which exists before the first update.
constexpr std::int32_t kPlanetBeams = 4;
constexpr float kTenDegrees = 0.17453292f;

efEffect::CThunderBeam* NewPlanetBeam(const D3DXVECTOR3& centre, std::int32_t index)
{
    // The index sets the phase, so beams 0 to 3 start 0, 10, 20 and 30 degrees round and fan out
    // instead of overlapping.
    return new efEffect::CThunderBeam(centre, static_cast<float>(index) * kTenDegrees, false, false, 1.2, 0.4f, 20.0f);
}

float Sign() { return (NextRandom() & 1u) != 0 ? 1.0f : -1.0f; }

}  // namespace

CThunderBomb::CThunderBomb(const D3DXVECTOR3& centre, float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), Centre(centre), Size(size)
{
    NewTubeEffectFlagged(centre, 0x00969632u, 20.0f * size, 0xFFC85032u, 1.0f, 0.8);
}

// Elevation is measured from the xz plane, so pi/2 points straight up. Angles beyond that are
// fine: the point still lies at the given radius, on the far side.
D3DXVECTOR3 CThunderBomb::OnSphere(float radius, float azimuth, float elevation) const
{
    return Centre + D3DXVECTOR3(std::cos(azimuth) * std::cos(elevation), std::sin(elevation),
                                std::sin(azimuth) * std::cos(elevation)) *
                        radius;
}

bool CThunderBomb::Update(double dt)
{
    const double before = Elapsed - dt;
    const std::uint64_t sphereSteps = CrossedTicks(Elapsed, dt, kSphereStep);
    for (std::uint64_t i = 0; i < sphereSteps; ++i) SphereRun(before + kSphereStep * static_cast<double>(i));
    const std::uint64_t centreSteps = CrossedTicks(Elapsed, dt, kCentreStep);
    for (std::uint64_t i = 0; i < centreSteps; ++i)
        if (Sign() > 0.0f) CentreRun();
    const std::uint64_t sparks = CrossedTicks(Elapsed, dt, kSparkStep);
    // The index restarts at 0 in each update, so Spark's choice of colour and size depends on the
    // place within the step, not on a running total.
    for (std::uint64_t j = 0; j < sparks; ++j) Spark(j);
    return Elapsed < Duration;
}

void CThunderBomb::SphereRun(double tau) const
{
    // Grows from 0.4 at the start over 0.7 at half time to 1. With Size 2, half time puts the
    // radius between 6.3 and 7.7.
    const auto growth = static_cast<float>(std::min(1.0, 0.4 + 0.6 * tau / Duration));
    const double lifetime = DrawBetween(0.2f, 0.35f);
    const float tail = DrawBetween(0.4f, 0.8f);
    const float width = 2.0f * Size * DrawBetween(0.1f, 0.2f) * growth;
    const float radius = 5.0f * Size * DrawBetween(0.9f, 1.1f) * growth;
    const float azimuth = kEffectTwoPi * DrawUnit();
    const float elevation = kEffectTwoPi * DrawUnit();
    const float turn = Sign() * DrawBetween(kEffectPi / 2.0f, kEffectPi);
    const float tilt = Sign() * DrawBetween(kEffectPi / 2.0f, kEffectPi);
    // The middle point takes half of both turns, so the run bends along the sphere instead of
    // cutting straight through it.
    auto* run = NewLightningRun(u"thunder_04", OnSphere(radius, azimuth, elevation), tail,
                                OnSphere(radius, azimuth + turn / 2.0f, elevation + tilt / 2.0f),
                                OnSphere(radius, azimuth + turn, elevation + tilt), width, Size, 15, lifetime);
    run->DepthTest = false;
}

void CThunderBomb::CentreRun() const
{
    const float g = DrawBetween(0.8f, 1.2f);
    const double lifetime = DrawBetween(0.2f, 0.35f);
    const float width = 2.0f * Size * DrawBetween(0.1f, 0.2f) * g * 1.5f;
    const float r = 5.0f * Size * DrawBetween(0.9f, 1.1f) * g;
    // The end lies five times r away, and the control point is the midpoint moved by r. For Size
    // 2, r is 7.2 to 13.2, so the ends are 36 to 66 out.
    const D3DXVECTOR3 end = Centre + RandomDirection() * (5.0f * r);
    const D3DXVECTOR3 control = (Centre + end) * 0.5f + RandomDirection() * r;
    auto* run = NewLightningRun(u"thunder_04", Centre, 0.4f, control, end, width, Size, 20, lifetime);
    run->DepthTest = false;
}

void CThunderBomb::Spark(std::uint64_t index) const
{
    const double lifetime = DrawBetween(0.5f, 0.8f);
    // Odd sparks are full size and even ones half; the first two of an update take the other
    // colour.
    const float half = index % 2 == 1 ? 1.0f : 0.5f;
    const float size = (DrawUnit() + 1.0f) * Size * half;
    const float distance = DrawBetween(4.0f, 7.0f) * Size;
    const D3DXVECTOR3 to = Centre + RandomDirection() * distance;
    CBillboard* spark = SpawnHomingBall(Centre, to, index < 2 ? 0xFFC85032u : 0xFF969632u, lifetime, size);
    if (spark != nullptr) spark->DepthTest = false;
}

CPlanetThunderSpark::CPlanetThunderSpark(const D3DXVECTOR3& centre, double startElapsed)
    : CEffect(5, kUpdateOrdinary, 1, startElapsed, kRegisterNone),
      Marker(std::make_unique<CBillboard>(PrimitiveDesc(centre, D3DXVECTOR2(100.0f, 100.0f), 0xFFFFFFFFu), 1.0, 5)),
      Centre(centre)
{
}

bool CPlanetThunderSpark::Update(double dt)
{
    if (Marker == nullptr) return false;
    // A masked task gets a step of zero, which also feeds the beam and detonation tests below.
    const double step = (UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0 ? dt : 0.0;
    Marker->Elapsed += step;
    // The result is ignored: the marker lives 1 s, but the task has to last until kPlanetEnd.
    Marker->Update(step);
    // Starts at most one beam an update, however many gaps the step crossed. The old count is the
    // new beam's index, so the first one started here has index 1.
    if (BeamsStarted < kPlanetBeams && CrossedTicks(Elapsed, step, kBeamGap) > 0) NewPlanetBeam(Centre, BeamsStarted++);
    if (CrossedMoment(Elapsed, step, kDetonation)) Detonate();
    // Past the end rather than crossing it, so that a late start cannot keep it forever.
    return Elapsed < kPlanetEnd;
}

// The two explosions differ just in their last two arguments. None of the four objects is kept, so
// the planet's end does not touch them.
void CPlanetThunderSpark::Detonate() const
{
    new CThunderBomb(Centre, 2.0f);
    new CThunderBomb(Centre, 2.0f);
    new CExplode(Centre, 24.0f, true, 0x00C85032u, 1u, false, 0.8, 6.0f, 3.0f);
    new CExplode(Centre, 24.0f, true, 0x00C85032u, 1u, false, 0.8, 4.0f, 2.0f);
    for (const char16_t* name : {u"ef146b", u"ef153", u"ef931", u"ef803"}) PlaySE(name, 100, 0.0);
}

void CPlanetThunderSpark::CollectBounds(std::vector<BoundsRect>* out)
{
    if (Marker != nullptr) CollectShrunkHead(*Marker, out);
}

}  // namespace efEffect

efEffect::CPlanetThunderSpark* NewPlanetThunderSpark(const EffectRequest& request)
{
    const D3DXVECTOR3 lookAt =
        d3dApplication != nullptr ? d3dApplication->lookAt : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // Centres the effect on the point the view looks at, not on the request's x and y; the request
    // supplies the depth, less 1.
    const D3DXVECTOR3 centre(lookAt.x, lookAt.y, request.position.z - 1.0f);
    auto* planet = new efEffect::CPlanetThunderSpark(centre, request.startTime);
    efEffect::NewPlanetBeam(centre, 0);
    // Counts the beam just made; without this, Update would start a second one at phase 0.
    planet->BeamsStarted = 1;
    for (const char16_t* name : {u"ef075", u"ef077b", u"ef940"}) PlaySE(name, 100, 0.0);
    return planet;
}
