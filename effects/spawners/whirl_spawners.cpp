/*
 * Builds three large area effects out of many small timed pieces: a sparkle whirl, a pentagram and
 * a rain of strikes. The pieces are created within one call and held back by a negative elapsed
 * time; in the whirl and the pentagram a loop index sets both where and when a piece appears.
 * Random values are drawn in sequence, so reordering draws, or returning before some are taken,
 * changes the look of what follows. A primitive or sparkle that fails to register is left out and
 * the rest goes on.
 */
#include "effects/spawners/whirl_spawners.h"

#include <array>
#include <cmath>

#include "effects/classes/byako.h"
#include "effects/classes/cure.h"
#include "effects/classes/explosion.h"
#include "effects/classes/upper.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

namespace {

constexpr std::int32_t kWhirlRings = 100;
constexpr std::int32_t kWhirlSpirals = 30;
constexpr std::int32_t kWhirlSparkles = 50;
// One more than ten and fifty, so that the last step lands exactly on 1: the full reach of an arm,
// the full turn of the rim.
constexpr std::int32_t kPentagramRings = 11;
constexpr std::int32_t kPentagramRimSteps = 51;
// The five points of a pentagram in drawing order: pi/2 + k 6pi/5, brought into 0..2pi.
constexpr std::array<float, 5> kPentagramAngles = {1.5707964f, 5.340708f, 2.8274336f, 6.597345f, 4.0840707f};

constexpr std::int32_t kRainStrikes = 30;

// One strike of the white-tiger rain, its glow at once and the rest `wait` seconds later.
void SpawnTigerStrike(const D3DXVECTOR3& p, float s, std::int32_t i)
{
    // Strikes are 0.075 s apart, the last of the 30 at 2.175 s. The glow starts at this time, the
    // CByako pair 1 s later and the explosion 0.1 s after that.
    const double wait = 0.075 * i;
    const float angle = DrawUnit() * kEffectPi * 2.0f;
    // The square root spreads the strikes evenly over the disc; without it they would crowd the
    // centre. A draw of 0.25 lands at 10, half the radius, inside which lies a quarter of the
    // area.
    const float distance = std::sqrt(DrawUnit()) * 20.0f;
    const D3DXVECTOR3 ground = p + D3DXVECTOR3(std::cos(angle) * distance, 0.0f, std::sin(angle) * distance);
    const D3DXVECTOR3 sky = ground + D3DXVECTOR3(5.0f, 20.0f, 0.0f);
    auto* glow = new CPrimitive(PrimitiveDesc(ground, D3DXVECTOR2(0.0f, 0.0f), 0xF0C85032u), 5, kOrientSpin,
                                D3DXVECTOR3(0.0f, 1.0f, 0.0f), 2.0);
    if (RegisterTexturedPrimitive(u"ball_05", glow) != nullptr) {
        glow->SetChannel(kChannelSize, AnimLerp2Early, EaseLinear, {7.0f * s, 7.0f * s}, {0.5f, 0.0f});
        // Fully in at half of the 2 s life, the moment the CByako pair starts.
        glow->SetChannel(kChannelAlpha, AnimEnvelope1, EaseLinear, {0.5f}, {0.95f});
        glow->Elapsed = -wait;
    }
    for (int k = 0; k < 2; ++k) (new efEffect::CByako(sky, ground, 1, 0.1, 2.0f * s))->Elapsed = -(wait + 1.0);
    // Only every other strike has sounds, 15 of the 30.
    if (i % 2 == 0)
        for (const char16_t* name : {u"ef044", u"ef082", u"ef933"}) PlaySE(name, 100, wait + 1.0);
    (new efEffect::CExplosion(ground, 8.0f * s, i % 3 == 0, 0.3f, 1))->Elapsed = -(wait + 1.1);
}

void SpawnWhirlColumn(const D3DXVECTOR3& p, float s)
{
    for (std::int32_t i = 0; i < kWhirlRings; ++i) {
        // Sets both height and delay, so the column builds upward: ring 50 sits 6 up and starts at
        // 0.5 s, its twin at 0.8 s.
        const float t = static_cast<float>(i) / 100.0f;
        const float w = (DrawUnit() * 2.0f + 4.0f) * s;
        for (int j = 0; j < 2; ++j) {
            const float rotation = DrawUnit() * kEffectTwoPi;
            CPrimitive* wind = SpawnWhirlingWind(D3DXVECTOR3(p.x, p.y + 12.0f * t, p.z), 0x3CFFFFFFu, 2, 0.5, w, 4.0f,
                                                 rotation);
            if (wind != nullptr) wind->Elapsed = -(t + 0.3 * j);
        }
    }
}

void SpawnSpiralSparkle(const D3DXVECTOR3& p, std::int32_t k, std::int32_t m, float base, float radius)
{
    // The delay also gives the height, so later sparkles sit higher: m = 49 on spiral 29 waits
    // 0.343 + 1.45 = 1.793 s and sits 12 * 1.793 / 1.7, about 12.7, up.
    const double delay = 0.007 * m + 0.05 * k;
    const auto f = static_cast<float>(delay / 1.7);
    // Only m turns the angle, so each spiral covers the same arc from its own base: up to 0.147 /
    // 1.7 * 3 pi, about 0.81 radians or 47 degrees.
    const float theta = static_cast<float>(0.003 * m / 1.7) * 3.0f * kEffectPi + base;
    D3DXVECTOR3 offset(std::cos(theta) * radius, 0.0f, std::sin(theta) * radius);
    if (RandomInt({0, 2147483647}) % 2 == 0) offset = -offset;  // the spiral's mirror through the centre
    const D3DXVECTOR3 at(p.x + offset.x, p.y + 12.0f * f, p.z + offset.z);
    const double lifetime = (DrawUnit() * 0.3 + 0.5) * 2.0;
    const float side = (DrawUnit() * 0.6f + 0.4f) * 0.6f;
    const float rotation = DrawUnit() * kEffectTwoPi;
    auto* sparkle = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(side, side), 0xC86464C8u, {0.0f, 0.0f, 1.0f, 1.0f},
                                                 rotation),
                                   lifetime, 5);
    if (RegisterTexturedPrimitive(u"cross_00", sparkle) == nullptr) return;
    MoveTo(*sparkle, D3DXVECTOR3(at.x, at.y - 1.0f - DrawUnit(), at.z), EaseSquare);
    const float sense = (NextRandom() & 1u) != 0 ? -1.0f : 1.0f;
    // Turns by between half a turn and a whole one, either way.
    sparkle->SetChannel(kChannelRotation, AnimLerp1, EaseLinear,
                        {rotation + sense * (kEffectTwoPi - DrawUnit() * kEffectPi)});
    // 200 is 0xC8, the alpha byte of the sparkle's colour.
    FlickerAlpha(*sparkle, 200);
    sparkle->TimeScale = 1.5;
    sparkle->DepthTest = true;
    sparkle->Elapsed = -delay;
}

