// .x models: a tree of frames carrying mesh containers, an optional animation controller and a
// placement (position, rotation, scale on top of the file's base transform). Objects are
// reference counted, kept in a live list and, once named, in a name map; several holders share
// one by name or make their own copy with Duplicate.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "graphics/model/d3d_mesh.h"
#include "platform/gfx/d3dx_math.h"

class ID3DXAnimationController;
class D3DObject;
struct ModelEventTable;
class D3DObjectHandler;

struct D3DFrame : D3DXFRAME {
    D3DFrame();
    ~D3DFrame();
    D3DFrame(const D3DFrame&) = delete;
    D3DFrame& operator=(const D3DFrame&) = delete;

    // combined = transformation × parent, for this frame, its siblings (same parent) and
    // their children.
    static void UpdateCombined(D3DFrame* frame, const D3DXMATRIX& parent);
    // The first frame (this, siblings' subtrees, then children) whose name ends with the suffix,
    // compared without regard to case.
    static D3DFrame* FindBySuffix(D3DFrame* frame, const char* suffix);
    // A copy of this frame, its container chain, siblings and children; null on failure.
    D3DFrame* Clone() const;

    D3DFrame* Sibling() const { return static_cast<D3DFrame*>(pFrameSibling); }
    D3DFrame* FirstChild() const { return static_cast<D3DFrame*>(pFrameFirstChild); }
    D3DMesh* Container() const { return static_cast<D3DMesh*>(pMeshContainer); }

    std::int32_t refCount = 1;
    D3DXMATRIXA16 combined;
};

// Flag bits of D3DObject::flags.
inline constexpr std::uint32_t kObjectTransformChanged = 0x1;
inline constexpr std::uint32_t kObjectAnimationRestarted = 0x2;
inline constexpr std::uint32_t kObjectMatrixChanged = 0x4;
inline constexpr std::uint32_t kObjectEventsAssigned = 0x01000000;
inline constexpr std::uint32_t kObjectPlayModeShift = 28;

using D3DObjectEventCallback = void (*)(D3DObject* object, const char* setName, const void* callbackData,
                                        std::uint32_t userValue);
using D3DObjectReleaseCallback = void (*)(D3DObject* object, std::uint32_t userValue);

class D3DObject {
public:
    D3DObject();
    D3DObject(const D3DObject&) = delete;
    D3DObject& operator=(const D3DObject&) = delete;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last destroys the object. Returns the references left.
    std::uint32_t Release();

    HRESULT Load(const char16_t* path, std::uint32_t meshOptions);
    // S_OK when the object now has a name; E_OUTOFMEMORY for a null name.
    HRESULT SetName(const char16_t* name);
    D3DObject* Duplicate();
    std::int32_t Update(double dt);
    HRESULT Render();
    HRESULT BindBones(D3DFrame* root);
    // Calls the callback for each container of the tree (frame, siblings, children) until one
    // returns false; the result is false then.
    using container_callback_t = bool (*)(D3DObject* object, D3DFrame* frame, D3DMesh* container, void* argument);
    bool ForEachMeshContainer(D3DFrame* frame, container_callback_t callback, void* argument);

    // Animation (model_animation.cpp).
    void AdvanceTime(double dt);
    HRESULT SetAnimation(std::int32_t index, double blendSeconds);
    std::int32_t FindAnimation(const char* name);
    double GetAnimationPeriod(std::int32_t index);
    // Stores a copy of an event table (set name, playback, count, events) unless one exists
    // for the set; a table whose count does not fit its data is refused.
    void AddAnimationEvents(const std::uint8_t* data, std::size_t size);
    HRESULT AssignEvent();
    void OnAnimationEvent(std::uint32_t track, const void* callbackData);

    // Skinning (skinning_pool.cpp).
    HRESULT QueueSkinning(D3DMesh* container);

    std::atomic<std::uint32_t> refCount{1};
    std::uint32_t flags = kObjectAnimationRestarted | kObjectMatrixChanged;
    std::optional<std::u16string> name;
    std::u16string nameKey;
    std::optional<std::u16string> path;
    ID3DXAnimationController* animController = nullptr;
    double animTime = 0;
    std::int32_t currentTrack = 0;
    std::map<std::string, std::int32_t> animationIndex;
    std::uint32_t trackActive[2] = {0, 0};
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 scale{1, 1, 1};
    D3DXVECTOR3 rotation{0, 0, 0};
    std::unique_ptr<std::map<std::string, ModelEventTable>> eventTables;
    std::unique_ptr<D3DObjectHandler> callbackHandler;
    D3DObjectEventCallback eventCallback = nullptr;
    std::uint32_t eventUserValue = 0;
    std::int32_t currentAnimation = -1;
    double currentPeriod = 0;
    D3DFrame* frameRoot = nullptr;
    D3DXMATRIXA16 baseMatrix;
    D3DXMATRIXA16 worldMatrix;
    std::vector<std::uint8_t> attachedBlock;
    D3DObjectReleaseCallback releaseCallback = nullptr;
    std::uint32_t releaseUserValue = 0;

private:
    ~D3DObject();
    friend void D3D_ShutdownObjects();
};

// The lock of the live lists, the name map and of building and freeing objects and containers.
std::recursive_mutex& D3D_ObjectLock();
// Live objects in creation order (under the object lock).
const std::vector<D3DObject*>& D3D_LiveObjects();

HRESULT D3D_LoadObject(D3DObject** slot, const char16_t* path, std::uint32_t meshOptions);
D3DObject* D3D_FindObject(const char16_t* name);
HRESULT D3DMesh_Draw(D3DObject* object, D3DFrame* frame);
// The last teardown step: stops the skinning pool and frees every object and container still
// alive, logging each one that a holder forgot.
void D3D_ShutdownObjects();

// The lower-cased key of a name.
std::u16string D3DObjectNameKey(const char16_t* name);
