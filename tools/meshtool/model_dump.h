// A .x file (text, binary or compressed) read through the game's reader and described as one
// JSON document: frames (name, children), meshes (name, frame, vertices, faces, materials with
// their texture names), animation sets (name, animated frames) and event tables.
#pragma once
#include <string>
#include <string_view>

namespace meshtool {

// False with the reader's "path(line): error: ..." message when the file is refused, by the
// reader or by the game's checks of a mesh's content.
bool DumpModel(std::string_view fileBytes, std::string_view path, std::string& json, std::string& error);

} // namespace meshtool
