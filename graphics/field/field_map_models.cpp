/*
 * Turns the material definitions of a field model into draw set-ups and gathers what the whole
 * field needs. LoadModel hands an SFieldLoadContext to CModel::Load and afterwards reads back the
 * feature bits and water sums that FieldMaterialSetUp adds to such a context. For one material the
 * set-up finds its definition, drops what the device cannot do, picks callbacks, loads extra
 * textures, grows the vertex layout and only then writes or reads vertex data. That order matters,
 * since the later steps look for vertex elements the growth adds. LoadModel merges the result into
 * the shared render state, but only for a path no live map already holds.
 */
#include "graphics/field/field_map_models.h"

#include <cmath>
#include <cstring>

#include "base/debug_log.h"
#include "base/trans_code.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_map.h"
#include "graphics/field/geometry.h"
#include "graphics/field/xfile_extend.h"
#include "platform/gfx/d3dx_skin.h"

namespace {

// Capability masks of the material flags.
constexpr std::uint32_t kNeedsPixelShaders = 0x34000920;
constexpr std::uint32_t kNeedsVertexShaders = 0x04000920;
constexpr std::uint32_t kNeedsStencil = kMaterialPoket | kMaterialClip;
constexpr std::uint32_t kWaterSurface = kMaterialUnderWave | kMaterialReflect;

// A static entry, so that FindDefinition can return a reference that outlives the call.
const SMaterialExtendEntry& DefaultEntry()
{
    static const SMaterialExtendEntry entry;
    return entry;
}

// Null for an index past the list, an empty slot or a texture without a path. The pointer borrows
// the texture's own string.
const char16_t* TexturePath(const D3DMesh* container, std::uint32_t index)
{
    const D3DTexture* texture = index < container->textures.size() ? container->textures[index] : nullptr;
    return texture != nullptr && texture->path ? texture->path->c_str() : nullptr;
}

// A definition under the material's name wins over one under its texture's file name; with
// neither, or without definitions at all, the default entry applies.
const SMaterialExtendEntry& FindDefinition(const CXFileExtend* definitions, const D3DMesh* container,
                                           std::uint32_t index)
{
    if (definitions == nullptr) {
        return DefaultEntry();
    }
    if (const char* name = container->MaterialName(index)) {
        if (const SMaterialExtendEntry* entry = definitions->FindEntry(kEntryMaterial, name)) {
            return *entry;
        }
    }
    if (const char16_t* path = TexturePath(container, index)) {
        // Texture entries are looked up by file name alone, so the texture's directory plays no
        // part in the match.
        const char* narrow = WideToAnsiWork(PathFindFileNameW(path));
        if (narrow != nullptr) {
            if (const SMaterialExtendEntry* entry = definitions->FindEntry(kEntryTexture, narrow)) {
                return *entry;
            }
        }
    }
    return DefaultEntry();
}

field_texture_t Counted(D3DTexture* texture) { return field_texture_t(texture, smart_ptr::releaser_t{}); }

field_texture_t LoadFieldTexture(const std::u16string& path)
{
    D3DTexture* texture = nullptr;
    if (FAILED(D3D_LoadTexture(&texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED))) {
        return nullptr;
    }
    return Counted(texture);
}

// Trans, poket, clip and water exclude each other, in that order: a material with both the trans
// and clip bits draws and requests as trans only. The flags must already be cut down to the
// device's abilities, because what is requested here ends up in the shared feature flags. The
// extension must exist too, as the trans branch writes to it.
void SetUpCallbacks(SModelMaterial& record, SFieldLoadContext* load, const D3DMesh* container)
{
    const SFieldMaterialCallbacks& draws = FieldMaterialCallbacks();
    std::uint32_t requested = 0;
    if ((record.flags & kMaterialTrans) != 0) {
        requested |= kMaterialTrans;
        record.advanceCallback = draws.transAdvance;
        record.drawCallback = draws.transDraw;
        record.extension->transAlpha = container->pMaterials[record.materialIndex].MatD3D.Diffuse.a;
    } else if ((record.flags & kMaterialPoket) != 0) {
        requested |= kMaterialPoket;
        // Overrides the definition's blend code; FieldMaterialSetUp copies the record's code into
        // the extension after this call for that reason.
        record.blendCode = kBlendCopy;
        record.drawCallback = draws.standardDraw;
    } else if ((record.flags & kMaterialClip) != 0) {
        requested |= kMaterialClip;
        record.blendCode = kBlendCopy;
        record.drawCallback = draws.clipDraw;
    } else if ((record.flags & kMaterialWater) != 0) {
        requested |= kMaterialWater;
        record.drawCallback = draws.standardDraw;
        // Both bits are needed: a water material with the under-wave bit alone, or one whose
        // normal map bit was dropped for lack of shaders, does not ask for the underwater pass.
        if ((record.flags & (kMaterialUnderWave | kMaterialNormalMap)) == (kMaterialUnderWave | kMaterialNormalMap)) {
            requested |= kFieldUnderwater;
        }
    } else {
        record.drawCallback = draws.standardDraw;
    }
    // These bits combine freely with whichever branch was taken, so they are added outside the
    // chain.
    requested |= record.flags & (kMaterialReflect | kMaterialMulti | kMaterialBump | kMaterialNormalMap |
                                 kMaterialCubeMap);
    if (load != nullptr) {
        load->flags |= requested;
    }
}

void LoadExtraTextures(SModelMaterial& record, D3DMesh* container)
{
    SFieldMaterialExtend& extension = *record.extension;
    const std::uint32_t index = record.materialIndex;
    const char16_t* texturePath = TexturePath(container, index);
    // The second texture belongs to the container's slot, not to the record. A filled slot is left
    // alone, since overwriting it would lose the reference it holds.
    if ((record.flags & kMaterialMulti) != 0 && index < container->secondTextures.size() &&
        container->secondTextures[index] == nullptr) {
        D3DTexture* second = nullptr;
        if (SUCCEEDED(D3D_LoadTexture(&second, MakeSiblingPath(texturePath, extension.multiFile.c_str()).c_str(), 0, 0,
                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED))) {
            container->secondTextures[index] = second;
        }
    }
    if ((record.flags & kMaterialCubeMap) != 0) {
        D3DTexture* cube = nullptr;
        if (SUCCEEDED(D3D_LoadCubeTexture(&cube, MakeSiblingPath(texturePath, extension.cubeMapFile.c_str()).c_str()))) {
            extension.cubeMapTexture = Counted(cube);
        }
    }
    // The length of animeFrames is the frame count and is set before this point; here the slots
    // get their textures. A frame that fails to load leaves null in its slot, so the later frames
    // keep their positions.
    if (!extension.animeFrames.empty() && texturePath != nullptr) {
        const std::vector<std::u16string> names = AnimeFrameNames(texturePath, extension.animeFrames.size());
        for (std::size_t k = 0; k < names.size(); ++k) {
            extension.animeFrames[k] = LoadFieldTexture(names[k]);
        }
    }
}

// Gives vertices that had no colour a neutral one: white leaves whatever it is multiplied with
// unchanged. Does nothing if the mesh has no colour element or cannot be locked.
void WriteWhiteColours(ID3DXMesh* mesh)
{
    const std::int32_t offset = D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0);
    void* data = nullptr;
    if (offset < 0 || FAILED(mesh->LockVertexBuffer(0, &data))) {
        return;
    }
    const std::uint32_t white = 0xFFFFFFFFu;
    for (std::uint32_t v = 0; v < mesh->GetNumVertices(); ++v) {
        std::memcpy(static_cast<std::uint8_t*>(data) + v * mesh->GetNumBytesPerVertex() + offset, &white, 4);
    }
    mesh->UnlockVertexBuffer();
}

