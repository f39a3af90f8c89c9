// The private folder that update files are downloaded into: "brenmora_2" in the user's cache
// folder, owned by the player and closed to everyone else.
#pragma once
#include <filesystem>
#include <optional>

namespace rothmel::launcher {

// The folder, made when missing: $XDG_CACHE_HOME/brenmora_2, else ~/.cache/brenmora_2, mode
// 0700. Nothing when it cannot be made, or the name is taken by a link, another owner's folder
// or something that is no folder.
std::optional<std::filesystem::path> UpdateFolder();

// Deletes every file (not sub-folders) in the folder when it exists, or in `folder`.
void CleanUpdateFolder();
void CleanFolderFiles(const std::filesystem::path& folder);

} // namespace rothmel::launcher