// A colour byte of a fraction: 255 from 1 on, 0 up to 0, else rounded.
std::uint32_t FractionByte(float fraction)
{
    if (fraction >= 1.0f) return 255;
    // Written as a negation so that NaN also gives 0 and does not reach the integer conversion.
    if (!(fraction > 0.0f)) return 0;
    return static_cast<std::uint32_t>(fraction * 255.0f + 0.5f);
}

// Alpha 0xC8 and blue 0x32 are fixed. Red 0.7843138 and green 0.19607845 become 200 and 50, which
// gives 0xC8C83232, the colour the circle starts with.
std::uint32_t PentagramColour(float red, float green)
{
    return 0xC8000032u | FractionByte(red) << 16 | FractionByte(green) << 8;
}

void StartUpper(const D3DXVECTOR3& at, std::uint32_t colour, float s, double delay)
{
    auto* upper = new efEffect::CUpper(at, colour, 1.0f, false, 5, s);
    upper->Elapsed = -delay;
}

void SpawnPentagramCircle(const D3DXVECTOR3& p, float s)
{
    auto* circle = new CPrimitive(PrimitiveDesc(p, D3DXVECTOR2(16.0f * s, 16.0f * s), 0xC8C83232u), 5,
                                  kOrientTurnTowards, D3DXVECTOR3(0.0f, 1.0f, 0.0f), 2.5);
    if (RegisterTexturedPrimitive(u"magic_00", circle) == nullptr) return;
    // The target matches 0xC832C832, the colour of the last rim step, so circle and rim both go
    // from red to green.
    circle->SetChannel(kChannelColor, AnimLerp4, EaseLinear, {0.19607845f, 0.7843138f, 0.19607845f, 0.7843138f});
    Envelope(*circle, 0.4f, 0.8f);
    circle->DepthTest = true;
}

}  // namespace

