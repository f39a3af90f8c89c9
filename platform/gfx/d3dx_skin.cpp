/*
 * Stores a skin as per-bone lists of vertex indices and weights, and blends vertices with them on
 * the CPU. The create functions fix the vertex and bone counts and set the vertex layout;
 * influences are then filled in bone by bone. SetBoneInfluence checks each index against the
 * vertex count, and GetMaxVertexInfluences and UpdateSkinnedMesh index their arrays relying on
 * that. SetDeclaration likewise guarantees the position element and stride that UpdateSkinnedMesh
 * works from. The stored offset matrices are only kept for callers: blending uses just the
 * matrices passed to it.
 */
#include "platform/gfx/d3dx_skin.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gfx/vertex_layout.h"

using namespace rothmel::gfx;

namespace {

// Most bones a skin may have; bone lists come from files.
constexpr std::uint32_t kMaxBones = 1u << 16;

// Matches only three-float elements in stream 0 with usage index 0, the format UpdateSkinnedMesh
// copies. The result points into the vector passed in and dies with its contents.
const D3DVERTEXELEMENT9* Find(const std::vector<D3DVERTEXELEMENT9>& elements, std::uint8_t usage)
{
    for (const D3DVERTEXELEMENT9& element : elements) {
        if (element.Stream == 0 && element.Usage == usage && element.UsageIndex == 0 &&
            element.Type == D3DDECLTYPE_FLOAT3) {
            return &element;
        }
    }
    return nullptr;
}

} // namespace

HRESULT D3DXCreateSkinInfo(std::uint32_t vertices, const D3DVERTEXELEMENT9* declaration, std::uint32_t bones,
                           ID3DXSkinInfo** skin)
{
    // The limits are checked before anything is allocated; 65536 bones pass and 65537 are refused.
    // Zero bones or zero vertices are accepted.
    if (skin == nullptr || declaration == nullptr || bones > kMaxBones || vertices > kMaxMeshElements) {
        return D3DERR_INVALIDCALL;
    }
    auto* made = new ID3DXSkinInfo();
    made->vertices_ = vertices;
    made->bones_.resize(bones);
    // A bone whose offset is never set reads back as the identity.
    for (auto& bone : made->bones_) {
        D3DXMatrixIdentity(&bone.offset);
    }
    const HRESULT hr = made->SetDeclaration(declaration);
    if (FAILED(hr)) {
        // The object is reference counted, so it is given up through Release rather than delete.
        made->Release();
        *skin = nullptr;
        return hr;
    }
    *skin = made;
    return D3D_OK;
}

HRESULT D3DXCreateSkinInfoFVF(std::uint32_t vertices, std::uint32_t fvf, std::uint32_t bones, ID3DXSkinInfo** skin)
{
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const HRESULT hr = D3DXDeclaratorFromFVF(fvf, declaration);
    return FAILED(hr) ? hr : D3DXCreateSkinInfo(vertices, declaration, bones, skin);
}

const char* ID3DXSkinInfo::GetBoneName(std::uint32_t bone) const
{
    // The named flag tells a bone with an empty name from one never named; the latter gives null,
    // as does an index out of range. The string belongs to the bone, so renaming it can invalidate
    // the pointer.
    return bone < bones_.size() && bones_[bone].named ? bones_[bone].name.c_str() : nullptr;
}

