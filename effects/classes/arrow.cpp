/*
 * Flies an arrow from start to end, owning its beam and glow instead of leaving them to the task
 * table. Update works in a fixed order: launch sounds, the hit once the flight time is reached,
 * the beam's own update, the end tests, then new beam points and Aim, which sets the World matrix
 * that Draw uses. HitDone and BeamDone latch what must happen once. The functions after the class
 * fire charged arrows with a muzzle flash, and throw the glow burst that stronger impacts use.
 */
#include "effects/classes/arrow.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/explode.h"
#include "effects/classes/flight.h"
#include "effects/classes/sakura.h"
#include "effects/classes/slash.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/screen_effects.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/arrow_trail.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {
namespace {

constexpr double kBeamPointSpacing = 0.03;
constexpr double kAfterFlight = 0.2;
constexpr std::uint32_t kSparkBlue = 0xC86464C8u;

std::uint32_t Pick(bool blue, std::uint32_t normal, std::uint32_t blueColour) { return blue ? blueColour : normal; }

}  // namespace

CBillboard* NewBeamFlare(std::u16string_view texture, const D3DXVECTOR3& at, float size, std::uint32_t colour,
                         double lifetime)
{
    auto* flare = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(size, size), colour), lifetime, 5);
    LoadEffectTexture(flare->Texture, texture);
    Envelope(*flare, 0.1f, 0.8f);
    flare->DepthTest = false;
    return flare;
}

