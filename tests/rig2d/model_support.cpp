/*
 * Revives a mold inside its own image and puts the model in a separate block, both owned by the
 * result.
 */
#include "rig2d/model_support.h"

#include <utility>

namespace rig2d_testing {

PlacedModel Place(const Mold3Builder& source, int version, bool bigEndian)
{
    return Place(source.Build(version, bigEndian));
}

PlacedModel Place(MoldImage image)
{
    PlacedModel placed;
    placed.image = std::move(image);
    const fctMold* mold = fctReviveMoldInPlace(placed.image.data(), placed.image.size);
    if (!mold)
        return placed;
    const unsigned size = fctGetSizeofModel(mold);
    // aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes become 112.
    placed.block.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kModelAlignment, (size + 15) / 16 * 16)));
    placed.model = fctInitializeModelInPlace(mold, placed.block.get(), size);
    return placed;
}

}  // namespace rig2d_testing
