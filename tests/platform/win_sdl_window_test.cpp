#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/win/window_system.h"

namespace {

namespace win = rothmel::win;

LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return win::DefWindowProc(w, m, wp, lp); }

// Runs on a real display only (ctest runs it under a virtual X server).
TEST(SdlWindow, OpensAtTheGameSizeAndWakesForPostedMessages)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string error;
    ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::sdl, &error)) << error;
    ASSERT_TRUE(win::RegisterClass({"sdl-test", Plain, 0}));
    HWND w = win::CreateWindowEx(0, "sdl-test", u"brenmora_2", 0x00CA0000u, 0, 0, 1280, 720, nullptr);
    ASSERT_NE(w, nullptr);
    win::ShowWindow(w, SW_SHOW);
    RECT client;
    ASSERT_TRUE(win::GetClientRect(w, client));
    EXPECT_EQ(RectWidth(client), 1280);
    EXPECT_EQ(RectHeight(client), 720);
    EXPECT_TRUE(win::IsWindowVisible(w));
    std::thread poster([w] { win::PostMessage(w, 1034, 0, 0); });
    MSG msg;
    bool seen = false;
    while (!seen && win::GetMessage(msg, nullptr, 0, 0) > 0) seen = msg.message == 1034u;
    poster.join();
    EXPECT_TRUE(seen);
    win::ShutdownWindowSystem();
}

}  // namespace
