/*
 * Holds a model as a tree of frames with mesh containers, and loads, animates, draws, duplicates
 * and destroys it. Load builds the tree, and BindBones then points skinned containers at the
 * combined matrices of their bone frames. Update advances the animation, rebuilds the world matrix
 * and pushes it down the tree; Render draws with the matrices it left there. Objects are
 * registered in a live list and, when they have a name, in a map keyed by the lower-case name,
 * both changed under D3D_ObjectLock. D3D_ShutdownObjects destroys whatever is still registered at
 * the end.
 */
#include "graphics/model/d3d_object.h"

#include <algorithm>
#include <cwctype>

#include "base/debug_log.h"
#include "base/localized_path.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/model/allocate_hierarchy.h"
#include "graphics/model/model_animation.h"
#include "graphics/model/skinning_pool.h"
#include "platform/gfx/d3dx_anim.h"
#include "platform/text_case.h"
#include "platform/win/utf16.h"

using rothmel::graphics::LogObjectResult;
using rothmel::graphics::LogResult;
using rothmel::graphics::PathOrNill;

namespace {

std::vector<D3DObject*>& LiveObjects()
{
    static std::vector<D3DObject*> live;
    return live;
}

std::multimap<std::u16string, D3DObject*>& NameMap()
{
    static std::multimap<std::u16string, D3DObject*> map;
    return map;
}

// Several objects may share one key, so the entry is picked by pointer and not by name. An object
// without a name has no entry, and the call then does nothing. The caller holds the object lock.
void RemoveFromNameMap(D3DObject* object)
{
    auto [first, last] = NameMap().equal_range(object->nameKey);
    for (auto it = first; it != last; ++it) {
        if (it->second == object) {
            NameMap().erase(it);
            return;
        }
    }
}

// Managed buffers become system-memory ones: the device has no managed pool of its own.
std::uint32_t WithoutManagedPool(std::uint32_t options)
{
    // Vertex and index buffers are treated separately. Both managed (0x220) becomes both in system
    // memory (0x110), while a write-only or dynamic buffer just loses its managed bit.
    if ((options & D3DXMESH_VB_MANAGED) != 0) {
        options &= ~D3DXMESH_VB_MANAGED;
        if ((options & (D3DXMESH_VB_WRITEONLY | D3DXMESH_VB_DYNAMIC)) == 0) {
            options |= D3DXMESH_VB_SYSTEMMEM;
        }
    }
    if ((options & D3DXMESH_IB_MANAGED) != 0) {
        options &= ~D3DXMESH_IB_MANAGED;
        if ((options & (D3DXMESH_IB_WRITEONLY | D3DXMESH_IB_DYNAMIC)) == 0) {
            options |= D3DXMESH_IB_SYSTEMMEM;
        }
    }
    return options;
}

// The retry options after running out of memory, or 0 when there is no retry: vertex buffers
// already in system memory or managed (0x30) retry with system-memory indices, unless those
// are so already; else system-memory vertices, and indices too unless they are set (0x300).
std::uint32_t SystemMemoryRetry(std::uint32_t options)
{
    // Options 0, 0x10 and 0x100 all retry as 0x110, whereas 0x110 itself gives 0 because nothing
    // is left to move.
    if ((options & 0x30) != 0) {
        return (options & 0x300) != 0 ? 0 : options | 0x100;
    }
    return (options & 0x300) != 0 ? options | 0x10 : options | 0x110;
}

} // namespace

// The lock has to be recursive: D3D_ShutdownObjects holds it while deleting objects and meshes
// whose destructors take it again.
std::recursive_mutex& D3D_ObjectLock()
{
    static std::recursive_mutex lock;
    return lock;
}

const std::vector<D3DObject*>& D3D_LiveObjects() { return LiveObjects(); }

