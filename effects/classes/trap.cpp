/*
 * Emits short-lived particles on fixed time periods and leaves them to run out their own lives.
 * CTrap keeps a look that its setters change and its Update passes, with the elapsed time, to
 * SpawnTrapFrame; CHokaku spawns its rings directly in Update. Both count the ticks crossed
 * between the previous and the current elapsed time, so a long frame emits what it skipped.
 * SpawnGatherMotes works the other way: it creates its particles in one call and staggers them
 * with negative clocks.
 */
#include "effects/classes/trap.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"

namespace {

const D3DXVECTOR3 kTrapUp(0.0f, 1.0f, 0.0f);

// The trap's alpha byte: the level's share of the colour's alpha, held to a byte.
std::int32_t TrapAlpha(const trap_look_t& look)
{
    // The product is taken in 64 bits because SetActive stores any int. Level 128 with alpha 200
    // gives 25600 / 255 = 100; a level of 400 on a full alpha would give 400 and is held to 255,
    // and a negative level ends at 0.
    const std::int64_t a = static_cast<std::int64_t>(look.level) * static_cast<std::int64_t>(look.colour >> 24) / 255;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a, 0, 255));
}

// The colour with the byte floor(a f) as its alpha.
std::uint32_t AlphaShare(std::uint32_t colour, std::int32_t a, float f)
{
    // The share must not be negative, since it is cast to unsigned; TrapAlpha and a colour's top
    // byte both keep to 0..255.
    return WithAlpha(colour, static_cast<std::uint32_t>(std::floor(static_cast<float>(a) * f)));
}

// A point at random on the disc of the size about the centre.
D3DXVECTOR3 PointOnDisc(const D3DXVECTOR3& centre, float size)
{
    // The radius is drawn evenly, without a square root, so points gather towards the centre: half
    // of them fall within half the size, which is a quarter of the area. Two statements keep the
    // order of the draws fixed.
    const float u = kEffectTwoPi * DrawUnit();
    const float q = DrawUnit() * size;
    return centre + D3DXVECTOR3(q * std::cos(u), 0.0f, q * std::sin(u));
}

// Spawns two arc bands that differ only in scroll speed. One end colour keeps 0.6 of the alpha and
// the other has none, so each band fades out across its surface.
void SpawnTrapArcs(const trap_look_t& look, std::int32_t a)
{
    const float r = 0.9f * look.size;
    const std::uint32_t colour = AlphaShare(look.colour, a, 0.6f);
    for (int j = 0; j < 2; ++j) {
        EffectModelDesc desc;
        desc.position = look.position;
        desc.scale = D3DXVECTOR3(r, 2.0f * r, r);
        desc.colour0 = colour;
        desc.colour1 = WithAlpha(colour, 0);
        desc.uv = {0.0f, 0.0f, 1.0f, 3.0f};
        auto* band = new CEffectModel(1.0, desc, look.renderType);
        if (!band->Registered() || !band->Model.CreateArc(16, 16, 0.0f, 0.6f * kEffectPi)) {
            delete band;
            continue;
        }
        LoadEffectTexture(band->Texture, u"effect06");
        // 1.0 for the first band and 1.4 for the second, so the textures slide over each other.
        const float v = 1.0f + 0.4f * static_cast<float>(j);
        band->Channels[kModelUV] = {AnimDrift4, {EaseLinear, 0}, {0.1f, v, 0.1f, v}, {}};
        band->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.2f}, {0.7f}};
    }
}

void SpawnTrapMote(const trap_look_t& look, std::int32_t a)
{
    const D3DXVECTOR3 m = PointOnDisc(look.position, look.size);
    const float w = (0.2f * DrawUnit() + 0.2f) * look.size * (look.tallMotes ? 1.5f : 1.0f);
    const float h = (look.tallMotes ? 4.0f : 2.0f) * w;
    const PrimitiveDesc desc(m, D3DXVECTOR2(w, h), AlphaShare(look.colour, a, 0.6f));
    auto* mote = new CBillboard(desc, 1.4, look.renderType);
    if (RegisterTexturedPrimitive(look.renderType == 6 ? u"ball_03" : u"ball_02", mote) == nullptr) return;
    MoveTo(*mote, m + D3DXVECTOR3(0.0f, (2.0f + 0.5f * DrawUnit()) * look.size, 0.0f));
    if (look.tallMotes) {
        SizeTo(*mote, w, w, EaseSqrt);
        Envelope(*mote, 0.2f, 0.8f);
    } else {
        Envelope(*mote, 0.1f, 0.7f);
    }
}