// Puts the grown mesh in place: a skinned container's source mesh (with its skin taking the
// layout) and a drawn mesh cloned to match, else the mesh itself.
void ReplaceMesh(D3DMesh* container, ID3DXMesh* grown, const D3DVERTEXELEMENT9* declaration, std::uint32_t fvf)
{
    // Takes over the caller's reference to the grown mesh, whether the replacement succeeds or
    // not. GetDevice adds a reference to the device, which every way out has to drop.
    IDirect3DDevice9* device = nullptr;
    grown->GetDevice(&device);
    if (container->IsSkinned() && container->sourceMesh != nullptr) {
        ID3DXMesh* drawn = nullptr;
        const HRESULT hr =
            declaration != nullptr
                ? container->MeshData.pMesh->CloneMesh(container->MeshData.pMesh->GetOptions(), declaration, device,
                                                       &drawn)
                : container->MeshData.pMesh->CloneMeshFVF(container->MeshData.pMesh->GetOptions(), fvf, device,
                                                          &drawn);
        // The old source and drawn meshes both stay in place on failure, so their layouts still
        // agree with each other and with the skin.
        if (FAILED(hr)) {
            grown->Release();
            device->Release();
            return;
        }
        container->sourceMesh->Release();
        container->sourceMesh = grown;
        D3DVERTEXELEMENT9 layout[MAX_FVF_DECL_SIZE];
        grown->GetDeclaration(layout);
        // The skin reads the source mesh's vertices by this layout, so it has to follow the change
        // of source mesh.
        container->pSkinInfo->SetDeclaration(layout);
        container->MeshData.pMesh->Release();
        container->MeshData.pMesh = drawn;
    } else {
        container->MeshData.pMesh->Release();
        container->MeshData.pMesh = grown;
    }
    device->Release();
}

