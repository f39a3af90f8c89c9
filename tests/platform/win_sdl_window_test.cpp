#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/win/sdl_window.h"
#include "platform/win/window_system.h"

#include <SDL2/SDL.h>

namespace {

namespace win = rothmel::win;

LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return win::DefWindowProc(w, m, wp, lp); }

// Runs on a real display only (ctest runs it under a virtual X server): each test starts the
// window system on SDL and opens one shown window of the test's size.
class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string error;
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::sdl, &error)) << error;
        ASSERT_TRUE(win::RegisterClass({"sdl-test", Plain, 0}));
    }
    void TearDown() override { win::ShutdownWindowSystem(); }

    static HWND OpenWindow(int width, int height)
    {
        HWND w = win::CreateWindowEx(0, "sdl-test", u"brenmora_2", 0x00CA0000u, 0, 0, width, height, nullptr);
        if (w) win::ShowWindow(w, SW_SHOW);
        return w;
    }
};

TEST_F(SdlWindow, OpensAtTheGameSizeAndWakesForPostedMessages)
{
    HWND w = OpenWindow(1280, 720);
    ASSERT_NE(w, nullptr);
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
}

// A device made on the main window is torn down after the window is destroyed (the loop ends
// with WM_DESTROY); its drawing context must stay usable until the window system ends.
TEST_F(SdlWindow, DestroyedWindowKeepsItsDrawingContextUntilTheSystemEnds)
{
    HWND w = OpenWindow(320, 200);
    ASSERT_NE(w, nullptr);
    SDL_Window* native = win::GetSdlWindow(w);
    ASSERT_NE(native, nullptr);
    const Uint32 id = SDL_GetWindowID(native);
    SDL_GLContext context = SDL_GL_CreateContext(native);
    ASSERT_NE(context, nullptr) << SDL_GetError();

    ASSERT_TRUE(win::DestroyWindow(w));
    EXPECT_FALSE(win::IsWindow(w));
    EXPECT_EQ(win::GetSdlWindow(w), nullptr);
    ASSERT_EQ(SDL_GetWindowFromID(id), native) << "the native window outlives its handle";
    EXPECT_NE(SDL_GetWindowFlags(native) & SDL_WINDOW_HIDDEN, 0u) << "but no longer shows";
    EXPECT_EQ(SDL_GL_GetCurrentContext(), context);
    EXPECT_EQ(SDL_GL_MakeCurrent(native, context), 0) << SDL_GetError();

    SDL_GL_DeleteContext(context);
}

// Leaving full screen, the window takes the place and size the window system last gave it (the
// game sets them just before it switches the mode back).
TEST_F(SdlWindow, LeavingFullScreenRestoresTheLastPlacement)
{
    HWND w = OpenWindow(320, 200);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(win::SetWindowFullScreen(w, 1));
    ASSERT_TRUE(win::SetWindowPos(w, nullptr, 40, 30, 320, 200, SWP_NOZORDER));
    ASSERT_TRUE(win::SetWindowFullScreen(w, 0));
    int width = 0, height = 0;
    SDL_GetWindowSize(win::GetSdlWindow(w), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
}

}  // namespace

namespace {

// SDL keeps the pointer inside the window: the move it reports as the pointer leaves lies on the
// edge the pointer crossed. The window takes that move as one past the edge, so a pointer leaving
// through the top is not on the window's top row.
TEST_F(SdlWindow, TheMoveOfALeavingPointerLiesPastTheEdgeItCrossed)
{
    HWND w = OpenWindow(320, 200);
    ASSERT_NE(w, nullptr);
    const Uint32 id = SDL_GetWindowID(win::GetSdlWindow(w));
    MSG msg;
    while (win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    struct row_t {
        const char* name;
        int x, y;
        bool leaves;
        int toX, toY;
    };
    const row_t rows[] = {
        {"on the top row, staying", 150, 0, false, 150, 0},
        {"leaving through the top", 151, 0, true, 151, -1},
        {"leaving through the right", 319, 80, true, 320, 80},
        {"leaving through the bottom left corner", 0, 199, true, -1, 200},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.name);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = id;
        motion.motion.x = row.x;
        motion.motion.y = row.y;
        ASSERT_EQ(SDL_PushEvent(&motion), 1);
        if (row.leaves) {
            SDL_Event leave{};
            leave.type = SDL_WINDOWEVENT;
            leave.window.windowID = id;
            leave.window.event = SDL_WINDOWEVENT_LEAVE;
            ASSERT_EQ(SDL_PushEvent(&leave), 1);
        }
        bool seen = false;
        while (win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_MOUSEMOVE) continue;
            seen = true;
            EXPECT_EQ(GET_X_LPARAM(msg.lParam), row.toX);
            EXPECT_EQ(GET_Y_LPARAM(msg.lParam), row.toY);
        }
        EXPECT_TRUE(seen);
    }
}

// The pointer's place reads back at once after a warp, before the window system has seen the
// warp's motion: a pointer glide steps several times a frame and takes an old place for a
// move of the player's.
TEST_F(SdlWindow, AWarpedPointerReadsBackAtItsNewPlaceAtOnce)
{
    HWND w = OpenWindow(320, 200);
    ASSERT_NE(w, nullptr);
    MSG msg;
    POINT origin{0, 0};
    ASSERT_TRUE(win::ClientToScreen(w, origin));
    ASSERT_TRUE(win::SetCursorPos(origin.x + 20, origin.y + 30));
    for (int pump = 0; pump < 20; ++pump) {
        while (win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const POINT to : {POINT{120, 80}, POINT{200, 150}}) {
        ASSERT_TRUE(win::SetCursorPos(origin.x + to.x, origin.y + to.y));
        POINT read{};
        ASSERT_TRUE(win::GetCursorPos(read));
        EXPECT_EQ(read.x, origin.x + to.x);
        EXPECT_EQ(read.y, origin.y + to.y);
    }
}

}  // namespace
