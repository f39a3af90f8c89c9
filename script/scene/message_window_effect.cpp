/*
 * Opens and closes the message windows and draws the back behind their text. Hiding or showing
 * changes the window states and starts one shared timer, which StepMessageWindowEffect runs down.
 * MessageWindowEffectPosition turns timer and state into a position from 0 (open) to 1 (closed),
 * and the callbacks set on the text layers and backs turn that into offset, brightness or alpha. A
 * back is a picture or, when the default picture is missing, a band of vertices rebuilt by its
 * callback.
 */
#include "script/scene/message_window_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "graphics/device/plane.h"
#include "script/host/script_text.h"
#include "graphics/device/d3d_application.h"
#include "script/scene/message_frame.h"
#include "script/scene/message_text_layers.h"
#include "script/scene/message_window.h"
#include "script/scene/scene_state.h"

namespace {

constexpr int kMultiMessageFlag = 19;
constexpr std::int32_t kPictureKind = 5;
constexpr std::uint32_t kBandFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::uint32_t kBandVertices = 6;
constexpr float kBandHeight = 32.0f;

struct BandVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
// The vertex buffer is read by the layout kBandFormat names: four floats, a colour and two floats,
// 16 + 4 + 8 bytes. Padding or a new field would shift every vertex after the first.
static_assert(sizeof(BandVertex) == 28);

struct WindowBack {
    D3DPlane* plane = nullptr;  // one reference
    std::u16string name;        // the picture it shows; empty for the band
    std::u16string missing;     // the name last found missing, logged once
};
WindowBack gBacks[2];

// Leaves missing alone, so swapping backs does not cause another file lookup for a name known to
// be absent.
void ReleaseBack(WindowBack& back)
{
    if (back.plane != nullptr)
        back.plane->Release();
    back.plane = nullptr;
    back.name.clear();
}

bool MultiMessage() { return GetSystemFlag(kMultiMessageFlag) != 0; }
bool EffectEnabled() { return mainSettings.AdvEffectEnable != 0; }

std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha) { return (alpha << 24) | (colour & 0x00FFFFFF); }

// The type number itself is stored in the context pointer, so there is nothing to allocate or
// free; SetMessageFrameCallback does the reverse cast.
int CallbackType(const void* context) { return static_cast<int>(reinterpret_cast<std::intptr_t>(context)); }

bool RunMessageFrameCallback(D3DPlane* plane, double, void* context)
{
    return MessageFrameCallback(plane, CallbackType(context));
}

// The window whose back the plane is; the current window for any other plane.
int WindowOfBack(const D3DPlane* plane)
{
    for (int window = 0; window < 2; ++window)
        if (gBacks[window].plane == plane)
            return window;
    return GetMessageWindows().current;
}

void SetBandVertices(D3DPlane& plane, const BandVertex (&band)[kBandVertices])
{
    // After the first call the buffer already has the right shape, and its 168 bytes are
    // overwritten in place instead of creating a new buffer on each callback.
    if (plane.vertexBuffer != nullptr && plane.vertexCount == kBandVertices && plane.fvf == kBandFormat) {
        std::memcpy(plane.vertices.data(), band, sizeof band);
        plane.UpdateVB(true);
        return;
    }
    plane.CreateVB(D3DPT_TRIANGLESTRIP, 0, kBandFormat, band, kBandVertices, 0, D3DPOOL_SYSTEMMEM);
}

D3DPlane* MakeBand(int window)
{
    // Starts without vertices; the first run of its callback supplies them.
    auto* plane = new D3DPlane();
    D3D_SetName(plane, window == 0 ? u"MSG BACK" : u"UpperMSG BACK");
    return plane;
}

// The picture on the window's base line, as wide as the visual area, its height scaled with the interface.
D3DPlane* MakeBackPicture(int window, const std::u16string& path)
{
    D3DPlane* plane = nullptr;
    // A plane without width or height is refused as well, since the width is a divisor below.
    if (FAILED(D3D_CreatePlaneFromFile(path.c_str(), &plane, true, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED)) ||
        plane->width == 0 || plane->height == 0) {
        if (plane != nullptr)
            plane->Release();
        return nullptr;
    }
    const MessageLayoutSizes sizes = CurrentMessageLayoutSizes();
    const auto scale = static_cast<float>(sizes.scale);
    const auto visualWidth = static_cast<float>(sizes.visual.right - sizes.visual.left);
    // The two axes scale separately: a picture 1920 wide over a visual area of 1280 is drawn at
    // about 0.67 across, while its height follows the interface scale alone.
    plane->scale = D3DXVECTOR2(visualWidth / static_cast<float>(plane->width), scale);
    const float height = std::trunc(static_cast<float>(plane->height) * scale);
    plane->position = D3DXVECTOR3(static_cast<float>(sizes.visual.left),
                                  static_cast<float>(GetMessageFrameLayout(window).anchor.y) - height, 0.0f);
    plane->flags |= kPlaneMoved;
    plane->filter = plane->scale.x == 1.0f && scale == 1.0f ? D3DTEXF_NONE : D3DTEXF_LINEAR;
    return plane;
}

