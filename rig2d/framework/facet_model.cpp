#include "rig2d/framework/facet_model.h"

#include <algorithm>
#include <cstring>

namespace Rig2D::Facet::Framework {

namespace {

template <class K, class V>
V* Lookup(const fctMap<K, V>& map, const K& key)
{
    auto* pair = map.Find(key);
    return pair ? &pair->second : nullptr;
}

}  // namespace

FacetMold* FacetMold::Create(const void* bytes, std::size_t size, bool checkConsistency)
{
    if (!bytes || size == 0) {
        FrameworkLog(kLogError, "[FCT][E]Inconsistent MLD3.\n");
        return nullptr;
    }
    void* block = FrameworkAllocAligned(size, kMoldAlignment);
    if (!block) {
        FrameworkLog(kLogError, "[FCT][E]No memory for a mold of %zu bytes.\n", size);
        return nullptr;
    }
    std::memcpy(block, bytes, size);
    if (checkConsistency && !fctHasMoldConsistency(block, size)) {
        FrameworkFreeAligned(block);
        FrameworkLog(kLogError, "[FCT][E]Inconsistent MLD3.\n");
        return nullptr;
    }
    fctMold* image = fctReviveMoldInPlace(block, size);
    const std::uint32_t version = fctGetMoldVersion(block, size);
    if (!image) {
        FrameworkFreeAligned(block);
        return nullptr;
    }
    return FrameworkNew<FacetMold>(image, version);
}

void FacetMold::Discard(FacetMold* mold)
{
    FrameworkDelete(mold);
}

FacetMold::~FacetMold()
{
    FrameworkFreeAligned(image_);
}

FacetModel* FacetMold::CreateModel()
{
    const unsigned size = fctGetSizeofModel(image_);
    void* block = size != 0 ? FrameworkAllocAligned(size, kModelAlignment) : nullptr;
    if (!block) {
        FrameworkLog(kLogError, "[FCT][E]No memory for a model of %u bytes.\n", size);
        return nullptr;
    }
    fctModel* core = fctInitializeModelInPlace(image_, block, size);
    if (!core) {
        FrameworkFreeAligned(block);
        return nullptr;
    }
    ++liveModels_;
    return FrameworkNew<FacetModel>(core);
}

void FacetMold::DiscardModel(FacetModel* model)
{
    FrameworkDelete(model);
    --liveModels_;
}

FacetModel::FacetModel(fctModel* coreModel) : core_(coreModel)
{
    BindCore();
}

FacetModel::~FacetModel()
{
    FrameworkFreeAligned(core_);
}

void FacetModel::BindCore()
{
    liveParameterValues_ = fctGetParameterValues(core_);
    livePartOpacities_ = fctGetPartOpacities(core_);
    parameterMaximums_ = fctGetParameterMaximumValues(core_);
    parameterMinimums_ = fctGetParameterMinimumValues(core_);
    const auto intern = [](fctVector<FacetId*>& names, const char** ids, std::int32_t count) {
        names.Reserve(count);
        for (std::int32_t i = 0; i < count; ++i)
            names.PushBack(InternName(ids[i]));
    };
    intern(parameterNames_, fctGetParameterIds(core_), fctGetParameterCount(core_));
    intern(partNames_, fctGetPartIds(core_), fctGetPartCount(core_));
    intern(drawableNames_, fctGetDrawableIds(core_), fctGetDrawableCount(core_));
}

float FacetModel::CanvasWidthUnits() const
{
    fctVector2 size, origin;
    float pixelsPerUnit = 0.0f;
    fctReadCanvasInfo(core_, &size, &origin, &pixelsPerUnit);
    return pixelsPerUnit != 0.0f ? size.x / pixelsPerUnit : 0.0f;
}

float FacetModel::CanvasHeightUnits() const
{
    fctVector2 size, origin;
    float pixelsPerUnit = 0.0f;
    fctReadCanvasInfo(core_, &size, &origin, &pixelsPerUnit);
    return pixelsPerUnit != 0.0f ? size.y / pixelsPerUnit : 0.0f;
}

float FacetModel::UnitPixels() const
{
    fctVector2 size, origin;
    float pixelsPerUnit = 0.0f;
    fctReadCanvasInfo(core_, &size, &origin, &pixelsPerUnit);
    return pixelsPerUnit;
}

std::int32_t FacetModel::ParameterTotal() const
{
    return fctGetParameterCount(core_);
}

std::int32_t FacetModel::ParameterSlot(FacetId* id)
{
    for (std::int32_t i = 0; i < parameterNames_.Count(); ++i) {
        if (parameterNames_[i] == id)
            return i;
    }
    if (std::int32_t* index = Lookup(virtualParameterIndices_, id))
        return *index;
    const std::int32_t index = ParameterTotal() + virtualParameterIndices_.Count();
    virtualParameterIndices_.AppendKey(id, index);
    virtualParameterValues_.AppendKey(index, 0.0f);
    return index;
}

float FacetModel::ReadParameter(std::int32_t index)
{
    if (float* value = Lookup(virtualParameterValues_, index))
        return *value;
    return liveParameterValues_[index];
}

void FacetModel::WriteParameter(std::int32_t index, float value, float weight)
{
    if (float* stored = Lookup(virtualParameterValues_, index)) {
        if (weight != 1.0f)
            value = (1.0f - weight) * *stored + value * weight;
        *stored = value;
        return;
    }
    value = std::max(parameterMinimums_[index], std::min(parameterMaximums_[index], value));
    if (weight != 1.0f)
        value = (1.0f - weight) * liveParameterValues_[index] + value * weight;
    liveParameterValues_[index] = value;
}

void FacetModel::AddToParameter(FacetId* id, float value, float weight)
{
    const std::int32_t index = ParameterSlot(id);
    WriteParameter(index, ReadParameter(index) + value * weight);
}

void FacetModel::ScaleParameter(FacetId* id, float value, float weight)
{
    const std::int32_t index = ParameterSlot(id);
    WriteParameter(index, ReadParameter(index) * (1.0f + (value - 1.0f) * weight));
}

void FacetModel::SnapshotParameters()
{
    for (std::int32_t i = 0; i < ParameterTotal(); ++i) {
        if (i < parameterSnapshot_.Count())
            parameterSnapshot_[i] = liveParameterValues_[i];
        else
            parameterSnapshot_.PushBack(liveParameterValues_[i]);
    }
}

void FacetModel::RestoreParameters()
{
    const std::int32_t count = std::min(parameterSnapshot_.Count(), ParameterTotal());
    for (std::int32_t i = 0; i < count; ++i)
        liveParameterValues_[i] = parameterSnapshot_[i];
}

std::int32_t FacetModel::PartSlot(FacetId* id)
{
    for (std::int32_t i = 0; i < partNames_.Count(); ++i) {
        if (partNames_[i] == id)
            return i;
    }
    if (std::int32_t* index = Lookup(virtualPartIndices_, id))
        return *index;
    const std::int32_t index = fctGetPartCount(core_) + virtualPartIndices_.Count();
    virtualPartIndices_.AppendKey(id, index);
    virtualPartOpacities_.AppendKey(index, 0.0f);
    return index;
}

float FacetModel::ReadPartOpacity(std::int32_t index)
{
    if (float* value = Lookup(virtualPartOpacities_, index))
        return *value;
    return livePartOpacities_[index];
}

void FacetModel::WritePartOpacity(std::int32_t index, float opacity)
{
    if (float* value = Lookup(virtualPartOpacities_, index))
        *value = opacity;
    else
        livePartOpacities_[index] = opacity;
}

std::int32_t FacetModel::DrawableTotal() const
{
    return fctGetDrawableCount(core_);
}

std::int32_t FacetModel::DrawableSlot(FacetId* id) const
{
    for (std::int32_t i = 0; i < drawableNames_.Count(); ++i) {
        if (drawableNames_[i] == id)
            return i;
    }
    return -1;
}

std::int32_t FacetModel::DrawableTexture(std::int32_t index) const
{
    return fctGetDrawableTextureIndices(core_)[index];
}

std::int32_t FacetModel::DrawableVertexTotal(std::int32_t index) const
{
    return fctGetDrawableVertexCounts(core_)[index];
}

std::int32_t FacetModel::DrawableIndexTotal(std::int32_t index) const
{
    return fctGetDrawableIndexCounts(core_)[index];
}

float FacetModel::DrawableAlpha(std::int32_t index) const
{
    return fctGetDrawableOpacities(core_)[index];
}

const float* FacetModel::DrawablePositions(std::int32_t index) const
{
    return &fctGetDrawableVertexPositions(core_)[index]->x;
}

const float* FacetModel::DrawableTexCoords(std::int32_t index) const
{
    return &fctGetDrawableVertexUvs(core_)[index]->x;
}

const std::uint16_t* FacetModel::DrawableTriangles(std::int32_t index) const
{
    return fctGetDrawableIndices(core_)[index];
}

const int* FacetModel::DrawableRenderOrderList() const
{
    return fctGetDrawableRenderOrders(core_);
}

const int* FacetModel::DrawableMaskTotals() const
{
    return fctGetDrawableMaskCounts(core_);
}

const int** FacetModel::DrawableMaskLists() const
{
    return fctGetDrawableMasks(core_);
}

std::int32_t FacetModel::DrawableBlending(std::int32_t index) const
{
    const std::uint8_t flags = fctGetDrawableConstantFlags(core_)[index];
    if (flags & kFctBlendAdditive)
        return 1;
    return (flags & kFctBlendMultiplicative) ? 2 : 0;
}

bool FacetModel::DrawableCullsBack(std::int32_t index) const
{
    return (fctGetDrawableConstantFlags(core_)[index] & kFctDoubleSided) == 0;
}

bool FacetModel::DrawableMaskInverted(std::int32_t index) const
{
    return (fctGetDrawableConstantFlags(core_)[index] & kFctInvertedMask) != 0;
}

bool FacetModel::DrawableShown(std::int32_t index) const
{
    return (fctGetDrawableDynamicFlags(core_)[index] & kFctVisible) != 0;
}

bool FacetModel::DrawableMoved(std::int32_t index) const
{
    return (fctGetDrawableDynamicFlags(core_)[index] & kFctVertexPositionsChanged) != 0;
}

FacetTextureColor FacetModel::DrawableMultiplyTint(std::int32_t index) const
{
    const fctVector4 c = fctGetDrawableMultiplyColors(core_)[index];
    return {c.x, c.y, c.z, c.w};
}

FacetTextureColor FacetModel::DrawableScreenTint(std::int32_t index) const
{
    const fctVector4 c = fctGetDrawableScreenColors(core_)[index];
    return {c.x, c.y, c.z, c.w};
}

bool FacetModel::AnyDrawableMasked() const
{
    const int* counts = fctGetDrawableMaskCounts(core_);
    for (std::int32_t i = 0; i < DrawableTotal(); ++i) {
        if (counts[i] > 0)
            return true;
    }
    return false;
}

void FacetModel::Evaluate()
{
    fctUpdateModel(core_);
    fctResetDrawableDynamicFlags(core_);
}

}  // namespace Rig2D::Facet::Framework
