// Warp and rotation deformers: the transforms that carry points from a deformer's local space
// into canvas space, and each deformer's own move through its parent.
#pragma once
#include "rig2d/core/model.h"

namespace facet_core {

constexpr float kPi = 3.1415927f;

struct WarpGrid {
    const fctVector2* points;  // row by row, (columns + 1) x (rows + 1)
    std::int32_t columns, rows;
    bool quadSource;
};

struct RotationFrame {
    float angle;  // degrees: base plus interpolated
    float scale;
    float originX, originY;
    bool reflectX, reflectY;
};

void TransformByRotation(const RotationFrame& frame, const fctVector2* in, fctVector2* out, std::int32_t count);
void TransformByWarp(const WarpGrid& grid, const fctVector2* in, fctVector2* out, std::int32_t count);
// The cells of points in the grid, and the transform through cells found before: it gives what
// TransformByWarp gives for the points the cells were found for, in whatever grid positions.
void LocateInWarp(const WarpGrid& grid, const fctVector2* in, WarpCell* cells, std::int32_t count);
void TransformByWarpCells(const WarpGrid& grid, const WarpCell* cells, const fctVector2* in, fctVector2* out,
                          std::int32_t count);
// The angle of a minus the angle of b, within -pi..pi.
float AngleBetween(fctVector2 a, fctVector2 b);

void InitializeDeformers(Model& model);
// Points of the deformer's local space into canvas space, in place when in == out.
void TransformTarget(const Model& model, std::int32_t deformer, const fctVector2* in, fctVector2* out,
                     std::int32_t count);
// A drawable's vertices or a warp's grid points through their parent deformer in place. Under a
// warp, cells keeps where the points fall, found again only when located is false.
void TransformOwnPoints(const Model& model, std::int32_t deformer, fctVector2* points, std::int32_t count,
                        WarpCell* cells, bool& located);
// Moves an enabled deformer through its parent and chains opacity, scale and colours.
void MoveOwnPoints(Model& model, std::int32_t deformer);

}  // namespace facet_core
