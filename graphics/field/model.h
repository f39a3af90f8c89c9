// Model nodes: placed instances of loaded .x hierarchies. Every live CModel is in one registry;
// the per-frame advance, the blend-code passes and the highest-layer table walk it, so a model
// draws simply by existing with its drawn flag set. Each material of a hierarchy carries one
// record (blend code, layer, flags, callbacks, extension), shared by every model on that
// hierarchy.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/field/xfile_extend.h"
#include "graphics/model/d3d_object.h"

class CFieldMap;
class CModel;
struct SModelMaterial;

// The extension data one material of a loaded field model carries.
struct SFieldMaterialExtend : SCommonMaterialExtend {
    std::int32_t blendCode = 1;
    std::vector<std::uint32_t> savedColors; // empty until saved for bump materials
};

// Blend codes: they select the pass that draws a material.
enum : std::int32_t {
    kBlendNone = 0,
    kBlendCopy = 1,
    kBlendCopyA = 2,
    kBlendCopyM = 3,
    kBlendMask = 4,
    kBlendStep = 5,
    kBlendMulti = 6,
    kBlendAnti = 7,
    kBlendAlpha0 = 8,
    kBlendAlpha = 9,
    kBlendAlpha2 = 10,
    kBlendAlpha3 = 11,
    kBlendAdd0 = 12,
    kBlendAdd = 13,
    kBlendSub = 14,
    kBlendCodeCount = 32,
};

// Flag bits of CModel::flags.
enum : std::uint8_t {
    kModelDrawn = 0x1,
    kModelAdvanced = 0x2,
    kModelFollowsClock = 0x4,
    kModelFlipCull = 0x8,
};

// (model, frame, container, record, context) → non-zero when the material is drawn.
using model_draw_callback_t = std::int32_t (*)(CModel* model, D3DFrame* frame, D3DMesh* container,
                                               SModelMaterial* record, void* context);
// (model, frame, container, record, map, scaled elapsed seconds).
using model_advance_callback_t = std::int32_t (*)(CModel* model, D3DFrame* frame, D3DMesh* container,
                                                  SModelMaterial* record, CFieldMap* map, double elapsed);
// Before (phase 1) and after (phase 0) a model draws a pass; non-zero in phase 1 skips it.
using model_draw_hook_t = std::int32_t (*)(CModel* model, std::int32_t phase, std::int32_t blendCode,
                                           std::int32_t layer, std::uint32_t mask, void* context, void* hookData);
// Called once per material record as it is built (negative aborts the load), and by
// CModel::EnumerateMeshes (0 stops the walk, negative skips the item's children).
using model_material_callback_t = std::int32_t (*)(CModel* model, D3DFrame* frame, D3DMesh* container,
                                                   SModelMaterial* record, void* context);

struct SModelMaterial {
    std::uint32_t materialIndex = 0;
    std::int32_t blendCode = kBlendCopy;
    std::int32_t layer = 0;
    std::uint32_t flags = 0;
    std::vector<std::uint16_t> vertices; // distinct vertex indices of the material's faces
    D3DXVECTOR3 centre{0, 0, 0};
    model_advance_callback_t advanceCallback = nullptr;
    model_draw_callback_t drawCallback = nullptr;
    D3DXVECTOR3 lightVector{0, 0, 0}; // kept by the drawing of light-facing normal maps
    // Darkened by the shadow map as the main image drew it: the receiving pass leaves it alone.
    bool shadowFolded = false;
    std::unique_ptr<SFieldMaterialExtend> extension;
};

// What the pass being drawn (or the advance being run) hands its callbacks.
struct SModelPassContext {
    std::int32_t blendCode = 0;
    std::int32_t layer = 0;
    std::uint32_t mask = 0;
    void* context = nullptr;
    double scaledStep = 0;
};

// Per hierarchy: its bounds and, per blend code, the highest layer its materials use (-1 none).
struct SModelDrawTable {
    D3DXVECTOR3 min{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    D3DXVECTOR3 max{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    D3DXVECTOR3 centre{0, 0, 0};
    float radius = 0;
    std::int32_t highestLayer[kBlendCodeCount];
    // Every material keeps the pass's depth test and depth writes: with blending off the
    // model's draws may go before or after its neighbours' without changing the picture.
    bool depthOrdered = false;
    SModelDrawTable();
};

class CModel {
public:
    CModel();
    virtual ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    void AddRef() { ++refCount; }
    // Drops one reference; the last destroys the model. Returns the references left.
    std::int32_t Release();

    // Loads (or shares, by file name) the hierarchy; the first load of a hierarchy builds its
    // material records with the field material set-up, which receives the context.
    HRESULT Load(const char16_t* path, void* context, const D3DXMATRIX* offset, bool forceCopy,
                 std::uint32_t loadFlags);
    void SetMatrix(const D3DXMATRIX& m);
    // World = localOffset × placement, written into the object, and its frames updated.
    void UpdateWorld();
    // The model's drawn table, or null before a load.
    SModelDrawTable* DrawTable() const;

    static void AdvanceAll(CFieldMap* map, double elapsed);
    void Advance(CFieldMap* map, double elapsed);
    HRESULT RunMaterialCallbacks(D3DFrame* frame);
    std::int32_t EnumerateMeshes(model_material_callback_t callback, void* context);
    // One pass of this model for the pass context's blend code, layer and mask.
    HRESULT DrawPass();

    // Every live model, in creation order.
    static const std::vector<CModel*>& Registry();

    std::int32_t refCount = 1;
    D3DObject* object = nullptr;
    D3DXMATRIX placement;
    D3DXMATRIX localOffset;
    double time = 0;
    double speed = 1.0;
    std::uint8_t flags = kModelDrawn | kModelAdvanced;
    model_draw_hook_t drawHook = nullptr;
    void* drawHookData = nullptr;
    // Creation order, which the registry keeps.
    std::uint64_t creation = 0;
};

// Draws one pass over all drawn models: every layer from 0 up to the highest layer of the blend
// code, in ascending order, registry order within a layer. In an opaque pass of the main image
// or the reflection (depth test and writes on, blending and stencil off) each run of models
// whose draws depth orders goes nearest first, so that the depth test spares the shading of
// what they hide; models outside such runs keep their places.
std::int32_t DrawPassAll(std::int32_t blendCode, std::uint32_t mask, void* context);
// The depth-sorted pass for blended materials: layer by layer, back to front within a layer.
// Its callbacks and hooks receive the pass's item list as their context.
std::int32_t DrawSortedPass(std::int32_t blendCode, std::uint32_t mask, void* context);
// The highest layer any model uses for the blend code, -1 when none does.
std::int32_t GetHighestLayer(std::int32_t blendCode);
void RebuildLayerTable();
// While frozen the highest-layer table is not rebuilt.
void FreezeLayerTable(bool frozen);
HRESULT ComputeBoundingBoxMesh(D3DFrame* frame, D3DXVECTOR3* min, D3DXVECTOR3* max);

// The pass context of the pass or advance in progress.
SModelPassContext& ModelPassContext();
// The global model clock in seconds.
double ModelClock();
// The visibility of a bounding sphere under the device's current camera, projection and fog.
bool ModelSphereVisible(const D3DXVECTOR3& centre, float radius, const D3DXMATRIX& world);
