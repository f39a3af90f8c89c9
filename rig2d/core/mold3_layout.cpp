/*
 * Answers, for a section table entry, which count sizes its section and how wide its elements are,
 * and how many entries a format version uses. SectionOf finds the count in kRuns and joins it to
 * the kind from ElementOf; ElementWidth turns that kind into bytes. The functions keep no state,
 * so they can be called in any order.
 */
#include "rig2d/core/mold3_layout.h"

namespace mold3 {

namespace {

// Entries run in groups sized by one count; the groups follow the file's table order.
struct Run {
    // Inclusive; a run starts just after the previous run's last entry.
    int last;
    Count count;
};

// Must stay sorted by last entry, since the lookup takes the first run that reaches the entry. A
// count can recur: kWarps sizes entries 19 to 24, then 101 and 105.
constexpr Run kRuns[] = {
    {kPartParentPart, kParts},
    {kDeformerSpecificIndex, kDeformers},
    {kWarpColumns, kWarps},
    {kRotationBaseAngle, kRotations},
    {kArtMeshMaskCount, kArtMeshes},
    {kParameterBindingCount, kParameters},
    {kPartKeyformDrawOrder, kPartKeyforms},
    {kWarpKeyformFirstPosition, kWarpKeyforms},
    {kRotationKeyformReflectY, kRotationKeyforms},
    {kArtMeshKeyformFirstPosition, kArtMeshKeyforms},
    {kPositionValue, kPositionValues},
    {kParameterBindingIndex, kParameterBindingIndices},
    {kKeyformBindingIndexCount, kKeyformBindings},
    {kParameterBindingKeyCount, kParameterBindings},
    {kKey, kKeys},
    {kUvValue, kUvValues},
    {kPositionIndex, kPositionIndices},
    {kMaskEntry, kMaskEntries},
    {kGroupMinimum, kDrawOrderGroups},
    {kGroupObjectOwnGroup, kGroupObjects},
    {kGlueInfoCount, kGlues},
    {kGlueInfoVertex, kGlueInfos},
    {kGlueKeyformIntensity, kGlueKeyforms},
    {kWarpQuadSource, kWarps},
    {kParameterKeyCount, kParameters},
    {kWarpFirstColor, kWarps},
    {kRotationFirstColor, kRotations},
    {kArtMeshFirstColor, kArtMeshes},
    {kMultiplyBlue, kMultiplyColors},
    {kScreenBlue, kScreenColors},
    {kParameterBlendBindingCount, kParameters},
    {kBlendBindingBaseKey, kBlendParameterBindings},
    {kBlendKeyformConstraintCount, kBlendKeyformBindings},
    {kBlendWarpBindingCount, kBlendWarps},
    {kBlendArtMeshBindingCount, kBlendArtMeshes},
    {kBlendConstraintIndex, kBlendConstraintIndices},
    {kConstraintValueCount, kBlendConstraints},
    {kConstraintValueWeight, kBlendConstraintValues},
};

Element ElementOf(int entry)
{
    switch (entry) {
    case kCounts: return Element::Counts;
    case kCanvas: return Element::Canvas;
    case kPartId:
    case kDeformerId:
    case kArtMeshId:
    case kParameterId:
    case kGlueId: return Element::Id;
    case kArtMeshConstantFlags: return Element::Byte;
    case kPositionIndex:
    case kGlueInfoVertex: return Element::Half;
    default: return Element::Word;
    }
}

}  // namespace

Section SectionOf(int entry)
{
    Count count = kParts;
    for (const Run& run : kRuns) {
        // Entry 12 passes the first run, which ends at 9, and stops at the second, which ends at
        // 18, giving kDeformers.
        if (entry <= run.last) {
            count = run.count;
            break;
        }
    }
    return {count, ElementOf(entry)};
}

std::size_t ElementWidth(Element element)
{
    switch (element) {
    case Element::Counts: return kCountsSize;
    case Element::Canvas: return kCanvasSize;
    case Element::Id: return kIdSize;
    case Element::Byte: return 1;
    case Element::Half: return 2;
    case Element::Word: return 4;
    }
    return 4;
}

int EntriesOfVersion(int version)
{
    // Each result is one past the last entry used: 101 for version 1, 102 for 2 and 3, 137 for 4.
    switch (version) {
    case 1: return kWarpQuadSource;
    case 2:
    case 3: return kWarpQuadSource + 1;
    case 4: return kUsedEntries;
    default: return 0;
    }
}

}  // namespace mold3
