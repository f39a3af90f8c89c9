/*
 * Runs two fire attacks whose visible parts are mostly smoke spawned along a moving point.
 * SpawnFireBreath fans out CFireBreath tasks, which compute their point from the elapsed time and
 * need no further care from the caller. LaunchFireBurst makes a CFireBurst and gives it a Head;
 * the burst steps that ball itself, swaps it for eight Fragments when its flight ends, and is over
 * when the last of them is gone. Head and Fragments are never both filled after an update, and
 * that state alone tells which phase the burst is in.
 */
#include "effects/classes/fire_breath.h"

#include <cmath>

#include "base/random.h"
#include "effects/classes/fire_shot.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "framework/scene_links.h"

namespace efEffect {
namespace {

void PlayFireLaunch()
{
    PlaySE(u"ef064", 100, 0.0);
    PlaySE(u"ef063", 100, 0.0);
}

// Sets the actor flag for an actor's burst and clears it on every way out of the update.
struct actor_flag_scope_t {
    explicit actor_flag_scope_t(bool on)
    {
        if (on) ActorEffectFlag = true;
    }
    // Clears the flag even if the constructor did not set it; an earlier value is not restored.
    // Copying is deleted because a copy's destructor would clear the flag too early.
    ~actor_flag_scope_t() { ActorEffectFlag = false; }
    actor_flag_scope_t(const actor_flag_scope_t&) = delete;
    actor_flag_scope_t& operator=(const actor_flag_scope_t&) = delete;
};

}  // namespace

CFireBreath::CFireBreath(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float size, std::uint32_t colour,
                         double startElapsed)
    : CEffect(startElapsed), Start(start), Target(target), Size(size), Colour(colour)
{
    // The sweep covers 100 units a second, so a line of 50 units takes 0.5 s. A target equal to
    // the start gives 0, which Update rejects before dividing by it.
    const D3DXVECTOR3 line = target - start;
    FlightTime = static_cast<double>(D3DXVec3Length(&line) / 100.0f);
}

bool CFireBreath::Update(double dt)
{
    if (!UsableSeconds(FlightTime)) return false;
    const std::uint64_t ticks = CrossedTicks(Elapsed, dt, 0.01);
    for (std::uint64_t i = 0; i < ticks; ++i) {
        // Elapsed already includes dt, so the count starts from the beginning of the frame and
        // spreads the puffs along the part swept in it instead of piling them on one point. With a
        // flight of 0.5 s, Elapsed 0.25 and dt 0.05, the first puff lies at 0.20 / 0.5 = 0.4 of
        // the line and the fifth at 0.48.
        const auto f = static_cast<float>(((Elapsed - dt) + 0.01 * static_cast<double>(i)) / FlightTime);
        const D3DXVECTOR3 p = Start + (Target - Start) * f;
        const float k = DrawBetween(0.7f, 0.8f) * Size;
        // The puff size grows from a fifth of k at the start to all of k at the target.
        SpawnBreathPuff(p, Colour, (0.8f * f + 0.2f) * k, 3, 0.4);
    }
    return Elapsed < FlightTime;
}

// Head is left empty; whoever makes the burst must set it before the first update, or Advance
// finds neither ball nor fragments and ends.
CFireBurst::CFireBurst(const D3DXVECTOR3& start, float size, std::uint32_t colour, double startElapsed)
    : CEffect(5, kUpdateOrdinary, 1, startElapsed, kRegisterNone), Start(start), Size(size), Colour(colour)
{
}

bool CFireBurst::Update(double dt)
{
    // A mask that is not met gives a step of 0, which holds the balls in place without ending the
    // burst.
    const double step = (UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0 ? dt : 0.0;
    const actor_flag_scope_t actor((UpdateMask & kUpdateActor) != 0);
    return Advance(step);
}

bool CFireBurst::Advance(double step)
{
    if (Head != nullptr) {
        // The balls are not registered, so nothing else moves their clocks; Elapsed has to be
        // advanced before Update is called.
        Head->Elapsed += step;
        // Burst fills Fragments and empties Head, so the Trail call below already smokes from the
        // new fragments in the same frame.
        if (!Head->Update(step)) Burst();
    } else {
        std::erase_if(Fragments, [step](const std::unique_ptr<CBillboard>& fragment) {
            fragment->Elapsed += step;
            return !fragment->Update(step);
        });
        if (Fragments.empty()) return false;
    }
    Trail(step);
    return true;
}

void CFireBurst::Burst()
{
    const D3DXVECTOR3 q = Head->Position;
    NewTubeEffectFlagged(q, 0x8CFFFFFFu, 6.0f * Size, Colour, 1.0f, 0.7);
    // Half of the time the star is turned by 22.5 degrees; its arms are always 45 degrees apart.
    // Each fragment covers 30 units in 1.5 s, which is 20 units a second.
    const float offset = RandomInt({0, 2147483647}) % 2 == 0 ? kEffectPi / 8.0f : 0.0f;
    for (int i = 0; i < 8; ++i) {
        const float angle = offset + static_cast<float>(i) * kEffectPi / 4.0f;
        Fragments.emplace_back(NewFireBurstBall(q, Colour, angle, 30.0f, 1.5, 0.3f * Size));
    }
    PlaySE(u"ef060", 100, 0.0);
    PlaySE(u"ef061", 100, 0.0);
    PlayFireLaunch();
    // Head goes last, because the fragments start from its position, and its absence switches
    // Advance, Trail and CollectBounds to the fragments.
    Head.reset();
}

void CFireBurst::Trail(double step)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, step, 0.025); n > 0; --n) {
        if (Head != nullptr) {
            if (CBillboard* billow = SpawnSmokeBillow(Head->Position, Colour, DrawBetween(0.7f, 0.8f) * Size, nullptr, 0.4))
                billow->DepthTest = false;
            continue;
        }
        for (const auto& fragment : Fragments)
            if (CBillboard* billow = SpawnSmokeBillow(fragment->Position, Colour, DrawBetween(0.7f, 0.8f) * Size, nullptr, 0.4))
                billow->DepthTest = false;
    }
}

