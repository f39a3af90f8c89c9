/*
 * Plays slash, ice and spark impacts through one shared sequence. Each public function picks
 * colours, an extra and sound groups into a plan, converts its angle and calls SpawnImpact, which
 * starts the streak first and the core, rings and delayed sounds 0.1 s later. The small, spiral
 * and ringed slashes are presets of SpawnSlashImpact, and the spark burst adds scatter on top of
 * SpawnSparkImpact. Smoke spirals, ice shards and lightning runs can also be started on their own.
 * Screen angles are turned into world directions through the camera frame.
 */
#include "effects/spawners/slash_impacts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "effects/classes/smoke.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/hit_spawners.h"

namespace {

// The spark colour also tints the "hit1" flashes and the smoke spiral, so changing it affects more
// than the streak.
struct impact_colours_t {
    std::uint32_t spark;
    std::uint32_t tube1;
    std::uint32_t tube2;
    std::uint32_t ring;
    std::uint32_t burst;
};

// A sound that is not delayed starts at once; a delayed one waits for the impact's core.
struct impact_sound_t {
    const char16_t* name;
    bool delayed;
};

enum class impact_extra_t { smoke, shards, lightning };

// The lists refer to arrays they do not own, so a plan must not outlive them. The shared slash
// groups have static lifetime, and arrays written inside a local plan last as long as that plan.
struct impact_plan_t {
    impact_colours_t colours;
    impact_extra_t extra;
    std::initializer_list<impact_sound_t> first;
    std::initializer_list<impact_sound_t> second;
    std::initializer_list<impact_sound_t> ringed;
};

const std::initializer_list<impact_sound_t> kSlashFirst = {{u"ef909", false}, {u"ef060", true}, {u"ef061", true}};
const std::initializer_list<impact_sound_t> kSlashSecond = {{u"ef933", false}, {u"ef063", true}, {u"ef064", true}};
const std::initializer_list<impact_sound_t> kSlashRinged = {{u"ef082", false}, {u"ef703", true}, {u"ef704", true}};

// The direction of a screen angle (radians) in the world, a long.
D3DXVECTOR3 ScreenDirection(float angle, float length)
{
    const D3DXMATRIX k = CameraFrame();
    const D3DXVECTOR3 screen(std::sin(angle), std::cos(angle), 0.0f);
    D3DXVECTOR3 d;
    // Transforming as a normal ignores the matrix's translation, so the camera's position cannot
    // leak into the direction.
    D3DXVec3TransformNormal(&d, &screen, &k);
    return d * length;
}

// Degrees raised above 0, mirrored by a negative mirror, in radians.
float ImpactAngle(float degrees, float mirror)
{
    // Raising comes before mirroring: 45 with a negative mirror becomes 315, about 5.5 radians. A
    // mirror of zero or more leaves the angle alone.
    if (degrees < 0.0f) degrees += 360.0f;
    if (mirror < 0.0f) degrees = 360.0f - degrees;
    return degrees * 0.0174532924f;
}

void SpawnStreakSparks(const D3DXVECTOR3& p, float s, float angle, float k, std::uint32_t colour, double delay)
{
    // With s = 2 and k = 1.4 the vector is 3 long, and each spark travels from 4.2 before the
    // point to 4.2 beyond it.
    const D3DXVECTOR3 d = ScreenDirection(angle, 1.5f * s);
    for (int i = 0; i < 3; ++i) {
        const PrimitiveDesc desc(p - d * k, D3DXVECTOR2(0.06f * s, 0.06f * s * k), colour, {0.75f, 0.0f, 1.0f, 1.0f},
                                 angle);
        // Three sparks follow the same path 0.05 s apart. The first is halfway through its 0.2 s
        // life when SpawnImpact starts the core.
        CBillboard* spark = StartParticle(u"spark_ball", new CBillboard(desc, 0.2, 5), delay + 0.05 * i);
        if (spark == nullptr) continue;
        MoveTo(*spark, p + d * k);
        SizeTo(*spark, 0.4f * s, 2.0f * s * k);
        Envelope(*spark, 0.1f, 0.7f);
    }
}

// The delay passed in already includes the 0.1 s lead of the streak. Tubes take it through Elapsed
// and flashes through StartParticle, each pair slightly staggered.
void SpawnImpactCore(const D3DXVECTOR3& p, float s, const impact_colours_t& c, double delay)
{
    for (int i = 0; i < 2; ++i)
        if (CEffectModel* tube = NewTubeEffectFlagged(p, c.tube1, 2.0f * s, c.tube2, 1.0f, 0.4))
            tube->Elapsed = -(delay + 0.07 * i);
    for (int i = 0; i < 2; ++i) {
        CBillboard* flash = StartParticle(u"hit1", new CBillboard(PrimitiveDesc(p, {0.0f, 0.0f}, c.spark), 0.2, 5),
                                          delay + 0.05 * i);
        if (flash == nullptr) continue;
        SizeTo(*flash, 1.4f * s, 1.4f * s, EaseSqrt);
        Envelope(*flash, 0.0f, 0.7f);
    }
    SpawnHitBurst(p, c.burst, 0.1f, 0.7f * s, 1.0, delay);
}

// Accepts null so that the result of NewBillboard can be passed in directly.
void Delay(CBillboard* particle, double delay)
{
    if (particle != nullptr) particle->Elapsed = -delay;
}

void SpawnImpactRings(const D3DXVECTOR3& p, float s, std::uint32_t colour, double delay)
{
    Delay(NewBillboard(u"circle_11", p, 0.4, 2.8f * s, colour, 5), delay);
    Delay(NewBillboard(u"circle_11", p, 0.4, 2.8f * s, colour, 5), delay + 0.08);
    // The larger outer ring is white for each kind of impact; only the two inner ones take the
    // plan's colour.
    Delay(NewBillboard(u"circle_04", p, 0.4, 4.0f * s, 0x64FFFFFFu, 5), delay);
}

void PlayGroup(std::initializer_list<impact_sound_t> group, double delay)
{
    for (const impact_sound_t& sound : group) PlaySE(sound.name, 100, sound.delayed ? delay : 0.0);
}

// The steps every impact shares; a NaN angle leaves out the streaks.
void SpawnImpact(const impact_plan_t& plan, const D3DXVECTOR3& p, bool secondSounds, float s, float angle, float k,
                 float extra, bool rings, double delay)
{
    // The angle is tested here, but the smoke extra also uses it. Only the spark impact passes NaN
    // on purpose, and its extra is lightning, which needs no angle.
    if (!std::isnan(angle)) SpawnStreakSparks(p, s, angle, k, plan.colours.spark, delay);
    const double later = delay + 0.1;
    SpawnImpactCore(p, s, plan.colours, later);
    // Zero or less switches the extra off. Above zero the value is the smoke spiral's radius,
    // while shards and lightning are sized by s and use it only as a switch.
    if (extra > 0.0f) {
        switch (plan.extra) {
        case impact_extra_t::smoke: SpawnSmokeSpiral(p, plan.colours.spark, s, angle, extra, later); break;
        // Shards get a base delay of 0.0, so they can appear before the core does.
        case impact_extra_t::shards: SpawnIceShardBurst(p, s, 0.0); break;
        case impact_extra_t::lightning: SpawnLightningRuns(p, s, later, 0.1); break;
        }
    }
    if (rings) SpawnImpactRings(p, s, plan.colours.ring, later);
    PlayGroup(plan.first, later);
    if (secondSounds) PlayGroup(plan.second, later);
    if (rings) PlayGroup(plan.ringed, later);
}

// A unit vector from two draws over [0, 1): elevation first.
D3DXVECTOR3 RunDirection()
{
    // Separate statements fix which draw becomes which angle.
    const float beta = kEffectTwoPi * DrawBelowOne();
    const float alpha = kEffectTwoPi * DrawBelowOne();
    return DirectionFromAngles(beta, alpha);
}

}  // namespace

