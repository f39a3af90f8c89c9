/*
 * Builds bursts of eruptions, rocks and lightning by walking a grid of ground cells around a point
 * and creating the pieces for each cell. Everything is created during the call; a piece that must
 * wait gets a negative Elapsed, while sounds take the same wait as a positive delay. Helpers that
 * can yield null are checked before their result is touched, so a particle that fails to register
 * is skipped and the rest goes on.
 */
#include "effects/spawners/eruption_spawners.h"

#include <algorithm>
#include <cstdlib>

#include "effects/classes/crush.h"
#include "effects/classes/fire_storm.h"
#include "effects/classes/glaciation.h"
#include "effects/classes/slash.h"
#include "effects/classes/wind.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/lightning.h"
#include "effects/framework/particle_kinds.h"
#include "effects/framework/sound_effect.h"
#include "effects/spawners/basic_spawners.h"
#include "effects/spawners/effect_draws.h"

namespace {

// Diamonds larger than this would only bury the ground in particles.
constexpr std::int32_t kMaxDiamondSize = 16;

// Rows run along z and columns along x: with unit 1, row 1 and column -2 give (p.x - 10, p.z + 5).
D3DXVECTOR3 CellPoint(const D3DXVECTOR3& p, int row, int column, float unit)
{
    return {p.x + 5.0f * static_cast<float>(column) * unit, p.y, p.z + 5.0f * static_cast<float>(row) * unit};
}

// Rows outer, columns inner, each from the lowest up: the random draws follow this order.
template <typename visit_t>
void ForEachDiamondCell(std::int32_t size, visit_t visit)
{
    // Size 3 gives reach 2 and 1 + 4 + 8 = 13 cells. Size 0 gives reach -1, so the loop would run
    // from 1 to -1 and visits nothing.
    const int reach = std::min(size, kMaxDiamondSize) - 1;
    for (int i = -reach; i <= reach; ++i)
        for (int j = -reach; j <= reach; ++j)
            if (std::abs(i) + std::abs(j) <= reach) visit(i, j);
}

// A rock of height 4q sunk q into the ground, with the breaking rock mesh.
efEffect::CCrush* RaiseRock(const D3DXVECTOR3& cell, float q)
{
    auto* rock = new efEffect::CCrush(cell - D3DXVECTOR3(0.0f, q, 0.0f), D3DXVECTOR3(2.0f * q, 4.0f * q, 2.0f * q));
    LoadEffectMesh(rock->Mesh, u"crush_break", u"crush_break");
    return rock;
}

// Steps from the centre cell, 0 at the centre; the ring r steps out has 4r cells. The values are
// small whole numbers, so comparing them with == is exact.
float Ring(int i, int j) { return static_cast<float>(std::abs(i) + std::abs(j)); }

void Start(CBillboard* particle, bool depthTest, double startElapsed)
{
    // Accepting null lets callers pass a spawner's result straight in.
    if (particle == nullptr) return;
    particle->DepthTest = depthTest;
    particle->Elapsed = startElapsed;
}

void ThrowDrop(const D3DXVECTOR3& p, bool depthTest, float size, float height, bool red, double startElapsed)
{
    const float k = (0.1f + 0.4f * DrawUnit()) * size;
    const std::uint32_t alpha = 140 + NextRandom() % 115;
    const double lifetime = 0.8 + 0.4 * Random01();
    auto* drop = new CBillboard(PrimitiveDesc(p, D3DXVECTOR2(k, k), WithAlpha(red ? 0xC83232u : 0xC86432u, alpha)),
                                lifetime, 5);
    // The result is only remembered here and tested after the remaining draws, so a drop that
    // fails to register uses up as many random numbers as one that succeeds.
    const bool registered = RegisterTexturedPrimitive(u"ball_02", drop) != nullptr;
    const float b = kEffectTwoPi * DrawUnit();
    const float a = kEffectTwoPi * DrawUnit();
    const D3DXVECTOR3 d = DirectionFromAngles(b, a);
    const float c = 5.0f - 4.0f * DrawUnit();
    // The speeds are set for a height of 18, where the factor is 1; a height of 9 halves v and w.
    // The c * d.y part of the climb and the gravity do not scale with it.
    const float v = (1.0f + DrawUnit()) * height / 18.0f;
    const float w = (20.0f + 20.0f * DrawUnit()) * height / 18.0f;
    if (!registered) return;
    Fly(*drop, {c * d.x * v, w + c * d.y, c * d.z * v}, {0.0f, -10.0f, 0.0f});
    Envelope(*drop, 0.0f, 0.7f);
    Start(drop, depthTest, startElapsed);
}

// A pillar of three bolts from 40 units above the cell down to it, a glow and a thunder ball.
void RaiseLightningPillar(const D3DXVECTOR3& cell, double startElapsed)
{
    const D3DXVECTOR3 top = cell + D3DXVECTOR3(0.0f, 40.0f, 0.0f);
    const D3DXVECTOR3 middle = cell + D3DXVECTOR3(0.0f, 20.0f, 0.0f);
    // The three bolts share one path and differ only in width, a thick one with two thinner ones
    // over it.
    for (const float width : {0.8f, 0.4f, 0.4f}) {
        auto* bolt = new CLightningVolt(top, middle, cell, width, 0.0f, 0, 1.0);
        bolt->Taper = true;
        bolt->Elapsed = startElapsed;
    }
    Start(NewBillboard(u"circle_11", cell, 0.7, 6.5f, 0x806464C8u, 5), false, startElapsed);
    if (CThunderBall* ball = NewThunderBall(cell, 2.5f, 0.7f, true, 1.0)) ball->Elapsed = startElapsed;
}

}  // namespace

