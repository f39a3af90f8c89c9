// The story scene's Rig2D character: a character of the layer that carries the scene's placement,
// opacity and page state, and that the scene starts motions on and draws.
#pragma once
#include <string>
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

    bool lip_sync_on() const override { return lipSyncEnabled && MouthSync(); }
    void set_mouth_open(float value) override { SetMouthValue(value); }
    void set_lip_sync(bool on) override { lipSyncEnabled = on; }
    void set_speed(double value) override { speed = value; }
    std::string motion_memo(std::string_view group) override
    {
        const char* memo = MotionMemo(std::string(group).c_str());
        return memo != nullptr ? memo : "";
    }
    D3DXVECTOR2 look_point() const override { return lookPoint_; }
    void set_look_point(D3DXVECTOR2 point) override;
    void set_look_weight(float weight) override { dragWeight = weight; }
    D3DXVECTOR2 view_point(float x, float y) const override;
    // A motion the scene started plays over the character's own group.
    std::string current_motion() const override { return currentGroup != baseGroup ? currentGroup : std::string(); }
    void set_expression(std::string_view name) override;
    bool hit_area_contains(std::string_view area, float x, float y) override;
    void start_random_motion(std::string_view group) override;

private:
    D3DXVECTOR2 lookPoint_{0.0f, 0.0f};
};

// Fills the scene layer's link to this layer; cleared again by ClearRig2DLink.
void InstallRig2DLink(Rig2DClock& clock);
void ClearRig2DLink();

}  // namespace Rig2D::Facet::App
