// The glare of a field frame: the scene image dimmed, light streaks of the small glare image
// added along the setting's directions, and the scene laid over that at the setting's scene
// alpha, drawn by the "Glare" effect. The streaks are summed into a small streak image first, so
// that the pass over the screen reads two images instead of one per streak.
#pragma once
#include <memory>
#include <string>

#include "platform/gfx/d3d_types.h"
#include "platform/hresult.h"

class D3DShader;
class D3DTexture;
struct D3DRECTF;
struct SFieldSetting;

struct SFieldGlare {
    SFieldGlare() = default;
    ~SFieldGlare();
    SFieldGlare(const SFieldGlare&) = delete;
    SFieldGlare& operator=(const SFieldGlare&) = delete;

    // Draws the streaks of the glare image over the screen's viewport, summed, into the whole of
    // the current target (the streak image, `streaks`).
    HRESULT SumStreaks(D3DTexture* glare, D3DTexture* streaks, const SFieldSetting& setting, const RECT& viewport);
    // Draws the composed picture over the viewport of the current target (its pixels).
    HRESULT Compose(D3DTexture* scene, D3DTexture* streaks, const SFieldSetting& setting, const RECT& viewport);

    D3DShader* effect = nullptr; // one reference

private:
    // One pass of the effect drawing the texture's quad.
    HRESULT DrawPass(std::uint32_t pass, D3DTexture* texture, const D3DRECTF& to, const D3DRECTF* from);
};

// The effect's file.
std::u16string FieldGlarePath();
// The glare with its effect loaded, or null when the effect cannot be had.
std::unique_ptr<SFieldGlare> MakeFieldGlare();
