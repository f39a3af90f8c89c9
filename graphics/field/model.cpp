/*
 * Keeps a registry of models, loads the objects they show, advances them each frame and draws
 * their materials in passes chosen by blend code, layer and flag mask. Models may share one
 * object, so its world matrix and frames hold the values of whichever model updated them last, and
 * each model updates them again before it is drawn. Load builds the material records and a draw
 * table per object, and the passes use these tables to leave models out early. The current pass
 * travels through one shared context that callbacks and hooks can read. Changes mark the layer
 * tables stale, and a rebuild, normally at the end of AdvanceAll, makes them current.
 */
#include "graphics/field/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "base/debug_log.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/device_log.h"
#include "graphics/device/texture.h"
#include "graphics/field/field_map.h"
#include "graphics/field/field_map_models.h"
#include "graphics/field/geometry.h"
#include "graphics/model/skinning_pool.h"
#include "platform/gfx/d3dx_anim.h"

using rothmel::graphics::LogResult;

namespace {

constexpr std::size_t kRegistryLimit = 0x15555555;

// The one state that all models share. The draw tables are keyed by object, not by model, so
// models showing the same object find the same table.
struct model_state_t {
    std::vector<CModel*> registry;
    // Models made and models that left the registry so far: a walk over it knows from these
    // which models are new and whether any may have gone.
    std::uint64_t made = 0;
    std::uint64_t removals = 0;
    // The highest layer in use for each blend code over all registered models, or -1 where no
    // record has the code.
    std::int32_t highestLayer[kBlendCodeCount];
    // Set by whatever may change the table (the registry, a model's object, a draw table, a
    // walk handed the records): the advance of every frame rebuilds it only then, as walking
    // each model's records again was a third of the advance on a floor's scenery.
    bool layersStale = false;
    // While set, RebuildLayerTable only marks the tables stale.
    bool frozen = false;
    double clock = 0;
    // Rewritten by each advance and each pass, so its values hold only for the work now running.
    SModelPassContext pass;
    std::unordered_map<const D3DObject*, std::unique_ptr<SModelDrawTable>> tables;

    model_state_t() { std::fill(std::begin(highestLayer), std::end(highestLayer), -1); }
};

// The state is made on first use, so a model constructed during static initialization already
// finds its registry.
model_state_t& State()
{
    static model_state_t state;
    return state;
}

// Blend codes index the layer arrays, so a record with a code outside the range is left out of
// them.
bool ValidBlendCode(std::int32_t blendCode) { return blendCode >= 0 && blendCode < kBlendCodeCount; }

// Visits a frame's containers, then its children, then its next sibling. Siblings are looped over
// and only children recurse, so the stack grows with the depth of the tree and not with its width.
// Containers without records are passed over.
template <typename Visit>
void ForEachRecord(D3DFrame* frame, Visit&& visit)
{
    for (; frame != nullptr; frame = frame->Sibling()) {
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            if (container->materialRecords) {
                for (std::uint32_t i = 0; i < container->NumMaterials; ++i) {
                    visit(frame, container, container->materialRecords[i]);
                }
            }
        }
        ForEachRecord(frame->FirstChild(), visit);
    }
}

// The counterpart of the count that BuildRecords raises on each container it reaches: the records
// go when the last user leaves. The test for a positive count passes over containers that were
// never counted, such as those after the point where a build stopped.
void ReleaseRecords(D3DFrame* frame)
{
    for (; frame != nullptr; frame = frame->Sibling()) {
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            if (container->recordUseCount > 0 && --container->recordUseCount == 0) {
                container->materialRecords.reset();
            }
        }
        ReleaseRecords(frame->FirstChild());
    }
}

// The object's draw table and material records go with it.
void ReleaseDrawTable(D3DObject* object, std::uint32_t)
{
    ReleaseRecords(object->frameRoot);
    State().tables.erase(object);
    // The object's records no longer count towards the highest layers.
    State().layersStale = true;
}

// Gives 0 when there is no device, which makes PassOrdersByDepth answer false.
std::uint32_t RenderState(D3DRENDERSTATETYPE state)
{
    DWORD value = 0;
    if (IDirect3DDevice9Ex* device = D3D_Device()) {
        device->GetRenderState(state, &value);
    }
    return value;
}

void SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value)
{
    if (IDirect3DDevice9Ex* device = D3D_Device()) {
        device->SetRenderState(state, value);
    }
}

// Culling that is switched off stays off, since there is no side to swap.
std::uint32_t FlippedCull(std::uint32_t cull)
{
    if (cull == D3DCULL_CW) {
        return D3DCULL_CCW;
    }
    return cull == D3DCULL_CCW ? D3DCULL_CW : cull;
}

// Swaps the cull mode for a mirrored model and puts it back at the end of the scope.
class cull_flip_t {
public:
    // A null model flips nothing; DrawSortedPass starts that way and chooses its models later
    // through Switch.
    explicit cull_flip_t(const CModel* model)
    {
        if (model != nullptr && (model->flags & kModelFlipCull) != 0) {
            Apply(model);
        }
    }
    ~cull_flip_t() { Restore(); }
    cull_flip_t(const cull_flip_t&) = delete;
    cull_flip_t& operator=(const cull_flip_t&) = delete;