// Either a beam or a charge moves the effect to layer 5. Mesh, Glow and Beam stay null when the
// colour, power or beam width does not call for them, so later code tests each before use.
CArrow::CArrow(const D3DXVECTOR3& start, const D3DXVECTOR3& apex, const D3DXVECTOR3& end, float size, float beamWidth,
               float trailSize, std::int32_t power, std::int32_t impact, bool blue, double flightTime)
    : CEffect(beamWidth > 0.0f || power >= 1 ? 5 : 0, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      FlightTime(flightTime),
      Start(start),
      Apex(apex),
      End(end),
      Size(size),
      BeamWidth(beamWidth),
      TrailSize(trailSize),
      Blue(blue),
      Power(power),
      Impact(impact)
{
    D3DXMatrixIdentity(&World);
    if (!blue) {
        LoadEffectMesh(Mesh, u"arrow01", u"arrow");
        if (power >= 1) {
            // Glow is built for charged arrows that are not blue. It is not updated here; Draw
            // places it with the arrow's World matrix.
            Glow = std::make_unique<CBillboard>(PrimitiveDesc(start, D3DXVECTOR2(1.5f * size, 1.5f * size), kSparkBlue),
                                                flightTime, 5);
            LoadEffectTexture(Glow->Texture, u"ball_02");
        }
    }
    // Written as a negated comparison so that a NaN width also means no beam.
    if (!(beamWidth > 0.0f)) return;
    const std::uint32_t flareColour = Pick(blue, 0xFF969632u, 0xFF6464C8u);
    Beam = std::make_unique<CEffectBeam>(0x96FFFFFFu, false, 0.2, beamWidth, -20.0f);
    Beam->Flags |= kTaskKeepAfterFinish;
    LoadEffectTexture(Beam->Texture, blue ? u"beam_00" : u"beam_02");
    // Picks a quarter of the texture's width: the first for blue, the last otherwise.
    Beam->U0 = blue ? 0.0f : 0.75f;
    Beam->U1 = blue ? 0.25f : 1.0f;
    Beam->DepthTest = false;
    // The arrow updates, draws and deletes the beam itself, so the beam must leave the task table;
    // otherwise it would be run twice and have two owners.
    Beam->UnregisterTask();
    // The flares live half as long again as the flight, so they do not run out before the arrow
    // arrives.
    for (const char16_t* texture : {u"shine_00", u"ball_02"})
        Beam->AddChild(NewBeamFlare(texture, start, 4.0f * beamWidth, flareColour, 1.5 * flightTime));
}

CArrow::~CArrow()
{
    Glow.reset();
    Beam.reset();
    // Mesh is a plain pointer to a counted object, so its reference has to be given back by hand,
    // unlike the two smart pointers.
    ReleaseD3DObjectRef(Mesh);
}

D3DXVECTOR3 CArrow::PathPoint(float t, bool lookAhead) const { return FlightPathPoint(Start, Apex, End, t, lookAhead); }

float CArrow::FlightFraction(double seconds) const
{
    // A flight of no time is over at once.
    if (!(FlightTime > 0.0)) return 1.0f;
    return static_cast<float>(std::min(seconds / FlightTime, 1.0));
}

// Charge levels add up: level 3 plays the sounds of levels 1 and 2 as well. An uncharged arrow has
// its own pair, the first of which needs an impact.
void CArrow::PlayLaunchSounds() const
{
    if (Power == 0) {
        if (Impact != 0) PlaySE(u"ef044", 100, 0.0);
        PlaySE(u"ef037", 100, 0.0);
        return;
    }
    PlaySE(u"ef933", 100, 0.0);
    PlaySE(u"ef037", 100, 0.0);
    if (Power >= 2) {
        PlaySE(u"ef044", 100, 0.0);
        PlaySE(u"ef048", 100, 0.0);
    }
    if (Power >= 3) {
        PlaySE(u"ef082", 100, 0.0);
        PlaySE(u"ef703", 100, 0.0);
        PlaySE(u"ef931", 100, 0.0);
    }
}

// Impact strengths are cumulative, so 3 also sets off everything of 1 and 2. The maple burst
// depends on its flag alone and comes even with an impact of 0.
void CArrow::SetOffImpact() const
{
    const float s = Size;
    if (Impact >= 1) {
        SpawnImpactFlash(End, Pick(Blue, 0xDCC85032u, 0xDC3232C8u), 4.0f * s, 0.0);
        SpawnBallStreaks(End, Pick(Blue, 0x8CC86432u, 0x8C6464C8u), 0.15f, 4.4f * s, 8, 0.6, 0.0);
        SpawnHitStreaks(End, Pick(Blue, 0xF0C85032u, 0xF03232C8u), 4.8f * s, 12, 0.5f, 0.8, 0.0);
        SpawnRingPulse(End, 0x506464C8u, 4.0f * s, 0.0);
        PlaySE(u"sb023", 100, 0.0);
    }
    if (Impact >= 2) {
        SpawnArrowBurst(End, Pick(Blue, 0xC8C86432u, 0xC86464C8u), 4.0f * s);
        new CExplode(End + D3DXVECTOR3(0.0f, s, 0.0f), 0.0f, false, Pick(Blue, 0xC8C85032u, 0xDC3232C8u), 1, true, 0.1,
                     2.5f * s, 0.0f);
        NewRingBillboard(u"circle_04", End, 0.6, 15.0f * s, 0xC86464C8u, 5);
        PlaySE(u"ef060", 100, 0.0);
    }
    if (Impact >= 3) {
        new CRotateHit(End, Pick(Blue, 0xC8FF6446u, 0xC887CDEBu), 0.3, 7.0f * s);
        PlaySE(u"ef803", 100, 0.0);
    }
    if (MapleImpact) SpawnMapleBurst(End, 5.0f * s);
}

void CArrow::AddBeamPoints(double dt)
{
    // Points are laid from the start of the frame, so a long frame leaves a spaced trail and not
    // one jump: a frame that crosses three steps places them at 0, 0.03 and 0.06 s after its
    // start.
    const double before = Elapsed - dt;
    const std::uint64_t points = CrossedTicks(Elapsed, dt, kBeamPointSpacing);
    const trail_colour_t colour = Blue ? trail_colour_t{50.0f / 255.0f, 50.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f}
                                       : trail_colour_t{200.0f / 255.0f, 80.0f / 255.0f, 50.0f / 255.0f, 200.0f / 255.0f};
    for (std::uint64_t i = 0; i < points; ++i) {
        const double tau = before + kBeamPointSpacing * static_cast<double>(i);
        const float t = FlightFraction(tau);
        const D3DXVECTOR3 p = PathPoint(t);
        Beam->AddPoint(p);
        // Past the flight's end points still go to the beam, held at the end position, but streaks
        // stop one step early so that none spray from the resting arrow.
        if (!(TrailSize > 0.0f) || !(tau + kBeamPointSpacing < FlightTime)) continue;
        const D3DXVECTOR3 d = FlightDirection(Start, Apex, End, t);
        for (int k = 0; k < 3; ++k) SpawnArrowTrail(p, d, 2.0f * BeamWidth, TrailSize, colour);
        if (Power >= 3) SpawnArrowTrailCore(p, d, TrailSize, {colour[0], colour[1], colour[2], 0.0f});
    }
}

D3DXVECTOR3 CArrow::Aim(float t)
{
    const D3DXVECTOR3 p = PathPoint(t);
    if (Beam != nullptr) Beam->MoveHead(p);
    const D3DXVECTOR3 d = FlightDirection(Start, Apex, End, t);
    // The truncation makes the spin a whole number of half turns: a flight of 0.5 s gives 32 of
    // them, or 16 full turns, by the time t reaches 1.
    const D3DXQUATERNION turn = FlightTurn(static_cast<float>(std::trunc(64.0 * FlightTime) * 3.141592653589793 * t), d);
    // The first factor shrinks in a straight line from 3 at the start to 0.6 at the end.
    World = FlightWorld(3.0f * (1.0f - 0.8f * t), Size, turn, p);
    return d;
}

// Returning false ends the arrow. The hit is handled before either end test, so a single long
// frame that passes both the flight and the time after it still sets off the impact.
bool CArrow::Update(double dt)
{
    const double t = Elapsed;
    if (CrossedMoment(t, dt, 0.01)) PlayLaunchSounds();
    if (t >= FlightTime && !HitDone) {
        HitDone = true;
        // Charged arrows set off no impact here, whatever Impact holds.
        if (Power == 0) SetOffImpact();
    }
    if (Beam != nullptr && !BeamDone) {
        // Outside the task table nothing else advances the beam's clock, so it is moved on by hand
        // before the beam's update.
        Beam->Elapsed += dt;
        BeamDone = !Beam->Update(dt);
    }
    if (Beam != nullptr && BeamDone) return false;
    // Upper limit for arrows with and without a beam: a flight of 0.5 s ends at 0.7 s at the
    // latest.
    if (!(t < FlightTime + kAfterFlight)) return false;
    if (Beam != nullptr) AddBeamPoints(dt);
    const D3DXVECTOR3 d = Aim(FlightFraction(t));
    // At most once a frame, however many steps a long frame crossed.
    if (Power >= 1 && CrossedTicks(t, dt, 0.02) > 0) SpawnFlightSparks(World, d, Size);
    return true;
}

bool CArrow::Draw()
{
    // A finished beam is no longer drawn, matching Update, which stops running it.
    if (Beam != nullptr && !BeamDone) Beam->Draw();
    if (Mesh != nullptr) DrawMeshWithWorld(*Mesh, World);
    if (Glow != nullptr) DrawHeldPicture(*Glow, World);
    return true;
}

}  // namespace efEffect

