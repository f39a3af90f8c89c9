/*
 * Runs one frame of the game: measures the time step, checks the device, advances input, menus and
 * processes, then draws the layers and presents them. The global flags freeze time, ask for a
 * single step, a screen change or a second pass, and are read at fixed points of RenderFrame.
 * Drawing callbacks registered from elsewhere wait in a list sorted by priority.
 */
#include "app/frame_step.h"

#include <cfloat>
#include <list>

#include "app/cursor.h"
#include "app/main_loop.h"
#include "app/main_window.h"
#include "app/process.h"
#include "app/screenshot.h"
#include "app/shell_services.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "platform/clock.h"
#include "platform/win/window_system.h"

using rothmel::app::CallIf;
using rothmel::app::CallOr;
using rothmel::app::DisguiseActive;
using rothmel::app::ShellServices;

double lastFrameTime = 0.0;
std::int32_t clockHoldFrames = 0;
std::int32_t timeFrozen = 0;
std::int32_t dialogBoxMode = 0;
std::int32_t singleStepRequest = 0;
std::int32_t screenChangeRequest = 0;
std::int32_t skipDraw = 0;
std::int32_t redrawRequest = 0;
double fpsWindowStart = 0.0;
std::int32_t fpsFrames = 0;
std::int32_t fpsLastFrames = 0;
double fpsLastSeconds = 0.0;

namespace {

inline constexpr HRESULT D3DERR_DEVICELOST = MakeHResult(0x88760868u);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = MakeHResult(0x88760827u);
inline constexpr std::uint32_t opaqueBlack = 0xFF000000u;

struct frame_clock_t {
    std::function<double()> now;
    std::function<void()> sleep;
};

frame_clock_t& FrameClock()
{
    static frame_clock_t c{[] { return GetElapsedSeconds(); }, [] { rothmel::win::Sleep(1); }};
    return c;
}

struct toplevel_list_t {
    std::list<toplevel_draw_entry_t> entries;
};

toplevel_list_t& ToplevelList()
{
    static toplevel_list_t l;
    return l;
}

// Step 3's rule: the reference restarts while nothing should pass.
void ResetReference(double now)
{
    if (lastFrameTime == 0.0 || !appActive || timeFrozen) lastFrameTime = now;
}

// Returns 0 while the reference keeps restarting, and otherwise a value between minFrameSeconds
// and maxFrameSeconds, so a long stall does not become one huge step.
double MeasureDelta(bool live)
{
    double now = FrameClock().now();
    if (clockHoldFrames > 0) {
        // Frames that are not live do not use up the hold. While it lasts, the reference moves to
        // now, which leaves out the time that passed before this frame.
        if (live) --clockHoldFrames;
        lastFrameTime = now;
    } else {
        ResetReference(now);
    }
    double delta = now - lastFrameTime;
    if (delta < minFrameSeconds) {
        // Sleeps once, not until the minimum is reached; a step that is still too short is raised
        // to the minimum below.
        FrameClock().sleep();
        now = FrameClock().now();
        ResetReference(now);
        delta = now - lastFrameTime;
    }
    lastFrameTime = now;
    if (delta > 0) {
        delta = std::min(delta, maxFrameSeconds);
        if (delta <= minFrameSeconds) delta = minFrameSeconds;
    }
    return delta;
}

// A minimised or hidden window skips the whole frame, updates included, since RenderFrame returns
// on false.
bool CanDraw()
{
    auto& g = ShellServices().graphics;
    if (!CallOr(g.has_application, false) || !CallOr(g.has_device, false)) return false;
    return !rothmel::win::IsIconic(mainWindow) && rothmel::win::IsWindowVisible(mainWindow);
}

// Step 11: a device that needs a new mode or a failed switch is handed to the screen switch.
bool CheckDevice()
{
    HRESULT hr = CallOr(ShellServices().graphics.test_cooperative_level, S_OK);
    // A lost device cannot be switched yet, so the frame is dropped and the test is made again in
    // the next one.
    if (hr == D3DERR_DEVICELOST) return false;
    if (FAILED(hr) || screenChangeRequest != 0) {
        // A negative request gives mode 1 and a positive one mode 0. With no request, a device
        // error keeps the present kind: 0 when windowed, 1 otherwise.
        int mode = screenChangeRequest < 0 ? 1 : screenChangeRequest > 0 ? 0 : (windowedMode ? 0 : 1);
        _ChangeScreen(mode);
        SetCursorMode(4);
        // A request still set after the switch is cleared here, or each frame would switch again,
        // and the window is told which mode was tried.
        if (screenChangeRequest != 0) {
            screenChangeRequest = 0;
            rothmel::win::PostMessage(mainWindow, WM_APP_SCREEN_SWITCH_FAILED, 0, mode);
        }
    }
    return true;
}

// The menus step on `menuDelta`, which goes on while the window menu holds the game still.
void AdvanceTimed(bool live, double delta, double menuDelta)
{
    auto& s = ShellServices();
    CallIf(s.devices.advance_input_clock, menuDelta);
    if (live && CallOr(s.devices.poll, false))
        rothmel::win::PostMessage(mainWindow, WM_COMMAND, MAKEWPARAM(41020, 0), 0);
    CallIf(s.script.advance_sprites, delta);
    CallIf(s.graphics.run_plane_callbacks, delta);
    CallIf(s.menus.advance_menus, menuDelta);
    CallIf(s.menus.clear_widget_drawn_bits);
}

// Entries taken off the list are only emptied by UnregisterToplevelDraw and erased here, so a
// callback may unregister itself while this loop stands on its entry. While the modal flag is set,
// nothing is drawn or erased.
void DrawToplevelList()
{
    if (CallOr(ShellServices().menus.modal_flag, false)) return;
    auto& entries = ToplevelList().entries;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->draw) {
            it->draw(it->argument);
            ++it;
        } else {
            it = entries.erase(it);
        }
    }
}

