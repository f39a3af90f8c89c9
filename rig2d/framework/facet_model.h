// A mold3 file revived into a Core mold, and the model through which the framework reads and
// drives one character: parameters by id with clamping and blending, part opacities, virtual
// slots for ids the mold lacks, and the drawables' data for the renderer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/core/facet_core.h"
#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_id.h"

namespace Rig2D::Facet::Framework {

struct FacetTextureColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

class FacetModel {
public:
    explicit FacetModel(fctModel* coreModel);
    FacetModel(const FacetModel&) = delete;
    FacetModel& operator=(const FacetModel&) = delete;
    virtual ~FacetModel();

    fctModel* CoreModel() const { return core_; }
    float CanvasWidthUnits() const;
    float CanvasHeightUnits() const;
    float UnitPixels() const;

    std::int32_t ParameterTotal() const;
    std::int32_t ParameterSlot(FacetId* id);
    float ReadParameter(std::int32_t index);
    float ReadParameter(FacetId* id) { return ReadParameter(ParameterSlot(id)); }
    void WriteParameter(std::int32_t index, float value, float weight = 1.0f);
    void WriteParameter(FacetId* id, float value, float weight = 1.0f) { WriteParameter(ParameterSlot(id), value, weight); }
    void AddToParameter(FacetId* id, float value, float weight = 1.0f);
    void ScaleParameter(FacetId* id, float value, float weight = 1.0f);
    void SnapshotParameters();
    void RestoreParameters();

    std::int32_t PartSlot(FacetId* id);
    float ReadPartOpacity(std::int32_t index);
    void WritePartOpacity(std::int32_t index, float opacity);
    float ReadWholeOpacity() const { return wholeOpacity_; }
    void WriteWholeOpacity(float opacity) { wholeOpacity_ = opacity; }

    std::int32_t DrawableTotal() const;
    std::int32_t DrawableSlot(FacetId* id) const;
    std::int32_t DrawableTexture(std::int32_t index) const;
    std::int32_t DrawableVertexTotal(std::int32_t index) const;
    std::int32_t DrawableIndexTotal(std::int32_t index) const;
    float DrawableAlpha(std::int32_t index) const;
    const float* DrawablePositions(std::int32_t index) const;
    const float* DrawableTexCoords(std::int32_t index) const;
    const std::uint16_t* DrawableTriangles(std::int32_t index) const;
    const int* DrawableRenderOrderList() const;
    const int* DrawableMaskTotals() const;
    const int** DrawableMaskLists() const;
    std::int32_t DrawableBlending(std::int32_t index) const;
    bool DrawableCullsBack(std::int32_t index) const;
    bool DrawableMaskInverted(std::int32_t index) const;
    bool DrawableShown(std::int32_t index) const;
    bool DrawableMoved(std::int32_t index) const;
    FacetTextureColor DrawableMultiplyTint(std::int32_t index) const;
    FacetTextureColor DrawableScreenTint(std::int32_t index) const;
    bool AnyDrawableMasked() const;
    FacetId* ParameterName(std::int32_t index) const { return parameterNames_[index]; }

    void Evaluate();

private:
    void BindCore();

    fctMap<std::int32_t, float> virtualPartOpacities_;
    fctMap<FacetId*, std::int32_t> virtualPartIndices_;
    fctMap<std::int32_t, float> virtualParameterValues_;
    fctMap<FacetId*, std::int32_t> virtualParameterIndices_;
    fctVector<float> parameterSnapshot_;
    fctModel* core_;
    float* liveParameterValues_ = nullptr;
    const float* parameterMaximums_ = nullptr;
    const float* parameterMinimums_ = nullptr;
    float* livePartOpacities_ = nullptr;
    float wholeOpacity_ = 1.0f;
    fctVector<FacetId*> parameterNames_;
    fctVector<FacetId*> partNames_;
    fctVector<FacetId*> drawableNames_;
};

class FacetMold {
public:
    // The mold of a mold3 file, or null (logged) when the bytes are refused.
    static FacetMold* Create(const void* bytes, std::size_t size, bool checkConsistency);
    static void Discard(FacetMold* mold);

    FacetMold(fctMold* image, std::uint32_t formatVersion) : image_(image), formatVersion_(formatVersion) {}
    FacetMold(const FacetMold&) = delete;
    FacetMold& operator=(const FacetMold&) = delete;
    virtual ~FacetMold();

    FacetModel* CreateModel();
    void DiscardModel(FacetModel* model);
    std::int32_t LiveModels() const { return liveModels_; }
    std::uint32_t FormatVersion() const { return formatVersion_; }

private:
    fctMold* image_;
    std::int32_t liveModels_ = 0;
    std::uint32_t formatVersion_;
};

}  // namespace Rig2D::Facet::Framework
