/*
 * Implements the flying fire balls and the smoke they leave. A shot's constructor sets Start and
 * FlightTime, then calls Launch, which makes the Head or leaves it null when the time is unusable;
 * a null Head makes Update end the shot. In each update Step gives the time to advance, and Fly
 * moves the Head and drops billows at its position. The visible ball is a separate registered
 * particle with the same motion and lifetime, so the two travel together without being linked.
 * CFireShoot adds ground flames, which it owns and which can outlive the flight.
 */
#include "effects/classes/fire_shot.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/ground_flame.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"
#include "framework/scene_links.h"

namespace efEffect {
namespace {

// Shifts a launch point by one unit along z and leaves y, the height the dives are computed from,
// as it is.
D3DXVECTOR3 Lowered(const D3DXVECTOR3& p) { return {p.x, p.y, p.z - 1.0f}; }

// A dive along a direction from the start to the ground y = 0 at 20 units a second.
void DiveToGround(CFireShot& shot, const D3DXVECTOR3& direction)
{
    // The 20-unit step stands for one second of flight, so the share of it needed to reach y = 0
    // is the flight time. From (0, 10) along (1, -1), down is -14.14, the time 0.707 s and
    // Target.x 10. A level or climbing direction from above the ground gives an infinite or
    // negative time, which Launch refuses. Start must be set before the call.
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, &direction);
    const D3DXVECTOR3 end = shot.Start + v * 20.0f;
    const float down = end.y - shot.Start.y;
    shot.Target = {shot.Start.x + (0.0f - shot.Start.y) * (end.x - shot.Start.x) / down, 0.0f, end.z};
    shot.FlightTime = static_cast<double>((0.0f - shot.Start.y) / down);
}

}  // namespace

CFireShot::CFireShot(double startElapsed, float size, std::uint32_t colour)
    : CEffect(5, kUpdateOrdinary, 1, startElapsed, kRegisterNone), Size(size), Colour(colour)
{
}

CFireShot::CFireShot(float size, std::uint32_t colour) : CEffect(0.0), Size(size), Colour(colour) {}

CFireShot::~CFireShot() = default;

void CFireShot::Launch(MotionFunction motion, const std::array<float, 4>& a, const std::array<float, 4>& b,
                       bool depthTest)
{
    // Written as a negation so that NaN is refused too. Start and FlightTime have to be final
    // here, since both are handed to the head and the ball.
    if (!(FlightTime > 0.0) || !std::isfinite(FlightTime)) return;
    Head.reset(NewFireBallHead(Start, Size, Colour, FlightTime, motion, a, b, depthTest));
    PlaySE(u"ef064", 100, 0.0);
    PlaySE(u"ef063", 100, 0.0);
}