bool SpawnEruption(const D3DXVECTOR3& p, bool depthTest, float size, float height, bool red, double lifetime,
                   double startElapsed)
{
    PrimitiveDesc desc(p, D3DXVECTOR2(2.0f * size, 0.0f), red ? 0x64C83232u : 0x64C86432u);
    desc.pivotY = 1.0f;
    auto* column = new CBillboard(desc, lifetime, 5);
    if (RegisterTexturedPrimitive(u"ball_05", column) != nullptr) {
        // The column starts 2 * size wide with no height and narrows to nothing while it stretches
        // to its full height. The rings around it last 1.2 and 1.1 times as long, so they outlive
        // it.
        SizeTo(*column, 0.0f, height, EaseRoot4);
        Envelope(*column, 0.0f, 0.7f);
        Start(column, depthTest, startElapsed);
    }
    Start(NewRingBillboard(u"circle_02", p, 1.2 * lifetime, 1.7f * size, red ? 0xFFC85032u : 0xFFC89664u, 5), depthTest,
          startElapsed);
    for (int i = 0; i < 8; ++i) ThrowDrop(p, depthTest, size, height, red, startElapsed);
    Start(NewRingBillboard(u"circle_04", p, 1.1 * lifetime, 1.2f * size, red ? 0x64C85032u : 0x64C89664u, 5), depthTest,
          startElapsed);
    return true;
}

void SpawnEruptionDiamond(const D3DXVECTOR3& p, std::int32_t size, float scale, double baseDelay)
{
    const float c = scale / 10.0f;
    ForEachDiamondCell(size, [&](int i, int j) {
        // The row offset is centred on row 0: with size 3 and no base delay, row -2 starts at
        // Elapsed 0.04, already under way, and row 2 at -0.04, still waiting. At scale 10, c is 1
        // and each eruption has size 4 and height 8.
        SpawnEruption(CellPoint(p, i, j, c), false, 4.0f * c, 8.0f * c, false, 0.3, -0.02 * i - baseDelay);
    });
}

void SpawnEruptionGrid(const D3DXVECTOR3& p, float scale, double baseDelay)
{
    const float c = scale / 10.0f;
    // Covers the full square of nine cells, corners included, where a diamond of size 2 has five.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            SpawnEruption(CellPoint(p, i, j, c), false, 4.0f * c, 8.0f * c, false, 0.3, -0.02 * i - baseDelay);
}

