// The readable source of a sprite file (JSON) and the dump of a read file in the same form:
//   {"version": "SPA5",
//    "textures": [{"name": "lantern.png", "blend": 0}],
//    "anchors": [[[x, y], ...], ...],                          (versions 3 to 5)
//    "cells": [{"texture": 0, "frame": 1, "source": [x, y, w, h], "offset": [x, y]}],
//    "extensions": [{"frame": 1, "place": 0, "rotation": [x, y, z], "scale": [x, y], "extra": 1}],
//    "animations": [{"name": "flicker", "text": "s100p1,2,3"}]}
// "extensions" (version 5) writes the extension section, even when empty; the dump lists it when
// a cell has values other than the defaults. The dump writes each
// animation's text back from its code, with its total time and frame steps beside it.
#pragma once
#include <string>

#include "base/json.h"
#include "tools/spritetool/sprite_writer.h"

namespace sprite {
struct SpriteFileContents;
}

namespace spritetool {

SpriteSource SourceFromJson(const picojson::value& json);

// Text that compiles to the given animation's code.
std::string AnimationText(const sprite::SpriteFileContents& contents, std::size_t animation);

picojson::value DumpToJson(const sprite::SpriteFileContents& contents);

} // namespace spritetool
