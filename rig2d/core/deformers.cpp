/*
 * Carries points from a warp's or rotation's local space into canvas space and moves each deformer
 * through its parent. A warp mixes the grid points around a point; outside its unit square a band
 * blends from the grid's edge to a plane fitted to its corners. MoveOwnPoints reads the parent's
 * already moved points or frame, opacity, scale and colours, so a parent has to be moved before
 * its children. One transform through the nearest deformer then reaches canvas space. Cached cells
 * save locating points again while they stay put in the parent's grid.
 */
#include "rig2d/core/deformers.h"

#include <cmath>
#include <cstring>

#include "rig2d/core/core_log.h"

using namespace mold3;

namespace facet_core {

namespace {

fctVector2 Mix3(float a, fctVector2 p, float b, fctVector2 q, float c, fctVector2 r)
{
    return {a * p.x + b * q.x + c * r.x, a * p.y + b * q.y + c * r.y};
}

// Two triangles of a cell: P00, P10, P01 below the diagonal, P11, P01, P10 above.
fctVector2 InTriangles(float t, float u, fctVector2 p00, fctVector2 p10, fctVector2 p01, fctVector2 p11)
{
    // Both formulas agree on the diagonal, so the seam is continuous: at t + u = 1 each gives t *
    // p10 + u * p01. Above it, t = 0.75 and u = 0.5 weigh p11 by 0.25, p01 by 0.25 and p10 by 0.5.
    if (t + u <= 1.0f)
        return Mix3(1.0f - t - u, p00, t, p10, u, p01);
    return Mix3(t + u - 1.0f, p11, 1.0f - t, p01, 1.0f - u, p10);
}

// The plane through the grid's corners that carries points outside the grid.
struct Plane {
    fctVector2 origin, slopeX, slopeY;

