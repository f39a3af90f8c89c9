// The battle benchmarks read the demo's tables from the build's staged demo data (demo_data).
#pragma once
#include <string>

#include "base/file_names.h"
#include "platform/fs.h"

namespace rothmel::battle::bench {

inline void use_demo_data()
{
    static const bool installed = [] {
        const std::string folder = std::string(ROTHMEL_BINARY_DIR) + "/demo/stage";
        platform::SetProgramFolder(std::u16string(folder.begin(), folder.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        return true;
    }();
    (void)installed;
}

}  // namespace rothmel::battle::bench