namespace {

// Beam and trail are multiplied by the arrow's size, while flash and ring are used as they stand,
// so the muzzle picture depends on the level alone.
struct arrow_level_t {
    float beam;
    float trail;
    float flash;
    float ring;
};

// Level must be 1 to 3, since it indexes the table directly. It is passed on as the arrow's power
// with an impact of 0, and the apex is simply the midpoint of start and end.
void SpawnArrowShot(std::int32_t level, const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, bool blue,
                    double flightTime)
{
    static constexpr arrow_level_t kLevels[3] = {{0.7f, 0.0f, 4.0f, 10.0f}, {0.7f, 4.0f, 6.0f, 15.0f}, {2.1f, 6.0f, 8.0f, 20.0f}};
    const arrow_level_t& l = kLevels[level - 1];
    new efEffect::CArrow(start, (start + end) * 0.5f, end, size, l.beam * size, l.trail * size, level, 0, blue, flightTime);
    const std::uint32_t muzzle = blue ? 0x646464C8u : 0x64C86432u;
    for (int k = 0; k < 4; ++k) {
        const PrimitiveDesc desc(start, D3DXVECTOR2(0.0f, 0.0f), muzzle, {0.0f, 0.0f, 1.0f, 1.0f}, kEffectTwoPi * DrawUnit());
        CBillboard* flash = StartParticle(u"hit1", new CBillboard(desc, 0.2, 5));
        // Null means the flash could not be started; the others are still tried.
        if (flash == nullptr) continue;
        SizeTo(*flash, l.flash, l.flash, EaseSqrt);
        Envelope(*flash, 0.0f, 0.7f);
    }
    D3DXVECTOR3 d;
    const D3DXVECTOR3 path = end - start;
    D3DXVec3Normalize(&d, &path);
    NewPrimitive(u"circle_11", start, 0.4, l.ring, muzzle, &d);
    // The negative clock holds this copy 0.08 s behind the identical ring before it, giving a
    // double pulse.
    if (CPrimitive* late = NewPrimitive(u"circle_11", start, 0.4, l.ring, muzzle, &d)) late->Elapsed = -0.08;
    NewPrimitive(u"circle_04", start, 0.4, 2.0f * l.ring, 0x64FFFFFFu, &d);
}

}  // namespace

