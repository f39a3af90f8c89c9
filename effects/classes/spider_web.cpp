/*
 * Builds web, smoke and water effects from textured quads, in two styles of ownership. CSetTrap
 * keeps its quads unregistered and therefore updates, fades, draws and deletes them itself, while
 * the flash, puffs, bubbles, droplets and echoes are handed to RegisterTexturedPrimitive and left
 * to run. CGroundFire emits puffs on ticks of its clock, and NewGroundFire runs that same Update
 * in advance with an artificial age so that the smoke is already there at the start. A negative
 * Elapsed is used throughout to delay a particle.
 */
#include "effects/classes/spider_web.h"

#include <algorithm>
#include <cmath>

#include "base/random.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "graphics/device/state_guards.h"

namespace {

const D3DXVECTOR3 kWebUp(0.0f, 1.0f, 0.0f);
constexpr double kWebFadeSeconds = 0.5;
constexpr double kFirePuffTick = 0.06;
constexpr int kFirePreRunSteps = 60;
// A geyser's streaks come from its duration: held to a few dozen (four seconds of them).
constexpr int kMaxGeyserStreaks = 40;

// A flat quad facing up; not registered.
CPrimitive* NewFlatQuad(const D3DXVECTOR3& p, float size, std::uint32_t colour, std::int32_t renderType, double lifetime,
                        float rotation = 0.0f)
{
    const PrimitiveDesc desc(p, D3DXVECTOR2(size, size), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    // The caller decides who owns the quad: the trap stores it and deletes it, NewWebQuad passes
    // it on for registration.
    return new CPrimitive(desc, renderType, kOrientSpin, kWebUp, lifetime);
}

// A flat quad of render type 5 registered and textured; null when refused.
CPrimitive* NewWebQuad(std::u16string_view texture, const D3DXVECTOR3& p, float size, std::uint32_t colour,
                       double lifetime, float rotation = 0.0f)
{
    CBillboard* quad = RegisterTexturedPrimitive(texture, NewFlatQuad(p, size, colour, 5, lifetime, rotation));
    // The downcast holds because NewFlatQuad created the object as a CPrimitive; a null result
    // stays null.
    return static_cast<CPrimitive*>(quad);
}

// The web and its ring, fading in and out over 1.2 s or, laid late, over a second.
void SpawnWebFlash(const D3DXVECTOR3& p, float size, double lifetime, double delay)
{
    // Web and ring are checked separately, so if one is refused the other still appears.
    if (CPrimitive* web = NewWebQuad(u"s_spiderweb", p, 0.8f * size, 0xC86464C8u, lifetime)) {
        Envelope(*web, 0.4f, 0.6f);
        web->Elapsed = -delay;
    }
    if (CPrimitive* ring = NewWebQuad(u"circle_17", p, 1.2f * size, 0xC86464C8u, lifetime)) {
        Envelope(*ring, 0.4f, 0.6f);
        ring->Elapsed = -delay;
    }
}

void SpawnPuff(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour, double lifetime, double preAge,
               std::int32_t renderType)
{
    const float s = (0.3f * DrawUnit() + 0.6f) * radius;
    const float turn = kEffectTwoPi * DrawUnit();
    const float u = kEffectTwoPi * DrawBelowOne();
    const float q = DrawUnit() * radius;
    const D3DXVECTOR3 m = position + D3DXVECTOR3(q * std::cos(u), 0.0f, q * std::sin(u));
    const PrimitiveDesc desc(m, D3DXVECTOR2(s, s), colour, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
    CBillboard* puff = RegisterTexturedPrimitive(u"smoke_00", new CBillboard(desc, lifetime, renderType));
    if (puff == nullptr) return;
    const auto t = static_cast<float>(lifetime);
    // The initial speed carries the puff one radius over its life, and the acceleration adds 0.375
    // to 0.625 of rise. With lifetime 3, radius 6, rise 12 and a factor of 1, the speed of 2 gives
    // 6 units and the acceleration of 12 / 9 another 6. The lifetime must not be 0, as both terms
    // divide by it.
    Fly(*puff, {0.0f, radius / t, 0.0f}, {0.0f, (0.5f * DrawUnit() + 0.75f) * rise / (t * t), 0.0f});
    SizeTo(*puff, 2.4f * s, 2.4f * s);
    Envelope(*puff, 0.2f, 0.6f);
    // A positive age makes the puff appear as if it had been rising for that long.
    puff->Elapsed = preAge;
}

}  // namespace

// At t = 0.0375 the result is sqrt(0.25) = 0.5. For the trap's quads, with their 2 s life, the
// opening takes 0.3 s. A negative t would give NaN.
float EaseSqrtRise15(double t) { return t < 0.15 ? static_cast<float>(std::sqrt(t / 0.15)) : 1.0f; }

bool AnimSwayLerp3(float* out, const float* start, double elapsed, double lifetime, const channel_easing_t& ease,
                   const float* a, const float* b)
{
    const auto t = static_cast<float>(elapsed / lifetime);
    const float e = ease(elapsed / lifetime);
    // One and a half swings that widen with age. The sine is 0 at both ends, so the sway neither
    // shifts the start nor the end point; at t = 0.5 the sine is -1 and the offset is -0.6 times
    // b.
    const float sway = (0.8f * t + 0.2f) * std::sin(3.0f * kEffectPi * t);
    for (int i = 0; i < 3; ++i) out[i] = start[i] + (a[i] - start[i]) * e + b[i] * sway;
    return true;
}

namespace efEffect {

CSetTrap::CSetTrap(const D3DXVECTOR3& position, float size) : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterSlot)
{
    struct owned_piece_t {
        const char16_t* texture;
        std::int32_t renderType;
        std::uint32_t colour;
        float size;
    };
    // The two colour members already hold their in-class defaults at this point. Render type 6
    // also serves as the mark by which Fade and Draw recognise the dark disc.
    const owned_piece_t pieces[] = {{u"circle_02", 6, LightColour, size},
                                    {u"s_spiderweb", 5, WebColour, 0.8f * size},
                                    {u"circle_17", 5, WebColour, 1.2f * size}};
    for (const owned_piece_t& piece : pieces) {
        // Created with size 0 and then grown to full size. The 2 s lifetime shapes the animation
        // but does not end the trap, because Update ignores what the quads return.
        CPrimitive* quad = NewFlatQuad(position, 0.0f, piece.colour, piece.renderType, 2.0);
        LoadEffectTexture(quad->Texture, piece.texture);
        SizeTo(*quad, piece.size, piece.size, EaseSqrtRise15);
        Particles.push_back(quad);
    }
    // Laid with a delay of 1 s, together with the last of the three sounds below.
    SpawnWebFlash(position, size, 1.0, 1.0);
    PlaySE(u"ef109b", 100, 0.0);
    PlaySE(u"ef075", 100, 0.0);
    PlaySE(u"ef107", 100, 1.0);
}

CSetTrap::~CSetTrap()
{
    // The vector holds plain owning pointers to quads that were never registered, so they have to
    // be freed here.
    for (CPrimitive* particle : Particles) delete particle;
}

void CSetTrap::SetActive(int level)
{
    // Sets the duration but leaves FadeElapsed alone, so switching off twice does not restart the
    // fade, and a later non-zero level does not cancel it.
    if (level == 0) FadeDuration = kWebFadeSeconds;
}

// Derives the alpha from the untouched base colour each time, so rounding does not build up.
// Halfway through, the web's 200 becomes 100 and the disc's 100 becomes 50. FadeDuration must be
// above 0, which Update checks before calling.
void CSetTrap::Fade()
{
    const double left = 1.0 - FadeElapsed / FadeDuration;
    for (CPrimitive* particle : Particles) {
        const std::uint32_t base = particle->RenderType == 6 ? LightColour : WebColour;
        const auto alpha = static_cast<std::uint32_t>(std::floor(static_cast<double>(base >> 24) * left));
        const std::uint32_t colour = WithAlpha(base, alpha);
        // The alpha is written to the start description, the current colour and the start alpha
        // alike, so that these never disagree while the quad goes on animating.
        particle->StartDesc.colour = colour;
        particle->Color = colour;
        particle->StartAlpha = static_cast<float>(alpha) / 255.0f;
    }
}

bool CSetTrap::Update(double dt)
{
    const bool fading = FadeDuration > 0.0;
    if (fading) {
        // Clamped to the duration so that the remaining share cannot go below 0; converting a
        // negative value to the unsigned alpha would be undefined.
        FadeElapsed = std::min(FadeDuration, FadeElapsed + dt);
        Fade();
    }
    for (CPrimitive* particle : Particles) {
        // Nothing else moves these quads' clocks, so the age is advanced by hand before each
        // update. This comes after Fade, so the quads update with the new alpha in place.
        particle->Elapsed += dt;
        particle->Update(dt);
    }
    return !(fading && FadeElapsed >= FadeDuration);
}

bool CSetTrap::Draw()
{
    IDirect3DDevice9* device = D3D_Device();
    // Without a device nothing is drawn, yet the trap is kept.
    if (device == nullptr) return true;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The quads carry world positions, so a world transform left over from an earlier draw would
    // displace them.
    device->SetTransform(D3DTS_WORLD, &identity);
    for (CPrimitive* particle : Particles) {
        if (particle->RenderType != 6) {
            particle->Draw();
            continue;
        }
        using namespace rothmel::device_state;
        // With these factors the result is the background times one minus the source colour: black
        // leaves the ground as it is, white turns it black, and 0.4 leaves 60 percent. The guards
        // live for one pass of the loop, so the other quads are not drawn with this blend.
        render_state_guard_t source(D3DRS_SRCBLEND, D3DBLEND_ZERO, set_when::read);
        render_state_guard_t destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR, set_when::read);
        particle->Draw();
    }
    return true;
}

CGroundFire::CGroundFire(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour, bool fastPuffs)
    : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterNone),
      Position(position),
      Radius(radius),
      Rise(rise),
      Colour(colour),
      FastPuffs(fastPuffs)
{
}