void SpawnEarthBlast(const D3DXVECTOR3& p, float scale)
{
    SpawnEruptionDiamond(p, 3, scale, 0.0);
    new efEffect::CRotateHit(p, 0xC8C85032u, 0.3, 1.2f * scale);
    for (const char16_t* name : {u"ef060", u"ef061", u"ef073", u"ef810"}) PlaySE(name, 100, 0.0);
}

void SpawnCrushBreak(const D3DXVECTOR3& p, float scale, double baseDelay)
{
    const float c = scale / 10.0f;
    ForEachDiamondCell(2, [&](int i, int j) {
        const D3DXVECTOR3 cell = CellPoint(p, i, j, c);
        SpawnEruption(cell, true, 4.0f * c, 8.0f * c, false, 0.3, -0.02 * i - baseDelay);
        // Rocks take only the base delay, so they rise together while the eruptions ripple row by
        // row. At scale 12 q is 1.5 in the centre and 1 around it, giving rocks 6 and 4 high.
        RaiseRock(cell, (1.5f - 0.5f * Ring(i, j)) * scale / 12.0f)->Elapsed = -baseDelay;
    });
}

void SpawnRockDiamond(const D3DXVECTOR3& p, float scale)
{
    const float c = scale / 10.0f;
    // At scale 10 q falls from 1.5 through 1 to 0.5 at the rim. The next ring out would get 0, so
    // a larger diamond needs another size formula.
    ForEachDiamondCell(3, [&](int i, int j) { RaiseRock(CellPoint(p, i, j, c), (1.5f - 0.5f * Ring(i, j)) * c); });
    for (const char16_t* name : {u"ef073", u"ef810", u"ef803", u"ef806"}) PlaySE(name, 100, 0.0);
}

void SpawnRockDiamondLarge(const D3DXVECTOR3& p, float scale)
{
    const float c = scale / 12.0f;
    // Here c divides by 12, so at scale 12 the cells are 5 apart and q runs 2, 1.5, 1, 0.5 from
    // centre to rim.
    ForEachDiamondCell(4, [&](int i, int j) { RaiseRock(CellPoint(p, i, j, c), (2.0f - 0.5f * Ring(i, j)) * c); });
    for (const char16_t* name : {u"ef077", u"ef073", u"ef810", u"ef803", u"ef806"}) PlaySE(name, 100, 0.0);
}

void SpawnCrushField(const D3DXVECTOR3& p)
{
    // The sounds below repeat this wait as a positive 0.3; change both together or they drift
    // apart from the rocks and pillars.
    constexpr double kFieldStart = -0.3;
    new efEffect::CFireStorm(p, false, 2.0f);
    new efEffect::CGlaciation(p, 0.6, 0.0, 1.0f);
    ForEachDiamondCell(4, [&](int i, int j) {
        const D3DXVECTOR3 cell = CellPoint(p, i, j, 1.0f);
        const float ring = Ring(i, j);
        // Ring 2 gets eight pillars, the centre and ring 3 get thirteen rocks, and the four cells
        // of ring 1 stay empty.
        if (ring == 2.0f) RaiseLightningPillar(cell, kFieldStart);
        if (ring == 0.0f || ring == 3.0f) RaiseRock(cell, ring == 0.0f ? 1.2f : 0.8f)->Elapsed = kFieldStart;
    });
    for (int j = 0; j < 8; ++j) {
        const double lifetime = 1.6 + 0.4 * DrawUnit();
        // The last swirl starts 1.4 s in; a swirl that could not be made is simply missing from
        // the row.
        if (CBillboard* swirl = SpawnWindSwirl(p, 30.0f, 0.0f, 0x64FFFFFFu, 2, lifetime)) swirl->Elapsed = -0.2 * j;
    }
    for (const char16_t* name : {u"ef153", u"ef931", u"ef930", u"ef803", u"ef073", u"ef810", u"ef806"}) PlaySE(name, 100, 0.3);
    PlaySE(u"ef077", 100, 0.0);
    PlaySE(u"ef121", 100, 0.0);
}
