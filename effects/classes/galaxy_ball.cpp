/*
 * Builds the galaxy attack, the charging energy ball and the magma out of short-lived billboards,
 * bolts, rings and sounds. SpawnGalaxyBall makes the pieces of the attack in a single call and
 * spaces them in time with a delay or a negative Elapsed, so no object directs the sequence
 * afterwards. CGalaxyBall runs the disc and its free bolts on its own clock. CEnergyBall and
 * CMagma work differently: their Update emits new pieces at fixed intervals around centre_, which
 * SetPosition may change between updates. SpawnDisc serves both the galaxy attack and the energy
 * ball.
 */
#include "effects/classes/galaxy_ball.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "effects/classes/explode.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/special_draws.h"

namespace efEffect {
namespace {

using disc_colours_t = std::array<std::uint32_t, 4>;

// Size of each layer relative to the disc, in the same index order as kDiscSpin and the disc
// colours. A disc of size 10 gets layers of 10, 8, 10 and 12.
constexpr std::array<float, 4> kDiscScale{1.0f, 0.8f, 1.0f, 1.2f};
// Turns in units of 4 pi: 1.0 is two full turns, -0.8 is 1.6 turns the other way, and 0 leaves the
// backing still.
constexpr std::array<float, 4> kDiscSpin{0.0f, 1.0f, -0.8f, 0.6f};
// The top byte of a colour is its alpha. Entry 0 is black because it colours the dark backing.
constexpr disc_colours_t kGoldDisc{0xC8000000u, 0xB4FFD700u, 0xA0C86432u, 0x8C969632u};
constexpr disc_colours_t kBlueDisc{0xC8000000u, 0xB46464C8u, 0xB4643296u, 0xB43232C8u};

struct energy_palette_t {
    std::uint32_t ball;
    disc_colours_t disc;
};

// A number without a case, negative ones included, falls to the default, so callers need not check
// the range.
energy_palette_t EnergyPalette(std::int32_t palette)
{
    switch (palette) {
    case 1: return {0xC6C85032u, {0xC8000000u, 0xB4C85032u, 0xA0C83232u, 0x8CC86432u}};
    case 4: return {0xB4C86432u, {0xC8000000u, 0xB4FFD700u, 0xA03C3C14u, 0x8CC86432u}};
    case 5: return {0xC6C86496u, {0xC8000000u, 0xB4C86496u, 0xA028143Cu, 0x8C643296u}};
    case 7: return {0xB46464C8u, {0xC8000000u, 0xB487CDEBu, 0xA03232C8u, 0x8C6464C8u}};
    default: return {0xB432C832u, {0xC8000000u, 0xB464FA14u, 0xA0145014u, 0x8C32C832u}};
    }
}

struct disc_t {
    double lifetime;
    float size;
    float grow;  // share of the life in which the layers reach their size
    float fade;  // share of the life after which they fade
    bool depthTest;
    // Age the layers start with. An owner that makes its disc a little late passes its own Elapsed
    // here, which keeps the two in step.
    double elapsed;
    disc_colours_t colours;
};

// Four turning layers: a dark backing and three galaxy pictures.
void SpawnDisc(const D3DXVECTOR3& centre, const disc_t& disc)
{
    for (std::size_t i = 0; i < 4; ++i) {
        // The layers start 45 degrees apart, so the three that share one picture do not lie
        // exactly on top of each other.
        const float angle = static_cast<float>(i) * kEffectPi / 4.0f;
        auto* layer = new CBillboard(PrimitiveDesc(centre, D3DXVECTOR2(0.0f, 0.0f), disc.colours[i], {0.0f, 0.0f, 1.0f, 1.0f},
                                                   angle),
                                     disc.lifetime, i == 0 ? 2 : 5);
        // A null result means the layer must not be touched again; the remaining layers are still
        // tried.
        if (RegisterTexturedPrimitive(i == 0 ? u"circle_02" : u"galaxy01", layer) == nullptr) continue;
        const float target = disc.size * kDiscScale[i];
        // grow is a share of the lifetime: with 0.6 and a 3 s disc, the full size is reached at
        // 1.8 s.
        layer->SetChannel(kChannelSize, AnimLerp2Early, EaseLinear, {target, target}, {disc.grow});
        if (kDiscSpin[i] != 0.0f)
            layer->SetChannel(kChannelRotation, AnimLerp1, EaseLinear, {angle + kDiscSpin[i] * 4.0f * kEffectPi});
        Envelope(*layer, 0.0f, disc.fade);
        layer->DepthTest = disc.depthTest;
        layer->Elapsed = disc.elapsed;
    }
}

// A bolt with its end glows; gold bolts take the gold picture.
CLightningVolt* NewGalaxyBolt(const D3DXVECTOR3& from, const D3DXVECTOR3& bend, const D3DXVECTOR3& to, float width,
                              float reach, double lifetime, bool blue)
{
    // The jitter scales with reach, so larger bolts stray further and keep their proportions.
    const float jitter = (DrawUnit() * 0.4000001f + 1.8f) * reach;
    // The drawn range starts at 0, so the remainder is 0 to 3 and a bolt has 4 to 7 segments.
    const std::int32_t segments = 4 + RandomInt({0, 0x7FFFFFFF}) % 4;
    auto* bolt = new CLightningVolt(from, bend, to, width, jitter, segments, lifetime);
    bolt->Taper = true;
    if (!blue) LoadEffectTexture(bolt->Texture, u"thunder_04");
    return bolt;
}

// The names share one delay and sound together; sounds at different moments need separate calls.
void PlayAfter(std::initializer_list<const char16_t*> names, double delay)
{
    for (const char16_t* name : names) PlaySE(name, 100, delay);
}

// The ball starts in a random direction from the centre and has its whole lifetime to move there,
// so it arrives at delay + lifetime.
void SpawnGatheringBall(const D3DXVECTOR3& centre, std::uint32_t colour, float s, double lifetime, double delay)
{
    const D3DXVECTOR3 dir = DrawSphereDirection();
    const float distance = (DrawUnit() * 2.5f + 5.0f) * s;
    const float side = (DrawUnit() * 0.3f + 0.3f) * s;
    auto* ball = new CBillboard(PrimitiveDesc(centre + dir * distance, D3DXVECTOR2(side, side), colour), lifetime, 5);
    if (StartParticle(u"ball_05", ball, delay) == nullptr) return;
    MoveTo(*ball, centre, EaseSquare);
    Envelope(*ball, 0.2f, 0.98f);
}

// Unlike the gathering balls, the glow takes its delay as a negative Elapsed, set once
// registration has succeeded.
void SpawnCoreGlow(const D3DXVECTOR3& at, std::uint32_t colour, float s, double lifetime, double delay)
{
    auto* glow = new CPrimitive(PrimitiveDesc(at, D3DXVECTOR2(0.0f, 0.0f), colour), 5, kOrientSpin,
                                D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (RegisterTexturedPrimitive(u"ball_05", glow) == nullptr) return;
    glow->SetChannel(kChannelSize, AnimLerp2Early, EaseLinear, {7.5f * s, 7.5f * s}, {0.6f});
    Envelope(*glow, 0.6f, 0.98f);
    glow->Elapsed = -delay;
}

// Three bolts from the centre into a ground point, a ring glow and a thunder ball there.
void SpawnGalaxyStrike(const D3DXVECTOR3& centre, const D3DXVECTOR3& ground, std::uint32_t glowColour, float s,
                       bool blue, double delay)
{
    // The bend lies 8.4 straight above the ground point whatever s is, so the bolt comes down on
    // its target from above.
    const D3DXVECTOR3 top = ground + D3DXVECTOR3(0.0f, 8.4f, 0.0f);
    // The first bolt is 1.5 * s wide and the other two half that. NewGalaxyBolt returns the result
    // of a plain new, so it is used without the null test that the glow and the thunder ball get.
    for (int k = 0; k < 3; ++k)
        NewGalaxyBolt(centre, top, ground, (k == 0 ? 1.0f : 0.5f) * 1.5f * s, 1.5f * s, 0.7, blue)->Elapsed = -delay;
    if (CBillboard* glow = NewBillboard(u"circle_11", ground, static_cast<double>(0.7f), 9.0f * s, glowColour, 5))
        glow->Elapsed = -delay;
    if (CThunderBall* ball = NewThunderBall(ground, 9.0f * s, 1.2f * s, blue, 1.1)) ball->Elapsed = -delay;
}

}  // namespace

CGalaxyBall::CGalaxyBall(const D3DXVECTOR3& centre, float size, double lifetime, bool blue)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot), lifetime_(lifetime), centre_(centre), size_(size), blue_(blue)
{
}

// A tick throws three bolts, the first of full width and two of half width. They start at half the
// reach and end at 2.2 times the reach, so the middle of the ball stays clear of them.
void CGalaxyBall::ThrowBolts(std::uint64_t ticks, float reach) const
{
    for (std::uint64_t n = 0; n < 3 * ticks; ++n) {
        const D3DXVECTOR3 dir = DrawSphereDirection();
        const D3DXVECTOR3 near = centre_ + dir * (0.5f * reach);
        const D3DXVECTOR3 far = centre_ + dir * (2.2f * reach);
        NewGalaxyBolt(near, (near + far) * 0.5f, far, (n % 3 == 0 ? 1.0f : 0.5f) * reach, reach, 0.4, blue_);
    }
}

// Elapsed already includes dt when this runs, so the tests ask what was passed during the step
// just taken.
bool CGalaxyBall::Update(double dt)
{
    if (CrossedMoment(Elapsed, dt, 0.01))
        SpawnDisc(centre_, {lifetime_, size_, grow_, fade_, false, Elapsed, blue_ ? kBlueDisc : kGoldDisc});
    // For a 3 s lifetime the bolts stop at 2.94 - 0.2 = 2.74 s. With a zero lifetime the limit is
    // -0.2, so a ball starting at 0 does not reach the division by grow_ * lifetime_ below.
    if (Elapsed < fade_ * lifetime_ - 0.2) {
        const auto p = static_cast<float>(std::min(1.0, Elapsed / (grow_ * lifetime_)));
        // The reach grows from 0.05 to 0.35 of the size as p goes from 0 to 1; a ball of size 5
        // goes from 0.25 to 1.75.
        const float reach = (p * 0.29999998f + 0.05f) * size_;
        ThrowBolts(CrossedTicks(Elapsed, dt, 0.3 - 0.15 * p), reach);
    }
    return Elapsed < lifetime_;
}

CEnergyBall::CEnergyBall(const D3DXVECTOR3& centre, float size, std::int32_t palette)
    : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterNone), centre_(centre), size_(size), palette_(palette)
{
}