void CFireBurst::CollectBounds(std::vector<BoundsRect>* out)
{
    if (Head != nullptr) CollectShrunkHead(*Head, out);
    for (const auto& fragment : Fragments) CollectShrunkHead(*fragment, out);
}

}  // namespace efEffect

std::uint32_t FireBreathColour(std::int32_t element)
{
    switch (element) {
    case 2: return 0xC86464C8u;
    case 3: return 0xA064FA14u;
    case 4: return 0xC8969632u;
    case 5: return 0xC8643296u;
    case 6: return 0xC8C86432u;
    default: return 0xC8C85032u;
    }
}

std::uint32_t FireBreathTaskCount(double duration)
{
    const double count = duration / 0.2;
    // The negated test also catches NaN, besides short and negative durations. The cap is compared
    // as a double before the cast, since converting a value too large for the integer is
    // undefined. A duration of 1.1 gives 5 tasks, 100 gives 64.
    if (!(count >= 1.0)) return 1;
    return count >= static_cast<double>(kMaxBreathTasks) ? kMaxBreathTasks : static_cast<std::uint32_t>(count);
}

void SpawnFireBreath(const D3DXVECTOR3& origin, const D3DXVECTOR3& target, float size, std::int32_t element,
                     double duration)
{
    const std::uint32_t colour = FireBreathColour(element);
    const D3DXVECTOR3 v = target - origin;
    const std::uint32_t count = FireBreathTaskCount(duration);
    for (int j = 0; j < 5; ++j) {
        D3DXMATRIX turn;
        // The jets lie at -36, -18, 0, 18 and 36 degrees about the y axis. The turn keeps height
        // and length, so all five have the same flight time.
        D3DXMatrixRotationY(&turn, static_cast<float>(j - 2) * 0.314159274f);
        D3DXVECTOR3 w;
        D3DXVec3TransformNormal(&w, &v, &turn);
        // Tasks of one jet follow each other by 0.2 s through their negative start time; at the
        // cap this makes 5 * 64 = 320 tasks.
        for (std::uint32_t i = 0; i < count; ++i)
            new efEffect::CFireBreath(origin, origin + w, size, colour, -0.2 * static_cast<double>(i));
    }
    efEffect::PlayFireLaunch();
}

CBillboard* NewFireBurstBall(const D3DXVECTOR3& p, std::uint32_t colour, float angle, float distance, double lifetime,
                             float size)
{
    const D3DXVECTOR3 end = p + D3DXVECTOR3(std::cos(angle), std::sin(angle), 0.0f) * distance;
    return NewFireBallHead(p, size, colour, lifetime, AnimLerp3, {end.x, end.y, end.z}, {}, false);
}

efEffect::CFireBurst* LaunchFireBurst(const EffectRequest& request, std::uint32_t colour)
{
    // The flag stays up while the burst and its ball are made and must come down before the
    // return, or effects made later would find it set.
    ActorEffectFlag = request.param2 != 0.0f;
    const D3DXVECTOR3 start(request.position.x, request.position.y, request.position.z - 1.0f);
    auto* burst = new efEffect::CFireBurst(start, request.scale, colour, request.startTime);
    float angle = -kEffectPi * request.param1;
    // Mirrors the dive left to right: a param1 of 0.25 gives -45 degrees, and with a negative
    // facing value 225 degrees, equally steep toward -x.
    if (request.angle < 0.0f) angle = kEffectPi - angle;
    burst->Angle = angle;
    const float y = request.position.y;
    const float across = y * std::fabs(std::cos(angle) / std::sin(angle));
    const float down = y * std::sin(angle);
    const float distance = std::sqrt(across * across + down * down);
    const double lifetime = std::fabs(static_cast<double>(y) / 18.0);
    // A param1 of 0 makes the sine 0 and the distance infinite or NaN; the test then leaves Head
    // empty. A height of 0 fails through its lifetime of 0, while a height of 9 gives 0.5 s.
    if (std::isfinite(distance) && UsableSeconds(lifetime)) {
        burst->Head.reset(NewFireBurstBall(start, colour, angle, distance, lifetime, request.scale));
        efEffect::PlayFireLaunch();
    }
    ActorEffectFlag = false;
    return burst;
}
