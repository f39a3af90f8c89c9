/*
 * Plays a timed show around an iceberg model: a flash, bits falling as it grows, flares and sparks
 * at its top, a rumble, then a shattering with mist. Update is the timetable; it compares the time
 * before and after the frame, so that single moments fire once and repeated ones by the number of
 * ticks crossed. The spawning methods keep no state of their own and work from the position, size,
 * reach and height set at construction. The constructor and destructor also pair a use of the
 * shared camera curve.
 */
#include "effects/classes/iceberg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "effects/classes/explode.h"
#include "effects/framework/effect_camera_curve.h"
#include "effects/framework/effect_math.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/screen_effects.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/special_draws.h"
#include "graphics/field/model.h"

namespace efEffect {
namespace {

// These are seconds of the task's own time. The end must stay later than the moment the callbacks
// go off, because Update returns before that step once the end is reached.
constexpr double kEnd = 6.8;
constexpr double kFlashAt = 0.5;
constexpr double kGrowthEnd = 1.27;
constexpr double kCrownAt = 2.0;
constexpr double kSecondCrownAt = 2.7;
constexpr double kCrownSparksEnd = 3.5;
constexpr double kRumbleAt = 2.9;
constexpr double kRumbleEnd = 3.7;
constexpr double kShatterAt = 4.9;
// Mist divides by 0.6, the span from the shatter to this moment; if either time moves, that
// divisor has to follow.
constexpr double kMistEnd = 5.5;
constexpr double kCallbacksOffAt = 6.2;
constexpr double kFineTick = 0.01;
constexpr double kSparkTick = 0.05;
constexpr std::uint32_t kIceBlue = 0xFF6464C8u;
// The colours without alpha are for DrawSpeckledAlpha, which supplies it.
constexpr std::uint32_t kIceRgb = 0x6464C8u;
constexpr std::uint32_t kIceViolet = 0x643296u;

void PlayAll(std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names) PlaySE(name, 100, 0.0);
}

// A camera-facing quad that ignores depth, growing as the fourth root of time.
void Glow(const D3DXVECTOR3& at, double lifetime, float size) { NewQuickBillboard(u"circle_11", at, lifetime, size, kIceBlue, 5); }

void CrossFlare(const D3DXVECTOR3& at, float width, float height, float toWidth, float toHeight)
{
    auto* flare = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(width, height), kIceBlue, {0.0f, 0.0f, 1.0f, 1.0f},
                                               kEffectPi / 4.0f),
                                 1.0, 5);
    if (StartParticle(u"cross_01", flare) == nullptr) return;
    SizeTo(*flare, toWidth, toHeight, EaseSqrt);
    Envelope(*flare, 0.1f, 0.8f);
}

// A particle that falls with the square of its age from a point around `centre`.
void SpawnFallingBit(const char16_t* texture, const D3DXVECTOR3& centre, float side, float rotation,
                     std::uint32_t colour, float spread, double lifetime, bool flicker)
{
    // The distance is drawn evenly along the radius, so the bits lie denser near the centre.
    const D3DXVECTOR3 dir = DrawSphereDirection();
    const float d = DrawUnit() * spread;
    // The fall is 4 to 6 times the side, so larger bits drop further in the same time.
    const float fall = -(DrawUnit() * 2.0f + 4.0f) * side;
    auto* bit = new CBillboard(PrimitiveDesc(centre + dir * d, D3DXVECTOR2(side, side), colour, {0.0f, 0.0f, 1.0f, 1.0f},
                                             rotation),
                               lifetime, 5);
    if (RegisterTexturedPrimitive(texture, bit) == nullptr) return;
    bit->SetChannel(kChannelPosition, AnimDrift3, EaseSquare, {0.0f, fall, 0.0f});
    if (flicker) bit->SetChannel(kChannelAlpha, AnimEnvelope1, EaseRandomBlink, {0.0f}, {1.0f});
}

double FallLifetime() { return Random01() * 0.19999999999999996 + 1.0; }

