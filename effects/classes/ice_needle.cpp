/*
 * Raises a row of ice needles one step at a time and builds the tall pillar out of single-step
 * rows. Update turns elapsed time into due steps, and LightStep sizes and places one step with its
 * crystals, glows, streaks and sound. From then on a crystal runs apart from the row: SpawnCrystal
 * gives it ShatterIceNeedle as its finish, and a word that tells that function how far to throw
 * crosses and shards. The outline billboards stay with the tasks, which age them by hand and
 * report them through CollectBounds.
 */
#include "effects/classes/ice_needle.h"

#include <algorithm>
#include <cmath>

#include "effects/classes/ground_flame.h"
#include "effects/framework/effect_mesh.h"
#include "effects/framework/effect_request.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/aura_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "framework/scene_links.h"

namespace efEffect {
namespace {

// Axis x factors of the five crystals and their heights in needle heights.
constexpr float kLeanFactor[5] = {0.0f, -1.0f, 1.0f, -2.0f, 2.0f};
constexpr float kCrystalHeight[5] = {2.3f, 1.5f, 1.5f, 1.0f, 1.0f};

// The result is at least 1: LightStep divides by the count, and Update subtracts 1 from it, which
// would wrap an unsigned 0.
std::uint32_t ClampSteps(std::int32_t steps) { return static_cast<std::uint32_t>(std::clamp(steps, 1, kMaxNeedleSteps)); }

void ThrowCross(const D3DXVECTOR3& at, float reach)
{
    const double lifetime = DrawBetween(0.7f, 1.1f);
    const float size = DrawBetween(0.6f, 1.2f);
    // Alpha runs from 80 to 179, so it fits the top byte, which the colour added to it leaves at
    // zero.
    const std::uint32_t alpha = 80 + NextRandom() % 100;
    const float r = DrawBetween(0.7f, 1.3f) * reach;
    const float a = kEffectTwoPi * DrawUnit();
    const float b = kEffectTwoPi * DrawUnit();
    // The target lies on a sphere of radius r centred r above the start, so a cross ends between 0
    // and 2 r higher and not below the point it left.
    const D3DXVECTOR3 target = at + DirectionFromAngles(a, b) * r + D3DXVECTOR3(0.0f, r, 0.0f);
    if (auto* cross = dynamic_cast<CBBAfter*>(SpawnHomingCross(at, target, (alpha << 24) + 0x6464C8u, lifetime, size)))
        cross->AfterimageLifetime = lifetime / 3.0;
}

void ThrowShard(const D3DXVECTOR3& at, float reach, float rise)
{
    const float w = (0.1f - 0.06f * DrawUnit()) * reach;
    const double lifetime = 0.4 + 0.1 * Random01();
    const float rotation = kEffectTwoPi * DrawUnit();
    const PrimitiveDesc desc(at, D3DXVECTOR2(w, w), 0xC86464C8u, {0.0f, 0.0f, 1.0f, 1.0f}, rotation);
    CBillboard* shard = StartParticle(u"ice_01", new CBillboard(desc, lifetime, 5));
    if (shard == nullptr) return;
    const float theta = kEffectTwoPi * DrawUnit();
    const float distance = DrawBetween(0.7f, 1.3f) * reach;
    // The rise is a multiple of the distance covered sideways: at distance 2, a rise of 2 takes
    // the shard 2 out and 4 up.
    MoveTo(*shard, at + D3DXVECTOR3(std::cos(theta), rise, std::sin(theta)) * distance, EaseSqrt);
    Envelope(*shard, 0.1f, 0.7f);
    // A negative age delays each shard by up to 0.15 s, so that the shards of one crystal do not
    // leave together.
    shard->Elapsed = -0.15 * Random01();
}

}  // namespace

CIceNeedle::CIceNeedle(const D3DXVECTOR3& origin, std::int32_t steps, bool registered, double startTime,
                       float stepLength, float size)
    : CEffect(5, kUpdateOrdinary, 1, startTime, registered ? kRegisterBackOnLayers12 : kRegisterNone),
      origin_(origin),
      stepLength_(stepLength),
      size_(size),
      stepCount_(ClampSteps(steps))
{
    // A step length of 0 gives a vertical lean, so the five crystals of such a needle share one
    // upright axis and differ in height.
    D3DXVECTOR3 lean(stepLength, 3.0f, 0.0f);
    D3DXVec3Normalize(&lean_, &lean);
    resources_.Texture(u"ice_00");
    resources_.Texture(u"cross_00");
    resources_.Texture(u"wind_00");
}

void CIceNeedle::SpawnCrystal(const D3DXVECTOR3& at, float z, float height, int k, double start)
{
    EffectModelDesc desc;
    desc.position = at;
    // The height starts at 0; the scale channel below raises it to this crystal's share of the
    // needle height.
    desc.scale = {z, 0.0f, z};
    desc.colour0 = desc.colour1 = 0x006464C8u;
    desc.uv = {0.0f, 0.0f, 2.0f, 3.0f};
    auto* crystal = new CEffectModel(needleLifetime_, desc, 5);
    const std::uint32_t columns = NextRandom() % 2 == 0 ? 3u : 4u;
    // A crystal whose mesh cannot be built is dropped alone: LightStep goes on with the others and
    // with the glows.
    if (!crystal->Model.CreateArc(columns, 2, 0.0f, kEffectPi)) {
        delete crystal;
        return;
    }
    LoadEffectTexture(crystal->Texture, u"ice_00");
    crystal->Finish = ShatterIceNeedle;
    // ShatterIceNeedle reads this back as its throwing reach. A z of 1 gives 2, while a z of 0.4
    // gives 0.8, which becomes 0 and throws nothing.
    crystal->FinishWord = SaturatingWord(2.0f * z);
    crystal->Model.SetAlphaRamp(255, -240, EaseLinear);
    crystal->Channels[kModelAlpha] = {AnimLerp1, {EaseOne, 0}, {1.0f}, {}};
    const float u0 = 0.1f * DrawUnit();
    const float v0 = DrawBetween(0.1f, 0.3f);
    crystal->Channels[kModelUV] = {AnimLerp4B, {EaseLinear, 0}, {u0, v0, 2.0f, 3.0f}, {}};
    D3DXVECTOR3 axis(lean_.x * kLeanFactor[k], lean_.y, lean_.z);
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, -0.3f * stepLength_);
    // The factors fan the crystals out about the vertical, then this turn tips the whole fan. At
    // step length 1 it is 0.3 rad, about 17 degrees, towards +x, the way the row runs; a negative
    // length tips it towards -x.
    D3DXVec3TransformNormal(&crystal->Axis, &axis, &turn);
    crystal->AlignToAxis = true;
    crystal->Channels[kModelScale] = {AnimLerp3, {EaseSqrtRise20, 0}, {z, kCrystalHeight[k] * height, z}, {}};
    crystal->Elapsed = start;
}

