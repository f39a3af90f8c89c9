// The recipes' font text layer: a line of an installed font, centred on a point, drawn with
// antialiased edges and an optional outline around the ink.
//   {"font_text": [cx, cy, pixel height], "text": "LEVEL UP", "colour": "#AARRGGBB",
//    "family": "DejaVu Sans", "weight": 700, "outline": ["#AARRGGBB", width]}
#pragma once
#include "base/json.h"
#include "tools/picturegen/picture_recipe.h"

namespace picturegen {

bool IsFontText(const picojson::object& layer);
// Throws RecipeError for a malformed layer, a face that cannot be found or a glyph that cannot
// be drawn.
void PaintFontText(Picture& picture, const picojson::object& layer);

}  // namespace picturegen
