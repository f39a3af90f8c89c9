// The data check: every index, flag and first/count pair a placed model will follow, so that
// evaluation never reads outside the image; parents before their children; finite values; and a
// bound on the elements the check walks, since runs of many objects may overlap.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "rig2d/core/core_log.h"
#include "rig2d/core/mold3_check.h"
#include "rig2d/core/mold_view.h"

namespace mold3 {

namespace {

// Runs the data checks over a host-order image whose sections are already known to fit. Passes
// chains the checks with &&, so the first failure stops the run and later checks may index with
// values that earlier ones have proved in range. The methods are const, while the walked total and
// the explained flag are mutable and shared between them. One instance serves one pass, as the
// total is not reset.
class DataCheck {
public:
    explicit DataCheck(std::uint8_t* image) : mold_(image) {}

    bool Passes() const
    {
        // The order matters: KeyformPositions and Glues use the vertex counts and runs that Warps
        // and ArtMeshes have checked, BlendShapes builds on them too, and KeyformGrids follows the
        // binding runs that Bindings has checked. The version tests stand before checks of
        // sections that an older image does not have.
        return Parts() && Deformers() && Warps() && Rotations() && ArtMeshes() && Parameters()
            && KeyformPositions() && Bindings() && DrawOrderGroups() && Glues()
            && (mold_.version() < 2 || Flags(kWarpQuadSource))
            && (mold_.version() < 4 || BlendShapes()) && KeyformGrids() && FiniteValues();
    }

    // A failure that logged its own line rather than the general one.
    bool Explained() const { return explained_; }

private:
    std::int32_t N(Count count) const { return mold_.CountOf(count); }
    const std::int32_t* I(int entry) const { return mold_.Ints(entry); }

    static bool Within(std::int64_t value, std::int64_t low, std::int64_t high)
    {
        return value >= low && value <= high;
    }

    // A run of count objects from first inside a table of total objects. An empty run's first
    // still lies in the table or at its end: revival and placement point at it.
    static bool Run(std::int64_t first, std::int64_t count, std::int64_t total)
    {
        if (count == 0)
            return first >= 0 && first <= total;
        // In a table of 5, first 3 with count 2 passes, since 3 + 2 = 5, while first 4 with count
        // 2 ends at 6 and fails. A negative count fails count >= 1. The arguments are 64-bit, so
        // the sum cannot overflow for values read from 32-bit tables.
        return count >= 1 && count <= total && first >= 0 && first <= total - 1 && first + count <= total;
    }

    bool Runs(int firstEntry, int countEntry, Count total) const
    {
        for (int i = 0; i < mold_.ElementsOf(firstEntry); ++i) {
            if (!Run(I(firstEntry)[i], I(countEntry)[i], N(total)))
                return false;
        }
        return true;
    }

    bool Indices(int entry, std::int64_t low, std::int64_t high) const
    {
        for (int i = 0; i < mold_.ElementsOf(entry); ++i) {
            if (!Within(I(entry)[i], low, high))
                return false;
        }
        return true;
    }

    // With an empty target table the range is 0 to -1, which no index meets, so the check passes
    // only when the entry has no elements either.
    bool Below(int entry, Count count) const { return Indices(entry, 0, N(count) - 1); }
    bool Flags(int entry) const { return Indices(entry, 0, 1); }

    // The result is always false, so a check can log and fail in one return statement. The flag
    // set here keeps CheckData from adding the general line.
    template <class... Args>
    bool Refuse(const char* format, Args... args) const
    {
        CoreLog(format, args...);
        explained_ = true;
        return false;
    }

    // Elements walked through runs that may overlap, against one budget.
    bool Walk(std::int64_t elements) const
    {
        // Each mesh's run can be in range while many meshes share it. If every mesh names the same
        // 60,000 indices, the 560th brings the total to 33,600,000, past the limit of 33,554,432,
        // and the check stops there. Callers charge a run before they walk it, and the total spans
        // all the checks.
        walked_ += elements;
        return walked_ <= kMaxRunElements
            || Refuse("[FCT] [E]fctHasMoldConsistency: The objects' runs add up to more than %lld elements.\n",
                      static_cast<long long>(kMaxRunElements));
    }

