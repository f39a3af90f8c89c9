// The tools that read the game's data take "--data FOLDER" before their command; without it
// they read the demo's built stage folder.
#pragma once

#include <string>
#include <vector>

namespace rothmel::tools {

// Removes a leading "--data FOLDER" from `args` and returns the folder, or `fallback`.
inline std::string TakeDataFolder(std::vector<std::string>& args, const std::string& fallback)
{
    if (args.size() < 2 || args[0] != "--data")
        return fallback;
    std::string folder = args[1];
    args.erase(args.begin(), args.begin() + 2);
    return folder;
}

}  // namespace rothmel::tools
