// The model half of the flat interface: argument checks, placement and the getters.
#include <cstring>

#include "rig2d/core/core_log.h"
#include "rig2d/core/model.h"

using namespace mold3;
using facet_core::Model;
using facet_core::ModelOf;

namespace {

// The handle is the image's own address; the const is cast away only because MoldView takes
// mutable bytes.
mold3::MoldView ViewOf(const fctMold* mold)
{
    return mold3::MoldView(reinterpret_cast<std::uint8_t*>(const_cast<fctMold*>(mold)));
}

// The model, or null after logging the function's complaint.
template <class M>
auto Checked(M* model, const char* function)
{
    // Only null is caught here; any other pointer is taken as a placed model. The ModelOf
    // overloads keep constness, so a const handle yields a const Model.
    if (!model)
        CoreArgumentError(function, "\"model\" is invalid.");
    return model ? ModelOf(model) : nullptr;
}

}  // namespace

// Returns 0 for a null mold, so callers must test for it before they obtain a block.
unsigned fctGetSizeofModel(const fctMold* mold)
{
    if (!mold) {
        CoreArgumentError("fctGetSizeofModel", "\"mold\" is invalid.");
        return 0;
    }
    // Revival refused every mold whose model passes kFctMaxModelSize, far below 4 GB.
    return static_cast<unsigned>(facet_core::ModelSize(ViewOf(mold)));
}

// Each failed check logs and returns null before the block is touched. The model keeps pointers
// into both the block and the revived mold, so both must outlive it and stay where they are.
fctModel* fctInitializeModelInPlace(const fctMold* mold, void* address, unsigned size)
{
    const char* function = "fctInitializeModelInPlace";
    if (!mold) {
        CoreArgumentError(function, "\"mold\" is invalid.");
        return nullptr;
    }
    if (!address) {
        CoreArgumentError(function, "\"address\" is null.");
        return nullptr;
    }
    // PlaceModel lays its records straight into the block, so a start at, say, 8 past a multiple
    // of 16 is refused.
    if (reinterpret_cast<std::uintptr_t>(address) % kModelAlignment != 0) {
        CoreArgumentError(function, "\"address\" alignment is invalid.");
        return nullptr;
    }
    // Compared in 64 bits, without narrowing the need first. A larger block is accepted and its
    // surplus is left untouched.
    const std::uint64_t needed = facet_core::ModelSize(ViewOf(mold));
    if (size < needed) {
        CoreArgumentError(function, "\"size\" is invalid");
        return nullptr;
    }
    // PlaceModel requires a zeroed block; in a reused one, old bytes would pass for state, such as
    // the mover counts that InitializeDeformers increments.
    std::memset(address, 0, needed);
    return reinterpret_cast<fctModel*>(facet_core::PlaceModel(ViewOf(mold), address));
}

void fctUpdateModel(fctModel* model)
{
    if (Model* m = Checked(model, "fctUpdateModel"))
        facet_core::UpdateModel(*m);
}

void fctReadCanvasInfo(const fctModel* model, fctVector2* outSizeInPixels, fctVector2* outOriginInPixels,
                       float* outPixelsPerUnit)
{
    const Model* m = Checked(model, "fctReadCanvasInfo");
    if (!m)
        return;
    const char* function = "fctReadCanvasInfo";
    // All three outputs are checked before the first write, so a call fills all of them or none.
    if (!outSizeInPixels) {
        CoreArgumentError(function, "\"outSizeInPixels\" is null.");
        return;
    }
    if (!outOriginInPixels) {
        CoreArgumentError(function, "\"outOriginInPixels\" is null.");
        return;
    }
    if (!outPixelsPerUnit) {
        CoreArgumentError(function, "\"outPixelsPerUnit\" is null.");
        return;
    }
    // The record holds pixels per unit first, then the origin's x and y, then the size's.
    const float* canvas = m->mold.Floats(kCanvas);
    *outPixelsPerUnit = canvas[0];
    *outOriginInPixels = {canvas[1], canvas[2]};
    *outSizeInPixels = {canvas[3], canvas[4]};
}

// -1 marks a null model, which keeps it apart from a model with 0 parameters; the other counts do
// the same.
int fctGetParameterCount(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetParameterCount");
    return m ? m->parameterCount : -1;
}

// The array is part of the model's block: it is not the caller's to free and ends with the block.
const char** fctGetParameterIds(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetParameterIds");
    return m ? m->parameterIds : nullptr;
}

