/*
 * Drives two long attacks, each a task that compares its elapsed time with fixed windows and
 * spawns whatever ticks the last frame crossed. Stones, blasts and lightning are started and then
 * left to themselves, so the tasks hold little beyond position and size. The shower keeps a blast
 * counter; the tornado also holds its model and the radius and height measured from it, which
 * place the lightning. Both throw their stones through DropSpaceStone and scatter points with
 * AroundPoint.
 */
#include "effects/classes/catastrophe.h"

#include <cmath>

#include "base/random.h"
#include "effects/classes/special_fire.h"
#include "effects/framework/lightning.h"
#include "effects/framework/screen_effects.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "graphics/field/model.h"

namespace efEffect {
namespace {

constexpr std::int32_t kTornadoKind = 26;
constexpr double kShowerStonesEnd = 4.4;
constexpr double kShowerStoneTick = 0.03;
constexpr double kShowerBlastsStart = 0.55;
constexpr double kShowerBlastsEnd = 6.0;
constexpr double kShowerBlastTick = 0.1;
constexpr double kShowerRumbleTick = 2.0;
// With a 2 s tick this limit keeps the rumble at 4 s and leaves out the one at 6 s, unless one
// long frame spans both.
constexpr double kShowerRumbleEnd = 4.5;
constexpr double kShowerEnd = 7.5;
constexpr double kTornadoStart = 0.8;
constexpr double kTornadoEnd = 7.0;

// A space stone rising from below the ground by its drop plus the rise while it spins, with a
// random one of the two stone models and impact sounds.
void DropSpaceStone(const D3DXVECTOR3& at, const D3DXVECTOR3& scale, float drop, float rise, double lifetime)
{
    // Between -1.2 and 1.2 pi, that is up to 216 degrees either way.
    const float spin = DrawUnit() * 7.539823f - 3.7699115f;
    const bool second = (NextRandom() & 1u) != 0;
    new CCatasStone(second ? u"effect\\space_stone02" : u"effect\\space_stone01", scale, at, drop + rise, spin,
                    lifetime);
    // The sound has its own random bit, so either sound can go with either model.
    PlaySE((NextRandom() & 1u) == 0 ? u"ef073" : u"ef060", 100, 0.0);
}

// The point at the angle and distance around the centre, on its level.
D3DXVECTOR3 AroundPoint(const D3DXVECTOR3& centre, float angle, float distance)
{
    return {centre.x + std::cos(angle) * distance, centre.y, centre.z + std::sin(angle) * distance};
}

}  // namespace

CCatastrophe::CCatastrophe(const D3DXVECTOR3& position, float size) : Position(position), Size(size)
{
    Resources.Texture(u"explo_16");
}

void CCatastrophe::SpawnStone() const
{
    const double lifetime = (Random01() * 0.3999999999999999 + 0.8) * 3.0;
    const float k = (DrawUnit() * 0.5999999f + 1.2f) * Size;
    const float h = (DrawUnit() * 0.7f + 0.7f) * k;
    const float drop = 22.5f * h;
    const float a = DrawUnit() * kEffectTwoPi;
    // The square root spreads the stones evenly over the disc's area: a draw of 0.25 gives half
    // the radius, and that inner circle is a quarter of the disc.
    const float d = std::sqrt(DrawUnit()) * 45.0f * Size;
    D3DXVECTOR3 at = AroundPoint(Position, a, d);
    // Lowered by the same drop that is added to the climb, so every stone ends 112.5 above the
    // ground whatever its height. At Size 1 with h = 1.5 it starts 33.75 below and travels 146.25.
    at.y -= drop;
    DropSpaceStone(at, D3DXVECTOR3(k, h, k), drop, 112.5f, lifetime);
}

void CCatastrophe::SpawnBlast()
{
    const double lifetime = Random01() * 0.4 + 0.5;
    const float w1 = (DrawUnit() * 0.2f + 0.2f) * 45.0f * Size;
    const float w2 = (DrawUnit() * 0.4f + 0.4f) * 45.0f * Size;
    const float a = DrawUnit() * kEffectTwoPi;
    // No square root here, so bursts crowd toward the centre, while the sprites below fill a
    // slightly wider disc evenly.
    const float d = DrawUnit() * 45.0f * Size;
    // The counter's low bit alternates between two variants from one blast to the next.
    SpawnFireBurst(AroundPoint(Position, a, d), BlastCount & 1, lifetime, w1, w2, true);
    for (int i = 0; i < 3; ++i) {
        const float b = DrawUnit() * kEffectTwoPi;
        const float r = std::sqrt(DrawUnit()) * 54.000004f * Size;
        const float spriteSize = (DrawUnit() * 0.2f + 0.2f) * 45.0f * Size;
        SpawnExplosionSprites(AroundPoint(Position, b, r), true, 1.0, spriteSize, 0.0);
    }
    ++BlastCount;
    PlaySE((NextRandom() & 1u) == 0 ? u"ef061" : u"ef803", 100, 0.0);
}

bool CCatastrophe::Update(double dt)
{
    const double e = Elapsed;
    // The window is tested against the present time only, so a frame that ends past the limit
    // spawns no stones, even for ticks it crossed before it.
    if (e < kShowerStonesEnd)
        for (std::uint64_t n = CrossedTicks(e, dt, kShowerStoneTick); n > 0; --n) SpawnStone();
    if (e >= kShowerBlastsStart && e < kShowerBlastsEnd)
        for (std::uint64_t n = CrossedTicks(e, dt, kShowerBlastTick); n > 0; --n) SpawnBlast();
    // However many rumbles one long frame crosses, it plays one.
    if (e - dt < kShowerRumbleEnd && CrossedTicks(e, dt, kShowerRumbleTick) > 0) {
        PlaySE(u"ef077b", 100, 0.0);
        PlaySE(u"ef147", 100, 0.0);
        PlaySE(u"ef148", 100, 0.0);
    }
    return e < kShowerEnd;
}

CTempest::CTempest(const D3DXVECTOR3& position, float size) : Position(position), Size(size)
{
    // On failure the model stays null and the radius and height stay 0; Update tests the model
    // before anything else uses them.
    if (!Model.LoadEffectFieldMap(u"eftest_tornad", kTornadoKind, false)) return;
    CModel* model = Model.Model();
    // Hidden until WipeFunnel first sets an alpha, 0.8 s into the run.
    Model.SetAlpha(0.0f);
    D3DXMATRIX scale, place;
    D3DXMatrixScaling(&scale, size, size, size);
    D3DXMatrixTranslation(&place, position.x, position.y, position.z);
    // Scaling comes first so that it works about the model's own origin; in the other order the
    // position would be scaled too.
    model->SetMatrix(scale * place);
    if (model->object != nullptr) model->object->SetAnimation(0, 0.0);
    const D3DXVECTOR3 box = Model.BoxMax - Model.BoxMin;
    // A box of 30 by 40 on the ground gives a radius of 25 times the size.
    Radius = std::sqrt(box.x * box.x + box.z * box.z) / 2.0f * size;
    Height = box.y * size;
    PlaySE(u"ef077b", 100, 0.0);
}

void CTempest::WipeFunnel(double t)
{
    // Top alpha a, bottom a - 2: the visible part runs down the funnel as a grows and up as it
    // falls again.
    if (t < 2.0) {
        // At t = 1, a is 1.5, so the top has alpha 1.5 and the bottom -0.5. At t = 2 the bottom
        // reaches exactly 1, where the plain opaque branch takes over.
        const float a = static_cast<float>(t * 0.5) * 3.0f;
        Model.SetAlphaGradient(a - 2.0f, a);
    } else if (t >= 5.0) {
        const float a = static_cast<float>((kTornadoEnd - t) * 0.5) * 3.0f;
        Model.SetAlphaGradient(a - 2.0f, a);
    } else {
        Model.SetAlpha(1.0f);
    }
}

void CTempest::SpawnLightning() const
{
    const float a = DrawUnit() * kEffectTwoPi;
    // Runs from 0.7 of the radius down to 0.1, which keeps strikes inside the funnel and off its
    // axis.
    const float d = DrawUnit() * (0.1f * Radius - 0.7f * Radius) + 0.7f * Radius;
    const D3DXVECTOR3 base = AroundPoint(Position, a, d);
    // Two bolts of different width follow the same three points: the funnel's top, its middle and
    // the base.
    for (const float width : {1.0f, 0.5f})
        new CLightningVolt(base + D3DXVECTOR3(0.0f, Height, 0.0f), base + D3DXVECTOR3(0.0f, 0.5f * Height, 0.0f), base,
                           width, 0.0f, 0, 0.7);
}

void CTempest::SpawnStone() const
{
    const double lifetime = (Random01() * 0.3999999999999999 + 0.8) * 3.0;
    const float k = DrawUnit() * 0.29999995f + 0.6f;
    const float h = (DrawUnit() * 0.7f + 0.7f) * k;
    const float drop = 40.0f * h;
    const float a = DrawUnit() * kEffectTwoPi;
    // The outer limit itself varies between 48 and 80, which thins the stones toward the rim.
    // These distances and the stone sizes do not depend on Size.
    const float ring = 80.0f - 32.0f * DrawUnit();
    const float q = std::sqrt(DrawUnit());
    D3DXVECTOR3 at = AroundPoint(Position, a, ring * q);
    at.y -= drop;
    DropSpaceStone(at, D3DXVECTOR3(k, h, k), drop, 120.0f, lifetime);
}

bool CTempest::Update(double dt)
{
    const double e = Elapsed;
    if (Model.Model() == nullptr || e >= kTornadoEnd) return false;
    // Returning here keeps t from going negative in everything below.
    if (e < kTornadoStart) return true;
    if (CrossedMoment(e, dt, kTornadoStart)) {
        PlaySE(u"ef117b", 100, 0.0);
        PlaySE(u"ef940b", 100, 0.0);
    }
    if (CrossedMoment(e, dt, 3.1333333333333337)) PlaySE(u"ef077b", 100, 0.0);
    if (CrossedMoment(e, dt, 5.466666666666667)) PlaySE(u"ef077b", 100, 0.0);
    if (CrossedMoment(e, dt, 4.3)) PlaySE(u"ef940b", 100, 0.0);
    const double t = e - kTornadoStart;
    WipeFunnel(t);
    // Tested on t, so the fade begins 1.5 s into the run, before the first lightning and stones at
    // 2.2 s.
    if (CrossedMoment(t, dt, 0.7000000000000001)) NewFieldFade(1.0, 0.0f, 0.0);
    if (t < 1.4000000000000001) return true;
    // Strikes fall from 2.2 to 5.7 s of the run and stones from 2.2 to 4.3 s, so the lightning
    // outlasts the stones.
    if (t < 4.8999999999999995)
        for (std::uint64_t n = CrossedTicks(t, dt, 0.2); n > 0; --n) SpawnLightning();
    if (t < 3.5)
        for (std::uint64_t n = CrossedTicks(e, dt, 0.1); n > 0; --n) SpawnStone();
    return true;
}

}  // namespace efEffect