// Clones the mesh with the vertex elements the material's shader drawing needs. Materials of one
// container share the mesh, so each call may find it already grown by an earlier one and adds only
// what is still missing.
void GrowForShaders(D3DMesh* container, const SModelMaterial& record)
{
    ID3DXMesh* mesh = container->IsSkinned() && container->sourceMesh != nullptr ? container->sourceMesh
                                                                                  : container->MeshData.pMesh;
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    if (FAILED(mesh->GetDeclaration(declaration))) {
        return;
    }
    const std::uint32_t before = D3DXGetDeclLength(declaration);
    // Noted from the mesh as it was, because the clone has these elements in any case and could no
    // longer tell real data from newly added room.
    const bool hadColour = D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0) >= 0;
    const bool hadNormal = D3D_FindDeclElement(mesh, D3DDECLUSAGE_NORMAL, 0) >= 0;
    const bool normalMapped = (record.flags & kMaterialNormalMap) != 0;
    D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0});
    if ((record.flags & kMaterialMulti) != 0) {
        D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1});
    }
    if (normalMapped) {
        D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0});
        D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0});
        D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BINORMAL, 0});
    }
    // An unchanged length means that every element was there already, which saves the clone and
    // keeps the existing data as it is.
    if (D3DXGetDeclLength(declaration) == before) {
        return;
    }
    IDirect3DDevice9* device = nullptr;
    mesh->GetDevice(&device);
    ID3DXMesh* grown = nullptr;
    const HRESULT hr = mesh->CloneMesh(mesh->GetOptions(), declaration, device, &grown);
    device->Release();
    if (FAILED(hr)) {
        return;
    }
    if (normalMapped) {
        // Normals come first because the tangent computation builds on them. Normals the model
        // brought along are kept. A failure in either step is only logged, and the grown mesh is
        // still put in place.
        if (!hadNormal && FAILED(D3DXComputeNormals(grown, container->pAdjacency))) {
            DebugPrintf("%s", "D3DXComputeNormals: error.");
        }
        if (SUCCEEDED(D3DXComputeTangent(grown, 0, 0, 0, 1, container->pAdjacency))) {
            FixTangentFrame(grown);
        } else {
            DebugPrintf("%s", "D3DXComputeTangent: error.");
        }
    }
    // Colours the model had, or that an earlier material's growth wrote, are not overwritten.
    if (!hadColour) {
        WriteWhiteColours(grown);
    }
    ReplaceMesh(container, grown, declaration, 0);
}