// One glittering streak flying out of the point into the upper half space turned by `turn`.
void SpawnGlitter(const D3DXVECTOR3& at, float size, const D3DXMATRIX& turn)
{
    const double lifetime = Random01() * 0.40000000000000013 + 0.7;
    const float side = (DrawUnit() * 2.0f + 2.0f) * size;
    const float length = (DrawUnit() * 0.59999996f + 0.7f) * 50.0f * size;
    auto* streak = new CBBAfter(PrimitiveDesc(at, D3DXVECTOR2(side, side), 0x006464C8u), lifetime, 5);
    streak->AfterimageInterval = 0.1;
    streak->AfterimageLifetime = lifetime / 3.0;
    // The result is only tested after the remaining draws, so a streak that fails to register uses
    // up the same draws as one that succeeds. The streak itself is not touched after a failure.
    const bool registered = RegisterTexturedPrimitive(u"cross_00", streak) != nullptr;
    const D3DXVECTOR3 dir = DrawSphereDirection();
    // The absolute value folds the directions into the upper half space; the turn then points that
    // half the way the whole burst faces.
    D3DXVECTOR3 out(dir.x * length, std::fabs(dir.y * length), dir.z * length);
    D3DXVec3TransformNormal(&out, &out, &turn);
    const float peak = DrawUnit() * 0.19999999f + 0.7f;
    if (!registered) return;
    MoveTo(*streak, at + out, EaseSqrt);
    // The colour starts at alpha 0, and this channel leads it to a peak between 0.7 and 0.9.
    streak->SetChannel(kChannelAlpha, AnimLerp1, EaseRandomBlink, {peak});
}

// Kind 0 always shows the lower right quarter of its picture; kind 1 one of three quarters.
std::array<float, 4> ShardQuarter(std::int32_t kind)
{
    if (kind == 0) return {0.5f, 0.5f, 1.0f, 1.0f};
    std::uint32_t q = NextRandom() % 3u;
    // Quarter 2, the lower left, is replaced by 3, the lower right. The draws 0, 1 and 2 thus give
    // upper left, upper right and lower right.
    if (q == 2) q = 3;
    const float u = 0.5f * static_cast<float>(q % 2u);
    const float v = 0.5f * static_cast<float>(q / 2u);
    return {u, v, u + 0.5f, v + 0.5f};
}

void SpawnShard(const D3DXVECTOR3& at, float size, const D3DXMATRIX& turn)
{
    // The range holds no negative number, so the remainder is 0 or 1.
    const std::int32_t kind = RandomInt({0, 0x7FFFFFFF}) % 2;
    const double lifetime = Random01() * 0.4999999999999999 + 0.9;
    const float side = (DrawUnit() * 4.0f + 4.0f) * size;
    // Shards fly 45.5 to 84.5 times the size, further than the glitter's 35 to 65.
    const float length = (DrawUnit() * 0.59999996f + 0.7f) * 65.0f * size;
    const float rotation = DrawUnit() * kEffectTwoPi;
    const std::uint32_t colour = DrawSpeckledAlpha(kIceRgb);
    const std::array<float, 4> quarter = ShardQuarter(kind);
    auto* shard = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(side, side), colour, quarter, rotation), lifetime, 5);
    const bool registered = RegisterTexturedPrimitive(kind == 0 ? u"ice_04" : u"ice_05", shard) != nullptr;
    const D3DXVECTOR3 dir = DrawSphereDirection();
    D3DXVECTOR3 out(dir.x * length, std::fabs(dir.y * length), dir.z * length);
    D3DXVec3TransformNormal(&out, &out, &turn);
    // The spin over the shard's life is up to half a turn either way.
    const float spin = DrawUnit() * kEffectTwoPi - kEffectPi;
    if (!registered) return;
    MoveTo(*shard, at + out, EaseSqrt);
    shard->SetChannel(kChannelRotation, AnimDrift1, EaseLinear, {spin});
    Envelope(*shard, 0.1f, 0.8f);
}

// The burst faces the viewer: the up axis turned onto the way back to the camera.
D3DXMATRIX TowardViewer()
{
    D3DXVECTOR3 back = -EffectView::Instance().Direction;
    // A view direction of length zero is passed on as it is, since it cannot be normalised.
    if (D3DXVec3Length(&back) > 0.0f) D3DXVec3Normalize(&back, &back);
    return UpOntoRotation(back);
}

}  // namespace

// The scale shapes the model and, from it, the reach and height used to place effects; the size
// separately governs how large the particles and flares are.
CIceberg::CIceberg(const D3DXVECTOR3& position, const D3DXVECTOR3& scale, float size)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      position_(position),
      size_(size),
      reach_(70.0f * scale.x),
      height_(60.0f * scale.y)
{
    Model.LoadEffectFieldMap(u"ice04", 26, false);
    // Counted even when the model fails to load, as the destructor gives the use back in either
    // case.
    ++EffectCameraCurve::Instance().users;
    if (CModel* model = Model.Model()) {
        D3DXMATRIX scaling, move;
        D3DXMatrixScaling(&scaling, scale.x, scale.y, scale.z);
        D3DXMatrixTranslation(&move, position.x, position.y, position.z);
        // Scaling comes first in this row-vector order; the other way round it would scale the
        // position as well.
        model->SetMatrix(scaling * move);
        // A model shared with an iceberg past its end has its callbacks off: this one runs them.
        model->flags |= kModelAdvanced;
        if (model->object != nullptr) model->object->SetAnimation(0, 0.0);
        CModel::AdvanceAll(nullptr, 0.0);
    }
    PlaySE(u"ef077b", 100, 0.0);
}

