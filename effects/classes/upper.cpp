/*
 * Emits a rising burst of tube rings and streaks, driven by elapsed time. CUpper::Update turns
 * crossed ticks into SpawnRing and SpawnStreak calls, and the streak count, not a duration, ends
 * the burst. Palette positions live at file level, so bursts running together share them until
 * ResetUpperPalette. The free functions build single bursts, or three delayed pairs through Waves.
 */
#include "effects/classes/upper.h"

#include <cmath>

#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

// The entries hold no alpha; PaletteColour adds the burst's own. kPaletteSize must equal the
// number of entries, since it bounds the index.
constexpr std::uint32_t kPalette[] = {0xC83232, 0xC86432, 0x969632, 0x32C832, 0x5FBEFF, 0x3232C8, 0x643296};
constexpr std::uint32_t kPaletteSize = 7;
// Rings and streaks count separately, so the ten times faster streaks do not push the rings'
// colours along.
std::uint32_t ringPalette = 0;
std::uint32_t streakPalette = 0;
constexpr int kStreaksPerBurst = 60;

}  // namespace

void ResetUpperPalette()
{
    ringPalette = 0;
    streakPalette = 0;
}

CUpper::CUpper(const D3DXVECTOR3& position, std::uint32_t colour, float heightFactor, bool sounds,
               std::int32_t renderType, float size)
    : CEffect(0.0),
      Position(position),
      Size(size),
      Colour(colour),
      HeightFactor(heightFactor == 0.0f ? 1.0f : heightFactor),
      RenderType(renderType)
{
    // Sounds start at construction, whatever Elapsed is set to afterwards; Waves therefore passes
    // false and plays its own.
    if (!sounds) return;
    PlaySE(u"ef064", 100, 0.0);
    PlaySE(u"ef109", 100, 0.0);
    PlaySE(u"ef802", 100, 0.0);
}

// Only render type 5 without RGB draws on the palette. Colour 0xC8000000 at counter 6 gives
// 0xC8643296 and wraps the counter to 0; on render type 2 the same colour stays black.
std::uint32_t CUpper::PaletteColour(std::uint32_t& counter) const
{
    if (RenderType != 5 || (Colour & 0x00FFFFFFu) != 0) return Colour;
    const std::uint32_t rgb = kPalette[counter % kPaletteSize];
    counter = (counter + 1) % kPaletteSize;
    return (Colour & 0xFF000000u) | rgb;
}

void CUpper::SpawnRing()
{
    const float height = 4.0f * Size * HeightFactor;
    const float theta = kEffectTwoPi * DrawUnit();
    const std::uint32_t k = PaletteColour(ringPalette);
    // Alpha 200 becomes 160.
    const auto alpha = static_cast<std::uint32_t>(0.8f * static_cast<float>(k >> 24));
    EffectModelDesc desc;
    desc.position = Position;
    desc.scale = {0.7f * Size, height, 0.7f * Size};
    desc.angle = theta;
    desc.colour0 = desc.colour1 = WithAlpha(k, alpha);
    desc.uv = {0.0f, 0.0f, 3.0f, 1.0f};
    auto* ring = new CEffectModel(0.3, desc, RenderType);
    if (!ring->Registered()) {
        delete ring;  // a render type with no layer: the table refused it
        return;
    }
    if (!ring->Model.CreateTube(12, 1.5f, 1.0f)) return;
    LoadEffectTexture(ring->Texture, u"effect09");
    // Only colour0 loses its alpha, so the ring fades out towards one end of the tube.
    ring->Base.colour0 = WithAlpha(ring->Base.colour0, 0);
    // Within 0.3 s the radius scale grows from 0.7 to 1.0 sizes while the height falls from its
    // full value to 0.
    ring->Channels[kModelScale] = {AnimLerp3, {EaseLinear, 0}, {Size, 0.0f, Size}, {}};
    ring->Channels[kModelAngle] = {AnimLerp1, {EaseLinear, 0}, {theta + 0.15707963705062866f}, {}};
    ring->Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {0.2f}, {0.6f}};
    ring->CullBack = false;
}

