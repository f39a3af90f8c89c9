// Copies of the screen in the scene: a layer made from the back buffer or from another layer's
// picture, its periodic refresh, and the cross-fade that freezes the screen into a top layer
// fading away.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/hresult.h"

class CLayer;

// Removes the entries called name (none: every entry) and makes a layer of the back buffer, or
// of the texture of the layer called source, scaled; 1 when the source is not found.
HRESULT CaptureLayer(std::optional<std::u16string_view> name, std::optional<std::u16string_view> source, double scale,
                     std::int32_t order);
// The whole back buffer into the layer's texture again.
HRESULT RefreshCaptureLayer(CLayer* layer);
// After the scene draw: refreshes the capture layer each time its interval has gathered.
void RefreshPeriodicCapture();
// 1 when the current screen now fades out over duration on top of the scene, 0 when the
// capture failed.
int CrossFadeScreen(double duration);
