/*
 * Creates the basic hit pictures: shines, sprayed balls, streaks, rings, discs and blood. The
 * public functions mostly choose textures, proportions and timing, while local helpers create the
 * particles and loop over them. A helper returns null when a particle cannot be started, and the
 * loops then skip just that one. Growth, movement and fading are set after the start, and a wait
 * is either passed to the start or written as a negative Elapsed. Streaks are first created with a
 * neutral upright orientation and turned to their flight at the end.
 */
#include "effects/spawners/hit_spawners.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"

namespace {

// Render type of the glows, streaks and rings here; blood uses 2, and the ground ring takes its
// type from the caller.
constexpr std::int32_t kGlowType = 5;

PrimitiveDesc Desc(const D3DXVECTOR3& p, float width, float height, std::uint32_t colour, float rotation = 0.0f)
{
    return PrimitiveDesc(p, D3DXVECTOR2(width, height), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
}

// Returns null when the particle cannot be started, so callers test it before adding any motion.
CBillboard* Glow(std::u16string_view texture, const PrimitiveDesc& desc, double lifetime, double delay = 0.0)
{
    return StartParticle(texture, new CBillboard(desc, lifetime, kGlowType), delay);
}

CPrimitive* Streak(std::u16string_view texture, const PrimitiveDesc& desc, double lifetime)
{
    // The orientation given here is only a placeholder, which AlongFlight replaces. No delay is
    // passed either, so a caller that leaves out AlongFlight gets a streak that starts at once.
    return StartParticle(texture, new CPrimitive(desc, kGlowType, kOrientSpin, kWorldUp, lifetime));
}

// After registration a streak lies along its flight and turns its face to the camera.
void AlongFlight(CPrimitive& streak, const D3DXVECTOR3& direction, double delay)
{
    streak.Elapsed = -delay;
    streak.OrientMode = kOrientTurnTowards;
    streak.FaceCamera = true;
    streak.Orientation = direction;
}

// The balls of a spray: they shoot out and up along a random direction and fall.
void SprayBalls(const D3DXVECTOR3& p, std::uint32_t colour, float size, float smallest, double delay)
{
    for (int i = 0; i < 16; ++i) {
        const double lifetime = 0.35 + 0.15000000000000002 * Random01();
        // Ball widths are absolute and do not grow with size; only the throw does.
        // SpawnBallScatter scales both.
        const float w = DrawBetween(smallest, 0.5f);
        CBillboard* ball = Glow(u"ball_03", Desc(p, w, w, colour), lifetime, delay);
        if (ball == nullptr) continue;
        const float k = DrawBetween(0.6f, 1.2f) * size;
        const D3DXVECTOR3 direction = RandomDirection();
        // The lift of 1.8 times size is added to the random direction, so most balls rise first.
        // The pull of 20 is the same for every size, so larger sprays travel further before
        // falling.
        Fly(*ball, direction * (2.5f * k) + D3DXVECTOR3(0.0f, 1.8f * size, 0.0f), {0.0f, -20.0f, 0.0f}, EaseSqrt);
        Envelope(*ball, 0.2f, 0.8f);
    }
}

// Radial streaks of "hit2" that fly inward along a plane of the flight direction.
template <class Direction>
void RadialStreaks(const D3DXVECTOR3& p, std::uint32_t colour, float size, int count, float widthFactor,
                   double duration, double delay, Direction flight)
{
    for (int i = 0; i < count; ++i) {
        // One angle both rotates the quad and is given to flight, which keeps the picture lined up
        // with its path.
        const float a = kEffectTwoPi * DrawUnit();
        const float r = DrawBetween(0.8f, 1.2f) * size;
        // The quad starts with no height and lives 0.35 of the duration: 0.28 s for a duration of
        // 0.8.
        CPrimitive* streak = Streak(u"hit2", Desc(p, 0.21f * r * widthFactor, 0.0f, colour, a), 0.35 * duration);
        if (streak == nullptr) continue;
        // Width shrinks to a third while the length grows from 0 to r.
        SizeTo(*streak, 0.07f * r * widthFactor, r);
        const float g = DrawBetween(1.2f, 1.8f) * size;
        const D3DXVECTOR3 u = flight(a);
        // The target lies 1.2 to 1.8 sizes from p on the side opposite to u, while AlongFlight
        // receives u itself; both describe the same line.
        MoveTo(*streak, p - u * g);
        Envelope(*streak, 0.0f, 0.7f);
        // Start times scatter by up to 0.05 of the duration, on top of the common delay.
        AlongFlight(*streak, u, delay + 0.05 * duration * Random01());
    }
}

void SpatialStreaks(std::u16string_view texture, const D3DXVECTOR3& p, std::uint32_t colour, float widthScale,
                    float lengthScale, int count, float widthShare, float lengthShare, double duration, double delay)
{
    for (int i = 0; i < count; ++i) {
        const float a = kEffectTwoPi * DrawUnit();
        const float w = DrawBetween(1.4f, 2.1f) * widthScale * widthShare;
        // The shares let one loop serve two shapes. SpawnBallStreaks with widths of 0.15 and
        // shares of 0.5 and 1.7 gets quads about 0.11 to 0.16 wide and 0.68 to 1.02 of lengthScale
        // long.
        const float h = DrawBetween(0.4f, 0.6f) * lengthScale * lengthShare;
        CPrimitive* streak = Streak(texture, Desc(p, w, 0.0f, colour, a), 0.35 * duration);
        if (streak == nullptr) continue;
        SizeTo(*streak, w / 3.0f, h);
        // Travel follows lengthScale alone, so a larger lengthShare makes longer streaks without
        // sending them further.
        const float g = DrawBetween(1.2f, 1.8f) * lengthScale;
        const D3DXVECTOR3 direction = RandomDirection();
        MoveTo(*streak, p - direction * g);
        Envelope(*streak, 0.0f, 0.8f);
        AlongFlight(*streak, direction, delay + 0.05 * duration * Random01());
    }
}

void RingGlows(std::u16string_view texture, const D3DXVECTOR3& p, std::uint32_t colour, double lifetime, float size,
               int count, double delay)
{
    for (int i = 0; i < count; ++i) {
        CBillboard* ring = NewBillboard(texture, p, lifetime, size, HalveAlpha(colour), kGlowType);
        // NewBillboard takes no delay, so the wait is set here; successive rings start 0.05 s
        // apart.
        if (ring != nullptr) ring->Elapsed = -(delay + 0.05 * i);
    }
}

// Three discs that open from nothing to their size.
void ImpactDiscs(const D3DXVECTOR3& p, std::uint32_t colour, float size, float angle, float m, float k, double delay)
{
    const struct {
        const char16_t* texture;
        float q;
    } discs[] = {{u"ball_02", 0.4f}, {u"ball_02", 0.9f}, {u"hit1", 1.2f}};
    for (const auto& disc : discs) {
        CBillboard* glow = Glow(disc.texture, Desc(p, 0.0f, 0.0f, colour, angle), 0.2, delay);
        if (glow == nullptr) continue;
        // m scales the width and k the height. With size 2, m = 1.06 and k = 1.2, the "hit1" disc
        // opens to 2.544 by 2.88.
        SizeTo(*glow, disc.q * size * m, disc.q * size * k, EaseSqrt);
        Envelope(*glow, 0.0f, 0.7f);
    }
}

void BloodSplat(const D3DXVECTOR3& p, float width, float rotation, float pivotY, std::uint32_t firstCell,
                double delay, bool spreads)
{
    const SpriteAnim anim{2, 0.5, 0.25f, 0.25f, 4, 4, 4, firstCell, EaseLinear};
    PrimitiveDesc desc = Desc(p, width, width, 0xFFFFFFFFu, rotation);
    // Must be set before the sprite is built from desc.
    desc.pivotY = pivotY;
    CBillboard* splat = StartParticle(u"blood_00", new CBBSprite(desc, 0.5, 2, anim), delay);
    if (splat == nullptr) return;
    SizeTo(*splat, 2.0f * width, 2.0f * width);
    // Moving the pivot from 0.9 to 1.1 pushes the splat outward along its own rotation, so splats
    // at random angles spread in a ring.
    if (spreads) PivotTo(*splat, 0.0f, 1.1f);
    Envelope(*splat, 0.1f, 0.8f);
}

void BloodSplats(const D3DXVECTOR3& p, float size, bool core)
{
    for (int i = 0; i < 12; ++i) {
        const float w = DrawBetween(0.3f, 0.6f) * size;
        const float rotation = kEffectTwoPi * DrawUnit();
        // The core variant starts 6 of its 12 splats at cell 12 and 6 at cell 4; the plain one
        // starts 9 at cell 12 and 3 (i = 0, 4 and 8) at cell 4.
        const bool bigCell = core ? (i % 2 == 1) : (i % 4 != 0);
        BloodSplat(p, w, rotation, 0.9f, bigCell ? 12u : 4u, 0.005 * i, true);
    }
}

}  // namespace

float EaseFourthRootRise(double t)
{
    if (t >= 0.3) return 1.0f;
    // Half the rise is reached very early: t = 0.01875 is a sixteenth of 0.3, whose fourth root is
    // 0.5. The input must not be negative, as the square root has no real result there.
    return static_cast<float>(std::sqrt(std::sqrt(t / 0.3)));
}

void SpawnShine(const D3DXVECTOR3& p, std::uint32_t colour, float size, std::uint32_t endColour, double duration,
                double delay)
{
    const struct {
        const char16_t* texture;
        float size;
        float rotation;
        std::uint32_t alpha;
    } layers[] = {{u"shine_00", 0.6f, 0.0f, 0xC8}, {u"shine_00", 1.4f, 0.1f, 0x64}, {u"ball_03", 0.4f, 0.0f, 0xF0}};
    for (const auto& layer : layers) {
        // Each layer replaces the alpha of colour with its own, so callers can pass 0x00 there and
        // still get a visible shine. endColour is used unchanged, so a zero alpha in it fades the
        // layer out.
        const float w = layer.size * size;
        CBillboard* shine = Glow(layer.texture, Desc(p, w, w, WithAlpha(colour, layer.alpha), layer.rotation), duration,
                                 delay);
        if (shine != nullptr) ColourTo(*shine, endColour);
    }
}

void SpawnBallSpray(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay)
{
    SprayBalls(p, colour, size, 0.2f, delay);
    // Only the balls take the caller's colour; the shine's colours are fixed.
    SpawnShine(p, 0x00C86432u, size, 0x00C83232u, 0.2, delay);
}

void SpawnElementBurst(const D3DXVECTOR3& p, std::uint32_t ballColour, float size, std::uint32_t shineColour,
                       std::uint32_t shineEndColour)
{
    SprayBalls(p, ballColour, size, 0.25f, 0.0);
    SpawnShine(p, shineColour, size, shineEndColour, 0.2, 0.0);
    // The sound changes with the size: up to and including 3 it is "sb002", above that "sb000".
    PlaySE(size <= 3.0f ? u"sb002" : u"sb000", 100, 0.0);
}

void SpawnBallScatter(const D3DXVECTOR3& p, std::uint32_t colour, float size)
{
    // Limits only the ball widths: at size 1 they are those of 1.5, and beyond 4.5 they stop
    // growing, while the throw still follows the real size.
    const float m = std::clamp(size, 1.5f, 4.5f);
    // The pull weakens for small sizes so that short throws do not drop at once: size 3 gives 23,
    // and from 4 upward it stays at 33.
    const float fall = 33.0f - std::max(0.0f, 10.0f * (4.0f - size));
    for (int i = 0; i < 16; ++i) {
        const double lifetime = 0.25 + 0.09999999999999998 * Random01();
        const float w = DrawBetween(0.05f, 0.12f) * m;
        CBillboard* ball = Glow(u"ball_03", Desc(p, w, w, colour), lifetime);
        if (ball == nullptr) continue;
        const float k = DrawBetween(0.6f, 1.2f) * size;
        const D3DXVECTOR3 direction = RandomDirection();
        Fly(*ball, direction * (3.0f * k) + D3DXVECTOR3(0.0f, 3.0f * size, 0.0f), {0.0f, -fall, 0.0f}, EaseSqrt);
        Envelope(*ball, 0.2f, 0.8f);
    }
}

void SpawnHitSparks(const D3DXVECTOR3& p, std::uint32_t colour, float size, int count, float widthFactor,
                    double duration, double delay)
{
    RadialStreaks(p, colour, size, count, widthFactor, duration, delay,
                  [](float a) { return D3DXVECTOR3(std::sin(a), 0.0f, std::cos(a)); });
}

void SpawnHitStreaks(const D3DXVECTOR3& p, std::uint32_t colour, float size, int count, float widthFactor,
                     double duration, double delay)
{
    RadialStreaks(p, colour, size, count, widthFactor, duration, delay,
                  [](float a) { return D3DXVECTOR3(std::sin(a), std::cos(a), 0.0f); });
}

void SpawnHitBurst(const D3DXVECTOR3& p, std::uint32_t colour, float widthScale, float lengthScale, double duration,
                   double delay)
{
    SpatialStreaks(u"hit2", p, colour, widthScale, lengthScale, 12, 1.0f, 1.0f, duration, delay);
}

void SpawnBallStreaks(const D3DXVECTOR3& p, std::uint32_t colour, float widthScale, float lengthScale, int count,
                      double duration, double delay)
{
    SpatialStreaks(u"ball_03", p, colour, widthScale, lengthScale, count, 0.5f, 1.7f, duration, delay);
}

void SpawnRingFlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, int count, float shineFactor,
                    double delay)
{
    // shineFactor affects only the two shines and count only the rings, so a count of 0 still
    // leaves the shines.
    SpawnShine(p, 0x00C86432u, 1.5f * size * shineFactor, 0x00C83232u, 0.2, delay);
    SpawnShine(p, 0x00C86432u, 2.0f * size * shineFactor, 0x00C83232u, 0.2, delay);
    RingGlows(u"circle_11", p, colour, 0.3, 1.5f * size, count, delay);
    RingGlows(u"circle_30", p, colour, 0.3, 2.8f * size, count, delay);
}