CIceberg::~CIceberg()
{
    EffectCameraCurve::Instance().RemoveUser();
    // The fade starts however the task ends, also when it ends at once for lack of a model.
    NewFieldFade(1.0, 1.0f, 0.0);
}

D3DXVECTOR3 CIceberg::Top() const { return position_ + D3DXVECTOR3(0.0f, height_, 0.0f); }

void CIceberg::Flash() const
{
    const float s = 30.0f * size_;
    Glow(position_, 1.0, 0.8f * s);
    NewTubeEffectFlagged(position_, 0xA0643296u, 0.7f * s, kIceBlue, 1.0f, 1.2);
    NewTubeEffect(position_, 0xA0643296u, 1.6f * s, kIceBlue, 1.0f, 1.2);
    // One flare opens from zero height and the other from zero width, so the pair stretches along
    // two crossing axes.
    CrossFlare(position_, 0.4f * s, 0.0f, 0.4f * s, 1.6f * s);
    CrossFlare(position_, 0.0f, 0.4f * s, 1.6f * s, 0.4f * s);
    PlayAll({u"ef933", u"ef075", u"ef805"});
}

void CIceberg::Grow(double previous, std::uint64_t ticks) const
{
    for (std::uint64_t j = 0; j < ticks; ++j) {
        // Each tick uses its own moment, so a long frame spreads its bits along the climb instead
        // of dropping them at one height.
        const auto t = static_cast<float>((previous + kFineTick * static_cast<double>(j)) / kGrowthEnd);
        const float g = t * t * t;
        const float k = g * size_ + 1.0f;
        // The centre climbs with the cube of time from 10 sizes below the position to the full
        // height. With size 1 and height 60, halfway gives 70 * 0.125 - 10 = -1.25, still below
        // the position, and most of the climb comes late.
        const D3DXVECTOR3 centre(position_.x, (height_ + 10.0f * size_) * g - 10.0f * size_ + position_.y, position_.z);
        const double sparkleLife = FallLifetime();
        const float sparkleSide = (DrawUnit() * 0.5f + 0.5f) * k;
        const float rotation = DrawUnit() * kEffectTwoPi;
        SpawnFallingBit(u"cross_00", centre, sparkleSide, rotation, DrawSpeckledAlpha(kIceRgb), 10.0f * k, sparkleLife,
                        true);
        for (int m = 0; m < 2; ++m) {
            const double life = FallLifetime();
            // The second bit of the pair is drawn from twice the size range of the first.
            const float side = (DrawUnit() + 0.5f) * k * static_cast<float>(m + 1);
            const std::uint32_t colour = DrawSpeckledAlpha(m == 0 ? kIceViolet : kIceRgb);
            SpawnFallingBit(u"ball_02", centre, side, 0.0f, colour, 6.0f * k, life, false);
        }
    }
}

void CIceberg::Crown() const
{
    const float s = 30.0f * size_;
    NewTubeEffectFlagged(Top(), 0xA0643296u, 3.6f * s, kIceBlue, 1.0f, 0.5);
    Glow(Top(), 0.7, 2.0f * s);
    new CConcentrate(Top(), 0x786464C8u, 5, 0.15, 0.005, 40.0f * size_, 0.3f);
    PlayAll({u"ef051", u"ef093", u"ef095"});
}

void CIceberg::CrownSpark() const
{
    const float a = DrawUnit() * kEffectTwoPi;
    // Sparks fall on a disc at the top whose radius is the model's reach, denser towards its
    // middle.
    const float d = DrawUnit() * reach_;
    const D3DXVECTOR3 at(position_.x + std::cos(a) * d, position_.y + height_, position_.z + std::sin(a) * d);
    Glow(at, 0.7, (DrawUnit() * 0.6f + 0.9f) * 30.0f * size_);
    PlaySE(u"ef933", 100, 0.0);
}

