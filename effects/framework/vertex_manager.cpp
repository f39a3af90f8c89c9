/*
 * Files particles into slots by render type, ages them each frame, and turns those due into quads
 * for indexed draws. RegisterPrimitive finds or makes the type's manager through a table that the
 * manager's constructor fills and its destructor clears. Update counts down delays, advances
 * particles and retires finished ones; Draw picks slot order or key order, and both paths fill one
 * vertex buffer that Flush sends to the device. All managers share that buffer, so each Draw
 * empties it before filling and flushes it before returning. Slots are emptied and reused, never
 * erased, so an index stays valid during a pass.
 */
#include "effects/framework/vertex_manager.h"

#include <algorithm>
#include <array>
#include <set>
#include <typeinfo>

#include "base/debug_log.h"
#include "framework/scene_links.h"
#include "effects/framework/billboard_vertices.h"
#include "effects/framework/blend_order.h"
#include "effects/framework/effect_resources.h"
#include "effects/framework/particle_kinds.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"

namespace {

// Holds no ownership: the constructor of a manager writes its entry and the destructor sets it
// back to null.
std::array<CVertexMgr*, kRenderTypeCount> vertexMgrTable{};

// Two triangles per quad of top-left, top-right, bottom-left, bottom-right.
const std::array<std::uint16_t, kBatchVertexLimit / 4 * 6>& QuadIndices()
{
    // Built once, on the first call. Quad 1 has base 4 and gives 4, 5, 6, 6, 5, 7; the last quad,
    // 255, ends at vertex 1023, well within 16 bits.
    static const auto indices = [] {
        std::array<std::uint16_t, kBatchVertexLimit / 4 * 6> table{};
        for (std::uint16_t q = 0; q < kBatchVertexLimit / 4; ++q) {
            const auto base = static_cast<std::uint16_t>(4 * q);
            const std::uint16_t quad[6] = {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                           static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                           static_cast<std::uint16_t>(base + 3)};
            std::copy(std::begin(quad), std::end(quad), table.begin() + 6 * q);
        }
        return table;
    }();
    return indices;
}

struct batch_t {
    // Sized for the largest particle vertex, so a full batch fits whatever stride its key has. The
    // count is in vertices, not bytes.
    alignas(16) std::array<std::uint8_t, kBatchVertexLimit * kMaxParticleVertexSize> vertices{};
    std::uint32_t count = 0;
};

batch_t& Batch()
{
    static batch_t batch;
    return batch;
}

// Keeps room for one more quad: at 1020 vertices the next particle still fits, at 1024 it does
// not.
bool BatchFull() { return Batch().count + 4 > kBatchVertexLimit; }

bool MeetsDrawMask(const CBillboard& p) { return (p.DrawMask & EffectDrawMask) != 0; }

// How far ahead a pass over the particles asks for the memory of the one it will reach: the
// particles are larger than the processor's prefetcher follows, and a pass would otherwise wait
// on every one of them.
constexpr std::size_t kPrefetchAhead = 4;
// What a draw reads of a particle: its first two cache lines, and the first two of the fields a
// kind adds behind the billboard's (a triangle's corners, a world quad's orientation).
constexpr std::size_t kDrawnBytes = 128;
constexpr std::size_t kKindBytes = 128;

// Asks for the cache lines of BYTES from an address. The helpers that prefetch are inlined by
// force: the compiler takes a function that does nothing but prefetch for one without effect,
// and drops its calls.
[[gnu::always_inline]] inline void Prefetch(const char* from, std::size_t bytes)
{
    // A prefetch is only a hint and does not fault on a bad address, so callers may pass an
    // emptied slot's null or reach past the end of a smaller particle.
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(from + at);
}

// The particle a pass reaches in a few steps, or null.
[[gnu::always_inline]] inline const char* Ahead(const std::vector<CBillboard*>& particles, std::size_t i)
{
    return i + kPrefetchAhead < particles.size() ? reinterpret_cast<const char*>(particles[i + kPrefetchAhead]) : nullptr;
}

// An update reads all of a particle: the channels lie behind what a draw reads.
[[gnu::always_inline]] inline void PrefetchForUpdate(const std::vector<CBillboard*>& particles, std::size_t i)
{
    if (const char* ahead = Ahead(particles, i)) Prefetch(ahead, sizeof(CBillboard) + kKindBytes);
}

[[gnu::always_inline]] inline void PrefetchDrawn(const CBillboard* particle)
{
    const char* at = reinterpret_cast<const char*>(particle);
    Prefetch(at, kDrawnBytes);
    Prefetch(at + sizeof(CBillboard), kKindBytes);
}

[[gnu::always_inline]] inline void PrefetchForDraw(const std::vector<CBillboard*>& particles, std::size_t i)
{
    if (const char* ahead = Ahead(particles, i)) PrefetchDrawn(reinterpret_cast<const CBillboard*>(ahead));
}

}  // namespace