// The counterpart of GrowForShaders for devices without pixel shaders: the layout is described by
// FVF bits, and no normals or tangents are added.
void GrowFixedFunction(D3DMesh* container, const SModelMaterial& record)
{
    ID3DXMesh* mesh = container->IsSkinned() && container->sourceMesh != nullptr ? container->sourceMesh
                                                                                  : container->MeshData.pMesh;
    std::uint32_t fvf = mesh->GetFVF() | D3DFVF_DIFFUSE;
    if ((record.flags & kMaterialMulti) != 0) {
        fvf |= 0x100;
    }
    // GetFVF gives 0 for a layout that FVF bits cannot express; cloning from that would throw
    // elements away, so such a mesh is left as it is.
    if (mesh->GetFVF() == 0 || fvf == mesh->GetFVF()) {
        return;
    }
    const bool hadColour = (mesh->GetFVF() & D3DFVF_DIFFUSE) != 0;
    IDirect3DDevice9* device = nullptr;
    mesh->GetDevice(&device);
    ID3DXMesh* grown = nullptr;
    const HRESULT hr = mesh->CloneMeshFVF(mesh->GetOptions(), fvf, device, &grown);
    device->Release();
    if (FAILED(hr)) {
        return;
    }
    if (!hadColour) {
        WriteWhiteColours(grown);
    }
    ReplaceMesh(container, grown, nullptr, fvf);
}

// Runs `visit(bytes of vertex v)` for each vertex of the material, with the mesh locked.
template <typename Visit>
void ForMaterialVertices(ID3DXMesh* mesh, const SModelMaterial& record, Visit&& visit)
{
    void* data = nullptr;
    if (FAILED(mesh->LockVertexBuffer(0, &data))) {
        return;
    }
    for (std::uint16_t v : record.vertices) {
        // An index past the end of the buffer is skipped instead of being handed to the visitor.
        if (v < mesh->GetNumVertices()) {
            visit(static_cast<std::uint8_t*>(data) + static_cast<std::size_t>(v) * mesh->GetNumBytesPerVertex());
        }
    }
    mesh->UnlockVertexBuffer();
}

// Keeps a copy of the vertex colours for the bump material. It covers the whole mesh, not just the
// material's vertices, so a vertex number indexes it directly. A copy already taken is never
// replaced.
void SaveBumpColours(ID3DXMesh* mesh, SFieldMaterialExtend& extension)
{
    const std::int32_t offset = D3D_FindDeclElement(mesh, D3DDECLUSAGE_COLOR, 0);
    void* data = nullptr;
    if (!extension.savedColors.empty() || offset < 0 || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) {
        return;
    }
    extension.savedColors.resize(mesh->GetNumVertices());
    for (std::uint32_t v = 0; v < mesh->GetNumVertices(); ++v) {
        std::memcpy(&extension.savedColors[v],
                    static_cast<const std::uint8_t*>(data) + v * mesh->GetNumBytesPerVertex() + offset, 4);
    }
    mesh->UnlockVertexBuffer();
}

// Fills the second texture coordinates with the first ones times the material's scale: (0.5, 0.25)
// with scales 4 and 2 becomes (2.0, 0.5). The first set is only read, so running this again gives
// the same values. Without both sets nothing is written.
void ScaleSecondCoordinates(ID3DXMesh* mesh, const SModelMaterial& record)
{
    const std::int32_t first = D3D_FindDeclElement(mesh, D3DDECLUSAGE_TEXCOORD, 0);
    const std::int32_t second = D3D_FindDeclElement(mesh, D3DDECLUSAGE_TEXCOORD, 1);
    if (first < 0 || second < 0) {
        return;
    }
    const float scale[2] = {record.extension->multiScaleU, record.extension->multiScaleV};
    ForMaterialVertices(mesh, record, [&](std::uint8_t* vertex) {
        float uv[2];
        std::memcpy(uv, vertex + first, sizeof uv);
        uv[0] *= scale[0];
        uv[1] *= scale[1];
        std::memcpy(vertex + second, uv, sizeof uv);
    });
}

// Tells whether any face is drawn with the material; an entry with no faces does not count.
bool HasAttributeRange(const D3DMesh* container, std::uint32_t index)
{
    for (const D3DXATTRIBUTERANGE& range : container->attributeTable) {
        if (range.AttribId == index && range.FaceCount > 0) {
            return true;
        }
    }
    return false;
}