void SpawnSlashImpact(const D3DXVECTOR3& p, bool secondSounds, float scale, float angleDegrees, float mirror,
                      float streakFactor, float spiralRadius, bool rings, bool blue)
{
    // The fields are in the order spark, tube1, tube2, ring, burst.
    const impact_colours_t colours = blue ? impact_colours_t{0xC86464C8u, 0x506464C8u, 0x643250C8u, 0x643250C8u, 0xC83264C8u}
                                          : impact_colours_t{0xC8DC4669u, 0x50DC4669u, 0x64C85032u, 0x64C85032u, 0xC8C86432u};
    const impact_plan_t plan{colours, impact_extra_t::smoke, kSlashFirst, kSlashSecond, kSlashRinged};
    SpawnImpact(plan, p, secondSounds, scale, ImpactAngle(angleDegrees, mirror), streakFactor, spiralRadius, rings, 0.0);
}

void SpawnIceImpact(const D3DXVECTOR3& p, bool secondSounds, float scale, float angleDegrees, float mirror,
                    float streakFactor, float shardScale, bool rings)
{
    const impact_plan_t plan{{0xC85046F0u, 0x506464C8u, 0x643232C8u, 0x643232C8u, 0xC85A5AE6u},
                             impact_extra_t::shards,
                             {{u"ef909", false}, {u"ef376", false}},
                             {{u"ef933", false}, {u"ef095", true}},
                             {{u"ef082", false}, {u"ef703", true}, {u"ef806", true}}};
    SpawnImpact(plan, p, secondSounds, scale, ImpactAngle(angleDegrees, mirror), streakFactor, shardScale, rings, 0.0);
}