HRESULT ID3DXSkinInfo::SetBoneName(std::uint32_t bone, const char* name)
{
    if (bone >= bones_.size() || name == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    bones_[bone].name = name;
    bones_[bone].named = true;
    return D3D_OK;
}

const D3DXMATRIX* ID3DXSkinInfo::GetBoneOffsetMatrix(std::uint32_t bone) const
{
    // Points at the stored matrix itself, so a later SetBoneOffsetMatrix shows through it.
    return bone < bones_.size() ? &bones_[bone].offset : nullptr;
}

HRESULT ID3DXSkinInfo::SetBoneOffsetMatrix(std::uint32_t bone, const D3DXMATRIX* offset)
{
    if (bone >= bones_.size() || offset == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    bones_[bone].offset = *offset;
    return D3D_OK;
}

std::uint32_t ID3DXSkinInfo::GetNumBoneInfluences(std::uint32_t bone) const
{
    return bone < bones_.size() ? static_cast<std::uint32_t>(bones_[bone].vertices.size()) : 0;
}

// No array sizes are passed: both arrays need room for GetNumBoneInfluences entries. Entry i of
// weights belongs to entry i of vertices.
HRESULT ID3DXSkinInfo::GetBoneInfluence(std::uint32_t bone, std::uint32_t* vertices, float* weights) const
{
    if (bone >= bones_.size() || vertices == nullptr || weights == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::copy(bones_[bone].vertices.begin(), bones_[bone].vertices.end(), vertices);
    std::copy(bones_[bone].weights.begin(), bones_[bone].weights.end(), weights);
    return D3D_OK;
}

// Replaces the bone's whole list instead of adding to it; a count of zero clears it, and the
// pointers may then be null. Weights are stored as given, with no check that a vertex's weights
// add up to one.
HRESULT ID3DXSkinInfo::SetBoneInfluence(std::uint32_t bone, std::uint32_t count, const std::uint32_t* vertices,
                                        const float* weights)
{
    if (bone >= bones_.size() || (count != 0 && (vertices == nullptr || weights == nullptr))) {
        return D3DERR_INVALIDCALL;
    }
    // All indices are checked before anything is stored, so a refused call leaves the old
    // influences in place.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (vertices[i] >= vertices_) {
            return D3DERR_INVALIDCALL;
        }
    }
    bones_[bone].vertices.assign(vertices, vertices + count);
    bones_[bone].weights.assign(weights, weights + count);
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::GetMaxVertexInfluences(std::uint32_t* maxInfluences) const
{
    if (maxInfluences == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Counts entries per vertex across all bones. If bone 0 lists vertices 0 and 1 and bone 1
    // lists 1 and 2, the counts are 1, 2, 1 and the answer is 2.
    std::vector<std::uint32_t> counts(vertices_);
    for (const bone_t& bone : bones_) {
        for (std::uint32_t v : bone.vertices) {
            ++counts[v];
        }
    }
    *maxInfluences = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) const
{
    if (declaration == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::copy(elements_.begin(), elements_.end(), declaration);
    // The end marker is not kept in elements_, so it is added back here and takes one entry more
    // than the stored count.
    declaration[elements_.size()] = D3DDECL_END();
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::SetFVF(std::uint32_t fvf)
{
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    const HRESULT hr = D3DXDeclaratorFromFVF(fvf, declaration);
    return FAILED(hr) ? hr : SetDeclaration(declaration);
}

HRESULT ID3DXSkinInfo::SetDeclaration(const D3DVERTEXELEMENT9* declaration)
{
    if (declaration == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<D3DVERTEXELEMENT9> elements;
    for (std::uint32_t i = 0; i < MAXD3DDECLLENGTH && declaration[i].Stream != 0xFF; ++i) {
        elements.push_back(declaration[i]);
    }
    // Checked on the local list, so a refused declaration leaves the current layout alone.
    // UpdateSkinnedMesh uses the position element without testing for null because of this rule.
    if (Find(elements, D3DDECLUSAGE_POSITION) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    elements_ = std::move(elements);
    stride_ = StreamVertexSize(elements_, 0);
    fvf_ = 0;
    // A layout that no FVF describes is still valid for skinning, so the result of this conversion
    // does not decide the call's outcome.
    D3DXFVFFromDeclarator(declaration, &fvf_);
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::Clone(ID3DXSkinInfo** clone) const
{
    if (clone == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    auto* made = new ID3DXSkinInfo();
    made->bones_ = bones_;
    made->elements_ = elements_;
    made->vertices_ = vertices_;
    made->fvf_ = fvf_;
    made->stride_ = stride_;
    *clone = made;
    return D3D_OK;
}

// Both matrix arrays are indexed by bone and need one entry per bone. Source and destination hold
// vertices_ vertices of stride_ bytes in the layout set by SetDeclaration, and must not overlap
// because they are copied with memcpy.
HRESULT ID3DXSkinInfo::UpdateSkinnedMesh(const D3DXMATRIX* boneTransforms,
                                         const D3DXMATRIX* boneInvTransposeTransforms, const void* source,
                                         void* destination) const
{
    if (boneTransforms == nullptr || source == nullptr || destination == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DVERTEXELEMENT9* position = Find(elements_, D3DDECLUSAGE_POSITION);
    const D3DVERTEXELEMENT9* normal = Find(elements_, D3DDECLUSAGE_NORMAL);
    const auto* from = static_cast<const std::uint8_t*>(source);
    auto* to = static_cast<std::uint8_t*>(destination);
    // Copying everything first carries over texture coordinates and other elements, and leaves
    // vertices without influences at their source values.
    std::memcpy(to, from, static_cast<std::size_t>(stride_) * vertices_);
    std::vector<D3DXVECTOR3> positions(vertices_);
    std::vector<D3DXVECTOR3> normals(normal != nullptr ? vertices_ : 0);
    // Marks vertices that some bone moved. Without it, a vertex with no influences would have its
    // position overwritten by an empty sum.
    std::vector<std::uint8_t> touched(vertices_);
    const std::uint8_t* fromPositions = from + position->Offset;
    const std::uint8_t* fromNormals = normal != nullptr ? from + normal->Offset : nullptr;
    for (std::size_t b = 0; b < bones_.size(); ++b) {
        const bone_t& bone = bones_[b];
        const D3DXMATRIX& m = boneTransforms[b];
        // Using the bone matrix for normals keeps their direction right under rotation and uniform
        // scale; uneven scale needs the inverse transpose.
        const D3DXMATRIX& n = boneInvTransposeTransforms != nullptr ? boneInvTransposeTransforms[b] : m;
        for (std::size_t i = 0; i < bone.vertices.size(); ++i) {
            const std::uint32_t v = bone.vertices[i];
            const float w = bone.weights[i];
            // The transforms written out here: this loop runs for every influence of every
            // skinned vertex each frame.
            float p[3];
            std::memcpy(p, fromPositions + std::size_t(v) * stride_, sizeof p);
            // Positions are row vectors with an implied fourth component of 1, and h is the
            // transformed fourth component; it is 1 for matrices made of rotation, scale and
            // translation.
            const float h = p[0] * m._14 + p[1] * m._24 + p[2] * m._34 + m._44;
            D3DXVECTOR3& sum = positions[v];
            // Each bone adds its weighted result. For x = 1 and two bones that shift x by 2 and 4
            // with weights 0.25 and 0.75, the sum is 3 * 0.25 + 5 * 0.75 = 4.5.
            sum.x += (p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41) / h * w;
            sum.y += (p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42) / h * w;
            sum.z += (p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43) / h * w;
            if (fromNormals != nullptr) {
                float q[3];
                std::memcpy(q, fromNormals + std::size_t(v) * stride_, sizeof q);
                D3DXVECTOR3& turned = normals[v];
                // Normals skip the translation row since they are directions. The sum is not
                // normalised, so a blended normal can come out shorter than one.
                turned.x += (q[0] * n._11 + q[1] * n._21 + q[2] * n._31) * w;
                turned.y += (q[0] * n._12 + q[1] * n._22 + q[2] * n._32) * w;
                turned.z += (q[0] * n._13 + q[1] * n._23 + q[2] * n._33) * w;
            }
            touched[v] = 1;
        }
    }
    // Results are written only after all bones have run, since a vertex's sum is complete only
    // then.
    for (std::uint32_t v = 0; v < vertices_; ++v) {
        if (touched[v] == 0) {
            continue;
        }
        std::memcpy(to + v * stride_ + position->Offset, &positions[v], sizeof(D3DXVECTOR3));
        if (normal != nullptr) {
            std::memcpy(to + v * stride_ + normal->Offset, &normals[v], sizeof(D3DXVECTOR3));
        }
    }
    return D3D_OK;
}