void CIceberg::Shatter() const
{
    const D3DXVECTOR3 low = position_ + D3DXVECTOR3(0.0f, 3.0f * size_, 0.0f);
    for (int i = 0; i < 3; ++i)
        if (CEffectModel* ring = NewTubeEffectFlagged(low, 0xC8643296u, 64.0f * size_, 0xC86464C8u, 0.3f, 0.5))
            ring->Elapsed = -0.05 * i;
    // The rings above have ages of 0, -0.05 and -0.1 s, so they spread one behind another.
    new CConcentrate(low, 0x78FFFFFFu, 5, 0.15, 0.005, 48.0f * size_, 0.2f);
    new CConcentrate(low, 0x786464C8u, 5, 0.15, 0.005, 48.0f * size_, 0.2f);
    // Taken once, so all 128 pieces burst towards the same view even if the camera moves
    // afterwards.
    const D3DXMATRIX turn = TowardViewer();
    for (int i = 0; i < 64; ++i) SpawnGlitter(position_, size_, turn);
    for (int i = 0; i < 64; ++i) SpawnShard(position_, size_, turn);
    PlayAll({u"ef093", u"ef095", u"ef376"});
    PlaySE(u"ef382", 95, 0.0);
    PlaySE(u"ef806", 100, 0.0);
}

void CIceberg::Mist(double previous, std::uint64_t ticks) const
{
    for (std::uint64_t j = 0; j < ticks; ++j) {
        // The cloud's radius grows with the square root of the time since the shatter: after 0.15
        // s, g is 0.25 and the mist already covers half the reach. On the first call the previous
        // time lies before the shatter and g can be negative, hence the floor of 0 under the root.
        const double g = (kFineTick * static_cast<double>(j) + previous - kShatterAt) / 0.6;
        const auto reach = static_cast<float>(std::sqrt(std::max(0.0, g))) * reach_;
        for (int m = 0; m < 2; ++m) {
            const double lifetime = Random01() * 0.10000000000000009 + 0.7;
            const float side = (DrawUnit() * 2.0f + 2.0f) * static_cast<float>(m + 1);
            const std::uint32_t colour = DrawSpeckledAlpha(kIceRgb);
            const D3DXVECTOR3 dir = DrawSphereDirection();
            const float d = DrawUnit() * reach;
            const float rise = (DrawUnit() * 2.0f + 2.0f) * side;
            auto* puff = new CBillboard(PrimitiveDesc(position_ + dir * d, D3DXVECTOR2(0.4f * side, side), colour), lifetime, 5);
            if (RegisterTexturedPrimitive(u"ball_02", puff) == nullptr) continue;
            puff->SetChannel(kChannelPosition, AnimDrift3, EaseLinear, {0.0f, rise, 0.0f});
            // From 0.4 by 1 sides the puff is drawn out to 0.1 by 5, turning it into a thin
            // upright wisp as it rises.
            SizeTo(*puff, 0.1f * side, 5.0f * side);
            Envelope(*puff, 0.1f, 0.7f);
        }
    }
}

bool CIceberg::Update(double dt)
{
    // The null test has to come first: the flag change at the end uses the model without checking
    // it again.
    if (Model.Model() == nullptr || Elapsed >= kEnd) return false;
    // Elapsed already includes this frame.
    const double previous = Elapsed - dt;
    if (CrossedMoment(Elapsed, dt, kFlashAt)) Flash();
    if (Elapsed >= 0.0 && previous < kGrowthEnd) Grow(previous, CrossedTicks(Elapsed, dt, kFineTick));
    if (CrossedMoment(Elapsed, dt, kCrownAt)) Crown();
    if (CrossedMoment(Elapsed, dt, kSecondCrownAt)) Glow(Top(), 0.7, 45.0f * size_);
    // A window is open if the frame overlaps it at all, so one long frame cannot skip it. At a
    // spark every 0.05 s, the 0.8 s here give about 16.
    if (Elapsed >= kSecondCrownAt && previous < kCrownSparksEnd)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, kSparkTick); n > 0; --n) CrownSpark();
    if (CrossedMoment(Elapsed, dt, kRumbleAt)) PlaySE(u"ef806", 100, 0.0);
    if (Elapsed >= kRumbleAt && previous < kRumbleEnd)
        for (std::uint64_t n = CrossedTicks(Elapsed, dt, kSparkTick); n > 0; --n) PlaySE(u"ef005", 100, 0.0);
    if (CrossedMoment(Elapsed, dt, kShatterAt)) Shatter();
    if (Elapsed >= kShatterAt && previous < kMistEnd) Mist(previous, CrossedTicks(Elapsed, dt, kFineTick));
    // Runs on every update from 6.2 s on; clearing the bit again changes nothing, and the model's
    // other flags are kept.
    if (Elapsed >= kCallbacksOffAt) Model.Model()->flags &= static_cast<std::uint8_t>(~kModelAdvanced);
    return true;
}

}  // namespace efEffect
