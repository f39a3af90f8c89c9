// The glare of a field frame: the scene image dimmed, light streaks of the small glare image
// added along the setting's directions, and the scene laid over that at the setting's scene
// alpha, drawn in one pass over the screen by the "Glare" effect.
#pragma once
#include <memory>
#include <string>

#include "platform/gfx/d3d_types.h"
#include "platform/hresult.h"

class D3DShader;
class D3DTexture;
struct SFieldSetting;

struct SFieldGlare {
    SFieldGlare() = default;
    ~SFieldGlare();
    SFieldGlare(const SFieldGlare&) = delete;
    SFieldGlare& operator=(const SFieldGlare&) = delete;

    // Draws the composed picture over the viewport of the current target (its pixels).
    HRESULT Compose(D3DTexture* scene, D3DTexture* glare, const SFieldSetting& setting, const RECT& viewport);

    D3DShader* effect = nullptr; // one reference
};

// The effect's file.
std::u16string FieldGlarePath();
// The glare with its effect loaded, or null when the effect cannot be had.
std::unique_ptr<SFieldGlare> MakeFieldGlare();