    fctVector2 At(float x, float y) const
    {
        return {origin.x + x * slopeX.x + y * slopeY.x, origin.y + x * slopeX.y + y * slopeY.y};
    }
};

// Each slope is the mean of two opposite edges, and the plane meets the corners' average at (0.5,
// 0.5). It need not pass through the corners: (0,0), (1,0), (0,1), (3,3) give slopes (2,1) and
// (1,2) and origin (-0.5,-0.5).
Plane PlaneOf(const WarpGrid& grid)
{
    const std::int32_t stride = grid.columns + 1;
    const fctVector2 q00 = grid.points[0];
    const fctVector2 q10 = grid.points[grid.columns];
    const fctVector2 q01 = grid.points[grid.rows * stride];
    const fctVector2 q11 = grid.points[grid.rows * stride + grid.columns];
    const fctVector2 across{q10.x - q01.x, q10.y - q01.y};
    const fctVector2 diagonal{q11.x - q00.x, q11.y - q00.y};
    Plane plane;
    plane.slopeX = {(across.x + diagonal.x) / 2, (across.y + diagonal.y) / 2};
    plane.slopeY = {(diagonal.x - across.x) / 2, (diagonal.y - across.y) / 2};
    plane.origin = {(q00.x + q10.x + q01.x + q11.x) / 4 - diagonal.x / 2,
                    (q00.y + q10.y + q01.y + q11.y) / 4 - diagonal.y / 2};
    return plane;
}

// One axis of a band cell: the cell's two corner positions in unit coordinates, whether each is
// a grid line (and which), and the fraction of the point within the cell.
struct BandAxis {
    float low, high;
    std::int32_t lowLine, highLine;  // -1 off the grid
    float fraction;
};

BandAxis AxisCell(float v, std::int32_t cells)
{
    if (v < 0.0f)
        return {-2.0f, 0.0f, -1, 0, (v + 2.0f) / 2.0f};
    if (v >= 1.0f)
        return {1.0f, 3.0f, cells, -1, (v - 1.0f) / 2.0f};
    const float scaled = v * static_cast<float>(cells);
    auto cell = static_cast<std::int32_t>(scaled);
    if (cell >= cells)
        cell = cells - 1;
    return {static_cast<float>(cell) / cells, static_cast<float>(cell + 1) / cells, cell, cell + 1, scaled - cell};
}

fctVector2 BandCorner(const WarpGrid& grid, const Plane& plane, const BandAxis& x, bool highX, const BandAxis& y,
                      bool highY)
{
    const std::int32_t column = highX ? x.highLine : x.lowLine;
    const std::int32_t row = highY ? y.highLine : y.lowLine;
    // A corner is a real grid point only when both axes lie on grid lines; otherwise the plane
    // supplies it. That is what makes the band meet the grid on its inner edge and the plane on
    // its outer one.
    if (column >= 0 && row >= 0)
        return grid.points[column + row * (grid.columns + 1)];
    return plane.At(highX ? x.high : x.low, highY ? y.high : y.low);
}

fctVector2 InBand(const WarpGrid& grid, const Plane& plane, float px, float py)
{
    const BandAxis x = AxisCell(px, grid.columns);
    const BandAxis y = AxisCell(py, grid.rows);
    return InTriangles(x.fraction, y.fraction, BandCorner(grid, plane, x, false, y, false),
                       BandCorner(grid, plane, x, true, y, false), BandCorner(grid, plane, x, false, y, true),
                       BandCorner(grid, plane, x, true, y, true));
}

// The cell of a point inside the grid's unit square: the corners it mixes and their weights.
WarpCell CellOf(const WarpGrid& grid, float px, float py)
{
    // The point must have passed InsideGrid: at px = 1, i would equal columns and p10 would be the
    // first point of the next row. With 2 x 2 cells, (0.75, 0.25) gives i = 1, j = 0, t = u = 0.5
    // and corners 1, 2, 4, 5.
    const float sx = px * static_cast<float>(grid.columns);
    const float sy = py * static_cast<float>(grid.rows);
    const auto i = static_cast<std::int32_t>(sx);
    const auto j = static_cast<std::int32_t>(sy);
    const float t = sx - i;
    const float u = sy - j;
    const std::int32_t stride = grid.columns + 1;
    const std::int32_t p00 = i + j * stride, p10 = p00 + 1, p01 = p00 + stride, p11 = p01 + 1;
    // The order of corners and weights is a contract with MixCell, which reads the fourth pair
    // only for quad sources. Grid positions play no part here, so a cell stays valid while the
    // grid's points move.
    if (grid.quadSource)
        return {{p00, p10, p01, p11}, {(1 - t) * (1 - u), t * (1 - u), (1 - t) * u, t * u}};
    // The two triangles of InTriangles.
    if (t + u <= 1.0f)
        return {{p00, p10, p01, 0}, {1.0f - t - u, t, u, 0.0f}};
    return {{p11, p01, p10, 0}, {t + u - 1.0f, 1.0f - t, 1.0f - u, 0.0f}};
}

fctVector2 MixCell(const WarpGrid& grid, const WarpCell& cell)
{
    const fctVector2 p = grid.points[cell.corners[0]];
    const fctVector2 q = grid.points[cell.corners[1]];
    const fctVector2 r = grid.points[cell.corners[2]];
    const float a = cell.weights[0], b = cell.weights[1], c = cell.weights[2];
    if (!grid.quadSource)
        return Mix3(a, p, b, q, c, r);
    const fctVector2 s = grid.points[cell.corners[3]];
    const float d = cell.weights[3];
    return {a * p.x + b * q.x + c * r.x + d * s.x, a * p.y + b * q.y + c * r.y + d * s.y};
}

bool InsideGrid(float x, float y)
{
    // The upper bounds are strict so that CellOf never steps past the last cell; points at exactly
    // 1 go through the band, which gives the same edge. NaN counts as outside.
    return x >= 0.0f && x < 1.0f && y >= 0.0f && y < 1.0f;
}

// A point outside the grid's unit square, through the plane built at the call's first such point.
fctVector2 OutsideGrid(const WarpGrid& grid, Plane& plane, bool& planeReady, float x, float y)
{
    if (!planeReady) {
        plane = PlaneOf(grid);
        planeReady = true;
    }
    // NaN compares false everywhere: such a point takes the plane too.
    const bool inBand = x > -2.0f && x < 3.0f && y > -2.0f && y < 3.0f;
    return inBand ? InBand(grid, plane, x, y) : plane.At(x, y);
}

WarpGrid GridOf(const Model& m, std::int32_t warp)
{
    // The version test comes first so that the quad source array is not read for older molds,
    // which use triangles. The points are those after the warp's own move, hence already in canvas
    // space.
    return {m.warps[warp].points, m.mold.Ints(kWarpColumns)[warp], m.mold.Ints(kWarpRows)[warp],
            m.version >= 2 && m.mold.Ints(kWarpQuadSource)[warp] != 0};
}

// Uses the moved values, so MoveRotation must have run for this rotation in the current state; the
// base angle is added only here.
RotationFrame FrameOf(const Model& m, std::int32_t rotation)
{
    const RotationState& r = m.rotations[rotation];
    return {m.mold.Floats(kRotationBaseAngle)[rotation] + r.movedAngle, r.movedScale, r.movedOriginX,
            r.movedOriginY, r.reflectX, r.reflectY};
}

std::int32_t Specific(const Model& m, std::int32_t deformer)
{
    return m.mold.Ints(kDeformerSpecificIndex)[deformer];
}

bool IsWarp(const Model& m, std::int32_t deformer)
{
    return m.mold.Ints(kDeformerType)[deformer] == 0;
}

// Multiply colours chain as a product, screen colours as a + b - ab: 0.5 over 0.5 gives 0.75. The
// parent's colours must already be chained, and the fourth component stays 1.
void ChainColors(Model& m, std::int32_t deformer, const Rgb& multiply, const Rgb& screen)
{
    DeformerState& own = m.deformers[deformer];
    own.multiply = {multiply.r, multiply.g, multiply.b, 1.0f};
    own.screen = {screen.r, screen.g, screen.b, 1.0f};
    const std::int32_t parent = m.mold.Ints(kDeformerParentDeformer)[deformer];
    if (parent < 0)
        return;
    const DeformerState& p = m.deformers[parent];
    own.multiply = {own.multiply.x * p.multiply.x, own.multiply.y * p.multiply.y, own.multiply.z * p.multiply.z, 1.0f};
    own.screen = {p.screen.x + own.screen.x - p.screen.x * own.screen.x,
                  p.screen.y + own.screen.y - p.screen.y * own.screen.y,
                  p.screen.z + own.screen.z - p.screen.z * own.screen.z, 1.0f};
}

bool Differs(fctVector2 a, fctVector2 b)
{
    return a.x != b.x || a.y != b.y;
}

void MoveRotation(Model& m, std::int32_t deformer)
{
    RotationState& r = m.rotations[Specific(m, deformer)];
    DeformerState& own = m.deformers[deformer];
    const std::int32_t parent = m.mold.Ints(kDeformerParentDeformer)[deformer];
    // Start again from the interpolated values each time; the angle correction below is subtracted
    // from movedAngle and would otherwise pile up over updates.
    r.movedAngle = r.angle;
    r.movedOriginX = r.originX;
    r.movedOriginY = r.originY;
    r.movedScale = r.scale;
    if (parent < 0) {
        own.finalOpacity = r.opacity;
        own.finalScale = r.scale;
    } else {
        // A parent may bend space, so the turn is measured by sending a second point a short way
        // along y through it. The step suits the parent's local units: a tenth of a warp's unit
        // square, or 10 units under a rotation.
        const float probe = IsWarp(m, parent) ? -0.1f : -10.0f;
        const fctVector2 origin{r.originX, r.originY};
        fctVector2 moved;
        TransformTarget(m, parent, &origin, &moved, 1);
        bool found = false;
        fctVector2 direction{};
        float e = 1.0f;
        // A collapsed grid can map both points to the same place, so the step shrinks tenfold each
        // round, trying ahead and then behind. The difference for the point behind is reversed to
        // keep the direction's sense.
        for (int round = 0; round < 10 && !found; ++round, e *= 0.1f) {
            fctVector2 ahead{origin.x, origin.y + probe * e}, out;
            TransformTarget(m, parent, &ahead, &out, 1);
            if (Differs(out, moved)) {
                direction = {out.x - moved.x, out.y - moved.y};
                found = true;
                break;
            }
            fctVector2 behind{origin.x, origin.y - probe * e};
            TransformTarget(m, parent, &behind, &out, 1);
            if (Differs(out, moved)) {
                direction = {moved.x - out.x, moved.y - out.y};
                found = true;
            }
        }
        // Under a parent turned by 90 degrees the probe (0, -10) comes out as (10, 0);
        // AngleBetween gives -90 and movedAngle grows by 90. Without a direction the rotation
        // keeps its own angle, but origin, scale and opacity still chain.
        if (found)
            r.movedAngle -= AngleBetween({0.0f, probe}, direction) * 180.0f / kPi;
        else
            CoreLog("[FCT] [W]RotationDeformer: Not found transformed Direction.\n");
        r.movedOriginX = moved.x;
        r.movedOriginY = moved.y;
        own.finalOpacity = r.opacity * m.deformers[parent].finalOpacity;
        own.finalScale = m.deformers[parent].finalScale * r.scale;
        r.movedScale = own.finalScale;
    }
    ChainColors(m, deformer, r.multiply, r.screen);
}

void MoveWarp(Model& m, std::int32_t deformer)
{
    const std::int32_t warp = Specific(m, deformer);
    WarpState& w = m.warps[warp];
    DeformerState& own = m.deformers[deformer];
    const std::int32_t parent = m.mold.Ints(kDeformerParentDeformer)[deformer];
    if (parent < 0) {
        own.finalOpacity = w.opacity;
        own.finalScale = 1.0f;
    } else {
        // This overwrites the warp's points, so they must hold freshly rebuilt local positions: a
        // second run without a rebuild would carry them through the parent twice.
        TransformOwnPoints(m, parent, w.points, m.mold.Ints(kWarpPointCount)[warp], own.cells, own.located);
        own.finalOpacity = w.opacity * m.deformers[parent].finalOpacity;
        // A warp has no scale of its own and hands on its parent's, so a rotation further down
        // still receives the scales above it.
        own.finalScale = m.deformers[parent].finalScale;
    }
    ChainColors(m, deformer, w.multiply, w.screen);
}

}  // namespace

// Reflection comes first, then scale and turn, then the origin. With 90 degrees, scale 2 and
// origin (0, 0), (1, 0) becomes (0, 2), or (0, -2) with reflectX.
void TransformByRotation(const RotationFrame& frame, const fctVector2* in, fctVector2* out, std::int32_t count)
{
    const float radians = frame.angle * kPi / 180.0f;
    const float s = std::sin(radians) * frame.scale;
    const float c = std::cos(radians) * frame.scale;
    const float sx = frame.reflectX ? -1.0f : 1.0f;
    const float sy = frame.reflectY ? -1.0f : 1.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        // Both coordinates are copied before the write because in and out may be the same array.
        const float x = in[i].x, y = in[i].y;
        out[i] = {c * sx * x - s * sy * y + frame.originX, s * sx * x + c * sy * y + frame.originY};
    }
}