void SpawnRingPulse(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay)
{
    RingGlows(u"circle_11", p, colour, 0.4, 1.5f * size, 2, delay);
}

void SpawnImpactBalls(const D3DXVECTOR3& p, std::uint32_t lineColour, float size, float angle,
                      std::uint32_t flashColour, float stretch, bool withStreaks, double delay)
{
    if (CBillboard* line = Glow(u"ball_03", Desc(p, 0.3f * size * stretch, 0.0f, lineColour, angle), 0.2, delay)) {
        // The line stretches from nothing to five sizes while its width closes to zero, so it
        // vanishes as a thin thread.
        SizeTo(*line, 0.0f, 5.0f * size);
        Envelope(*line, 0.1f, 0.7f);
    }
    // Stretch widens the discs at 0.3 of its excess over 1, but sets their height in full: 1.2
    // gives 1.06 wide and 1.2 tall. Below 1 the width stays at 1.
    const float m = stretch > 1.0f ? 1.0f + 0.3f * (stretch - 1.0f) : 1.0f;
    ImpactDiscs(p, flashColour, size, angle, m, stretch, delay);
    if (!withStreaks) return;
    const float s = 1.5f * size;
    for (int i = 0; i < 2; ++i) {
        PrimitiveDesc desc = Desc(p, 0.2f * s * stretch, 0.0f, HalveAlpha(flashColour), angle);
        // The pivot moves each streak off p along the impact angle, the second further out and
        // 0.05 s later, like a trail.
        desc.pivotY = 2.5f + 0.5f * static_cast<float>(i);
        CBillboard* streak = Glow(u"hit2", desc, 0.2, delay + 0.05 * i);
        if (streak == nullptr) continue;
        SizeTo(*streak, 0.2f * s * stretch / 3.0f, s);
        Envelope(*streak, 0.0f, 0.7f);
    }
}