void CGroundFire::SetColor(std::uint32_t colour)
{
    // Only the top byte matters: any colour with an alpha of at least 1 is ignored, and Colour
    // itself does not change.
    if (colour < 0x01000000u) Stopping = true;
}

void CGroundFire::SetActive(int level)
{
    if (level == 0) Stopping = true;
}

bool CGroundFire::Update(double dt)
{
    // Puffs due in the step are still emitted when the fire has just been stopped; the stop takes
    // effect through the return value. The lifetimes 0.6 and 3.0 here must match those in
    // NewGroundFire, or the pre-run would cover the wrong span.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kFirePuffTick); n > 0; --n) {
        if (FastPuffs)
            efCatalogue::SpawnFireSmoke(Position, Radius, Rise, Colour, 0.6, PreAge);
        else
            efCatalogue::SpawnFireSmokeThick(Position, Radius, Rise, Colour, 3.0, PreAge);
    }
    return !Stopping;
}

}  // namespace efEffect

efEffect::CGroundFire* NewGroundFire(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour,
                                     bool fastPuffs)
{
    auto* fire = new efEffect::CGroundFire(position, radius, rise, colour, fastPuffs);
    // Gives 36 steps for fast puffs and 180 for thick ones, sixty per second of puff life.
    const int steps = static_cast<int>(fastPuffs ? 0.6 * kFirePreRunSteps : 3.0 * kFirePreRunSteps);
    constexpr double kStep = 1.0 / kFirePreRunSteps;
    for (int i = 0; i < steps; ++i) {
        // The clock moves before Update, because the tick count there expects Elapsed to include
        // the step.
        fire->Elapsed += kStep;
        // Each puff is born with the age it would have by the end of the pre-run: with 36 steps,
        // the first step gives 0.6 s, a puff's full life, and the last 1/60 s.
        fire->PreAge = static_cast<double>(steps - i) / kFirePreRunSteps;
        fire->Update(kStep);
    }
    // From now on the fire runs in real time, so new puffs must start at age 0.
    fire->PreAge = 0.0;
    return fire;
}

