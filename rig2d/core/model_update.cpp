// The update pipeline: parameter values to keyform weights, interpolation of every object kind,
// blend shapes, the deformer chain, glue, render orders and dynamic flags.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/stored_values.h"
#include "rig2d/core/blend_shapes.h"
#include "rig2d/core/deformers.h"
#include "rig2d/core/keyform_binding.h"
#include "rig2d/core/model.h"

using namespace mold3;

namespace facet_core {

namespace {

void KeepLastValues(Model& m)
{
    // These copies are taken before anything in the update is overwritten, and UpdateDynamicFlags
    // compares against them at the end. The change flags therefore describe the difference made by
    // this one update.
    for (std::int32_t d = 0; d < m.drawableCount; ++d) {
        DrawableState& drawable = m.drawables[d];
        drawable.lastRenderOrder = m.renderOrders[d];
        drawable.lastDrawOrder = drawable.drawOrder;
        drawable.lastOpacity = m.drawableOpacities[d];
        drawable.lastMultiply = m.multiplyColors[d];
        drawable.lastScreen = m.screenColors[d];
    }
}

void UpdateParameters(Model& m)
{
    for (std::int32_t p = 0; p < m.parameterCount; ++p) {
        ParameterState& parameter = m.parameters[p];
        float& caller = m.parameterValues[p];
        float value;
        if (parameter.repeat && parameter.range > 0.0f) {
            // The fraction of t places the value inside the range: with -30 to 30, a caller's 45
            // gives t = 1.25 and the value -15. The maximum itself wraps to the minimum. The
            // caller's own number is left unwrapped here, unlike in the clamped case.
            const float t = (caller - parameter.minimum) / parameter.range;
            value = parameter.minimum + parameter.range * (t - std::floor(t));
        } else {
            // A repeating parameter with an empty range cannot wrap: it is clamped like the others.
            value = caller < parameter.minimum ? parameter.minimum : std::min(parameter.maximum, caller);
            // The clamped value is written back, so the caller reads what was really used. A NaN
            // fails both comparisons and ends as the maximum.
            caller = value;
        }
        // The comparison uses the resolved value, not the caller's number. In a repeating range
        // from -30 to 30, going from 45 to 105 gives -15 both times and counts as unchanged.
        parameter.changed = value != parameter.value;
        parameter.value = value;
    }
}

void UpdateParameterBindings(Model& m)
{
    for (std::int32_t b = 0; b < m.mold.CountOf(kParameterBindings); ++b) {
        BindingState& binding = m.bindings[b];
        const ParameterState& parameter = m.parameters[binding.parameter];
        if (parameter.type != 0 || (!m.firstUpdate && !parameter.changed)) {
            // The flags describe this update only. Without clearing them, a change from an earlier
            // update would make the keyforms be mixed again and again.
            binding.indexChanged = binding.weightChanged = false;
            continue;
        }
        // The binding's place among its keys is found with the tolerance and gap that
        // FillParameters derived from the parameter's precision.
        MoveBinding(binding, LocateOnKeys(binding.keys, binding.keyCount, parameter.value, parameter.tolerance,
                                          parameter.minimumGap));
    }
}

void UpdateKeyformBindings(Model& m)
{
    for (std::int32_t k = 0; k < m.mold.CountOf(kKeyformBindings); ++k) {
        KeyformBindingState& keyform = m.keyformBindings[k];
        // On the first update both flags start as true, so that even a keyform binding without any
        // parameter bindings gets combined once.
        bool outOfRange = false, indexChanged = m.firstUpdate, weightChanged = m.firstUpdate;
        for (std::int32_t b = 0; b < keyform.bindingCount; ++b) {
            const BindingState& binding = m.bindings[keyform.bindings[b]];
            // One parameter binding out of range is enough to put the whole keyform binding out of
            // range, which disables the parts, deformers and drawables that use it.
            outOfRange = outOfRange || binding.outOfRange;
            indexChanged = indexChanged || binding.indexChanged;
            weightChanged = weightChanged || binding.weightChanged;
        }
        keyform.outOfRange = outOfRange;
        // Out of range, both flags are held at false: Combine does not run and Recomputed returns
        // null, so the objects keep their last mix while they are disabled.
        keyform.indexChanged = !outOfRange && indexChanged;
        keyform.weightChanged = !outOfRange && weightChanged;
        if (keyform.indexChanged || keyform.weightChanged)
            Combine(keyform, m.bindings);
    }
}

// The keyform mix of one object, or null when its binding kept its combinations.
const KeyformBindingState* Recomputed(const Model& m, std::int32_t keyformBinding)
{
    const KeyformBindingState& keyform = m.keyformBindings[keyformBinding];
    // This is the same condition under which UpdateKeyformBindings ran Combine, so a non-null
    // result means that the combinations were rebuilt in this very update.
    if (keyform.outOfRange || !(keyform.indexChanged || keyform.weightChanged))
        return nullptr;
    return &keyform;
}

float MixFloats(const KeyformBindingState& k, const float* values, std::int32_t firstKeyform)
{
    float sum = 0.0f;
    // The stored indices count from the object's first keyform, so one binding can serve several
    // objects with keyforms in different places. Values 0.2 and 0.8 with weights 0.25 and 0.75
    // give 0.05 + 0.6 = 0.65.
    for (std::int32_t j = 0; j < k.combinationCount; ++j)
        sum += values[firstKeyform + k.indices[j]] * k.weights[j];
    return sum;
}

std::int32_t MixDrawOrder(const KeyformBindingState& k, const float* values, std::int32_t firstKeyform)
{
    // Rounding in the weighted sum can leave it just below a whole number. The small addition
    // lifts 499.9995 to 500.0005, which truncates to 500 and not to 499, while 500.7 still becomes
    // 500.
    return rothmel::truncate_to_int32(MixFloats(k, values, firstKeyform) + 0.001f);
}

void MixPoints(const Model& m, const KeyformBindingState& k, int firstPositionEntry, std::int32_t firstKeyform,
               fctVector2* out, std::int32_t points)
{
    // The loop below adds one combination after another, so the output has to start at zero.
    std::memset(out, 0, sizeof(fctVector2) * static_cast<std::size_t>(points));
    const float* values = m.mold.Floats(kPositionValue);
    for (std::int32_t j = 0; j < k.combinationCount; ++j) {
        // Every keyform has its own offset into the shared position values, counted in floats,
        // with x and y alternating. The caller names the table of offsets, which lets warps and
        // meshes share this code.
        const float* positions = values + m.mold.Ints(firstPositionEntry)[firstKeyform + k.indices[j]];
        const float w = k.weights[j];
        for (std::int32_t p = 0; p < points; ++p) {
            out[p].x += positions[2 * p] * w;
            out[p].y += positions[2 * p + 1] * w;
        }
    }
}

void MixColors(const Model& m, const KeyformBindingState& k, std::int32_t firstColor, Rgb& multiply, Rgb& screen)
{
    // Below version 4 both colours are left as they were, and the 0 that FirstColor returns for
    // such molds is never used as an index.
    if (m.version < 4)
        return;
    const MoldView& mold = m.mold;
    multiply = {MixFloats(k, mold.Floats(kMultiplyRed), firstColor), MixFloats(k, mold.Floats(kMultiplyGreen), firstColor),
                MixFloats(k, mold.Floats(kMultiplyBlue), firstColor)};
    screen = {MixFloats(k, mold.Floats(kScreenRed), firstColor), MixFloats(k, mold.Floats(kScreenGreen), firstColor),
              MixFloats(k, mold.Floats(kScreenBlue), firstColor)};
}

std::int32_t FirstColor(const Model& m, int entry, std::int32_t object)
{
    return m.version >= 4 ? m.mold.Ints(entry)[object] : 0;
}

bool ParentsEnabled(const Model& m, std::int32_t parentPart, std::int32_t parentDeformer)
{
    // A negative parent means none and does not disable anything. The callers walk their objects
    // by rising index, so a parent has to stand before its children for its flag to be from this
    // update; likewise parts are updated before deformers, and deformers before drawables.
    return (parentPart < 0 || m.parts[parentPart].enabled) && (parentDeformer < 0 || m.deformers[parentDeformer].enabled);
}

void UpdateParts(Model& m)
{
    const MoldView& mold = m.mold;
    // The clamp works in place on the array the caller writes, so values outside 0 to 1 are
    // corrected there as well, also for parts that turn out to be disabled.
    for (std::int32_t p = 0; p < m.partCount; ++p)
        m.partOpacities[p] = std::clamp(m.partOpacities[p], 0.0f, 1.0f);
    for (std::int32_t p = 0; p < m.partCount; ++p) {
        const std::int32_t binding = mold.Ints(kPartKeyformBinding)[p];
        PartState& part = m.parts[p];
        const bool enabled = mold.Ints(kPartEnabled)[p] && ParentsEnabled(m, mold.Ints(kPartParentPart)[p], -1)
            && !m.keyformBindings[binding].outOfRange;
        // Without a new mix the previous draw order stays valid, so it is the starting value.
        std::int32_t drawOrder = part.drawOrder;
        if (const KeyformBindingState* k = Recomputed(m, binding))
            drawOrder = MixDrawOrder(*k, mold.Floats(kPartKeyformDrawOrder), mold.Ints(kPartFirstKeyform)[p]);
        // The flag only gathers changes from here on; UpdateModel clears it once the render orders
        // have been rebuilt. The comparison has to come before the record is overwritten.
        m.ordersChanged = m.ordersChanged || enabled != part.enabled || drawOrder != part.drawOrder;
        part.enabled = enabled;
        part.drawOrder = drawOrder;
    }
}

void UpdateDeformers(Model& m)
{
    const MoldView& mold = m.mold;
    for (std::int32_t d = 0; d < m.deformerCount; ++d) {
        // This pass covers all deformers in their common order, because a warp can hang from a
        // rotation and the other way round. The two loops after it walk each kind by its own
        // index.
        m.deformers[d].enabled = mold.Ints(kDeformerEnabled)[d]
            && ParentsEnabled(m, mold.Ints(kDeformerParentPart)[d], mold.Ints(kDeformerParentDeformer)[d])
            && !m.keyformBindings[mold.Ints(kDeformerKeyformBinding)[d]].outOfRange;
    }
    for (std::int32_t w = 0; w < m.warpCount; ++w) {
        WarpState& warp = m.warps[w];
        // The enabled flag is deliberately not asked here: Recomputed reports a change only in the
        // update where it happens, so a warp skipped while disabled would later come back with an
        // outdated mix.
        if (const KeyformBindingState* k = Recomputed(m, mold.Ints(kWarpKeyformBinding)[w])) {
            const std::int32_t first = mold.Ints(kWarpFirstKeyform)[w];
            warp.opacity = MixFloats(*k, mold.Floats(kWarpKeyformOpacity), first);
            MixPoints(m, *k, kWarpKeyformFirstPosition, first, warp.interpolated, mold.Ints(kWarpPointCount)[w]);
            MixColors(m, *k, FirstColor(m, kWarpFirstColor, w), warp.multiply, warp.screen);
        }
    }
    for (std::int32_t r = 0; r < m.rotationCount; ++r) {
        RotationState& rotation = m.rotations[r];
        if (const KeyformBindingState* k = Recomputed(m, mold.Ints(kRotationKeyformBinding)[r])) {
            const std::int32_t first = mold.Ints(kRotationFirstKeyform)[r];
            rotation.opacity = MixFloats(*k, mold.Floats(kRotationKeyformOpacity), first);
            rotation.angle = MixFloats(*k, mold.Floats(kRotationKeyformAngle), first);
            rotation.originX = MixFloats(*k, mold.Floats(kRotationKeyformOriginX), first);
            rotation.originY = MixFloats(*k, mold.Floats(kRotationKeyformOriginY), first);
            rotation.scale = MixFloats(*k, mold.Floats(kRotationKeyformScale), first);
            // A reflection is on or off and cannot be mixed, so it is taken from the keyform of
            // the first combination.
            rotation.reflectX = mold.Ints(kRotationKeyformReflectX)[first + k->indices[0]] != 0;
            rotation.reflectY = mold.Ints(kRotationKeyformReflectY)[first + k->indices[0]] != 0;
            MixColors(m, *k, FirstColor(m, kRotationFirstColor, r), rotation.multiply, rotation.screen);
        }
    }
}

void UpdateDrawables(Model& m)
{
    const MoldView& mold = m.mold;
    for (std::int32_t d = 0; d < m.drawableCount; ++d) {
        DrawableState& drawable = m.drawables[d];
        const std::int32_t binding = mold.Ints(kArtMeshKeyformBinding)[d];
        const bool enabled = mold.Ints(kArtMeshEnabled)[d]
            && ParentsEnabled(m, mold.Ints(kArtMeshParentPart)[d], mold.Ints(kArtMeshParentDeformer)[d])
            && !m.keyformBindings[binding].outOfRange;
        // An enabled flag affects the render orders too, because OrderGroup sorts a disabled
        // drawable at its group's minimum.
        m.ordersChanged = m.ordersChanged || enabled != drawable.enabled;
        drawable.enabled = enabled;
        if (const KeyformBindingState* k = Recomputed(m, binding)) {
            const std::int32_t first = mold.Ints(kArtMeshFirstKeyform)[d];
            drawable.opacity = MixFloats(*k, mold.Floats(kArtMeshKeyformOpacity), first);
            const std::int32_t drawOrder = MixDrawOrder(*k, mold.Floats(kArtMeshKeyformDrawOrder), first);
            // The new draw order is compared before it replaces the old one. An unchanged result
            // leaves the flag alone, so mixing again does not by itself cause a new sort.
            m.ordersChanged = m.ordersChanged || drawOrder != drawable.drawOrder;
            drawable.drawOrder = drawOrder;
            MixPoints(m, *k, kArtMeshKeyformFirstPosition, first, drawable.interpolated,
                      mold.Ints(kArtMeshVertexCount)[d]);
            MixColors(m, *k, FirstColor(m, kArtMeshFirstColor, d), drawable.multiply, drawable.screen);
        }
    }
    // The intensity is mixed by the same rule as the other values and simply stays in its array
    // while the binding is unchanged; Glue uses it from there.
    for (std::int32_t g = 0; g < m.glueCount; ++g) {
        if (const KeyformBindingState* k = Recomputed(m, mold.Ints(kGlueKeyformBinding)[g]))
            m.glueIntensities[g] = MixFloats(*k, mold.Floats(kGlueKeyformIntensity), mold.Ints(kGlueFirstKeyform)[g]);
    }
}

bool BindingChanged(const Model& m, std::int32_t keyformBinding)
{
    return Recomputed(m, keyformBinding) != nullptr;
}

// Which deformers and drawables change in this update: only those are moved and transformed
// again; the others keep the positions of the previous update.
void MarkChanges(Model& m)
{
    const MoldView& mold = m.mold;
    const bool all = m.firstUpdate;
    // The reshaped flags read below for warps and drawables belong to this update only after this
    // call, so it has to come first.
    if (m.version >= 4)
        MarkReshapedTargets(m);
    for (std::int32_t d = 0; d < m.deformerCount; ++d) {
        DeformerState& deformer = m.deformers[d];
        const std::int32_t specific = mold.Ints(kDeformerSpecificIndex)[d];
        const bool warp = mold.Ints(kDeformerType)[d] == 0;
        const std::int32_t binding = warp ? mold.Ints(kWarpKeyformBinding)[specific]
                                          : mold.Ints(kRotationKeyformBinding)[specific];
        const std::int32_t parent = mold.Ints(kDeformerParentDeformer)[d];
        // Cells found for the grid points stay valid until the points themselves change, even
        // through updates that leave the deformer disabled.
        const bool ownPointsChanged = all || BindingChanged(m, binding) || (warp && m.warps[specific].reshaped);
        // Located cells can only be withdrawn here, never granted. A moved parent alone does not
        // withdraw them, since the point's own place in the parent's grid is then still the same.
        deformer.located = deformer.located && !ownPointsChanged;
        // A deformer that was disabled has missed the movements of its parents, so it is rebuilt
        // when it returns. The parent's flag has to be decided already, which again needs parents
        // to stand before children.
        deformer.moved = ownPointsChanged || !deformer.wasEnabled || (parent >= 0 && m.deformers[parent].moved);
        if (warp)
            m.warps[specific].refresh = deformer.moved;
    }
    for (std::int32_t d = 0; d < m.drawableCount; ++d) {
        DrawableState& drawable = m.drawables[d];
        const std::int32_t parent = mold.Ints(kArtMeshParentDeformer)[d];
        const bool ownPointsChanged =
            all || BindingChanged(m, mold.Ints(kArtMeshKeyformBinding)[d]) || drawable.reshaped;
        drawable.located = drawable.located && !ownPointsChanged;
        // A drawable rebuilds for its own change, after having been disabled, or when its parent
        // deformer moves, which itself includes every deformer further up the chain.
        drawable.refresh = ownPointsChanged || !drawable.wasEnabled || (parent >= 0 && m.deformers[parent].moved);
    }
    // Glue moves the positions both meshes have before it: a glued pair is rebuilt together, and
    // again when its intensity changes. A mesh in several glues passes the rebuild on.
    for (bool spread = true; spread;) {
        // One pass may not be enough. If glue 0 joins B and C, glue 1 joins A and B, and only A
        // changes, the first pass marks B, the second marks C, and the third finds nothing and
        // ends the loop.
        spread = false;
        for (std::int32_t g = 0; g < m.glueCount; ++g) {
            DrawableState& a = m.drawables[mold.Ints(kGlueMeshA)[g]];
            DrawableState& b = m.drawables[mold.Ints(kGlueMeshB)[g]];
            const bool rebuilt = a.refresh || b.refresh || BindingChanged(m, mold.Ints(kGlueKeyformBinding)[g]);
            // Pairs that are already marked on both sides are passed over. As marks are only ever
            // set, each further pass needs at least one new mark, and so the loop comes to an end.
            if (rebuilt && !(a.refresh && b.refresh)) {
                a.refresh = b.refresh = true;
                spread = true;
            }
        }
    }
}

// The interpolated points become the working points that blend shapes and deformers move.
void StartWorkingPoints(Model& m)
{
    const std::int32_t* pointCounts = m.mold.Ints(kWarpPointCount);
    for (std::int32_t w = 0; w < m.warpCount; ++w) {
        // The copy overwrites the result of the previous update. Without it, blend shapes and
        // deformers would be applied a second time to points they had already moved. Warps that do
        // not refresh keep their finished points.
        if (m.warps[w].refresh)
            std::memcpy(m.warps[w].points, m.warps[w].interpolated,
                        sizeof(fctVector2) * static_cast<std::size_t>(pointCounts[w]));
    }
    const std::int32_t* vertexCounts = m.mold.Ints(kArtMeshVertexCount);
    for (std::int32_t d = 0; d < m.drawableCount; ++d) {
        if (m.drawables[d].refresh)
            std::memcpy(m.vertexPositions[d], m.drawables[d].interpolated,
                        sizeof(fctVector2) * static_cast<std::size_t>(vertexCounts[d]));
    }
}

void ChainParts(Model& m)
{
    for (std::int32_t p = 0; p < m.partCount; ++p) {
        PartState& part = m.parts[p];
        // A disabled part keeps an old final opacity, which is not used: its children are disabled
        // as well, through ParentsEnabled.
        if (!part.enabled)
            continue;
        const std::int32_t parent = m.mold.Ints(kPartParentPart)[p];
        // The parent's final opacity already contains its own ancestors, so one multiplication
        // covers the whole chain: three nested parts at 0.5 end at 0.5, 0.25 and 0.125. This needs
        // the parent to stand earlier in the list.
        part.finalOpacity = m.partOpacities[p] * (parent >= 0 ? m.parts[parent].finalOpacity : 1.0f);
    }
}

// A drawable's colours with its parent deformer's chained ones, each channel clamped.
void ChainDrawableColors(Model& m, std::int32_t d, const DrawableState& drawable, std::int32_t deformer)
{
    fctVector4 multiply{drawable.multiply.r, drawable.multiply.g, drawable.multiply.b, 1.0f};
    fctVector4 screen{drawable.screen.r, drawable.screen.g, drawable.screen.b, 1.0f};
    if (deformer >= 0) {
        const DeformerState& parent = m.deformers[deformer];
        // Screen blending brightens towards 1: 0.5 with 0.5 gives 0.5 + 0.5 - 0.25 = 0.75, and a
        // parent value of 0 leaves the colour unchanged.
        const auto screenOf = [](float s, float p) { return std::clamp(s + p - s * p, 0.0f, 1.0f); };
        multiply = {std::clamp(multiply.x * parent.multiply.x, 0.0f, 1.0f),
                    std::clamp(multiply.y * parent.multiply.y, 0.0f, 1.0f),
                    std::clamp(multiply.z * parent.multiply.z, 0.0f, 1.0f), 1.0f};
        screen = {screenOf(screen.x, parent.screen.x), screenOf(screen.y, parent.screen.y),
                  screenOf(screen.z, parent.screen.z), 1.0f};
    }
    m.multiplyColors[d] = multiply;
    m.screenColors[d] = screen;
}

void PlaceDrawables(Model& m)
{
    const MoldView& mold = m.mold;
    const std::int32_t* parentParts = mold.Ints(kArtMeshParentPart);
    const std::int32_t* parentDeformers = mold.Ints(kArtMeshParentDeformer);
    const std::int32_t* vertexCounts = mold.Ints(kArtMeshVertexCount);
    for (std::int32_t d = 0; d < m.drawableCount; ++d) {
        DrawableState& drawable = m.drawables[d];
        // A disabled drawable keeps its previous opacity, positions and colours;
        // UpdateDynamicFlags reports it as not visible.
        if (!drawable.enabled)
            continue;
        float opacity = drawable.opacity;
        const std::int32_t part = parentParts[d];
        if (part >= 0)
            opacity *= m.parts[part].finalOpacity;
        const std::int32_t deformer = parentDeformers[d];
        if (deformer >= 0)
            opacity *= m.deformers[deformer].finalOpacity;
        // The opacity is written even for drawables that are not rebuilt, because the caller can
        // change a part's opacity without any keyform or point changing.
        m.drawableOpacities[d] = opacity;
        if (!drawable.refresh)
            continue;
        // The vertices are transformed in place, starting from the copy made by StartWorkingPoints
        // plus any blend shapes. The parent deformer must have finished its own points by now,
        // which is why this runs after the deformer loop.
        if (deformer >= 0)
            TransformOwnPoints(m, deformer, m.vertexPositions[d], vertexCounts[d], drawable.cells, drawable.located);
        // The colours follow the drawable's keyforms and its parent's chain, which change only
        // in updates that rebuild the drawable.
        if (m.version >= 4)
            ChainDrawableColors(m, d, drawable, deformer);
    }
}

// Pairs not rebuilt in this update still hold their glued positions.
void Glue(Model& m)
{
    const MoldView& mold = m.mold;
    const auto* weights = mold.Floats(kGlueInfoWeight);
    const auto* vertices = mold.Array<const std::uint16_t>(kGlueInfoVertex);
    for (std::int32_t g = 0; g < m.glueCount; ++g) {
        // Asking mesh A alone is enough, as MarkChanges leaves both meshes of a pair with the same
        // refresh flag. Gluing an unrefreshed pair again would pull its vertices together a second
        // time.
        if (!m.drawables[mold.Ints(kGlueMeshA)[g]].refresh)
            continue;
        const float intensity = m.glueIntensities[g];
        fctVector2* a = m.vertexPositions[mold.Ints(kGlueMeshA)[g]];
        fctVector2* b = m.vertexPositions[mold.Ints(kGlueMeshB)[g]];
        const std::int32_t first = mold.Ints(kGlueFirstInfo)[g];
        // The entries alternate: an even step holds a vertex of mesh A and the next one its
        // partner in mesh B. The count covers both, hence the step of two.
        for (std::int32_t k = 0; k < mold.Ints(kGlueInfoCount)[g]; k += 2) {
            fctVector2& p = a[vertices[first + k]];
            fctVector2& q = b[vertices[first + k + 1]];
            // Both ends move relative to where the pair stood before. With x at 0 and 10, weights
            // of 0.5 and full intensity, both meet at 5; if q were computed from the p already
            // moved, it would stop at 7.5.
            const fctVector2 p0 = p, q0 = q;
            const float wa = weights[first + k] * intensity;
            const float wb = weights[first + k + 1] * intensity;
            p = {p0.x + (q0.x - p0.x) * wa, p0.y + (q0.y - p0.y) * wa};
            q = {q0.x + (p0.x - q0.x) * wb, q0.y + (p0.y - q0.y) * wb};
        }
    }
}

void Mirror(Model& m)
{
    const std::int32_t* vertexCounts = m.mold.Ints(kArtMeshVertexCount);
    for (std::int32_t d = 0; d < m.drawableCount; ++d) {
        // Only positions rebuilt in this update are flipped. The others were flipped when they
        // were built, and a second change of sign would turn them upside down again. The flip
        // comes after gluing, so that all earlier steps work in one orientation.
        if (!m.drawables[d].enabled || !m.drawables[d].refresh)
            continue;
        fctVector2* positions = m.vertexPositions[d];
        for (std::int32_t v = 0, count = vertexCounts[d]; v < count; ++v)
            positions[v].y = -positions[v].y;
    }
}

// A stable merge sort of object numbers by key, in the block's scratch space.
void SortByKey(std::int32_t* items, std::int32_t* scratch, std::int32_t count, const GroupObjectState* objects)
{
    // Sorted runs double in length with each pass: five items take passes of width 1, 2 and 4.
    // With fewer than two items nothing is done.
    for (std::int32_t width = 1; width < count; width *= 2) {
        for (std::int32_t low = 0; low < count; low += 2 * width) {
            // Both ends are cut at the count, so the last run may be short or stand alone: with
            // five items and width 2, the run from 4 has its middle and end at 5 and is just
            // copied.
            const std::int32_t middle = std::min(low + width, count);
            const std::int32_t high = std::min(low + 2 * width, count);
            std::int32_t i = low, j = middle, out = low;
            // The right run goes first only if its draw order is strictly smaller. On a tie the
            // left item wins, so objects with equal draw orders keep the order in which the group
            // lists them.
            while (i < middle && j < high)
                scratch[out++] = objects[items[j]].drawOrder < objects[items[i]].drawOrder ? items[j++] : items[i++];
            while (i < middle)
                scratch[out++] = items[i++];
            while (j < high)
                scratch[out++] = items[j++];
        }
        // Copying back after every pass means that the result is in items, however many passes
        // were needed.
        std::memcpy(items, scratch, sizeof(std::int32_t) * static_cast<std::size_t>(count));
    }
}

std::int32_t SlotOf(std::int64_t counter)
{
    // A slot beyond the 32-bit range becomes INT32_MAX instead of wrapping to a negative render
    // order.
    return static_cast<std::int32_t>(std::min<std::int64_t>(counter, INT32_MAX));
}

void OrderGroup(Model& m, std::int32_t group)
{
    const MoldView& mold = m.mold;
    const std::int32_t first = mold.Ints(kGroupFirstObject)[group];
    const std::int32_t count = mold.Ints(kGroupObjectCount)[group];
    const std::int32_t minimum = mold.Ints(kGroupMinimum)[group];
    const std::int32_t maximum = mold.Ints(kGroupMaximum)[group];
    std::int32_t* items = m.sortScratch;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t object = first + k;
        const std::int32_t index = mold.Ints(kGroupObjectIndex)[object];
        // An object that is disabled takes the group's minimum, so it still holds a place in the
        // sort and the slots stay complete.
        std::int32_t order = minimum;
        if (mold.Ints(kGroupObjectType)[object] == 1 && m.parts[index].enabled)
            order = m.parts[index].drawOrder;
        else if (mold.Ints(kGroupObjectType)[object] == 0 && m.drawables[index].enabled)
            order = m.drawables[index].drawOrder;
        // The clamp keeps the object within its own group's limits, which have to be in rising
        // order. The clamped key is stored by object number, since SortByKey looks it up that way.
        m.groupObjects[object].drawOrder = std::clamp(order, minimum, maximum);
        items[k] = object;
    }
    // The merge space begins after the first half of the scratch array, so it cannot overlap the
    // items listed there.
    SortByKey(items, m.sortScratch + mold.CountOf(kGroupObjects), count, m.groupObjects);
    // Groups may be listed by several parts, so the slots of one group can add up past 32 bits.
    std::int64_t counter = group == 0 ? 0 : m.groups[group].firstSlot;
    // Slots are handed out in sorted order. A drawable, a part whose group has 3 slots and another
    // drawable get slot 0, slots 1 to 3 and slot 4.
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t object = items[k];
        const std::int32_t index = mold.Ints(kGroupObjectIndex)[object];
        if (mold.Ints(kGroupObjectType)[object] == 0) {
            m.renderOrders[index] = SlotOf(counter++);
            continue;
        }
        const std::int32_t own = mold.Ints(kGroupObjectOwnGroup)[object];
        if (own >= 0) {
            // The whole range is reserved for the part's own group, which fills it when its turn
            // comes. That group needs a higher number than this one, or it would have been ordered
            // from an outdated first slot. A part without a group takes no slot.
            m.groups[own].firstSlot = SlotOf(counter);
            counter += mold.Ints(kGroupSlotCount)[own];
        }
    }
}