void SpawnImpactFlash(const D3DXVECTOR3& p, std::uint32_t colour, float size, double delay)
{
    ImpactDiscs(p, colour, size, 0.0f, 1.0f, 1.0f, delay);
}

void SpawnCrossFlash(const D3DXVECTOR3& p, float size)
{
    for (int i = 0; i < 3; ++i) {
        CBillboard* star = Glow(u"cross_01", Desc(p, 6.0f * size, 6.0f * size, 0x78C85032u), 1.2, 0.1 * i);
        if (star == nullptr) continue;
        // The star starts at six times the size and shrinks. The easing is complete at 0.3 of its
        // 1.2 s life, so it holds its final size from about 0.36 s.
        SizeTo(*star, size, size, EaseFourthRootRise);
        Envelope(*star, 0.01f, 1.0f);
    }
    PlaySE(u"ef014", 90, 0.0);
    PlaySE(u"ef044", 100, 0.0);
    // The repeats of "ef044" at 0.1 and 0.2 s match the starts of the second and third star.
    PlaySE(u"ef044", 100, 0.1);
    PlaySE(u"ef044", 100, 0.2);
    PlaySE(u"ef109b", 100, 0.0);
}

void SpawnBloodSpray(const D3DXVECTOR3& p, float size) { BloodSplats(p, size, false); }