namespace efCatalogue {

void SpawnFireSmoke(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour, double lifetime,
                    double preAge)
{
    SpawnPuff(position, radius, rise, colour, lifetime, preAge, 5);
}

void SpawnFireSmokeThick(const D3DXVECTOR3& position, float radius, float rise, std::uint32_t colour, double lifetime,
                         double preAge)
{
    SpawnPuff(position, radius, rise, colour, lifetime, preAge, 2);
}

}  // namespace efCatalogue

void SpawnBubble(const D3DXVECTOR3& position, float size)
{
    const float s = (0.2f * DrawUnit() + 0.4f) * size;
    SpriteAnim anim;
    anim.mode = 2;
    anim.duration = 1.8;
    anim.cellWidth = anim.cellHeight = 0.5f;
    anim.columns = anim.rows = 2;
    anim.frameCount = 4;
    anim.ease = EaseCube;
    const PrimitiveDesc desc(position, D3DXVECTOR2(0.2f * s, 0.2f * s), 0xC8C86496u);
    CBillboard* bubble = RegisterTexturedPrimitive(u"bubble_00", new CBBSprite(desc, 1.8, 5, anim));
    if (bubble == nullptr) return;
    const float side = RandomInt({0, 2147483647}) % 2 == 0 ? -1.0f : 1.0f;
    const D3DXVECTOR3 top = position + D3DXVECTOR3(0.0f, 4.0f * size, 0.0f);
    // The end point lies straight above and the sway acts on x alone. With a side of 1 and a sway
    // of 0.8 size, at half life the bubble is 2 sizes up and 0.48 size towards negative x.
    bubble->SetChannel(kChannelPosition, AnimSwayLerp3, EaseLinear, {top.x, top.y, top.z},
                       {(0.4f * DrawUnit() + 0.6f) * side * size, 0.0f, 0.0f});
    SizeTo(*bubble, s, s);
}

