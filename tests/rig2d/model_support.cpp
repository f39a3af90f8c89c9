#include "rig2d/model_support.h"

namespace rig2d_testing {

PlacedModel Place(const Mold3Builder& source, int version, bool bigEndian)
{
    PlacedModel placed;
    placed.image = source.Build(version, bigEndian);
    const fctMold* mold = fctReviveMoldInPlace(placed.image.data(), placed.image.size);
    if (!mold)
        return placed;
    const unsigned size = fctGetSizeofModel(mold);
    placed.block.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kModelAlignment, (size + 15) / 16 * 16)));
    placed.model = fctInitializeModelInPlace(mold, placed.block.get(), size);
    return placed;
}

}  // namespace rig2d_testing