// The cross is grey whatever the trap's colour and starts with zero alpha; only the trap's alpha
// byte reaches it, through FlickerAlpha. It lives 1.1 to 1.76 s.
void SpawnTrapTwinkle(const trap_look_t& look, std::int32_t a)
{
    const double lifetime = (0.3 * DrawUnit() + 0.5) * 2.2;
    const float w = (0.3f * DrawUnit() + 0.3f) * look.size;
    const float turn = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 m = PointOnDisc(look.position, look.size);
    const PrimitiveDesc desc(m, D3DXVECTOR2(w, w), 0x00505050u, {0.0f, 0.0f, 1.0f, 1.0f}, turn);
    CBillboard* cross = RegisterTexturedPrimitive(u"cross_00", new CBillboard(desc, lifetime, 5));
    if (cross == nullptr) return;
    MoveTo(*cross, m + D3DXVECTOR3(0.0f, (2.0f + 0.5f * DrawUnit()) * look.size, 0.0f));
    // The end angle lies within one full turn either way of the start: a draw of 0.5 leaves it
    // still, 0.75 turns it by half a turn.
    cross->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {turn + 2.0f * kEffectTwoPi * DrawUnit() - kEffectTwoPi});
    FlickerAlpha(*cross, static_cast<std::uint32_t>(a));
}

}  // namespace

void SpawnTrapFrame(const trap_look_t& look, double elapsed, double dt)
{
    const std::int32_t a = TrapAlpha(look);
    const bool dark = look.renderType == 6;
    // The shadow circles are black with a fixed alpha, 60 for a dark trap and 120 otherwise. The
    // level does not dim them.
    for (std::uint64_t n = CrossedTicks(elapsed, dt, 0.2); n > 0; --n)
        NewFlatGlow(u"circle_02", look.position, 1.2f * look.size, dark ? 0x3C000000u : 0x78000000u, 0.5, 2);
    // Counted once and used twice, so without arcs one mote rises for each ring tick.
    const std::uint64_t rings = CrossedTicks(elapsed, dt, 0.1);
    // The elapsed seconds serve as radians: rings a tenth of a second apart start 0.1 rad apart,
    // and each then turns 0.2 rad further during its half second.
    const auto turn = static_cast<float>(elapsed);
    for (std::uint64_t n = rings; n > 0; --n) {
        CPrimitive* ring = NewFlatGlow(u"s_ring0", look.position, 0.9f * look.size,
                                       AlphaShare(look.colour, a, look.arcs ? 0.3f : 0.6f), 0.5, look.renderType);
        if (ring == nullptr) continue;
        ring->StartDesc.rotation = turn;
        ring->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {turn + 0.2f});
    }
    if (look.arcs) {
        // On the first step from a clock of zero, elapsed equals dt exactly, so an arc pair
        // appears at once instead of after half a second. The test against 0 leaves out a step of
        // no length.
        const bool firstFrame = elapsed > 0.0 && elapsed == dt;
        for (std::uint64_t n = CrossedTicks(elapsed, dt, 0.5) + (firstFrame ? 1u : 0u); n > 0; --n) SpawnTrapArcs(look, a);
    } else {
        for (std::uint64_t n = CrossedTicks(elapsed, dt, 0.6); n > 0; --n) {
            CPrimitive* circle =
                NewFlatGlow(u"circle_04", look.position, 0.0f, AlphaShare(look.colour, a, 0.7f), 1.6, look.renderType);
            // The circle starts at size 0 and spreads over 1.6 s; with a new one every 0.6 s, two
            // or three overlap.
            if (circle != nullptr) SizeTo(*circle, 1.4f * look.size, 1.4f * look.size, EaseSqrt);
        }
        for (std::uint64_t n = rings; n > 0; --n) SpawnTrapMote(look, a);
    }
    if (look.sparkles)
        for (std::uint64_t n = CrossedTicks(elapsed, dt, 0.25); n > 0; --n) SpawnTrapTwinkle(look, a);
}

