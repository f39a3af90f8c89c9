// Clipping masks: every distinct set of mask drawables is one context; the contexts in use are
// laid out each frame on the mask render textures, four colour channels per texture and up to
// nine tiles per channel, with the matrices that map model coordinates into a context's tile.
#pragma once
#include <cstdint>

#include "rig2d/core/facet_core.h"
#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_matrix.h"
#include "rig2d/framework/facet_model.h"

namespace Rig2D::Facet::Framework {

class FacetClippingManager_DX9;

class FacetClippingContext {
public:
    // The mask list is the model's own (not copied).
    FacetClippingContext(FacetClippingManager_DX9* owner, const std::int32_t* masks, std::int32_t maskCount);
    FacetClippingContext(const FacetClippingContext&) = delete;
    FacetClippingContext& operator=(const FacetClippingContext&) = delete;
    virtual ~FacetClippingContext() = default;

    void AddClippedDrawable(std::int32_t drawable) { clippedDrawables.PushBack(drawable); }

    bool active = false;
    const std::int32_t* maskDrawables;
    std::int32_t maskCount;
    std::int32_t channel = 0;
    fctRectF tile{0.0f, 0.0f, 1.0f, 1.0f};
    fctRectF coveredArea{0.0f, 0.0f, 0.0f, 0.0f};
    FacetMatrix44 maskMatrix;    // model coordinates to the tile in clip space
    FacetMatrix44 lookupMatrix;  // model coordinates to the tile in texture space
    fctVector<std::int32_t> clippedDrawables;
    std::int32_t frameIndex = 0;
    FacetClippingManager_DX9* owner;
};

class FacetClippingManager_DX9 {
public:
    FacetClippingManager_DX9() = default;
    FacetClippingManager_DX9(const FacetClippingManager_DX9&) = delete;
    FacetClippingManager_DX9& operator=(const FacetClippingManager_DX9&) = delete;
    virtual ~FacetClippingManager_DX9();

    // One context per distinct mask set (in any order), shared by the drawables that use it.
    void BuildContexts(std::int32_t drawableCount, const std::int32_t* const* masks, const std::int32_t* maskCounts,
                       std::int32_t renderTextureCount);
    // Each context's covered area over the vertices of its drawables; the number in use.
    std::int32_t MeasureContexts(const std::int32_t* vertexCounts, const fctVector2* const* positions);
    // Lays out the contexts in use, in list order, for that many contexts; the others, and every
    // context when there are too many, get the whole of texture 0, channel 0.
    void AssignMaskTiles(std::int32_t inUseCount);
    // The context's mask and lookup matrices for its tile and covered area; in high precision the
    // scale follows the model's pixels per unit while the area fits the mask.
    void ComputeMatrices(FacetClippingContext& context, bool highPrecision, float pixelsPerUnit) const;

    const fctVector<FacetClippingContext*>& Contexts() const { return contexts_; }
    FacetClippingContext* ContextOf(std::int32_t drawable) const { return contextOfDrawable_[drawable]; }
    float MaskWidth() const { return maskWidth_; }
    float MaskHeight() const { return maskHeight_; }
    std::int32_t MaskTextureCount() const { return maskTextureCount_; }
    // The selector of a colour channel: 1 in that channel, 0 in the others.
    static FacetTextureColor ChannelColor(std::int32_t channel);

private:
    fctVector<FacetClippingContext*> contexts_;
    fctVector<FacetClippingContext*> contextOfDrawable_;
    float maskWidth_ = 256.0f;
    float maskHeight_ = 256.0f;
    std::int32_t maskTextureCount_ = 0;
};

}  // namespace Rig2D::Facet::Framework
