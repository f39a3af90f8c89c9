// The title screen's process "Title": it draws the items, follows the mouse, keys and pad,
// plays the cursor sounds and, when the player decides an item, calls its script label.
#pragma once
#include <cstdint>
#include <utility>

#include "app/process.h"

class CTitleProcess : public CProcess {
public:
    CTitleProcess();
    ~CTitleProcess() override;
    std::int32_t Update(double delta) override;
    std::int32_t Draw() override;
    std::int32_t OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The running title process, or null.
CTitleProcess* CurrentTitleProcess();
void SetCurrentTitleProcess(CTitleProcess* process);
// While set, the title takes no key or button; cleared once all are released.
extern std::uint8_t titleInputHold;

// Ends the running title and makes a fresh, empty item list.
void InitTitle();
// Turns this frame's pad, mouse buttons and keys into window messages; the time step of the
// frame (ten times the frame time while fast-forwarding).
double TranslateTitleInput(double delta);
// (horizontal, vertical) steps of -1, 0 or +1 from the pad's stick, repeating while held.
std::pair<int, int> ReadPadDirections(double step);
// The item's label is called: the script level it enters starts a scene over the title.
bool CallTitleItemLabel(std::int32_t index);
// The title keyword opens every gallery entry until the flags are loaded again.
inline constexpr const char* kTitleKeyword = "zephwick";