const std::uint16_t* QuadIndexList() { return QuadIndices().data(); }

CVertexMgr* VertexMgrFor(std::int32_t renderType)
{
    return renderType >= 0 && renderType < kRenderTypeCount ? vertexMgrTable[renderType] : nullptr;
}

// The type must already lie in 0 to 15, as it indexes the table unchecked; RegisterPrimitive tests
// it first. The base is built with kRegisterNone, and the body then chooses the registration by
// type.
CVertexMgr::CVertexMgr(std::int32_t renderType)
    : CEffect(renderType, kAllBits, kAllBits, 0.0, kRegisterNone), renderType_(renderType)
{
    RegisterTask(renderType == 1 || renderType == 2 ? kRegisterBack : kRegisterSlot);
    vertexMgrTable[renderType] = this;
}

CVertexMgr::~CVertexMgr()
{
    for (CBillboard* p : particles_) {
        if (p != nullptr && (p->Flags & kTaskKeepAfterFinish) == 0) delete p;
    }
    // Clears the entry only if it still names this manager, so a later one of the same type keeps
    // its place.
    if (vertexMgrTable[renderType_] == this) vertexMgrTable[renderType_] = nullptr;
}

void CVertexMgr::Add(CBillboard* particle)
{
    // A particle already filed is left where it is; a second slot would advance it twice a frame
    // and could delete it twice.
    if (particle->Registered()) return;
    std::size_t slot;
    if (!freeSlots_.empty()) {
        // A reused slot also sets the draw position: a new particle put in slot 2 draws before an
        // older one in slot 5. The lists particles_ and formats_ run in parallel and must grow
        // together.
        slot = static_cast<std::size_t>(freeSlots_.back());
        freeSlots_.pop_back();
        particles_[slot] = particle;
    } else {
        slot = particles_.size();
        particles_.push_back(particle);
        formats_.emplace_back();
    }
    formats_[slot] = {particle->GetFVF(), particle->GetStride(), KindOf(*particle)};
    particle->Flags |= kTaskRegistered;
    particle->VertexSlot = static_cast<std::int32_t>(slot);
}

CVertexMgr::slot_kind_t CVertexMgr::KindOf(const CBillboard& particle)
{
    // Compares the exact dynamic type, so a class derived from CBillboard or CTriangle counts as
    // kOther and keeps its own overrides.
    const std::type_info& type = typeid(particle);
    if (type == typeid(CBillboard)) return slot_kind_t::kBillboard;
    return type == typeid(CTriangle) ? slot_kind_t::kTriangle : slot_kind_t::kOther;
}

// Gives the number of vertices written. The triangle cast relies on the kind KindOf found at
// filing, and the qualified call skips virtual dispatch.
inline int CVertexMgr::BuildSlotVertices(const EffectView& view, const CBillboard& particle, slot_kind_t kind, void* out)
{
    switch (kind) {
    case slot_kind_t::kBillboard: return particle.BuildVerticesUnder(view, out);
    case slot_kind_t::kTriangle: return static_cast<const CTriangle&>(particle).CTriangle::BuildVertices(out);
    default: return particle.BuildVertices(out);
    }
}

void CVertexMgr::Retire(std::size_t slot)
{
    CBillboard* p = particles_[slot];
    p->Flags &= ~kTaskRegistered;
    particles_[slot] = nullptr;
    // The list keeps its length and the slot goes on the free list, so Update and the draw passes
    // can retire while they walk by index.
    freeSlots_.push_back(static_cast<std::int32_t>(slot));
    if ((p->Flags & kTaskKeepAfterFinish) != 0)
        p->Flags |= kTaskStarted;
    else
        delete p;
}

