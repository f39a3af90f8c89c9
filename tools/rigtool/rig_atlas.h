// The pixel geometry of each mesh, cut from its shape, and the texture atlas its shape is painted
// into: the UVs of a mesh's vertices come from the same points, so the painting and the mesh match.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/rigtool/rig_source.h"

namespace rigtool {

struct PixelPoint {
    double x = 0, y = 0;
};

struct MeshGeometry {
    std::vector<PixelPoint> points;        // canvas pixels, at rest
    std::vector<std::uint16_t> triangles;  // three indices each
    PixelPoint centre;
    std::vector<PixelPoint> uvs;  // texture coordinates (v from the top of the atlas)
};

// The mesh cut from the shape: an ellipse is a fan around its centre whose rim lies just outside
// the painted edge; a rect is a grid of cells.
MeshGeometry CutShape(const Shape& shape);

// The points of a form: scaled about the centre, then moved.
std::vector<PixelPoint> ApplyForm(const MeshGeometry& geometry, const Form& form);

struct Atlas {
    int size = 0;
    std::vector<std::uint32_t> argb;  // size x size, row by row
};

// Places every mesh's shape in the atlas, paints it there and fills the meshes' UVs. Throws
// SourceError when the shapes do not fit or a layer cannot be painted.
Atlas PaintAtlas(const RigSource& source, std::vector<MeshGeometry>& meshes);

}  // namespace rigtool
