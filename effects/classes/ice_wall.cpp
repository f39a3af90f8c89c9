/*
 * Raises a wall of ice crystals row by row and ends it with one common burst. Update counts the
 * due rows, RaiseRow sets three columns across the heading, and RaiseColumn makes the crystals and
 * frost of one. The crystals get their remaining time when made, so the task only has to add the
 * burst's sounds.
 */
#include "effects/classes/ice_wall.h"

#include <cmath>

#include "effects/framework/sound_effect.h"
#include "effects/spawners/effect_draws.h"
#include "effects/spawners/emission.h"
#include "effects/spawners/ice_crystals.h"

namespace efEffect {
namespace {

constexpr double kRowStep = 0.01;
constexpr double kBurst = 0.8;
const D3DXVECTOR3 kLeans[4] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};

}  // namespace

CIce::CIce(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float size, float spacing)
    : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterSlot),
      Origin(origin),
      Direction(direction),
      Side(direction.z, direction.y, -direction.x),
      Size(size),
      Spacing(spacing)
{
    // The side of a heading (0, 0, 1) is (1, 0, 0).
    resources_.Texture(u"ice_00");
    resources_.Texture(u"cross_00");
    resources_.Texture(u"wind_00");
    PlaySE(u"ef376", 100, 0.0);
    PlaySE(u"ef051", 100, 0.0);
}

bool CIce::Update(double dt)
{
    if (RowsMade < kIceWallRows) {
        std::uint64_t n = CrossedTicks(Elapsed, dt, kRowStep);
        if (n == 0) return true;
        // A long frame raises several rows at once, but not more than are left.
        for (; n > 0 && RowsMade < kIceWallRows; --n) RaiseRow();
    }
    if (RowsMade < kIceWallRows || Elapsed < kBurst) return true;
    PlaySE(u"ef095", 100, 0.0);
    PlaySE(u"ef376", 100, 0.0);
    if (Size >= 0.5f) PlaySE(u"ef806", 100, 0.0);
    if (Size >= 0.7f) PlaySE(u"ef803", 100, 0.0);
    return false;
}

void CIce::RaiseRow()
{
    // Counted before use, so the first row stands one spacing from the origin instead of on it.
    ++RowsMade;
    // A later row lives shorter: one raised at 0.03 s gets 0.77 s, and all burst together.
    const double lifetime = kBurst - Elapsed;
    const D3DXVECTOR3 row = Origin + Direction * (static_cast<float>(RowsMade) * Spacing);
    for (const float column : {0.0f, 1.0f, -1.0f}) RaiseColumn(row + Side * (column * Spacing), lifetime);
}

void CIce::RaiseColumn(const D3DXVECTOR3& foot, double lifetime)
{
    ice_crystal_t crystal;
    crystal.duration = lifetime;
    crystal.width = 4.0f * Size * DrawBetween(0.9f, 1.1f);
    crystal.length = 24.0f * Size;
    crystal.finishWord = SaturatingWord(17.0f * Size);
    for (int m = 0; m < 4; ++m) {
        crystal.position = foot;
        crystal.axis = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        if (m > 0) {
            // The counter runs on across columns. With three leaning crystals to four leans, the
            // first column takes leans 0, 1, 2 and the next 3, 0, 1, so neighbours differ.
            const D3DXVECTOR3& lean = kLeans[LeanCounter++ & 3u];
            crystal.position = foot + lean * 0.7f;
            // Two sideways to five up is a lean of about 22 degrees.
            const D3DXVECTOR3 axis = lean * 2.0f + D3DXVECTOR3(0.0f, 5.0f, 0.0f);
            D3DXVec3Normalize(&crystal.axis, &axis);
        }
        NewIceCrystal(crystal);
        SpawnIceWindPair(crystal.position, 0xA0FFFFFFu, 7.0f * Size, 0.0);
    }
    SpawnIceFrost(foot, crystal.width, crystal.length, lifetime, Size, 0.0);
}

}  // namespace efEffect

void SpawnIceWall(const D3DXVECTOR3& at, float angle, float size, float spacing)
{
    // The task registers itself, so the pointer is not kept.
    new efEffect::CIce(at, D3DXVECTOR3(std::sin(angle), 0.0f, std::cos(angle)), size, spacing);
}
