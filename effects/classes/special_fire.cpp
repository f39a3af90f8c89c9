/*
 * Turns elapsed time into fire: CSpecialFire::Update counts ticks and calls SpawnShot and
 * SpawnBurst, which create shots, flames, rings, sparks and debris as separate effects that the
 * storm keeps no pointer to. The storm itself holds one billboard, which it advances by hand.
 * SpawnBurst feeds the free functions SpawnFireBurst and SpawnExplosionSprites, and SpawnFireBurst
 * in turn calls the burst helpers and SpawnDebris. The spinning stone stands apart from this and
 * recomputes its whole pose from its age at each update. Throughout, the clock Elapsed is expected
 * to include the current step already when Update runs.
 */
#include "effects/classes/special_fire.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/blizzard.h"
#include "effects/classes/explode.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/screen_effects.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "graphics/device/d3d_application.h"
#include "framework/scene_links.h"
#include "graphics/field/model.h"

namespace efEffect {

// Angle is initialised from StartAngle, which works because the class declares StartAngle first;
// members are initialised in declaration order, not in the order of this list.
CCatasStone::CCatasStone(std::u16string_view fieldMap, const D3DXVECTOR3& scale, const D3DXVECTOR3& position,
                         float fall, float spin, double duration)
    : Duration(duration),
      StartPosition(position),
      Position(position),
      Scale(scale),
      Fall(fall),
      StartAngle(DrawUnit() * kEffectTwoPi),
      Angle(StartAngle),
      Spin(spin)
{
    if (Model.LoadEffectFieldMap(fieldMap, 20, true)) Place(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

// Builds the matrix as scale, then turn about the vertical axis, then translation; the null
// arguments leave the scaling and rotation centres at the origin. It reads Position and Angle from
// the members, so Update must set both before calling it.
void CCatasStone::Place(const D3DXVECTOR3& scale)
{
    CModel* model = Model.Model();
    if (model == nullptr) return;
    D3DXQUATERNION turn;
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXQuaternionRotationAxis(&turn, &up, Angle);
    D3DXMATRIX m;
    D3DXMatrixTransformation(&m, nullptr, nullptr, &scale, nullptr, &turn, &Position);
    model->SetMatrix(m);
}

bool CCatasStone::Update(double)
{
    if (Model.Model() == nullptr) return false;
    const auto f = static_cast<float>(Elapsed / Duration);
    // Written as a negated comparison so that NaN also ends the stone: with a Duration of 0 and an
    // age of 0 the quotient is NaN, and a plain f >= 1 test would let it through.
    if (!(f < 1.0f)) return false;
    Position = StartPosition;
    // The square makes the motion start slowly and gather speed: halfway through, the stone has
    // covered a quarter of Fall. A negative Fall drops it and a positive one lifts it. Working
    // from StartPosition instead of adding steps keeps the path independent of the frame rate.
    Position.y += static_cast<float>(static_cast<double>(f) * f) * Fall;
    Angle = f * Spin + StartAngle;
    Place(Scale);
    return true;
}

// An angle of 0 puts the start straight above the target. With -0.4712389 and a distance of 30,
// the start lies about 13.6 towards negative x and 26.7 up. The unnamed third parameter has no
// effect.
CSpFire::CSpFire(const D3DXVECTOR3& point, float size, float, float angle, double lifetime, float distance)
    : CFireShot(size, 0xC8C85032u)
{
    FlightTime = lifetime;
    Target = D3DXVECTOR3(point.x, point.y, point.z - 1.0f);
    D3DXVECTOR3 direction(std::sin(angle), std::cos(angle), 0.0f);
    D3DXVec3Normalize(&direction, &direction);
    Start = Target + direction * distance;
    Launch(AnimLerp3, {Target.x, Target.y, Target.z}, {}, false);
}

// The billboard is held by the storm and not registered here, so the storm's own Update has to
// advance it.
CSpecialFire::CSpecialFire(const D3DXVECTOR3& position, float spareFactor, float launchAngle)
    : Template(std::make_unique<CBillboard>(PrimitiveDesc(position, D3DXVECTOR2(100.0f, 100.0f), 0xFFFFFFFFu), 1.0, 5)),
      Position(position),
      SpareFactor(spareFactor),
      LaunchAngle(launchAngle)
{
    Resources.Texture(u"explo_16");
    PlaySE(u"ef147", 100, 0.0);
    PlaySE(u"ef148", 100, 0.0);
}

// Being in the destructor, the fade starts however the storm goes away, also when it is deleted
// before its time is up.
CSpecialFire::~CSpecialFire() { NewFieldFade(1.0, 1.0f, 0.0); }

void CSpecialFire::CollectBounds(std::vector<BoundsRect>* out) { CollectHeldBounds(Template.get(), out); }

void CSpecialFire::SpawnShot()
{
    // Only x is scattered, by up to 30 either way. All shots share LaunchAngle, so they fly
    // parallel to each other.
    const float x = Position.x + random_float_in_range({-30.0f, 30.0f});
    new CSpFire(D3DXVECTOR3(x, Position.y, Position.z), 4.0f, 0.0f, LaunchAngle, 0.8, 30.0f);
}

// Scatters two things separately, a fire burst and a pair of explosion sprites, each with its own
// angle and radius, around a centre moved 9 along z. With a draw of 0.5 the burst gets size 0.3 *
// 30 = 9 and height 0.6 * 30 = 18.
void CSpecialFire::SpawnBurst()
{
    const double lifetime = 0.5 + 0.2 * Random01();
    const float size = (0.2f + 0.2f * DrawUnit()) * 30.0f;
    const float height = (0.4f + 0.4f * DrawUnit()) * 30.0f;
    const float a = DrawBelowOne() * kEffectTwoPi;
    // A radius taken straight from the draw crowds the bursts towards the middle, while the square
    // root used for the sprites below spreads them evenly over the disc's area. A draw of 0.25
    // gives 7.5 here and 18 there.
    const float r = DrawUnit() * 30.0f;
    const D3DXVECTOR3 at(Position.x + r * std::cos(a), Position.y, Position.z + r * std::sin(a) + 9.0f);
    // The low bit of the counter alternates the mode: the first burst throws sparks, the second
    // stones with an explosion, and so on.
    SpawnFireBurst(at, static_cast<std::int32_t>(BurstCount & 1u), lifetime, size, height, false);
    const double spriteLife = 0.6 + 0.1 * Random01();
    const float b = DrawBelowOne() * kEffectTwoPi;
    const float r2 = std::sqrt(DrawUnit()) * 36.0f;
    const D3DXVECTOR3 spriteAt(Position.x + r2 * std::cos(b), Position.y, Position.z + r2 * std::sin(b) + 9.0f);
    SpawnExplosionSprites(spriteAt, false, spriteLife, (0.2f + 0.2f * DrawUnit()) * 30.0f, 0.0);
    ++BurstCount;
    PlaySE((NextRandom() & 1u) == 0 ? u"ef061" : u"ef803", 100, 0.0);
}

bool CSpecialFire::Update(double dt)
{
    if (Template == nullptr) return false;
    // When the effect's mask shares no bit with the global one, the step becomes 0, which holds
    // the billboard still and gives the tick counts below no time to cross.
    const double d = (UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) != 0 ? dt : 0.0;
    Template->Elapsed += d;
    // The result is ignored, so the billboard reaching the end of its 1 s life does not end the
    // storm.
    Template->Update(d);
    const double t = Elapsed;
    // A long frame can cross several ticks, hence the loop. At one shot per 0.015 s this makes a
    // little over a hundred shots in 1.6 s.
    if (t < 1.6)
        for (std::uint64_t n = CrossedTicks(t, d, 0.015); n > 0; --n) SpawnShot();
    // The window opens at 0.8 s, the same time that SpawnShot gives each shot to arrive, so the
    // ground starts to burn as the first shots land. It yields about 24 bursts.
    if (t >= 0.8 && t < 2.0)
        for (std::uint64_t n = CrossedTicks(t, d, 0.05); n > 0; --n) SpawnBurst();
    // Tests the time at which the frame began, so a long frame from 1.9 to 2.5 s still plays the
    // sound. The storm ends before the next multiple of 2 s could play it again.
    if (t - d < 2.2 && CrossedTicks(t, d, 2.0) > 0) PlaySE(u"ef077b", 100, 0.0);
    return t < 3.2;
}

}  // namespace efEffect

bool SpawnDebris(std::u16string_view texture, const D3DXVECTOR3& point, float spread, float speed, float size,
                 std::uint32_t colour, std::int32_t renderType, std::int32_t count, bool depthTest, double delay)
{
    const float baseAlpha = static_cast<float>(colour >> 24);
    for (std::int32_t i = 0; i < count; ++i) {
        const float e = DrawBelowOne() * kEffectTwoPi;
        const float z = DrawBelowOne() * kEffectTwoPi;
        const D3DXVECTOR3 direction = DirectionFromAngles(e, z);
        // Places each stone between 0.2 and 1 times spread from the point.
        const float k = spread * (1.0f - 0.8f * DrawUnit());
        const D3DXVECTOR3 offset = direction * k;
        const float r = size * (0.3f + 1.2f * DrawUnit());
        const float rotation = DrawUnit() * kEffectTwoPi;
        // The random factor runs from 0.7 to 1.3, so an opaque colour can reach 331; without the
        // clamp that would not fit the 8-bit alpha.
        const std::uint32_t alpha = std::min(SaturatingWord((0.7f + 0.59999996f * DrawUnit()) * baseAlpha), 255u);
        const double lifetime = 0.8 + 0.4 * Random01();
        const PrimitiveDesc desc(point + offset, D3DXVECTOR2(r, r), WithAlpha(colour, alpha), {0.0f, 0.0f, 1.0f, 1.0f},
                                 rotation);
        auto* stone = new CBillboard(desc, lifetime, renderType);
        // A refused stone is skipped and the others are still tried; the function returns true
        // whatever happened.
        if (RegisterTexturedPrimitive(texture, stone) == nullptr) continue;
        const float m = 1.0f + DrawUnit();
        const float h = 1.0f + DrawUnit();
        // The sideways speed follows the offset, so stones fly away from the centre. Gravity
        // scales with speed too, so a larger speed throws them higher without lengthening the
        // flight: for a level offset and h = 1 the stone peaks after 0.5 s at a quarter of speed.
        Fly(*stone, D3DXVECTOR3(m * offset.x, h * speed + offset.y, m * offset.z),
            D3DXVECTOR3(0.0f, -2.0f * speed, 0.0f));
        Envelope(*stone, 0.0f, 0.7f);
        stone->DepthTest = depthTest;
        stone->Elapsed = -delay;
    }
    return true;
}

bool SpawnExplosionSprites(const D3DXVECTOR3& point, bool depthTest, double lifetime, float size, double startTime)
{
    // Sixteen frames in a 4 by 4 sheet, each cell a quarter of the texture wide and high, played
    // over the sprite's whole lifetime.
    const SpriteAnim anim{2, lifetime, 0.25f, 0.25f, 4, 4, 16, 0, EaseLinear};
    const PrimitiveDesc desc(point, D3DXVECTOR2(size, size), 0xA0FFFFFFu);
    for (int i = 0; i < 2; ++i) {
        auto* sprite = new CBBSprite(desc, lifetime, i == 0 ? 2 : 5, anim);
        if (RegisterTexturedPrimitive(u"explo_16", sprite) == nullptr) continue;
        if (i == 0)
            Envelope(*sprite, 0.2f, 0.7f);
        else
            Envelope(*sprite, 0.0f, 0.5f);
        sprite->DepthTest = depthTest;
        sprite->Elapsed = startTime;
    }
    return true;
}

namespace {

void SpawnBurstFlame(const D3DXVECTOR3& p, double lifetime, float size, float height, bool depthTest)
{
    PrimitiveDesc desc(p, D3DXVECTOR2(2.0f * size, 0.0f), 0x64C86432u);
    // Moves the anchor to one edge, so that growing the height stretches the flame away from the
    // point instead of both ways around it. The width meanwhile shrinks from twice size to 0.
    desc.pivotY = 1.0f;
    auto* flame = new CBillboard(desc, lifetime, 5);
    if (RegisterTexturedPrimitive(u"ball_05", flame) == nullptr) return;
    SizeTo(*flame, 0.0f, height, EaseRoot4);
    Envelope(*flame, 0.0f, 0.7f);
    flame->DepthTest = depthTest;
}

void SpawnBurstRing(std::u16string_view texture, const D3DXVECTOR3& p, double lifetime, float size,
                    std::uint32_t colour, bool depthTest)
{
    if (CPrimitive* ring = NewRingBillboard(texture, p, lifetime, size, colour, 5)) ring->DepthTest = depthTest;
}

void SpawnBurstSpark(const D3DXVECTOR3& p, float size, float rise, bool depthTest)
{
    const float s = (0.1f + 0.4f * DrawUnit()) * size;
    // Gives an alpha from 140 to 254, which always fits the top byte; the shift binds before the
    // OR that adds the colour.
    const std::uint32_t colour = ((NextRandom() % 115u) + 140u) << 24 | 0xC86432u;
    const double lifetime = 0.8 + 0.4 * Random01();
    auto* spark = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(s, s), colour), lifetime, 5);
    if (RegisterTexturedPrimitive(u"ball_02", spark) == nullptr) return;
    // Drawn in a statement of its own because the order in which arguments are evaluated is
    // unspecified; two draws inside the call could swap.
    const float e = DrawBelowOne() * kEffectTwoPi;
    const D3DXVECTOR3 d = DirectionFromAngles(e, DrawBelowOne() * kEffectTwoPi);
    const float k = 5.0f - 4.0f * DrawUnit();
    const float m = (1.0f + DrawUnit()) * rise;
    const float w = (20.0f + 20.0f * DrawUnit()) * rise;
    // Here rise is the burst height divided by 18. At height 18 the upward speed is 20 to 40 plus
    // a small random part, and a spark leaving at 30 peaks after 1 s, 15 units up.
    Fly(*spark, D3DXVECTOR3(k * d.x * m, w + k * d.y, k * d.z * m), D3DXVECTOR3(0.0f, -30.0f, 0.0f));
    Envelope(*spark, 0.0f, 0.7f);
    spark->DepthTest = depthTest;
}

}  // namespace