void TransformByWarp(const WarpGrid& grid, const fctVector2* in, fctVector2* out, std::int32_t count)
{
    Plane plane{};
    bool planeReady = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const float x = in[i].x, y = in[i].y;
        out[i] = InsideGrid(x, y) ? MixCell(grid, CellOf(grid, x, y)) : OutsideGrid(grid, plane, planeReady, x, y);
    }
}

void LocateInWarp(const WarpGrid& grid, const fctVector2* in, WarpCell* cells, std::int32_t count)
{
    // Outside points get only the -1 mark: their result depends on the plane, which changes with
    // the grid, so TransformByWarpCells works them out anew from in.
    for (std::int32_t i = 0; i < count; ++i)
        cells[i] = InsideGrid(in[i].x, in[i].y) ? CellOf(grid, in[i].x, in[i].y) : WarpCell{{-1, 0, 0, 0}, {}};
}

void TransformByWarpCells(const WarpGrid& grid, const WarpCell* cells, const fctVector2* in, fctVector2* out,
                          std::int32_t count)
{
    Plane plane{};
    bool planeReady = false;
    for (std::int32_t i = 0; i < count; ++i) {
        out[i] = cells[i].corners[0] >= 0 ? MixCell(grid, cells[i])
                                          : OutsideGrid(grid, plane, planeReady, in[i].x, in[i].y);
    }
}

