/*
 * Offers the test stage a content made of a test for the stage value and a builder for it. The
 * builder turns the value into a node, which the core then advances frame by frame. The node adds
 * up frame time and plays an effect, or the whole set of pop-ups, whenever a period boundary is
 * passed. The node, the core's holds and the debug overlay share one object, and that object owns
 * the effect last handed back.
 */
#include "effects/catalogue/catalogue_stage.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "effects/catalogue/catalogue_table.h"
#include "effects/catalogue/play_effect.h"
#include "framework/core.h"
#include "framework/debug_overlay.h"
#include "framework/node_families.h"
#include "framework/test_stage.h"

namespace {

const D3DXVECTOR3 kStageCentre(0.0f, 0.0f, 0.0f);
const D3DXVECTOR3 kStageAhead(0.0f, 0.0f, 20.0f);

// The number a stage value names: effects:<n> with n an integer.
std::optional<std::int32_t> StageNumber(std::string_view value)
{
    // Past this check the value is at least as long as the prefix, so the next substr cannot
    // throw.
    if (value.substr(0, kCatalogueStagePrefix.size()) != kCatalogueStagePrefix) return std::nullopt;
    const std::string_view digits = value.substr(kCatalogueStagePrefix.size());
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole rest must be one number: "effects:", "effects:12x" and a value too big for 32 bits
    // are refused, while "effects:-5" passes. The range is left to CatalogueEntryFor, which
    // answers numbers outside 1..731 with the fallback.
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
        // Other entries read these parameters as plain numbers, such as a height or a flight time,
        // so integers go in through IntegerParam, the counterpart of ParamAsInteger.
        request.param1 = IntegerParam(popup.value);
        request.param2 = IntegerParam(popup.large ? 1 : 0);
        PlayEffect(request);
    }
}

enum class stage_mode_t { one_number, every_number, popups };

class catalogue_stage_t final : public rothmel::advancer::node_t {
public:
    catalogue_stage_t(stage_mode_t mode, std::int32_t number) : mode_(mode), number_(number) {}

    std::int32_t number() const { return number_; }

    void advance(rothmel::core::frame_t& frame) override
    {
        const double period = mode_ == stage_mode_t::popups         ? kPopupRepeatSeconds
                              : mode_ == stage_mode_t::every_number ? kAllEffectsStepSeconds
                                                                    : kCatalogueRepeatSeconds;
        const double before = elapsed_;
        elapsed_ += frame.delta;
        // Plays on the first frame, while before is still 0, and then when the count of whole
        // periods changes: with a period of 3, going from 2.9 to 3.1 plays. A frame spanning
        // several periods plays just once.
        if (std::floor(elapsed_ / period) == std::floor(before / period) && before > 0.0) return;
        if (mode_ == stage_mode_t::every_number) {
            // The first play keeps the starting number. Stepping before playing keeps number()
            // equal to the number on show; 730 gives 731, and 731 wraps to 1.
            if (before > 0.0) number_ = number_ % kCatalogueSize + 1;
            PlayNumber(number_);
            return;
        }
        if (mode_ == stage_mode_t::one_number) {
            PlayNumber(number_);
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
        // The old effect is destroyed before the new one is made. When PlayEffect returns null, as
        // entries that leave their effects to run alone do, held_ stays empty.
        held_.reset();
        EffectRequest request;
        request.number = number;
        request.position = kStageCentre;
        request.target = kStageCentre + kStageAhead;
        if (CEffect* effect = PlayEffect(request)) {
            // held_ becomes the owner, so the effect must outlast its own finish; if it were
            // deleted elsewhere, the next reset would delete it a second time.
            effect->Flags |= kTaskKeepAfterFinish;
            effect->RegisterTask(kRegisterSlot);
            held_.reset(effect);
        }
        DebugPrintf("TestStage: effect number %d", number);
    }

    stage_mode_t mode_;
    std::int32_t number_;
    std::unique_ptr<CEffect> held_;
    // Total time, never reset; 0 marks a stage that has not started.
    double elapsed_ = 0.0;
    bool popupsLogged_ = false;
};

std::shared_ptr<catalogue_stage_t> MakeStage(std::string_view value)
{
    // The fixed names come first because StageNumber finds no number in them, and they would
    // otherwise end up as number 0.
    if (value == kPopupStageValue) return std::make_shared<catalogue_stage_t>(stage_mode_t::popups, 0);
    if (value == kAllEffectsStageValue) return std::make_shared<catalogue_stage_t>(stage_mode_t::every_number, 1);
    return std::make_shared<catalogue_stage_t>(stage_mode_t::one_number, StageNumber(value).value_or(0));
}

}  // namespace

void InstallCatalogueStage()
{
    rothmel::test_stage::AddStageContent(
        {[](std::string_view value) {
             return value == kPopupStageValue || value == kAllEffectsStageValue || StageNumber(value).has_value();
         },
         [](std::string_view value, rothmel::core::core_t& core) {
             // The core drops its holds before its 3D layer clears the effect table, so a held
             // effect leaves the table with the stage, never under it.
             auto stage = MakeStage(value);
             core.advancers.add(stage);
             core.lifetime_holds.push_back(stage);
             if (value != kAllEffectsStageValue || !core.debug) return;
             // Held weakly so that the overlay line does not prolong the life of the stage and its
             // effect. Once the stage is gone, the line becomes empty.
             std::weak_ptr<catalogue_stage_t> weak = stage;
             core.lifetime_holds.push_back(core.debug->raw_push([weak](rothmel::basic_string_t<char16_t>& line) {
                 const auto shown = weak.lock();
                 const std::string text = shown ? "effect number " + std::to_string(shown->number()) : std::string();
                 // Widening char by char is enough here, as the text is plain ASCII.
                 line = rothmel::basic_string_t<char16_t>(std::u16string(text.begin(), text.end()).c_str());
             }));
         }});
}