double CFireShot::Step(double dt) const
{
    return (UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0 ? dt : 0.0;
}

// Needs a non-null Head, which the callers check. The head is not registered, so its clock is
// moved here before its update. Several ticks in a long frame drop their billows at the same head
// position.
bool CFireShot::Fly(double step, bool depthTest)
{
    Head->Elapsed += step;
    if (!Head->Update(step)) return false;
    for (std::uint64_t n = CrossedTicks(Elapsed, step, 0.025); n > 0; --n) {
        CBillboard* billow = SpawnSmokeBillow(Head->Position, Colour, DrawBetween(0.7f, 0.8f) * Size, nullptr, 0.4);
        if (billow != nullptr) billow->DepthTest = depthTest;
    }
    return true;
}

bool CFireShot::Update(double dt)
{
    if (Head == nullptr) return false;
    return Fly(Step(dt), false);
}

void CFireShot::CollectBounds(std::vector<BoundsRect>* out)
{
    if (Head != nullptr) CollectShrunkHead(*Head, out);
}

CFireShoot::CFireShoot(const D3DXVECTOR3& start, std::uint32_t colour, float speed, float flightTime, float arcHeight,
                       bool groundFlames, double startElapsed, float facing, float size)
    : CFireShot(startElapsed, size, colour)
{
    // Zero stands for a default: 20 units a second, and a flight of 1 s.
    const float d = speed == 0.0f ? 20.0f : speed;
    const float t = flightTime == 0.0f ? 1.0f : flightTime;
    FlightTime = t;
    Start = Target = Lowered(start);
    // A facing of 1 gives an angle of 0 and flies toward +x, -1 gives half a turn and flies toward
    // -x. With facing -1, speed 20 and 0.5 s the target lies 10 units to the left.
    const float theta = (facing - 1.0f) * kEffectPi / 2.0f;
    Target.x += std::cos(theta) * d * t;
    Target.y += std::sin(theta) * d * t;
    // A lobbed shot comes down on the ground whatever height it was thrown from; a flat one keeps
    // its height.
    if (arcHeight > 0.0f) Target.y = 0.0f;
    Launch(AnimArc3, {Target.x, Target.y, Target.z}, {0.0f, arcHeight, 0.0f}, true);
    if (Head == nullptr) return;
    Head->LingerChannels |= LingerBit(kChannelPosition);
    if (!groundFlames) return;
    // One flame runs each way from the landing point, starting 0.1 s before the ball arrives: a
    // flight of 0.5 s gives them an Elapsed of -0.4. The max keeps flights shorter than 0.1 s from
    // starting a flame partly played.
    for (const float sign : {facing, -facing}) {
        EffectRequest request;
        request.position = Target;
        request.angle = sign;
        request.scale = 0.5f * size;
        request.param1 = 3.0f;
        auto* flame = new CGroundFlame(request, 0xC8643296u, false);
        flame->Elapsed = -std::max(0.0, static_cast<double>(t) - 0.1);
        GroundFlames.push_back(flame);
    }
}

CFireShoot::~CFireShoot()
{
    // The shot owns its flames through raw pointers: those still in the list are deleted here,
    // finished ones in Update, which also takes them off the list.
    for (CGroundFlame* flame : GroundFlames) delete flame;
}

bool CFireShoot::Update(double dt)
{
    if (Head == nullptr) return false;
    const double step = Step(dt);
    std::erase_if(GroundFlames, [step](CGroundFlame* flame) {
        // Read before the clock moves, so a flame whose delay ends in this frame gets a first
        // update of 0 instead of a full step that lay partly before its start.
        const bool started = flame->Elapsed >= 0.0;
        flame->Elapsed += step;
        if (flame->Elapsed < 0.0) return false;
        if (flame->Update(started ? step : 0.0)) return false;
        // Deleting inside the predicate works because erase_if calls it exactly once for each
        // element, and returning true removes the pointer.
        delete flame;
        return true;
    });
    // The flames were stepped above, before this test, so they go on after the landing and hold
    // the shot alive until the last one is gone.
    if (Elapsed >= FlightTime) return !GroundFlames.empty();
    if (!Fly(step, true)) return !GroundFlames.empty();
    return true;
}

void CFireShoot::CollectBounds(std::vector<BoundsRect>* out)
{
    // Head is kept after the landing, so the time has to be checked as well, or a landed ball
    // would still report bounds. Flames still waiting report none.
    if (Head != nullptr && Elapsed < FlightTime) CollectShrunkHead(*Head, out);
    for (CGroundFlame* flame : GroundFlames)
        if (flame->Elapsed >= 0.0) flame->CollectBounds(out);
}

CFireBall::CFireBall(const D3DXVECTOR3& start, std::uint32_t colour, float directionY, double startElapsed,
                     float directionX, float size)
    : CFireShot(startElapsed, size, colour)
{
    // The order matters: DiveToGround reads Start and sets Target and FlightTime, which Launch
    // then uses.
    Start = Lowered(start);
    DiveToGround(*this, D3DXVECTOR3(directionX, directionY, 0.0f));
    Launch(AnimLerp3, {Target.x, Target.y, Target.z}, {}, false);
}

CFireBreath2::CFireBreath2(const D3DXVECTOR3& start, std::uint32_t colour, float dive, double startElapsed,
                           float facing, float size)
    : CFireShot(startElapsed, size, colour)
{
    Start = Lowered(start);
    // The dive is a share of half a turn below the horizon: 0.25 gives -45 degrees, and a negative
    // facing mirrors it to 225 degrees.
    float theta = -kEffectPi * dive;
    if (facing < 0.0f) theta = kEffectPi - theta;
    DiveToGround(*this, D3DXVECTOR3(std::cos(theta), std::sin(theta), 0.0f));
    Launch(AnimLerp3, {Target.x, Target.y, Target.z}, {}, false);
}

CRotateFireBall::CRotateFireBall(const D3DXVECTOR3& centre, float phase, double startElapsed, float size)
    : CFireShot(startElapsed, size, 0xC8C85032u)
{
    FlightTime = 3.0;
    Start = Target = centre;
    const float a = kEffectTwoPi * phase;
    // The sign of the phase picks the sense of the one full turn made in 3 s: 0.25 runs from a
    // quarter turn to 1.25 turns, -0.25 from minus a quarter to -1.25. Zero counts as positive.
    const float sign = phase >= 0.0f ? 1.0f : -1.0f;
    Launch(OrbitMotion, {0.0f, a, 0.0f}, {0.0f, a + sign * kEffectTwoPi, 5.0f * size}, false);
}

void CollectShrunkHead(const CBillboard& head, std::vector<BoundsRect>* out)
{
    float rect[4];
    head.GetScreenRect(rect);
    // A rectangle of 0, 0, 100, 50 becomes 20, 10, 80, 40, so 60 percent of each side is left.
    const float w = 0.2f * (rect[2] - rect[0]);
    const float h = 0.2f * (rect[3] - rect[1]);
    out->push_back({rect[0] + w, rect[1] + h, rect[2] - w, rect[3] - h});
}

}  // namespace efEffect

