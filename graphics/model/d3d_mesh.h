// Mesh containers of .x models: the device mesh with its materials, the textures loaded for
// them, a name per material, and for skinned meshes the source mesh, the attribute table of
// the drawn mesh and the bone matrices skinning reads. Reference counted; every container is
// in the live list from construction to destruction.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/device/texture.h"
#include "platform/gfx/xfile/xfile_hierarchy.h"

struct D3DFrame;
struct SModelMaterial;

class D3DMesh : public D3DXMESHCONTAINER {
public:
    D3DMesh();
    D3DMesh(const D3DMesh&) = delete;
    D3DMesh& operator=(const D3DMesh&) = delete;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last destroys the container. Returns the references left.
    std::uint32_t Release();

    // E_OUTOFMEMORY for a null name.
    HRESULT SetName(const char* name);
    // Copies materialCount materials with ambient = diffuse, loads their textures from the
    // model's folder and names them after their texture file names ("tex#name.png").
    HRESULT SetMaterials(const char16_t* modelPath, const D3DXMATERIAL* source);
    // Replaces the material names by the list's non-empty ones; only a list of exactly
    // materialCount names is taken.
    HRESULT SetMaterialNames(const std::vector<std::string>& names);
    // A copy of this container and of the rest of its chain, or null.
    D3DMesh* Clone() const;
    bool IsSkinned() const { return pSkinInfo != nullptr; }
    // Fades the container through its vertex colours' alpha (0..255). A mesh without colours
    // first gets them (opaque white): by declaration when shaders draw (the caller's
    // CanUseShaders, which lives above this layer), else by FVF.
    HRESULT SetAlpha(std::int32_t alpha, bool shaders);
    // The name of material i, or null.
    const char* MaterialName(std::uint32_t i) const;

    std::atomic<std::uint32_t> refCount{1};
    std::optional<std::u16string> folderPath;
    std::uint32_t alpha = 255;
    std::vector<std::uint32_t> savedColors;
    std::vector<std::optional<std::string>> materialNames;
    std::vector<D3DTexture*> textures;
    std::vector<D3DTexture*> secondTextures; // empty: none
    std::vector<std::uint32_t> materialFlags;
    ID3DXMesh* sourceMesh = nullptr;
    std::vector<D3DXATTRIBUTERANGE> attributeTable;
    std::vector<const D3DXMATRIX*> boneMatrices; // empty until bound
    // The model nodes' records of the materials (one per material) and the number of build
    // walks that hold them; a copy of the container starts without.
    std::shared_ptr<SModelMaterial[]> materialRecords;
    std::uint32_t recordUseCount = 0;

private:
    ~D3DMesh();

    std::string nameStore_;
    std::vector<D3DXMATERIAL> materialStore_;
    std::vector<std::uint32_t> adjacencyStore_;
    friend class AllocateHierarchy;
};

class D3DObject;

// Callbacks for D3DObject::ForEachMeshContainer. The fade of every container (stops at the first
// failure, kept in `result`):
struct alpha_request_t {
    std::int32_t alpha = 255;
    bool shaders = false;
    HRESULT result = S_OK;
};
bool D3DMesh_AlphaCallback(D3DObject* object, D3DFrame* frame, D3DMesh* container, void* request);
// The containers having a material of that name (compared without regard to case): each is
// listed, and `index` is its first such material (the last matching container's, as the walk
// always goes on).
struct material_lookup_t {
    std::string name;
    std::int32_t index = -1;
    std::vector<D3DMesh*> containers;
};
bool D3DMesh_FindMaterialCallback(D3DObject* object, D3DFrame* frame, D3DMesh* container, void* lookup);

// The world transform for drawing a container: identity when skinned (its vertices are placed
// already), else the frame's combined matrix.
HRESULT D3DMesh_SetWorldTransform(const D3DFrame* frame, const D3DMesh* container);

// Byte offset of the first declaration element with that usage and index, or -1.
std::int32_t D3D_FindDeclElement(ID3DXMesh* mesh, std::uint8_t usage, std::uint8_t usageIndex);
// Appends the element (offset = vertex size of stream 0) unless its usage and index are
// present; the declaration needs room for one more entry.
HRESULT D3D_AddDeclElement(D3DVERTEXELEMENT9* declaration, const D3DVERTEXELEMENT9& element);

// Live containers in creation order (under the object lock).
std::vector<D3DMesh*>& D3D_LiveMeshes();
