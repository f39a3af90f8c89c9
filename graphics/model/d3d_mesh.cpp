/*
 * Fills the mesh containers of a model with materials and textures, copies them, fades them and
 * helps to look them up and draw them. SetMaterials sizes the per-material arrays by NumMaterials
 * and SetMaterialNames then overrides names in them, so they run in that order. SetAlpha computes
 * vertex colours from savedColors, and Clone carries those along together with new references to
 * the shared textures. Construction and destruction keep the live list current under
 * D3D_ObjectLock. The declaration helpers at the end find or append the vertex element that the
 * fade needs.
 */
#include "graphics/model/d3d_mesh.h"

#include <algorithm>
#include <cstring>

#include "base/debug_log.h"
#include "base/trans_code.h"
#include "graphics/device/d3d_application.h"
#include "graphics/model/d3d_object.h"
#include "graphics/model/skinning_pool.h"
#include "platform/text_case.h"

namespace {

// The file-name part of a narrow path (after the last '\' or '/').
std::string FileNamePart(const char* path)
{
    const std::string text(path);
    const std::size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The result keeps its dot and starts at the last one: "body.v2.png" gives ".png". A name without
// a dot gives an empty string.
std::string ExtensionOf(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// "tex#name.ext": texture "tex.ext" and material name "name"; "#name.ext": only the name.
void SplitTextureName(const std::string& file, std::string& texture, std::optional<std::string>& material)
{
    // The first '#' splits the name, and the extension is taken from the part after it.
    // "skin#body.v2.png" gives the texture "skin.png" and the material name "body.v2"; "#.png"
    // gives neither, and the material argument is left as it was.
    const std::size_t hash = file.find('#');
    if (hash == std::string::npos) {
        texture = file;
        return;
    }
    const std::string after = file.substr(hash + 1);
    const std::string extension = ExtensionOf(after);
    const std::string name = after.substr(0, after.size() - extension.size());
    if (!name.empty()) {
        material = name;
    }
    texture = hash == 0 ? std::string() : file.substr(0, hash) + extension;
}

std::u16string TexturePath(const std::u16string& modelPath, const std::string& texture)
{
    const std::size_t slash = modelPath.find_last_of(u"\\/");
    // The folder keeps its trailing slash so that the texture name can be appended directly. A
    // model path without a slash gives an empty folder and so a relative texture path.
    const std::u16string folder = slash == std::u16string::npos ? std::u16string() : modelPath.substr(0, slash + 1);
    return folder + CodePageToWorkWide(0, texture.c_str());
}

void ReleaseAll(std::vector<D3DTexture*>& textures)
{
    for (D3DTexture*& texture : textures) {
        ReleaseTextureRef(texture);
    }
    textures.clear();
}

} // namespace

std::vector<D3DMesh*>& D3D_LiveMeshes()
{
    // A function-local static is built on first use, so the list exists however early a container
    // is created. The caller gets a reference to the list itself and has to hold the object lock
    // for as long as it uses it.
    static std::vector<D3DMesh*> live;
    return live;
}

D3DMesh::D3DMesh() : D3DXMESHCONTAINER{}
{
    std::lock_guard guard(D3D_ObjectLock());
    D3D_LiveMeshes().push_back(this);
}

// Drops the references this container owns and leaves the live list, all under the object lock.
// pNextMeshContainer is not followed, so releasing the head of a chain does not release the rest.
D3DMesh::~D3DMesh()
{
    std::lock_guard guard(D3D_ObjectLock());
    rothmel::gfx::SafeRelease(MeshData.pMesh);
    rothmel::gfx::SafeRelease(sourceMesh);
    rothmel::gfx::SafeRelease(pSkinInfo);
    ReleaseAll(textures);
    ReleaseAll(secondTextures);
    auto& live = D3D_LiveMeshes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::uint32_t D3DMesh::Release()
{
    // fetch_sub returns the count before the subtraction, hence the extra - 1. The acquire-release
    // order makes writes by other former holders visible to the thread that deletes.
    const std::uint32_t left = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT D3DMesh::SetName(const char* name)
{
    if (name == nullptr) {
        return E_OUTOFMEMORY;
    }
    nameStore_ = name;
    // Name points into nameStore_, which owns the characters, so nothing may free Name separately
    // and the pointer has to be set again whenever the string changes.
    Name = nameStore_.data();
    return S_OK;
}

const char* D3DMesh::MaterialName(std::uint32_t i) const
{
    // The returned pointer belongs to the stored string and goes stale once the name is replaced
    // or the array is resized.
    return i < materialNames.size() && materialNames[i] ? materialNames[i]->c_str() : nullptr;
}

// NumMaterials has to be set before the call, as it sizes every array here and bounds the reads
// from source. With a null source the arrays still get their full size, holding zeroed materials,
// no names and no textures.
HRESULT D3DMesh::SetMaterials(const char16_t* modelPath, const D3DXMATERIAL* source)
{
    materialStore_.assign(NumMaterials, D3DXMATERIAL{});
    materialNames.assign(NumMaterials, std::nullopt);
    ReleaseAll(textures);
    textures.assign(NumMaterials, nullptr);
    materialFlags.assign(NumMaterials, 0);
    // Taken after assign, which may move the storage and would leave an earlier pointer dangling.
    pMaterials = materialStore_.data();
    // Without a model path the container's stored folderPath is the base. If that is unset too,
    // names are still taken from the texture file names but no texture is loaded.
    const std::optional<std::u16string> base =
        modelPath != nullptr ? std::optional<std::u16string>(modelPath) : folderPath;
    for (std::uint32_t i = 0; i < NumMaterials && source != nullptr; ++i) {
        // Just the MatD3D part is copied; pTextureFilename stays null in the store, so no pointer
        // into the loader's memory outlives the call.
        materialStore_[i].MatD3D = source[i].MatD3D;
        materialStore_[i].MatD3D.Ambient = source[i].MatD3D.Diffuse;
        if (source[i].pTextureFilename == nullptr || source[i].pTextureFilename[0] == '\0') {
            continue;
        }
        std::string texture;
        SplitTextureName(FileNamePart(source[i].pTextureFilename), texture, materialNames[i]);
        if (texture.empty() || !base) {
            continue;
        }
        const std::u16string path = TexturePath(*base, texture);
        // A texture that cannot be loaded does not fail the model: its flag stays 0, the loop goes
        // on and the method returns S_OK. A loaded file whose own name starts with '@', such as
        // "@glow.png", sets the flag to 1.
        if (SUCCEEDED(D3D_LoadTexture(&textures[i], path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)) &&
            textures[i]->path) {
            const char16_t* own = PathFindFileNameW(textures[i]->path->c_str());
            materialFlags[i] = own != nullptr && own[0] == u'@' ? 1 : 0;
        }
    }
    return S_OK;
}

HRESULT D3DMesh::SetMaterialNames(const std::vector<std::string>& names)
{
    // Checked before anything is written, so a list of the wrong length changes no name. The loop
    // also relies on SetMaterials having sized materialNames to NumMaterials.
    if (names.size() != NumMaterials) {
        return E_OUTOFMEMORY;
    }
    // An unnamed material in the list keeps the name its texture file name gave it.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty()) {
            materialNames[i] = names[i];
        }
    }
    return S_OK;
}

// Meshes and skin info are duplicated, while textures are shared by reference. boneMatrices stays
// empty in the copy because the pointers lead into the source's frames; the copy's bones must be
// bound to its own frames before skinning.
D3DMesh* D3DMesh::Clone() const
{
    ID3DXMesh* drawn = MeshData.pMesh;
    if (drawn == nullptr) {
        return nullptr;
    }
    D3DMesh* copy = new D3DMesh();
    const auto cloneMesh = [](ID3DXMesh* from, ID3DXMesh** to) {
        D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
        from->GetDeclaration(declaration);
        IDirect3DDevice9* device = nullptr;
        // GetDevice adds a reference to the device, which the Release below gives back whether or
        // not the clone succeeded.
        from->GetDevice(&device);
        const HRESULT hr = from->CloneMesh(from->GetOptions(), declaration, device, to);
        device->Release();
        return hr;
    };
    HRESULT hr = S_OK;
    if (Name != nullptr) {
        copy->SetName(Name);
    }
    copy->folderPath = folderPath;
    copy->MeshData.Type = MeshData.Type;
    hr = cloneMesh(drawn, &copy->MeshData.pMesh);
    if (SUCCEEDED(hr) && sourceMesh != nullptr) {
        hr = cloneMesh(sourceMesh, &copy->sourceMesh);
    }
    if (SUCCEEDED(hr) && pSkinInfo != nullptr) {
        hr = pSkinInfo->Clone(&copy->pSkinInfo);
    }
    // This exit comes before the texture pointers are copied. Were they copied earlier, destroying
    // the half-built copy would drop texture references it never took.
    if (FAILED(hr)) {
        copy->Release();
        return nullptr;
    }
    copy->NumMaterials = NumMaterials;
    copy->materialStore_ = materialStore_;
    copy->pMaterials = copy->materialStore_.data();
    copy->materialNames = materialNames;
    copy->materialFlags = materialFlags;
    copy->textures = textures;
    copy->secondTextures = secondTextures;
    for (D3DTexture* texture : copy->textures) {
        if (texture != nullptr) {
            texture->AddRef();
        }
    }
    for (D3DTexture* texture : copy->secondTextures) {
        if (texture != nullptr) {
            texture->AddRef();
        }
    }
    copy->adjacencyStore_ = adjacencyStore_;
    // The adjacency pointer has to lead into the copy's own vector, or it would dangle once the
    // source is destroyed.
    copy->pAdjacency = copy->adjacencyStore_.data();
    std::uint32_t ranges = 0;
    // The first call, with a null table, asks just for the number of ranges; the second fills the
    // resized vector.
    copy->MeshData.pMesh->GetAttributeTable(nullptr, &ranges);
    copy->attributeTable.resize(ranges);
    copy->MeshData.pMesh->GetAttributeTable(copy->attributeTable.data(), &ranges);
    // The cloned vertices already carry the faded alpha, so the unfaded colours must come along.
    // Otherwise the next fade would take the faded values for the originals and darken them twice.
    copy->alpha = alpha;
    copy->savedColors = savedColors;
    if (pNextMeshContainer != nullptr) {
        D3DMesh* next = static_cast<const D3DMesh*>(pNextMeshContainer)->Clone();
        if (next == nullptr) {
            copy->Release();
            return nullptr;
        }
        copy->pNextMeshContainer = next;
    }
    return copy;
}

namespace {

// A copy of the mesh with a diffuse colour element, every colour opaque white.
HRESULT CloneWithColours(ID3DXMesh* mesh, bool shaders, ID3DXMesh** out)
{
    IDirect3DDevice9* device = nullptr;
    mesh->GetDevice(&device);
    HRESULT hr = S_OK;
    if (shaders) {
        D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
        mesh->GetDeclaration(declaration);
        hr = D3D_AddDeclElement(declaration, {0, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0});
        if (SUCCEEDED(hr)) {
            hr = mesh->CloneMesh(mesh->GetOptions(), declaration, device, out);
        }
    } else {
        hr = mesh->CloneMeshFVF(mesh->GetOptions(), mesh->GetFVF() | D3DFVF_DIFFUSE, device, out);
    }
    device->Release();
    if (FAILED(hr)) {
        return hr;
    }
    // The offset is looked up in the new mesh because it depends on the route taken: the
    // declaration route puts the colour at the end of the vertex, while an FVF places diffuse
    // ahead of the texture coordinates.
    const std::int32_t offset = D3D_FindDeclElement(*out, D3DDECLUSAGE_COLOR, 0);
    void* data = nullptr;
    hr = (*out)->LockVertexBuffer(0, &data);
    if (SUCCEEDED(hr)) {
        for (std::uint32_t v = 0; v < (*out)->GetNumVertices(); ++v) {
            const std::uint32_t white = 0xFFFFFFFFu;
            std::memcpy(static_cast<std::uint8_t*>(data) + v * (*out)->GetNumBytesPerVertex() + offset, &white, 4);
        }
        (*out)->UnlockVertexBuffer();
    }
    return hr;
}

} // namespace

// For a skinned container the fade goes into sourceMesh, the input of skinning, and otherwise into
// the drawn mesh. Skinning is finished first because that buffer is about to be replaced or
// rewritten.
HRESULT D3DMesh::SetAlpha(std::int32_t value, bool shaders)
{
    const bool skinned = IsSkinned() && sourceMesh != nullptr;
    if (skinned) {
        D3D_FinishSkinning();
    }
    // A reference to the member pointer, so that assigning target below replaces the mesh in the
    // container itself.
    ID3DXMesh*& target = skinned ? sourceMesh : MeshData.pMesh;
    if (target == nullptr) {
        return E_FAIL;
    }
    if (D3D_FindDeclElement(target, D3DDECLUSAGE_COLOR, 0) < 0) {
        ID3DXMesh* coloured = nullptr;
        HRESULT hr = CloneWithColours(target, shaders, &coloured);
        if (FAILED(hr)) {
            return hr;
        }
        if (skinned) {
            // Skin info, source mesh and drawn mesh have to agree on the vertex layout, so adding
            // a colour to the source means updating the other two as well.
            D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
            coloured->GetDeclaration(declaration);
            pSkinInfo->SetDeclaration(declaration);
            ID3DXMesh* drawn = nullptr;
            hr = CloneWithColours(MeshData.pMesh, shaders, &drawn);
            if (FAILED(hr)) {
                coloured->Release();
                return hr;
            }
            rothmel::gfx::SafeRelease(MeshData.pMesh);
            MeshData.pMesh = drawn;
        }
        rothmel::gfx::SafeRelease(target);
        target = coloured;
        savedColors.assign(target->GetNumVertices(), 0xFFFFFFFFu);
    }
    const auto clamped = static_cast<std::uint32_t>(std::clamp(value, 0, 255));
    const std::int32_t offset = D3D_FindDeclElement(target, D3DDECLUSAGE_COLOR, 0);
    // The vertices already hold this alpha, including the case of 255 on a mesh that was just
    // given opaque white colours, so locking the buffer can be skipped.
    if (value == static_cast<std::int32_t>(alpha) || offset < 0) {
        alpha = clamped;
        return S_OK;
    }
    void* data = nullptr;
    const HRESULT hr = target->LockVertexBuffer(0, &data);
    if (FAILED(hr)) {
        return hr;
    }
    const std::uint32_t count = target->GetNumVertices();
    const std::uint32_t stride = target->GetNumBytesPerVertex();
    auto* bytes = static_cast<std::uint8_t*>(data);
    // The first fade of a mesh that came with its own colours saves them before they are
    // overwritten. Later fades start from this saved set, so rounding does not add up and 255
    // restores the original alpha.
    if (savedColors.size() != count) {
        savedColors.resize(count);
        for (std::uint32_t v = 0; v < count; ++v) {
            std::memcpy(&savedColors[v], bytes + v * stride + offset, 4);
        }
    }
    for (std::uint32_t v = 0; v < count; ++v) {
        const std::uint32_t saved = savedColors[v];
        // Scales the saved alpha and keeps the red, green and blue bits. A saved 0x80FFFFFF with
        // clamped = 128 gives 128 * 128 / 255 = 64, so 0x40FFFFFF is written.
        const std::uint32_t colour = (((saved >> 24) * clamped / 255) << 24) | (saved & 0xFFFFFFu);
        std::memcpy(bytes + v * stride + offset, &colour, 4);
    }
    target->UnlockVertexBuffer();
    alpha = clamped;
    return S_OK;
}

bool D3DMesh_AlphaCallback(D3DObject*, D3DFrame*, D3DMesh* container, void* argument)
{
    auto* request = static_cast<alpha_request_t*>(argument);
    // Containers visited before a failure keep their new alpha; nothing here undoes them.
    request->result = container->SetAlpha(request->alpha, request->shaders);
    return SUCCEEDED(request->result);
}

bool D3DMesh_FindMaterialCallback(D3DObject*, D3DFrame*, D3DMesh* container, void* argument)
{
    auto* lookup = static_cast<material_lookup_t*>(argument);
    for (std::uint32_t i = 0; i < container->NumMaterials; ++i) {
        const char* name = container->MaterialName(i);
        if (name != nullptr && rothmel::platform::EqualsIgnoringAsciiCase(name, lookup->name)) {
            lookup->index = static_cast<std::int32_t>(i);
            lookup->containers.push_back(container);
            // Leaving at the first match keeps a container from being listed twice when two of its
            // materials share the name.
            break;
        }
    }
    return true;
}

HRESULT D3DMesh_SetWorldTransform(const D3DFrame* frame, const D3DMesh* container)
{
    D3DXMATRIX world;
    // Bone matrices point at frames' combined matrices, which already include the object's world
    // matrix. Using the frame's matrix here as well would apply that transform twice.
    if (container->IsSkinned()) {
        D3DXMatrixIdentity(&world);
    } else {
        world = frame->combined;
    }
    SetWorldTransform(world);
    return S_OK;
}

std::int32_t D3D_FindDeclElement(ID3DXMesh* mesh, std::uint8_t usage, std::uint8_t usageIndex)
{
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
    // Zero is a valid offset, so failure is reported as -1 and callers must test for a negative
    // result.
    if (mesh == nullptr || FAILED(mesh->GetDeclaration(declaration))) {
        return -1;
    }
    for (const D3DVERTEXELEMENT9* e = declaration; e->Stream != 0xFF && e->Type != D3DDECLTYPE_UNUSED; ++e) {
        if (e->Usage == usage && e->UsageIndex == usageIndex) {
            return e->Offset;
        }
    }
    return -1;
}

// The Offset passed in is ignored and computed here. With a position and a normal of 12 bytes
// each, a colour lands at offset 24 in entry 2 and the end marker moves to entry 3.
HRESULT D3D_AddDeclElement(D3DVERTEXELEMENT9* declaration, const D3DVERTEXELEMENT9& element)
{
    std::uint32_t count = 0;
    for (; declaration[count].Stream != 0xFF && count < MAXD3DDECLLENGTH; ++count) {
        if (declaration[count].Usage == element.Usage && declaration[count].UsageIndex == element.UsageIndex) {
            return S_OK;
        }
    }
    if (count + 1 >= MAX_FVF_DECL_SIZE) {
        return D3DERR_INVALIDCALL;
    }
    D3DVERTEXELEMENT9 added = element;
    // The size must be measured before the next line overwrites the end marker, which is what
    // stops the measuring.
    added.Offset = static_cast<std::uint16_t>(D3DXGetDeclVertexSize(declaration, 0));
    declaration[count] = added;
    declaration[count + 1] = D3DDECL_END();
    return S_OK;
}
