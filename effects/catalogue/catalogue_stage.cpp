#include "effects/catalogue/catalogue_stage.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "base/debug_log.h"
#include "effects/catalogue/play_effect.h"
#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/test_stage.h"

namespace {

const D3DXVECTOR3 kStageCentre(0.0f, 0.0f, 0.0f);
const D3DXVECTOR3 kStageAhead(0.0f, 0.0f, 20.0f);

// The number a stage value names: effects:<n> with n an integer.
std::optional<std::int32_t> StageNumber(std::string_view value)
{
    if (value.substr(0, kCatalogueStagePrefix.size()) != kCatalogueStagePrefix) return std::nullopt;
    const std::string_view digits = value.substr(kCatalogueStagePrefix.size());
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

struct stage_popup_t {
    std::int32_t number;
    std::int32_t value;
    bool large;
    D3DXVECTOR3 at;
};

// A number in each colour row stacked on the left; the critical number, MISS and LEVEL UP on
// the right.
const std::vector<stage_popup_t>& StagePopups()
{
    static const std::vector<stage_popup_t> popups = {
        {706, 1234, false, {-60.0f, 0.0f, 0.0f}},  {707, 56, false, {-60.0f, 30.0f, 0.0f}},
        {708, 789, false, {-60.0f, 60.0f, 0.0f}},  {709, 4321, false, {-60.0f, 90.0f, 0.0f}},
        {710, 90, false, {-60.0f, 120.0f, 0.0f}},  {706, 999, true, {60.0f, 0.0f, 0.0f}},
        {702, 0, false, {60.0f, 50.0f, 0.0f}},     {703, 0, false, {60.0f, 100.0f, 0.0f}},
    };
    return popups;
}

void PlayStagePopups()
{
    for (const stage_popup_t& popup : StagePopups()) {
        EffectRequest request;
        request.number = popup.number;
        request.position = popup.at;
        request.param1 = IntegerParam(popup.value);
        request.param2 = IntegerParam(popup.large ? 1 : 0);
        PlayEffect(request);
    }
}

class catalogue_stage_t final : public rothmel::advancer::node_t {
public:
    // A number to play, or none for the pop-ups.
    explicit catalogue_stage_t(std::optional<std::int32_t> number) : number_(number) {}

    void advance(rothmel::core::frame_t& frame) override
    {
        const double period = number_ ? kCatalogueRepeatSeconds : kPopupRepeatSeconds;
        const double before = elapsed_;
        elapsed_ += frame.delta;
        if (std::floor(elapsed_ / period) == std::floor(before / period) && before > 0.0) return;
        if (number_) {
            PlayNumber(*number_);
            return;
        }
        PlayStagePopups();
        if (!popupsLogged_) DebugPrintf("TestStage: effect popups shown");
        popupsLogged_ = true;
    }

private:
    // The effect handed back last time is let go, as a puppet lets go of its effect.
    void PlayNumber(std::int32_t number)
    {
        held_.reset();
        EffectRequest request;
        request.number = number;
        request.position = kStageCentre;
        request.target = kStageCentre + kStageAhead;
        if (CEffect* effect = PlayEffect(request)) {
            effect->Flags |= kTaskKeepAfterFinish;
            effect->RegisterTask(kRegisterSlot);
            held_.reset(effect);
        }
        DebugPrintf("TestStage: effect number %d", number);
    }

    std::optional<std::int32_t> number_;
    std::unique_ptr<CEffect> held_;
    double elapsed_ = 0.0;
    bool popupsLogged_ = false;
};

}  // namespace

void InstallCatalogueStage()
{
    rothmel::test_stage::AddStageContent(
        {[](std::string_view value) { return value == kPopupStageValue || StageNumber(value).has_value(); },
         [](std::string_view value, rothmel::core::core_t& core) {
             // The core drops its holds before its 3D layer clears the effect table, so a held
             // effect leaves the table with the stage, never under it.
             auto stage = std::make_shared<catalogue_stage_t>(StageNumber(value));
             core.advancers.add(stage);
             core.lifetime_holds.push_back(stage);
         }});
}
