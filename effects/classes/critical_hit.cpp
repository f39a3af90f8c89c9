/*
 * Makes two slashes from one timed method: Update calls Strike as each moment in the table is
 * crossed, and StrikeCount tells Strike which variant to build and Update when to stop. The
 * gathering of light starts in the constructor, before either strike. Each strike works out one
 * direction from the current camera, shares it between its slash and ring, then adds flashes and
 * sparks. The spark burst is a free function that keeps no state.
 */
#include "effects/classes/critical_hit.h"

#include "effects/classes/explode.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/vertex_manager.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"

namespace efEffect {
namespace {

// Strike picks its variant by count, not by time, so these moments must stay in rising order, and
// the 2 in Update must match their number.
constexpr double kStrikeTimes[2] = {0.01, 0.15};
constexpr float kFiveDegrees = 0.08726646f;
constexpr float kFifteenDegrees = 0.2617994f;

// A camera-turned quad of the strike growing to its size.
void SpawnStrikeQuad(std::u16string_view texture, const D3DXVECTOR3& p, std::uint32_t colour,
                     const std::array<float, 4>& uv, const D3DXVECTOR3& direction, float size)
{
    // The quad starts at zero size and gets its size from the channel set below, once the particle
    // has started.
    auto* quad = new CPrimitive(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), colour, uv), 5, kOrientTurnTowards, direction, 0.5);
    if (StartParticle(texture, quad) == nullptr) return;
    SizeTo(*quad, size, size, EaseRoot4);
    Envelope(*quad, 0.0f, 0.7f);
}

}  // namespace

CCriticalHit::CCriticalHit(const D3DXVECTOR3& position, float scale, std::uint32_t colourA, std::uint32_t colourB)
    : Position(position), Scale(scale), ColourA(colourA), ColourB(colourB)
{
    Resources.Texture(u"recite_0");
    new CConcentrate(position, 0x786464C8u, 5, static_cast<double>(0.15f), static_cast<double>(0.005f), 40.0f * scale,
                     0.2f);
}

void CCriticalHit::SpawnFlash() const
{
    struct flash_t {
        double lifetime;
        std::uint32_t colour;
        std::array<float, 4> uv;
        std::int32_t renderType;
        float size;
    };
    const float k = 30.0f * Scale;
    // At Scale 1 the sizes are 7.5, 12 and 12. The third flash ignores colour B: it is a faint
    // white with its own render type. A flash that fails to start is skipped and the others still
    // appear.
    const flash_t flashes[3] = {{0.4, ColourB, {0.5f, 0.5f, 1.0f, 1.0f}, 5, k * 0.25f},
                                {static_cast<double>(0.28f), ColourB, {0.0f, 0.5f, 0.5f, 1.0f}, 5, k * 0.4f},
                                {0.4, 0x3CFFFFFFu, {0.5f, 0.5f, 1.0f, 1.0f}, 6, k * 0.4f}};
    for (const flash_t& f : flashes) {
        auto* flash = new CBillboard(PrimitiveDesc(Position, D3DXVECTOR2(0.0f, 0.0f), f.colour, f.uv), f.lifetime, f.renderType);
        if (StartParticle(u"recite_0", flash) == nullptr) continue;
        SizeTo(*flash, f.size, f.size, EaseSqrt);
        Envelope(*flash, 0.0f, 0.7f);
    }
}

// The slash direction is the up vector rolled about z, then turned by the camera's yaw and pitch.
// The first strike leans 25 degrees and rolls 45 to either side; the second leans 15 and does not
// roll, but is 1.2 times as long. Random offsets of up to 5 degrees of lean and 15 of roll keep
// repeats from looking alike.
void CCriticalHit::Strike()
{
    const EffectView& view = EffectView::Instance();
    const bool first = StrikeCount == 0;
    D3DXQUATERNION yaw, tilt, turn;
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXQuaternionRotationAxis(&yaw, &up, view.Yaw);
    const float lean = first ? -0.4363323f : -kFifteenDegrees;
    D3DXQuaternionRotationAxis(&tilt, &view.Right, (2.0f * DrawUnit() - 1.0f) * kFiveDegrees + lean + view.Pitch);
    D3DXQuaternionMultiply(&turn, &yaw, &tilt);
    const float roll = first ? ((NextRandom() & 1u) != 0 ? 0.7853982f : -0.7853982f) : 0.0f;
    const float z = roll + (2.0f * DrawUnit() - 1.0f) * kFifteenDegrees;
    D3DXMATRIX spin, aim;
    D3DXMatrixRotationZ(&spin, z);
    D3DXMatrixRotationQuaternion(&aim, &turn);
    // Row vectors apply the left matrix first, so the roll happens before the camera turn.
    // Swapped, the roll would be about the world's z axis instead of the view's.
    const D3DXMATRIX m = spin * aim;
    D3DXVECTOR3 direction;
    D3DXVec3TransformCoord(&direction, &up, &m);
    // At Scale 1 the first slash is 40.5 to 49.5 long and the second 48.6 to 59.4.
    const float length = (0.9f + 0.20000005f * DrawUnit()) * 45.0f * (first ? Scale : 1.2f * Scale);
    SpawnStrikeQuad(u"recite_0", Position, ColourA, {0.6f, 0.1f, 0.9f, 0.4f}, direction, length);
    SpawnStrikeQuad(u"circle_01", Position, ColourA, {0.0f, 0.0f, 1.0f, 1.0f}, direction, 0.87f * length);
    SpawnFlash();
    SpawnSparkBurst(Position, 0xFFC86432u, 8.0f * Scale);
    ++StrikeCount;
}

bool CCriticalHit::Update(double dt)
{
    // A frame long enough to cross both moments makes both strikes in this one update, in order.
    for (const double moment : kStrikeTimes)
        if (CrossedMoment(Elapsed, dt, moment)) Strike();
    return StrikeCount < 2;
}

}  // namespace efEffect

void SpawnSparkBurst(const D3DXVECTOR3& point, std::uint32_t colour, float radius)
{
    for (int i = 0; i < 24; ++i) {
        const auto lifetime = static_cast<double>(0.3f + 0.19999999f * DrawUnit());
        const float w = (0.3f + 0.39999998f * DrawUnit()) * 0.7f;
        // The alpha drawn here, 128 to 254, replaces the one in the colour argument, so callers
        // choose just the RGB.
        const std::uint32_t alpha = 128u + NextRandom() % 127u;
        auto* spark = new CBillboard(PrimitiveDesc(point, D3DXVECTOR2(w, w), WithAlpha(colour, alpha)), lifetime, 5);
        if (StartParticle(u"ball_03", spark) == nullptr) continue;
        const float d = (0.6f + 0.6f * DrawUnit()) * radius;
        const float e = kEffectTwoPi * DrawBelowOne();
        const D3DXVECTOR3 dir = DirectionFromAngles(e, kEffectTwoPi * DrawBelowOne());
        // The distance is 0.9 to 1.8 radii. The spark's width, 0.21 to 0.49, does not grow with
        // the radius.
        MoveTo(*spark, point + dir * (1.5f * d), EaseSqrt);
        Envelope(*spark, 0.2f, 0.8f);
        spark->Color = colour & 0x00FFFFFFu;
    }
}