    // The update relies on parents that come before their children, which also rules out cycles.
    bool ParentsFirst(int entry, const char* kind) const
    {
        for (int i = 0; i < mold_.ElementsOf(entry); ++i) {
            // A parent of -1, meaning none, is below every i and passes. An object that names
            // itself fails too, as its index equals i.
            if (I(entry)[i] >= i) {
                return Refuse("[FCT] [E]fctHasMoldConsistency: The %s %d has parent %s %d, which does not come "
                              "before it.\n",
                              kind, i, kind, I(entry)[i]);
            }
        }
        return true;
    }

    bool Ids(int entry) const
    {
        for (int i = 0; i < mold_.ElementsOf(entry); ++i) {
            // An id must have a zero byte within its kIdSize bytes, so that reading it as a C
            // string stops inside the field.
            if (!std::memchr(mold_.Id(entry, i), 0, kIdSize))
                return false;
        }
        return true;
    }

    bool Parts() const
    {
        return Ids(kPartId) && Below(kPartKeyformBinding, kKeyformBindings)
            && Runs(kPartFirstKeyform, kPartKeyformCount, kPartKeyforms) && Flags(kPartVisible)
            && Flags(kPartEnabled) && Indices(kPartParentPart, -1, N(kParts) - 1)
            && ParentsFirst(kPartParentPart, "part");
    }

    bool Deformers() const
    {
        if (!(Ids(kDeformerId) && Below(kDeformerKeyformBinding, kKeyformBindings) && Flags(kDeformerVisible)
              && Flags(kDeformerEnabled) && Indices(kDeformerParentPart, -1, N(kParts) - 1)
              && Indices(kDeformerParentDeformer, -1, N(kDeformers) - 1) && Flags(kDeformerType)
              && ParentsFirst(kDeformerParentDeformer, "deformer")))
            return false;
        for (int i = 0; i < N(kDeformers); ++i) {
            // The type flag chooses the table that the specific index points into: 0 means kWarps,
            // 1 means kRotations. Flags has already ruled out other values.
            const Count list = I(kDeformerType)[i] == 0 ? kWarps : kRotations;
            if (!Within(I(kDeformerSpecificIndex)[i], 0, N(list) - 1))
                return false;
        }
        return true;
    }

    bool Warps() const
    {
        if (!(Below(kWarpKeyformBinding, kKeyformBindings) && Runs(kWarpFirstKeyform, kWarpKeyformCount, kWarpKeyforms)))
            return false;
        for (int i = 0; i < N(kWarps); ++i) {
            const std::int64_t rows = I(kWarpRows)[i];
            const std::int64_t columns = I(kWarpColumns)[i];
            // A grid has one more point than cells along each side: 2 rows and 3 columns need 3 *
            // 4 = 12 points. The 64-bit operands keep the product from overflowing even at the
            // largest 32-bit sizes.
            if (rows <= 0 || columns <= 0 || I(kWarpPointCount)[i] != (rows + 1) * (columns + 1))
                return false;
        }
        return true;
    }

    bool Rotations() const
    {
        return Below(kRotationKeyformBinding, kKeyformBindings)
            && Runs(kRotationFirstKeyform, kRotationKeyformCount, kRotationKeyforms) && Ids(kArtMeshId);
    }