void CIceNeedle::LightStep()
{
    const std::uint32_t j = stepsDone_;
    const auto n = static_cast<float>(stepCount_);
    // Needles grow along the row up to the full size: with four steps of size 1, z is 0.625, 0.75,
    // 0.875 and 1. As the offset below uses the same z, the gaps widen too, to 1.125, 1.5 and
    // 1.875 at step length 1.
    const float z = size_ * (static_cast<float>(j) + 1.0f + n) / (2.0f * n);
    const D3DXVECTOR3 at(origin_.x + stepLength_ * z * 1.5f * static_cast<float>(j), origin_.y + 0.3f, origin_.z);
    // The time since this step was due. A step raised late in a long frame starts already aged,
    // and so keeps its place in the rhythm.
    const double start = Elapsed - static_cast<double>(j) * stepInterval_;
    const bool leaning = stepLength_ != 0.0f;
    PrimitiveDesc boundDesc(leaning ? at + D3DXVECTOR3(0.8f * stepLength_ * z, 0.0f, 0.0f) : at, D3DXVECTOR2(z, 0.0f),
                            0xFFFFFFFFu);
    boundDesc.pivotY = 1.0f;
    auto bound = std::make_unique<CBillboard>(boundDesc, needleLifetime_, 5);
    // 3.45 z is half of the tallest crystal's 2.3 * 3 z = 6.9 z. A change to the crystal heights
    // has to be carried over here, or the outline no longer fits.
    bound->SetChannel(kChannelSize, AnimLerp2, EaseSqrtRise20, {(leaning ? 2.1f : 1.5f) * z, 3.45f * z});
    bound->Elapsed = start;
    bounds_.push_back(std::move(bound));
    for (int k = 0; k < 5; ++k) SpawnCrystal(at, z, 3.0f * z, k, start);
    for (const std::uint32_t colour : {0xA0643296u, 0xA06464C8u}) {
        CBillboard* flash = StartParticle(u"ball_02", new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(1.4f * z, 1.4f * z), colour),
                                                                     needleLifetime_, 5));
        if (flash != nullptr) Envelope(*flash, 0.1f, 0.9f);
    }
    const float w = DrawBetween(0.8f, 1.2f) * z * 2.8f;
    SpawnWindStreak(at, 0xB4FFFFFFu, needleLifetime_, 0.4f * w, w, 2);
    SpawnWindStreak(at, 0xB4FFFFFFu, needleLifetime_, 0.2f * w, 0.7f * w, 2);
    PlaySE(u"ef051", 100, 0.0);
    ++stepsDone_;
}

