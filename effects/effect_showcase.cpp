/*
 * Plays a list of effect shows on the test stage at a fixed pace. The installer registers a
 * predicate and a decorator that share one configuration; the decorator creates the showcase node,
 * which starts a show when its clock enters a new period. Effects that a show hands over live in
 * the node's own list, which is advanced before a new show can start.
 */
#include "effects/effect_showcase.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "base/debug_log.h"
#include "framework/core.h"
#include "framework/node_families.h"
#include "framework/scene_links.h"
#include "framework/test_stage.h"

void owned_effects_t::advance(double dt)
{
    // With the bit cleared the step is zero but Update is still called, so the effects' clocks
    // stand still and nothing is dropped for being masked.
    const bool masked = (static_cast<std::uint32_t>(rothmel::effectUpdateMask) & kUpdateOrdinary) == 0;
    for (auto& task : tasks_) {
        double step = masked ? 0.0 : dt;
        double base = task->Elapsed;
        // A negative Elapsed is a start delay. From -0.25 a step of 0.4 reaches 0.15, but the step
        // of an effect not yet started is then zeroed, so its first update sees Elapsed 0 and the
        // excess is lost.
        if (base < 0.0) {
            task->Elapsed += step;
            if (task->Elapsed < 0.0) continue;
            step = task->Elapsed;
            base = 0.0;
        }
        if (!task->Started()) step = 0.0;
        task->Elapsed = base + step;
        if (task->Update(step))
            task->Flags |= kTaskStarted;
        else
            task.reset();
    }
    // Ended effects leave null slots during the loop and are removed here, because erasing inside
    // it would upset the iteration.
    std::erase(tasks_, nullptr);
}

double TestShowSeconds(double own)
{
    const char* text = std::getenv("ROTHMEL_TEST_SHOW_SECONDS");
    if (text == nullptr || *text == '\0') return own;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // Trailing text, as in "5s", fails the first test. The range is written as a negated condition
    // so that NaN, which compares false, is refused too.
    if (*end != '\0' || !(seconds > 0.0 && seconds <= kLongestTestShowSeconds)) {
        DebugPrintf("TestStage: ROTHMEL_TEST_SHOW_SECONDS \"%s\" is not a number of seconds above 0 up to 60", text);
        return own;
    }
    return seconds;
}

namespace {

struct showcase_config_t {
    std::string value;
    effect_show_list_t shows;
    double showSeconds;
    double repeatSeconds;
};

class effect_showcase_t final : public rothmel::advancer::node_t {
public:
    // Every show in turn, or one show again and again.
    effect_showcase_t(std::shared_ptr<const showcase_config_t> config, const effect_show_t* only)
        : config_(std::move(config)), only_(only),
          period_(TestShowSeconds(only != nullptr ? config_->repeatSeconds : config_->showSeconds))
    {
    }

    void advance(rothmel::core::frame_t& frame) override
    {
        owned_.advance(frame.delta);
        const double before = elapsed_;
        elapsed_ += frame.delta;
        // The first frame has before at 0 and starts a show at once. Later, with a period of 3,
        // going from 2.9 to 3.1 moves the floor from 0 to 1. A frame that spans several periods
        // still starts one show.
        if (std::floor(elapsed_ / period_) == std::floor(before / period_) && before > 0.0) return;
        const auto& shows = config_->shows();
        const effect_show_t& show = only_ != nullptr ? *only_ : shows[next_++ % shows.size()];
        DebugPrintf("TestStage: effect showcase %s", show.name);
        show.start(owned_);
    }

private:
    std::shared_ptr<const showcase_config_t> config_;
    // Points into the vector that shows() returns, so that vector must outlive the node and keep
    // its elements in place. Null means the whole list in turn.
    const effect_show_t* only_;
    double period_;
    owned_effects_t owned_;
    double elapsed_ = 0.0;
    std::size_t next_ = 0;
};

// The show a stage value names: null for the whole showcase; false when the value is not ours.
bool FindShow(const showcase_config_t& config, std::string_view value, const effect_show_t*& show)
{
    const std::string_view base = config.value;
    show = nullptr;
    if (value == base) return true;
    // At least one character must follow the colon: for the base "a:b", "a:b:c" names c, while
    // "a:b:" and "a:bc" are refused.
    if (value.size() <= base.size() + 1 || value.substr(0, base.size()) != base || value[base.size()] != ':') return false;
    const std::string_view name = value.substr(base.size() + 1);
    for (const effect_show_t& candidate : config.shows())
        if (name == candidate.name) show = &candidate;
    return show != nullptr;
}

}  // namespace

void InstallEffectShowcase(std::string_view stageValue, effect_show_list_t shows, double showSeconds,
                           double repeatSeconds)
{
    auto config = std::make_shared<const showcase_config_t>(
        showcase_config_t{std::string(stageValue), shows, showSeconds, repeatSeconds});
    rothmel::test_stage::AddStageContent(
        {[config](std::string_view value) {
             const effect_show_t* show = nullptr;
             return FindShow(*config, value, show);
         },
         [config](std::string_view value, rothmel::core::core_t& core) {
             const effect_show_t* only = nullptr;
             if (!FindShow(*config, value, only)) return;
             auto showcase = std::make_shared<effect_showcase_t>(config, only);
             core.advancers.add(showcase);
             core.lifetime_holds.push_back(showcase);
         }});
}
