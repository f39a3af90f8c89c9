/*
 * Maps an element number to fixed colours and feeds them to the burst and impact effects. Every
 * table has seven rows and is reached through one index function, which sends unknown numbers to
 * row 0, so lookups stay in bounds. Requests carry the element as a float, which is converted
 * before the lookup. The impact then builds four short-lived particles that share one angle and
 * one delay.
 */
#include "effects/spawners/element_colours.h"

#include <array>
#include <cmath>

#include "effects/framework/effect_request.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"

namespace {

// Rows 1..6, then the default row at index 0.
using palette_t = std::array<std::array<std::uint32_t, 4>, 7>;

// The top byte of each colour is its alpha. Rows 1 to 6 have the same first and last colours in
// all three palettes; the default row here is bluish, while the other two begin with orange.
constexpr palette_t kPaletteA = {{
    {0x8C6464C8, 0xC86464C8, 0xB43232C8, 0xC86464C8},
    {0xB4C83232, 0xFFC83232, 0xA0C85032, 0xF0C83232},
    {0xB43232C8, 0xFF3232C8, 0xA06464C8, 0xF03232C8},
    {0x7864F064, 0xC864F064, 0x8C32C832, 0xF064F064},
    {0x64969632, 0xC8969632, 0x8CC86432, 0xF0969632},
    {0xA0643296, 0xF0643296, 0x8CC86496, 0xF0643296},
    {0x6EC86432, 0xDCC86432, 0x8C502814, 0xF0502814},
}};
constexpr palette_t kPaletteB = {{
    {0x8CC86432, 0x506464C8, 0xDCC85032, 0xF0C85032},
    {0xB4C83232, 0x78C83232, 0xDCC85032, 0xF0C83232},
    {0xB43232C8, 0x783232C8, 0xC86464C8, 0xF03232C8},
    {0x7864F064, 0x5A64F064, 0xC832C832, 0xF064F064},
    {0x64969632, 0x5A969632, 0xC8C86432, 0xF0969632},
    {0xA0643296, 0x6E643296, 0xDCC86496, 0xF0643296},
    {0x6EC86432, 0x64C86432, 0xDC502814, 0xF0502814},
}};
// Differs from palette B in the second colour, for rows 1 to 6 only in its alpha, and in row 6
// also in the alpha of the third.
constexpr palette_t kPaletteC = {{
    {0x8CC86432, 0xC8C86432, 0xDCC85032, 0xF0C85032},
    {0xB4C83232, 0xFFC83232, 0xDCC85032, 0xF0C83232},
    {0xB43232C8, 0xFF3232C8, 0xC86464C8, 0xF03232C8},
    {0x7864F064, 0xC864F064, 0xC832C832, 0xF064F064},
    {0x64969632, 0xC8969632, 0xC8C86432, 0xF0969632},
    {0xA0643296, 0xDC643296, 0xDCC86496, 0xF0643296},
    {0x6EC86432, 0xDCC86432, 0x8C502814, 0xF0502814},
}};
// Ball, shine, shine end.
constexpr std::array<std::array<std::uint32_t, 3>, 7> kBurstColours = {{
    {0xC8C86432, 0x00C86432, 0x00C85032},
    {0xC8C85032, 0x00C85032, 0x00C83232},
    {0xC86464C8, 0x006464C8, 0x003232C8},
    {0xC832C832, 0x0032C832, 0x00145014},
    {0xC8969632, 0x00969632, 0x00969632},
    {0xC8643296, 0x00C86496, 0x0028143C},
    {0xC8C86432, 0x00C86432, 0x00C86432},
}};
// Line, flash.
constexpr std::array<std::array<std::uint32_t, 2>, 7> kImpactColours = {{
    {0x786464C8, 0xC86464C8},
    {0xB4C83232, 0xFFC83232},
    {0xB43232C8, 0xFF3232C8},
    {0x7864F064, 0xC864F064},
    {0x64969632, 0xC8969632},
    {0xA0643296, 0xF0643296},
    {0x6EC86432, 0xDCC86432},
}};

// The cast happens only after the range check, so -1 and 7 both give row 0 and never a huge index.
std::size_t Row(std::int32_t element) { return element >= 1 && element <= 6 ? static_cast<std::size_t>(element) : 0u; }

void Write(const palette_t& palette, std::int32_t element, std::uint32_t* c1, std::uint32_t* c2, std::uint32_t* c3,
           std::uint32_t* c4)
{
    const auto& row = palette[Row(element)];
    std::uint32_t* outputs[] = {c1, c2, c3, c4};
    for (std::size_t i = 0; i < 4; ++i)
        if (outputs[i] != nullptr) *outputs[i] = row[i];
}

// The impact's angle in degrees: negative angles are taken a turn up, and a negative facing
// mirrors it.
float ImpactDegrees(const EffectRequest& request)
{
    // An angle of -30 becomes 330, and a negative facing then mirrors it to 30. Only one turn is
    // added, so -400 stays negative at -40.
    float degrees = request.param1;
    if (degrees < 0.0f) degrees += 360.0f;
    if (request.angle < 0.0f) degrees = 360.0f - degrees;
    return degrees;
}

CBillboard* ImpactPiece(std::u16string_view texture, const D3DXVECTOR3& p, float width, std::uint32_t colour,
                        float angle, double delay, float toWidth, float toHeight, EaseFunction ease, float fadeIn)
{
    // Each piece starts with no height and lives 0.2 s, so its fade begins 0.14 s after the delay.
    auto* particle = StartParticle(texture,
                                new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(width, 0.0f), colour, {0.0f, 0.0f, 1.0f, 1.0f}, angle),
                                               0.2, 5),
                                delay);
    if (particle == nullptr) return nullptr;
    SizeTo(*particle, toWidth, toHeight, ease);
    Envelope(*particle, fadeIn, 0.7f);
    return particle;
}

}  // namespace

