// Procedural pictures for the demo: a recipe (JSON) of layers painted in order onto a canvas.
//   {"width": 96, "height": 64, "layers": [
//     {"fill": "#FF202830"},
//     {"gradient": ["#FF000000", "#FFFFFFFF"], "direction": "down" | "right"},
//     {"rect": [x, y, w, h], "colour": "#AARRGGBB"},
//     {"ellipse": [cx, cy, rx, ry], "colour": "#AARRGGBB", "soft": true},
//     {"stone": seed, "colour": "#AARRGGBB", "cells": 6},
//     {"normal_map": {"seed": 1, "bumps": 8}},
//     {"cube": ["#AARRGGBB" x 6]},
//     {"glow": [cx, cy, radius], "power": 2, "colour": ...}, {"ring": [cx, cy, radius, half width], ...},
//     {"cross": [cx, cy, length, half width], "rays": 4, ...}, {"streak": [cx, cy, half length, half width], ...},
//     {"bolt": [seed, half width], ...}, {"smoke": [seed, blobs], ...},
//     {"sheet": [columns, rows], "numbered": true, "cell": [layers painted into every cell]},
//     {"caption": [x, y, pixel size], "text": "NEW GAME", "colour": "#AARRGGBB"},
//     {"font_text": [cx, cy, pixel height], "text": "MISS", "colour": ..., "weight": 700, ...}]}
// "soft" fades the ellipse's alpha from its centre to its edge. "stone" darkens the seams of a
// tiling pattern of stones; "normal_map" replaces the pixels by the normals of round bumps;
// "cube" paints six cube-map faces side by side (width = 6 x height). The effect shapes (glow,
// ring, cross, streak, bolt, smoke) blend their colour by a coverage that fades to their edges;
// "sheet" paints its cell layers into every cell of a sprite sheet; "caption" writes capitals,
// digits and the signs ? < > / % + in a 5 x 7 pixel font, each pixel a square of the given size;
// "font_text" draws an installed font (font_text.h). Other layers blend over what
// is there.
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

// A colour "#AARRGGBB"; throws RecipeError for anything else.
std::uint32_t Colour(const picojson::value& value);
// Source over destination, with the source's alpha scaled by coverage.
void Blend(std::uint32_t& pixel, std::uint32_t colour, double coverage);

// Throws RecipeError when the recipe is malformed.
Picture PaintRecipe(const picojson::value& recipe);

// The seven rows of a caption character (top first, bit 4 the left column), or null when the
// font has no such character.
const std::uint8_t* CaptionGlyphRows(char letter);

} // namespace picturegen
