// The JSON files that travel with a character's mold: the settings (.rigmodel.json) naming all
// the others, motions, expressions, physics, pose and user data. The source gives their contents
// without the counts; the counts the readers size their tables by are worked out here, and every
// id is checked against the model.
#pragma once
#include <string>
#include <vector>

#include "tools/rigtool/rig_source.h"

namespace rigtool {

struct OutputFile {
    std::string path;  // relative to the character's folder, '/' separated
    std::string text;
};

// Throws SourceError naming the file and the fault.
std::vector<OutputFile> CompanionFiles(const RigSource& source, const std::string& moldFile,
                                       const std::string& textureFile);

}  // namespace rigtool
