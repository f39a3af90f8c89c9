// The mold3 writer under test names, and the sample model the Core and framework tests share.
#pragma once
#include "tools/rigtool/mold3_writer.h"

namespace rig2d_testing {

using rigtool::FreeBlock;
using rigtool::Mold3Builder;
using rigtool::MoldImage;

// A model with a parameter ParamAngleX (keys -30, 0, 30, precision 1), a 1 x 1 warp, a rotation
// under it turning with the parameter, mesh A under the rotation, mesh B under the warp masked
// by A, a glue between them, one draw order group and a part; version 4 adds colours.
Mold3Builder SampleMold();

}  // namespace rig2d_testing
