// A battle on two rooms with its driver in control, the typed keys and the Applications key set
// by the test, for the developers' typed words.
#pragma once
#include <cstring>
#include <memory>

#include "app/window_procedure.h"
#include "battle/debug/debug_words.h"
#include "battle/support/battle_main.h"
#include "battle/unit_fixture.h"
#include "input/input_devices.h"

namespace rothmel::battle::test {

inline constexpr std::uint8_t kAppsKey = 0x5D;

class DebugWords : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        lay_two_rooms();
        driver_ = make_battle_main(system_, nullptr, nullptr);
        driver_->in_control = true;
        diApplication = &devices_;
        battle_save_override() = false;
    }
    void TearDown() override
    {
        diApplication = nullptr;
        MatchTypedKeyword(nullptr);
        battle_save_override() = false;
        unit_fixture::TearDown();
    }
    bool step_with(const char* typed, bool apps_held)
    {
        MatchTypedKeyword(nullptr);
        std::strcpy(typedKeys, typed);
        devices_.keys[kAppsKey] = apps_held ? 0x80 : 0;
        in_.available = true;
        return debug_step(*driver_, in_);
    }

    DIApplication devices_;
    std::shared_ptr<main_t> driver_;
    driver_input_t in_;
};

}  // namespace rothmel::battle::test
