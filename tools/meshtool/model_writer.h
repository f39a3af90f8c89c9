// Model sources (JSON) written as text .x files with this system's own data:
//   {"ticks_per_second": 30,
//    "base_transform": {"scale": [..], "rotation": [degrees ..], "translation": [..]},
//    "materials": [{"name": "skin", "diffuse": [r, g, b, a], "texture": "tex#name.png"}],
//    "frames": [{"name": "root", "translation": [..], "rotation": [degrees ..], "children": [..],
//                "meshes": [{"name": "body", "material_names": [..],
//                            "parts": [{"shape": "box", ..., "material": 0, "bone": "hip",
//                                       "vertex_colour": [r, g, b, a]}]}]}],
//    "animation_sets": [{"name": "walk", "tracks": [{"frame": "hip", "axis": [1, 0, 0],
//                        "keys": [[tick, degrees, lift], ..]}]}],
//    "events": [{"set": "walk", "playback": 0, "events": [[tick, kind, value], ..]}]}
// Parts with a bone make the mesh skinned: each part's vertices follow its bone. A part with a
// vertex colour gives the mesh vertex colours (white for the parts without one).
#pragma once
#include <string>

#include "base/json.h"

namespace meshtool {

// The .x text of a model source; throws std::runtime_error with the reason for a bad source.
std::string WriteModel(const picojson::value& source);

} // namespace meshtool