bool CVertexMgr::Update(double dt)
{
    if (particles_.empty()) return false;
    const auto mask = static_cast<std::uint32_t>(rothmel::effectUpdateMask);
    // The size is read again at each step and the particle is held by its own pointer, so an
    // update that files new particles, and so may move the list, does not upset the walk.
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        PrefetchForUpdate(particles_, i);
        CBillboard* p = particles_[i];
        if (p == nullptr) continue;
        const double step = dt * p->TimeScale;
        // A negative Elapsed is a delay still to run. From -0.01 with a step of 0.03 an unstarted
        // particle reaches 0.02, gets an update of 0 to start it, and takes full steps from the
        // next frame.
        if (p->Elapsed < 0.0) {
            p->Elapsed += step;
            if (p->Elapsed < 0.0) continue;
        }
        // An unstarted particle, or one the update mask leaves out, is still updated but with a
        // step of 0, so it does not age.
        const double d = p->Started() && (p->UpdateMask & mask) != 0 ? step : 0.0;
        p->Elapsed += d;
        // A triangle runs the billboard's update: it adds no channels of its own.
        const bool own = formats_[i].kind == slot_kind_t::kOther;
        if (own ? p->Update(d) : p->CBillboard::Update(d))
            p->Flags |= kTaskStarted;
        else
            Retire(i);
    }
    return LiveCount() != 0;
}

inline CVertexMgr::batch_key_t CVertexMgr::KeyOfSlot(const CBillboard& particle, std::size_t slot) const
{
    return {particle.Texture, particle.DepthTest, formats_[slot].fvf, formats_[slot].stride};
}

inline bool CVertexMgr::DrawnWith(const batch_key_t& key, const CBillboard& particle, std::size_t slot) const
{
    // The stride is not compared: particles of one vertex format must have one stride, as the
    // whole batch is laid out and drawn with the key's.
    return key.texture == particle.Texture && key.depth == particle.DepthTest && key.fvf == formats_[slot].fvf;
}

inline bool CVertexMgr::DrawsNow(std::size_t slot)
{
    CBillboard* p = particles_[slot];
    if (p == nullptr || p->Elapsed < 0.0 || !MeetsDrawMask(*p)) return false;
    // Catches a particle filed since the last Update pass, so that its first update comes before
    // its vertices are built.
    if (!p->Started() && !p->Update(0.0)) {
        Retire(slot);
        return false;
    }
    return true;
}

inline void CVertexMgr::StartBatch(const batch_key_t& key)
{
    // The old vertices must go out before the key changes, because Flush takes texture, format and
    // stride from batchKey_.
    if (Batch().count != 0) Flush();
    batchKey_ = key;
}

inline void CVertexMgr::AddToBatch(const EffectView& view, const CBillboard& particle, std::size_t slot)
{
    batch_t& batch = Batch();
    // Appends behind what is there: with 8 vertices of 24 bytes queued, writing starts at byte
    // 192.
    batch.count += static_cast<std::uint32_t>(BuildSlotVertices(
        view, particle, formats_[slot].kind, batch.vertices.data() + static_cast<std::size_t>(batch.count) * batchKey_.stride));
}

bool CVertexMgr::Draw()
{
    if (LiveCount() == 0) return false;
    using namespace rothmel::device_state;
    // These guards last until Draw returns, so the states go back only after the last flush.
    const sampler_state_change_t addressU({0, D3DSAMP_ADDRESSU}, D3DTADDRESS_WRAP);
    const sampler_state_change_t addressV({0, D3DSAMP_ADDRESSV}, D3DTADDRESS_WRAP);
    // Set back whatever it held: the batches set it for their depth tests.
    render_state_guard_t zEnable(D3DRS_ZENABLE, 0, set_when::read);
    const render_state_change_t lighting(D3DRS_LIGHTING, 0);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorldTransform(identity);
    Batch().count = 0;
    // Other tasks may have changed the device since the previous draw, so what was remembered as
    // bound no longer counts.
    bound_ = false;
    const EffectView& view = EffectView::Instance();
    if (BlendIgnoresDrawOrder(D3D_Device()))
        DrawByKey(view);
    else
        DrawInOrder(view);
    return LiveCount() != 0;
}

void CVertexMgr::DrawInOrder(const EffectView& view)
{
    bool batchStarted = false;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        PrefetchForDraw(particles_, i);
        if (!DrawsNow(i)) continue;
        const CBillboard& p = *particles_[i];
        // Textures A, A, B, A make three draws here, since a change of key ends the batch;
        // DrawByKey would make two.
        if (!batchStarted || !DrawnWith(batchKey_, p, i) || BatchFull()) {
            StartBatch(KeyOfSlot(p, i));
            batchStarted = true;
        }
        AddToBatch(view, p, i);
    }
    if (Batch().count != 0) Flush();
}

