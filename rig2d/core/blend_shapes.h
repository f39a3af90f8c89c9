// Blend shapes (mold3 version 4): offsets added to warp grids and drawable vertices by keyforms
// of blend shape parameters, scaled by constraints on other parameters.
#pragma once
#include "rig2d/core/model.h"

namespace facet_core {

void UpdateBlendBindings(Model& model);
void UpdateBlendKeyforms(Model& model);
// Marks the warps and drawables whose blend shape offsets change in this update.
void MarkReshapedTargets(Model& model);
// The offsets are added to the targets rebuilt in this update; the others keep theirs.
void ApplyBlendShapesToWarps(Model& model);
void ApplyBlendShapesToDrawables(Model& model);

}  // namespace facet_core
