// The main loop: window messages are handled as they come and a frame runs whenever none is
// waiting; while the game is paused the loop sleeps in the message wait.
#pragma once

// Returns when WM_QUIT arrives or the message wait fails.
void RunMainLoop();

// Counts a live frame that was presented. End-to-end tests end a run after a number of them
// (environment variable ROTHMEL_TEST_QUIT_AFTER_FRAMES): the window is then closed as the
// player would close it.
void CountPresentedFrame();
