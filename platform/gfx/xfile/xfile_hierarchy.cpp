/*
 * Turns a .x file held in memory into a tree of frames and mesh containers, with an optional
 * animation controller. The entry point parses the bytes into a shared document, has a loader walk
 * its top-level objects and build the frames, and then hands the finished tree to the animation
 * loader. Frames and containers are created and destroyed through the caller's allocator, and
 * objects the loader does not handle itself go to the caller's user-data callbacks. Each loading
 * step either passes on a complete subtree or destroys what it had built before returning the
 * failure, so callers clean up only what they have already linked. Destroying and searching a tree
 * work on the same first-child and next-sibling links.
 */
#include "platform/gfx/xfile/xfile_hierarchy.h"

#include <cstring>
#include <memory>

#include "platform/gfx/gfx_log.h"
#include "platform/gfx/xfile/xfile_animation.h"
#include "platform/gfx/xfile/xfile_lexer.h"
#include "platform/gfx/xfile/xfile_mesh.h"

namespace {

using namespace rothmel::gfx;
using namespace rothmel::gfx::xfile;

// Holds what one load needs while it recurses. The loader does not clear the links of a new frame
// or container, so the allocator must return them null: both the linking and D3DXFrameDestroy rely
// on that.
class hierarchy_loader_t {
public:
    hierarchy_loader_t(std::shared_ptr<const document_t> document, std::uint32_t options, IDirect3DDevice9* device,
                       ID3DXAllocateHierarchy* allocate, ID3DXLoadUserData* userData, std::string_view source)
        : document_(std::move(document)), options_(options), device_(device), allocate_(allocate),
          userData_(userData), source_(source)
    {
    }

    // Writes *root only on success. Top-level frames and meshes are chained as siblings in file
    // order while the loop runs.
    HRESULT Load(D3DXFRAME** root)
    {
        D3DXFRAME* first = nullptr;
        D3DXFRAME* last = nullptr;
        std::size_t count = 0;
        HRESULT hr = D3D_OK;
        for (const auto& object : document_->objects) {
            const GUID& type = object->type->guid;
            D3DXFRAME* frame = nullptr;
            if (SameGuid(type, TID_D3DRMFrame)) {
                hr = LoadFrame(*object, &frame);
            } else if (SameGuid(type, TID_D3DRMMesh)) {
                hr = LoadMeshFrame(*object, &frame);
            } else if (IsUserData(*object)) {
                hr = CallUser(*object, [&](ID3DXFileData* data) { return userData_->LoadTopLevelData(data); });
            }
            // The failing call has already destroyed its own frame, so only the frames linked in
            // earlier rounds remain for the cleanup below.
            if (FAILED(hr)) {
                break;
            }
            // Stays null for user data and ignored objects, which add nothing to the chain or to
            // count.
            if (frame != nullptr) {
                (last == nullptr ? first : last->pFrameSibling) = frame;
                last = frame;
                ++count;
            }
        }
        // User data alone does not make a hierarchy, even if its callbacks succeeded. The name is
        // printed with an explicit length because a string_view need not end in a NUL.
        if (SUCCEEDED(hr) && count == 0) {
            LogLine("%.*s(1): error: the file holds no frame or mesh", static_cast<int>(source_.size()),
                    source_.data());
            hr = D3DXERR_LOADEDMESHASNODATA;
        }
        // The caller gets a single root: two frames and one mesh give count 3 and become children
        // of a new unnamed frame, while a lone frame is returned as it is. If CreateFrame fails,
        // first still heads the chain, so the cleanup reaches every frame.
        if (SUCCEEDED(hr) && count > 1) {
            D3DXFRAME* top = nullptr;
            hr = allocate_->CreateFrame(nullptr, &top);
            if (SUCCEEDED(hr)) {
                top->pFrameFirstChild = first;
                first = top;
            }
        }
        if (FAILED(hr)) {
            for (D3DXFRAME* frame = first; frame != nullptr;) {
                D3DXFRAME* next = frame->pFrameSibling;
                // D3DXFrameDestroy also destroys the siblings of the frame it is given. Without
                // this cut, the first call would free the whole chain and next would point to
                // freed memory.
                frame->pFrameSibling = nullptr;
                D3DXFrameDestroy(frame, allocate_);
                frame = next;
            }
            return hr;
        }
        *root = first;
        return D3D_OK;
    }

private:
    // Tells which remaining top-level objects go to the user callback. Animation sets are read
    // later from the document by LoadAnimationSets; "Header" is matched by name, the others by
    // GUID.
    static bool IsUserData(const data_object_t& object)
    {
        static const GUID* const kKnown[] = {&TID_D3DRMMaterial, &TID_D3DRMAnimationSet, &TID_D3DRMAnimTicksPerSecond};
        for (const GUID* known : kKnown) {
            if (SameGuid(object.type->guid, *known)) {
                return false;
            }
        }
        return object.type->name != "Header";
    }

