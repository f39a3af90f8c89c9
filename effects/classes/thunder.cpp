/*
 * Shows lightning strikes as bundles of bolts, balls and flashes. The storm turns elapsed time
 * into ticks; a tick picks a spot, normally a free grid cell that it marks, and builds a strike
 * there, and the count of marked cells decides both which strikes flash and when the storm ends.
 * The delayed strike instead creates its visuals in the constructor, most of them aged minus the
 * delay, and its updates advance just the billboard that keeps its time and bounds. Both use the
 * same tapered bolt helper.
 */
#include "effects/classes/thunder.h"

#include <cmath>

#include "base/random.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "framework/scene_links.h"

namespace efEffect {
namespace {

// As a + 6 b = 21, this is a = b = 3, centred at (3, 0, 3) from the storm's position. struckCount_
// starts at 1 to include it; the two must agree for the storm to end on a full grid.
constexpr std::int32_t kPreStruckCell = 21;
constexpr int kCellTries = 10000;
constexpr float kCellWidth = 6.0f;

// The draw is not negative, so the remainder is a valid index from 0 to 5.
std::int32_t DrawCellIndex() { return RandomInt({0, 2147483647}) % kThunderGridSide; }

}  // namespace

CThunder::CThunder(const D3DXVECTOR3& position, float boltHeight, float boltWidth, float flashSize)
    : CEffect(0.0), position_(position), boltWidth_(boltWidth), flashSize_(flashSize), boltHeight_(boltHeight)
{
    cells_[kPreStruckCell] = 1;
}

D3DXVECTOR3 CThunder::PickOffset()
{
    for (int tries = 0; tries < kCellTries; ++tries) {
        const std::int32_t b = DrawCellIndex();
        const std::int32_t a = DrawCellIndex();
        std::int32_t& cell = cells_[static_cast<std::size_t>(a + kThunderGridSide * b)];
        if (cell != 0) continue;
        cell = 1;
        ++struckCount_;
        // Cell centres run from -15 to 15 on both axes: index 0 gives (0 - 3 + 0.5) * 6 = -15.
        return {(static_cast<float>(b) - 3.0f + 0.5f) * kCellWidth, 0.0f, (static_cast<float>(a) - 3.0f + 0.5f) * kCellWidth};
    }
    // Marks and counts nothing, so the storm needs a further strike to finish. The radius 18 is
    // half the grid's side of 36, and the square root spreads the points evenly over the disc.
    const float theta = kEffectTwoPi * DrawUnit();
    const float r = 18.0f * std::sqrt(DrawUnit());
    return {std::cos(theta) * r, 0.0f, std::sin(theta) * r};
}

bool CThunder::Strike()
{
    const D3DXVECTOR3 ground = position_ + PickOffset();
    const D3DXVECTOR3 top(ground.x, ground.y + boltHeight_, ground.z);
    SpawnTaperedBolts(top, ground, 1.2f * boltWidth_, 0.5f, 0.0, nullptr);
    // Relies on the pick having raised the count already: the first strike sees 2 and has no
    // flash, the second sees 3 and has one. The strike that brings the count to 36 is still built
    // in full.
    if (struckCount_ % 2 == 1) SpawnThunderFlash(ground, 0.7f, 13.0f * flashSize_, 0x646464C8u);
    NewThunderBall(ground, 6.0f * boltWidth_, 1.2f, true, 1.1);
    return struckCount_ < kThunderCells;
}

bool CThunder::Update(double dt)
{
    for (std::uint64_t n = CrossedTicks(Elapsed, dt, 0.01); n > 0; --n)
        if (!Strike()) return false;
    return true;
}

CThunderVolt::CThunderVolt(const D3DXVECTOR3& position, std::uint8_t variant, double delay, double startTime,
                           float size)
    : CEffect(5, kUpdateOrdinary, 1, startTime, kRegisterSlot),
      position_(position),
      size_(size),
      variant_(variant),
      delay_(delay)
{
    const float h = 0.5f * size;
    PrimitiveDesc desc(position, D3DXVECTOR2(h, 40.0f), 0xFFFFFFFFu);
    desc.pivotY = 1.0f;
    // Held here as the clock of the effect: it counts up from minus the delay, then lives 1 s.
    bounds_ = std::make_unique<CBillboard>(desc, 1.0, 5);
    bounds_->Elapsed = -delay;
    SpawnTaperedBolts(position + D3DXVECTOR3(0.0f, 40.0f, 0.0f), position, h, 0.5f, delay, u"thunder_04");
    if (CBillboard* ring = NewBillboard(u"circle_11", position, 0.699999988079071, 6.5f * size, 0x50C8C88Cu, 5))
        ring->Elapsed = -delay;
    if (CThunderBall* ball = NewThunderBall(position, 4.0f * size, 0.7f * h, false, 1.0)) ball->Elapsed = -delay;
    // The glow alone starts at age 0. For a delay of 1 s it lives 2 s with envelope marks at 0.5
    // and 0.75, which are 1 s, the moment of the strike, and 1.5 s.
    if (delay > 0.0) {
        const double lifetime = delay + 0.5 + 0.5;
        const PrimitiveDesc glowDesc(position, D3DXVECTOR2(2.0f * size, 2.0f * size), 0xFFC86432u);
        auto* glow = new CPrimitive(glowDesc, 5, kOrientSpin, D3DXVECTOR3(0.0f, 1.0f, 0.0f), lifetime);
        if (RegisterTexturedPrimitive(u"ball_02", glow) != nullptr)
            Envelope(*glow, static_cast<float>(delay / lifetime), static_cast<float>((lifetime - 0.5) / lifetime));
    }
    PlaySE(u"ef153", 100, delay);
    PlaySE(u"ef931", 100, delay);
}

bool CThunderVolt::Update(double dt)
{
    if (bounds_ == nullptr) return false;
    // While the mask shuts this task out, the step counts as zero, so the delay and the time left
    // both stand still.
    if ((UpdateMask & static_cast<std::uint32_t>(rothmel::effectUpdateMask)) == 0) dt = 0.0;
    bounds_->Elapsed += dt;
    if (bounds_->Elapsed < 0.0) return true;
    return bounds_->Update(dt);
}

void CThunderVolt::CollectBounds(std::vector<BoundsRect>* out)
{
    if (bounds_ == nullptr || bounds_->Elapsed < 0.0) return;
    float rect[4];
    bounds_->GetScreenRect(rect);
    // Widens the frame by half its width on both sides: 10 to 20 becomes 5 to 25.
    const float half = 0.5f * (rect[2] - rect[0]);
    out->push_back({rect[0] - half, rect[1], rect[2] + half, rect[3]});
}

}  // namespace efEffect

