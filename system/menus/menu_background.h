// The picture behind the system menus: the screen as it was when they opened, copied at half
// size with linear filtering and drawn five times, slightly shifted, at low opacity over black,
// which gives a dark, blurred picture of the game.
#pragma once
#include <memory>

class D3DTexture;

namespace rothmel::sysmenu {

class menu_background_t {
public:
    // Copies the back buffer; on failure there is no background (the menus draw over black).
    bool Capture();
    // Clears the target to opaque black and draws the background over it.
    void Draw() const;
    bool empty() const { return !texture_; }

private:
    std::shared_ptr<D3DTexture> texture_;
    float width_ = 0;   // the screen the copy covers
    float height_ = 0;
};

// The shift of the outer draws: 1.5 x 1.25 x the UI scale, whole pixels.
int BlurOffset(double uiScale);

}  // namespace rothmel::sysmenu
