/*
 * Runs a glaciation from a single clock: wind first, crystals one by one along a fixed fan, then
 * the burst sounds and the end. Update turns the time passed into calls of Blow and MakeCrystal,
 * and CrystalsMade is both the index into the fan and the condition for the burst. Crystals
 * receive the time left until Duration as their lifetime, which makes them finish together without
 * further control. The marker is unregistered, so Update must advance it by hand; it serves only
 * to report screen bounds.
 */
#include "effects/classes/glaciation.h"

#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ground_glows.h"
#include "effects/spawners/ice_crystals.h"
#include "framework/scene_links.h"

namespace efEffect {
namespace {

constexpr double kWindStep = 0.1;
constexpr double kWindEnd = 0.6;
// At this step the 25 crystals take about a quarter of a second, well inside the 1.3 s that
// SpawnGlaciation uses.
constexpr double kCrystalStep = 0.01;
constexpr double kAfterBurst = 1.9;
constexpr std::uint32_t kIceBlue = 0x6464C8u;

// One ring of the fan: its members share an elevation and spread evenly from an azimuth.
struct fan_ring_t {
    std::uint32_t members;
    float elevation;
    float offset;
};

// Straight up, then ring by ring, each member's azimuth computed as i * 2 pi / members + offset.
std::array<D3DXVECTOR3, kGlaciationCrystals> BuildFan()
{
    // Elevations are 67.5, 45, 22.5 and 0 degrees. The members plus the upright crystal must add
    // up to kGlaciationCrystals (1 + 3 + 6 + 9 + 6 = 25): more would write past the array, fewer
    // would leave zero directions.
    constexpr fan_ring_t kRings[] = {{3, 1.1780972f, 0.0f},
                                     {6, 0.78539819f, 1.0471975803375244f},
                                     {9, 0.39269909f, 0.5235987901687622f},
                                     {6, 0.0f, 0.3490658700466156f}};
    std::array<D3DXVECTOR3, kGlaciationCrystals> out{};
    out[0] = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    std::size_t at = 1;
    for (const fan_ring_t& ring : kRings)
        for (std::uint32_t i = 0; i < ring.members; ++i) {
            // The third member (i = 2) of the ring of nine stands at 80 + 30 = 110 degrees.
            const float azimuth = static_cast<float>(i) * kEffectTwoPi / static_cast<float>(ring.members) + ring.offset;
            out[at++] = DirectionFromAngles(ring.elevation, azimuth);
        }
    return out;
}

// From size 1 up the marker is a fixed 100 by 100. Below that it starts empty with its pivot
// moved, and the constructor adds the growth, so both must test the size the same way; NaN counts
// as small in both.
PrimitiveDesc MarkerDesc(const D3DXVECTOR3& centre, float size)
{
    PrimitiveDesc desc(centre, D3DXVECTOR2(100.0f, 100.0f), 0xFFFFFFFFu);
    if (size >= 1.0f) return desc;
    desc.width = desc.height = 0.0f;
    desc.pivotY = 1.0f;
    return desc;
}

}  // namespace

CGlaciation::CGlaciation(const D3DXVECTOR3& centre, double duration, double delay, float size)
    : CEffect(5, kUpdateOrdinary, 1, -delay, kRegisterSlot),
      Marker(std::make_unique<CBillboard>(MarkerDesc(centre, size), duration, 5)),
      Duration(duration),
      Centre(centre),
      Size(size)
{
    // A small glaciation's marker grows upward from the centre with the crystals.
    if (!(size >= 1.0f)) Marker->SetChannel(kChannelSize, AnimLerp2, EaseSharpRise, {12.0f * size, 12.0f * size});
    // The result is dropped: the call builds the shared table now rather than when the first
    // crystal is made.
    GlaciationDirections();
    resources_.Texture(u"ice_00");
    resources_.Texture(u"cross_00");
    resources_.Texture(u"wind_00");
    PlaySE(u"ef376", 100, delay);
    PlaySE(u"ef051", 100, delay);
}

bool CGlaciation::Update(double dt)
{
    if (Marker == nullptr) return false;
    // While the effect's update group is switched off the step counts as 0, so the marker does not
    // age.
    const double step = (UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0 ? dt : 0.0;
    Marker->Elapsed += step;
    Marker->Update(step);
    // Such a glaciation could never reach its end.
    if (!std::isfinite(Duration) || !std::isfinite(Elapsed)) return false;
    // Compares the time at which the step began, so a step from 0.55 to 0.65 still gets the wind
    // tick it crosses.
    if (Elapsed - step < kWindEnd)
        for (std::uint64_t n = CrossedTicks(Elapsed, step, kWindStep); n > 0; --n) Blow();
    // A long step may cross more ticks than there are crystals left; the count is tested again on
    // each pass because MakeCrystal uses it as an index.
    for (std::uint64_t n = CrystalsMade < kGlaciationCrystals ? CrossedTicks(Elapsed, step, kCrystalStep) : 0;
         n > 0 && CrystalsMade < kGlaciationCrystals; --n)
        MakeCrystal();
    // Stands after the crystal loop so that a long step which makes the last crystal and also
    // passes Duration still sounds the burst.
    if (CrystalsMade == kGlaciationCrystals && CrossedMoment(Elapsed, step, Duration)) {
        PlaySE(u"ef095", 100, 0.0);
        PlaySE(u"ef376", 100, 0.0);
        if (Finale) {
            PlaySE(u"ef806", 100, 0.0);
            PlaySE(u"ef803", 100, 0.0);
        }
    }
    // Reached rather than crossed, so that a duration already past at the start ends too.
    return Elapsed < Duration + kAfterBurst;
}

// The two streaks share one lifetime and one width draw, so the smaller one stays in proportion
// inside the larger.
void CGlaciation::Blow() const
{
    const double lifetime = DrawBetween(0.7f, 0.9f);
    const float w = 23.8f * Size * DrawBetween(0.8f, 1.2f);
    SpawnWindStreak(Centre, 0xC8FFFFFFu, lifetime, 0.4f * w, w, 2);
    SpawnWindStreak(Centre, 0xC8FFFFFFu, lifetime, 0.2f * w, 0.7f * w, 2);
}

void CGlaciation::MakeCrystal()
{
    // With a Duration of 1.3, a crystal made at 0.1 s lives 1.2 s and one made at 0.25 s lives
    // 1.05 s; both end at 1.3 s.
    const double lifetime = Duration - Elapsed;
    const float width = 3.0f * Size * DrawBetween(0.8f, 1.2f);
    const D3DXVECTOR3 axis = GlaciationDirections()[CrystalsMade];
    // 24 sizes for the upright crystal down to 12 for the lowest ring.
    const float length = (1.0f + std::asin(axis.y) / (kEffectPi / 2.0f)) * 12.0f * Size;
    ice_crystal_t crystal;
    crystal.duration = lifetime;
    crystal.position = Centre;
    crystal.width = width;
    crystal.length = length;
    crystal.axis = axis;
    crystal.finishWord = SaturatingWord(17.0f * Size);
    // Without a crystal its glow balls are left out, but the twinkle below is still made.
    if (NewIceCrystal(crystal) != nullptr) {
        for (const std::uint32_t colour : {0xA0643296u, 0xA06464C8u}) {
            // The root moves the balls toward the tip: a draw of 0.25 already lands halfway along
            // the crystal.
            const float r = std::sqrt(DrawBelowOne());
            const PrimitiveDesc desc(Centre + axis * (r * length), D3DXVECTOR2(0.8f * width, 0.8f * width), colour);
            if (CBillboard* ball = StartParticle(u"ball_02", new CBillboard(desc, lifetime, 5))) Envelope(*ball, 0.1f, 0.9f);
        }
    }
    const double twinkleLifetime = DrawBetween(1.5f, 2.2f);
    const float a = kEffectTwoPi * DrawBelowOne();
    const float b = kEffectTwoPi * DrawBelowOne();
    const D3DXVECTOR3 d = DirectionFromAngles(a, b);
    const float g = DrawBetween(1.0f, 1.5f);
    const float rho = std::sqrt(DrawBelowOne()) * 8.5f * Size * g;
    const float sparkle = DrawBetween(2.0f, 4.0f) * Size;
    SpawnCrossSparkle(Centre + D3DXVECTOR3(0.0f, 8.5f * Size, 0.0f) + d * rho, 0xFF000000u | kIceBlue, twinkleLifetime,
                      sparkle, kEffectPi / 4.0f, 0.0);
    // Counts attempts, failed ones included; otherwise a failing crystal would be retried on the
    // same axis and could hold back the burst sounds.
    ++CrystalsMade;
}

// Appends to the list and leaves what other effects put there. The negated test also returns when
// either time is NaN.
void CGlaciation::CollectBounds(std::vector<BoundsRect>* out)
{
    if (Marker == nullptr || !(Elapsed < Duration)) return;
    float rect[4];
    Marker->GetScreenRect(rect);
    out->push_back({rect[0], rect[1], rect[2], rect[3]});
}

}  // namespace efEffect

const std::array<D3DXVECTOR3, kGlaciationCrystals>& GlaciationDirections()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<D3DXVECTOR3, kGlaciationCrystals> directions = efEffect::BuildFan();
    return directions;
}

efEffect::CGlaciation* SpawnGlaciation(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    return new efEffect::CGlaciation(D3DXVECTOR3(p.x, p.y, p.z - 1.0f), 1.3, 0.0, request.scale);
}
