/*
 * Keeps the table of effect tasks and runs it. A task's constructor normally gives it a slot,
 * UpdateEffects walks the slots, steps the tasks and drops those that finish, and DrawEffectLayer
 * sets a layer's device states and draws its tasks. The tasks and layers vectors run in parallel,
 * and a freed slot stays in them as null and -1 until it is reused, so the other tasks keep their
 * indices. Globals carry the frame time, draw mask, current layer and inherited volume into these
 * walks.
 */
#include "effects/framework/effect_task.h"

#include <memory>
#include <set>

#include "base/debug_log.h"
#include "effects/framework/effect_camera_curve.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/sound_effect.h"
#include "effects/framework/strip_batch.h"
#include "framework/scene_links.h"
#include "graphics/device/state_guards.h"

double EffectFrameSeconds = 0.0;
std::uint32_t EffectDrawMask = kAllBits;
std::int32_t CurrentDrawLayer = kDefaultEffectLayer;
// UpdateTask raises it around the Update of an actor task, so that effects created in there become
// actor tasks too, by way of ActorAdjustedMask.
bool ActorEffectFlag = false;
bool effect_front_switch = false;
std::int32_t EffectVolumePercent = 100;

namespace {

struct task_table_t {
    std::vector<CEffect*> tasks;
    // The layer of the task in each slot (-1 for a free one): a draw pass walks these rather than
    // the tasks, and touches only the tasks of its layer.
    std::vector<std::int32_t> layers;
    std::vector<std::int32_t> freeSlots;
    // Registered tasks by layer; DrawEffectLayer uses the counts to leave before it touches any
    // device state.
    std::array<std::int32_t, kEffectLayerCount> layerCounts{};
};

task_table_t& Table()
{
    static task_table_t table;
    return table;
}

bool ValidLayer(std::int32_t layer) { return layer >= 0 && layer < kEffectLayerCount; }

void LogBadLayerOnce(std::int32_t layer)
{
    static std::set<std::int32_t> logged;
    if (logged.insert(layer).second) DebugPrintf("effect task on layer %d (0 to 16): not registered", layer);
}

std::int32_t TaskLayerOf(const CEffect* task) { return task != nullptr ? task->Layer : -1; }

bool SharesBit(std::uint32_t a, std::uint32_t b) { return (a & b) != 0; }

std::uint32_t UpdateMaskNow() { return static_cast<std::uint32_t>(rothmel::effectUpdateMask); }

// The device states one DrawEffectLayer call sets for its passes; put back in reverse order.
class layer_preset_t {
public:
    void render(std::uint32_t state, std::uint32_t value)
    {
        guards_.push_back(std::make_unique<holder_t<rothmel::device_state::render_state_guard_t>>(state, value));
    }
    void stage0(std::uint32_t type, std::uint32_t value)
    {
        guards_.push_back(std::make_unique<holder_t<rothmel::device_state::stage_state_guard_t>>(
            rothmel::device_state::stage_key{0, type}, value));
    }
    // Ends the guards set so far (the stage-0 colour operation of the first pass only).
    void release()
    {
        while (!guards_.empty()) guards_.pop_back();
    }
    ~layer_preset_t() { release(); }

private:
    struct holder_base_t {
        virtual ~holder_base_t() = default;
    };
    template <class Guard>
    struct holder_t final : holder_base_t {
        template <class Key>
        holder_t(Key key, std::uint32_t value) : guard(key, value, rothmel::device_state::set_when::read)
        {
        }
        Guard guard;
    };
    // A vector does not promise the order in which it destroys its elements, so release pops from
    // the back; if one state was set twice, its first saved value then goes back last.
    std::vector<std::unique_ptr<holder_base_t>> guards_;
};

// The device's world transform, put back (with the application's copy) at scope end.
class world_keeper_t {
public:
    world_keeper_t()
    {
        IDirect3DDevice9* device = D3D_Device();
        // Without a device, or when the read fails, saved_ stays false and the destructor leaves
        // the transform alone.
        saved_ = device != nullptr && SUCCEEDED(device->GetTransform(D3DTS_WORLD, &matrix_));
    }
    ~world_keeper_t()
    {
        if (saved_) SetWorldTransform(matrix_);
    }
    world_keeper_t(const world_keeper_t&) = delete;
    world_keeper_t& operator=(const world_keeper_t&) = delete;

private:
    D3DMATRIX matrix_{};
    bool saved_ = false;
};

void DrawPass(std::int32_t layer)
{
    CurrentDrawLayer = layer;
    DrawTasks(Table().tasks.size());
}

}  // namespace