// Lower-cases each UTF-16 unit by itself, so "Tank.X" and "tank.x" share a key. A null name gives
// the empty key, which is never put into the map.
std::u16string D3DObjectNameKey(const char16_t* name)
{
    std::u16string key = name != nullptr ? name : u"";
    for (char16_t& c : key) {
        c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return key;
}

D3DFrame::D3DFrame() : D3DXFRAME{}
{
    // The base is zero-initialised, and a zero matrix would collapse everything below the frame to
    // a point, so both matrices start as identity.
    D3DXMatrixIdentity(&TransformationMatrix);
    D3DXMatrixIdentity(&combined);
}

// Name is freed with delete[], so whoever sets it must allocate it with new char[], as Clone does.
D3DFrame::~D3DFrame() { delete[] Name; }

void D3DFrame::UpdateCombined(D3DFrame* frame, const D3DXMATRIX& parent)
{
    for (; frame != nullptr; frame = frame->Sibling()) {
        // Vectors are rows, so the local matrix stands on the left of the parent's. A frame moved
        // by 2 along x under a parent scaled by 3 ends up at 6. Siblings share the parent passed
        // in, while children get this frame's result.
        frame->combined = static_cast<const D3DXMATRIX&>(frame->TransformationMatrix) * parent;
        UpdateCombined(frame->FirstChild(), frame->combined);
    }
}

// Searches depth first: a frame, then its children, then its next sibling. The suffix "_hand"
// finds "L_Hand", as ASCII case is ignored. A null or empty suffix matches the first frame.
D3DFrame* D3DFrame::FindBySuffix(D3DFrame* frame, const char* suffix)
{
    const std::string_view wanted = suffix != nullptr ? suffix : "";
    for (; frame != nullptr; frame = frame->Sibling()) {
        const std::string_view name = frame->Name != nullptr ? frame->Name : "";
        if (name.size() >= wanted.size() &&
            rothmel::platform::EqualsIgnoringAsciiCase(name.substr(name.size() - wanted.size()), wanted)) {
            return frame;
        }
        if (D3DFrame* found = FindBySuffix(frame->FirstChild(), suffix)) {
            return found;
        }
    }
    return nullptr;
}

// Copies this frame, the siblings after it and everything below them, so calling it on the root
// copies the whole tree. The result is either complete or null.
D3DFrame* D3DFrame::Clone() const
{
    auto* copy = new D3DFrame();
    if (Name != nullptr) {
        copy->Name = new char[std::strlen(Name) + 1];
        std::strcpy(copy->Name, Name);
    }
    copy->TransformationMatrix = TransformationMatrix;
    copy->combined = combined;
    AllocateHierarchy destroyer(nullptr);
    // Frees the partial copy together with the subtrees already attached to it. A failed step
    // leaves its own link null, so the destroy call finds no half-made branch.
    const auto fail = [&] {
        D3DXFrameDestroy(copy, &destroyer);
        return nullptr;
    };
    if (Container() != nullptr && (copy->pMeshContainer = Container()->Clone()) == nullptr) {
        return fail();
    }
    if (Sibling() != nullptr && (copy->pFrameSibling = Sibling()->Clone()) == nullptr) {
        return fail();
    }
    if (FirstChild() != nullptr && (copy->pFrameFirstChild = FirstChild()->Clone()) == nullptr) {
        return fail();
    }
    return copy;
}

D3DObject::D3DObject()
{
    D3DXMatrixIdentity(&baseMatrix);
    D3DXMatrixIdentity(&worldMatrix);
    std::lock_guard guard(D3D_ObjectLock());
    LiveObjects().push_back(this);
}

D3DObject::~D3DObject()
{
    std::lock_guard guard(D3D_ObjectLock());
    // The callback runs first, while the frames, the controller and the name are still there for
    // it to use.
    if (releaseCallback != nullptr) {
        releaseCallback(this, releaseUserValue);
    }
    // Frames are destroyed when their last user goes, as the root carries its own count.
    if (frameRoot != nullptr && --frameRoot->refCount <= 0) {
        AllocateHierarchy destroyer(this);
        D3DXFrameDestroy(frameRoot, &destroyer);
    }
    frameRoot = nullptr;
    rothmel::gfx::SafeRelease(animController);
    animationIndex.clear();
    eventTables.reset();
    callbackHandler.reset();
    RemoveFromNameMap(this);
    auto& live = LiveObjects();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::uint32_t D3DObject::Release()
{
    const std::uint32_t left = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT D3DObject::SetName(const char16_t* newName)
{
    if (newName != nullptr) {
        name = std::u16string(newName);
    } else {
        name.reset();
    }
    // The map entry is replaced just when the key changes, so a change of letter case alone leaves
    // it as it is. The old entry must go before nameKey is overwritten, since the removal searches
    // by the old key.
    const std::u16string key = D3DObjectNameKey(newName);
    if (key != nameKey) {
        std::lock_guard guard(D3D_ObjectLock());
        RemoveFromNameMap(this);
        nameKey = key;
        if (!nameKey.empty()) {
            NameMap().emplace(nameKey, this);
        }
    }
    // A null name is reported as a failure although the object has been made nameless by then;
    // Duplicate passes null for an unnamed model and ignores the result.
    return name ? S_OK : E_OUTOFMEMORY;
}

HRESULT D3DObject::Load(const char16_t* filePath, std::uint32_t meshOptions)
{
    D3D_FinishSkinning();
    std::uint32_t size = 0;
    local_bytes_t data = filePath != nullptr ? LoadFile(filePath, &size) : local_bytes_t();
    HRESULT hr = E_FAIL;
    if (data) {
        path = std::u16string(filePath);
        const std::string source = rothmel::win::Utf8FromUtf16(filePath);
        AllocateHierarchy allocate(this);
        D3DObjLoadUserData userData(this);
        allocate.LoadMaterialNames(data.get(), size, source);
        std::uint32_t options = WithoutManagedPool(meshOptions);
        D3DXFRAME* root = nullptr;
        hr = D3DXLoadMeshHierarchyFromXInMemory(data.get(), size, options, D3D_Device(), &allocate, &userData, &root,
                                                &animController, source);
        // The retry happens just for the two out-of-memory results, and only if SystemMemoryRetry
        // finds something left to move; its nonzero result becomes the options of the second
        // attempt.
        if ((hr == D3DERR_OUTOFVIDEOMEMORY || hr == E_OUTOFMEMORY) && (options = SystemMemoryRetry(options)) != 0) {
            hr = D3DXLoadMeshHierarchyFromXInMemory(data.get(), size, options, D3D_Device(), &allocate, &userData,
                                                    &root, &animController, source);
        }
        // BindBones looks bones up from the frameRoot member, so it has to be set before the call.
        // It is also set on failure, which lets the destructor free any frames that were returned.
        frameRoot = static_cast<D3DFrame*>(root);
        if (SUCCEEDED(hr)) {
            hr = BindBones(frameRoot);
        }
        // A name given before loading is kept; otherwise the file name without its folder becomes
        // the name.
        if (SUCCEEDED(hr) && !name) {
            SetName(PathFindFileNameW(filePath));
        }
    }
    if (FAILED(hr)) {
        LogObjectResult("", hr, PathOrNill(filePath));
    }
    return hr;
}

HRESULT D3D_LoadObject(D3DObject** slot, const char16_t* path, std::uint32_t meshOptions)
{
    if (slot == nullptr) {
        return E_POINTER;
    }
    *slot = nullptr;
    auto* object = new D3DObject();
    HRESULT hr = object->Load(path, meshOptions);
    // Events are assigned just for models that have an animation controller. If that fails the
    // whole load fails, the object is released and the slot stays null.
    if (SUCCEEDED(hr) && object->animController != nullptr) {
        hr = object->AssignEvent();
    }
    if (FAILED(hr)) {
        LogObjectResult("", hr, PathOrNill(path));
        object->Release();
        return hr;
    }
    *slot = object;
    return S_OK;
}

// Returns the object without adding a reference, so the caller has to add one to keep it. If
// several objects share the name, one of them is returned.
D3DObject* D3D_FindObject(const char16_t* name)
{
    std::lock_guard guard(D3D_ObjectLock());
    const auto found = NameMap().find(D3DObjectNameKey(name));
    return found == NameMap().end() ? nullptr : found->second;
}

HRESULT D3DObject::BindBones(D3DFrame* root)
{
    for (D3DFrame* frame = root; frame != nullptr; frame = frame->Sibling()) {
        D3DMesh* container = frame->Container();
        if (container != nullptr && container->pSkinInfo != nullptr) {
            const std::uint32_t bones = container->pSkinInfo->GetNumBones();
            container->boneMatrices.assign(bones, nullptr);
            for (std::uint32_t i = 0; i < bones; ++i) {
                // The search starts at frameRoot and not at the frame being visited, because a
                // bone may sit anywhere in the tree. A bone without a frame fails the binding.
                const auto* bone =
                    static_cast<const D3DFrame*>(D3DXFrameFind(frameRoot, container->pSkinInfo->GetBoneName(i)));
                if (bone == nullptr) {
                    return E_FAIL;
                }
                // Stores the address and not the value, so each UpdateCombined shows up here
                // without binding again. The pointers hold for as long as the frames live.
                container->boneMatrices[i] = &bone->combined;
            }
        }
        const HRESULT hr = BindBones(frame->FirstChild());
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

// Visits a frame's chain of containers, then its children, then its siblings. A false from the
// callback ends the entire walk, not just the current branch.
bool D3DObject::ForEachMeshContainer(D3DFrame* frame, container_callback_t callback, void* argument)
{
    for (; frame != nullptr; frame = frame->Sibling()) {
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            if (!callback(this, frame, container, argument)) {
                return false;
            }
        }
        if (!ForEachMeshContainer(frame->FirstChild(), callback, argument)) {
            return false;
        }
    }
    return true;
}

// The three steps run in this order because each sets kObjectMatrixChanged for the last one. With
// no time passed and no flag set, nothing is recomputed.
std::int32_t D3DObject::Update(double dt)
{
    // A restarted animation is advanced even when dt is 0, so its first pose reaches the frames
    // without waiting for time to pass.
    if (animController != nullptr && (dt > 0 || (flags & kObjectAnimationRestarted) != 0)) {
        AdvanceTime(dt);
        flags = (flags & ~kObjectAnimationRestarted) | kObjectMatrixChanged;
    }
    if ((flags & kObjectTransformChanged) != 0) {
        D3DXMATRIX s, ry, rx, rz, t;
        D3DXMatrixScaling(&s, scale.x, scale.y, scale.z);
        D3DXMatrixRotationY(&ry, rotation.y);
        D3DXMatrixRotationX(&rx, rotation.x);
        D3DXMatrixRotationZ(&rz, rotation.z);
        D3DXMatrixTranslation(&t, position.x, position.y, position.z);
        // Applied from left to right: base, scale, the turns about y, x and z, then the move. With
        // an identity base, no rotation, scale 2 and position 5, a point at x = 1 lands at 1 * 2 +
        // 5 = 7.
        worldMatrix = static_cast<const D3DXMATRIX&>(baseMatrix) * s * ry * rx * rz * t;
        flags = (flags & ~kObjectTransformChanged) | kObjectMatrixChanged;
    }
    if ((flags & kObjectMatrixChanged) != 0) {
        D3DFrame::UpdateCombined(frameRoot, worldMatrix);
        flags &= ~kObjectMatrixChanged;
    }
    return 0;
}

HRESULT D3DObject::Render()
{
    // Comes before the walk because drawing a skinned container uses the output of skinning.
    D3D_FenceSkinning();
    const HRESULT hr = D3DMesh_Draw(this, frameRoot);
    if (FAILED(hr)) {
        LogResult("D3DObject::Render", hr);
    }
    return hr;
}

// Draws the containers of this frame, its siblings and their children. The first failure, be it in
// skinning, setting a texture or drawing, ends the whole walk and is returned.
HRESULT D3DMesh_Draw(D3DObject* object, D3DFrame* frame)
{
    IDirect3DDevice9* device = D3D_Device();
    for (; frame != nullptr; frame = frame->Sibling()) {
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            D3DMesh_SetWorldTransform(frame, container);
            HRESULT hr = container->IsSkinned() ? D3DMesh_UpdateSkin(container) : S_OK;
            const std::uint32_t subsets = container->IsSkinned()
                                              ? static_cast<std::uint32_t>(container->attributeTable.size())
                                              : container->NumMaterials;
            for (std::uint32_t i = 0; i < subsets && SUCCEEDED(hr); ++i) {
                // A skinned mesh is drawn by its attribute table, whose ids may have gaps: a table
                // with ids 0 and 2 draws subsets 0 and 2. For other meshes the material index is
                // the subset id.
                const std::uint32_t subset = container->IsSkinned() ? container->attributeTable[i].AttribId : i;
                if (subset < container->NumMaterials) {
                    device->SetMaterial(&container->pMaterials[subset].MatD3D);
                }
                D3DTexture* texture = subset < container->textures.size() ? container->textures[subset] : nullptr;
                // A subset without a texture sets null explicitly, or it would be drawn with the
                // texture of the subset before it.
                hr = device->SetTexture(0, texture != nullptr ? texture->texture : nullptr);
                if (FAILED(hr)) {
                    LogResult("D3D_SetTexture", hr);
                    break;
                }
                hr = container->MeshData.pMesh->DrawSubset(subset);
            }
            if (FAILED(hr)) {
                LogResult("D3DMesh::Draw", hr);
                return hr;
            }
        }
        const HRESULT hr = D3DMesh_Draw(object, frame->FirstChild());
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

D3DObject* D3DObject::Duplicate()
{
    auto* copy = new D3DObject();
    D3D_FinishSkinning();
    HRESULT hr = S_OK;
    // Pending change flags come along, so a copy made between a move and the next Update still
    // rebuilds its matrices.
    copy->flags = flags;
    copy->SetName(name ? name->c_str() : nullptr);
    copy->path = path;
    if (frameRoot == nullptr || (copy->frameRoot = frameRoot->Clone()) == nullptr) {
        hr = E_FAIL;
    }
    if (SUCCEEDED(hr)) {
        // The cloned containers have no bone matrices yet. Binding them to the copy's own frames
        // lets the two models move independently.
        hr = copy->BindBones(copy->frameRoot);
    }
    if (SUCCEEDED(hr) && animController != nullptr) {
        hr = CloneController(*this, *copy);
    }
    if (FAILED(hr)) {
        LogResult("D3DObject::Duplicate", hr);
        copy->Release();
        return nullptr;
    }
    copy->animTime = animTime;
    copy->currentTrack = currentTrack;
    copy->position = position;
    copy->scale = scale;
    copy->rotation = rotation;
    // The tables must be in place before AssignEvent runs on the copy, since the callback keys are
    // made to point into them.
    CopyEventTables(*this, *copy);
    // The copy's callback keys must point at its own tables, not at this object's.
    if (copy->animController != nullptr && (flags & kObjectEventsAssigned) != 0 && FAILED(copy->AssignEvent())) {
        LogResult("D3DObject::Duplicate", E_FAIL);
        copy->Release();
        return nullptr;
    }
    copy->eventCallback = eventCallback;
    copy->eventUserValue = eventUserValue;
    copy->currentAnimation = currentAnimation;
    copy->currentPeriod = currentPeriod;
    copy->baseMatrix = baseMatrix;
    copy->worldMatrix = worldMatrix;
    return copy;
}

void D3D_ShutdownObjects()
{
    D3D_StopSkinningPool();
    std::lock_guard guard(D3D_ObjectLock());
    // Emptied first; each destructor below then finds no entry for its object and skips the
    // removal.
    NameMap().clear();
    for (D3DObject* object : LiveObjects()) {
        DebugPrintfW(u"%S: %s", "D3D_ShutdownObjects: model still held",
                     object->name ? object->name->c_str() : u"(no name)");
    }
    // Deletes objects whatever their reference count, so no pointer to a model may be used after
    // this. Each destructor takes its object off the list, which is what ends the loop.
    while (!LiveObjects().empty()) {
        delete LiveObjects().front();
    }
    while (!D3D_LiveMeshes().empty()) {
        // The destructor is private, so the count is forced to 1 and Release does the deleting,
        // even if references were still held. The container then leaves the list by itself.
        D3D_LiveMeshes().front()->refCount = 1;
        D3D_LiveMeshes().front()->Release();
    }
}