void SpawnSparkImpact(const D3DXVECTOR3& p, bool secondSounds, float scale, float angleDegrees, float mirror,
                      float streakFactor, float lightning, bool rings, std::int32_t colourSet, double delay)
{
    // Only 3 selects the green set; any other value, such as the 4 from SpawnSparkImpactBurst,
    // takes the golden one.
    const impact_colours_t colours = colourSet == 3
                                         ? impact_colours_t{0xC832D732u, 0x506464C8u, 0x6432C832u, 0x6432C832u, 0xC864FA14u}
                                         : impact_colours_t{0xC8A0A032u, 0x506464C8u, 0x64969632u, 0x64969632u, 0xC8FFD700u};
    const impact_plan_t plan{colours, impact_extra_t::lightning, kSlashFirst, kSlashSecond, kSlashRinged};
    // The marker must be recognised before conversion, since ImpactAngle would turn it into an
    // ordinary number. NaN then carries the meaning "no streak" into SpawnImpact.
    const float angle = angleDegrees == kNoStreakAngle ? std::nanf("") : ImpactAngle(angleDegrees, mirror);
    SpawnImpact(plan, p, secondSounds, scale, angle, streakFactor, lightning, rings, delay);
}

void SpawnSlashImpactSmall(const D3DXVECTOR3& p, float scale, float angleDegrees, float mirror)
{
    // A radius of 0 suppresses the smoke spiral.
    SpawnSlashImpact(p, false, scale, angleDegrees, mirror, 1.0f, 0.0f, false, false);
}

void SpawnSlashImpactSpiral(const D3DXVECTOR3& p, float scale, float angleDegrees, float mirror)
{
    // Lengthens the streak by 1.4 and adds a spiral whose radius grows with the scale, as well as
    // the second sound group.
    SpawnSlashImpact(p, true, scale, angleDegrees, mirror, 1.4f, 1.5f * scale, false, false);
}

void SpawnSlashImpactRinged(const D3DXVECTOR3& p, float scale, float angleDegrees, float mirror)
{
    SpawnSlashImpact(p, true, scale, angleDegrees, mirror, 3.0f, 2.0f * scale, true, false);
}

void SpawnSparkImpactBurst(const D3DXVECTOR3& p, float scale)
{
    // With no streak angle, the mirror and the streak factor have no effect here.
    SpawnSparkImpact(p, true, scale, kNoStreakAngle, kNoStreakAngle, 3.0f, 2.0f * scale, true, 4, 0.0);
    for (int i = 0; i < 2; ++i) {
        SpawnBallScatter(p, 0xC8C86432u, 0.6f * scale);
        SpawnRingFlash(p, 0xF0C83232u, 0.6f * scale, 2, 1.4f, 0.0);
        SpawnHitStreaks(p, 0xF0C83232u, 0.72f * scale, 12, 1.0f, 0.8, 0.0);
    }
    for (const char16_t* name : {u"sb005", u"sb002", u"sb006"}) PlaySE(name, 100, 0.0);
}

