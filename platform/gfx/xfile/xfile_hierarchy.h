// Frame hierarchies of the extension library: frames with mesh containers, built through the
// caller's allocation interface, with the caller's user-data hooks for data objects the
// loader does not know, and the animation sets of the file as an animation controller.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/gfx/d3dx_mesh.h"
#include "platform/gfx/d3dx_skin.h"
#include "platform/gfx/xfile/xfile.h"

class ID3DXAnimationController;

enum D3DXMESHTYPE : std::uint32_t {
    D3DXMESHTYPE_MESH = 1,
    D3DXMESHTYPE_PMESH = 2,
    D3DXMESHTYPE_PATCHMESH = 3,
};

struct D3DXMESHDATA {
    D3DXMESHTYPE Type;
    ID3DXMesh* pMesh;
};

struct D3DXEFFECTINSTANCE {
    char* pEffectFilename;
    std::uint32_t NumDefaults;
    void* pDefaults;
};

struct D3DXMESHCONTAINER {
    char* Name;
    D3DXMESHDATA MeshData;
    D3DXMATERIAL* pMaterials;
    D3DXEFFECTINSTANCE* pEffects;
    std::uint32_t NumMaterials;
    std::uint32_t* pAdjacency;
    ID3DXSkinInfo* pSkinInfo;
    D3DXMESHCONTAINER* pNextMeshContainer;
};

struct D3DXFRAME {
    char* Name;
    D3DXMATRIX TransformationMatrix;
    D3DXMESHCONTAINER* pMeshContainer;
    D3DXFRAME* pFrameSibling;
    D3DXFRAME* pFrameFirstChild;
};

class ID3DXAllocateHierarchy {
public:
    virtual HRESULT CreateFrame(const char* name, D3DXFRAME** newFrame) = 0;
    virtual HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
                                        const D3DXEFFECTINSTANCE* effects, std::uint32_t numMaterials,
                                        const std::uint32_t* adjacency, ID3DXSkinInfo* skinInfo,
                                        D3DXMESHCONTAINER** newContainer) = 0;
    virtual HRESULT DestroyFrame(D3DXFRAME* frame) = 0;
    virtual HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) = 0;

protected:
    ~ID3DXAllocateHierarchy() = default;
};

class ID3DXLoadUserData {
public:
    virtual HRESULT LoadTopLevelData(ID3DXFileData* data) = 0;
    virtual HRESULT LoadFrameChildData(D3DXFRAME* frame, ID3DXFileData* data) = 0;
    virtual HRESULT LoadMeshChildData(D3DXMESHCONTAINER* container, ID3DXFileData* data) = 0;

protected:
    ~ID3DXLoadUserData() = default;
};

// Loads the frames of a text .x file. Several top-level frames (or top-level meshes) hang
// below a new unnamed root. Errors are logged as "path(line): error: ..." with sourceName.
HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* data, std::uint32_t size, std::uint32_t options,
                                           IDirect3DDevice9* device, ID3DXAllocateHierarchy* allocate,
                                           ID3DXLoadUserData* userData, D3DXFRAME** root,
                                           ID3DXAnimationController** controller,
                                           std::string_view sourceName = "(memory)");

HRESULT D3DXFrameDestroy(D3DXFRAME* root, ID3DXAllocateHierarchy* allocate);
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* root, const char* name);
