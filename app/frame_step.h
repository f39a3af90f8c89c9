// One frame of the game: measure the frame time, advance everything that runs on time, draw the
// top process and the screen-wide layers above it, the overlay and the cursor, and present.
#pragma once
#include <cstdint>
#include <functional>

// Frame-control state (main thread).
extern double lastFrameTime;            // clock seconds at the previous frame; 0 before the first
extern std::int32_t clockHoldFrames;    // live frames that pass no time
extern std::int32_t timeFrozen;         // processes get delta 0
extern std::int32_t dialogBoxMode;      // a system dialog is open over the game
extern std::int32_t singleStepRequest;  // the next frame runs 1/30 s, then freezes
extern std::int32_t screenChangeRequest;  // -1 / +1 after a failed switch to windowed / full screen
extern std::int32_t skipDraw;           // end the next frame after the update, present nothing
extern std::int32_t redrawRequest;      // run a second frame at once
extern double fpsWindowStart;
extern std::int32_t fpsFrames;
extern std::int32_t fpsLastFrames;
extern double fpsLastSeconds;

inline constexpr double minFrameSeconds = 1.0 / 990.0;
inline constexpr double maxFrameSeconds = 1.0 / 15.0;
inline constexpr double singleStepSeconds = 1.0 / 30.0;

void RenderFrame(bool live);
void RenderFrameTwice(bool live);

// The top-level draw list: entries in priority order, drawn after the widgets every frame.
struct toplevel_draw_entry_t {
    std::int32_t priority = 0;
    void* argument = nullptr;
    void (*draw)(void* argument) = nullptr;
};
// Inserts after the entries of lower or equal priority.
void RegisterToplevelDraw(std::int32_t priority, void* argument, void (*draw)(void*));
// Clears the entry of that object and drawer; the next frame that walks the list frees it.
bool UnregisterToplevelDraw(void* argument, void (*draw)(void*));
std::size_t ToplevelDrawCount();

// The frame's time source and pause (the clock and Sleep; tests replace them).
void SetFrameClock(std::function<double()> now, std::function<void()> sleepOneMillisecond);
