// The effect showcases of the test stage: a stage value such as "effects:elements" plays each
// show of a list in turn at the ring's centre, logging "effect showcase <name>" as it starts;
// "<value>:<name>" repeats one show. Effects handed back unregistered are owned by the showcase.
#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "effects/framework/effect_task.h"

// Effects handed back unregistered: the stage advances them itself, as their owner, and drops
// them when they end.
class owned_effects_t {
public:
    void adopt(CEffect* task) { tasks_.emplace_back(task); }
    // As the task table would: a start delay is waited out and the first update sees no time.
    void advance(double dt);

private:
    std::vector<std::unique_ptr<CEffect>> tasks_;
};

// Holds a lasting effect for a show, then deletes it, so that it is taken down before the next
// show. Adopted by the showcase like an effect of its own.
class lasting_show_t final : public CEffect {
public:
    explicit lasting_show_t(CEffect* task, double seconds = 3.0)
        : CEffect(16, kUpdateOrdinary, 1, 0.0, kRegisterNone), task_(task), seconds_(seconds)
    {
    }
    ~lasting_show_t() override { delete task_; }
    bool Update(double) override { return Elapsed < seconds_; }

private:
    CEffect* task_;
    double seconds_;
};

struct effect_show_t {
    const char* name;
    std::function<void(owned_effects_t&)> start;
};

inline constexpr double kLongestTestShowSeconds = 60.0;

// The end-to-end runs' pace (ROTHMEL_TEST_SHOW_SECONDS: above 0 up to 60 seconds) instead of a
// showcase's own, so a long showcase need not run for minutes; anything else keeps the own pace.
double TestShowSeconds(double own);

using effect_show_list_t = const std::vector<effect_show_t>& (*)();

// Adds a showcase to the test stage's contents, before the first frame: a new show every
// showSeconds, or the named one every repeatSeconds.
void InstallEffectShowcase(std::string_view stageValue, effect_show_list_t shows, double showSeconds,
                           double repeatSeconds);