const std::vector<CEffect*>& TaskTable() { return Table().tasks; }
const std::vector<std::int32_t>& FreeTaskSlots() { return Table().freeSlots; }
std::int32_t LayerTaskCount(std::int32_t layer) { return ValidLayer(layer) ? Table().layerCounts[layer] : 0; }

std::uint32_t ActorAdjustedMask(std::uint32_t requested)
{
    // kAllBits is kept even inside an actor task's Update; another mask, such as kUpdateOrdinary,
    // is replaced by kUpdateActor, not combined with it.
    return ActorEffectFlag && requested != kAllBits ? kUpdateActor : requested;
}

// --- CEffect ------------------------------------------------------------------------------------

CEffect::CEffect(std::int32_t layer, std::uint32_t updateMask, std::uint32_t drawMask, double elapsed,
                 std::int32_t registerMode)
    : Layer(layer),
      UpdateMask(ActorAdjustedMask(updateMask)),
      DrawMask(drawMask),
      VolumePercent(EffectVolumePercent),
      Elapsed(elapsed)
{
    // The front switch overrides the requested mode, but a task made with kRegisterNone still
    // stays out of the table.
    if (registerMode != kRegisterNone) RegisterTask(effect_front_switch ? kRegisterFront : registerMode);
}

CEffect::CEffect(double elapsed) : CEffect(kDefaultEffectLayer, kUpdateOrdinary, 1, elapsed, kRegisterSlot) {}

CEffect::~CEffect() { UnregisterTask(); }

void CEffect::RegisterTask(std::int32_t mode)
{
    if (Registered()) return;
    if (!ValidLayer(Layer)) {
        LogBadLayerOnce(Layer);
        return;
    }
    const bool frontLayers = Layer == 1 || Layer == 2;
    // The two layer-dependent modes are settled before the switch: with kRegisterFrontOnLayers12 a
    // task on layer 2 goes to the front, while one on layer 5 takes an ordinary slot.
    if (mode == kRegisterFrontOnLayers12) mode = frontLayers ? kRegisterFront : kRegisterSlot;
    if (mode == kRegisterBackOnLayers12) mode = frontLayers ? kRegisterBack : kRegisterSlot;
    std::int32_t slot = -1;
    switch (mode) {
    case kRegisterSlot: slot = AllocTaskSlot(this); break;
    case kRegisterFront: slot = InsertTaskFront(this); break;
    case kRegisterBack:
        slot = static_cast<std::int32_t>(Table().tasks.size());
        AppendTask(this);
        break;
    default: TaskSlot = -1; return;
    }
    Flags |= kTaskRegistered;
    TaskSlot = slot;
    ++Table().layerCounts[Layer];
}

void CEffect::UnregisterTask()
{
    if (!Registered()) return;
    Flags &= ~kTaskRegistered;
    task_table_t& table = Table();
    table.tasks[TaskSlot] = nullptr;
    table.layers[TaskSlot] = -1;
    table.freeSlots.push_back(TaskSlot);
    // Layer must not change while the task is registered: its entry in layers and this count were
    // both taken from it.
    --table.layerCounts[Layer];
}

// --- The table ----------------------------------------------------------------------------------

