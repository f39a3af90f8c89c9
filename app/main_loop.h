// The main loop: window messages are handled as they come and a frame runs whenever none is
// waiting; while the game is paused the loop sleeps in the message wait.
#pragma once

// Returns when WM_QUIT arrives or the message wait fails.
void RunMainLoop();
