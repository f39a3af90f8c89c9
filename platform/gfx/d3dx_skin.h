// Skin information of the extension library: the bones of a skinned mesh (name, offset matrix,
// influenced vertices and weights) and the software skinning that writes blended positions and
// normals from a source vertex array into a destination one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3dx_mesh.h"

class ID3DXSkinInfo final : public rothmel::gfx::ref_counted_t {
public:
    std::uint32_t GetNumBones() const { return static_cast<std::uint32_t>(bones_.size()); }
    const char* GetBoneName(std::uint32_t bone) const;
    HRESULT SetBoneName(std::uint32_t bone, const char* name);
    const D3DXMATRIX* GetBoneOffsetMatrix(std::uint32_t bone) const;
    HRESULT SetBoneOffsetMatrix(std::uint32_t bone, const D3DXMATRIX* offset);
    std::uint32_t GetNumBoneInfluences(std::uint32_t bone) const;
    HRESULT GetBoneInfluence(std::uint32_t bone, std::uint32_t* vertices, float* weights) const;
    HRESULT SetBoneInfluence(std::uint32_t bone, std::uint32_t count, const std::uint32_t* vertices,
                             const float* weights);
    HRESULT GetMaxVertexInfluences(std::uint32_t* maxInfluences) const;
    std::uint32_t GetNumVertices() const { return vertices_; }
    std::uint32_t GetFVF() const { return fvf_; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) const;
    HRESULT SetFVF(std::uint32_t fvf);
    HRESULT SetDeclaration(const D3DVERTEXELEMENT9* declaration);
    HRESULT Clone(ID3DXSkinInfo** clone) const;
    // dst = sum over bones of weight × (src × bone matrix) for positions, with the upper 3x3
    // (or the given inverse transposes) for normals; other elements are copied.
    HRESULT UpdateSkinnedMesh(const D3DXMATRIX* boneTransforms, const D3DXMATRIX* boneInvTransposeTransforms,
                              const void* source, void* destination) const;

private:
    friend HRESULT D3DXCreateSkinInfo(std::uint32_t, const D3DVERTEXELEMENT9*, std::uint32_t, ID3DXSkinInfo**);
    ID3DXSkinInfo() = default;
    ~ID3DXSkinInfo() override = default;

    struct bone_t {
        std::string name;
        bool named = false;
        D3DXMATRIX offset;
        std::vector<std::uint32_t> vertices;
        std::vector<float> weights;
    };
    std::vector<bone_t> bones_;
    std::vector<D3DVERTEXELEMENT9> elements_;
    std::uint32_t vertices_ = 0;
    std::uint32_t fvf_ = 0;
    std::uint32_t stride_ = 0;
};

HRESULT D3DXCreateSkinInfo(std::uint32_t vertices, const D3DVERTEXELEMENT9* declaration, std::uint32_t bones,
                           ID3DXSkinInfo** skin);
HRESULT D3DXCreateSkinInfoFVF(std::uint32_t vertices, std::uint32_t fvf, std::uint32_t bones, ID3DXSkinInfo** skin);
