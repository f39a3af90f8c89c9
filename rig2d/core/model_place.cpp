// Model size and placement: one walk over the mold lays out every record and array, first
// without a block to measure, then in the caller's block.
#include <cmath>
#include <cstring>

#include "rig2d/core/core_log.h"
#include "rig2d/core/deformers.h"
#include "rig2d/core/model.h"

using namespace mold3;

namespace facet_core {

namespace {

// A sum that no longer fits in 64 bits becomes UINT64_MAX, so an oversized mold measures as too
// large instead of wrapping round to a small size that would pass the limits.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

// Lays arrays out one after the other on 16-byte boundaries; without a block it only measures,
// in 64 bits that saturate instead of wrapping.
class BlockCursor {
public:
    explicit BlockCursor(std::uint8_t* base) : base_(base) {}

    template <class T>
    T* Take(std::uint64_t count)
    {
        // Adding 15 and clearing the low four bits rounds up to the next multiple of 16: with 20
        // bytes used the array starts at 32, with 32 used it starts at 32. The offsets are aligned
        // relative to the base, so the addresses are aligned only as far as the block itself is.
        const std::uint64_t start = SaturatingAdd(used_, 15) & ~std::uint64_t{15};
        used_ = SaturatingAdd(start, SaturatingProduct(sizeof(T), count));
        // While measuring, the result is null whatever the count. In a block, even a count of zero
        // gives a non-null pointer, namely the place where the next array may begin, so callers
        // that want null for "no array" have to store it themselves.
        return base_ ? reinterpret_cast<T*>(base_ + start) : nullptr;
    }
    std::uint64_t used() const { return used_; }

private:
    std::uint8_t* base_;
    std::uint64_t used_ = 0;
};

std::size_t N(const MoldView& mold, Count count)
{
    return static_cast<std::size_t>(mold.CountOf(count));
}

// Room for every combination: only bindings with two keys or more can take a weight.
std::uint64_t MaximumCombinations(const MoldView& mold, int keyformBinding)
{
    // Each binding with at least two keys can lie between two of them and so doubles the count:
    // key counts of 3, 1 and 2 give 2 * 2 = 4. Starting at 1 leaves room for one entry even
    // without such a binding, which FillBindings relies on when it writes entry 0.
    std::uint64_t combinations = 1;
    const std::int32_t first = mold.Ints(kKeyformBindingFirstIndex)[keyformBinding];
    for (std::int32_t k = 0; k < mold.Ints(kKeyformBindingIndexCount)[keyformBinding]; ++k) {
        if (mold.Ints(kParameterBindingKeyCount)[mold.Ints(kParameterBindingIndex)[first + k]] > 1)
            combinations = SaturatingProduct(combinations, 2);
    }
    return combinations;
}

bool UnderWarp(const MoldView& mold, std::int32_t parentDeformer)
{
    // A negative parent means no parent deformer and has to be tested before it is used as an
    // index. Deformer type 0 is a warp.
    return parentDeformer >= 0 && mold.Ints(kDeformerType)[parentDeformer] == 0;
}

// Records and arrays in block order; with a null model only the cursor advances.
void Lay(const MoldView& mold, BlockCursor& cursor, Model* model)
{
    // While measuring, the null array pointers land in this throwaway model, so the assignments
    // below need no condition. Writes through those arrays do, hence the checks of model in the
    // loops. Every Take has to run in both passes with the same count, or the measured size would
    // no longer match the layout.
    Model shadow{};
    Model& m = model ? *model : shadow;
    m.mold = mold;
    m.parameters = cursor.Take<ParameterState>(N(mold, kParameters));
    m.bindings = cursor.Take<BindingState>(N(mold, kParameterBindings));
    m.keyformBindings = cursor.Take<KeyformBindingState>(N(mold, kKeyformBindings));
    for (int b = 0; b < mold.CountOf(kKeyformBindings); ++b) {
        // The room depends on key counts alone, not on current parameter values, so the arrays
        // stay large enough for every later update.
        const std::uint64_t room = MaximumCombinations(mold, b);
        auto* indices = cursor.Take<std::int32_t>(room);
        auto* weights = cursor.Take<float>(room);
        if (model) {
            m.keyformBindings[b].indices = indices;
            m.keyformBindings[b].weights = weights;
        }
    }
    // Below version 4 the blend counts are not read at all. Taking zero elements may still move
    // the cursor to the next boundary, equally in both passes.
    const bool blendShapes = mold.version() >= 4;
    m.blendBindings = cursor.Take<BindingState>(blendShapes ? N(mold, kBlendParameterBindings) : 0);
    m.blendKeyforms = cursor.Take<BlendKeyformState>(blendShapes ? N(mold, kBlendKeyformBindings) : 0);
    m.constraintValues = cursor.Take<float>(blendShapes ? N(mold, kBlendConstraints) : 0);
    m.parts = cursor.Take<PartState>(N(mold, kParts));
    m.deformers = cursor.Take<DeformerState>(N(mold, kDeformers));
    m.warps = cursor.Take<WarpState>(N(mold, kWarps));
    for (int w = 0; w < mold.CountOf(kWarps); ++w) {
        const std::size_t points = static_cast<std::size_t>(mold.Ints(kWarpPointCount)[w]);
        // Two copies per warp: the first keeps the mix of the keyforms, the second is the working
        // copy that gets deformed. An update can then start again from the mix without computing
        // it anew.
        auto* interpolated = cursor.Take<fctVector2>(points);
        auto* moved = cursor.Take<fctVector2>(points);
        if (model) {
            m.warps[w].interpolated = interpolated;
            m.warps[w].points = moved;
        }
    }
    for (int d = 0; d < mold.CountOf(kDeformers); ++d) {
        const bool warp = mold.Ints(kDeformerType)[d] == 0;
        // Only warps have points of their own. The specific index of any other deformer counts in
        // a different table and must not be used to look up a warp's point count.
        const std::int32_t points = warp ? mold.Ints(kWarpPointCount)[mold.Ints(kDeformerSpecificIndex)[d]] : 0;
        // A cell per point is needed only where the parent is a warp, whose grid the point has to
        // be located in.
        const bool located = points > 0 && UnderWarp(mold, mold.Ints(kDeformerParentDeformer)[d]);
        auto* cells = cursor.Take<WarpCell>(located ? points : 0);
        if (model)
            m.deformers[d].cells = located ? cells : nullptr;
    }
    m.rotations = cursor.Take<RotationState>(N(mold, kRotations));
    const std::size_t drawables = N(mold, kArtMeshes);
    m.drawables = cursor.Take<DrawableState>(drawables);
    m.vertexPositions = cursor.Take<fctVector2*>(drawables);
    for (std::size_t d = 0; d < drawables; ++d) {
        const std::size_t vertices = static_cast<std::size_t>(mold.Ints(kArtMeshVertexCount)[d]);
        auto* interpolated = cursor.Take<fctVector2>(vertices);
        auto* positions = cursor.Take<fctVector2>(vertices);
        // The same rule as for deformers: vertices get cells only under a warp, and otherwise the
        // record holds null rather than the address of an empty array.
        const bool located = vertices > 0 && UnderWarp(mold, mold.Ints(kArtMeshParentDeformer)[d]);
        auto* cells = cursor.Take<WarpCell>(located ? vertices : 0);
        if (model) {
            m.drawables[d].interpolated = interpolated;
            m.drawables[d].cells = located ? cells : nullptr;
            m.vertexPositions[d] = positions;
        }
    }
    m.glueIntensities = cursor.Take<float>(N(mold, kGlues));
    m.groupObjects = cursor.Take<GroupObjectState>(N(mold, kGroupObjects));
    m.groups = cursor.Take<GroupState>(N(mold, kDrawOrderGroups));
    // Two halves: OrderGroup lists a group's objects in the first and merges through the second.
    // Each half has room for the objects of all groups together, so one scratch array serves every
    // group in turn.
    m.sortScratch = cursor.Take<std::int32_t>(2 * N(mold, kGroupObjects));
    m.parameterIds = cursor.Take<const char*>(N(mold, kParameters));
    m.parameterValues = cursor.Take<float>(N(mold, kParameters));
    m.partIds = cursor.Take<const char*>(N(mold, kParts));
    m.partOpacities = cursor.Take<float>(N(mold, kParts));
    m.drawableIds = cursor.Take<const char*>(drawables);
    m.dynamicFlags = cursor.Take<std::uint8_t>(drawables);
    m.renderOrders = cursor.Take<std::int32_t>(drawables);
    m.drawableOpacities = cursor.Take<float>(drawables);
    m.masks = cursor.Take<const std::int32_t*>(drawables);
    m.vertexUvs = cursor.Take<const fctVector2*>(drawables);
    m.indices = cursor.Take<const std::uint16_t*>(drawables);
    m.multiplyColors = cursor.Take<fctVector4>(drawables);
    m.screenColors = cursor.Take<fctVector4>(drawables);
}

// Pointers into the mold's sections from the 4-byte offset slots revival wrote.
template <class T>
const T* FromSlot(const MoldView& mold, int slotEntry, int index)
{
    // The slot holds a byte offset from the start of the mold's image. The model keeps the
    // resulting pointers, so the image has to stay in place for as long as the model is used.
    return reinterpret_cast<const T*>(mold.image() + mold.Array<const std::uint32_t>(slotEntry)[index]);
}

void FillParameters(Model& m)
{
    const MoldView& mold = m.mold;
    for (int p = 0; p < m.parameterCount; ++p) {
        ParameterState& parameter = m.parameters[p];
        // Molds below version 4 have no type read for them and count as type 0, the only type that
        // UpdateParameterBindings follows.
        parameter.type = m.version >= 4 ? mold.Ints(kParameterType)[p] : 0;
        parameter.minimum = mold.Floats(kParameterMinimum)[p];
        parameter.maximum = mold.Floats(kParameterMaximum)[p];
        parameter.range = parameter.maximum - parameter.minimum;
        parameter.repeat = mold.Ints(kParameterRepeat)[p] != 0;
        // The precision is a number of decimal places: 2 gives a tolerance of about 0.01 and a
        // minimum gap of about 0.015.
        parameter.tolerance = std::pow(0.1f, static_cast<float>(mold.Ints(kParameterPrecision)[p]));
        parameter.minimumGap = 1.5f * parameter.tolerance;
        parameter.value = mold.Floats(kParameterDefault)[p];
        parameter.changed = true;
        // The caller's array starts with the same default as the record, so the first update reads
        // a defined value before the caller has set anything.
        m.parameterValues[p] = parameter.value;
        m.parameterIds[p] = FromSlot<char>(mold, kParameterIdRef, p);
        // The mold lists each parameter's bindings as a run. Storing the parameter in every
        // binding gives the way back, which UpdateParameterBindings needs because it walks the
        // bindings.
        for (std::int32_t k = 0; k < mold.Ints(kParameterBindingCount)[p]; ++k)
            m.bindings[mold.Ints(kParameterFirstBinding)[p] + k].parameter = p;
        if (m.version < 4)
            continue;
        for (std::int32_t k = 0; k < mold.Ints(kParameterBlendBindingCount)[p]; ++k)
            m.blendBindings[mold.Ints(kParameterFirstBlendBinding)[p] + k].parameter = p;
    }
}

void FillBindings(Model& m)
{
    const MoldView& mold = m.mold;
    for (int b = 0; b < mold.CountOf(kParameterBindings); ++b) {
        BindingState& binding = m.bindings[b];
        binding.keyCount = mold.Ints(kParameterBindingKeyCount)[b];
        // The keys are not copied: the binding points at its own first key within the key array
        // that all bindings share.
        binding.keys = mold.Floats(kKey) + mold.Ints(kParameterBindingFirstKey)[b];
        binding.indexChanged = binding.weightChanged = true;
    }
    for (int k = 0; k < mold.CountOf(kKeyformBindings); ++k) {
        KeyformBindingState& binding = m.keyformBindings[k];
        binding.bindings = mold.Ints(kParameterBindingIndex) + mold.Ints(kKeyformBindingFirstIndex)[k];
        binding.bindingCount = mold.Ints(kKeyformBindingIndexCount)[k];
        // One combination, keyform 0 at full weight, is a valid mix from the start. It remains if
        // the first update finds the binding out of range, because Combine is then skipped.
        binding.combinationCount = 1;
        binding.indices[0] = 0;
        binding.weights[0] = 1.0f;
        binding.indexChanged = binding.weightChanged = true;
    }
    if (m.version < 4)
        return;
    for (int b = 0; b < mold.CountOf(kBlendParameterBindings); ++b) {
        BindingState& binding = m.blendBindings[b];
        binding.keyCount = mold.Ints(kBlendBindingKeyCount)[b];
        binding.keys = mold.Floats(kKey) + mold.Ints(kBlendBindingFirstKey)[b];
        binding.baseKey = mold.Ints(kBlendBindingBaseKey)[b];
        binding.indexChanged = binding.weightChanged = true;
    }
    for (int c = 0; c < mold.CountOf(kBlendConstraints); ++c)
        m.constraintValues[c] = 1.0f;
}

void FillDrawables(Model& m)
{
    const MoldView& mold = m.mold;
    for (int p = 0; p < m.partCount; ++p) {
        m.partIds[p] = FromSlot<char>(mold, kPartIdRef, p);
        // The mold's visible flag only sets the starting opacity. Updates clamp this value but
        // never reset it, so a later change by the caller lasts.
        m.partOpacities[p] = mold.Ints(kPartVisible)[p] ? 1.0f : 0.0f;
    }
    for (int d = 0; d < m.drawableCount; ++d) {
        m.drawableIds[d] = FromSlot<char>(mold, kArtMeshIdRef, d);
        m.masks[d] = FromSlot<std::int32_t>(mold, kArtMeshMaskRef, d);
        m.vertexUvs[d] = FromSlot<fctVector2>(mold, kArtMeshUvRef, d);
        m.indices[d] = FromSlot<std::uint16_t>(mold, kArtMeshIndexRef, d);
        // White for multiply and black for screen leave a colour as it is. Below version 4 no
        // update writes these arrays, so the values set here are the final ones.
        m.multiplyColors[d] = {1.0f, 1.0f, 1.0f, 1.0f};
        m.screenColors[d] = {0.0f, 0.0f, 0.0f, 1.0f};
        m.drawables[d].multiply = {1.0f, 1.0f, 1.0f};
    }
}

}  // namespace

std::uint64_t ModelSize(const MoldView& mold)
{
    BlockCursor cursor(nullptr);
    // The model record comes first here just as in PlaceModel; both have to take it before calling
    // Lay for the offsets to agree.
    cursor.Take<Model>(1);
    Lay(mold, cursor, nullptr);
    return cursor.used();
}

std::uint64_t UpdateWork(const MoldView& mold)
{
    // The total is a measure of scale, not an exact count of operations: combinations times mixed
    // values, summed over all objects. A warp with 9 points and two bindings of several keys adds
    // 4 * (1 + 18) = 76, while a rotation counts as one value per combination although several are
    // mixed.
    std::uint64_t work = 0;
    const auto add = [&](std::int32_t keyformBinding, std::uint64_t values) {
        work = SaturatingAdd(work, SaturatingProduct(MaximumCombinations(mold, keyformBinding), values));
    };
    for (int b = 0; b < mold.CountOf(kKeyformBindings); ++b)
        add(b, 1 + static_cast<std::uint64_t>(mold.Ints(kKeyformBindingIndexCount)[b]));
    for (int p = 0; p < mold.CountOf(kParts); ++p)
        add(mold.Ints(kPartKeyformBinding)[p], 1);
    // One value for the opacity, two per point.
    const auto values = [&](int pointEntry, int object) {
        return 1 + 2 * static_cast<std::uint64_t>(mold.Ints(pointEntry)[object]);
    };
    for (int w = 0; w < mold.CountOf(kWarps); ++w)
        add(mold.Ints(kWarpKeyformBinding)[w], values(kWarpPointCount, w));
    for (int r = 0; r < mold.CountOf(kRotations); ++r)
        add(mold.Ints(kRotationKeyformBinding)[r], 1);
    for (int d = 0; d < mold.CountOf(kArtMeshes); ++d)
        add(mold.Ints(kArtMeshKeyformBinding)[d], values(kArtMeshVertexCount, d));
    for (int g = 0; g < mold.CountOf(kGlues); ++g)
        add(mold.Ints(kGlueKeyformBinding)[g], 1);
    return work;
}

bool ModelFitsLimits(const MoldView& mold)
{
    // Both measures follow indices read from the mold, so those have to be in range before this is
    // called. A size or amount of work exactly at its limit is accepted, and a saturated one
    // exceeds any smaller limit.
    const std::uint64_t size = ModelSize(mold);
    if (size > kFctMaxModelSize) {
        CoreLog("[FCT] [E]fctHasMoldConsistency: The model needs %llu bytes, more than the limit of %llu.\n",
                static_cast<unsigned long long>(size), static_cast<unsigned long long>(kFctMaxModelSize));
        return false;
    }
    const std::uint64_t work = UpdateWork(mold);
    if (work > kFctMaxUpdateWork) {
        CoreLog("[FCT] [E]fctHasMoldConsistency: An update of the model takes %llu steps, more than the limit of "
                "%llu.\n",
                static_cast<unsigned long long>(work), static_cast<unsigned long long>(kFctMaxUpdateWork));
        return false;
    }
    return true;
}

Model* PlaceModel(const MoldView& mold, void* block)
{
    BlockCursor cursor(static_cast<std::uint8_t*>(block));
    // The cursor starts at zero, so the model record lies at the very start of the block. The
    // block has to hold at least ModelSize bytes for the same mold.
    Model* model = new (cursor.Take<Model>(1)) Model{};
    Model& m = *model;
    Lay(mold, cursor, model);
    // Version and counts have to be set before the fill functions run, since those loop over the
    // counts and leave out the blend sections by version.
    m.version = mold.version();
    m.keepVertical = KeepsVertical(mold);
    m.parameterCount = mold.CountOf(kParameters);
    m.partCount = mold.CountOf(kParts);
    m.drawableCount = mold.CountOf(kArtMeshes);
    m.deformerCount = mold.CountOf(kDeformers);
    m.warpCount = mold.CountOf(kWarps);
    m.rotationCount = mold.CountOf(kRotations);
    m.glueCount = mold.CountOf(kGlues);
    FillParameters(m);
    FillBindings(m);
    FillDrawables(m);
    InitializeDeformers(m);
    // The flag makes UpdateModel treat everything as changed, so the returned model already holds
    // complete results for the default parameter values. UpdateModel clears it at its end.
    m.firstUpdate = true;
    UpdateModel(m);
    return model;
}

}  // namespace facet_core