bool CUpper::SpawnStreak()
{
    const float z = (0.4f * DrawUnit() + 0.4f) * Size;
    const float q = 0.7f * DrawUnit() + 0.3f;
    const float alpha = kEffectTwoPi * DrawBelowOne();
    const float r = q * Size;
    const D3DXVECTOR3 from = Position + D3DXVECTOR3(std::cos(alpha) * r, 0.0f, std::sin(alpha) * r);
    const std::uint32_t k = PaletteColour(streakPalette);
    const PrimitiveDesc desc(from, D3DXVECTOR2(0.6f * z, 2.0f * z), k);
    auto* streak = new CPrimitive(desc, RenderType, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.3);
    if (RegisterTexturedPrimitive(u"ball_02", streak) != nullptr) {
        const float reach = 1.25f * q * Size;
        D3DXVECTOR3 end = Position + D3DXVECTOR3(std::cos(alpha) * reach, 0.0f, std::sin(alpha) * reach);
        end.y = Position.y + (1.0f + 0.5f * DrawUnit()) * Size * HeightFactor;
        // The target is three times the step from start to end. At size 1, q 1 and height factor 1
        // the streak leaves radius 1 at floor level and aims for radius 1.75 at a height of 3 to
        // 4.5.
        const D3DXVECTOR3 target = end + (end - from) * 2.0f;
        FlyStreak(*streak, from, target);
    }
    // Counts attempts, including those where registration failed, so the burst ends even if no
    // streak could be shown.
    return ++StreakCount < kStreaksPerBurst;
}

// Rings come first, so those due in the last frame still appear before the sixtieth streak returns
// false. Sixty streaks at 0.005 s make a burst of about 0.3 s.
bool CUpper::Update(double dt)
{
    for (std::uint64_t i = CrossedTicks(Elapsed, dt, 0.05); i > 0; --i) SpawnRing();
    for (std::uint64_t i = CrossedTicks(Elapsed, dt, 0.005); i > 0; --i)
        if (!SpawnStreak()) return false;
    return true;
}

}  // namespace efEffect

// The three colours here all have RGB, so these bursts keep one colour and never advance the
// palette.
efEffect::CUpper* NewUpperOrange(const D3DXVECTOR3& position, float size)
{
    return new efEffect::CUpper(position, 0xC8C85032u, 1.0f, true, 5, size);
}

efEffect::CUpper* NewUpperRed(const D3DXVECTOR3& position, float size)
{
    return new efEffect::CUpper(position, 0xC8C83232u, 1.0f, true, 5, size);
}

efEffect::CUpper* NewUpperWhite(const D3DXVECTOR3& position, float size)
{
    return new efEffect::CUpper(position, 0xC8FFFFFFu, 1.0f, true, 5, size);
}

namespace {

// Each wave is a black burst and a coloured one at the same place, on render type 2, where black
// stays black. The clocks start at 0, -0.3 and -0.6 s, so a wave begins about when the one before
// stops emitting.
void Waves(const D3DXVECTOR3& position, float size, float heightFactor, std::uint32_t colour)
{
    for (int i = 0; i < 3; ++i) {
        for (const std::uint32_t c : {0xC8000000u, colour}) {
            auto* wave = new efEffect::CUpper(position, c, heightFactor, false, 2, size);
            wave->Elapsed = -0.3 * i;
        }
    }
    PlaySE(u"ef026", 100, 0.0);
    PlaySE(u"ef098", 100, 0.0);
}

}  // namespace

void SpawnUpperWaves(const D3DXVECTOR3& position, float size) { Waves(position, size, 1.0f, 0xC8C85032u); }

// The same waves at 0.3 of the height, in red, with two more sounds.
void SpawnUpperWavesLow(const D3DXVECTOR3& position, float size)
{
    Waves(position, size, 0.3f, 0xC8C83232u);
    PlaySE(u"sb022", 100, 0.0);
    PlaySE(u"sb023", 100, 0.0);
}
