// The mold3 image layout: header constants, the 32 counts, and for every section table entry the
// count that sizes it and the width of its elements.
#pragma once
#include <cstddef>
#include <cstdint>

namespace mold3 {

// Start of the section table, whose entries are 4-byte offsets from the image start.
constexpr std::size_t kTableOffset = 64;
// 160 entries of 4 bytes take 640, so the table ends at 64 + 640 = 704, where the runtime table
// begins.
constexpr std::size_t kTableEntries = 160;
constexpr std::size_t kRuntimeTableOffset = 704;
// Leaves 1280 - 704 = 576 bytes for the runtime table, enough for 144 slots of 4 bytes.
constexpr std::size_t kMinimumSize = 1280;  // the end of the runtime pointer table
// IDs lie inline at this stride, so ID 2 begins 128 bytes into its section.
constexpr std::size_t kIdSize = 64;
// 32 counts of 4 bytes each, in step with kCountKinds.
constexpr std::size_t kCountsSize = 128;
constexpr std::size_t kCanvasSize = 64;
constexpr int kNewestVersion = 4;
constexpr int kUsedEntries = 137;

constexpr std::size_t kVersionOffset = 4;
constexpr std::size_t kByteOrderOffset = 5;

// Each value is the index of that count in the file's counts block, where MoldView::CountOf reads
// it, so reordering or inserting names would misread images.
enum Count : int {
    kParts, kDeformers, kWarps, kRotations, kArtMeshes, kParameters, kPartKeyforms, kWarpKeyforms,
    kRotationKeyforms, kArtMeshKeyforms, kPositionValues, kParameterBindingIndices, kKeyformBindings,
    kParameterBindings, kKeys, kUvValues, kPositionIndices, kMaskEntries, kDrawOrderGroups,
    kGroupObjects, kGlues, kGlueInfos, kGlueKeyforms, kMultiplyColors, kScreenColors,
    kBlendParameterBindings, kBlendKeyformBindings, kBlendWarps, kBlendArtMeshes,
    kBlendConstraintIndices, kBlendConstraints, kBlendConstraintValues, kCountKinds
};

// Each value is an index into the section table, so the order is part of the format. Entries
// ending in Ref are 4-byte slots that revival fills with offsets. First and count pairs select a
// run in another section: kArtMeshFirstMask 6 with kArtMeshMaskCount 2 means mask entries 6 and 7.
enum Entry : int {
    kCounts, kCanvas,
    kPartIdRef, kPartId, kPartKeyformBinding, kPartFirstKeyform, kPartKeyformCount, kPartVisible,
    kPartEnabled, kPartParentPart,
    kDeformerIdRef, kDeformerId, kDeformerKeyformBinding, kDeformerVisible, kDeformerEnabled,
    kDeformerParentPart, kDeformerParentDeformer, kDeformerType, kDeformerSpecificIndex,
    kWarpKeyformBinding, kWarpFirstKeyform, kWarpKeyformCount, kWarpPointCount, kWarpRows,
    kWarpColumns,
    kRotationKeyformBinding, kRotationFirstKeyform, kRotationKeyformCount, kRotationBaseAngle,
    kArtMeshIdRef, kArtMeshUvRef, kArtMeshIndexRef, kArtMeshMaskRef, kArtMeshId,
    kArtMeshKeyformBinding, kArtMeshFirstKeyform, kArtMeshKeyformCount, kArtMeshVisible,
    kArtMeshEnabled, kArtMeshParentPart, kArtMeshParentDeformer, kArtMeshTexture,
    kArtMeshConstantFlags, kArtMeshVertexCount, kArtMeshFirstUv, kArtMeshFirstIndex,
    kArtMeshIndexCount, kArtMeshFirstMask, kArtMeshMaskCount,
    kParameterIdRef, kParameterId, kParameterMaximum, kParameterMinimum, kParameterDefault,
    kParameterRepeat, kParameterPrecision, kParameterFirstBinding, kParameterBindingCount,
    kPartKeyformDrawOrder,
    kWarpKeyformOpacity, kWarpKeyformFirstPosition,
    kRotationKeyformOpacity, kRotationKeyformAngle, kRotationKeyformOriginX,
    kRotationKeyformOriginY, kRotationKeyformScale, kRotationKeyformReflectX,
    kRotationKeyformReflectY,
    kArtMeshKeyformOpacity, kArtMeshKeyformDrawOrder, kArtMeshKeyformFirstPosition,
    kPositionValue,
    kParameterBindingIndex,
    kKeyformBindingFirstIndex, kKeyformBindingIndexCount,
    kParameterBindingFirstKey, kParameterBindingKeyCount,
    kKey,
    kUvValue,
    kPositionIndex,
    kMaskEntry,
    kGroupFirstObject, kGroupObjectCount, kGroupSlotCount, kGroupMaximum, kGroupMinimum,
    kGroupObjectType, kGroupObjectIndex, kGroupObjectOwnGroup,
    kGlueIdRef, kGlueId, kGlueKeyformBinding, kGlueFirstKeyform, kGlueKeyformCount, kGlueMeshA,
    kGlueMeshB, kGlueFirstInfo, kGlueInfoCount,
    kGlueInfoWeight, kGlueInfoVertex,
    kGlueKeyformIntensity,
    kWarpQuadSource,
    kParameterKeysRef, kParameterFirstKey, kParameterKeyCount,
    kWarpFirstColor, kRotationFirstColor, kArtMeshFirstColor,
    kMultiplyRed, kMultiplyGreen, kMultiplyBlue, kScreenRed, kScreenGreen, kScreenBlue,
    kParameterType, kParameterFirstBlendBinding, kParameterBlendBindingCount,
    kBlendBindingFirstKey, kBlendBindingKeyCount, kBlendBindingBaseKey,
    kBlendKeyformParameterBinding, kBlendKeyformFirst, kBlendKeyformCount,
    kBlendKeyformFirstConstraint, kBlendKeyformConstraintCount,
    kBlendWarpTarget, kBlendWarpFirstBinding, kBlendWarpBindingCount,
    kBlendArtMeshTarget, kBlendArtMeshFirstBinding, kBlendArtMeshBindingCount,
    kBlendConstraintIndex,
    kConstraintParameter, kConstraintFirstValue, kConstraintValueCount,
    kConstraintValueKey, kConstraintValueWeight,
    kEntryKinds
};
// Catches an entry added or dropped above without a matching change to the version 4 entry count.
static_assert(kEntryKinds == kUsedEntries);

// Word covers both 4-byte integers and floats; the reader chooses the type.
enum class Element : std::uint8_t { Counts, Canvas, Word, Id, Byte, Half };

struct Section {
    // Has no meaning for the counts and canvas entries, which are single blocks: SectionOf gives
    // them kParts by position alone.
    Count count;
    Element element;
};

// The section of a table entry.
Section SectionOf(int entry);
// Bytes of one element (the whole block for the counts and canvas sections).
std::size_t ElementWidth(Element element);
// Table entries a version uses (0 for a version the Core does not read).
int EntriesOfVersion(int version);

}  // namespace mold3