float AngleBetween(fctVector2 a, fctVector2 b)
{
    // Two atan2 results can differ by almost a full turn, hence the wrap: 170 degrees minus -170
    // is 340, which becomes -20.
    float angle = std::atan2(a.y, a.x) - std::atan2(b.y, b.x);
    while (angle < -kPi)
        angle += 2 * kPi;
    while (angle > kPi)
        angle -= 2 * kPi;
    return angle;
}

void InitializeDeformers(Model& m)
{
    for (std::int32_t d = m.deformerCount - 1; d >= 0; --d) {
        const std::int32_t type = m.mold.Ints(kDeformerType)[d];
        if (type != 0 && type != 1)
            CoreLog("[FCT] [E]InitializeDeformers(): Unknown Deformer Type.\n");
        // Counts up from the zeroed block, so this function may run only once per model. A type
        // other than 0 or 1 is logged, then handled as a rotation elsewhere.
        if (type == 0)
            ++m.warps[Specific(m, d)].movers;
        m.deformers[d].finalScale = 1.0f;
        m.deformers[d].multiply = {1.0f, 1.0f, 1.0f, 1.0f};
        m.deformers[d].screen = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    // A second pass is needed because the mover counts are complete only now. Without cells, a
    // shared warp's points are located afresh on each move.
    for (std::int32_t d = 0; d < m.deformerCount; ++d) {
        if (IsWarp(m, d) && m.warps[Specific(m, d)].movers > 1)
            m.deformers[d].cells = nullptr;
    }
}

void TransformTarget(const Model& m, std::int32_t deformer, const fctVector2* in, fctVector2* out, std::int32_t count)
{
    if (IsWarp(m, deformer))
        TransformByWarp(GridOf(m, Specific(m, deformer)), in, out, count);
    else
        TransformByRotation(FrameOf(m, Specific(m, deformer)), in, out, count);
}

void TransformOwnPoints(const Model& m, std::int32_t deformer, fctVector2* points, std::int32_t count, WarpCell* cells,
                        bool& located)
{
    // Null cells also cover rotation parents. Non-null cells require a warp, since GridOf below
    // takes the specific index as a warp number.
    if (!cells) {
        TransformTarget(m, deformer, points, points, count);
        return;
    }
    const WarpGrid grid = GridOf(m, Specific(m, deformer));
    // Locating has to precede the transform, which overwrites the local points. Code that changes
    // those points must clear located, or the old cells would be applied to them.
    if (!located) {
        LocateInWarp(grid, points, cells, count);
        located = true;
    }
    TransformByWarpCells(grid, cells, points, points, count);
}

void MoveOwnPoints(Model& m, std::int32_t deformer)
{
    if (IsWarp(m, deformer))
        MoveWarp(m, deformer);
    else
        MoveRotation(m, deformer);
}

}  // namespace facet_core
