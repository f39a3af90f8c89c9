#include "effects/classes/morning_shot.h"

#include "effects/framework/sound_effect.h"
#include "effects/spawners/burst_pieces.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/hit_spawners.h"

namespace efEffect {
namespace {

constexpr double kPanLands = 0.5;
constexpr double kSecondBurst = kPanLands + 0.12;
constexpr float kPanDrop = 40.0f;

}  // namespace

CMorningShot::CMorningShot(const D3DXVECTOR3& position, float scale)
    : CEffect(0.0), position_(position), scale_(scale)
{
    const D3DXVECTOR3 top(position.x, position.y + kPanDrop, position.z);
    auto* pan = new CBillboard(PrimitiveDesc(top, D3DXVECTOR2(scale, scale), 0xFFFFFFFFu), kPanLands, 0);
    if (RegisterTexturedPrimitive(u"frypan", pan) != nullptr) MoveTo(*pan, position);
}

void CMorningShot::Burst() const
{
    const float s5 = 5.0f * scale_;
    SpawnBallScatter(position_, 0xC8C86432u, s5);
    SpawnRingFlash(position_, 0xF0C83232u, s5, 2, 1.4f, 0.0);
    SpawnHitStreaks(position_, 0xF0C83232u, 1.2f * s5, 12, 1.0f, 0.8, 0.0);
}

bool CMorningShot::Update(double dt)
{
    if (CrossedMoment(Elapsed, dt, kPanLands)) {
        const float s5 = 5.0f * scale_;
        SpawnFlashWave(position_, {u"circle_11", 0.4, 2.2f * s5, 0x50644BC8u, 3, 0.05});
        SpawnFlashWave(position_, {u"circle_04", 0.4, 2.6f * s5, 0x50FFFFFFu, 2, 0.08});
        Burst();
        for (const char16_t* name : {u"sb005", u"sb001", u"sb000", u"sb006", u"ef909", u"ef044", u"ef703"})
            PlaySE(name, 100, 0.0);
    }
    if (CrossedMoment(Elapsed, dt, kSecondBurst)) {
        Burst();
        return false;
    }
    return true;
}

}  // namespace efEffect
