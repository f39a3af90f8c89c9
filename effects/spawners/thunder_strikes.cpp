/*
 * Turns one strike description into a square or diamond of ground cells and fills each with bolts,
 * a flash and, where asked, a ball. Each piece gets minus the delay as its elapsed time, which
 * holds it back that long. The presets build a description, run the same path and then add their
 * sounds.
 */
#include "effects/spawners/thunder_strikes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"

namespace {

constexpr std::array<std::uint32_t, 7> kFlashAlpha{0x00u, 0xB4u, 0x80u, 0x60u, 0x40u, 0x30u, 0x20u};

void StrikeCell(const D3DXVECTOR3& q, const thunder_strike_t& strike, bool withBall)
{
    const int bolts = strike.diamond ? 3 : 2;
    const D3DXVECTOR3 top(q.x, q.y + 40.0f, q.z), middle(q.x, q.y + 20.0f, q.z);
    for (int b = 0; b < bolts; ++b) {
        auto* bolt = new CLightningVolt(top, middle, q, (b == 0 ? 0.8f : 0.4f) * strike.scale, 0.0f, 0, 1.0);
        bolt->Taper = true;
        bolt->Elapsed = -strike.delay;
        if (!strike.secondColour) LoadEffectTexture(bolt->Texture, u"thunder_04");
    }
    // Grows with the square of the scale: scale 2 gives 20 for the flash and, at the default
    // factor of 0.5, 10 for the ball.
    const float area = 5.0f * strike.scale * strike.scale;
    const std::uint32_t rgb = strike.secondColour ? 0x6464C8u : 0xC86432u;
    if (CBillboard* flash = NewBillboard(u"circle_11", q, 0.7, area, WithAlpha(rgb, ThunderFlashAlpha(strike.grid)), 5))
        flash->Elapsed = -strike.delay;
    if (!withBall) return;
    if (CThunderBall* ball = NewThunderBall(q, area * strike.ballFactor, 0.7f, strike.secondColour, 1.0))
        ball->Elapsed = -strike.delay;
}

}  // namespace

std::uint32_t ThunderFlashAlpha(std::int32_t grid)
{
    if (grid <= 0) return 0;
    // Indexed by the grid size and held to the last entry: grid 3 gives 0x60, grid 9 gives 0x20.
    return kFlashAlpha[static_cast<std::size_t>(std::min<std::int32_t>(grid, kFlashAlpha.size() - 1))];
}

void SpawnThunderStrike(const D3DXVECTOR3& position, const thunder_strike_t& strike)
{
    // Grid 3 reaches 2 cells each way: 25 cells as a square, 13 as a diamond. Grid 0 makes the
    // reach -1, so the loops do not run and nothing is struck. At the cap of 8 the square has 225
    // cells.
    const std::int32_t reach = std::min(strike.grid, kMaxThunderGrid) - 1;
    for (std::int32_t i = -reach; i <= reach; ++i) {
        for (std::int32_t j = -reach; j <= reach; ++j) {
            if (strike.diamond && std::abs(i) + std::abs(j) > reach) continue;
            const D3DXVECTOR3 q(position.x + static_cast<float>(j) * strike.spacing, position.y,
                                position.z + static_cast<float>(i) * strike.spacing);
            StrikeCell(q, strike, !strike.centreBallOnly || (i == 0 && j == 0));
        }
    }
}

namespace {

// Spacing, ball factor, delay and the ball in every cell stay at the struct's defaults.
thunder_strike_t PresetStrike(std::int32_t grid, float scale, bool diamond)
{
    thunder_strike_t strike;
    strike.grid = grid;
    strike.scale = scale;
    strike.secondColour = true;
    strike.diamond = diamond;
    return strike;
}

}  // namespace

void SpawnThunderStrikeA(const D3DXVECTOR3& position, std::int32_t grid, float scale, bool diamond)
{
    SpawnThunderStrike(position, PresetStrike(grid, scale, diamond));
    PlaySE(u"ef153", 100, 0.0);
    PlaySE(u"ef931", 100, 0.0);
    PlaySE(u"ef930b", 95, 0.0);
}

void SpawnThunderStrikeB(const D3DXVECTOR3& position, std::int32_t grid, float scale, bool diamond)
{
    SpawnThunderStrike(position, PresetStrike(grid, scale, diamond));
    for (const char16_t* name : {u"ef153", u"ef931", u"ef930", u"ef803"}) PlaySE(name, 100, 0.0);
}