bool CEnergyBall::Update(double dt)
{
    const energy_palette_t palette = EnergyPalette(palette_);
    const float q = size_ * 0.3f;
    // A ball lives 0.4 s and one is made every 0.02 s, so about twenty are on their way at a time.
    // A long step makes up the ticks it passed.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.02); n > 0; --n) {
        const D3DXVECTOR3 dir = DrawSphereDirection();
        const float distance = (DrawUnit() * 2.0f + 4.0f) * q;
        const float side = (DrawUnit() * 0.3f + 0.3f) * q;
        auto* ball = new CBillboard(PrimitiveDesc(centre_ + dir * distance, D3DXVECTOR2(side, side), palette.ball), 0.4, 5);
        if (RegisterTexturedPrimitive(u"ball_05", ball) == nullptr) continue;
        MoveTo(*ball, centre_, EaseSquare);
        Envelope(*ball, 0.2f, 0.98f);
    }
    // Discs overlap: one lives 0.5 s, is full at 0.225 s and fades from 0.275 s, while the next
    // begins 0.25 s after it. A longer interval or an earlier fade would make the ball pulse.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.25); n > 0; --n)
        SpawnDisc(centre_, {0.5, size_, 0.45f, 0.55f, true, 0.0, palette.disc});
    return true;
}