    void Switch(const CModel* model)
    {
        // Restoring first means the saved mode is the unflipped one. Going from one mirrored model
        // straight to another without it would save the flipped mode and flip that back to normal.
        Restore();
        if ((model->flags & kModelFlipCull) != 0) {
            Apply(model);
        }
    }

private:
    void Apply(const CModel*)
    {
        saved_ = RenderState(D3DRS_CULLMODE);
        active_ = true;
        SetRenderState(D3DRS_CULLMODE, FlippedCull(saved_));
    }
    void Restore()
    {
        // Only a flip that is in force is undone, so restoring twice is harmless and a scope that
        // flipped nothing leaves the device's state alone.
        if (active_) {
            SetRenderState(D3DRS_CULLMODE, saved_);
            active_ = false;
        }
    }

    std::uint32_t saved_ = 0;
    bool active_ = false;
};

// The material drawn by its callback, or the default way: material, texture, subset.
HRESULT DrawMaterial(CModel* model, D3DFrame* frame, D3DMesh* container, SModelMaterial& record, void* context)
{
    // A non-zero answer means the callback has dealt with the material; zero falls through to the
    // default drawing.
    if (record.drawCallback != nullptr && record.drawCallback(model, frame, container, &record, context) != 0) {
        return S_OK;
    }
    IDirect3DDevice9Ex* device = D3D_Device();
    const std::uint32_t index = record.materialIndex;
    if (device == nullptr || container->MeshData.pMesh == nullptr) {
        return E_FAIL;
    }
    if (index < container->NumMaterials) {
        device->SetMaterial(&container->pMaterials[index].MatD3D);
    }
    // An index without a texture binds null, so that the texture of the previous draw does not
    // carry over.
    D3DTexture* texture = index < container->textures.size() ? container->textures[index] : nullptr;
    const HRESULT hr = device->SetTexture(0, texture != nullptr ? texture->texture : nullptr);
    // A texture that cannot be set is only logged. The subset is still drawn, and the result
    // returned is that of the draw.
    if (FAILED(hr)) {
        LogResult("D3D_SetTexture", hr);
    }
    return container->MeshData.pMesh->DrawSubset(index);
}

// A record with no vertices has nothing to draw. One shared bit between its flags and the mask is
// enough, but the blend code must match exactly.
bool RecordInPass(const SModelMaterial& record, std::int32_t blendCode, std::uint32_t mask)
{
    return !record.vertices.empty() && (record.flags & mask) != 0 && record.blendCode == blendCode;
}

// One sorted-pass item: a material with its centre's view depth.
struct sorted_item_t {
    float depth;
    std::int32_t layer;
    CModel* model;
    D3DFrame* frame;
    D3DMesh* container;
    SModelMaterial* record;
};

D3DXMATRIX ContainerWorld(const D3DFrame* frame, const D3DMesh* container)
{
    D3DXMATRIX world;
    // Gives the transform that belongs to a record's centre. For a skinned container this is the
    // identity, so its centre is taken as already placed; other containers follow their frame.
    if (container->IsSkinned()) {
        D3DXMatrixIdentity(&world);
    } else {
        world = frame->combined;
    }
    return world;
}

// The callback's answer steers the walk: 0 ends all of it, a negative value skips what lies below,
// and a positive one goes in. It is called with a null container for a frame and a null record for
// a container. The result is 0 when the callback ended the walk, else 1.
std::int32_t WalkMeshes(CModel* model, D3DFrame* frame, model_material_callback_t callback, void* context)
{
    for (; frame != nullptr; frame = frame->Sibling()) {
        const std::int32_t frameResult = callback(model, frame, nullptr, nullptr, context);
        if (frameResult == 0) {
            return 0;
        }
        if (frameResult < 0) {
            // Skips the frame's children as well as its meshes, and goes on with the next sibling.
            continue;
        }
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            const std::int32_t containerResult = callback(model, frame, container, nullptr, context);
            if (containerResult == 0) {
                return 0;
            }
            for (std::uint32_t i = 0; containerResult > 0 && container->materialRecords && i < container->NumMaterials;
                 ++i) {
                if (callback(model, frame, container, &container->materialRecords[i], context) == 0) {
                    return 0;
                }
            }
        }
        if (WalkMeshes(model, frame->FirstChild(), callback, context) == 0) {
            return 0;
        }
    }
    return 1;
}

} // namespace

// Starts with no layer for any blend code, so the first record of a code sets its value whatever
// its layer from 0 up.
SModelDrawTable::SModelDrawTable() { std::fill(std::begin(highestLayer), std::end(highestLayer), -1); }

SModelPassContext& ModelPassContext() { return State().pass; }

double ModelClock() { return State().clock; }

const std::vector<CModel*>& CModel::Registry() { return State().registry; }

CModel::CModel()
{
    D3DXMatrixIdentity(&placement);
    D3DXMatrixIdentity(&localOffset);
    auto& registry = State().registry;
    // Thrown before the model is numbered or registered, so the shared state is unchanged.
    if (registry.size() >= kRegistryLimit) {
        throw std::length_error("list too long");
    }
    // Numbers only grow and new models go to the end, so the registry stays sorted by creation.
    // The binary search in AdvanceAll depends on this.
    creation = State().made++;
    registry.push_back(this);
    State().layersStale = true;
}

