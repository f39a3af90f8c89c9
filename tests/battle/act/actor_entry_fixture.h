// Units of the battle over a headless presentation, with the battle system's actor entry played by
// a hook that notes where the unit stood and queues a call that notes when the entry ran. Orders
// that add actors are made with the goblin at (4, 7) facing 3; the goblin then moves to (6, 6)
// facing 5.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "battle/act/add_unit_actor.h"
#include "battle/unit_fixture.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/layer3d.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"

namespace rothmel::battle::test {

struct actor_entry_seen_t {
    int calls = 0;
    stratum::horizontal_t position{-1, -1};
    std::int32_t dir = -1;
    double ran_at = -1.0;  // the fixture's clock when the entry's queued call ran
};

class actor_entry_fixture : public unit_fixture {
protected:
    static constexpr double kFrame = 0.1;

    void SetUp() override
    {
        unit_fixture::SetUp();
        core_ = make_pre_shared<core::core_t>(&layer_);
        implement_ = Interface::make_implement(*core_, &layer_, Interface::floor_extent_t{10, 10});
        facade_ = std::make_unique<Interface::interface_t>(implement_);
        act::actor_entry_command.set([this](Interface::interface_t& facade, const act::start_t& start,
                                            unit::unit_t& battle_unit) {
            ++seen_.calls;
            seen_.position = battle_unit.position();
            seen_.dir = battle_unit.dir;
            if (entry_throws_)
                throw std::runtime_error("no actor for the unit");
            start->push(facade.call([this] { seen_.ran_at = elapsed_; }));
            return start;
        });
    }
    void TearDown() override
    {
        act::actor_entry_command.set(nullptr);
        facade_.reset();
        implement_.reset();
        core_.reset();
        unit_fixture::TearDown();
    }

    template <class Make>
    auto made_before_a_move(Make make)
    {
        goblin_ = make_enemy(kGoblin, 1, 0x0100, {4, 7});
        goblin_->dir = 3;
        auto made = make(goblin_);
        goblin_->move_to({6, 6});
        goblin_->dir = 5;
        return made;
    }

    // The entry saw the goblin where it stood when the order was made; it stands where it went.
    void expect_built_at_the_captured_place() const
    {
        EXPECT_EQ(seen_.position.x, 4);
        EXPECT_EQ(seen_.position.z, 7);
        EXPECT_EQ(seen_.dir, 3);
        EXPECT_EQ(goblin_->position().x, 6);
        EXPECT_EQ(goblin_->position().z, 6);
        EXPECT_EQ(goblin_->dir, 5);
    }

    // Steps frames of kFrame until the clock reaches the seconds, calling after() after each.
    template <class After>
    void run_until(double seconds, After after)
    {
        for (; elapsed_ < seconds - 1e-9; elapsed_ += kFrame) {
            core::frame_t record;
            record.running = record.advancing = true;
            record.delta = record.elapsed = kFrame;
            core_->advancers.advance_all(record);
            for (int pass = 0; pass < 16 && core_->repeat_step; ++pass) {
                core_->repeat_step = false;
                record.delta = 0.0;
                core_->advancers.advance_all(record);
            }
            after();
        }
    }

    core::has_3d_t layer_;
    std::shared_ptr<core::core_t> core_;
    std::shared_ptr<Interface::implement_t> implement_;
    std::unique_ptr<Interface::interface_t> facade_;
    std::shared_ptr<unit::enemy_unit_t> goblin_;
    actor_entry_seen_t seen_;
    bool entry_throws_ = false;
    double elapsed_ = 0.0;
};

}  // namespace rothmel::battle::test