CMagma::CMagma(const D3DXVECTOR3& centre, float size)
    : CEffect(5, kUpdateOrdinary, 1, 0.0, kRegisterNone), centre_(centre), size_(size)
{
}

bool CMagma::Update(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.1); n > 0; --n) {
        NewRingBillboard(u"circle_02", centre_, 0.5, 1.19f * size_, 0xFFC89664u, 5);
        NewRingBillboard(u"circle_02", centre_, 0.5, 1.19f * size_, 0xC8000000u, 2);
        for (int i = 0; i < 8; ++i) {
            // The draws stand in separate statements, which fixes the order in which random
            // numbers are used; within one argument list C++ leaves that order open.
            const float side = (DrawUnit() * 0.4f + 0.1f) * 0.7f * size_;
            // The remainder is 0 to 114, so alpha runs from 140 to 254 and cannot spill out of the
            // top byte. Addition binds before the shift, and the shift before the or.
            const std::uint32_t colour = (140u + NextRandom() % 115u) << 24 | 0xC86432u;
            const double lifetime = Random01() * 0.3999999999999999 + 0.8;
            const D3DXVECTOR3 dir = DrawSphereDirection();
            const float k = 5.0f - 4.0f * DrawUnit();
            const float h = size_ / 9.0f;
            const float spread = (DrawUnit() + 2.0f) * h;
            // Only the first part scales with the size; k * dir.y and the downward 30 passed to
            // Fly do not. At size 9, h is 1, and a draw of 0.5 gives a rise of 30 plus the k term.
            const float rise = (20.0f * DrawUnit() + 20.0f) * h + k * dir.y;
            auto* drop = new CBillboard(PrimitiveDesc(centre_, D3DXVECTOR2(side, side), colour), lifetime, 5);
            if (RegisterTexturedPrimitive(u"ball_02", drop) == nullptr) continue;
            Fly(*drop, D3DXVECTOR3(k * dir.x * spread, rise, k * dir.z * spread), D3DXVECTOR3(0.0f, -30.0f, 0.0f));
            Envelope(*drop, 0.0f, 0.7f);
        }
    }
    return true;
}

}  // namespace efEffect

