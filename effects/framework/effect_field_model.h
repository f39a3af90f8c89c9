// A field model an effect shows: its map (shared by path, or a copy of its own), the model's
// bounding box, and its fade, either one alpha for the whole model or a ramp along one axis of
// the box.
#pragma once
#include <cstdint>
#include <string_view>

#include "effects/framework/easing.h"
#include "platform/gfx/d3dx_math.h"

class CFieldMap;
class CModel;

struct EffectFieldModel {
    EffectFieldModel() = default;
    EffectFieldModel(const EffectFieldModel&) = delete;
    EffectFieldModel& operator=(const EffectFieldModel&) = delete;
    ~EffectFieldModel() { Release(); }

    // Drops the map held so far and loads the named one of the path kind: shared with a map
    // already made from the same file unless unshared. False (logged once per file) when it
    // cannot be loaded; the effect goes on without it.
    bool LoadEffectFieldMap(std::u16string_view name, std::int32_t kind, bool unshared);
    // One alpha (0..1) for the whole model.
    void SetAlpha(float alpha);
    // An alpha from alpha0 at the bottom to alpha1 at the top of the box, along y.
    void SetAlphaGradient(float alpha0, float alpha1);
    void Release();
    // The map's model, or null.
    CModel* Model() const;

    std::int32_t Axis = 1;  // of the alpha ramp: 0 x, 1 y, 2 z
    CFieldMap* Map = nullptr;
    D3DXVECTOR3 BoxMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    D3DXVECTOR3 BoxMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    float Alpha0 = 1.0f;
    float Alpha1 = 1.0f;
    EaseFunction Ease = nullptr;  // null: Alpha0 for every vertex

private:
    void Apply();
};
