/*
 * Turns the callbacks of a .x hierarchy load into the model's own frame and mesh objects and reads
 * the custom data carried in the file. LoadMaterialNames fills names_ from the raw file, and
 * CreateMeshContainer later picks a mesh's list from it, so the names must be collected before the
 * load for them to take effect. The user-data class then works on the results: top-level data goes
 * into the owner object, and names stored inside a mesh overwrite those the container was given.
 */
#include "graphics/model/allocate_hierarchy.h"

#include <cstring>

#include "base/debug_log.h"
#include "platform/gfx/xfile/xfile_lexer.h"
#include "platform/text_case.h"

using rothmel::gfx::xfile::SameGuid;

const GUID DXFILEOBJ_BaseTransform = {0xDC2BED6E, 0x02A4, 0x41C5, {0x98, 0xE9, 0xA3, 0x82, 0x69, 0xDE, 0x04, 0x59}};
const GUID DXFILEOBJ_AnimationEvents = {0x46787183, 0xA277, 0x4CCB, {0xB4, 0xFB, 0xFA, 0x4E, 0xCA, 0x56, 0x76, 0xF6}};
const GUID DXFILEOBJ_MeshMaterialName = {0xDC475F64, 0xB932, 0x4F21, {0x95, 0xD2, 0x92, 0x54, 0xB8, 0xD0, 0x15, 0x7D}};
const char kMeshMaterialNameTemplate[] =
    "xof 0303txt 0032\ntemplate MeshMaterialName {\n <DC475F64-B932-4f21-95D2-9254B8D0157D>\n DWORD nMaterials;\n"
    " array STRING names[nMaterials];\n}";

const char kModelTemplates[] =
    "template MeshMaterialName {\n <DC475F64-B932-4f21-95D2-9254B8D0157D>\n DWORD nMaterials;\n"
    " array STRING names[nMaterials];\n}\n"
    "template BaseTransform {\n <DC2BED6E-02A4-41C5-98E9-A38269DE0459>\n Vector scale;\n Vector rotation;\n"
    " Vector translation;\n}\n"
    "template AnimationEvents {\n <46787183-A277-4CCB-B4FB-FA4ECA5676F6>\n STRING animationSet;\n DWORD playback;\n"
    " DWORD nEvents;\n array DWORD events[nEvents][3];\n}\n";

namespace {

void LogFailure(const char* operation, HRESULT hr) { DebugPrintf("%s: %s", operation, HResultToName(hr)); }

// The copy comes from new[], so whoever drops it must use delete[]. A null name stays null and
// does not become an empty string.
char* CopyName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    char* copy = new char[std::strlen(name) + 1];
    std::strcpy(copy, name);
    return copy;
}

// The first call asks for the size alone and the second fills the buffer. The size counts the
// terminator, so "Box" reports 4 and is cut to 3 characters; a size of 0 gives an empty name.
std::string DataName(ID3DXFileData* data)
{
    std::size_t size = 0;
    data->GetName(nullptr, &size);
    std::string name(size, '\0');
    data->GetName(name.data(), &size);
    name.resize(size > 0 ? size - 1 : 0);
    return name;
}

// Walks the data depth first. A mesh opens a new entry and a material is appended to the entry
// opened last, so the list must already hold one entry when the walk starts.
void CollectNames(ID3DXFileData* data, MaterialNameList& names)
{
    GUID type{};
    data->GetType(&type);
    using namespace rothmel::gfx::xfile;
    if (SameGuid(type, TID_D3DRMMesh)) {
        names.emplace_back(DataName(data), std::vector<std::string>());
    } else if (SameGuid(type, TID_D3DRMMaterial)) {
        std::string name = DataName(data);
        std::vector<std::string>& last = names.back().second;
        const std::vector<std::string>& outside = names.front().second;
        // An unnamed material borrows the name at the same position in entry 0. With two names
        // already in the mesh's list, the third material takes outside[2], provided entry 0 holds
        // at least three. While entry 0 itself is being filled the test cannot hold, and the name
        // stays empty.
        if (name.empty() && outside.size() >= last.size() + 1) {
            name = outside[last.size()];
        }
        last.push_back(std::move(name));
        return;
    }
    // A mesh falls through to here after opening its entry, because its materials are found among
    // its children. Other kinds of data end the descent.
    if (!SameGuid(type, TID_D3DRMFrame) && !SameGuid(type, TID_D3DRMMesh) && !SameGuid(type, TID_D3DRMMeshMaterialList)) {
        return;
    }
    std::size_t count = 0;
    data->GetChildren(&count);
    for (std::size_t i = 0; i < count; ++i) {
        ID3DXFileData* child = nullptr;
        if (SUCCEEDED(data->GetChild(i, &child))) {
            CollectNames(child, names);
            child->Release();
        }
    }
}

} // namespace

