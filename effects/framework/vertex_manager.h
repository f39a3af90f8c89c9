// Vertex managers: one effect task per render type (0..15, which is also its layer) that owns
// the particles of that type, advances them in its update and draws them in as few indexed
// draws of at most 1024 vertices as their textures allow. The draws keep the particles' order,
// unless the device's blend makes the order irrelevant: then particles of one texture, depth
// test and vertex format share a draw wherever they stand.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_task.h"

inline constexpr std::int32_t kRenderTypeCount = 16;
inline constexpr std::uint32_t kBatchVertexLimit = 1024;

class CVertexMgr final : public CEffect {
public:
    explicit CVertexMgr(std::int32_t renderType);
    // Deletes the particles it owns (those with KeepAfterFinish stay with their creators).
    ~CVertexMgr() override;

    bool Update(double dt) override;
    bool Draw() override;

    // Files a particle in a free slot (the most recently freed first) or at the end.
    void Add(CBillboard* particle);
    std::size_t LiveCount() const { return particles_.size() - freeSlots_.size(); }
    const std::vector<CBillboard*>& Particles() const { return particles_; }

private:
    // Takes a particle out of its slot; deletes it unless its creator keeps it.
    void Retire(std::size_t slot);
    // What a batch is drawn with: its texture, depth test and vertex format.
    struct batch_key_t {
        D3DTexture* texture = nullptr;
        bool depth = true;
        std::uint32_t fvf = 0;
        std::uint32_t stride = 0;
    };
    // The slots of the particles drawn with one key, in their order, for a draw whose order is free.
    struct key_run_t {
        batch_key_t key;
        std::vector<std::uint32_t> slots;
    };
    batch_key_t KeyOfSlot(const CBillboard& particle, std::size_t slot) const;
    // Compared field by field, as a key put together for every particle would be read back
    // whole from where it was just written bit by bit.
    bool DrawnWith(const batch_key_t& key, const CBillboard& particle, std::size_t slot) const;
    // Whether the particle of a slot draws this frame: it has started (an unstarted one is
    // started here, and retired if that ends it) and meets the draw mask.
    bool DrawsNow(std::size_t slot);
    void DrawInOrder(const EffectView& view);
    void DrawByKey(const EffectView& view);
    // The run of a particle's key among this draw's runs (made when none is), trying HINT first.
    std::size_t RunOf(const CBillboard& particle, std::size_t slot, std::size_t hint);
    // Adds a particle's vertices to the batch, which has room for them.
    void AddToBatch(const EffectView& view, const CBillboard& particle, std::size_t slot);
    // Draws and empties the batch.
    void Flush();
    // Draws what the batch holds; the next vertices are drawn with the key given.
    void StartBatch(const batch_key_t& key);

    // The kinds whose update and vertices the passes call directly, known when a particle is
    // filed: for thousands of particles a frame, the calls through their tables are a share of
    // the work worth saving. Any other kind goes through its own overrides.
    enum class slot_kind_t : std::uint8_t { kOther, kBillboard, kTriangle };
    // A particle's vertex format, size and kind, asked once when it is filed: they are its
    // kind's, and the draw compares them for every particle.
    struct slot_format_t {
        std::uint32_t fvf = 0;
        std::uint32_t stride = 0;
        slot_kind_t kind = slot_kind_t::kOther;
    };
    static slot_kind_t KindOf(const CBillboard& particle);
    static int BuildSlotVertices(const EffectView& view, const CBillboard& particle, slot_kind_t kind, void* out);

    std::vector<std::int32_t> freeSlots_;
    std::vector<CBillboard*> particles_;
    std::vector<slot_format_t> formats_;
    std::int32_t renderType_;
    batch_key_t batchKey_;
    // Kept from draw to draw, so that their lists keep their room.
    std::vector<key_run_t> runs_;
    // What the flushes of the current draw have set on the device: a later batch sets only
    // what differs.
    bool bound_ = false;
    std::uint32_t boundFvf_ = 0;
    bool boundDepth_ = true;
    D3DTexture* boundTexture_ = nullptr;
};

// Two triangles for each of 256 quads of top-left, top-right, bottom-left, bottom-right vertices.
const std::uint16_t* QuadIndexList();

// The manager of a render type, or null.
CVertexMgr* VertexMgrFor(std::int32_t renderType);

// Hands a particle to the manager of its render type (made when needed), which owns it from now
// on. A render type outside 0..15 is refused: the particle is deleted, the first refusal of each
// type logged, and null returned.
CBillboard* RegisterPrimitive(CBillboard* particle);
// RegisterPrimitive, then the effect texture of the name into the particle.
CBillboard* RegisterTexturedPrimitive(std::u16string_view textureName, CBillboard* particle);