void LogMissingBack(const std::u16string& path, const char* outcome)
{
    DebugPrintf("%s: %s; %s \"%s\"", "script/MessageWindow", "the window back picture is missing", outcome,
                WideToThread(path).c_str());
}

}  // namespace

// With multiple messages, state 1 marks a window that was shown and is to come back with
// ShowMessageWindows. Without them both windows drop to 0 and nothing is remembered.
void HideMessageWindows(bool immediate)
{
    MessageWindows& windows = GetMessageWindows();
    if (!MultiMessage()) {
        for (MessageWindowRecord& record : windows.records)
            record.state = 0;
    } else if (windows.Current().state == 2) {
        // The current window was showing, so the marks are made afresh: states 2 and 1 become 1
        // and 0.
        for (MessageWindowRecord& record : windows.records)
            record.state = record.state == 2 ? 1 : 0;
    } else {
        // The current window is already hidden, so existing marks stay. A second hide in a row
        // therefore does not lose the windows to bring back.
        for (MessageWindowRecord& record : windows.records)
            if (record.state == 2)
                record.state = 1;
    }
    // A full timer starts the effect; 0 means it has already ended.
    SceneState.window_fade_timer = immediate || !EffectEnabled() ? 0.0f : kWindowEffectSeconds;
    if (immediate)
        ApplyMessageFrameNow();
}

// Marked windows are settled first and the current one is then shown whatever its state was. With
// window 0 current, states 1 and 1 become 2 and 2 with multiple messages, otherwise 2 and 0.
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
    ApplyMessageFrameNow();
}

void StepMessageWindowEffect(double delta, bool skipping)
{
    float& timer = SceneState.window_fade_timer;
    // Stops at 0, so a long frame cannot push the position outside 0 to 1; skipping ends the
    // effect in one step.
    timer = skipping ? 0.0f : std::max(0.0f, timer - static_cast<float>(delta));
}

float MessageWindowEffectPosition()
{
    const float ratio = SceneState.window_fade_timer / kWindowEffectSeconds;
    // While the timer falls, the ratio runs from 1 to 0. It is used as it is for opening and
    // reversed for closing. The current window's state decides for both windows, so they move
    // together.
    return GetMessageWindows().Current().state == 2 ? ratio : 1.0f - ratio;
}

FramePieceLook FramePieceLookAt(int type, float p)
{
    const auto g = static_cast<std::uint32_t>(255 - static_cast<int>(p * 255));
    return FramePieceLook{type == 0 ? -4 * p : 4 * p, 0xFF000000 | (g << 16) | (g << 8) | g};
}

// Scales the alpha the colour already has and keeps its RGB: 0x80102030 at p 0.5 has alpha 128 *
// 128 / 255 = 64 and becomes 0x40102030.
std::uint32_t FadedWindowColour(std::uint32_t colour, float p)
{
    const auto g = static_cast<std::uint32_t>(255 - static_cast<int>(p * 255));
    return WithAlpha(colour, (colour >> 24) * g / 255);
}

bool MessageFrameCallback(D3DPlane* plane, int type)
{
    if (plane == nullptr)
        return true;
    const float p = MessageWindowEffectPosition();
    switch (type) {
    case 0:
    case 1:
    case 2: {
        const FramePieceLook look = FramePieceLookAt(type, p);
        plane->pivot = D3DXVECTOR2(look.offset, look.offset);
        plane->colour = look.colour;
        plane->flags |= kPlaneMoved | kPlaneRecoloured;
        break;
    }
    case kWindowBandCallback:
        DrawMessageWindowBack(plane, FadedWindowColour(mainSettings.WndColor, p), type);
        break;
    case kBackPictureCallback:
        plane->colour = FadedWindowColour(mainSettings.WndColor, p);
        plane->flags |= kPlaneRecoloured;
        break;
    default:
        break;
    }
    return true;
}

void SetMessageFrameCallback(D3DPlane* plane, int type)
{
    plane->callback = RunMessageFrameCallback;
    plane->callbackContext = reinterpret_cast<void*>(static_cast<std::intptr_t>(type));
    // Runs the callback once straight away, so a plane made in the middle of an effect starts with
    // the matching look.
    MessageFrameCallback(plane, type);
}