// For a duration of 3 s, ballLife is 0.7, interval 0.02 and burst 2.7, that is 0.9 of the
// duration. The last gathering ball starts at 1.98 s and arrives at 2.68 s, just before the burst.
// The core glow and the galaxy ball start at 0.7 s, when the first ball arrives, and last until
// 3.7 s.
void SpawnGalaxyBall(const D3DXVECTOR3& position, bool blue, float s, double requested)
{
    // A duration that is not a positive number plays the whole attack at once, rather than
    // leaving its pieces waiting for ever on delays that are not numbers.
    const double duration = std::isfinite(requested) && requested > 0.0 ? requested : 0.0;
    const D3DXVECTOR3 centre = position + D3DXVECTOR3(0.0f, 12.0f, 0.0f);
    const std::uint32_t colour1 = blue ? 0xB46450DCu : 0xB4C8B450u;
    const std::uint32_t colour2 = blue ? 0xF06464C8u : 0xA0969632u;
    const double ballLife = 0.7 * duration / 3.0;
    const double interval = duration / 150.0;
    const double burst = 100.0 * interval + ballLife;
    for (int i = 0; i < 100; ++i) efEffect::SpawnGatheringBall(centre, colour1, s, ballLife, i * interval);
    efEffect::SpawnCoreGlow(position, colour2, s, duration, ballLife);
    (new efEffect::CGalaxyBall(centre, 5.0f * s, duration, blue))->Elapsed = -ballLife;
    for (int k = 0; k < 3; ++k)
        if (CEffectModel* ring = NewTubeEffectFlagged(centre, blue ? 0xC84B4BDCu : 0xC8DC644Bu, 32.0f * s,
                                                      blue ? 0xC8644B96u : 0xC8964B4Bu, 0.3f, 0.5))
            ring->Elapsed = -(burst + 0.05 * k);
    for (const std::uint32_t colour : {0x78FFFFFFu, HalveAlpha(colour2)})
        (new efEffect::CConcentrate(centre, colour, 5, 0.15, 0.005, 24.0f * s, 0.2f))->Elapsed = -burst;
    // Two thirds of the alpha: 240 becomes 160 for blue, and 160 becomes 106 for gold. Multiplying
    // before dividing matters, since 4u / 6u alone is 0 in integers.
    const std::uint32_t glowColour = WithAlpha(colour2, (colour2 >> 24) * 4u / 6u);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 2; ++j) {
            const double delay = burst + Random01() * 0.2;
            // Eight directions 45 degrees apart; the second strike of a pair is turned a further
            // 22.5 degrees, so the outer circle fills the gaps of the inner one.
            const float angle = (static_cast<float>(i) + 0.5f * static_cast<float>(j)) * kEffectPi / 4.0f;
            // The radius is 10 for j = 0 and 20 for j = 1, and does not scale with s.
            const float radius = (0.5f * static_cast<float>(j) + 0.5f) * 20.0f;
            const D3DXVECTOR3 ground = position + D3DXVECTOR3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
            efEffect::SpawnGalaxyStrike(centre, ground, glowColour, s, blue, delay);
        }
    efEffect::PlayAfter({u"ef075", u"ef104", u"ef077"}, 0.0);
    efEffect::PlayAfter({u"ef940"}, ballLife + 0.1);
    efEffect::PlayAfter({u"ef146b", u"ef930", u"ef931", u"ef933"}, burst);
}
