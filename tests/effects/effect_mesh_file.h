// A small .x mesh written into the object mesh folder of the data root, where effects load their
// meshes from, for as long as the object lives. Header only: the benchmarks use it too.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_names.h"
#include "graphics/model/allocate_hierarchy.h"

namespace rothmel::test {

class effect_mesh_file_t {
public:
    // `frames` is the file's text after its header and templates.
    effect_mesh_file_t(const std::string& name, const std::string& frames)
    {
        std::string root;
        for (char16_t c : GetDataRoot()) root.push_back(c == u'\\' ? '/' : static_cast<char>(c));
        path_ = std::filesystem::path(root) / "mesh" / "obj" / (name + ".x");
        std::filesystem::create_directories(path_.parent_path());
        std::ofstream(path_, std::ios::binary) << "xof 0303txt 0032\n" << kModelTemplates << frames;
    }
    ~effect_mesh_file_t() { std::filesystem::remove(path_); }
    effect_mesh_file_t(const effect_mesh_file_t&) = delete;
    effect_mesh_file_t& operator=(const effect_mesh_file_t&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace rothmel::test
