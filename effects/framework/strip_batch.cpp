#include "effects/framework/strip_batch.h"

#include <vector>

#include "effects/framework/blend_order.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"

namespace {

// What one strip draw holds at most: a bolt's strip is a few hundred vertices.
constexpr std::size_t kStripVertexLimit = 4096;

struct strip_group_t {
    strip_state_t state;
    std::vector<EffectScreenVertex> vertices;
};

struct strip_batch_t {
    CEffect* task = nullptr;
    // A bolt was queued since the last flush.
    bool open = false;
    bool orderFree = false;
    strip_state_t last;
    // Kept from flush to flush, so that their lists keep their room; the first USED are queued.
    std::vector<strip_group_t> groups;
    std::size_t used = 0;
    std::size_t current = 0;
};

strip_batch_t& PendingStrips()
{
    static strip_batch_t batch;
    return batch;
}

bool SameStripState(const strip_state_t& a, const strip_state_t& b) { return a.texture == b.texture && a.depth == b.depth; }

// The group the strips of a bolt of STATE join: under an order-free blend any group of its state,
// otherwise only the last; a new one when none fits.
std::size_t GroupFor(strip_batch_t& batch, const strip_state_t& state)
{
    const std::size_t first = batch.orderFree || batch.used == 0 ? 0 : batch.used - 1;
    for (std::size_t g = first; g < batch.used; ++g)
        if (SameStripState(batch.groups[g].state, state)) return g;
    if (batch.used == batch.groups.size()) batch.groups.emplace_back();
    strip_group_t& group = batch.groups[batch.used];
    group.state = state;
    group.vertices.clear();
    return batch.used++;
}

// Draws the queued groups in their order (a bolt wholly behind the camera leaves its group
// empty) and gives the group drawn last, whose texture stays bound, or null when none drew.
const strip_group_t* DrawGroups(strip_batch_t& batch, IDirect3DDevice9* device)
{
    const strip_group_t* drawn = nullptr;
    for (std::size_t g = 0; g < batch.used; ++g) {
        const strip_group_t& group = batch.groups[g];
        if (group.vertices.empty()) continue;
        drawn = &group;
        BindEffectTexture(group.state.texture);
        device->SetFVF(kEffectScreenFvf);
        const rothmel::device_state::render_state_change_t zEnable(D3DRS_ZENABLE, group.state.depth ? 1u : 0u);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<UINT>(group.vertices.size() - 2),
                                group.vertices.data(), sizeof(EffectScreenVertex));
    }
    batch.used = 0;
    return drawn;
}

}  // namespace

CEffect* StripBatchTask() { return PendingStrips().task; }
void SetStripBatchTask(CEffect* task) { PendingStrips().task = task; }

void QueueBolt(const strip_state_t& state)
{
    strip_batch_t& batch = PendingStrips();
    if (!batch.open) {
        batch.open = true;
        batch.orderFree = BlendIgnoresDrawOrder(D3D_Device());
        batch.used = 0;
    }
    batch.last = state;
    batch.current = GroupFor(batch, state);
}

void QueueStrip(const EffectScreenVertex* vertices, std::uint32_t count)
{
    strip_batch_t& batch = PendingStrips();
    std::vector<EffectScreenVertex>* into = &batch.groups[batch.current].vertices;
    if (into->size() + count + 3 > kStripVertexLimit) {
        // Everything queued goes first, so that the groups keep their order.
        DrawGroups(batch, D3D_Device());
        batch.current = GroupFor(batch, batch.last);
        into = &batch.groups[batch.current].vertices;
    }
    if (!into->empty()) {
        // Zero-area triangles from the last vertex to the first, which draw no pixel; the strip
        // starts on an even vertex, so that its triangles keep their winding.
        into->push_back(into->back());
        into->push_back(vertices[0]);
        if (into->size() % 2 != 0) into->push_back(vertices[0]);
    }
    into->insert(into->end(), vertices, vertices + count);
}

void FlushStripBatch()
{
    strip_batch_t& batch = PendingStrips();
    if (!batch.open) return;
    batch.open = false;
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return;
    const strip_group_t* drawn = DrawGroups(batch, device);
    // Left bound as the bolts drawn one by one would leave the device.
    if (drawn == nullptr || drawn->state.texture != batch.last.texture) BindEffectTexture(batch.last.texture);
    if (drawn == nullptr) device->SetFVF(kEffectScreenFvf);
}
