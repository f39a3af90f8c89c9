/*
 * Turns a parameter value into a key index and a weight towards the next key, then combines
 * several such positions into keyform offsets and weights. LocateOnKeys or LocateOnBlendKeys finds
 * the position, MoveBinding stores it with change flags, and Combine reads the stored bindings, so
 * it has to come after them.
 */
#include "rig2d/core/keyform_binding.h"

namespace facet_core {

KeyPosition LocateOnKeys(const float* keys, std::int32_t keyCount, float value, float tolerance, float minimumGap)
{
    if (keyCount == 0)
        return {0, 0.0f, false};
    if (keyCount == 1)
        return {0, 0.0f, !(value > keys[0] - tolerance && value < keys[0] + tolerance)};
    if (value < keys[0] - tolerance)
        return {0, 0.0f, true};
    if (value < keys[0] + tolerance)
        return {0, 0.0f, false};
    for (std::int32_t j = 1; j < keyCount; ++j) {
        // Written as a negation so that NaN passes every key and ends out of range.
        if (!(value < keys[j] + tolerance))
            continue;
        if (value > keys[j] - tolerance)
            return {j, 0.0f, false};
        const float previous = keys[j - 1];
        const float gap = keys[j] - previous;
        // With keys 0, 10, 20, the value 15 gives index 1 and weight 0.5. A gap below the minimum
        // keeps the lower key instead of dividing by almost nothing.
        return {j - 1, gap < minimumGap ? 0.0f : (value - previous) / gap, false};
    }
    return {keyCount - 1, 0.0f, true};
}

KeyPosition LocateOnBlendKeys(const float* keys, std::int32_t keyCount, float value)
{
    if (keyCount < 2 || value <= keys[0])
        return {0, 0.0f, false};
    if (value >= keys[keyCount - 1])
        return {keyCount - 1, 0.0f, false};
    for (std::int32_t j = 1; j < keyCount; ++j) {
        if (keys[j] > value)
            return {j - 1, (value - keys[j - 1]) / (keys[j] - keys[j - 1]), false};
    }
    // Only NaN gets here.
    return {keyCount - 1, 0.0f, false};
}

void MoveBinding(BindingState& binding, const KeyPosition& position)
{
    if (binding.outOfRange && !position.outOfRange) {
        binding.indexChanged = binding.weightChanged = true;
    } else if (binding.weight == position.weight) {
        binding.weightChanged = false;
        binding.indexChanged = binding.index != position.index;
    } else if (binding.weight == 0.0f || position.weight == 0.0f) {
        // A weight leaving or reaching zero changes how many keyforms are mixed, so the indices
        // count as changed even when index stays the same.
        binding.indexChanged = binding.weightChanged = true;
    } else {
        binding.weightChanged = true;
        binding.indexChanged = binding.index != position.index;
    }
    binding.index = position.index;
    binding.weight = position.weight;
    binding.outOfRange = position.outOfRange;
}

void Combine(KeyformBindingState& keyformBinding, const BindingState* bindings)
{
    // Each nonzero weight doubles the combinations; no bindings leave one, offset 0 with weight 1.
    // Positions (index 1, weight 0.25, 3 keys) and (index 0, weight 0.5, 2 keys) give offsets 1,
    // 2, 4, 5 with weights 0.375, 0.125, 0.375, 0.125.
    std::int32_t weighted = 0;
    for (std::int32_t b = 0; b < keyformBinding.bindingCount; ++b)
        weighted += bindings[keyformBinding.bindings[b]].weight != 0.0f ? 1 : 0;
    const std::int32_t count = 1 << weighted;
    keyformBinding.combinationCount = count;
    for (std::int32_t j = 0; j < count; ++j) {
        keyformBinding.indices[j] = 0;
        keyformBinding.weights[j] = 1.0f;
    }
    std::int32_t stride = 1;
    std::int32_t bit = 0;
    for (std::int32_t b = 0; b < keyformBinding.bindingCount; ++b) {
        const BindingState& binding = bindings[keyformBinding.bindings[b]];
        if (binding.weight != 0.0f) {
            for (std::int32_t j = 0; j < count; ++j) {
                const bool set = (j >> bit) & 1;
                keyformBinding.indices[j] += stride * (binding.index + (set ? 1 : 0));
                keyformBinding.weights[j] *= set ? binding.weight : 1.0f - binding.weight;
            }
            ++bit;
        } else {
            for (std::int32_t j = 0; j < count; ++j)
                keyformBinding.indices[j] += stride * binding.index;
        }
        stride *= binding.keyCount;
    }
}

}  // namespace facet_core
