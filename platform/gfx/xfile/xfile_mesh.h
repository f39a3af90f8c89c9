// Meshes read from .x data objects: a Mesh object with its normals, texture coordinates,
// vertex colours, material list and skin weights becomes a device mesh sorted by material,
// its materials (texture file names included), its adjacency and its skin information.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/d3dx_mesh.h"
#include "platform/gfx/d3dx_skin.h"
#include "platform/gfx/xfile/xfile.h"

namespace rothmel::gfx::xfile {

// Materials with their texture file names; the D3DXMATERIAL entries point into `names`.
struct material_list_t {
    std::vector<D3DXMATERIAL> materials;
    std::vector<std::string> names;
    void Set(std::vector<D3DMATERIAL9> values, std::vector<std::string> textureNames);
};

struct loaded_mesh_t {
    ID3DXMesh* mesh = nullptr;
    ID3DXSkinInfo* skin = nullptr;     // only when the mesh has skin weights
    material_list_t materials;
    std::vector<std::uint32_t> adjacency;
    std::vector<const data_object_t*> userChildren; // children that are not part of the mesh
    loaded_mesh_t() = default;
    loaded_mesh_t(const loaded_mesh_t&) = delete;
    loaded_mesh_t& operator=(const loaded_mesh_t&) = delete;
    ~loaded_mesh_t();
};

// The checks of a Mesh data object's content that LoadMesh runs before building; false with
// "path(line): error: ..." in error.
bool CheckMesh(const data_object_t& object, std::string_view sourceName, std::string& error);

// Builds a mesh from a Mesh data object; false with "path(line): error: ..." in error and a
// D3D result in hr.
bool LoadMesh(const data_object_t& object, std::uint32_t options, IDirect3DDevice9* device,
              std::string_view sourceName, loaded_mesh_t& out, std::string& error, HRESULT& hr);

// Bounds-checked reading of locked data bytes.
class byte_reader_t {
public:
    explicit byte_reader_t(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool U32(std::uint32_t& value);
    bool U16(std::uint16_t& value);
    bool F32(float& value);
    bool String(std::string& value);
    bool Skip(std::size_t count);
    std::size_t left() const { return bytes_.size() - at_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

} // namespace rothmel::gfx::xfile

// One mesh from a .x file in memory: every Mesh object of the file (inside frames too) merged
// with its frame transforms, as the collision code reads its files.
HRESULT D3DXLoadMeshFromXInMemory(const void* data, std::uint32_t size, std::uint32_t options,
                                  IDirect3DDevice9* device, ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                                  ID3DXBuffer** effects, std::uint32_t* materialCount, ID3DXMesh** mesh,
                                  std::string_view sourceName = "(memory)");