void CollectWater(ID3DXMesh* mesh, const D3DMesh* container, const SModelMaterial& record, SFieldLoadContext& load)
{
    // A material that no face uses adds nothing to the sums or the count, so it cannot pull the
    // averaged water position away.
    if (HasAttributeRange(container, record.materialIndex)) {
        load.sumX1 += record.centre.x;
        load.sumX2 += record.centre.x;
        load.sumZ1 += record.centre.z;
        load.sumZ2 += record.centre.z;
        load.topY += record.centre.y;
        load.bottomY += record.centre.y;
        D3DXVECTOR3 low, high;
        if (SUCCEEDED(ComputeSubsetBoundingBox(mesh, record.vertices, &low, &high)) && low.y <= high.y) {
            load.topY = std::max(load.topY, high.y);
            load.bottomY = std::min(load.bottomY, low.y);
        }
        ++load.waterCount;
    }
    const std::int32_t normal = D3D_FindDeclElement(mesh, D3DDECLUSAGE_NORMAL, 0);
    if (normal < 0) {
        return;
    }
    ForMaterialVertices(mesh, record, [&](std::uint8_t* vertex) {
        D3DXVECTOR3 n;
        std::memcpy(&n, vertex + normal, sizeof n);
        // Keeps the most upright normal met so far over all water materials of the load: (0, 1, 0)
        // replaces (0.6, 0.8, 0). LoadModel normalizes the winner.
        if (n.y > load.bestNormal.y) {
            load.bestNormal = n;
        }
    });
}

// Stores the bounding box of the material's vertices for the trans drawing. Without a usable box
// the material falls back to the standard drawing, undoing what SetUpCallbacks chose; the trans
// bit already requested in the load context stays set.
void SetUpTransBox(ID3DXMesh* mesh, SModelMaterial& record)
{
    SFieldMaterialExtend& extension = *record.extension;
    extension.transMode = 2;
    D3DXVECTOR3 low, high;
    // A low corner beyond the high one marks a box that no vertex went into.
    if (SUCCEEDED(ComputeSubsetBoundingBox(mesh, record.vertices, &low, &high)) && low.x <= high.x) {
        std::memcpy(extension.boxMin, &low, sizeof extension.boxMin);
        std::memcpy(extension.boxMax, &high, sizeof extension.boxMax);
        return;
    }
    record.flags &= ~kMaterialTrans;
    record.advanceCallback = nullptr;
    record.drawCallback = FieldMaterialCallbacks().standardDraw;
}

D3DXVECTOR3 Average(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return (a + b) * 0.5f; }

} // namespace

// One shared table, whose pointers are copied into each record at set-up. It has to be filled
// before models are loaded, as later changes do not reach records already set up.
SFieldMaterialCallbacks& FieldMaterialCallbacks()
{
    static SFieldMaterialCallbacks callbacks;
    return callbacks;
}

SFieldShaderCaps& FieldShaderCaps()
{
    static SFieldShaderCaps caps;
    return caps;
}

// A query that was never installed counts as no support, so the fixed-function path is taken.
bool FieldCanUseShaders() { return FieldShaderCaps().pixel != nullptr && FieldShaderCaps().pixel(); }

bool FieldCanUseVertexShaders() { return FieldShaderCaps().vertex != nullptr && FieldShaderCaps().vertex(); }

// Judged by the format of the automatic depth buffer in the application's present parameters.
// Without an application, or with a format other than these three, the stencil features are off.
bool DepthFormatHasStencil()
{
    if (d3dApplication == nullptr) {
        return false;
    }
    const D3DFORMAT format = d3dApplication->presentParams.AutoDepthStencilFormat;
    return format == D3DFMT_D15S1 || format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4;
}