bool CIceNeedle::Update(double dt)
{
    if ((UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) == 0) dt = 0.0;
    // Runs before new steps are raised: their billboards get an age that already counts this frame
    // and would otherwise be advanced twice.
    AdvanceBillboardBounds(bounds_, dt);
    if (stepsDone_ < stepCount_) {
        std::uint64_t n = CrossedTicks(Elapsed, dt, stepInterval_);
        // The first update raises a step even if it crosses no tick, so the row does not wait 0.18
        // s to appear.
        if (stepsDone_ == 0 && n == 0) n = 1;
        for (; n > 0 && stepsDone_ < stepCount_; --n) LightStep();
    }
    if (Elapsed >= needleLifetime_) PlaySE(u"ef095", 100, 0.0);
    // The last step is due at (count - 1) * 0.18 s and gets a full lifetime after that: four steps
    // end at 0.54 + 0.8 = 1.34 s.
    return Elapsed < static_cast<double>(stepCount_ - 1) * stepInterval_ + needleLifetime_;
}

void CIceNeedle::CollectBounds(std::vector<BoundsRect>* out)
{
    CollectBillboardBounds(bounds_, out);
}

CIceSpecial::CIceSpecial(const D3DXVECTOR3& top, float height, float width, double startTime)
    : CEffect(5, kUpdateOrdinary, 1, startTime, kRegisterNone), Top(top), Height(height), Width(width)
{
}

bool CIceSpecial::Update(double dt)
{
    if ((UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) == 0) dt = 0.0;
    AdvanceBillboardBounds(bounds_, dt);
    // The frame is built on the first update, so changes made to the public fields before then
    // still count.
    if (!framed_) {
        PrimitiveDesc desc(Top + D3DXVECTOR3(0.0f, 0.3f, 0.0f), D3DXVECTOR2(1.5f * Width, 0.0f), 0xFFFFFFFFu);
        desc.pivotY = -1.0f;
        auto bound = std::make_unique<CBillboard>(desc, Duration, 5);
        bound->SetChannel(kChannelSize, AnimLerp2, EaseSqrtRise40, {3.0f * Width, 0.5f * Height});
        bounds_.push_back(std::move(bound));
        framed_ = true;
    }
    return Elapsed < Duration;
}

void CIceSpecial::CollectBounds(std::vector<BoundsRect>* out)
{
    CollectBillboardBounds(bounds_, out);
}

}  // namespace efEffect

efEffect::CIceSpecial* NewIceSpecial(const EffectRequest& request)
{
    const D3DXVECTOR3& p = request.position;
    const float s1 = 1.5f * request.scale;
    const float s2 = 1.5f * s1;
    const float h = 20.0f * s1;
    for (int i = 0; i < 6; ++i) {
        // At scale 1, h is 30 and the levels stand 30, 24, 18, 12, 6 and 0 above the position.
        const float y = p.y + static_cast<float>(5 - i) / 5.0f * h;
        const struct {
            float x, stepLength, size;
        } needles[] = {{p.x + s2, 1.0f, s1}, {p.x - s2, -1.0f, s1}, {p.x, 0.0f, s2}};
        for (const auto& needle : needles) {
            auto* task = new efEffect::CIceNeedle(D3DXVECTOR3(needle.x, y, p.z), 1, true, 0.0, needle.stepLength, needle.size);
            // Each level starts 0.04 s after the one above it, the lowest 0.2 s after the top.
            task->Elapsed = -0.04 * static_cast<double>(i);
        }
    }
    return new efEffect::CIceSpecial(D3DXVECTOR3(p.x, p.y + 35.0f * s1, p.z), 35.0f * s1, s2, request.startTime);
}

efEffect::CIceNeedle* NewIceNeedle(const EffectRequest& request)
{
    const std::int32_t steps = FlameStepsFromFloat(request.param1);
    // The request's angle serves as the step length here. A count of -3 with an angle of 1 gives
    // three steps running towards -x.
    const float stepLength = steps < 0 ? -request.angle : request.angle;
    return new efEffect::CIceNeedle(request.position, std::abs(steps), false, request.startTime, stepLength, request.scale);
}

bool ShatterIceNeedle(CEffectModel* crystal)
{
    const D3DXMATRIX world = crystal->GetWorldMatrix();
    const D3DXMATRIX uv = crystal->GetTextureMatrix();
    // The crystal's current matrices go along, so that the fragments take over its place and its
    // texture position.
    crystal->Model.Shatter(crystal->Texture != nullptr ? u"ice_00" : u"", crystal->Layer, &world, &uv, 1.0, 13.0f);
    const auto reach = static_cast<float>(crystal->FinishWord);
    if (crystal->FinishWord == 0) return false;
    const D3DXVECTOR3 at = crystal->Position;
    for (int i = 0; i < 2; ++i) efEffect::ThrowCross(at, reach);
    for (const float rise : {2.0f, 2.0f, 1.0f, 1.0f}) efEffect::ThrowShard(at, reach, rise);
    return false;
}
