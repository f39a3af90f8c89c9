// The story scene's process: one "Script" process per entered script level. Each frame its
// update lets the top script level take its next step, then steps the scene's animation pages and
// tests the scene's stillness for the save thumbnail; its draw paints the scene and refreshes a
// periodic capture.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/process.h"

class CScriptProcess : public CProcess
{
public:
    CScriptProcess();

    // May end this process: a script that returns pops its level, which releases the process.
    std::int32_t Update(double delta) override;
    std::int32_t Draw() override;
    std::int32_t OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // A label set makes the player's cancel on a waiting page raise the cancel input flag.
    std::string cancelLabel;
    std::int32_t cancelInput = 0;
};

// `_skip`: time moves on at once by the seconds: the scene's effects, the first process below the
// scene, the scene's layers and the sprites each take one step. During a restore nothing moves:
// the seconds join the time the fast-forward step runs its animations for. A non-finite time,
// which no animation could take as a step, does nothing at all.
void ScriptSkip(double seconds);

// Drawn over the scene after its message windows and faces (the operation guide); filled at
// start-up by the area that owns it, and not called while unset.
std::function<void()>& SceneOverlayDrawer();

// The topmost "Script" process; null when none runs.
CScriptProcess* TopSceneProcess();

// Ends the scene when the program shuts down: every running process is released once, top
// first (a process another owner still holds stays with that owner), and the scene state
// returns to its start values.
void ResetSceneLayer();