    bool ArtMeshes() const
    {
        // Bounds of INT32_MAX refuse nothing but negative numbers. The vertex counts must be
        // non-negative from here on, because the UV test and KeyformPositions turn them into
        // lengths.
        if (!(Below(kArtMeshKeyformBinding, kKeyformBindings)
              && Runs(kArtMeshFirstKeyform, kArtMeshKeyformCount, kArtMeshKeyforms) && Flags(kArtMeshVisible)
              && Flags(kArtMeshEnabled) && Indices(kArtMeshParentPart, -1, N(kParts) - 1)
              && Indices(kArtMeshParentDeformer, -1, N(kDeformers) - 1)
              && Indices(kArtMeshTexture, 0, INT32_MAX) && Indices(kArtMeshVertexCount, 0, INT32_MAX)
              && Runs(kArtMeshFirstIndex, kArtMeshIndexCount, kPositionIndices)
              && Runs(kArtMeshFirstMask, kArtMeshMaskCount, kMaskEntries)))
            return false;
        const auto* indices = mold_.Array<const std::uint16_t>(kPositionIndex);
        for (int i = 0; i < N(kArtMeshes); ++i) {
            const std::int64_t vertices = I(kArtMeshVertexCount)[i];
            const std::int64_t firstUv = I(kArtMeshFirstUv)[i];
            // Each vertex takes two values: 4 vertices from firstUv 6 need at least 14 entries in
            // the table.
            if (firstUv < 0 || 2 * vertices + firstUv > N(kUvValues))
                return false;
            const std::int32_t indexCount = I(kArtMeshIndexCount)[i];
            // Indices come in triangles, so a count of 7 is refused. The Walk charge precedes the
            // loop, so a run that would exceed the budget is not walked at all.
            if (indexCount % 3 != 0 || !Walk(indexCount))
                return false;
            for (std::int32_t k = 0; k < indexCount; ++k) {
                if (indices[I(kArtMeshFirstIndex)[i] + k] >= vertices)
                    return false;
            }
        }
        return true;
    }

    bool Parameters() const
    {
        return Ids(kParameterId) && Flags(kParameterRepeat) && Indices(kParameterPrecision, 0, INT32_MAX)
            && Runs(kParameterFirstBinding, kParameterBindingCount, kParameterBindings);
    }

    // Every keyform of each object's own run holds that object's points.
    bool PositionRuns(int firstEntry, int countEntry, int positionEntry, int pointEntry, int objects) const
    {
        for (int i = 0; i < objects; ++i) {
            const std::int64_t points = I(pointEntry)[i];
            if (!Walk(I(countEntry)[i]))
                return false;
            for (std::int32_t k = 0; k < I(countEntry)[i]; ++k) {
                if (!KeyformHolds(positionEntry, I(firstEntry)[i] + k, points))
                    return false;
            }
        }
        return true;
    }

    bool KeyformHolds(int positionEntry, std::int64_t keyform, std::int64_t points) const
    {
        const std::int64_t first = I(positionEntry)[keyform];
        // Each point takes two floats: 4 points from first 10 reach up to value 17, so the table
        // needs at least 18. The 64-bit sum holds even for INT32_MAX points.
        return first >= 0 && first + 2 * points <= N(kPositionValues);
    }

    bool KeyformPositions() const
    {
        return PositionRuns(kWarpFirstKeyform, kWarpKeyformCount, kWarpKeyformFirstPosition, kWarpPointCount, N(kWarps))
            && Flags(kRotationKeyformReflectX) && Flags(kRotationKeyformReflectY)
            && PositionRuns(kArtMeshFirstKeyform, kArtMeshKeyformCount, kArtMeshKeyformFirstPosition,
                            kArtMeshVertexCount, N(kArtMeshes));
    }

    bool Bindings() const
    {
        // KeyformGrid later follows these links without testing them, from a keyform binding
        // through its indices to a parameter binding and its key count. Mask entries may also be
        // -1, which names no mesh.
        return Below(kParameterBindingIndex, kParameterBindings)
            && Runs(kKeyformBindingFirstIndex, kKeyformBindingIndexCount, kParameterBindingIndices)
            && Runs(kParameterBindingFirstKey, kParameterBindingKeyCount, kKeys)
            && Indices(kMaskEntry, -1, N(kArtMeshes) - 1);
    }

