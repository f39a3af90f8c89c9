/*
 * Moves a head point in a straight line from start to target and feeds its positions to a beam
 * that the task table owns. Each update works in a fixed order: make the beam if none was made
 * yet, advance the head, add the point, then shed motes around the new position. The link taken
 * from the beam lets this task outlive it without a dangling pointer. CastByako sets two such runs
 * going with the opening flashes and a blast timed to their arrival.
 */
#include "effects/classes/byako.h"

#include <cmath>

#include "effects/classes/drain.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/flare_bursts.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {
namespace {

constexpr double kMoteTick = 1.0 / 45.0;

// Beam, head sprite and mote colours.
drain_colours_t ByakoColours(std::int32_t kind)
{
    switch (kind) {
    case 1: return {0xC8B42828u, 0x78FF3C28u, 0xA0B45050u};
    case 4: return {0xC88C8C28u, 0x78C8C828u, 0xA08C8C50u};
    case 5: return {0xC87828B4u, 0x78B43CFFu, 0xA07850B4u};
    case 7: return {0xC82828C8u, 0x783C3CFFu, 0xA05050C8u};
    default: return {0xC828A028u, 0x7828DC28u, 0xA050A050u};
    }
}

}  // namespace

CByako::CByako(const D3DXVECTOR3& start, const D3DXVECTOR3& target, std::int32_t elementKind, double runTime,
               float width)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      runTime_(ArrivalSeconds(runTime)),
      head_(start),
      start_(start),
      target_(target),
      width_(width),
      kind_(elementKind)
{
}

CBillboard* CByako::HeadSprite() const
{
    // The beam is looked up afresh on each call because it may be gone since the last one; its
    // first child is taken as the head.
    CEffectBeam* beam = Beam();
    if (beam == nullptr || beam->Children.empty()) return nullptr;
    return beam->Children.front().get();
}

bool CByako::MakeBeam()
{
    const drain_colours_t colours = ByakoColours(kind_);
    CEffectBeam* beam = NewHeadedBeam(head_, colours.beam, colours.head, fadeTime_, 0.7f * width_, true);
    if (beam == nullptr) return false;
    // Keeps the shared link, not the beam itself. Once set, beam_ stays non-null, and a null
    // pointer inside it means the beam has been deleted.
    beam_ = beam->Link;
    return true;
}

void CByako::Advance()
{
    // Without this return a later call would start the head's fade again.
    if (arrived_) return;
    // A run time that was not positive and finite arrives at once instead of dividing by it.
    const double f = runTime_ > 0.0 ? Elapsed / runTime_ : 1.0;
    if (f < 1.0) {
        // Computed from the start point each time, so no rounding error builds up: with a run time
        // of 0.5 s, 0.2 s elapsed puts the head 40 percent along.
        head_ = start_ + (target_ - start_) * static_cast<float>(f);
        return;
    }
    if (CBillboard* sprite = HeadSprite()) FadeBeamHead(*sprite, Elapsed, fadeTime_);
    arrived_ = true;
    // Set to the exact target, so the last beam point lands there even when the frame overshoots
    // the run time.
    head_ = target_;
}

void CByako::ShedMotes(double dt) const
{
    const std::uint32_t colour = ByakoColours(kind_).sparks;
    // A step of 1/15 s crosses three ticks and sheds three motes, all around the head's present
    // position.
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, kMoteTick); n > 0; --n) {
        const double lifetime = 0.4 + 0.2 * Random01();
        const float size = (1.0f + 2.0f * DrawUnit()) * width_;
        const std::uint32_t alpha = 100u + NextRandom() % 60u;
        const float a = kEffectTwoPi * DrawUnit();
        // The radius is drawn evenly, not by area, so motes gather near the centre; at the default
        // width they stay within 3.6.
        const float r = 3.0f * DrawUnit() * width_;
        const D3DXVECTOR3 at(head_.x + r * std::cos(a), head_.y, head_.z + r * std::sin(a));
        auto* mote = new CBillboard(PrimitiveDesc(at, D3DXVECTOR2(size, size), WithAlpha(colour, alpha)), lifetime, 5);
        const float drop = (8.0f + 4.0f * DrawUnit()) * width_;
        if (RegisterTexturedPrimitive(u"ball_02", mote) == nullptr) continue;
        MoveTo(*mote, D3DXVECTOR3(at.x, at.y - drop, at.z), EaseSquare);
    }
}

bool CByako::Update(double dt)
{
    // Until the beam exists the run waits for it; a beam the table has deleted since is not made
    // again, and the head runs on without it.
    if (beam_ == nullptr && !MakeBeam()) return true;
    Advance();
    if (CEffectBeam* beam = Beam()) beam->AddPoint(head_);
    ShedMotes(dt);
    return !arrived_;
}

}  // namespace efEffect

namespace {

struct byako_cast_colours_t {
    std::uint32_t burst;
    std::uint32_t shine;
    std::uint32_t shineEnd;
};

byako_cast_colours_t ByakoCastColours(std::int32_t kind)
{
    // Burst colours carry an alpha of 0xC8 in the top byte, while both shine colours leave that
    // byte zero.
    switch (kind) {
    case 1: return {0xC8C86432u, 0xC86432u, 0xC83232u};
    case 4: return {0xC8969632u, 0x969632u, 0x502814u};
    case 5: return {0xC8C86496u, 0xC86496u, 0x28143Cu};
    case 7: return {0xC86464C8u, 0x6464C8u, 0x3232C8u};
    default: return {0xC864FA14u, 0x64FA14u, 0x145014u};
    }
}

}  // namespace

void CastByako(const D3DXVECTOR3& start, const D3DXVECTOR3& target, float blastSize, std::int32_t elementKind,
               double runTime)
{
    const byako_cast_colours_t colours = ByakoCastColours(elementKind);
    for (int i = 0; i < 3; ++i) {
        const double delay = 0.07 * i;
        SpawnHitBurst(start, colours.burst, 0.1f, 13.499999f, 1.0, delay);
        SpawnShine(start, colours.shine, 18.75f, colours.shineEnd, 0.2, delay);
    }
    // Both runs share path, colour and timing, so their beams coincide and only the random motes
    // differ. They register themselves; no pointer is kept.
    for (int k = 0; k < 2; ++k) new efEffect::CByako(start, target, elementKind, runTime);
    for (const char16_t* name : {u"ef044", u"ef082", u"ef933"}) PlaySE(name, 100, 0.0);
    // The delay goes through the same function as the run time in the constructor, so the blast
    // and the head agree on the arrival even for an unusable run time.
    SpawnElementBlast(target, blastSize, elementKind, ArrivalSeconds(runTime));
}
