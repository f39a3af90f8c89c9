// Parameter values to keyform weights: where a value lies on a binding's keys, and the
// multilinear combinations of keyforms over several bindings.
#pragma once
#include "rig2d/core/model.h"

namespace facet_core {

struct KeyPosition {
    std::int32_t index;
    float weight;
    bool outOfRange;
};

// A normal parameter's value on ascending keys, with the parameter's tolerance and minimum gap.
KeyPosition LocateOnKeys(const float* keys, std::int32_t keyCount, float value, float tolerance, float minimumGap);
// A blend shape parameter's value on its keys: no tolerance, never out of range.
KeyPosition LocateOnBlendKeys(const float* keys, std::int32_t keyCount, float value);
// Stores a new position and sets the binding's change flags from the old one.
void MoveBinding(BindingState& binding, const KeyPosition& position);
// The keyforms (offsets within the object's run) and weights the bindings select.
void Combine(KeyformBindingState& keyformBinding, const BindingState* bindings);

}  // namespace facet_core
