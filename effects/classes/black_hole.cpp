/*
 * Runs the black hole as a timed effect and offers free functions that throw an element's glows
 * about a point. The effect's visible parts are started once, by Open, as separate particles; the
 * held BoundsParticle serves as its clock and as the rectangle it reports. The element functions
 * pick a colour from a shared table, hand it to the glow and ring helpers with matching delays and
 * lifetimes, and keep no state once they return.
 */
#include "effects/classes/black_hole.h"

#include <cmath>

#include "effects/classes/blizzard.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "framework/scene_links.h"

namespace efEffect {

CBlackHole::CBlackHole(const D3DXVECTOR3& position, double startTime, float size, double duration)
    : CEffect(5, kUpdateOrdinary, 1, startTime, kRegisterSlot), Duration(duration), Position(position), Size(size)
{
    // Starts with no extent and grows with the same size and easing as the discs, so the reported
    // bounds widen along with them.
    BoundsParticle = std::make_unique<CBillboard>(PrimitiveDesc(position, D3DXVECTOR2(0.0f, 0.0f), 0xFFFFFFFFu),
                                                  duration, 5);
    SizeTo(*BoundsParticle, size, size, EaseRoot16);
}

// With Size 30 the ball is given 33 and 2, the ring grows to 42 and the discs to 30. A particle
// that fails to start is left out without stopping the others.
void CBlackHole::Open() const
{
    NewThunderBall(Position, 1.1f * Size, Size / 15.0f, true, Duration);
    const PrimitiveDesc dark(Position, D3DXVECTOR2(0.0f, 0.0f), 0xB4643296u);
    if (CBillboard* ring = StartParticle(u"circle_19", new CBillboard(dark, Duration, 5))) {
        SizeTo(*ring, 1.4f * Size, 1.4f * Size, EaseRoot16);
        Envelope(*ring, 0.0f, 0.8f);
    }
    for (int i = 0; i < 2; ++i) {
        const PrimitiveDesc bright(Position, D3DXVECTOR2(0.0f, 0.0f), 0xFFFFFFFFu);
        if (CBillboard* disc = StartParticle(u"circle_02", new CBillboard(bright, Duration, 6))) {
            SizeTo(*disc, Size, Size, EaseRoot16);
            Envelope(*disc, 0.0f, 0.8f);
        }
    }
}

bool CBlackHole::Update(double dt)
{
    if (BoundsParticle == nullptr) return false;
    // A frame whose mask bits are off counts as zero seconds, which holds the bounds particle
    // still and so prolongs the effect instead of using up its life.
    if ((UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) == 0) dt = 0.0;
    if (CrossedMoment(Elapsed, dt, 0.01)) Open();
    // The held particle's clock is moved by hand before its own Update, whose false result ends
    // the whole effect.
    BoundsParticle->Elapsed += dt;
    return BoundsParticle->Update(dt);
}

void CBlackHole::CollectBounds(std::vector<BoundsRect>* out) { CollectHeldBounds(BoundsParticle.get(), out); }

namespace {

// Entry 0 is the fallback and entry 7 repeats it, so the sphere looks alike for element 7 and for
// an unknown number.
constexpr std::uint32_t kOrbColours[8] = {0xA0FFFFFFu, 0xE6C83232u, 0xFF3232C8u, 0xA064F064u,
                                          0xA0969632u, 0xF0643296u, 0xB4C86432u, 0xA0FFFFFFu};

// Three rings over an orb that blink fully on or off every frame.
void SpawnBlinkingRings(const D3DXVECTOR3& p, std::uint32_t colour, float scale, double lifetime, double delay,
                        bool depthTest)
{
    for (int i = 0; i < 3; ++i) {
        auto* ring = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(scale, scale), colour), lifetime, 5);
        // The ring is touched only after a successful start; a failed one is skipped and the loop
        // goes on.
        if (StartParticle(u"circle_11", ring, delay) == nullptr) continue;
        ring->SetChannel(kChannelAlpha, AnimEnvelope1, EaseRandomOnOff, {0.0f}, {1.0f});
        ring->DepthTest = depthTest;
    }
}

void SpawnOrbGlow(const D3DXVECTOR3& at, std::uint32_t colour, float scale, double lifetime, double delay)
{
    auto* glow = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(0.2f * scale, 0.2f * scale), colour), lifetime, 5);
    if (RegisterTexturedPrimitive(u"ball_02", glow) == nullptr) return;
    Envelope(*glow, 0.1f, 0.9f);
    // A negative clock makes the glow wait out its delay before its lifetime begins to count.
    glow->Elapsed = -delay;
}

}  // namespace
}  // namespace efEffect

std::uint32_t ElementSphereColour(std::int32_t element)
{
    return element >= 1 && element <= 7 ? efEffect::kOrbColours[element] : efEffect::kOrbColours[0];
}

// Element 7 is caught before the table is read, because the table's entry for it is white, and the
// fallback differs from entry 0.
std::uint32_t ElementHaloColour(std::int32_t element)
{
    if (element == 7) return 0xFF3232C8u;
    return element >= 1 && element <= 6 ? efEffect::kOrbColours[element] : 0xA06464C8u;
}

void SpawnElementSphere(const D3DXVECTOR3& position, std::int32_t element, float scale)
{
    const std::uint32_t colour = ElementSphereColour(element);
    for (int j = 0; j < 30; ++j) {
        const float u = static_cast<float>(j) / 30.0f;
        const float phi = u * kEffectPi - kEffectPi / 2.0f;
        const double delay = 0.4 * static_cast<double>(u);
        // Later glows live shorter so that all go out together: j = 15 sits at the equator, waits
        // 0.2 s and lives 1.4 s, ending at 1.6 s like j = 0 and like the rings below.
        const double lifetime = (0.4 - delay) + 1.2;
        // Six meridians 60 degrees apart; at j = 0 the cosine of phi is practically zero, so the
        // six glows coincide at the bottom pole.
        for (int k = 0; k < 6; ++k) {
            const float theta = static_cast<float>(k) * 1.0471975803375244f;
            const D3DXVECTOR3 on(std::cos(theta) * std::cos(phi), std::sin(phi), std::sin(theta) * std::cos(phi));
            efEffect::SpawnOrbGlow(position + on * scale, colour, scale, lifetime, delay);
        }
    }
    efEffect::SpawnBlinkingRings(position, colour, scale, 1.2, 0.4, false);
    PlaySE(u"ef048", 100, 0.0);
    PlaySE(u"ef075b", 100, 0.0);
    PlaySE(u"ef228", 100, 0.4);
    PlaySE(u"ef109b", 100, 0.4);
}

void SpawnElementHalo(const D3DXVECTOR3& position, std::int32_t element, float scale)
{
    const std::uint32_t colour = ElementHaloColour(element);
    const D3DXMATRIX m = EffectViewFrame();
    for (int i = 0; i < 60; ++i) {
        const float theta = static_cast<float>(i) / 60.0f * kEffectTwoPi;
        const D3DXVECTOR3 circle(std::sin(theta), std::cos(theta), 0.0f);
        D3DXVECTOR3 v;
        // Transformed as a direction, the circle is turned by the view frame but not shifted,
        // which leaves the position as its centre.
        D3DXVec3TransformNormal(&v, &circle, &m);
        efEffect::SpawnOrbGlow(position + v * scale, colour, scale, 0.6, 0.0);
    }
    efEffect::SpawnBlinkingRings(position, colour, scale, 0.6, 0.0, true);
}