// Names consecutive frames by counting on from the number that ends the texture's file name. For
// "tex/wave08.png" and 3 frames the stem is "tex/wave", the width 2 and the first number 8, giving
// wave08, wave09 and wave10. A name without digits has width 0 and starts at 0: "wave.png" gives
// wave0.png, wave1.png and so on.
std::vector<std::u16string> AnimeFrameNames(const std::u16string& texturePath, std::size_t count)
{
    const std::size_t fileStart =
        static_cast<std::size_t>(PathFindFileNameW(texturePath.c_str()) - texturePath.c_str());
    std::size_t dot = texturePath.rfind(u'.');
    // A dot before the file name belongs to a directory, as in "a.b/wave"; the file then has no
    // extension and the number goes at the very end.
    if (dot == std::u16string::npos || dot < fileStart) {
        dot = texturePath.size();
    }
    std::size_t digitsStart = dot;
    while (digitsStart > fileStart && texturePath[digitsStart - 1] >= u'0' && texturePath[digitsStart - 1] <= u'9') {
        --digitsStart;
    }
    const std::u16string stem = texturePath.substr(0, digitsStart);
    const std::u16string extension = texturePath.substr(dot);
    const std::size_t width = dot - digitsStart;
    // Digits beyond what a frame number needs are kept as they are written.
    unsigned long long first = 0;
    // The bound stops the reading after at most nine significant digits, so the value cannot
    // overflow.
    for (std::size_t i = digitsStart; i < dot && first < 100000000ull; ++i) {
        first = first * 10 + static_cast<unsigned long long>(texturePath[i] - u'0');
    }
    std::vector<std::u16string> names;
    for (std::size_t k = 0; k < count; ++k) {
        std::u16string number;
        // The test for an empty string lets frame 0 produce one digit, where a test of n alone
        // would give none.
        for (unsigned long long n = first + k; number.empty() || n != 0; n /= 10) {
            number.insert(number.begin(), static_cast<char16_t>(u'0' + n % 10));
        }
        // Only pads, never cuts: after 99 with width 2 comes 100.
        if (number.size() < width) {
            number.insert(0, width - number.size(), u'0');
        }
        names.push_back(stem + number + extension);
    }
    return names;
}

// Rebuilds the tangent frame from the normal and the computed tangent. The tangent slot receives
// the negated cross product of normal and tangent, the binormal slot the old tangent turned about
// the normal. For normal (0, 1, 0) and tangent (1, 0, 0) the angle is 0, so the tangent becomes
// (0, 0, 1) and the binormal (1, 0, 0). It is not repeatable: a second run would take its own
// output as input, so it must follow a fresh D3DXComputeTangent.
HRESULT FixTangentFrame(ID3DXMesh* mesh)
{
    const std::int32_t normal = D3D_FindDeclElement(mesh, D3DDECLUSAGE_NORMAL, 0);
    const std::int32_t tangent = D3D_FindDeclElement(mesh, D3DDECLUSAGE_TANGENT, 0);
    const std::int32_t binormal = D3D_FindDeclElement(mesh, D3DDECLUSAGE_BINORMAL, 0);
    if (normal < 0 || tangent < 0 || binormal < 0) {
        return E_FAIL;
    }
    void* data = nullptr;
    HRESULT hr = mesh->LockVertexBuffer(0, &data);
    if (FAILED(hr)) {
        return hr;
    }
    for (std::uint32_t v = 0; v < mesh->GetNumVertices(); ++v) {
        std::uint8_t* vertex = static_cast<std::uint8_t*>(data) + static_cast<std::size_t>(v) * mesh->GetNumBytesPerVertex();
        D3DXVECTOR3 n, t;
        // Elements are copied out and back because they sit at byte offsets within the vertex;
        // both inputs are read before either slot is written.
        std::memcpy(&n, vertex + normal, sizeof n);
        std::memcpy(&t, vertex + tangent, sizeof t);
        D3DXVECTOR3 b;
        D3DXVec3Cross(&b, &n, &t);
        b = -b;
        D3DXMATRIX rotation;
        D3DXMatrixRotationAxis(&rotation, &n, std::atan2(-n.z, n.x));
        D3DXVECTOR3 rotated;
        D3DXVec3TransformNormal(&rotated, &t, &rotation);
        std::memcpy(vertex + tangent, &b, sizeof b);
        std::memcpy(vertex + binormal, &rotated, sizeof rotated);
    }
    return mesh->UnlockVertexBuffer();
}