std::int32_t AllocTaskSlot(CEffect* task)
{
    task_table_t& table = Table();
    if (table.freeSlots.empty()) {
        const auto slot = static_cast<std::int32_t>(table.tasks.size());
        AppendTask(task);
        return slot;
    }
    // The slot freed last is reused first: after freeing 3 and then 7, the next task gets 7.
    const std::int32_t slot = table.freeSlots.back();
    table.freeSlots.pop_back();
    table.tasks[slot] = task;
    table.layers[slot] = TaskLayerOf(task);
    return slot;
}

CEffect* AppendTask(CEffect* task)
{
    Table().tasks.push_back(task);
    Table().layers.push_back(TaskLayerOf(task));
    return task;
}

std::int32_t InsertTaskFront(CEffect* task)
{
    task_table_t& table = Table();
    table.tasks.insert(table.tasks.begin(), task);
    table.layers.insert(table.layers.begin(), TaskLayerOf(task));
    // Everything moves up by one, so stored indices must follow. With tasks {A, null, B} and free
    // slot 1, inserting N gives {N, A, null, B}, free slot 2, and TaskSlot 1 for A and 3 for B.
    // RegisterTask sets N's own slot from the 0 returned.
    for (std::int32_t& slot : table.freeSlots) ++slot;
    for (std::size_t i = 1; i < table.tasks.size(); ++i) {
        if (table.tasks[i] != nullptr) table.tasks[i]->TaskSlot = static_cast<std::int32_t>(i);
    }
    return 0;
}

void ResetTaskTable()
{
    // Drops the slots without deleting tasks or touching their flags or layerCounts, so the tasks
    // must have unregistered first, as they have in ClearTasks.
    task_table_t& table = Table();
    table.tasks.clear();
    table.layers.clear();
    table.freeSlots.clear();
}

bool UpdateTask(CEffect* task)
{
    if (task == nullptr) return false;
    // A task outside the current update mask still gets its Update, with a dt of 0, unless it is
    // waiting out a delay.
    double dt = SharesBit(task->UpdateMask, UpdateMaskNow()) ? EffectFrameSeconds : 0.0;
    double base = task->Elapsed;
    // A negative Elapsed is a delay still to run. From -0.02 a step of 0.05 leaves 0.03 past zero:
    // a task already started gets dt 0.03 and Elapsed 0.03, while one not yet started has dt cut
    // to 0 and begins at Elapsed 0.
    if (task->Elapsed < 0.0) {
        task->Elapsed += dt;
        if (task->Elapsed < 0.0) return true;
        dt = task->Elapsed;
        base = 0.0;
    }
    if (!task->Started()) dt = 0.0;
    if ((task->UpdateMask & kUpdateActor) != 0) ActorEffectFlag = true;
    const std::int32_t savedVolume = EffectVolumePercent;
    EffectVolumePercent = task->VolumePercent;
    task->Elapsed = base + dt;
    const bool alive = task->Update(dt);
    ActorEffectFlag = false;
    EffectVolumePercent = savedVolume;
    if (alive) {
        // Set only after Update returns, so Update can recognise its first call, and DrawTask
        // passes over a task that has never been updated.
        task->Flags |= kTaskStarted;
        return true;
    }
    // After a false result the pointer is dead unless the task carries kTaskKeepAfterFinish; such
    // a task just leaves the table and its holder must delete it.
    if ((task->Flags & kTaskKeepAfterFinish) != 0) {
        task->UnregisterTask();
        task->Flags |= kTaskStarted;
    } else {
        delete task;
    }
    return false;
}

void DrawTask(CEffect* task)
{
    if (task == nullptr || task->Elapsed < 0.0 || (task->DrawMask & EffectDrawMask) == 0 ||
        task->Layer != CurrentDrawLayer || !task->Started())
        return;
    task->Draw();
}

