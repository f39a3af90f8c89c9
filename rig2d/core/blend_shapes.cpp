/*
 * Turns the values of blend shape parameters into offsets on warp points and drawable vertices. In
 * each update the bindings are located first, then the keyforms and their constraint weights are
 * chosen, then the affected targets are marked, and the offsets are added once those targets have
 * been rebuilt. Each step reads the change flags or weights left in the model by the one before,
 * so the order must hold.
 */
#include "rig2d/core/blend_shapes.h"

#include <algorithm>

#include "rig2d/core/keyform_binding.h"

using namespace mold3;

namespace facet_core {

namespace {

// The piecewise linear weight of a constraint at a parameter value.
float ConstraintValue(const MoldView& mold, std::int32_t constraint, float value)
{
    // A constraint without values does not limit anything. Outside the keys the end weights hold;
    // between them the weight is interpolated: keys 0 and 10 with weights 0 and 1 give 0.25 at the
    // value 2.5.
    const std::int32_t count = mold.Ints(kConstraintValueCount)[constraint];
    if (count == 0)
        return 1.0f;
    const float* keys = mold.Floats(kConstraintValueKey) + mold.Ints(kConstraintFirstValue)[constraint];
    const float* weights = mold.Floats(kConstraintValueWeight) + mold.Ints(kConstraintFirstValue)[constraint];
    if (count == 1 || value <= keys[0])
        return weights[0];
    for (std::int32_t k = 1; k < count; ++k) {
        if (value <= keys[k]) {
            const float span = keys[k] - keys[k - 1];
            const float t = span > 0.0f ? (value - keys[k - 1]) / span : 1.0f;
            return weights[k - 1] + (weights[k] - weights[k - 1]) * t;
        }
    }
    return weights[count - 1];
}

void ChooseKeyforms(BlendKeyformState& keyform, const BindingState& binding)
{
    // The base key stands for the undeformed shape and is left out, so at most two keys are used.
    // With base key 1, index 0 and weight 0.25 use key 0 at 0.75; index 1 and weight 0.25 use key
    // 2 at 0.25; index 2 and weight 0.25 use key 2 at 0.75 and key 3 at 0.25. Exactly on the base
    // key nothing is used.
    const std::int32_t i = binding.index;
    const float w = binding.weight;
    keyform.used = 0;
    const auto use = [&keyform](std::int32_t key, float weight) {
        keyform.keys[keyform.used] = key;
        keyform.weights[keyform.used] = weight;
        ++keyform.used;
    };
    if (w != 0.0f) {
        if (i == binding.baseKey) {
            use(i + 1, w);
        } else if (i + 1 == binding.baseKey) {
            use(i, 1.0f - w);
        } else {
            use(i, 1.0f - w);
            use(i + 1, w);
        }
    } else if (i != binding.baseKey) {
        use(i, 1.0f);
    }
}

void UpdateConstraintWeight(Model& m, std::int32_t keyformBinding)
{
    const MoldView& mold = m.mold;
    BlendKeyformState& keyform = m.blendKeyforms[keyformBinding];
    // The smallest constraint wins, they are not multiplied: 0.8 and 0.3 give 0.3. Starting from 1
    // leaves a binding without constraints at full strength and caps the weight at 1.
    keyform.constraintWeight = 1.0f;
    const std::int32_t first = mold.Ints(kBlendKeyformFirstConstraint)[keyformBinding];
    for (std::int32_t k = 0; k < mold.Ints(kBlendKeyformConstraintCount)[keyformBinding]; ++k) {
        const std::int32_t constraint = mold.Ints(kBlendConstraintIndex)[first + k];
        const std::int32_t parameter = mold.Ints(kConstraintParameter)[constraint];
        // A negative index means that no parameter drives the constraint. Otherwise its value is
        // kept between updates and worked out again only when the parameter changes.
        if (parameter < 0)
            m.constraintValues[constraint] = 1.0f;
        else if (m.firstUpdate || m.parameters[parameter].changed)
            m.constraintValues[constraint] = ConstraintValue(mold, constraint, m.parameters[parameter].value);
        keyform.constraintWeight = std::min(keyform.constraintWeight, m.constraintValues[constraint]);
    }
}

// Adds each binding's weighted keyform offsets to one target's points.
void AddOffsets(const Model& m, std::int32_t firstBinding, std::int32_t bindingCount, int keyformFirstPosition,
                fctVector2* points, std::int32_t pointCount)
{
    const MoldView& mold = m.mold;
    for (std::int32_t b = 0; b < bindingCount; ++b) {
        const std::int32_t binding = firstBinding + b;
        const BlendKeyformState& keyform = m.blendKeyforms[binding];
        for (std::int32_t k = 0; k < keyform.used; ++k) {
            // Keys count from the binding's own first keyform, and the position table holds two
            // floats per point, x then y.
            const std::int32_t keyformIndex = mold.Ints(kBlendKeyformFirst)[binding] + keyform.keys[k];
            const float* offsets = mold.Floats(kPositionValue) + mold.Ints(keyformFirstPosition)[keyformIndex];
            // A key weight of 0.75 under a constraint weight of 0.5 gives 0.375, so an offset of 8
            // adds 3.
            const float scale = keyform.weights[k] * keyform.constraintWeight;
            for (std::int32_t p = 0; p < pointCount; ++p) {
                points[p].x += offsets[2 * p] * scale;
                points[p].y += offsets[2 * p + 1] * scale;
            }
        }
    }
}

}  // namespace

void UpdateBlendBindings(Model& m)
{
    const MoldView& mold = m.mold;
    for (std::int32_t p = 0; p < m.parameterCount; ++p) {
        const ParameterState& parameter = m.parameters[p];
        // Only parameters of type 1 drive blend bindings.
        if (parameter.type != 1)
            continue;
        for (std::int32_t k = 0; k < mold.Ints(kParameterBlendBindingCount)[p]; ++k) {
            BindingState& binding = m.blendBindings[mold.Ints(kParameterFirstBlendBinding)[p] + k];
            if (!m.firstUpdate && !parameter.changed) {
                // Flags left from the last update would make UpdateBlendKeyforms treat a resting
                // binding as moved.
                binding.indexChanged = binding.weightChanged = false;
                continue;
            }
            MoveBinding(binding, LocateOnBlendKeys(binding.keys, binding.keyCount, parameter.value));
        }
    }
}

void UpdateBlendKeyforms(Model& m)
{
    for (std::int32_t k = 0; k < m.mold.CountOf(kBlendKeyformBindings); ++k) {
        const BindingState& binding = m.blendBindings[m.mold.Ints(kBlendKeyformParameterBinding)[k]];
        BlendKeyformState& keyform = m.blendKeyforms[k];
        const bool moved = m.firstUpdate || binding.indexChanged || binding.weightChanged;
        if (moved)
            ChooseKeyforms(keyform, binding);
        // The old weight is taken before UpdateConstraintWeight overwrites it. A constraint's
        // parameter can change the result while the binding itself rests, and that must count as a
        // change too.
        const float constraintWeight = keyform.constraintWeight;
        UpdateConstraintWeight(m, k);
        keyform.changed = moved || keyform.constraintWeight != constraintWeight;
    }
}

void MarkReshapedTargets(Model& m)
{
    const MoldView& mold = m.mold;
    const auto changed = [&m](std::int32_t firstBinding, std::int32_t bindingCount) {
        for (std::int32_t b = firstBinding; b < firstBinding + bindingCount; ++b)
            if (m.blendKeyforms[b].changed)
                return true;
        return false;
    };
    // All marks are cleared first and then only set, so when several entries share a target, an
    // unchanged one cannot undo the mark of a changed one.
    for (std::int32_t w = 0; w < m.warpCount; ++w)
        m.warps[w].reshaped = false;
    for (std::int32_t d = 0; d < m.drawableCount; ++d)
        m.drawables[d].reshaped = false;
    for (std::int32_t i = 0; i < mold.CountOf(kBlendWarps); ++i) {
        if (changed(mold.Ints(kBlendWarpFirstBinding)[i], mold.Ints(kBlendWarpBindingCount)[i]))
            m.warps[mold.Ints(kBlendWarpTarget)[i]].reshaped = true;
    }
    for (std::int32_t i = 0; i < mold.CountOf(kBlendArtMeshes); ++i) {
        if (changed(mold.Ints(kBlendArtMeshFirstBinding)[i], mold.Ints(kBlendArtMeshBindingCount)[i]))
            m.drawables[mold.Ints(kBlendArtMeshTarget)[i]].reshaped = true;
    }
}

void ApplyBlendShapesToWarps(Model& m)
{
    const MoldView& mold = m.mold;
    for (std::int32_t i = 0; i < mold.CountOf(kBlendWarps); ++i) {
        const std::int32_t warp = mold.Ints(kBlendWarpTarget)[i];
        // Offsets are added in place. On points not rebuilt in this update they would be added a
        // second time, and the shape would drift further with every update.
        if (!m.warps[warp].refresh)
            continue;
        AddOffsets(m, mold.Ints(kBlendWarpFirstBinding)[i], mold.Ints(kBlendWarpBindingCount)[i],
                   kWarpKeyformFirstPosition, m.warps[warp].points, mold.Ints(kWarpPointCount)[warp]);
    }
}

void ApplyBlendShapesToDrawables(Model& m)
{
    const MoldView& mold = m.mold;
    for (std::int32_t i = 0; i < mold.CountOf(kBlendArtMeshes); ++i) {
        const std::int32_t drawable = mold.Ints(kBlendArtMeshTarget)[i];
        // The same rule as for warps: vertices that were not rebuilt already contain their
        // offsets.
        if (!m.drawables[drawable].refresh)
            continue;
        AddOffsets(m, mold.Ints(kBlendArtMeshFirstBinding)[i], mold.Ints(kBlendArtMeshBindingCount)[i],
                   kArtMeshKeyformFirstPosition, m.vertexPositions[drawable], mold.Ints(kArtMeshVertexCount)[drawable]);
    }
}

}  // namespace facet_core