std::int32_t ElementFromFloat(float value)
{
    // The negated test also catches NaN. Converting a float outside the integer range is undefined
    // in C++, so the check must come before the cast. 2.9 gives 2 and -0.5 gives 0.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<std::int32_t>(value);
}

std::uint32_t ElementBallColour(std::int32_t element) { return kBurstColours[Row(element)][0]; }
std::uint32_t ElementShineColour(std::int32_t element) { return kBurstColours[Row(element)][1]; }
std::uint32_t ElementShineEndColour(std::int32_t element) { return kBurstColours[Row(element)][2]; }

void ElementPaletteA(std::int32_t element, std::uint32_t* c1, std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4)
{
    Write(kPaletteA, element, c1, c2, c3, c4);
}

void ElementPaletteB(std::int32_t element, std::uint32_t* c1, std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4)
{
    Write(kPaletteB, element, c1, c2, c3, c4);
}

void ElementPaletteC(std::int32_t element, std::uint32_t* c1, std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4)
{
    Write(kPaletteC, element, c1, c2, c3, c4);
}

void SpawnElementBurstFromRequest(const EffectRequest& request)
{
    // The element is in param1 here, whereas the impact reads an angle from that field and takes
    // its element from param2.
    const std::int32_t element = ElementFromFloat(request.param1);
    SpawnElementBurst(request.position, ElementBallColour(element), request.scale, ElementShineColour(element),
                      ElementShineEndColour(element));
}

void SpawnElementImpact(const EffectRequest& request, double delay)
{
    const auto& colours = kImpactColours[Row(ElementFromFloat(request.param2))];
    // The factor turns degrees into radians, which the particle rotation and the sine and cosine
    // below share.
    const float a = ImpactDegrees(request) * 0.0174532924f;
    const float s = request.scale;
    const D3DXVECTOR3& p = request.position;
    // The line narrows to nothing while it stretches to five times the scale.
    ImpactPiece(u"ball_03", p, 0.25f * s, colours[0], a, delay, 0.0f, 5.0f * s, EaseLinear, 0.1f);
    ImpactPiece(u"ball_02", p, 0.0f, colours[1], a, delay, 0.9f * s, 0.9f * s, EaseSqrt, 0.0f);
    ImpactPiece(u"hit1", p, 0.0f, colours[1], a, delay, 1.2f * s, 1.2f * s, EaseSqrt, 0.0f);
    // At a scale of 2 the streak grows to a length of 3, thins from 0.45 to 0.15 and is thrown 8
    // units.
    const float streak = 1.5f * s;
    CBillboard* thrown = ImpactPiece(u"hit2", p, 0.15f * streak, colours[1], a, delay, 0.05f * streak, streak, EaseLinear, 0.0f);
    // Sine drives x and cosine y, so 0 degrees throws the streak along +y and 90 along +x; z does
    // not change.
    if (thrown != nullptr) MoveTo(*thrown, p + D3DXVECTOR3(std::sin(a), std::cos(a), 0.0f) * (4.0f * s));
}

void SpawnElementImpactWithSound(const EffectRequest& request)
{
    SpawnElementImpact(request, 0.0);
    PlaySE(u"sb024", 100, 0.0);
}
