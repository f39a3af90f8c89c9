#include "effects/marker_stage.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "base/debug_log.h"
#include "effects/classes/field_markers.h"
#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/test_stage.h"

namespace {

constexpr float kMarkerRingRadius = 90.0f;
constexpr float kMarkerSway = 12.0f;
constexpr double kMarkerSwayRadiansPerSecond = 0.8;

// A marker as a field object holds it: registered, kept after a finish, deleted with its owner.
struct stage_marker_t {
    std::unique_ptr<CEffect> effect;
    D3DXVECTOR3 home;
    float size;
};

class marker_stage_t final : public rothmel::advancer::node_t {
public:
    marker_stage_t()
    {
        Place("CCircleTrap", new efEffect::CCircleTrap(Home(0), 25.0f), 25.0f);
        Place("CTwinkle", NewTwinkle(Home(1), 20.0f), 20.0f);
        Place("CSmokeTest", NewSmokeTest(Home(2), 5.0f), 5.0f);
        Place("CEncount", new efEffect::CEncount(Home(3), 20.0f), 20.0f);
        Place("CMagicBarrier", new efEffect::CMagicBarrier(Home(4), 18.0f), 18.0f);
    }

    // Sways each marker about its place and breathes its size, as a walking object would move
    // and grow its marker; switches them by the cycle.
    void advance(rothmel::core::frame_t& frame) override
    {
        elapsed_ += frame.delta;
        const double phase = kMarkerSwayRadiansPerSecond * elapsed_;
        for (std::size_t i = 0; i < markers_.size(); ++i) {
            stage_marker_t& marker = markers_[i];
            const auto turn = static_cast<float>(phase + 1.2566371 * static_cast<double>(i));
            const D3DXVECTOR3 sway(kMarkerSway * std::cos(turn), 0.0f, kMarkerSway * std::sin(turn));
            marker.effect->SetPosition(marker.home + sway);
            marker.effect->SetParam(marker.size * (1.0f + 0.15f * std::sin(turn)));
        }
        const bool on = std::fmod(elapsed_, kMarkerCycleSeconds) < kMarkerOnSeconds;
        if (on == on_) return;
        on_ = on;
        for (stage_marker_t& marker : markers_) marker.effect->SetActive(on ? 255 : 0);
        DebugPrintf("TestStage: effect markers %s", on ? "on" : "off");
    }

private:
    static D3DXVECTOR3 Home(int index)
    {
        const float angle = 1.2566371f * static_cast<float>(index);
        return {kMarkerRingRadius * std::cos(angle), 0.0f, kMarkerRingRadius * std::sin(angle)};
    }

    void Place(const char* name, CEffect* effect, float size)
    {
        effect->Flags |= kTaskKeepAfterFinish;
        effect->RegisterTask(kRegisterSlot);
        DebugPrintf("TestStage: effect marker %s", name);
        const D3DXVECTOR3 home = Home(static_cast<int>(markers_.size()));
        markers_.push_back({std::unique_ptr<CEffect>(effect), home, size});
    }

    std::vector<stage_marker_t> markers_;
    double elapsed_ = 0.0;
    bool on_ = true;
};

}  // namespace

void InstallMarkerStage()
{
    rothmel::test_stage::AddStageContent(
        {[](std::string_view value) { return value == kMarkerStageValue; },
         [](std::string_view, rothmel::core::core_t& core) {
             // The core drops its holds before its 3D layer clears the effect table, so the
             // markers leave the table with the stage, never under it.
             auto stage = std::make_shared<marker_stage_t>();
             core.advancers.add(stage);
             core.lifetime_holds.push_back(stage);
         }});
}
