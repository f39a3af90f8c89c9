// The story scene's Rig2D character: a character of the layer that carries the scene's placement,
// opacity and page state, and that the scene starts motions on and draws.
#pragma once
#include <string_view>

#include "framework/scene_model.h"
#include "rig2d/app/app_model.h"

namespace Rig2D::Facet::App {

class Rig2DClock;

class CR2DModel : public AppModel, public rothmel::scene_model_t {
public:
    void start_motion(std::u16string_view group, std::int32_t option) override;
    // Takes the scene's placement and opacity, then draws the character.
    void draw() override;
};

// Fills the scene layer's link to this layer; cleared again by ClearRig2DLink.
void InstallRig2DLink(Rig2DClock& clock);
void ClearRig2DLink();

}  // namespace Rig2D::Facet::App