namespace efEffect {

CTrap::CTrap(const D3DXVECTOR3& position, float size, std::uint32_t colour, bool sparkles, bool arcs)
{
    Resources.Texture(u"ball_03");
    Look.position = position;
    Look.size = size;
    Look.colour = colour;
    Look.sparkles = sparkles;
    Look.arcs = arcs;
    // Decides the dark form once: 0x80000000 becomes render type 6 with colour 0x80FFFFFF.
    // SetColor later replaces the colour but leaves the render type as chosen here.
    if ((colour & 0x00FFFFFFu) == 0) {
        Look.renderType = 6;
        Look.colour = colour | 0x00FFFFFFu;
    }
}

// A level of 0 only pauses emission. Particles already out finish by themselves, and a raised
// level resumes at the next tick.
bool CTrap::Update(double dt)
{
    if (Look.level != 0) SpawnTrapFrame(Look, Elapsed, dt);
    return true;
}

CHokaku::CHokaku(const D3DXVECTOR3& position, float size, std::uint32_t colour, float spin, double duration)
    : Duration(duration), Position(position), Size(size), Colour(colour), Spin(spin)
{
}

bool CHokaku::Update(double dt)
{
    // Each ring starts at the angle the stack has reached: with a spin of 2, the ring made at 1.0
    // s starts at 2.0 rad and turns to 2.4.
    const float start = static_cast<float>(Elapsed) * Spin;
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n) {
        CPrimitive* ring = NewFlatGlow(u"s_ring0", Position + D3DXVECTOR3(0.0f, 0.3f, 0.0f), Size, Colour, 0.5, 5);
        if (ring == nullptr) continue;
        ring->StartDesc.rotation = start;
        ring->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {start + 0.2f * Spin});
    }
    // Tested after the loop, so the frame that reaches the duration still emits its rings.
    return Duration > Elapsed;
}

}  // namespace efEffect

namespace {

// The mote drops from 8 to 10 sizes above its floor point, growing to three times its width and
// height while its alpha climbs from 0.6 of the colour's to the whole.
void SpawnFallingMote(const D3DXVECTOR3& position, float size, std::uint32_t colour, double delay)
{
    const D3DXVECTOR3 m = PointOnDisc(position, size);
    const float h = (0.5f * DrawUnit() + 2.0f) * size * 4.0f;
    const float w = (0.2f * DrawUnit() + 0.2f) * size;
    const std::uint32_t faint = AlphaShare(colour, static_cast<std::int32_t>(colour >> 24), 0.6f);
    auto* mote = new CBillboard(PrimitiveDesc(m + D3DXVECTOR3(0.0f, h, 0.0f), D3DXVECTOR2(w, 2.0f * w), faint), 0.7, 5);
    if (RegisterTexturedPrimitive(u"ball_02", mote) == nullptr) return;
    // A negative clock holds the mote back until the delay has passed, leaving its 0.7 s life
    // whole.
    mote->Elapsed = -delay;
    MoveTo(*mote, m, EaseSqrt);
    SizeTo(*mote, 3.0f * w, 6.0f * w);
    ColourTo(*mote, colour);
    Envelope(*mote, 0.1f, 0.9f);
}

// The streak ends on a ring of 0.9 to 1.0 sizes around the point, not on the point itself.
void SpawnConvergingStreak(const D3DXVECTOR3& position, float size, std::uint32_t colour, double delay)
{
    const float q = (0.2f * DrawUnit() + 0.2f) * size;
    const float k = 0.1f * DrawUnit() + 0.9f;
    const float u = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 ring(std::cos(u), 0.0f, std::sin(u));
    const D3DXVECTOR3 inner = position + ring * (k * size);
    const D3DXVECTOR3 outer = position + ring * (1.25f * k * size) + D3DXVECTOR3(0.0f, (1.8f + 0.9f * DrawUnit()) * size, 0.0f);
    // This is inner plus four times the step to outer. At size 1 and k 1 the streak starts at
    // radius 2 and a height of 7.2 to 10.8, then flies in to radius 1 on the floor.
    const D3DXVECTOR3 start = outer + (outer - inner) * 3.0f;
    const std::uint32_t faint = AlphaShare(colour, static_cast<std::int32_t>(colour >> 24), 0.6f);
    auto* streak = new CPrimitive(PrimitiveDesc(start, D3DXVECTOR2(0.1f * q, 2.0f * q), faint), 5, kOrientTurnTowards,
                                  kTrapUp, 0.7);
    if (RegisterTexturedPrimitive(u"ball_03", streak) == nullptr) return;
    streak->Elapsed = -delay;
    // The flight line, taken backwards, replaces the up axis given to the constructor, so the
    // streak lies along its path.
    const D3DXVECTOR3 path = start - inner;
    D3DXVec3Normalize(&streak->Orientation, &path);
    streak->FaceCamera = true;
    MoveTo(*streak, inner, EaseSqrt);
    Envelope(*streak, 0.2f, 0.8f);
}

}  // namespace

// The starts run from the delay to 0.59 s after it, and each particle lives 0.7 s, so the last is
// gone 1.29 s after the delay.
void SpawnGatherMotes(const D3DXVECTOR3& position, float size, std::uint32_t colour, double delay)
{
    for (int c = 0; c < 60; ++c) {
        const double start = delay + 0.01 * c;
        SpawnFallingMote(position, size, colour, start);
        SpawnConvergingStreak(position, size, colour, start);
    }
}
