// The model loader's hooks into the hierarchy load: frames and mesh containers are made as
// D3DFrame and D3DMesh (with textures and material names), and the file's own data objects
// (base transform, animation events, per-mesh material names) are read into the object.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/model/d3d_object.h"

// Per mesh name, the names of its materials; entry 0 (empty name) holds the materials that
// stand outside any mesh.
using MaterialNameList = std::vector<std::pair<std::string, std::vector<std::string>>>;

// GUIDs of this system's own .x data.
extern const GUID DXFILEOBJ_BaseTransform;
extern const GUID DXFILEOBJ_AnimationEvents;
extern const GUID DXFILEOBJ_MeshMaterialName;
// The MeshMaterialName template, registered wherever material names are read.
extern const char kMeshMaterialNameTemplate[];
// The declarations of this system's three templates, as model files carry them.
extern const char kModelTemplates[];

class AllocateHierarchy final : public ID3DXAllocateHierarchy {
public:
    explicit AllocateHierarchy(D3DObject* owner) : owner_(owner) {}

    HRESULT CreateFrame(const char* name, D3DXFRAME** newFrame) override;
    HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
                                const D3DXEFFECTINSTANCE* effects, std::uint32_t numMaterials,
                                const std::uint32_t* adjacency, ID3DXSkinInfo* skinInfo,
                                D3DXMESHCONTAINER** newContainer) override;
    HRESULT DestroyFrame(D3DXFRAME* frame) override;
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) override;

    // Collects the material-name list of a file; logs and returns a failure, keeping what was
    // collected.
    HRESULT LoadMaterialNames(const void* fileData, std::uint32_t size, std::string_view sourceName);
    const MaterialNameList& materialNames() const { return names_; }

private:
    D3DObject* owner_;
    MaterialNameList names_;
};

class D3DObjLoadUserData final : public ID3DXLoadUserData {
public:
    explicit D3DObjLoadUserData(D3DObject* owner) : owner_(owner) {}

    HRESULT LoadTopLevelData(ID3DXFileData* data) override;
    HRESULT LoadFrameChildData(D3DXFRAME* frame, ID3DXFileData* data) override;
    HRESULT LoadMeshChildData(D3DXMESHCONTAINER* container, ID3DXFileData* data) override;

private:
    D3DObject* owner_;
};

// baseMatrix from the nine floats of base-transform data: S × RY × RX × RZ × T, degrees.
D3DXMATRIX BaseTransformMatrix(const float values[9]);
