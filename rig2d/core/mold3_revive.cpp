// Revival: a checked image becomes the mold in place. Runtime slots are 4 bytes wide in the file,
// so they hold offsets from the image start rather than addresses.
#include <cstring>
#include <utility>

#include "rig2d/core/core_log.h"
#include "rig2d/core/facet_core.h"
#include "rig2d/core/mold3_check.h"
#include "rig2d/core/mold_view.h"

namespace mold3 {

namespace {

void SetSlot(const MoldView& mold, int entry, int index, std::uint32_t offset)
{
    std::memcpy(mold.image() + mold.Offset(entry) + 4 * index, &offset, 4);
}

// Copies only the entries the version uses, 101 of them for version 1, and leaves the rest of the
// runtime table as it was.
void FillRuntimeTable(const MoldView& mold)
{
    for (int entry = 0; entry < EntriesOfVersion(mold.version()); ++entry) {
        const std::uint32_t offset = mold.Offset(entry);
        std::memcpy(mold.image() + kRuntimeTableOffset + 4 * entry, &offset, 4);
    }
}

// Drops the -1 entries of each art mesh's mask list, moving later entries forward.
void CompactMasks(const MoldView& mold)
{
    auto* masks = mold.Array<std::int32_t>(kMaskEntry);
    auto* counts = mold.Array<std::int32_t>(kArtMeshMaskCount);
    const std::int32_t* firsts = mold.Ints(kArtMeshFirstMask);
    for (int i = 0; i < mold.CountOf(kArtMeshes); ++i) {
        std::int32_t* list = masks + firsts[i];
        // kept never passes k, so no entry is overwritten before it is read. A list 3, -1, 5
        // becomes 3, 5 with count 2; the last place keeps its old value but lies outside the
        // count.
        std::int32_t kept = 0;
        for (std::int32_t k = 0; k < counts[i]; ++k) {
            if (list[k] != -1)
                list[kept++] = list[k];
        }
        counts[i] = kept;
    }
}

// Both entries must belong to the same kind of object, as one count drives slots and IDs alike.
// With the IDs at offset 2000, slot 2 gets 2000 + 128 = 2128.
void FillIdSlots(const MoldView& mold, int slotEntry, int idEntry)
{
    for (int i = 0; i < mold.ElementsOf(idEntry); ++i)
        SetSlot(mold, slotEntry, i, mold.Offset(idEntry) + static_cast<std::uint32_t>(kIdSize * i));
}

void FillRuntimeSlots(const MoldView& mold)
{
    FillIdSlots(mold, kPartIdRef, kPartId);
    FillIdSlots(mold, kDeformerIdRef, kDeformerId);
    FillIdSlots(mold, kArtMeshIdRef, kArtMeshId);
    FillIdSlots(mold, kParameterIdRef, kParameterId);
    FillIdSlots(mold, kGlueIdRef, kGlueId);
    for (int i = 0; i < mold.CountOf(kArtMeshes); ++i) {
        // First values count elements, not bytes, and a UV element is a single float. A first
        // value of 6 adds 24 bytes for UVs, 12 for indices and 24 for masks.
        SetSlot(mold, kArtMeshUvRef, i, mold.Offset(kUvValue) + 4 * mold.Ints(kArtMeshFirstUv)[i]);
        SetSlot(mold, kArtMeshIndexRef, i, mold.Offset(kPositionIndex) + 2 * mold.Ints(kArtMeshFirstIndex)[i]);
        SetSlot(mold, kArtMeshMaskRef, i, mold.Offset(kMaskEntry) + 4 * mold.Ints(kArtMeshFirstMask)[i]);
    }
    // Entries from 102 on belong to version 4 only, so older images have no key slots to write.
    if (mold.version() < 4)
        return;
    for (int i = 0; i < mold.CountOf(kParameters); ++i)
        SetSlot(mold, kParameterKeysRef, i, mold.Offset(kKey) + 4 * mold.Ints(kParameterFirstKey)[i]);
}

// Without the keep-vertical canvas flag the model is mirrored: triangle winding and v here,
// vertex positions at every update.
void MirrorVertically(const MoldView& mold)
{
    auto* indices = mold.Array<std::uint16_t>(kPositionIndex);
    auto* uvs = mold.Array<float>(kUvValue);
    for (int i = 0; i < mold.CountOf(kArtMeshes); ++i) {
        std::uint16_t* triangle = indices + mold.Ints(kArtMeshFirstIndex)[i];
        // Swapping the outer corners reverses the winding: 0, 1, 2 becomes 2, 1, 0.
        for (std::int32_t k = 0; k + 2 < mold.Ints(kArtMeshIndexCount)[i]; k += 3)
            std::swap(triangle[k], triangle[k + 2]);
        float* uv = uvs + mold.Ints(kArtMeshFirstUv)[i];
        // UVs are u, v pairs, so v sits at the odd places; 0.25 becomes 0.75. A second pass would
        // restore the old values, so this must run once per image.
        for (std::int32_t v = 0; v < mold.Ints(kArtMeshVertexCount)[i]; ++v)
            uv[2 * v + 1] = 1.0f - uv[2 * v + 1];
    }
}

}  // namespace

bool KeepsVertical(const MoldView& mold)
{
    // The flag byte lies 20 bytes into the canvas block.
    return (mold.image()[mold.Offset(kCanvas) + 20] & 1) != 0;
}

}  // namespace mold3

fctMold* fctReviveMoldInPlace(void* address, std::size_t size)
{
    if (const char* fault = mold3::ImageArgumentFault(address, size)) {
        CoreArgumentError("fctReviveMoldInPlace", fault);
        return nullptr;
    }
    CoreConsoleVersionLine();
    auto* image = static_cast<std::uint8_t*>(address);
    if (std::memcmp(image, "MLD3", 4) != 0) {
        CoreLog("[FCT] [E]fctReviveMoldInPlace is failed. Corrupted  mold3 file.\n");
        return nullptr;
    }
    const int version = image[mold3::kVersionOffset];
    if (version > mold3::kNewestVersion) {
        CoreLog("[FCT] [E]fctReviveMoldInPlace is failed. The Core unsupport later than mold3 ver:[%d]. "
                "This mold3 ver is [%d].\n",
                mold3::kNewestVersion, version);
        return nullptr;
    }
    // Revival follows every offset and index of the image, so it never trusts an unchecked one.
    if (!fctHasMoldConsistency(address, size))
        return nullptr;
    // The view only wraps the pointer, so the steps below write straight into the caller's memory.
    // Compaction leaves each list's start in place, so the mask slots point at the compacted
    // lists.
    const mold3::MoldView mold(image);
    mold3::FillRuntimeTable(mold);
    mold3::CompactMasks(mold);
    mold3::FillRuntimeSlots(mold);
    if (!mold3::KeepsVertical(mold))
        mold3::MirrorVertically(mold);
    // The result is the same address, not a new allocation, so the caller's buffer must live as
    // long as the mold is used.
    return reinterpret_cast<fctMold*>(address);
}