void SpawnBloodSprayCore(const D3DXVECTOR3& p, float size)
{
    BloodSplats(p, size, true);
    // Adds one unrotated splat centred on the point; it grows in place because its pivot is not
    // moved.
    BloodSplat(p, 0.9f * size, 0.0f, 0.0f, 0u, 0.0, false);
}

void SpawnSlashStreak(const D3DXVECTOR3& p, float size, float angle, float widthFactor, double duration)
{
    const float s = 1.5f * size;
    // With size 2 and a factor of 1.2, s is 3 and w is 0.72, so the quad goes from 0.24 by 3 to
    // 0.72 by 0.3. It widens as it shortens, the reverse of the hit streaks.
    const float w = 0.2f * s * widthFactor;
    for (int i = 0; i < 2; ++i) {
        PrimitiveDesc desc = Desc(p, w / 3.0f, s, 0xC8C85032u, angle);
        // The negative pivot puts the streak on the opposite side of p from the trails of
        // SpawnImpactBalls, with the second slightly further out.
        desc.pivotY = -2.0f - 0.1f * static_cast<float>(i);
        CBillboard* streak = Glow(u"hit2", desc, duration, 0.02 * i);
        if (streak == nullptr) continue;
        SizeTo(*streak, w, 0.1f * s);
        Envelope(*streak, 0.1f, 0.9f);
    }
}

bool SpawnGroundRing(const D3DXVECTOR3& p, float startSize, double duration, float endSize, std::uint32_t colour,
                     std::int32_t renderType, bool depthTest)
{
    auto* ring = new CPrimitive(Desc(p, startSize, startSize, colour), renderType, kOrientSpin, kWorldUp, duration);
    // After a failed registration the ring is not touched again, and the caller learns of it
    // through the result.
    if (RegisterTexturedPrimitive(u"circle_18", ring) == nullptr) return false;
    SizeTo(*ring, endSize, endSize);
    Envelope(*ring, 0.0f, 0.7f);
    ring->DepthTest = depthTest;
    return true;
}