std::int32_t FieldMaterialSetUp(CModel*, D3DFrame*, D3DMesh* container, SModelMaterial* record, void* context)
{
    // A record that already has a draw callback or an extension was set up before, here or by
    // someone else, and is left alone. This also keeps its textures from being loaded twice.
    if (container == nullptr || record == nullptr || record->drawCallback != nullptr || record->extension ||
        container->NumMaterials == 0 || container->MeshData.pMesh == nullptr) {
        return 0;
    }
    auto* load = static_cast<SFieldLoadContext*>(context);
    const SMaterialExtendEntry& entry =
        FindDefinition(load != nullptr ? load->definitions : nullptr, container, record->materialIndex);
    record->extension = std::make_unique<SFieldMaterialExtend>();
    // Copies just the common part of the definition; the fields that belong to the field material
    // alone keep their defaults until the steps below fill them.
    static_cast<SCommonMaterialExtend&>(*record->extension) = entry;
    record->blendCode = entry.blendCode;
    record->layer = entry.layer;
    record->flags = entry.flags;
    // Unsupported bits go before anything reads the flags, so that no callback, texture, vertex
    // element or feature request is made for an effect the device cannot draw.
    const bool pixelShaders = FieldCanUseShaders();
    if (!pixelShaders) {
        record->flags &= ~kNeedsPixelShaders;
    }
    if (!FieldCanUseVertexShaders()) {
        record->flags &= ~kNeedsVertexShaders;
    }
    if (!DepthFormatHasStencil()) {
        record->flags &= ~kNeedsStencil;
    }
    SetUpCallbacks(*record, load, container);
    LoadExtraTextures(*record, container);
    record->extension->blendCode = record->blendCode;
    if (pixelShaders) {
        GrowForShaders(container, *record);
    } else {
        GrowFixedFunction(container, *record);
    }
    // Fetched anew because the growth may have released the mesh that was there before. For a
    // skinned container the source mesh is the one to edit, as the drawn mesh is made from it.
    ID3DXMesh* mesh = container->IsSkinned() && container->sourceMesh != nullptr ? container->sourceMesh
                                                                                  : container->MeshData.pMesh;
    if ((record->flags & kMaterialBump) != 0) {
        SaveBumpColours(mesh, *record->extension);
    }
    if ((record->flags & kMaterialMulti) != 0) {
        ScaleSecondCoordinates(mesh, *record);
    }
    // Either the under-wave or the reflect bit makes a surface count for the water plane, whether
    // or not the material has the water bit.
    if (load != nullptr && (record->flags & kWaterSurface) != 0) {
        CollectWater(mesh, container, *record, *load);
    }
    if ((record->flags & kMaterialTrans) != 0) {
        SetUpTransBox(mesh, *record);
    }
    return 0;
}

CModel* CFieldMap::LoadModel(const char16_t* path, CXFileExtend* definitions, void* userData,
                             const D3DXMATRIX* offset, bool forceCopy, std::uint32_t loadFlags)
{
    SFieldLoadContext load;
    load.definitions = definitions;
    load.userData = userData;
    // Looked up before the load, because afterwards this map itself would match the path. It may
    // also be this very map, when it loads the same path again.
    CFieldMap* holder = FindFieldMap(path);
    if (model != nullptr) {
        model->Release();
        model = nullptr;
    }
    model = new CModel();
    if (FAILED(model->Load(path, &load, offset, forceCopy, loadFlags))) {
        model->Release();
        model = nullptr;
        return nullptr;
    }
    // A live map already held this path, so its flags and water are in the shared state; merging
    // again would weigh the same water twice.
    if (holder != nullptr) {
        return model;
    }
    SFieldRenderState& state = FieldRenderState();
    // Bits are only ever added here, so the state holds the wishes of all maps loaded since it was
    // last reset.
    state.featureFlags |= load.flags | kFieldLoadRequests;
    // Without any counted water the existing plane stays untouched, and the divisions below never
    // see a zero.
    if (load.waterCount > 0) {
        const auto n = static_cast<float>(load.waterCount);
        const D3DXVECTOR3 top(load.sumX1 / n, load.topY, load.sumZ1 / n);
        const D3DXVECTOR3 point(load.sumX2 / n, load.bottomY, load.sumZ2 / n);
        D3DXVECTOR3 normal;
        D3DXVec3Normalize(&normal, &load.bestNormal);
        if (state.waterNormal != D3DXVECTOR3(0, 0, 0)) {
            // Averages with the value so far, so later maps weigh more: x positions 0, 4 and 10
            // give 2 and then 6, not the plain mean of 4.67.
            state.waterTop = Average(state.waterTop, top);
            state.waterPoint = Average(state.waterPoint, point);
            state.waterNormal = Average(state.waterNormal, normal);
        } else {
            state.waterTop = top;
            state.waterPoint = point;
            state.waterNormal = normal;
        }
        // Derived from the merged point and normal, so it has to be rebuilt after either changes.
        D3DXPlaneFromPointNormal(&state.waterPlane, &state.waterPoint, &state.waterNormal);
    }
    return model;
}