// Minimum, maximum and default values come straight from the mold, so models placed from one mold
// share them.
const float* fctGetParameterMinimumValues(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetParameterMinimumValues");
    return m ? m->mold.Floats(kParameterMinimum) : nullptr;
}

const float* fctGetParameterMaximumValues(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetParameterMaximumValues");
    return m ? m->mold.Floats(kParameterMaximum) : nullptr;
}

const float* fctGetParameterDefaultValues(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetParameterDefaultValues");
    return m ? m->mold.Floats(kParameterDefault) : nullptr;
}

// The caller writes into the model's own array. Nothing is clamped or marked as changed at this
// point.
float* fctGetParameterValues(fctModel* model)
{
    Model* m = Checked(model, "fctGetParameterValues");
    return m ? m->parameterValues : nullptr;
}

int fctGetPartCount(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetPartCount");
    return m ? m->partCount : -1;
}

const char** fctGetPartIds(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetPartIds");
    return m ? m->partIds : nullptr;
}

// Writable in place like the parameter values, one opacity per part.
float* fctGetPartOpacities(fctModel* model)
{
    Model* m = Checked(model, "fctGetPartOpacities");
    return m ? m->partOpacities : nullptr;
}

int fctGetDrawableCount(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableCount");
    return m ? m->drawableCount : -1;
}

const char** fctGetDrawableIds(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableIds");
    return m ? m->drawableIds : nullptr;
}

const std::uint8_t* fctGetDrawableConstantFlags(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableConstantFlags");
    return m ? m->mold.Array<const std::uint8_t>(kArtMeshConstantFlags) : nullptr;
}

// Unlike the constant flags, which are read from the mold, these belong to the model. The two sets
// reuse the same bits: 0x01 is additive blending there and visibility here.
const std::uint8_t* fctGetDrawableDynamicFlags(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableDynamicFlags");
    return m ? m->dynamicFlags : nullptr;
}

const int* fctGetDrawableTextureIndices(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableTextureIndices");
    return m ? m->mold.Ints(kArtMeshTexture) : nullptr;
}

const int* fctGetDrawableRenderOrders(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableRenderOrders");
    return m ? m->renderOrders : nullptr;
}

const float* fctGetDrawableOpacities(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableOpacities");
    return m ? m->drawableOpacities : nullptr;
}

// The counts come from the mold and give the length of each list that fctGetDrawableMasks returns.
const int* fctGetDrawableMaskCounts(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableMaskCounts");
    return m ? m->mold.Ints(kArtMeshMaskCount) : nullptr;
}

const int** fctGetDrawableMasks(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableMasks");
    return m ? m->masks : nullptr;
}

// One count serves both the positions and the UVs of a drawable.
const int* fctGetDrawableVertexCounts(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableVertexCounts");
    return m ? m->mold.Ints(kArtMeshVertexCount) : nullptr;
}

const fctVector2** fctGetDrawableVertexPositions(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableVertexPositions");
    // The cast only adds const to the inner pointers, a conversion C++ does not make implicitly
    // from T** to const T**.
    return m ? const_cast<const fctVector2**>(m->vertexPositions) : nullptr;
}

const fctVector2** fctGetDrawableVertexUvs(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableVertexUvs");
    return m ? m->vertexUvs : nullptr;
}

// Needed to walk fctGetDrawableIndices, whose lists carry no length of their own.
const int* fctGetDrawableIndexCounts(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableIndexCounts");
    return m ? m->mold.Ints(kArtMeshIndexCount) : nullptr;
}

const std::uint16_t** fctGetDrawableIndices(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableIndices");
    return m ? m->indices : nullptr;
}

const fctVector4* fctGetDrawableMultiplyColors(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableMultiplyColors");
    return m ? m->multiplyColors : nullptr;
}

const fctVector4* fctGetDrawableScreenColors(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableScreenColors");
    return m ? m->screenColors : nullptr;
}

const int* fctGetDrawableParentPartIndices(const fctModel* model)
{
    const Model* m = Checked(model, "fctGetDrawableParentPartIndices");
    return m ? m->mold.Ints(kArtMeshParentPart) : nullptr;
}

void fctResetDrawableDynamicFlags(fctModel* model)
{
    // Only the request is recorded: the flag bytes stay as they are when this returns, so reading
    // them straight afterwards still shows the old values.
    if (Model* m = Checked(model, "fctResetDrawableDynamicFlags"))
        m->resetRequested = true;
}
