// An action's two tracks at rest over a headless presentation, with anchors that are all distinct:
// suborders queue onto them and the test starts the tracks when it wants them played.
#pragma once
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "battle/act/suborder.h"
#include "presentation/interface/interface_fixture.h"
#include "presentation/interface/waits.h"

namespace rothmel::battle::act::act_test {

class SuborderFixture : public Interface::interface_test::InterfaceFixture {
protected:
    void SetUp() override
    {
        InterfaceFixture::SetUp();
        clock_.anchor_200 = 0.2;
        clock_.motion_base = 0.3;
        clock_.anchor_400 = 0.4;
        clock_.anchor_800 = 0.8;
        clock_.anchor_1000 = 1.0;
        clock_.anchor_end = 1.2;
        clock_.latest = 1.5;
        fresh_tracks();
    }
    void TearDown() override
    {
        timelines_.reset();
        InterfaceFixture::TearDown();
    }

    void fresh_tracks()
    {
        timelines_ = std::make_unique<timelines_t>(
            timelines_t{timeline_t(*facade_, driver::make_dummy()), timeline_t(*facade_, driver::make_dummy())});
    }

    void start_tracks()
    {
        implement_->back->push(timelines_->action.base());
        implement_->back->push(timelines_->free.base());
    }

    // The seconds of the free track's only wait, after checking that it is the only one; NaN when
    // the free track holds no wait or several.
    double only_free_wait() const
    {
        const auto& waits = timelines_->free.base()->followers;
        EXPECT_EQ(waits.size(), 1u);
        const auto* wait = waits.size() == 1 ? dynamic_cast<const Interface::wait_time_t*>(waits.front().get()) : nullptr;
        return wait != nullptr ? wait->remaining : std::numeric_limits<double>::quiet_NaN();
    }

    motion_clock_t clock_;
    std::unique_ptr<timelines_t> timelines_;
};

}  // namespace rothmel::battle::act::act_test