void DrawTasks(std::size_t count)
{
    const task_table_t& table = Table();
    // count keeps tasks appended during the pass out of it, and the size is tested again in case
    // the table has shrunk.
    for (std::size_t i = 0; i < count && i < table.tasks.size(); ++i) {
        if (table.layers[i] != CurrentDrawLayer) continue;
        CEffect* task = table.tasks[i];
        // The queued strips go before any other task draws.
        if (task != nullptr && !task->QueuesStrips()) FlushStripBatch();
        SetStripBatchTask(task);
        DrawTask(task);
        SetStripBatchTask(nullptr);
    }
    // Strips still queued must go out here, while the device states set by DrawEffectLayer are in
    // force.
    FlushStripBatch();
}

bool UpdateEffects(double seconds)
{
    EffectCameraCurve& curve = EffectCameraCurve::Instance();
    curve.Step(seconds);
    curve.Apply();
    EffectFrameSeconds = seconds;
    // The count is fixed first, so a task appended by an Update waits for the next frame; one put
    // in a free slot further on is still reached in this walk. The table is indexed afresh each
    // time because an append may move its storage.
    const std::size_t count = Table().tasks.size();
    for (std::size_t i = 0; i < count; ++i) UpdateTask(Table().tasks[i]);
    if (seconds != 0.0) CountDownRecentSounds(seconds);
    EffectFrameSeconds = 0.0;
    return true;
}

bool DrawEffectLayer(std::int32_t layer, std::uint32_t drawMask)
{
    if (!ValidLayer(layer)) return true;
    const task_table_t& table = Table();
    // Layer 3 is drawn as part of layers 2 and 5, so its tasks alone are enough reason to go on.
    const bool withLayer3 = (layer == 2 || layer == 5) && table.layerCounts[3] != 0;
    if (table.layerCounts[layer] == 0 && !withLayer3) return true;
    if (table.tasks.empty() || table.tasks.size() == table.freeSlots.size()) return true;
    EffectView::Capture();
    // Declared outside the preset's block, so the world transform goes back after the layer's
    // states do.
    world_keeper_t world;
    EffectDrawMask = drawMask;
    {
        layer_preset_t preset;
        switch (layer) {
        case 0:
            preset.render(D3DRS_ALPHAREF, 8);
            preset.render(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            preset.render(D3DRS_ALPHATESTENABLE, 1);
            preset.render(D3DRS_ALPHABLENDENABLE, 1);
            preset.render(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            preset.render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            DrawPass(0);
            break;
        case 1:
            DrawPass(1);
            DrawPass(1);
            break;
        case 2:
            DrawPass(2);
            DrawPass(3);
            break;
        case 4:
            preset.stage0(D3DTSS_COLOROP, D3DTOP_MODULATE2X);
            DrawPass(4);
            // Ends the doubled colour operation, so the second pass over the same tasks draws with
            // the earlier one.
            preset.release();
            DrawPass(4);
            break;
        case 5:
            preset.stage0(D3DTSS_COLOROP, D3DTOP_MODULATE2X);
            DrawPass(5);
            preset.release();
            DrawPass(3);
            break;
        case 7:
            preset.render(D3DRS_SPECULARENABLE, 0);
            preset.render(D3DRS_FOGENABLE, 0);
            preset.render(D3DRS_LIGHTING, 0);
            DrawPass(7);
            break;
        default: DrawPass(layer); break;
        }
    }
    // The last pass may have been for layer 3, so the layer asked for is put back.
    CurrentDrawLayer = layer;
    EffectView::Instance().Valid = false;
    return true;
}

void ClearTasks()
{
    // A task may start another as it goes (a field fade), in a slot already passed: clear again
    // until a pass finds none.
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (std::size_t i = 0; i < Table().tasks.size(); ++i) {
            if (Table().tasks[i] == nullptr) continue;
            // The destructor unregisters the task and so empties its slot; that is what lets the
            // outer loop end. Registered tasks must therefore come from new.
            delete Table().tasks[i];
            deleted = true;
        }
    }
    ResetTaskTable();
    ClearRecentSounds();
    EffectVolumePercent = 100;
    EffectCameraCurve::Instance().Reset();
}
