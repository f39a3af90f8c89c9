// The demo's guide character built into a folder of its own, as the demo build makes it.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/json.h"
#include "tools/rigtool/rig_build.h"

namespace rig2d_testing {

// 0 when the folder holds the built guide.
inline int BuildDemoGuide(const std::filesystem::path& folder)
{
    return rigtool::BuildFolder({std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json", folder.string()});
}

// The guide's mold built in memory; an empty image when its source does not parse.
inline rigtool::MoldImage DemoGuideMold()
{
    std::ifstream in(std::string(ROTHMEL_SOURCE_DIR) + "/demo/model/guide.rig.json", std::ios::binary);
    picojson::value source;
    if (!ParseJsonText("guide", std::string{std::istreambuf_iterator<char>(in), {}}, source).empty())
        return {};
    return rigtool::BuildCharacter(source, 4, false).mold;
}

}  // namespace rig2d_testing