bool SameColor(const fctVector4& a, const fctVector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

void UpdateDynamicFlags(Model& m)
{
    for (std::int32_t d = 0; d < m.drawableCount; ++d) {
        const DrawableState& drawable = m.drawables[d];
        // Enabled alone is not enough: a drawable whose chained opacity is exactly zero counts as
        // not visible.
        const bool visible = drawable.enabled && m.drawableOpacities[d] != 0.0f;
        std::uint8_t& flags = m.dynamicFlags[d];
        if (m.firstUpdate) {
            // There is no earlier state to compare with, so the flags are fixed values that differ
            // only in the lowest bit, by visibility.
            flags = visible ? 0x7F : 0x7E;
            continue;
        }
        if (!m.resetRequested) {
            // Without a reset request the change flags reported earlier are kept and only
            // visibility is brought up to date. Nothing is compared, as KeepLastValues made no
            // copies in this update.
            flags = static_cast<std::uint8_t>((flags & ~kFctVisible) | (visible ? kFctVisible : 0));
            continue;
        }
        std::uint8_t next = visible ? kFctVisible : 0;
        // At this point next holds nothing but the visible bit, so the comparison has to come
        // before any other flag is added.
        if ((flags & kFctVisible) != next)
            next |= kFctVisibilityChanged;
        if (m.drawableOpacities[d] != drawable.lastOpacity)
            next |= kFctOpacityChanged;
        if (drawable.drawOrder != drawable.lastDrawOrder)
            next |= kFctDrawOrderChanged;
        if (m.renderOrders[d] != drawable.lastRenderOrder)
            next |= kFctRenderOrderChanged;
        // Positions are reported as changed for every enabled drawable, without a comparison and
        // whether or not it was rebuilt.
        if (drawable.enabled)
            next |= kFctVertexPositionsChanged;
        // Only a rebuilt drawable's colours can differ from their copy of this update's start.
        if (m.version >= 4 && drawable.refresh
            && !(SameColor(m.multiplyColors[d], drawable.lastMultiply) && SameColor(m.screenColors[d], drawable.lastScreen)))
            next |= kFctBlendColorChanged;
        flags = next;
    }
    // One request serves one comparing update; later updates keep the flags until the next
    // request.
    m.resetRequested = false;
}

}  // namespace