void SpawnArrowShot1(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, bool blue, double flightTime)
{
    SpawnArrowShot(1, start, end, size, blue, flightTime);
}

void SpawnArrowShot2(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, bool blue, double flightTime)
{
    SpawnArrowShot(2, start, end, size, blue, flightTime);
}

void SpawnArrowShot3(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float size, bool blue, double flightTime)
{
    SpawnArrowShot(3, start, end, size, blue, flightTime);
}

void SpawnArrowBurst(const D3DXVECTOR3& point, std::uint32_t colour, float size)
{
    for (int i = 0; i < 24; ++i) {
        const double lifetime = DrawBetween(0.3f, 0.5f);
        const float w = DrawBetween(0.3f, 0.7f) * 0.7f;
        // Gives an alpha of 128 to 254, so no ball starts out less than about half opaque.
        const std::uint32_t alpha = 128u + NextRandom() % 127u;
        auto* ball = StartParticle(u"ball_03", new CBillboard(PrimitiveDesc(point, D3DXVECTOR2(w, w), WithAlpha(colour, alpha)), lifetime, 5));
        if (ball == nullptr) continue;
        const float k = DrawBetween(0.6f, 1.2f) * size;
        const float a = kEffectTwoPi * DrawBelowOne();
        const float b = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 d = DirectionFromAngles(a, b);
        // The absolute value folds downward directions up, so no ball heads below the point.
        // Height gets a factor of 3 and the sides 0.6: with k = 10, a full component carries a
        // ball 30 up but 6 sideways.
        MoveTo(*ball, D3DXVECTOR3(point.x + 0.6f * k * d.x, point.y + std::fabs(3.0f * k * d.y), point.z + 0.6f * k * d.z),
               EaseSqrt);
        Envelope(*ball, 0.2f, 0.8f);
    }
    float rgba[4];
    ColorToFloats(colour, rgba);
    NewAutoLight(point, rgba, 3.0f * size, static_cast<double>(0.05f), static_cast<double>(0.3f), static_cast<double>(0.2f));
}
