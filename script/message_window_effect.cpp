/*
 * Opens and closes the message windows and draws the picture behind them. Showing and hiding
 * change the window states and start one shared fade timer, which StepMessageWindowEffect counts
 * down. MessageWindowEffectPosition turns the timer and the current window's state into a position
 * from 0 (open) to 1 (closed), and the look, colour and back drawing depend on that position.
 * State 2 is a shown window, 1 one that was hidden and can come back with the multi-message flag,
 * 0 one that stays hidden.
 */
#include "script/message_window_effect.h"

#include <algorithm>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "graphics/device/texture.h"
#include "script/script_text.h"
#include "graphics/device/d3d_application.h"
#include "script/message_frame.h"
#include "script/message_window.h"
#include "script/scene_state.h"

namespace {

constexpr int kMultiMessageFlag = 19;
constexpr std::int32_t kPictureKind = 5;

struct WindowBack {
    D3DTexture* texture = nullptr;
    std::u16string name;
    std::u16string missing;  // the name last found missing, logged once
};
WindowBack gBacks[2];

// Leaves the missing name alone, so a picture that failed to load is not tried again on the next
// draw.
void ReleaseBack(WindowBack& back)
{
    ReleaseTextureRef(back.texture);
    back.name.clear();
}

bool MultiMessage() { return GetSystemFlag(kMultiMessageFlag) != 0; }
bool EffectEnabled() { return mainSettings.AdvEffectEnable != 0; }

std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha) { return (alpha << 24) | (colour & 0x00FFFFFF); }

}  // namespace

void HideMessageWindows(bool immediate)
{
    MessageWindows& windows = GetMessageWindows();
    if (!MultiMessage()) {
        for (MessageWindowRecord& record : windows.records)
            record.state = 0;
    } else if (windows.Current().state == 2) {
        // The windows shown now are marked to come back and older marks are dropped: with the
        // first window current, states 2 and 1 become 1 and 0.
        for (MessageWindowRecord& record : windows.records)
            record.state = record.state == 2 ? 1 : 0;
    } else {
        // The current window is already hidden, so existing marks are kept: 1 and 2 become 1 and
        // 1.
        for (MessageWindowRecord& record : windows.records)
            if (record.state == 2)
                record.state = 1;
    }
    SceneState.window_fade_timer = immediate || !EffectEnabled() ? 0.0f : kWindowEffectSeconds;
}

// With the multi-message flag, states 1 and 1 become 2 and 2. Without it, marked windows are
// dropped and the current one alone is opened by the line after the loop.
void ShowMessageWindows()
{
    MessageWindows& windows = GetMessageWindows();
    const bool multi = MultiMessage();
    for (MessageWindowRecord& record : windows.records)
        if (record.state == 1)
            record.state = multi ? 2 : 0;
    windows.Current().state = 2;
    SceneState.window_fade_timer = EffectEnabled() ? kWindowEffectSeconds : 0.0f;
}

void ShowMessageWindowsNow()
{
    ShowMessageWindows();
    SceneState.window_fade_timer = 0.0f;
}

void StepMessageWindowEffect(double delta, bool skipping)
{
    float& timer = SceneState.window_fade_timer;
    // Stops at 0, because a negative timer would push the effect position outside 0 to 1.
    timer = skipping ? 0.0f : std::max(0.0f, timer - static_cast<float>(delta));
}

// One timer serves both directions: with 0.05 seconds left the position is 0.25 while opening and
// 0.75 while closing.
float MessageWindowEffectPosition()
{
    const float ratio = SceneState.window_fade_timer / kWindowEffectSeconds;
    return GetMessageWindows().Current().state == 2 ? ratio : 1.0f - ratio;
}

FramePieceLook FramePieceLookAt(int type, float p)
{
    // At p = 0.5 the product is cut to 127, so the grey is 128 and the colour 0xFF808080, with an
    // offset of 2, or -2 for type 0.
    const auto g = static_cast<std::uint32_t>(255 - static_cast<int>(p * 255));
    return FramePieceLook{type == 0 ? -4 * p : 4 * p, 0xFF000000 | (g << 16) | (g << 8) | g};
}

std::uint32_t FadedWindowColour(std::uint32_t colour, float p)
{
    const auto g = static_cast<std::uint32_t>(255 - static_cast<int>(p * 255));
    // Scales the colour's own alpha: 0x80FFFFFF at p = 0.5 gives 128 * 128 / 255 = 64, so
    // 0x40FFFFFF.
    return WithAlpha(colour, (colour >> 24) * g / 255);
}

// The height follows the picture, but the width is that of the visual area whatever the picture's
// width; a picture of width 0 gives an empty rectangle. A height of 200 at scale 1.5 on a base
// line of 1080 puts the top at 780.
RECT MessageWindowBackRect(int window, std::uint32_t pictureWidth, std::uint32_t pictureHeight)
{
    const MessageLayoutSizes sizes = CurrentMessageLayoutSizes();
    const std::int32_t bottom = GetMessageFrameLayout(window).anchor.y;
    const auto height = static_cast<std::int32_t>(pictureHeight * sizes.scale);
    const std::int32_t width = pictureWidth > 0 ? sizes.visual.right - sizes.visual.left : 0;
    return RECT{sizes.visual.left, bottom - height, sizes.visual.left + width, bottom};
}

void DrawMessageWindowBack(int window)
{
    // Keeps the index within the two backs; 2 means 0.
    window &= 1;
    const MessageWindowRecord& record = GetMessageWindows().records[static_cast<std::size_t>(window)];
    std::u16string name = record.back_name.empty() ? std::u16string(u"MsgBack.png") : record.back_name;
    WindowBack& back = gBacks[window];
    // A name already known to be missing ends here, so it costs no file check and no further log
    // line.
    if (name == u"*" || back.missing == name) {
        ReleaseBack(back);
        return;
    }
    // The texture is kept from draw to draw and loaded again only when the name changes or none is
    // held.
    if (back.texture == nullptr || back.name != name) {
        ReleaseBack(back);
        // The back sits on the layout the frame set-up computes, with or without a frame sprite.
        EnsureMessageFrame();
        const std::u16string path = CreateFileName(kPictureKind, name.c_str());
        if (FileExists(path) == 0 ||
            FAILED(D3D_LoadTexture(&back.texture, path.c_str(), 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED))) {
            back.texture = nullptr;
            back.missing = name;
            DebugPrintf("%s: %s \"%s\"", "script/MessageWindow", "the window back picture is missing; no back is drawn",
                        WideToThread(path).c_str());
            return;
        }
        // Set only after a successful load, so the name describes the texture that is held.
        back.name = name;
    }
    const float p = MessageWindowEffectPosition();
    const RECT r = MessageWindowBackRect(window, back.texture->imageWidth, back.texture->imageHeight);
    const D3DRECTF destination{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                               static_cast<float>(r.bottom)};
    D3D_DrawTexture(back.texture, destination, nullptr, FadedWindowColour(mainSettings.WndColor, p), 0.0f);
}

void ReleaseMessageWindowBacks()
{
    for (WindowBack& back : gBacks) {
        ReleaseBack(back);
        // Forgetting the missing name lets the same picture be looked for, and logged, once more.
        back.missing.clear();
    }
}