// The particles are gathered by key first, then each key's are drawn in as few batches as hold them.
void CVertexMgr::DrawByKey(const EffectView& view)
{
    // An emptied list marks its run as free for RunOf, which ignores the stale key left in it.
    for (key_run_t& run : runs_) run.slots.clear();
    std::size_t run = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        PrefetchForDraw(particles_, i);
        if (!DrawsNow(i)) continue;
        run = RunOf(*particles_[i], i, run);
        // Must follow RunOf directly: a new run with no slot yet would still look free and be
        // given to another key.
        runs_[run].slots.push_back(static_cast<std::uint32_t>(i));
    }
    for (const key_run_t& r : runs_) {
        if (r.slots.empty()) continue;
        StartBatch(r.key);
        for (std::size_t j = 0; j < r.slots.size(); ++j) {
            if (j + kPrefetchAhead < r.slots.size()) PrefetchDrawn(particles_[r.slots[j + kPrefetchAhead]]);
            // The key stays the same within a run, so a full batch only needs flushing, not
            // restarting.
            if (BatchFull()) Flush();
            AddToBatch(view, *particles_[r.slots[j]], r.slots[j]);
        }
        Flush();
    }
}

std::size_t CVertexMgr::RunOf(const CBillboard& particle, std::size_t slot, std::size_t hint)
{
    // Neighbours mostly share a key: the run of the one before is tried first.
    if (hint < runs_.size() && !runs_[hint].slots.empty() && DrawnWith(runs_[hint].key, particle, slot)) return hint;
    // Starts past the end, meaning no free run; the scan lowers it to the first empty one, but
    // goes on, as a later run may already hold the key.
    std::size_t free = runs_.size();
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        if (runs_[r].slots.empty())
            free = std::min(free, r);
        else if (DrawnWith(runs_[r].key, particle, slot))
            return r;
    }
    if (free == runs_.size()) runs_.emplace_back();
    runs_[free].key = KeyOfSlot(particle, slot);
    return free;
}

void CVertexMgr::Flush()
{
    batch_t& batch = Batch();
    IDirect3DDevice9* device = D3D_Device();
    if (device != nullptr && batch.count != 0) {
        const batch_key_t& key = batchKey_;
        if (!bound_ || boundFvf_ != key.fvf) device->SetFVF(key.fvf);
        if (!bound_ || boundTexture_ != key.texture) BindEffectTexture(key.texture);
        if (!bound_ || boundDepth_ != key.depth) device->SetRenderState(D3DRS_ZENABLE, key.depth ? 1u : 0u);
        bound_ = true;
        boundFvf_ = key.fvf;
        boundTexture_ = key.texture;
        boundDepth_ = key.depth;
        // Two triangles per four vertices: 8 vertices give 4 triangles from the first 12 indices.
        // This holds only while particles add whole quads.
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, batch.count, batch.count / 2, QuadIndices().data(),
                                       D3DFMT_INDEX16, batch.vertices.data(), key.stride);
    }
    // Emptied even without a device, so that the vertices are dropped and the buffer cannot
    // overrun.
    batch.count = 0;
}

CBillboard* RegisterPrimitive(CBillboard* particle)
{
    if (particle == nullptr) return nullptr;
    const std::int32_t type = particle->RenderType;
    if (type < 0 || type >= kRenderTypeCount) {
        static std::set<std::int32_t> logged;
        if (logged.insert(type).second) DebugPrintf("particle of render type %d (0 to 15): not registered", type);
        delete particle;
        return nullptr;
    }
    CVertexMgr* manager = vertexMgrTable[type];
    // The pointer need not be stored here: the constructor enters the manager in the table and
    // registers it as a task.
    if (manager == nullptr) manager = new CVertexMgr(type);
    manager->Add(particle);
    return particle;
}

CBillboard* RegisterTexturedPrimitive(std::u16string_view textureName, CBillboard* particle)
{
    CBillboard* registered = RegisterPrimitive(particle);
    // Loaded only after filing succeeds, as a refused particle is already deleted. The draw key
    // reads the texture at draw time, so setting it this late is enough.
    if (registered != nullptr) LoadEffectTexture(registered->Texture, textureName);
    return registered;
}
