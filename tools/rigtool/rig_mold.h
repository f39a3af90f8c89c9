// Lays a character source out as a mold3 image of one version: every object's forms become its
// keyforms, positions in the local space of its parent deformer. The file is written y down
// (canvas flag bit 0 clear): positions in canvas units and v coordinates from the top of the
// atlas, both of which the Core turns upward at revival.
#pragma once
#include <vector>

#include "tools/rigtool/mold3_writer.h"
#include "tools/rigtool/rig_atlas.h"
#include "tools/rigtool/rig_source.h"

namespace rigtool {

// Throws SourceError when a glue finds no vertex pairs within its reach, or a warp asks for quad
// cells (version 2 and later) in a version-1 file.
Mold3Builder LayOutMold(const RigSource& source, const std::vector<MeshGeometry>& meshes, int version);

}  // namespace rigtool