    template <class F>
    HRESULT CallUser(const data_object_t& object, F call)
    {
        // Returning before call runs is what lets the callers' lambdas use userData_ without a
        // check of their own.
        if (userData_ == nullptr) {
            return D3D_OK;
        }
        ID3DXFileData* data = new ID3DXFileData(document_, &object, false);
        const HRESULT hr = call(data);
        // Drops the reference held since creation; a callback that keeps the object must add its
        // own.
        data->Release();
        return hr;
    }

    // Builds a frame and its subtree from the children in file order. A referenced child is loaded
    // like a nested one, so two references to the same frame give two separate copies.
    HRESULT LoadFrame(const data_object_t& object, D3DXFRAME** out)
    {
        D3DXFRAME* frame = nullptr;
        HRESULT hr = allocate_->CreateFrame(object.name.empty() ? nullptr : object.name.c_str(), &frame);
        if (FAILED(hr)) {
            return hr;
        }
        D3DXFRAME* lastChild = nullptr;
        D3DXMESHCONTAINER* lastContainer = nullptr;
        for (const data_object_t* child : object.children) {
            const GUID& type = child->type->guid;
            if (SameGuid(type, TID_D3DRMFrameTransformMatrix)) {
                // A matrix takes 16 floats, 64 bytes. With fewer, the frame keeps the matrix that
                // CreateFrame gave it; with several matrix children, the last one wins. The copy
                // is bytewise because the values sit in a plain byte block.
                if (child->bytes.size() >= sizeof(float) * 16) {
                    std::memcpy(&frame->TransformationMatrix.m[0][0], child->bytes.data(), sizeof(float) * 16);
                }
            } else if (SameGuid(type, TID_D3DRMFrame)) {
                D3DXFRAME* sub = nullptr;
                hr = LoadFrame(*child, &sub);
                if (SUCCEEDED(hr)) {
                    (lastChild == nullptr ? frame->pFrameFirstChild : lastChild->pFrameSibling) = sub;
                    lastChild = sub;
                }
            } else if (SameGuid(type, TID_D3DRMMesh)) {
                D3DXMESHCONTAINER* container = nullptr;
                hr = LoadContainer(*child, &container);
                if (SUCCEEDED(hr)) {
                    (lastContainer == nullptr ? frame->pMeshContainer : lastContainer->pNextMeshContainer) = container;
                    lastContainer = container;
                }
            } else {
                // The callback sees the frame as built so far: children later in the file,
                // possibly including the matrix, are not applied yet, and the frame has no parent
                // link.
                hr = CallUser(*child, [&](ID3DXFileData* data) { return userData_->LoadFrameChildData(frame, data); });
            }
            if (FAILED(hr)) {
                // Finished children and containers are already attached, so this one call frees
                // them too.
                D3DXFrameDestroy(frame, allocate_);
                return hr;
            }
        }
        *out = frame;
        return D3D_OK;
    }

    HRESULT LoadContainer(const data_object_t& object, D3DXMESHCONTAINER** out)
    {
        loaded_mesh_t loaded;
        std::string error;
        // Stays a failure code if LoadMesh returns false without setting one.
        HRESULT hr = E_FAIL;
        if (!LoadMesh(object, options_, device_, source_, loaded, error, hr)) {
            LogLine("%s", error.c_str());
            return hr;
        }
        const D3DXMESHDATA meshData{D3DXMESHTYPE_MESH, loaded.mesh};
        D3DXMESHCONTAINER* container = nullptr;
        // The material and adjacency pointers lead into loaded, which ends with this function, so
        // an allocator that wants to keep the arrays must copy them.
        hr = allocate_->CreateMeshContainer(object.name.empty() ? nullptr : object.name.c_str(), &meshData,
                                            loaded.materials.materials.data(), nullptr,
                                            static_cast<std::uint32_t>(loaded.materials.materials.size()),
                                            loaded.adjacency.data(), loaded.skin, &container);
        if (FAILED(hr)) {
            return hr;
        }
        for (const data_object_t* child : loaded.userChildren) {
            hr = CallUser(*child,
                          [&](ID3DXFileData* data) { return userData_->LoadMeshChildData(container, data); });
            if (FAILED(hr)) {
                // The container is not linked to a frame yet, so the caller's D3DXFrameDestroy
                // would not reach it.
                allocate_->DestroyMeshContainer(container);
                return hr;
            }
        }
        *out = container;
        return D3D_OK;
    }