    bool DrawOrderGroups() const
    {
        if (!(Runs(kGroupFirstObject, kGroupObjectCount, kGroupObjects) && Flags(kGroupObjectType)
              && Indices(kGroupObjectOwnGroup, -1, N(kDrawOrderGroups) - 1)))
            return false;
        for (int i = 0; i < N(kGroupObjects); ++i) {
            // Type 0 refers to a mesh and type 1 to a part, and the index is measured against that
            // table's size.
            const Count list = I(kGroupObjectType)[i] == 0 ? kArtMeshes : kParts;
            if (!Within(I(kGroupObjectIndex)[i], 0, N(list) - 1))
                return false;
        }
        for (int i = 0; i < N(kDrawOrderGroups); ++i) {
            // A group spans at most every drawable.
            if (I(kGroupMinimum)[i] > I(kGroupMaximum)[i] || !Within(I(kGroupSlotCount)[i], 0, N(kArtMeshes)))
                return false;
        }
        return true;
    }

    bool Glues() const
    {
        if (!(Ids(kGlueId) && Below(kGlueKeyformBinding, kKeyformBindings)
              && Runs(kGlueFirstKeyform, kGlueKeyformCount, kGlueKeyforms) && Below(kGlueMeshA, kArtMeshes)
              && Below(kGlueMeshB, kArtMeshes) && Runs(kGlueFirstInfo, kGlueInfoCount, kGlueInfos)))
            return false;
        const auto* vertices = mold_.Array<const std::uint16_t>(kGlueInfoVertex);
        for (int i = 0; i < N(kGlues); ++i) {
            const std::int32_t first = I(kGlueFirstInfo)[i];
            const std::int32_t count = I(kGlueInfoCount)[i];
            // Entries come in pairs, the first naming a vertex of mesh A and the second a vertex
            // of mesh B. With an odd count the loop would read first + k + 1 beyond the run.
            if (count % 2 != 0 || !Walk(count))
                return false;
            for (std::int32_t k = 0; k < count; k += 2) {
                if (vertices[first + k] >= I(kArtMeshVertexCount)[I(kGlueMeshA)[i]]
                    || vertices[first + k + 1] >= I(kArtMeshVertexCount)[I(kGlueMeshB)[i]])
                    return false;
            }
        }
        return true;
    }

    // Colours carry no count of their own here: a run is as long as the object's keyform run, one
    // colour per keyform.
    bool ColorRuns(int firstColorEntry, int keyformCountEntry) const
    {
        for (int i = 0; i < mold_.ElementsOf(firstColorEntry); ++i) {
            if (!Run(I(firstColorEntry)[i], I(keyformCountEntry)[i], N(kMultiplyColors)))
                return false;
        }
        return true;
    }

    // A blend shape target: each of its keyform bindings names keyforms of the target's kind that
    // hold the target's points.
    bool BlendTargets(int targetEntry, int firstEntry, int countEntry, Count targets, int keyformPositionEntry,
                      int pointEntry) const
    {
        if (!(Below(targetEntry, targets) && Runs(firstEntry, countEntry, kBlendKeyformBindings)))
            return false;
        const Count keyforms = SectionOf(keyformPositionEntry).count;
        for (int i = 0; i < mold_.ElementsOf(targetEntry); ++i) {
            const std::int64_t points = I(pointEntry)[I(targetEntry)[i]];
            if (!Walk(I(countEntry)[i]))
                return false;
            for (std::int32_t b = 0; b < I(countEntry)[i]; ++b) {
                const std::int32_t binding = I(firstEntry)[i] + b;
                const std::int32_t first = I(kBlendKeyformFirst)[binding];
                const std::int32_t count = I(kBlendKeyformCount)[binding];
                // The run test must come before the walk through first + k. A binding also needs a
                // keyform for every key: 3 keys over 2 keyforms fail, 3 over 4 pass.
                if (!Run(first, count, N(keyforms))
                    || I(kBlendBindingKeyCount)[I(kBlendKeyformParameterBinding)[binding]] > count || !Walk(count))
                    return false;
                for (std::int32_t k = 0; k < count; ++k) {
                    if (!KeyformHolds(keyformPositionEntry, first + k, points))
                        return false;
                }
            }
        }
        return true;
    }

