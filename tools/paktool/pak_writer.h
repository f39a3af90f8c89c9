// Writes .pak archives in exactly the layout the game's archive reader reads: a 16-byte
// header, the 24-byte index header right after it, the raw-deflate index, then each member's
// raw-deflate stream. Names are stored in UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace paktool {

struct pak_member_t {
    std::string name;  // UTF-8, one path component
    bool folder = false;
    std::vector<std::uint8_t> data;
    std::uint64_t lastWriteTime = 0;  // FILETIME
    std::vector<pak_member_t> children;
};

struct pak_tree_t {
    std::vector<pak_member_t> root;
};

// Adds (or finds) the member at a path of '/'-separated components, creating folders on the
// way; the last component is a file holding data.
pak_member_t& AddFile(pak_tree_t& tree, const std::string& path, std::vector<std::uint8_t> data,
                      std::uint64_t lastWriteTime = 0);
pak_member_t& AddFolder(pak_tree_t& tree, const std::string& path);

// The whole archive. level is zlib's compression level.
std::vector<std::uint8_t> BuildPak(const pak_tree_t& tree, int level = -1);

// Reads every file and folder below a host folder (sorted by name), skipping the file named
// exclude (host path) when given. False with a message on a name that is not UTF-8 or an
// unreadable entry.
bool ReadFolderTree(const std::string& folder, pak_tree_t& tree, std::string& error,
                    const std::string& exclude = {});

}  // namespace paktool
