// Procedural pictures for the demo: a recipe (JSON) of layers painted in order onto a canvas.
//   {"width": 96, "height": 64, "layers": [
//     {"fill": "#FF202830"},
//     {"gradient": ["#FF000000", "#FFFFFFFF"], "direction": "down" | "right"},
//     {"rect": [x, y, w, h], "colour": "#AARRGGBB"},
//     {"ellipse": [cx, cy, rx, ry], "colour": "#AARRGGBB", "soft": true}]}
// "soft" fades the ellipse's alpha from its centre to its edge. Layers blend over what is there.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "base/json.h"

namespace picturegen {

class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> argb;  // row by row
};

// Throws RecipeError when the recipe is malformed.
Picture PaintRecipe(const picojson::value& recipe);

} // namespace picturegen