void UpdateModel(Model& m)
{
    // The copies have to be made before any step below writes new opacities, colours or orders.
    if (m.resetRequested)
        KeepLastValues(m);
    UpdateParameters(m);
    UpdateParameterBindings(m);
    if (m.version >= 4)
        UpdateBlendBindings(m);
    // Keyform bindings read the change flags of the parameter bindings, so those have to be
    // updated first.
    UpdateKeyformBindings(m);
    if (m.version >= 4)
        UpdateBlendKeyforms(m);
    UpdateParts(m);
    UpdateDeformers(m);
    UpdateDrawables(m);
    // The marks need the enabled flags and the change flags from all steps above, and they decide
    // which points are copied, moved, glued and mirrored below.
    MarkChanges(m);
    StartWorkingPoints(m);
    if (m.version >= 4) {
        // Blend shapes work on the copied points and leave the interpolated ones as they are, so
        // the next refresh can start from those again.
        ApplyBlendShapesToWarps(m);
        ApplyBlendShapesToDrawables(m);
    }
    ChainParts(m);
    // Rising index order moves a parent before its children, which are placed by the parent's
    // finished points.
    for (std::int32_t d = 0; d < m.deformerCount; ++d) {
        if (m.deformers[d].enabled && m.deformers[d].moved)
            MoveOwnPoints(m, d);
        // The flag is updated only now, since MarkChanges needed its value from the previous
        // update. It is set for skipped deformers too.
        m.deformers[d].wasEnabled = m.deformers[d].enabled;
    }
    PlaceDrawables(m);
    Glue(m);
    if (!m.keepVertical)
        Mirror(m);
    for (std::int32_t d = 0; d < m.drawableCount; ++d)
        m.drawables[d].wasEnabled = m.drawables[d].enabled;
    // Render orders follow only draw orders and enabled flags.
    if (m.firstUpdate || m.ordersChanged) {
        // Groups are ordered by rising number, because a group reads the first slot that the group
        // listing it has written.
        for (std::int32_t g = 0; g < m.mold.CountOf(kDrawOrderGroups); ++g)
            OrderGroup(m, g);
    }
    m.ordersChanged = false;
    UpdateDynamicFlags(m);
    // The first-update flag is cleared last: steps from the parameter bindings to the dynamic
    // flags still depend on it.
    m.firstUpdate = false;
}

}  // namespace facet_core