bool SpawnThunderFlash(const D3DXVECTOR3& p, float lifetime, float size, std::uint32_t colour)
{
    auto* flash = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(0.0f, 0.0f), colour), static_cast<double>(lifetime), 5);
    if (RegisterTexturedPrimitive(u"circle_11", flash) == nullptr) return false;
    SizeTo(*flash, size, size, EaseSqrt);
    Envelope(*flash, 0.0f, 0.7f);
    flash->DepthTest = false;
    return true;
}

void SpawnBlueThunderBall(const D3DXVECTOR3& position, float scale)
{
    PlaySE(u"ef153", 100, 0.0);
    NewThunderBall(position, 1.5f * scale + 5.5f, 0.7f, true, 0.5);
}

// The middle point lies on the straight line between the ends, and the delay becomes a negative
// age.
void SpawnTaperedBolts(const D3DXVECTOR3& top, const D3DXVECTOR3& ground, float width, float others, double delay,
                       const char16_t* texture)
{
    const D3DXVECTOR3 middle = (top + ground) * 0.5f;
    for (int k = 0; k < 3; ++k) {
        auto* bolt = new CLightningVolt(top, middle, ground, width * (k == 0 ? 1.0f : others), 0.0f, 0, 1.0);
        bolt->Taper = true;
        bolt->Elapsed = -delay;
        if (texture != nullptr) LoadEffectTexture(bolt->Texture, texture);
    }
}