// Lets the planes take up the present position without waiting for a draw; layers and backs that
// have not been made are skipped.
void ApplyMessageFrameNow()
{
    for (int window = 0; window < 2; ++window) {
        for (D3DPlane* piece : GetWindowTextLayers(window).planes)
            if (piece != nullptr)
                piece->InvokeCallback(0.0);
        if (gBacks[window].plane != nullptr)
            gBacks[window].plane->InvokeCallback(0.0);
    }
}

void DrawMessageWindowBack(D3DPlane* plane, D3DCOLOR colour, int type)
{
    if (plane == nullptr || type != kWindowBandCallback)
        return;
    const int window = WindowOfBack(plane);
    // The band sits on the layout the frame set-up computes, with or without a frame sprite.
    EnsureMessageFrameOf(window);
    const MessageFrameLayout& layout = GetMessageFrameLayout(window);
    const RECT visual = CurrentMessageLayoutSizes().visual;
    const auto left = static_cast<float>(visual.left);
    const auto right = static_cast<float>(visual.right);
    const auto top = static_cast<float>(MessageWindowTop(layout));
    // The base line is the visual bottom for window 0 and the upper window's bottom line for window 1.
    const auto bottom = static_cast<float>(layout.anchor.y);
    // The same colour with alpha 0 for the top edge. With top 500 and bottom 720 the band fades in
    // from 468 to 500 and keeps the full colour down to 720.
    const D3DCOLOR clear = colour & 0x00FFFFFF;
    const BandVertex band[kBandVertices] = {
        {left, top - kBandHeight, 0, 1, clear, 0, 0},
        {right - 0.5f, top - kBandHeight - 0.5f, 0, 1, clear, 0, 0},
        {left - 0.5f, top - 0.5f, 0, 1, colour, 0, 0},
        {right - 0.5f, top - 0.5f, 0, 1, colour, 0, 0},
        {left - 0.5f, bottom - 0.5f, 0, 1, colour, 0, 0},
        {right, bottom, 0, 1, colour, 0, 0},
    };
    SetBandVertices(*plane, band);
}

// To be called after the window colour setting changes. The text layers take no part, as their
// look does not depend on it.
void ApplyMessageWindowColor()
{
    // The band carries its colour in its vertices, so each back is remade by its own callback.
    for (const WindowBack& back : gBacks)
        if (back.plane != nullptr)
            back.plane->InvokeCallback(0.0);
}

D3DPlane* EnsureMessageWindowBack(int window)
{
    window &= 1;
    const MessageWindowRecord& record = GetMessageWindows().records[static_cast<std::size_t>(window)];
    const bool byDefault = record.back_name.empty();
    const std::u16string name = byDefault ? std::u16string(u"MsgBack.png") : record.back_name;
    WindowBack& back = gBacks[window];
    // The name "*" asks for no back at all, so one left from an earlier name is released.
    if (name == u"*") {
        ReleaseBack(back);
        return nullptr;
    }
    const bool missing = back.missing == name;
    // For a name known to be missing, the plane that may stay is the band, recognised by its empty
    // name. Otherwise the plane must show the very picture asked for.
    if (back.plane != nullptr && (missing ? back.name.empty() : back.name == name))
        return back.plane;
    ReleaseBack(back);
    if (!missing) {
        // The picture sits on the layout the frame set-up computes, with or without a frame sprite.
        EnsureMessageFrameOf(window);
        const std::u16string path = CreateFileName(kPictureKind, name.c_str());
        back.plane = FileExists(path) != 0 ? MakeBackPicture(window, path) : nullptr;
        if (back.plane != nullptr) {
            back.name = name;
            SetMessageFrameCallback(back.plane, kBackPictureCallback);
            return back.plane;
        }
        // Remembers one name, so a missing picture is looked up and logged once and not on each
        // draw. Another missing name replaces it.
        back.missing = name;
        LogMissingBack(path, byDefault ? "the window's own back is drawn" : "no back is drawn");
    }
    // The band stands in for the default picture alone; a missing picture that was asked for by
    // name leaves the window without a back.
    if (!byDefault)
        return nullptr;
    // Must be stored before the callback is set: that runs at once and finds its window by
    // comparing planes with gBacks. Otherwise the band would be laid out for the current window.
    back.plane = MakeBand(window);
    SetMessageFrameCallback(back.plane, kWindowBandCallback);
    return back.plane;
}

// Gives what exists now, possibly null, and makes nothing.
D3DPlane* GetMessageWindowBack(int window) { return gBacks[window & 1].plane; }

void DrawMessageWindowBackPlane(int window)
{
    // Going through the check on each draw means a changed back_name takes effect with the next
    // one.
    if (D3DPlane* plane = EnsureMessageWindowBack(window))
        plane->Draw(true);
}

void ReleaseMessageWindowBacks()
{
    for (WindowBack& back : gBacks) {
        ReleaseBack(back);
        // Forgets the missing names too, so the next draw looks for the files again.
        back.missing.clear();
    }
}