    bool BlendShapes() const
    {
        // Equal sizes of the two colour tables let ColorRuns test against kMultiplyColors alone
        // and still hold for the screen colours.
        if (!(Runs(kParameterFirstKey, kParameterKeyCount, kKeys) && N(kMultiplyColors) == N(kScreenColors)
              && ColorRuns(kWarpFirstColor, kWarpKeyformCount) && ColorRuns(kRotationFirstColor, kRotationKeyformCount)
              && ColorRuns(kArtMeshFirstColor, kArtMeshKeyformCount) && Flags(kParameterType)
              && Runs(kParameterFirstBlendBinding, kParameterBlendBindingCount, kBlendParameterBindings)
              && Runs(kBlendBindingFirstKey, kBlendBindingKeyCount, kKeys)))
            return false;
        for (int i = 0; i < N(kBlendParameterBindings); ++i) {
            // The base key is a position within the binding's own keys, so a binding with no keys
            // fails, its range being 0 to -1.
            if (!Within(I(kBlendBindingBaseKey)[i], 0, I(kBlendBindingKeyCount)[i] - 1))
                return false;
        }
        // This must come before BlendTargets, which uses the same entry as an index into
        // kBlendBindingKeyCount.
        return Below(kBlendKeyformParameterBinding, kBlendParameterBindings)
            && Runs(kBlendKeyformFirstConstraint, kBlendKeyformConstraintCount, kBlendConstraintIndices)
            && BlendTargets(kBlendWarpTarget, kBlendWarpFirstBinding, kBlendWarpBindingCount, kWarps,
                            kWarpKeyformFirstPosition, kWarpPointCount)
            && BlendTargets(kBlendArtMeshTarget, kBlendArtMeshFirstBinding, kBlendArtMeshBindingCount, kArtMeshes,
                            kArtMeshKeyformFirstPosition, kArtMeshVertexCount)
            && Below(kBlendConstraintIndex, kBlendConstraints)
            && Indices(kConstraintParameter, -1, N(kParameters) - 1)
            && Runs(kConstraintFirstValue, kConstraintValueCount, kBlendConstraintValues);
    }

    // The keyforms a binding can address: the product of its key counts (a binding without keys
    // counts once). An object needs at least that many keyforms. Past the walking budget the
    // product reads as above the limit.
    std::int64_t KeyformGrid(std::int32_t keyformBinding, std::int64_t limit) const
    {
        std::int64_t product = 1;
        const std::int32_t first = I(kKeyformBindingFirstIndex)[keyformBinding];
        // Walk has logged the reason, so the caller's failure adds no second line.
        if (!Walk(I(kKeyformBindingIndexCount)[keyformBinding]))
            return limit + 1;
        for (std::int32_t k = 0; k < I(kKeyformBindingIndexCount)[keyformBinding]; ++k) {
            const std::int32_t keys = I(kParameterBindingKeyCount)[I(kParameterBindingIndex)[first + k]];
            // Key counts of 3, 1 and 2 give 3 * 1 * 2 = 6. Stopping as soon as the limit is passed
            // keeps the product in range: before each step it is at most the limit, which fits 32
            // bits, and 64 bits can hold it times another 32-bit count.
            product *= keys > 1 ? keys : 1;
            if (product > limit)
                return product;
        }
        return product;
    }

