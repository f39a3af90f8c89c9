// A fake input owner whose keyboard, pointer and pad states the tests set frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "input/input_devices.h"

namespace rothmel::battle::test {

class KeyDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { diApplication = devices_.get(); }
    void TearDown() override { diApplication = nullptr; }

    // Keys (virtual-key codes) and 0-based pad buttons down in the previous and in this frame.
    void keys(std::initializer_list<std::uint32_t> before, std::initializer_list<std::uint32_t> now)
    {
        std::fill(std::begin(devices_->prev_keys), std::end(devices_->prev_keys), 0);
        std::fill(std::begin(devices_->keys), std::end(devices_->keys), 0);
        for (const std::uint32_t k : before)
            devices_->prev_keys[k] = 0x80;
        for (const std::uint32_t k : now)
            devices_->keys[k] = 0x80;
    }
    void pad(std::initializer_list<std::int32_t> before, std::initializer_list<std::int32_t> now)
    {
        ClearPadState(devices_->prev_pad);
        ClearPadState(devices_->pad);
        for (const std::int32_t b : before)
            devices_->prev_pad.state.rgbButtons[b] = 0x80;
        for (const std::int32_t b : now)
            devices_->pad.state.rgbButtons[b] = 0x80;
    }
    void pointer(std::initializer_list<std::size_t> before, std::initializer_list<std::size_t> now)
    {
        devices_->prev_mouse = {};
        devices_->mouse = {};
        for (const std::size_t b : before)
            devices_->prev_mouse.buttons[b] = 0x80;
        for (const std::size_t b : now)
            devices_->mouse.buttons[b] = 0x80;
    }

    std::unique_ptr<DIApplication> devices_ = std::make_unique<DIApplication>();
};

}  // namespace rothmel::battle::test
