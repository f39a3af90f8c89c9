// The records of a placed model. Everything lives in the caller's block, next to arrays sized
// from the mold's counts; pointers lead into the block or into the revived mold.
#pragma once
#include <cstdint>

#include "rig2d/core/facet_core.h"
#include "rig2d/core/mold_view.h"

namespace facet_core {

struct Rgb {
    float r, g, b;
};

// Where a point of a warp's unit square falls in its grid: the grid points it mixes and their
// weights. A pure function of the point and the grid's size, so it is kept while the point stays.
struct WarpCell {
    std::int32_t corners[4];  // corners[0] < 0: outside the grid, carried by the grid's plane
    float weights[4];         // the fourth corner only for quad sources
};

struct ParameterState {
    std::int32_t type;
    float minimum, maximum, range;
    bool repeat;
    bool changed;
    float tolerance, minimumGap;
    float value;
};

// One parameter's keys for one keyform binding, or a blend shape parameter binding.
struct BindingState {
    std::int32_t parameter;
    std::int32_t keyCount;
    const float* keys;
    std::int32_t baseKey;  // blend shape bindings only
    std::int32_t index;
    float weight;
    bool outOfRange, indexChanged, weightChanged;
};

// The combinations of keyforms one set of parameter bindings selects.
struct KeyformBindingState {
    const std::int32_t* bindings;  // parameter binding numbers
    std::int32_t bindingCount;
    std::int32_t combinationCount;
    std::int32_t* indices;  // room for every combination
    float* weights;
    bool indexChanged, weightChanged, outOfRange;
};

struct PartState {
    bool enabled;
    std::int32_t drawOrder;
    float finalOpacity;
};

struct DeformerState {
    bool enabled;
    bool wasEnabled;  // in the previous update
    bool moved;       // its control data changes in this update
    float finalOpacity, finalScale;
    fctVector4 multiply, screen;
    // A warp's grid points in its parent warp's grid; null under a rotation, without a parent, or
    // when other deformers move the same warp record (this one may then see moved points).
    WarpCell* cells;
    bool located;  // cells match the grid points before the parent moves them
};

struct WarpState {
    float opacity;
    fctVector2* interpolated;  // the keyform mix, kept while its binding does not change
    fctVector2* points;        // the grid after blend shapes and the parent
    Rgb multiply, screen;
    bool reshaped;  // its blend shape offsets change in this update
    bool refresh;   // its points are rebuilt in this update
    std::int32_t movers;  // the deformers that move these points
};

struct RotationState {
    // The keyform mix, kept while its binding does not change.
    float opacity, angle, originX, originY, scale;
    bool reflectX, reflectY;
    Rgb multiply, screen;
    // After the move through the parent: what the target transform uses.
    float movedAngle, movedOriginX, movedOriginY, movedScale;
};

struct DrawableState {
    bool enabled;
    bool wasEnabled;  // in the previous update
    bool refresh;     // its positions are rebuilt in this update
    bool reshaped;    // its blend shape offsets change in this update
    float opacity;  // interpolated
    std::int32_t drawOrder;
    fctVector2* interpolated;
    WarpCell* cells;  // its vertices in the parent warp's grid; null without a warp parent
    bool located;     // cells match its vertices before the parent moves them
    Rgb multiply, screen;
    // The values of the last update asked to compare against.
    std::int32_t lastRenderOrder, lastDrawOrder;
    float lastOpacity;
    fctVector4 lastMultiply, lastScreen;
};

struct BlendKeyformState {
    std::int32_t used;  // keyforms in use: 0, 1 or 2
    std::int32_t keys[2];
    float weights[2];
    float constraintWeight;
    bool changed;  // keyforms, weights or constraint weight differ from the previous update
};

struct GroupObjectState {
    std::int32_t drawOrder;
};

struct GroupState {
    std::int32_t firstSlot;
};

struct Model {
    mold3::MoldView mold;
    bool firstUpdate, resetRequested, keepVertical;
    bool ordersChanged;  // a draw order or an enabled flag changed in this update
    std::int32_t version;
    std::int32_t parameterCount, partCount, drawableCount, deformerCount, warpCount, rotationCount, glueCount;

    ParameterState* parameters;
    BindingState* bindings;
    KeyformBindingState* keyformBindings;
    BindingState* blendBindings;
    BlendKeyformState* blendKeyforms;
    float* constraintValues;  // current value of each blend shape constraint
    PartState* parts;
    DeformerState* deformers;
    WarpState* warps;
    RotationState* rotations;
    DrawableState* drawables;
    float* glueIntensities;
    GroupObjectState* groupObjects;
    GroupState* groups;
    std::int32_t* sortScratch;  // two arrays of the group object count, for the stable sort

    // The getters' arrays.
    const char** parameterIds;
    float* parameterValues;
    const char** partIds;
    float* partOpacities;
    const char** drawableIds;
    std::uint8_t* dynamicFlags;
    std::int32_t* renderOrders;
    float* drawableOpacities;
    const std::int32_t** masks;
    fctVector2** vertexPositions;
    const fctVector2** vertexUvs;
    const std::uint16_t** indices;
    fctVector4* multiplyColors;
    fctVector4* screenColors;
};

inline Model* ModelOf(fctModel* model)
{
    return reinterpret_cast<Model*>(model);
}
inline const Model* ModelOf(const fctModel* model)
{
    return reinterpret_cast<const Model*>(model);
}

// The bytes a model of the mold needs (the same walk as placement, without a block), in 64 bits
// and saturating at their limit.
std::uint64_t ModelSize(const mold3::MoldView& mold);
// The values one full update mixes at most: every keyform combination a binding keeps room for,
// times the values of each object bound through it, and the bindings' own walks.
std::uint64_t UpdateWork(const mold3::MoldView& mold);
// Whether the model of a data-checked mold stays within kFctMaxModelSize and
// kFctMaxUpdateWork; logs the limit it passes.
bool ModelFitsLimits(const mold3::MoldView& mold);
// Lays out and fills a zeroed block of ModelSize bytes.
Model* PlaceModel(const mold3::MoldView& mold, void* block);
void UpdateModel(Model& model);

}  // namespace facet_core