void SpawnWaterGeyser(const D3DXVECTOR3& position, float size, double duration)
{
    // Kept as a double, since a huge duration would not fit an int; the cap in the loop then
    // limits it. A duration of 0.25 gives two streaks, starting at 0 and 0.1 s, and one below 0.1
    // gives none, though the droplets still fly.
    const double streaks = std::floor(duration / 0.1);
    for (int i = 0; i < streaks && i < kMaxGeyserStreaks; ++i)
        if (CPrimitive* streak = SpawnWindStreak(position, 0xA06464C8u, 0.8, 0.1f * size, 1.2f * size, 5))
            streak->Elapsed = -0.1 * i;
    for (int d = 0; d < 20; ++d) {
        const float w = 0.4f * DrawUnit() + 0.1f;
        const std::uint32_t colour = WithAlpha(0x6464C8u, 140 + NextRandom() % 115);
        const double lifetime = 0.6 + 0.3 * Random01();
        CBillboard* drop = RegisterTexturedPrimitive(u"ball_03", new CBillboard(PrimitiveDesc(position, D3DXVECTOR2(w, w), colour), lifetime, 5));
        if (drop == nullptr) continue;
        const float a = kEffectTwoPi * DrawBelowOne();
        const float b = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 dir(std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b));
        const float f = 5.0f - 4.0f * DrawUnit();
        const float k = (DrawUnit() + 1.0f) * size / 8.0f;
        // The speeds are scaled for a size of 8, where the upward part is 15 to 30, plus or minus
        // up to 5 from the random direction. Against a gravity of 30, a droplet leaving at 22.5
        // peaks after 0.75 s.
        const float up = (15.0f * DrawUnit() + 15.0f) * size / 8.0f + f * dir.y;
        Fly(*drop, {f * dir.x * k, up, f * dir.z * k}, {0.0f, -30.0f, 0.0f});
        Envelope(*drop, 0.0f, 0.7f);
    }
    PlaySE(u"ef600", 100, 0.0);
}

void PlaySpiderWeb(const D3DXVECTOR3& position, float size)
{
    SpawnWebFlash(position, size, 1.2, 0.0);
    for (int i = 0; i < 6; ++i) {
        const float turn = kEffectTwoPi * DrawBelowOne();
        CPrimitive* echo = NewWebQuad(u"s_spiderweb", position, 0.0f, 0x646464C8u, 0.6, turn);
        if (echo == nullptr) continue;
        // The echoes start 0.1 s apart and last 0.6 s each, so the sixth ends at 1.1 s, just
        // before the 1.2 s web beneath them.
        echo->Elapsed = -0.1 * i;
        SizeTo(*echo, 1.5f * size, 1.5f * size, EaseSqrt);
        Envelope(*echo, 0.0f, 0.6f);
    }
    for (const char16_t* name : {u"ef107", u"ef075b", u"ef098", u"ef103"}) PlaySE(name, 100, 0.0);
}
