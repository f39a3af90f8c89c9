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

struct effect_show_t {
    const char* name;
    std::function<void(owned_effects_t&)> start;
};

using effect_show_list_t = const std::vector<effect_show_t>& (*)();

// Adds a showcase to the test stage's contents, before the first frame: a new show every
// showSeconds, or the named one every repeatSeconds.
void InstallEffectShowcase(std::string_view stageValue, effect_show_list_t shows, double showSeconds,
                           double repeatSeconds);
