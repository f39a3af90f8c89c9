// A revived mold and a model placed on it, for tests of evaluation.
#pragma once
#include <cstdlib>
#include <memory>

#include "rig2d/core/facet_core.h"
#include "rig2d/mold3_builder.h"

namespace rig2d_testing {

struct PlacedModel {
    MoldImage image;
    std::unique_ptr<std::uint8_t[], FreeBlock> block;
    fctModel* model = nullptr;

    fctVector2 Vertex(int drawable, int vertex) const { return fctGetDrawableVertexPositions(model)[drawable][vertex]; }
    void Set(int parameter, float value)
    {
        fctGetParameterValues(model)[parameter] = value;
        fctUpdateModel(model);
    }
};

// Revives the image built from the source and places a model; null model when either fails.
PlacedModel Place(const Mold3Builder& source, int version = 4, bool bigEndian = false);
PlacedModel Place(MoldImage image);

}  // namespace rig2d_testing