    bool Grids(int bindingEntry, int countEntry) const
    {
        for (int i = 0; i < mold_.ElementsOf(bindingEntry); ++i) {
            const std::int32_t keyforms = I(countEntry)[i];
            // An object whose binding addresses 6 keyforms fails with 5 of its own and passes with
            // 6 or more. The grid is at least 1, so an object with no keyforms fails as well.
            if (KeyformGrid(I(bindingEntry)[i], keyforms) > keyforms)
                return false;
        }
        return true;
    }

    bool KeyformGrids() const
    {
        // A binding whose grid no object could hold is malformed; this bounds the combinations
        // a placed model keeps room for, and keeps keyform numbers within 32 bits.
        const std::int64_t allKeyforms = std::min<std::int64_t>(
            std::int64_t{N(kPartKeyforms)} + N(kWarpKeyforms) + N(kRotationKeyforms) + N(kArtMeshKeyforms)
                + N(kGlueKeyforms),
            std::numeric_limits<std::int32_t>::max());
        // This covers bindings that no object uses, which Grids would not reach.
        for (int b = 0; b < N(kKeyformBindings); ++b) {
            if (KeyformGrid(b, allKeyforms) > allKeyforms)
                return false;
        }
        return Grids(kPartKeyformBinding, kPartKeyformCount) && Grids(kWarpKeyformBinding, kWarpKeyformCount)
            && Grids(kRotationKeyformBinding, kRotationKeyformCount)
            && Grids(kArtMeshKeyformBinding, kArtMeshKeyformCount) && Grids(kGlueKeyformBinding, kGlueKeyformCount);
    }

    // Keyforms, keys and every other float the evaluation reads are finite numbers.
    bool FiniteValues() const
    {
        static constexpr int kFloatEntries[] = {
            kRotationBaseAngle, kParameterMaximum, kParameterMinimum, kParameterDefault, kPartKeyformDrawOrder,
            kWarpKeyformOpacity, kRotationKeyformOpacity, kRotationKeyformAngle, kRotationKeyformOriginX,
            kRotationKeyformOriginY, kRotationKeyformScale, kArtMeshKeyformOpacity, kArtMeshKeyformDrawOrder,
            kPositionValue, kKey, kUvValue, kGlueInfoWeight, kGlueKeyformIntensity, kMultiplyRed, kMultiplyGreen,
            kMultiplyBlue, kScreenRed, kScreenGreen, kScreenBlue, kConstraintValueKey, kConstraintValueWeight};
        for (int entry : kFloatEntries) {
            // An older image has no such entry in its table, and SectionsFit has not tested an
            // offset for it, so it must not be followed.
            if (entry >= EntriesOfVersion(mold_.version()))
                continue;
            const float* values = mold_.Floats(entry);
            for (int i = 0; i < mold_.ElementsOf(entry); ++i) {
                if (!std::isfinite(values[i])) {
                    return Refuse("[FCT] [E]fctHasMoldConsistency: Element %d of table entry %d is not a finite "
                                  "number.\n",
                                  i, entry);
                }
            }
        }
        // The canvas holds five floats followed by a flags byte, so it is read apart from the
        // plain float tables.
        const float* canvas = mold_.Floats(kCanvas);
        for (int i = 0; i < 5; ++i) {
            if (!std::isfinite(canvas[i]))
                return Refuse("[FCT] [E]fctHasMoldConsistency: Canvas value %d is not a finite number.\n", i);
        }
        return true;
    }

    // Elements the run walks may visit; legitimate models stay far below.
    static constexpr std::int64_t kMaxRunElements = std::int64_t{1} << 25;

    MoldView mold_;
    mutable std::int64_t walked_ = 0;
    mutable bool explained_ = false;
};

}  // namespace

bool CheckData(std::uint8_t* image)
{
    const DataCheck check(image);
    if (check.Passes())
        return true;
    // A check that used Refuse has logged the exact reason already; the rest fail silently and get
    // this general line.
    if (!check.Explained())
        CoreLog("[FCT] [E]fctHasMoldConsistency: Data section is invalid.\n");
    return false;
}

}  // namespace mold3