// Vectors are rows, so the leftmost factor acts first: scale, then Y, X and Z rotation, then
// translation. The angles are stored in X, Y, Z order in v[3] to v[5], which differs from the
// order they are applied in. A v[4] of 90 becomes about 1.5708 radians around Y.
D3DXMATRIX BaseTransformMatrix(const float v[9])
{
    constexpr float kDegree = 0.017453292f;
    D3DXMATRIX s, ry, rx, rz, t;
    D3DXMatrixScaling(&s, v[0], v[1], v[2]);
    D3DXMatrixRotationY(&ry, v[4] * kDegree);
    D3DXMatrixRotationX(&rx, v[3] * kDegree);
    D3DXMatrixRotationZ(&rz, v[5] * kDegree);
    D3DXMatrixTranslation(&t, v[6], v[7], v[8]);
    return s * ry * rx * rz * t;
}

HRESULT AllocateHierarchy::CreateFrame(const char* name, D3DXFRAME** newFrame)
{
    if (newFrame == nullptr) {
        return E_POINTER;
    }
    auto* frame = new D3DFrame();
    frame->Name = CopyName(name);
    *newFrame = frame;
    return S_OK;
}

HRESULT AllocateHierarchy::DestroyFrame(D3DXFRAME* frame)
{
    // The cast back to the type made in CreateFrame is needed for the right destructor to run.
    // Deleting null does nothing.
    delete static_cast<D3DFrame*>(frame);
    return S_OK;
}

HRESULT AllocateHierarchy::DestroyMeshContainer(D3DXMESHCONTAINER* container)
{
    // Containers are given up through their Release, not by a direct delete. Null is accepted.
    if (container != nullptr) {
        static_cast<D3DMesh*>(container)->Release();
    }
    return S_OK;
}

HRESULT AllocateHierarchy::CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData,
                                               const D3DXMATERIAL* materials, const D3DXEFFECTINSTANCE*,
                                               std::uint32_t numMaterials, const std::uint32_t* adjacency,
                                               ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** newContainer)
{
    if (meshData == nullptr || newContainer == nullptr || meshData->Type != D3DXMESHTYPE_MESH ||
        meshData->pMesh == nullptr) {
        LogFailure("AllocateHierarchy::CreateMeshContainer", E_FAIL);
        return E_FAIL;
    }
    D3DMesh* container = new D3DMesh();
    if (name != nullptr) {
        container->SetName(name);
    }
    container->NumMaterials = numMaterials;
    container->SetMaterials(owner_ != nullptr && owner_->path ? owner_->path->c_str() : nullptr, materials);
    // The first entry whose name matches the mesh without regard to case wins. An unnamed or
    // unmatched mesh falls back to entry 0.
    if (!names_.empty()) {
        const auto* entry = &names_.front();
        for (const auto& candidate : names_) {
            if (name != nullptr && rothmel::platform::EqualsIgnoringAsciiCase(candidate.first, name)) {
                entry = &candidate;
                break;
            }
        }
        container->SetMaterialNames(entry->second);
    }
    ID3DXMesh* mesh = meshData->pMesh;
    // Three neighbours per face are copied into the container's own store, since the incoming
    // array belongs to the caller. pAdjacency points into that vector, so resizing the vector
    // later would leave the pointer dangling.
    if (adjacency != nullptr) {
        container->adjacencyStore_.assign(adjacency, adjacency + static_cast<std::size_t>(mesh->GetNumFaces()) * 3);
        container->pAdjacency = container->adjacencyStore_.data();
    }
    container->MeshData.Type = D3DXMESHTYPE_MESH;
    HRESULT hr = S_OK;
    // A plain mesh is shared by taking a reference. A skinned one keeps the original as sourceMesh
    // and gets a clone with the same options and vertex format as its MeshData, so writes to the
    // clone leave the source vertices intact.
    if (skinInfo == nullptr) {
        mesh->AddRef();
        container->MeshData.pMesh = mesh;
    } else {
        skinInfo->AddRef();
        container->pSkinInfo = skinInfo;
        mesh->AddRef();
        container->sourceMesh = mesh;
        IDirect3DDevice9* device = nullptr;
        mesh->GetDevice(&device);
        hr = mesh->CloneMeshFVF(mesh->GetOptions(), mesh->GetFVF(), device, &container->MeshData.pMesh);
        // GetDevice added a reference that has to be given back.
        device->Release();
        if (SUCCEEDED(hr)) {
            // The first call returns the number of ranges and the second fills the table sized
            // from it.
            std::uint32_t ranges = 0;
            container->MeshData.pMesh->GetAttributeTable(nullptr, &ranges);
            container->attributeTable.resize(ranges);
            container->MeshData.pMesh->GetAttributeTable(container->attributeTable.data(), &ranges);
        }
    }
    if (FAILED(hr)) {
        LogFailure("AllocateHierarchy::CreateMeshContainer", hr);
        // The half-built container is given up here, and newContainer is written on success alone.
        DestroyMeshContainer(container);
        return hr;
    }
    *newContainer = container;
    return S_OK;
}