// Starts without a delay; a caller that wants one sets it on the returned wind after checking for
// null. A size of 5 with growth 4 ends at 20.
CPrimitive* SpawnWhirlingWind(const D3DXVECTOR3& at, std::uint32_t colour, std::int32_t renderType, double lifetime,
                              float size, float growth, float rotation)
{
    const PrimitiveDesc desc(at, D3DXVECTOR2(size, size), colour, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    auto* wind = new CPrimitive(desc, renderType, kOrientTurnTowards, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
    if (RegisterTexturedPrimitive(u"wind_00", wind) == nullptr) return nullptr;
    SizeTo(*wind, growth * size, growth * size, EaseSqrt);
    const float rate = DrawUnit() * 0.5f + 0.5f;
    wind->SetChannel(kChannelRotation, AnimDrift1, EaseLinear, {(NextRandom() & 1u) != 0 ? rate : -rate});
    Envelope(*wind, 0.2f, 0.6f);
    wind->DepthTest = true;
    return wind;
}

// The factor s sizes the rings and the two CCureBadStatus effects; the heights and the sparkles'
// size and radius stay the same for any s. One call asks for 200 rings and 1500 sparkles.
void SpawnSparkleWhirl(const D3DXVECTOR3& position, float s)
{
    SpawnWhirlColumn(position, s);
    for (std::int32_t k = 0; k < kWhirlSpirals; ++k) {
        // Base and radius are drawn once per spiral and shared by its 50 sparkles; drawn per
        // sparkle, they would scatter the arc. The radius falls between 8.8 and 13.2.
        const float base = DrawUnit() * kEffectTwoPi;
        const float radius = (DrawUnit() * 0.40000004f + 0.8f) * 11.0f;
        for (std::int32_t m = 0; m < kWhirlSparkles; ++m) SpawnSpiralSparkle(position, k, m, base, radius);
    }
    for (int i = 0; i < 2; ++i) {
        auto* cure = new efEffect::CCureBadStatus(position + D3DXVECTOR3(0.0f, 3.6f * i, 0.0f), 2.0f * s, 0x78FFFFFFu,
                                                  16.0f * s);
        cure->Elapsed = -0.5 * i;
    }
    PlaySE(u"ef048", 100, 0.0);
    PlaySE(u"ef071", 100, 0.0);
    PlaySE(u"ef075", 100, 0.0);
    PlaySE(u"ef108", 100, 0.3);
    PlaySE(u"ef112", 100, 0.3);
    PlaySE(u"ef121", 100, 0.0);
}

void SpawnUpperPentagram(const D3DXVECTOR3& position, float s)
{
    SpawnPentagramCircle(position, s);
    for (std::int32_t n = 0; n < kPentagramRings; ++n) {
        const float t = static_cast<float>(n) / 10.0f;
        // At n = 0 the reach is 0, so all five start on the centre; each step then moves a tenth
        // further out and starts 0.05 s later, until the points are reached at 0.5 s.
        const float reach = t * 16.0f * s;
        const std::uint32_t colour = PentagramColour(0.7843138f, 0.19607845f + 0.11764705f * t);
        for (const float angle : kPentagramAngles)
            StartUpper(position + D3DXVECTOR3(std::cos(angle) * reach, 0.0f, std::sin(angle) * reach), colour, s,
                       0.5 * t);
    }
    for (std::int32_t m = 0; m < kPentagramRimSteps; ++m) {
        const float v = static_cast<float>(m) / 50.0f;
        const std::uint32_t colour = PentagramColour(0.7843138f - 0.5882354f * v, 0.19607845f + 0.5882354f * v);
        // 0.12566371 is 2 pi / 50. Two runs go round from opposite points: at m = 25, 1 s in, each
        // stands where the other began, and the last pair starts at 2 s, within the circle's 2.5 s
        // life.
        const float theta = 0.12566371f * static_cast<float>(m) + 1.5707964f;
        const D3DXVECTOR3 rim(std::cos(theta) * 16.0f * s, 0.0f, std::sin(theta) * 16.0f * s);
        StartUpper(position + rim, colour, s, 0.04 * m);
        StartUpper(position - rim, colour, s, 0.04 * m);
    }
    for (const double delay : {0.0, 0.15}) {
        PlaySE(u"ef064", 100, delay);
        PlaySE(u"ef109", 100, delay);
        PlaySE(u"ef802", 100, delay);
    }
    PlaySE(u"ef104", 100, 0.0);
    PlaySE(u"ef104", 100, 0.5);
}

void SpawnByakoRain(const D3DXVECTOR3& position, float s)
{
    for (std::int32_t i = 0; i < kRainStrikes; ++i) SpawnTigerStrike(position, s, i);
    // These play apart from the sounds of the single strikes, which go on until 0.075 * 28 + 1 =
    // 3.1 s.
    for (const double delay : {0.0, 0.9, 1.8})
        for (const char16_t* name : {u"ef077", u"ef147", u"ef148"}) PlaySE(name, 100, delay);
    PlaySE(u"ef104", 100, 0.0);
}