void SpawnSmokeSpiral(const D3DXVECTOR3& p, std::uint32_t colour, float scale, float angleRadians, float radius,
                      double baseDelay)
{
    // The spiral's turning direction depends on whether the slash points down or up in the world.
    // Only the sign of y matters, so the length just has to be positive.
    const float sense = ScreenDirection(angleRadians, 1.5f * scale).y < 0.0f ? 1.0f : -1.0f;
    const D3DXMATRIX v = EffectViewFrame();
    for (int i = 0; i < 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        for (int j = 0; j < 4; ++j) {
            // Four arms a quarter turn apart each wind through nearly half a turn. At i = 20, t is
            // 0.5: the puff sits at half the radius, a quarter turn on, and starts 0.25 s after
            // the base delay.
            const float b = sense * t * kEffectPi + static_cast<float>(j) * kEffectPi / 2.0f;
            const D3DXVECTOR3 arm(std::sin(b), std::cos(b), 0.0f);
            D3DXVECTOR3 out;
            D3DXVec3TransformNormal(&out, &arm, &v);
            CBillboard* puff = SpawnSpreadSmoke(p + out * t * radius, colour, 0.3, 0.3f * scale, false, 0.0, 5.0f, 5);
            if (puff != nullptr) puff->Elapsed = -(baseDelay + 0.5 * t);
        }
    }
}

void SpawnIceShardBurst(const D3DXVECTOR3& p, float scale, double baseDelay)
{
    for (int i = 0; i < 12; ++i) {
        const float size = DrawBetween(0.15f, 0.3f) * scale;
        const double lifetime = 0.4 + 0.1 * Random01();
        const float rotation = DrawBetween(0.0f, kEffectTwoPi);
        const PrimitiveDesc desc(p, D3DXVECTOR2(size, size), 0xC86464C8u, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
        CBillboard* shard = StartParticle(u"ice_01", new CBillboard(desc, lifetime, 5));
        // Direction and reach are drawn before the null check, so a failed shard still uses them
        // up; the random wait is drawn only for shards that started.
        const float beta = kEffectTwoPi * DrawBelowOne();
        const float k = DrawBetween(1.4f, 2.1f);
        if (shard == nullptr) continue;
        // Shards fly out in the world's xy plane to between 1.4 and 2.1 times the scale.
        MoveTo(*shard, p + D3DXVECTOR3(scale * std::sin(beta), scale * std::cos(beta), 0.0f) * k, EaseSqrt);
        Envelope(*shard, 0.1f, 0.7f);
        shard->Elapsed = -(baseDelay + 0.2 * Random01());
    }
}

void SpawnLightningRuns(const D3DXVECTOR3& p, float scale, double t1, double t2)
{
    // The runs lead t1 by t2: with t1 = 0.6 and t2 = 0.1 they wait 0.5 s. Clamping at zero
    // prevents a negative wait, which could start a run partway through its life.
    const double wait = std::max(0.0, t1 - t2);
    for (int i = 0; i < 30; ++i) {
        const double lifetime = DrawBetween(0.15f, 0.25f);
        const float jitter = DrawBetween(0.1f, 0.2f) * scale;
        const float thickness = DrawBetween(0.04f, 0.08f) * scale;
        const D3DXVECTOR3 end = p + RunDirection() * (2.0f * scale);
        const D3DXVECTOR3 bendDirection = RunDirection();
        // For scale 1.2 the bend is pushed between 0.3 and 0.4 away from the midpoint, in a
        // direction unrelated to the run's own.
        const float k = scale / 3.0f - DrawUnit() * scale / 12.0f;
        const D3DXVECTOR3 bend = (p + end) * 0.5f + bendDirection * k;
        CLightningRun* run = NewLightningRun(u"thunder_04", p, 0.5f, bend, end, thickness, jitter, 15, lifetime);
        run->DepthTest = false;
        // A further wait of up to 0.3 s per run makes the thirty bolts flicker in turn instead of
        // striking together.
        run->Elapsed = -(0.3 * Random01() + wait);
    }
}