// Closes a window after more than one second and counts the present frame as the first of the
// next. Frames every 0.25 s close it at 1.25 s with 5 frames, which is 4 per second.
void CountFrame(double now)
{
    if (fpsWindowStart == 0.0) fpsWindowStart = now;
    DrawScreenOverlay();
    if (now - fpsWindowStart > 1.0) {
        fpsLastFrames = fpsFrames;
        fpsFrames = 1;
        fpsLastSeconds = now - fpsWindowStart;
        fpsWindowStart = now;
    } else {
        ++fpsFrames;
    }
}

void DrawSoftwareCursor()
{
    std::int32_t hotX = 0, hotY = 0;
    if (dialogBoxMode || !SoftwareCursorVisible(hotX, hotY)) return;
    POINT p;
    rothmel::win::GetCursorPos(p);
    if (!IsExclusiveFullScreen()) rothmel::win::ScreenToClient(mainWindow, p);
    // The hot spot has to land on the pointer: a pointer at 100,50 with hot spot 4,2 draws the
    // picture at 96,48.
    if (p.x < 0 || p.y < 0) return;
    CallIf(ShellServices().graphics.set_alpha_blend_states);
    CallIf(ShellServices().graphics.draw_software_cursor, float(p.x - hotX), float(p.y - hotY));
}

void Present()
{
    auto& g = ShellServices().graphics;
    bool presenting = DisguiseActive() ? CallOr(ShellServices().menus.disguise_present, true) : true;
    // The scene was begun in RenderFrame and has to be ended even when the disguise keeps the
    // picture from being presented.
    HRESULT hr = CallOr(g.end_scene, S_OK);
    if (FAILED(hr)) DebugPrintf("D3D_EndScene %s", HResultToName(hr));
    if (!presenting) return;
    if (!CallOr(g.has_device, false)) {
        DebugPrintf("D3D_Present %s", HResultToName(E_FAIL));
        return;
    }
    hr = CallOr(g.present, S_OK);
    if (SUCCEEDED(hr)) {
        CountPresentedFrame();
        return;
    }
    DebugPrintf("%s: %s", "D3DApplication::Present", HResultToName(hr));
    if (hr == D3DERR_DRIVERINTERNALERROR)
        CallIf(g.reset);
    else
        DebugPrintf("D3D_Present %s", HResultToName(hr));
}

}  // namespace

