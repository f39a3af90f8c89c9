// rigtool build: a character source made into the folder the game loads, a mold3 file of the
// chosen version and byte order, its atlas and its companion JSON files.
#pragma once
#include <string>
#include <vector>

#include "tools/rigtool/mold3_writer.h"
#include "tools/rigtool/rig_atlas.h"
#include "tools/rigtool/rig_companions.h"

namespace rigtool {

struct BuiltCharacter {
    RigSource source;
    std::vector<MeshGeometry> meshes;
    Atlas atlas;
    MoldImage mold;
    std::vector<OutputFile> companions;
    std::string moldFile;     // relative to the character's folder
    std::string textureFile;  // likewise
};

// Throws SourceError when the source is malformed.
BuiltCharacter BuildCharacter(const picojson::value& source, int version, bool bigEndian);

// rigtool build SRC.json DIR [--version 1..4] [--big-endian]: 0, or 1 with the fault on stderr.
int BuildFolder(const std::vector<std::string>& arguments);

}  // namespace rigtool