    // A top-level mesh sits in a frame of its own.
    HRESULT LoadMeshFrame(const data_object_t& object, D3DXFRAME** out)
    {
        D3DXFRAME* frame = nullptr;
        HRESULT hr = allocate_->CreateFrame(nullptr, &frame);
        if (FAILED(hr)) {
            return hr;
        }
        // On failure pMeshContainer is left unwritten, so the destroy call below finds only the
        // empty frame.
        hr = LoadContainer(object, &frame->pMeshContainer);
        if (FAILED(hr)) {
            D3DXFrameDestroy(frame, allocate_);
            return hr;
        }
        *out = frame;
        return D3D_OK;
    }

    // Shared, because the data objects handed to user callbacks are constructed with it as well.
    std::shared_ptr<const document_t> document_;
    std::uint32_t options_;
    IDirect3DDevice9* device_;
    ID3DXAllocateHierarchy* allocate_;
    ID3DXLoadUserData* userData_;
    // Not owned: the caller's text must outlive the loader.
    std::string_view source_;
};

} // namespace

// userData and controller may be null; the other pointers are required. After the argument check,
// any failure leaves *root null.
HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* data, std::uint32_t size, std::uint32_t options,
                                           IDirect3DDevice9* device, ID3DXAllocateHierarchy* allocate,
                                           ID3DXLoadUserData* userData, D3DXFRAME** root,
                                           ID3DXAnimationController** controller, std::string_view sourceName)
{
    if (data == nullptr || device == nullptr || allocate == nullptr || root == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *root = nullptr;
    if (controller != nullptr) {
        *controller = nullptr;
    }
    auto document = std::make_shared<document_t>();
    std::string error;
    if (!ParseDocument(std::string_view(static_cast<const char*>(data), size), StandardTemplates(), sourceName,
                       *document, error)) {
        LogLine("%s", error.c_str());
        return D3DXFERR_PARSEERROR;
    }
    hierarchy_loader_t loader(document, options, device, allocate, userData, sourceName);
    HRESULT hr = loader.Load(root);
    if (SUCCEEDED(hr) && controller != nullptr) {
        // Runs last because it needs the finished frame tree. If it fails, the tree is destroyed
        // too, so the caller never receives frames with a failed result.
        hr = LoadAnimationSets(*document, sourceName, *root, controller);
        if (FAILED(hr)) {
            D3DXFrameDestroy(*root, allocate);
            *root = nullptr;
        }
    }
    return hr;
}

// Siblings are walked in a loop and only children recursively: nesting is capped by the
// reader, sibling counts are not.
HRESULT D3DXFrameDestroy(D3DXFRAME* root, ID3DXAllocateHierarchy* allocate)
{
    if (root == nullptr || allocate == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT result = D3D_OK;
    // Releases containers, then the child subtree, then the frame itself. The next pointers are
    // read before each destroy call, since the memory may be gone afterwards.
    for (D3DXFRAME* frame = root; frame != nullptr;) {
        for (D3DXMESHCONTAINER* container = frame->pMeshContainer; container != nullptr;) {
            D3DXMESHCONTAINER* next = container->pNextMeshContainer;
            allocate->DestroyMeshContainer(container);
            container = next;
        }
        if (frame->pFrameFirstChild != nullptr) {
            D3DXFrameDestroy(frame->pFrameFirstChild, allocate);
        }
        D3DXFRAME* next = frame->pFrameSibling;
        const HRESULT hr = allocate->DestroyFrame(frame);
        // Keeps the first failure among these siblings while still destroying the rest: D3D_OK,
        // E_FAIL, D3D_OK returns E_FAIL.
        result = FAILED(result) ? result : hr;
        frame = next;
    }
    return result;
}

// Searches depth first: a frame, then its whole subtree, then its next sibling, including siblings
// of root. If a child of the first frame and the second frame share a name, the child is found.
// Case matters, unnamed frames never match, and a null name or root gives null.
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* root, const char* name)
{
    for (const D3DXFRAME* frame = root; frame != nullptr; frame = frame->pFrameSibling) {
        if (name != nullptr && frame->Name != nullptr && std::strcmp(frame->Name, name) == 0) {
            return const_cast<D3DXFRAME*>(frame);
        }
        if (D3DXFRAME* found = D3DXFrameFind(frame->pFrameFirstChild, name)) {
            return found;
        }
    }
    return nullptr;
}