CBillboard* NewFireBallHead(const D3DXVECTOR3& p, float size, std::uint32_t colour, double lifetime,
                            MotionFunction motion, const std::array<float, 4>& a, const std::array<float, 4>& b,
                            bool depthTest)
{
    const PrimitiveDesc desc(p, D3DXVECTOR2(size, size), colour);
    auto* head = new CBillboard(desc, lifetime, 5);
    head->SetChannel(kChannelPosition, motion, EaseLinear, a, b);
    auto* ball = new CBBAfter(desc, lifetime, 5);
    // If the ball cannot be registered the head is still returned, so a shot flies on and trails
    // its smoke, and callers need no null check.
    if (RegisterTexturedPrimitive(u"smoke", ball) != nullptr) {
        ball->SetChannel(kChannelPosition, motion, EaseLinear, a, b);
        SizeTo(*ball, 0.0f, 0.0f);
        Envelope(*ball, 0.1f, 1.0f);
        // An afterimage every 0.033 s that lives 0.3 s leaves about nine behind the ball at a
        // time.
        ball->AfterimageInterval = 0.033;
        ball->AfterimageLifetime = 0.3;
        ball->DepthTest = depthTest;
    }
    return head;
}

namespace {

// A "smoke" billow pushed outward by up to `reach` sizes, sinking back while it rises and grows.
CBillboard* SpawnSmokePuff(const D3DXVECTOR3& p, std::uint32_t colour, float size, const D3DXVECTOR3* velocity,
                           double lifetime, std::int32_t renderType, float reach)
{
    const float w = DrawBetween(0.4f, 0.6f) * size;
    auto* billow = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(w, w), colour), lifetime, renderType);
    if (RegisterTexturedPrimitive(u"smoke", billow) == nullptr) return nullptr;
    const float a = kEffectTwoPi * DrawBelowOne();
    const float k = reach * DrawUnit();
    const D3DXVECTOR3 push(k * std::cos(a) * size, 0.0f, k * std::sin(a) * size);
    const float m = -DrawBetween(1.3f, 1.6f);
    const float rise = (1.5f + 0.5f * DrawUnit()) * size;
    const D3DXVECTOR3 v = velocity != nullptr ? push + *velocity : push;
    const auto l = static_cast<float>(lifetime);
    const auto l2 = static_cast<float>(lifetime * lifetime);
    // Dividing by the lifetime and by its square gives the same path for any lifetime, which must
    // therefore not be zero. The pull back acts on the random push alone, so an added velocity is
    // not slowed. This is the free function Fly, not the member of CFireShot.
    Fly(*billow, v / l, {m * push.x / l2, rise / l2, m * push.z / l2});
    SizeTo(*billow, 2.4f * w, 2.4f * w);
    Envelope(*billow, 0.2f, 0.6f);
    return billow;
}

}  // namespace

CBillboard* SpawnSmokeBillow(const D3DXVECTOR3& p, std::uint32_t colour, float size, const D3DXVECTOR3* velocity,
                             double lifetime)
{
    // The wider reach, 5 sizes against 2 for a breath puff, is the main difference between the two
    // billows.
    return SpawnSmokePuff(p, colour, size, velocity, lifetime, 5, 5.0f);
}

CBillboard* SpawnBreathPuff(const D3DXVECTOR3& p, std::uint32_t colour, float size, std::int32_t renderType,
                            double lifetime)
{
    return SpawnSmokePuff(p, colour, size, nullptr, lifetime, renderType, 2.0f);
}

efEffect::CFireShoot* LaunchFireShoot(const EffectRequest& request, std::uint32_t colour, bool lobbed,
                                      bool groundFlames)
{
    const float facing = request.angle;
    // Throws eight billows in mirrored pairs at 22.5, 45, 67.5 and 90 degrees. The added 0.7 tilts
    // the fan the way the shot faces, so even the pair at 90 degrees drifts forward.
    for (int j = 1; j <= 4; ++j) {
        const float a = static_cast<float>(j) * kEffectPi / 8.0f;
        for (const float sign : {-1.0f, 1.0f}) {
            const float q = 2.0f + DrawUnit();
            const float size = DrawBetween(0.3f, 0.4f) * request.scale;
            const D3DXVECTOR3 velocity(facing * (std::cos(a) + 0.7f) * q, sign * std::sin(a) * q, 0.0f);
            if (CBillboard* billow = SpawnSmokeBillow(request.position, colour, size, &velocity, 0.4)) billow->DepthTest = false;
        }
    }
    const float h = request.param2;
    // One request value serves two uses: a param2 of 5 is a flat flight of 5 s, but when lobbed an
    // arc 5 high flown in 0.5 s.
    return new efEffect::CFireShoot(request.position, colour, request.param1, lobbed ? h / 10.0f : h, lobbed ? h : 0.0f,
                                    groundFlames, request.startTime, facing, request.scale);
}

efEffect::CFireShoot* LaunchFireShootFlash(const EffectRequest& request)
{
    SpawnShine(request.position, 0x00C86432u, 2.0f * request.scale, 0x00C83232u, 0.5, 0.0);
    return LaunchFireShoot(request, 0xC8C85032u, false, false);
}