bool SpawnFireBurst(const D3DXVECTOR3& point, std::int32_t mode, double lifetime, float size, float height,
                    bool depthTest)
{
    SpawnBurstFlame(point, lifetime, size, height, depthTest);
    SpawnBurstRing(u"circle_02", point, 2.0 * lifetime, 1.7f * size, 0xFFC89664u, depthTest);
    if (mode != 0) {
        // Two batches of eight stones, each stone a tenth of the burst size before its random
        // factor.
        for (int i = 0; i < 2; ++i)
            SpawnDebris(u"stone_01", point, size, 2.5f * height, 0.1f * size, 0xFFC86432u, 2, 8, depthTest, 0.0);
        new efEffect::CExplode(point, 3.0f * size, false, 0x00C85032u, 0xFFFFFFFFu, depthTest, 1.0, 0.6f * size,
                               1.3f * size);
    } else {
        for (int i = 0; i < 8; ++i) SpawnBurstSpark(point, size, height / 18.0f, depthTest);
    }
    SpawnBurstRing(u"circle_10", point, 0.7, 2.2f * size, 0x64C89664u, depthTest);
    return true;
}

efEffect::CSpecialFire* PlaySpecialFireAtCamera(const EffectRequest& request)
{
    // Takes x and y from the camera but depth from the request, so the storm stays on screen while
    // keeping the depth asked for. Without an application object the origin stands in for the
    // look-at point.
    const D3DXVECTOR3 target =
        d3dApplication != nullptr ? d3dApplication->lookAt : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return new efEffect::CSpecialFire(D3DXVECTOR3(target.x, target.y - 6.0f, request.position.z - 1.0f),
                               request.scale / 10.0f, -0.4712389f);
}