CModel::~CModel()
{
    if (object != nullptr) {
        // This is the last reference and no callback would clear the object's table, so it is done
        // here. A table left behind would be keyed by a dead pointer, and a later object at the
        // same address would find it.
        if (object->refCount.load() == 1 && object->releaseCallback == nullptr) {
            ReleaseDrawTable(object, 0);
        }
        object->Release();
        object = nullptr;
    }
    auto& registry = State().registry;
    // Removal keeps the remaining models in order, and the raised count tells an AdvanceAll in
    // progress to find its place again.
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    ++State().removals;
    RebuildLayerTable();
}

std::int32_t CModel::Release()
{
    // The count is kept in a local because the member is gone once the model has deleted itself.
    const std::int32_t left = --refCount;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Null means either no object or an object whose records have not been built. Each call is a hash
// look-up, so keep the result when it is needed twice.
SModelDrawTable* CModel::DrawTable() const
{
    if (object == nullptr) {
        return nullptr;
    }
    const auto found = State().tables.find(object);
    return found == State().tables.end() ? nullptr : found->second.get();
}

// With row vectors the offset acts first and the placement second. The result is stored in the
// object, which other models may share, so it must be called again before this model's frames are
// read or drawn.
void CModel::UpdateWorld()
{
    if (object == nullptr) {
        return;
    }
    object->worldMatrix = localOffset * placement;
    D3DFrame::UpdateCombined(object->frameRoot, object->worldMatrix);
}

// Changes only the object's root matrix and flags it; the combined matrices of the frames stay as
// they were until UpdateWorld runs.
void CModel::SetMatrix(const D3DXMATRIX& m)
{
    placement = m;
    if (object != nullptr) {
        object->worldMatrix = localOffset * placement;
        object->flags |= kObjectMatrixChanged;
    }
}

namespace {

// The material records of every container under the frame, built by the first model that
// loads the hierarchy; the box of its meshes widens the table's.
HRESULT BuildRecords(CModel* model, D3DFrame* frame, SModelDrawTable& table, void* context)
{
    for (; frame != nullptr; frame = frame->Sibling()) {
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            // Every visit is counted, even when the records exist already, because ReleaseRecords
            // takes one off for each object that goes. Only the first user of a container builds
            // its records.
            if (++container->recordUseCount != 1) {
                continue;
            }
            ID3DXMesh* mesh = container->MeshData.pMesh;
            if (mesh == nullptr) {
                continue;
            }
            if (container->attributeTable.empty()) {
                std::uint32_t count = 0;
                mesh->GetAttributeTable(nullptr, &count);
                container->attributeTable.resize(count);
                mesh->GetAttributeTable(container->attributeTable.data(), &count);
            }
            if (container->secondTextures.size() < container->NumMaterials) {
                container->secondTextures.resize(container->NumMaterials, nullptr);
            }
            if (!container->materialRecords) {
                container->materialRecords = std::shared_ptr<SModelMaterial[]>(new SModelMaterial[container->NumMaterials]);
            }
            // The transform is set and the skin brought up to date before measuring, so that the
            // box encloses the vertices in their present pose.
            D3DMesh_SetWorldTransform(frame, container);
            D3DMesh_UpdateSkin(container);
            D3DXVECTOR3 min, max;
            const D3DXMATRIX world = d3dApplication != nullptr ? d3dApplication->world : ContainerWorld(frame, container);
            if (SUCCEEDED(ComputeMeshBoundingBox(mesh, &min, &max, &world)) && mesh->GetNumVertices() > 0) {
                D3DXVec3Minimize(&table.min, &table.min, &min);
                D3DXVec3Maximize(&table.max, &table.max, &max);
            }
            for (std::uint32_t i = 0; i < container->NumMaterials; ++i) {
                SModelMaterial& record = container->materialRecords[i];
                record.materialIndex = i;
                CollectSubsetVertices(container, i, record.vertices);
                // An empty subset gets no set-up, and its empty vertex list keeps it out of the
                // passes and the advance callbacks.
                if (record.vertices.empty()) {
                    continue;
                }
                // The set-up of an earlier material may have replaced the mesh.
                D3DXVECTOR3 low, high;
                if (SUCCEEDED(ComputeSubsetBoundingBox(container->MeshData.pMesh, record.vertices, &low, &high))) {
                    // The centre is in the mesh's own space; DrawSortedPass takes it into view
                    // space with the container's transform.
                    record.centre = (low + high) * 0.5f;
                }
                // A negative result ends the build and becomes the result of Load.
                const std::int32_t result = FieldMaterialSetUp(model, frame, container, &record, context);
                if (result < 0) {
                    return result;
                }
            }
            // Runs after all the set-ups, so a blend code or layer that one of them changes is
            // counted with its final value.
            for (std::uint32_t i = 0; i < container->NumMaterials; ++i) {
                const SModelMaterial& record = container->materialRecords[i];
                if (ValidBlendCode(record.blendCode)) {
                    table.highestLayer[record.blendCode] = std::max(table.highestLayer[record.blendCode], record.layer);
                }
            }
        }
        const HRESULT hr = BuildRecords(model, frame->FirstChild(), table, context);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

bool SamePath(const std::u16string& a, const char16_t* b)
{
    return D3DObjectNameKey(a.c_str()) == D3DObjectNameKey(b);
}

} // namespace

// Takes an object already loaded under the same file name, either shared or as a copy, and reads
// the file only when there is none. The load flags matter only in that last case. The old object
// is let go first, so a load that fails before it has a new one leaves the model without an
// object.
HRESULT CModel::Load(const char16_t* path, void* context, const D3DXMATRIX* offset, bool forceCopy,
                     std::uint32_t loadFlags)
{
    State().layersStale = true;
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
    D3D_FinishSkinning();
    if (path == nullptr || path[0] == u'\0') {
        DebugPrintf("%s: %s", "CModel::Load", "error: no model file named.");
        return E_INVALIDARG;
    }
    // Models are shared by file name alone; data may rely on that, so it is kept, but a
    // different folder is worth a line.
    if (D3DObject* found = D3D_FindObject(PathFindFileNameW(path))) {
        if (found->path && !SamePath(*found->path, path)) {
            DebugPrintfW(u"%S: \"%s\" shares the model loaded from \"%s\"", "CModel::Load", path,
                         found->path->c_str());
        }
        // Each model advances its object's animation itself, so an animated object used by two
        // models would be moved on twice a frame. Such objects are therefore duplicated even when
        // no copy is asked for.
        if (forceCopy || found->animController != nullptr) {
            object = found->Duplicate();
            if (object == nullptr) {
                return E_FAIL;
            }
            // The copy starts without an event callback, so the one set on its source does not
            // answer for it.
            object->eventCallback = nullptr;
            object->eventUserValue = 0;
        } else {
            // Each model holds its own reference, which its destructor or next load gives back.
            found->AddRef();
            object = found;
        }
    } else {
        const HRESULT hr = D3D_LoadObject(&object, path, loadFlags);
        if (FAILED(hr)) {
            return hr;
        }
        if (object == nullptr) {
            return E_FAIL;
        }
    }
    // The object's own base matrix acts first, then the caller's offset.
    localOffset = object->baseMatrix;
    if (offset != nullptr) {
        localOffset = localOffset * *offset;
    }
    // Another model has already built this object's records, so the context goes unused here.
    if (DrawTable() != nullptr) {
        return S_OK;
    }
    // With a zero time step and an identity world matrix the boxes are measured in the object's
    // own space. TableSphereVisible applies the offset and placement to them later.
    object->AdvanceTime(0);
    D3DXMatrixIdentity(&object->worldMatrix);
    D3DFrame::UpdateCombined(object->frameRoot, object->worldMatrix);
    auto& table = *(State().tables[object] = std::make_unique<SModelDrawTable>());
    const HRESULT hr = BuildRecords(this, object->frameRoot, table, context);
    // Done even when the build failed, so that the layers of the records made so far are counted.
    RebuildLayerTable();
    table.centre = (table.min + table.max) * 0.5f;
    const D3DXVECTOR3 size = table.max - table.min;
    // Half the diagonal of the box: sides of 2, 4 and 4 have a diagonal of 6 and give a radius of
    // 3. A box that no mesh has widened is inverted and gives 0.
    table.radius = table.min.x <= table.max.x ? D3DXVec3Length(&size) * 0.5f : 0.0f;
    object->releaseCallback = &ReleaseDrawTable;
    return hr;
}

void CModel::AdvanceAll(CFieldMap* map, double elapsed)
{
    // Without a map the current field map is used.
    if (map == nullptr) {
        map = CurrentFieldMap();
    }
    model_state_t& state = State();
    // The clock moves before any model does, so models that follow it step to the new time in this
    // same call.
    state.clock += elapsed;
    D3D_BeginSkinningBatch();
    // Callbacks may create or destroy models; the walk goes over the models alive at its start
    // that are still registered. The registry keeps creation order, so the walk holds its place
    // by creation number and, once some model has gone, finds the next one by a binary search:
    // a search of the registry per model made the walk grow with the square of a floor's scenery.
    const std::uint64_t madeAtStart = state.made;
    std::uint64_t removalsSeen = state.removals;
    std::uint64_t next = 0;
    std::size_t at = 0;
    for (;;) {
        const std::vector<CModel*>& registry = state.registry;
        // While nothing has been removed, the plain index is still right. If models 0 to 3 are
        // registered, model 1 has just been advanced and model 0 is gone, the search for number 2
        // in {1, 2, 3} gives index 1.
        if (state.removals != removalsSeen) {
            removalsSeen = state.removals;
            at = static_cast<std::size_t>(
                std::lower_bound(registry.begin(), registry.end(), next,
                                 [](const CModel* model, std::uint64_t number) { return model->creation < number; }) -
                registry.begin());
        }
        // A model made during the walk has a number of at least madeAtStart, so the walk stops
        // before it and it is first advanced in the next call.
        if (at >= registry.size() || registry[at]->creation >= madeAtStart) {
            break;
        }
        CModel* model = registry[at++];
        // Noted before the call, because the model may be destroyed during its own advance.
        next = model->creation + 1;
        if ((model->flags & kModelAdvanced) != 0) {
            model->Advance(map, elapsed);
        }
    }
    D3D_EndSkinningBatch();
    // One rebuild after the walk covers all the changes made during it. While the table is frozen
    // this leaves it stale.
    if (state.layersStale) {
        RebuildLayerTable();
    }
}

void CModel::Advance(CFieldMap* map, double elapsed)
{
    double step = elapsed;
    if ((flags & kModelFollowsClock) == 0) {
        time += elapsed * speed;
    } else {
        // A model that follows the clock catches up in one step: with its time at 4.2 and the
        // clock at 5.0 it steps 0.8. A time ahead of the clock gives a step of 0, never a negative
        // one.
        step = std::max(0.0, State().clock - time);
        time = State().clock;
    }
    if (object == nullptr) {
        return;
    }
    object->AdvanceTime(step);
    // Comes after the animation has moved the frames, since the combined matrices are derived from
    // them.
    UpdateWorld();
    SModelPassContext& pass = State().pass;
    pass.scaledStep = step * speed;
    pass.context = map;
    // A full mask lets through every record that has at least one flag set; a record with no flags
    // gets no advance callback.
    pass.mask = 0xFFFFFFFFu;
    RunMaterialCallbacks(object->frameRoot);
}

HRESULT CModel::RunMaterialCallbacks(D3DFrame* frame)
{
    const SModelPassContext& pass = State().pass;
    for (; frame != nullptr; frame = frame->Sibling()) {
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            // Skinning is queued for every container, whether or not one of its materials has a
            // callback.
            HRESULT hr = object->QueueSkinning(container);
            if (FAILED(hr)) {
                return hr;
            }
            bool worldSet = false;
            for (std::uint32_t i = 0; container->materialRecords && i < container->NumMaterials; ++i) {
                SModelMaterial& record = container->materialRecords[i];
                if (record.vertices.empty() || record.advanceCallback == nullptr || (record.flags & pass.mask) == 0) {
                    continue;
                }
                // The transform is set at most once per container, and only when a record needs
                // it.
                if (!worldSet && FAILED(hr = D3DMesh_SetWorldTransform(frame, container))) {
                    return hr;
                }
                worldSet = true;
                // The cast is valid only because Advance has just stored the map as the pass's
                // context. The draw passes store other things there.
                record.advanceCallback(this, frame, container, &record, static_cast<CFieldMap*>(pass.context),
                                       pass.scaledStep);
            }
        }
        const HRESULT hr = RunMaterialCallbacks(frame->FirstChild());
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

// Returns 1 both for a finished walk and for nothing to walk, and 0 when the callback stopped it.
// The callback can change the records it is given, so the layer tables are marked stale
// beforehand.
std::int32_t CModel::EnumerateMeshes(model_material_callback_t callback, void* context)
{
    if (object == nullptr || callback == nullptr) {
        return 1;
    }
    State().layersStale = true;
    return WalkMeshes(this, object->frameRoot, callback, context);
}

namespace {

// Draws the records that match the pass's blend code, mask and exact layer, in tree order. The
// first failure ends the walk for this model.
HRESULT DrawFrameTree(CModel* model, D3DFrame* frame)
{
    const SModelPassContext& pass = State().pass;
    for (; frame != nullptr; frame = frame->Sibling()) {
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            bool worldSet = false;
            for (std::uint32_t i = 0; container->materialRecords && i < container->NumMaterials; ++i) {
                SModelMaterial& record = container->materialRecords[i];
                if (!RecordInPass(record, pass.blendCode, pass.mask) || record.layer != pass.layer) {
                    continue;
                }
                HRESULT hr = S_OK;
                if (!worldSet && FAILED(hr = D3DMesh_SetWorldTransform(frame, container))) {
                    return hr;
                }
                worldSet = true;
                if (FAILED(hr = DrawMaterial(model, frame, container, record, pass.context))) {
                    return hr;
                }
            }
        }
        const HRESULT hr = DrawFrameTree(model, frame->FirstChild());
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

// The model's bounding sphere in view: the centre through the offset and then the placement, two
// points transformed instead of the product of the matrices, for every model in every pass.
bool TableSphereVisible(const CModel& model, const SModelDrawTable& table)
{
    D3DXVECTOR3 offsetCentre;
    D3DXVec3TransformCoord(&offsetCentre, &table.centre, &model.localOffset);
    return ModelSphereVisible(offsetCentre, table.radius, model.placement);
}

// Whether the device's states make the pass opaque and depth ordered, outside the shadow map's
// passes, whose effects set states of their own.
bool PassOrdersByDepth()
{
    if ((FieldRenderState().passPhase & (kPhaseShadowDepth | kPhaseShadowReceive)) != 0) {
        return false;
    }
    // With depth writes on and blending off, the depth test settles which surface shows, so near
    // models may go first and hide pixels of those behind them.
    const std::uint32_t depthFunction = RenderState(D3DRS_ZFUNC);
    return RenderState(D3DRS_ZENABLE) != 0 && RenderState(D3DRS_ZWRITEENABLE) != 0 &&
           RenderState(D3DRS_ALPHABLENDENABLE) == 0 && RenderState(D3DRS_STENCILENABLE) == 0 &&
           (depthFunction == D3DCMP_LESS || depthFunction == D3DCMP_LESSEQUAL);
}

// The model's table when the pass may move it (its draws depth ordered, nothing hooked to
// them), else null.
const SModelDrawTable* MovableTable(const CModel& model)
{
    // A hook may depend on when it is called, so a model with one keeps its place, as does a
    // mirrored model.
    if (model.drawHook != nullptr || (model.flags & kModelFlipCull) != 0 || model.object == nullptr) {
        return nullptr;
    }
    const SModelDrawTable* table = model.DrawTable();
    return table != nullptr && table->depthOrdered ? table : nullptr;
}

// The view depth of the model's bounding sphere's centre.
float ViewDepth(const CModel& model, const SModelDrawTable& table)
{
    // Needs d3dApplication; DrawPassAll checks for it before it orders any models.
    D3DXVECTOR3 offsetCentre, inWorld, inView;
    D3DXVec3TransformCoord(&offsetCentre, &table.centre, &model.localOffset);
    D3DXVec3TransformCoord(&inWorld, &offsetCentre, &model.placement);
    D3DXVec3TransformCoord(&inView, &inWorld, &d3dApplication->view);
    return inView.z;
}

// Each run of movable models, nearest first; ties keep the registry's order.
void OrderRunsNearestFirst(std::vector<CModel*>& models)
{
    std::vector<std::pair<float, CModel*>> run;
    // Writes the sorted run back into the slots it came from, those just before end. With A at
    // depth 30, B at 10, a hooked H and then C, the first run ends at slot 2 and the order becomes
    // B, A, H, C. H does not move, and nothing crosses it.
    auto putBack = [&](std::size_t end) {
        std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::transform(run.begin(), run.end(), models.begin() + static_cast<std::ptrdiff_t>(end - run.size()),
                       [](const auto& item) { return item.second; });
        run.clear();
    };
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (const SModelDrawTable* table = MovableTable(*models[i])) {
            run.emplace_back(ViewDepth(*models[i], *table), models[i]);
        } else {
            putBack(i);
        }
    }
    // The last run has no fixed model after it to close it.
    putBack(models.size());
}

// A material's draw keeps the pass's depth test and writes unless its definition says otherwise.
bool KeepsDepthStates(const SModelMaterial& record)
{
    if (!record.extension) {
        return true;
    }
    const SFieldMaterialExtend& ext = *record.extension;
    // A depth setting that is not set leaves the pass's state alone. Otherwise the test must be on
    // and the write value must be 1.
    return (ext.zEnable == kExtendNotSet || ext.zEnable != 0) && (ext.zWrite == kExtendNotSet || ext.zWrite == 1);
}

bool ModelVisible(const CModel& model)
{
    const SModelDrawTable* table = model.DrawTable();
    // A model without a table counts as not visible, so the passes leave it out.
    return table != nullptr && TableSphereVisible(model, *table);
}

// Whether a model's draw table rules out every record of the blend code at the layer (0 for any
// layer), so that a pass leaves the model out before its visibility test: most of a floor's
// scenery has records of one or two blend codes. Only a current table may rule out; while the
// tables are stale every model is tried.
bool TableRulesOut(const SModelDrawTable* table, std::int32_t blendCode, std::int32_t layer)
{
    if (State().layersStale || !ValidBlendCode(blendCode)) {
        return false;
    }
    // A table whose highest layer is 1 rules out layer 2 but not 0 or 1, even if one of those is
    // empty. The value -1 rules out every layer from 0 up.
    return table != nullptr && table->highestLayer[blendCode] < layer;
}

} // namespace

// Errs towards visible: without an application, or where the projection gives no usable w, the
// answer is true.
bool ModelSphereVisible(const D3DXVECTOR3& centre, float radius, const D3DXMATRIX& world)
{
    if (d3dApplication == nullptr) {
        return true;
    }
    const D3DApplication& app = *d3dApplication;
    D3DXVECTOR3 inWorld, inView;
    D3DXVec3TransformCoord(&inWorld, &centre, &world);
    D3DXVec3TransformCoord(&inView, &inWorld, &app.view);
    const float depth = inView.z;
    const float nearZ = app.nearZ;
    const float farZ = app.farZ;
    // Hidden only when the whole sphere lies before the near plane or beyond the far one.
    if (nearZ > depth + radius || depth - radius > farZ) {
        return false;
    }
    if (RenderState(D3DRS_FOGENABLE) != 0) {
        // The fog end is a float kept as raw bits in an integer render state, so the bits are
        // copied and not converted.
        const std::uint32_t bits = RenderState(D3DRS_FOGEND);
        float fogEnd = 0;
        std::memcpy(&fogEnd, &bits, sizeof fogEnd);
        if (fogEnd < depth - radius) {
            return false;
        }
    }
    const D3DXMATRIX& p = app.projection;
    const float halfWidth = static_cast<float>(app.viewport.Width) / 2.0f;
    const float halfHeight = static_cast<float>(app.viewport.Height) / 2.0f;
    // A centre behind the camera would be mirrored by the division by w, so its depth is kept
    // between the planes.
    const float centreDepth = std::clamp(depth, nearZ, farZ);
    D3DXVECTOR4 clip;
    const D3DXVECTOR3 clamped(inView.x, inView.y, centreDepth);
    D3DXVec3Transform(&clip, &clamped, &p);
    if (clip.w == 0.0f) {
        return true;
    }
    // From -1..1 to pixels, with y turned over: in a viewport 800 wide starting at 0, a quotient
    // of 0.5 gives 1.5 * 400 = 600.
    const float x = (clip.x / clip.w + 1.0f) * halfWidth + static_cast<float>(app.viewport.X);
    const float y = (1.0f - clip.y / clip.w) * halfHeight + static_cast<float>(app.viewport.Y);
    // The sphere's nearest depth gives its largest size on screen. The lower bound keeps the
    // divisions below from dividing by zero.
    const float edgeDepth = std::max(std::clamp(depth - radius, nearZ, farZ), 1e-6f);
    // The radius grows with the vertical part of the view direction, up to half as much again when
    // that part is 1.
    const float r = radius * (1.0f + std::fabs(app.viewDir.y) / 2.0f);
    // A length on screen: the reflection's mirrored projection has a negative vertical scale.
    const float rx = r * std::fabs(p._11) / edgeDepth * halfWidth;
    const float ry = r * std::fabs(p._22) / edgeDepth * halfHeight;
    const auto [width, height] = D3D_BackBufferSize();
    return x > -rx && x < static_cast<float>(width) + rx && y > -ry && y < static_cast<float>(height) + ry;
}

// Reads the blend code, layer and mask from the shared context, which the caller must have filled
// in first. An invisible model is not an error and gives S_OK.
HRESULT CModel::DrawPass()
{
    if (object == nullptr || !ModelVisible(*this)) {
        return S_OK;
    }
    const SModelPassContext& pass = State().pass;
    UpdateWorld();
    // Queued skinning has to be finished before the meshes are drawn.
    D3D_FenceSkinning();
    // The hook is called with 1 before the drawing. A non-zero answer replaces the drawing, and
    // the closing call with 0 is then not made.
    if (drawHook != nullptr &&
        drawHook(this, 1, pass.blendCode, pass.layer, pass.mask, pass.context, drawHookData) != 0) {
        return S_OK;
    }
    HRESULT hr = S_OK;
    {
        // The inner scope puts the cull mode back before the hook's closing call.
        cull_flip_t flip(this);
        hr = DrawFrameTree(this, object->frameRoot);
    }
    if (drawHook != nullptr) {
        drawHook(this, 0, pass.blendCode, pass.layer, pass.mask, pass.context, drawHookData);
    }
    return hr;
}

std::int32_t DrawPassAll(std::int32_t blendCode, std::uint32_t mask, void* context)
{
    // An unused or invalid blend code gives -1, and the loop below does not run.
    const std::int32_t highest = GetHighestLayer(blendCode);
    SModelPassContext& pass = State().pass;
    std::vector<CModel*> models;
    for (std::int32_t layer = 0; layer <= highest; ++layer) {
        // Hooks may make or end models: a layer walks the models registered at its start. One
        // without a hook whose records have nothing in this layer has nothing to draw there.
        models.clear();
        for (CModel* model : State().registry) {
            if (model->drawHook != nullptr || !TableRulesOut(model->DrawTable(), blendCode, layer)) {
                models.push_back(model);
            }
        }
        // Asked again for each layer, as drawing the previous one may have changed the device's
        // states or made the tables stale.
        if (!State().layersStale && d3dApplication != nullptr && PassOrdersByDepth()) {
            OrderRunsNearestFirst(models);
        }
        for (CModel* model : models) {
            if ((model->flags & kModelDrawn) == 0) {
                continue;
            }
            // Filled in again for every model, because a hook may run a pass of its own and
            // overwrite the shared context.
            pass.blendCode = blendCode;
            pass.layer = layer;
            pass.mask = mask;
            pass.context = context;
            model->DrawPass();
        }
    }
    return 0;
}

std::int32_t DrawSortedPass(std::int32_t blendCode, std::uint32_t mask, void*)
{
    if (d3dApplication == nullptr) {
        return 0;
    }
    const D3DXMATRIX view = d3dApplication->view;
    D3D_FenceSkinning();
    std::vector<sorted_item_t> items;
    SModelPassContext& pass = State().pass;
    pass.mask = mask;
    pass.blendCode = blendCode;
    // Layer -1 stands for all layers, which are drawn together here in sorted order.
    pass.layer = -1;
    // Draw callbacks and hooks get the list of items as their context in this pass.
    pass.context = &items;
    for (CModel* model : State().registry) {
        if ((model->flags & kModelDrawn) == 0 || model->object == nullptr) {
            continue;
        }
        // One look-up of the table serves both tests.
        const SModelDrawTable* table = model->DrawTable();
        if (table == nullptr || TableRulesOut(table, blendCode, 0) || !TableSphereVisible(*model, *table)) {
            continue;
        }
        // The centres need this model's placement in the frames, which a model sharing the object
        // may have replaced.
        model->UpdateWorld();
        ForEachRecord(model->object->frameRoot, [&](D3DFrame* frame, D3DMesh* container, SModelMaterial& record) {
            if (!RecordInPass(record, blendCode, mask)) {
                return;
            }
            const D3DXMATRIX toView = ContainerWorld(frame, container) * view;
            D3DXVECTOR3 centre;
            D3DXVec3TransformCoord(&centre, &record.centre, &toView);
            items.push_back({centre.z, record.layer, model, frame, container, &record});
        });
    }
    // Sorts far to near, then by layer; the second sort is stable and keeps the depth order within
    // a layer. Items (layer 1, depth 50), (0, 10) and (0, 30) come out as (0, 30), (0, 10), (1,
    // 50).
    std::stable_sort(items.begin(), items.end(),
                     [](const sorted_item_t& a, const sorted_item_t& b) { return a.depth > b.depth; });
    std::stable_sort(items.begin(), items.end(),
                     [](const sorted_item_t& a, const sorted_item_t& b) { return a.layer < b.layer; });
    cull_flip_t flip(nullptr);
    const CModel* lastModel = nullptr;
    const D3DMesh* lastContainer = nullptr;
    for (const sorted_item_t& item : items) {
        if (item.model != lastModel) {
            // Collecting the items left a shared object with the matrices of the last model that
            // used it, so they are set again whenever the model changes.
            item.model->UpdateWorld();
            flip.Switch(item.model);
            lastModel = item.model;
        }
        if (item.container != lastContainer) {
            if (FAILED(D3DMesh_SetWorldTransform(item.frame, item.container))) {
                break;
            }
            lastContainer = item.container;
        }
        CModel* model = item.model;
        const SModelMaterial& record = *item.record;
        // Here the hook is called around each item, with the record's own blend code, layer and
        // flags. In DrawPass it is called once around the whole model.
        if (model->drawHook != nullptr && model->drawHook(model, 1, record.blendCode, record.layer, record.flags,
                                                          &items, model->drawHookData) != 0) {
            continue;
        }
        const HRESULT hr = DrawMaterial(model, item.frame, item.container, *item.record, &items);
        if (model->drawHook != nullptr) {
            model->drawHook(model, 0, record.blendCode, record.layer, record.flags, &items, model->drawHookData);
        }
        // A failed draw ends the pass, though the function still returns 0.
        if (FAILED(hr)) {
            break;
        }
    }
    return 0;
}

// Gives the value of the last rebuild, without refreshing a stale table.
std::int32_t GetHighestLayer(std::int32_t blendCode)
{
    return ValidBlendCode(blendCode) ? State().highestLayer[blendCode] : -1;
}

// Lifting the freeze does not rebuild anything by itself; a stale table waits for the next
// RebuildLayerTable.
void FreezeLayerTable(bool frozen) { State().frozen = frozen; }

// Works out each object's table from its records again, then merges them into the shared one by
// taking the highest layer per code. Models sharing an object redo its table with the same result.
void RebuildLayerTable()
{
    model_state_t& state = State();
    if (state.frozen) {
        state.layersStale = true;
        return;
    }
    state.layersStale = false;
    std::fill(std::begin(state.highestLayer), std::end(state.highestLayer), -1);
    for (CModel* model : state.registry) {
        SModelDrawTable* table = model->DrawTable();
        if (table == nullptr) {
            continue;
        }
        std::fill(std::begin(table->highestLayer), std::end(table->highestLayer), -1);
        table->depthOrdered = true;
        ForEachRecord(model->object->frameRoot, [&](D3DFrame*, D3DMesh*, SModelMaterial& record) {
            if (ValidBlendCode(record.blendCode)) {
                table->highestLayer[record.blendCode] = std::max(table->highestLayer[record.blendCode], record.layer);
            }
            // One record that changes the depth states is enough to keep the whole model from
            // being reordered.
            table->depthOrdered = table->depthOrdered && KeepsDepthStates(record);
        });
        for (std::int32_t code = 0; code < kBlendCodeCount; ++code) {
            state.highestLayer[code] = std::max(state.highestLayer[code], table->highestLayer[code]);
        }
    }
}

// Only widens the caller's box, so min and max must hold a starting box, for instance an inverted
// one. A null frame leaves them unchanged.
HRESULT ComputeBoundingBoxMesh(D3DFrame* frame, D3DXVECTOR3* min, D3DXVECTOR3* max)
{
    D3D_FenceSkinning();
    for (; frame != nullptr; frame = frame->Sibling()) {
        for (auto* container = frame->Container(); container != nullptr;
             container = static_cast<D3DMesh*>(container->pNextMeshContainer)) {
            D3D_FenceSkinning();
            D3DXVECTOR3 low, high;
            if (container->MeshData.pMesh == nullptr ||
                FAILED(ComputeMeshBoundingBox(container->MeshData.pMesh, &low, &high, nullptr))) {
                // A container whose mesh is missing or cannot be locked is left out without
                // failing the call.
                continue;
            }
            if (SUCCEEDED(D3DMesh_SetWorldTransform(frame, container)) && SUCCEEDED(D3DMesh_UpdateSkin(container)) &&
                d3dApplication != nullptr) {
                D3DXVec3TransformCoord(&low, &low, &d3dApplication->world);
                D3DXVec3TransformCoord(&high, &high, &d3dApplication->world);
            } else {
                DebugPrintf("%s", "ComputeBoundingBoxMesh: warning.");
            }
            D3DXVec3Minimize(min, min, &low);
            D3DXVec3Maximize(max, max, &high);
        }
        const HRESULT hr = ComputeBoundingBoxMesh(frame->FirstChild(), min, max);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}
