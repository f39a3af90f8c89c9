// The demo's guide character built into a folder of its own, as the demo build makes it.
#pragma once
#include <filesystem>
#include <string>

#include "tools/rigtool/rig_build.h"

namespace rig2d_testing {

// 0 when the folder holds the built guide.
inline int BuildDemoGuide(const std::filesystem::path& folder)
{
    return rigtool::BuildFolder({std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json", folder.string()});
}

}  // namespace rig2d_testing
