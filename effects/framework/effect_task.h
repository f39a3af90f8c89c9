// Effect tasks: every visual or audible effect is a CEffect in one global task table. A screen
// advances all of them once a frame (UpdateEffects), draws them layer by layer
// (DrawEffectLayer) and clears the table when it is torn down (ClearTasks). Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_math.h"

// A screen rectangle an effect reports for the effect-bounds outline: left, top, right, bottom.
struct BoundsRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

inline constexpr std::int32_t kEffectLayerCount = 17;
inline constexpr std::int32_t kDefaultEffectLayer = 16;

// Bits of CEffect::Flags (and of a particle's flags, relative to its manager).
inline constexpr std::uint32_t kTaskRegistered = 1u << 0;
inline constexpr std::uint32_t kTaskStarted = 1u << 1;
inline constexpr std::uint32_t kTaskKeepAfterFinish = 1u << 2;

// Mode bits of update masks: ordinary effects, effects made for battle actors, and tasks that
// also run while a caller narrows the mask to bit 31.
inline constexpr std::uint32_t kUpdateOrdinary = 1u << 0;
inline constexpr std::uint32_t kUpdateActor = 1u << 1;
inline constexpr std::uint32_t kUpdateScene = 1u << 31;
inline constexpr std::uint32_t kAllBits = 0xFFFFFFFFu;

// Register modes: 1 the most recently freed slot (else appended), 2 in front of every task, 3
// after every task; 4 and 5 are 2 and 3 for layers 1 and 2 and 1 for other layers. Other modes
// leave the task unregistered.
enum : std::int32_t {
    kRegisterNone = 0,
    kRegisterSlot = 1,
    kRegisterFront = 2,
    kRegisterBack = 3,
    kRegisterFrontOnLayers12 = 4,
    kRegisterBackOnLayers12 = 5,
};

class CEffect {
public:
    // A non-zero register mode registers the task at once; a negative elapsed time is a start
    // delay.
    CEffect(std::int32_t layer, std::uint32_t updateMask, std::uint32_t drawMask, double elapsed,
            std::int32_t registerMode);
    // Effect classes' usual task: layer 16, ordinary (or actor) updates, draw mask 1, a slot.
    explicit CEffect(double elapsed = 0.0);
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;
    // Leaves the task table.
    virtual ~CEffect();

    virtual void SetPosition(const D3DXVECTOR3&) {}
    virtual void SetParam(float) {}
    virtual void SetColor(std::uint32_t) {}
    virtual void SetActive(int) {}
    virtual bool SetFlag(bool on, int) { return on; }
    virtual void Reserved(int, int) {}
    // Advances by dt seconds; false ends the task.
    virtual bool Update(double dt) = 0;
    virtual bool Draw() { return true; }
    // Whether its draw, when the effect list makes it, only queues strips in the strip batch:
    // the list then draws what is queued later, not before it.
    virtual bool QueuesStrips() const { return false; }
    virtual int Query(int) { return 1; }
    virtual void CollectBounds(std::vector<BoundsRect>*) {}

    // Registers the task unless it is registered; a layer outside 0..16 is refused (logged).
    void RegisterTask(std::int32_t mode);
    // Leaves the table; the object stays alive and TaskSlot keeps its value.
    void UnregisterTask();

    bool Registered() const { return (Flags & kTaskRegistered) != 0; }
    bool Started() const { return (Flags & kTaskStarted) != 0; }

    std::int32_t TaskSlot = -1;
    std::int32_t Layer;
    std::uint32_t Flags = 0;
    std::uint32_t UpdateMask;
    std::uint32_t DrawMask;
    std::int32_t VolumePercent;
    double Elapsed;
};

// --- The global effect state ------------------------------------------------------------------

// Registered tasks by slot; a free slot holds null.
const std::vector<CEffect*>& TaskTable();
// Freed slots, most recently freed at the back.
const std::vector<std::int32_t>& FreeTaskSlots();
std::int32_t LayerTaskCount(std::int32_t layer);

// The frame's seconds while UpdateEffects runs, else 0.
extern double EffectFrameSeconds;
// Set by each DrawEffectLayer.
extern std::uint32_t EffectDrawMask;
extern std::int32_t CurrentDrawLayer;
// While set, new tasks and particles get update mask 2 (a requested -1 stays -1).
extern bool ActorEffectFlag;
// While set, a new task that registers itself goes to the front of the table and a new billboard
// of render type 1 takes type 2: what battle decorations spawn is kept apart from the floor's own.
extern bool effect_front_switch;
// Sets the front switch for a scope and puts the previous value back, also when the spawn throws.
class effect_front_scope_t {
public:
    explicit effect_front_scope_t(bool on) : previous_(effect_front_switch) { effect_front_switch = on; }
    ~effect_front_scope_t() { effect_front_switch = previous_; }
    effect_front_scope_t(const effect_front_scope_t&) = delete;
    effect_front_scope_t& operator=(const effect_front_scope_t&) = delete;

private:
    bool previous_;
};
// The volume of the task being updated; sounds started from it play at that volume.
extern std::int32_t EffectVolumePercent;

// The update mask a new task or particle gets for the one it asks for.
std::uint32_t ActorAdjustedMask(std::uint32_t requested);

// --- The table's operations -------------------------------------------------------------------

std::int32_t AllocTaskSlot(CEffect* task);
CEffect* AppendTask(CEffect* task);
std::int32_t InsertTaskFront(CEffect* task);
void ResetTaskTable();

// Still registered and alive afterwards.
bool UpdateTask(CEffect* task);
void DrawTask(CEffect* task);
void DrawTasks(std::size_t count);

bool UpdateEffects(double seconds);
bool DrawEffectLayer(std::int32_t layer, std::uint32_t drawMask);
void ClearTasks();