HRESULT AllocateHierarchy::LoadMaterialNames(const void* fileData, std::uint32_t size, std::string_view sourceName)
{
    // Drops the names of an earlier file and seeds entry 0, which CollectNames relies on when a
    // material comes before any mesh.
    names_.assign(1, {std::string(), std::vector<std::string>()});
    ID3DXFile* file = nullptr;
    D3DXFileCreate(&file);
    HRESULT hr = file->RegisterTemplates(kMeshMaterialNameTemplate, std::strlen(kMeshMaterialNameTemplate));
    ID3DXFileEnumObject* objects = nullptr;
    if (SUCCEEDED(hr)) {
        const D3DXF_FILELOADMEMORY memory{fileData, size};
        hr = file->CreateEnumObject(&memory, D3DXF_FILELOAD_FROMMEMORY, &objects, sourceName);
    }
    if (SUCCEEDED(hr)) {
        // The number of top-level objects is not asked for; the loop runs until the enumeration
        // reports that there are no more.
        for (std::size_t i = 0;; ++i) {
            ID3DXFileData* data = nullptr;
            const HRESULT next = objects->GetChild(i, &data);
            if (next == D3DXFERR_NOMOREOBJECTS) {
                break;
            }
            CollectNames(data, names_);
            data->Release();
        }
        objects->Release();
    }
    file->Release();
    if (FAILED(hr)) {
        LogFailure("AllocateHierarchy::LoadMaterialNames", hr);
    }
    return hr;
}

HRESULT D3DObjLoadUserData::LoadTopLevelData(ID3DXFileData* data)
{
    GUID type{};
    data->GetType(&type);
    std::size_t size = 0;
    const void* bytes = nullptr;
    // Data that cannot be locked is skipped with S_OK, so one such object does not stop the whole
    // load.
    if (FAILED(data->Lock(&size, &bytes))) {
        return S_OK;
    }
    // Nine floats take 36 bytes; a shorter block is ignored and baseMatrix keeps its value. The
    // copy avoids relying on the alignment of the locked bytes.
    if (SameGuid(type, DXFILEOBJ_BaseTransform) && size >= sizeof(float) * 9) {
        float values[9];
        std::memcpy(values, bytes, sizeof values);
        owner_->baseMatrix = BaseTransformMatrix(values);
    } else if (SameGuid(type, DXFILEOBJ_AnimationEvents)) {
        owner_->AddAnimationEvents(static_cast<const std::uint8_t*>(bytes), size);
    }
    data->Unlock();
    return S_OK;
}

HRESULT D3DObjLoadUserData::LoadFrameChildData(D3DXFRAME*, ID3DXFileData*) { return S_OK; }

// The data is a 4-byte count followed by zero-terminated names packed end to end. Unlike the
// top-level reader, a failed lock or a block too short for the count is returned as an error.
HRESULT D3DObjLoadUserData::LoadMeshChildData(D3DXMESHCONTAINER* container, ID3DXFileData* data)
{
    GUID type{};
    data->GetType(&type);
    if (!SameGuid(type, DXFILEOBJ_MeshMaterialName)) {
        return S_OK;
    }
    std::size_t size = 0;
    const void* bytes = nullptr;
    HRESULT hr = data->Lock(&size, &bytes);
    if (SUCCEEDED(hr) && size < 4) {
        data->Unlock();
        hr = E_FAIL;
    } else if (SUCCEEDED(hr)) {
        auto* mesh = static_cast<D3DMesh*>(container);
        std::uint32_t count = 0;
        std::memcpy(&count, bytes, 4);
        const char* at = static_cast<const char*>(bytes) + 4;
        const char* end = static_cast<const char*>(bytes) + size;
        // The loop stops at the stated count, at the container's material count or at the end of
        // the data, whichever comes first. Materials past that point keep the names they had.
        for (std::uint32_t i = 0; i < count && i < mesh->NumMaterials && at < end; ++i) {
            const void* nul = std::memchr(at, 0, static_cast<std::size_t>(end - at));
            // A last name without a terminator runs to the end of the block.
            const char* stop = nul != nullptr ? static_cast<const char*>(nul) : end;
            mesh->materialNames[i] = std::string(at, stop);
            at = stop + 1;
        }
        data->Unlock();
    }
    if (FAILED(hr)) {
        LogFailure("D3DObjLoadUserData::LoadMeshChildData", hr);
    }
    return hr;
}
