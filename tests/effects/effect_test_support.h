// What the effect tests share: a task that records what the table gives it, and a fixture that
// starts every test with an empty task table, the full update mask and no sound device.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "effects/framework/effect_task.h"
#include "framework/scene_links.h"

namespace rothmel::test {

class probe_task_t : public CEffect {
public:
    probe_task_t(std::int32_t layer, std::uint32_t updateMask, double elapsed, std::int32_t mode,
                 std::vector<std::int32_t>* drawn = nullptr)
        : CEffect(layer, updateMask, 1, elapsed, mode), drawn_(drawn)
    {
    }
    bool Update(double dt) override
    {
        steps.push_back(dt);
        return alive;
    }
    bool Draw() override
    {
        if (drawn_ != nullptr) drawn_->push_back(Layer);
        return true;
    }

    std::vector<double> steps;
    bool alive = true;

private:
    std::vector<std::int32_t>* drawn_;
};

class effect_table_test : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        ::ClearTasks();
        effectUpdateMask = -1;
        ActorEffectFlag = false;
    }
};

}  // namespace rothmel::test