void RenderFrame(bool live)
{
    auto& s = ShellServices();
    if (!timeFrozen && DisguiseActive()) timeFrozen = 1;
    double delta = MeasureDelta(live);
    if (!CanDraw()) return;
    // Lifts a zero step to the smallest normal positive double, so that in a live frame a delta of
    // exactly 0 means that time is stopped. It must come before the line that stops it.
    if (live && delta <= 0) delta = DBL_MIN;
    if (dialogBoxMode || timeFrozen || !live) delta = 0;
    // Comes after the zeroing, so a single step advances a frozen game by a fixed amount and
    // leaves it frozen.
    if (singleStepRequest) {
        timeFrozen = 1;
        delta = singleStepSeconds;
    }
    if (!CheckDevice()) return;
    const double menuDelta = delta;
    // The window menu holds the game still and keeps the input to itself, in the frame that closes
    // it too: the key that chose its command is not the game's.
    const bool menuHoldsGame = CallOr(s.menus.window_menu_open, false);
    if (menuHoldsGame) delta = 0;
    AdvanceTimed(live, delta, menuDelta);
    // The menus have already stepped with menuDelta; only the processes run without input, until
    // it is handed back right after them.
    if (menuHoldsGame) CallIf(s.devices.hold_back_input, true);
    CallIf(s.graphics.begin_scene);
    CallIf(s.framework.before_update);
    UpdateProcesses(delta);
    if (menuHoldsGame) CallIf(s.devices.hold_back_input, false);
    // Skips the drawing of one frame after its update has run. The scene is already open and must
    // be closed before returning.
    if (skipDraw) {
        skipDraw = 0;
        HRESULT hr = CallOr(s.graphics.end_scene, S_OK);
        if (FAILED(hr)) DebugPrintf("D3D_EndScene %s", HResultToName(hr));
        return;
    }
    if (CallOr(s.script.script_stack_empty, true))
        CallIf(s.graphics.clear_target, opaqueBlack);
    else
        DrawTopProcess();
    CallIf(s.graphics.set_screen_space_states);
    CallIf(s.graphics.draw_overlay_planes);
    CallIf(s.script.draw_sprites);
    CallIf(s.menus.draw_menus);
    CallIf(s.menus.draw_leftover_widgets);
    DrawToplevelList();
    // Taken before the overlay of CountFrame and the software cursor are drawn.
    CallIf(s.script.take_save_snapshot);
    singleStepRequest = 0;
    CountFrame(lastFrameTime);
    UpdateCursor(delta);
    GlideCursor(delta);
    // Drawn last so that it lies on top, and after UpdateCursor and GlideCursor so that it uses
    // the new image and place.
    DrawSoftwareCursor();
    Present();
}

void RenderFrameTwice(bool live)
{
    // The x87 precision switch of the original has no counterpart: doubles are SSE2 here.
    RenderFrame(live);
    if (redrawRequest) {
        // Cleared before the second pass, so a request raised during that pass waits for the next
        // call instead of looping.
        redrawRequest = 0;
        RenderFrame(live);
    }
}

void RegisterToplevelDraw(std::int32_t priority, void* argument, void (*draw)(void*))
{
    auto& entries = ToplevelList().entries;
    // Passing over equal priorities keeps them in order of registration: a new 2 in 1, 2, 5 goes
    // just before the 5.
    auto it = entries.begin();
    while (it != entries.end() && it->priority <= priority) ++it;
    entries.insert(it, toplevel_draw_entry_t{priority, argument, draw});
}

// Empties the first live match only, so an entry registered twice needs two calls. Until the next
// drawing walk the emptied entry still counts in ToplevelDrawCount.
bool UnregisterToplevelDraw(void* argument, void (*draw)(void*))
{
    for (auto& e : ToplevelList().entries) {
        if (e.draw && e.draw == draw && e.argument == argument) {
            e.draw = nullptr;
            return true;
        }
    }
    return false;
}

std::size_t ToplevelDrawCount() { return ToplevelList().entries.size(); }

void SetFrameClock(std::function<double()> now, std::function<void()> sleepOneMillisecond)
{
    FrameClock().now = now ? std::move(now) : [] { return GetElapsedSeconds(); };
    FrameClock().sleep = sleepOneMillisecond ? std::move(sleepOneMillisecond) : [] { rothmel::win::Sleep(1); };
}
