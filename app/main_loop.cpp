#include "app/main_loop.h"

#include <cstdlib>

#include "app/frame_step.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/shell_services.h"
#include "app/window_procedure.h"
#include "base/debug_log.h"
#include "platform/win/accelerators.h"
#include "platform/win/window_system.h"

using namespace rothmel;

namespace {

// Text lent from the work buffers ages by one step per frame.
void RefreshWorkBuffers(int phase)
{
    auto& text = app::ShellServices().text;
    app::CallIf(text.set_work_buffer_phase, phase);
    app::CallIf(text.refresh_work_buffers);
}

void Frame()
{
    RefreshWorkBuffers(1);
    RenderFrameTwice(true);
}

}  // namespace

namespace {

long TestNumber(const char* name)
{
    const char* text = std::getenv(name);
    return text ? std::strtol(text, nullptr, 10) : 0L;
}

}  // namespace

void CountPresentedFrame()
{
    static const long limit = TestNumber("ROTHMEL_TEST_QUIT_AFTER_FRAMES");
    // A line every that many frames tells a watching test that frames still come.
    static const long beat = TestNumber("ROTHMEL_TEST_FRAME_BEAT");
    static long frames = 0;
    ++frames;
    if (beat > 0 && frames % beat == 0) DebugPrintf("frames presented: %ld", frames);
    // The end a confirmed close gives: nobody is there to answer the quit question.
    if (limit > 0 && frames == limit) win::PostMessage(mainWindow, WM_APP_DESTROY, 0, 0);
}

void RunMainLoop()
{
    const win::accelerator_table_t& accelerators = MainAccelerators();
    auto& devices = app::ShellServices().devices;
    for (;;) {
        MSG msg;
        if (!timeFrozen && !win::PeekMessage(msg, nullptr, 0, 0, PM_NOREMOVE)) {
            Frame();
            continue;
        }
        app::CallIf(app::ShellServices().text.set_work_buffer_phase, 0);
        if (win::GetMessage(msg, nullptr, 0, 0) <= 0) break;
        if (!win::TranslateAccelerator(msg.hwnd, accelerators, msg)) {
            win::TranslateMessage(msg);
            win::DispatchMessage(msg);
        }
        if (app::CallOr(devices.take_changed, false)) Frame();
    }
    RefreshWorkBuffers(1);
}
