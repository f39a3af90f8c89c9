// What the stands and the Rig2D characters read of the player each frame: the cursor in client
// coordinates, a click of the left button, whether anything is held, and whether the scene's
// reactions wait for a menu, the input block or the backlog.
#pragma once

struct StagePointer {
    float x = 0.0f;
    float y = 0.0f;
    bool clicked = false;  // the left button went down this frame
    bool busy = false;     // some key, mouse button or pad button is held, or the mouse moved
    bool inside = false;   // the cursor lies in the visual area
};

StagePointer ReadStagePointer();
bool StageReactionsPaused();
