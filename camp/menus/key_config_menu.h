// The key configuration: a device menu (keyboard or game pad, only when a pad was found at
// start-up), the command list of one device with the keys bound to each command and a reset
// row, and the reception node that waits for the next key or pad button and binds it (or clears
// the command's binding). Every change is saved to the key file at once.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "camp/menu_node.h"

namespace rothmel::camp {

inline constexpr std::int32_t kKeyboardDevice = 1;
inline constexpr std::int32_t kPadDevice = 2;
inline constexpr std::int32_t kResetRow = static_cast<std::int32_t>(0x80000000u);

// The device menu when a pad was found, else the keyboard's command list; empty when it cannot
// be made.
std::shared_ptr<menu_node_t> open_key_configuration(menu_node_t& parent);

class key_config_menu_t final : public menu_node_t {
public:
    key_config_menu_t(const pre_shared::self_t<key_config_menu_t>& self, system_t& system, const lineage_t& lineage);

    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::shared_ptr<void> balloon_token;
    D3DXVECTOR2 position;
};

class kc_targets_menu_t final : public menu_node_t {
public:
    kc_targets_menu_t(const pre_shared::self_t<kc_targets_menu_t>& self, system_t& system, const lineage_t& lineage,
                      std::int32_t device);

    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;

    std::shared_ptr<void> balloon_token;
    std::int32_t device;
    D3DXVECTOR2 position;

private:
    void reset();
    void reset_answered(bool yes);
};

class kc_reception_node_t final : public menu_node_t {
public:
    kc_reception_node_t(const pre_shared::self_t<kc_reception_node_t>& self, system_t& system, const lineage_t& lineage,
                        std::int32_t device, std::int32_t command);
    ~kc_reception_node_t() override;

    void open() override;
    void on_decide(const any::CAny& value, core::frame_t& frame) override;
    void on_cursor(const any::CAny* value, holders_t& holders) override;
    void on_suicide(bool forced) override;
    // Every input pass while the node waits: the next key or pad button is bound.
    void take_input(core::frame_t& frame);

    std::shared_ptr<void> balloon_token;
    std::int32_t device;
    std::int32_t command;
    std::shared_ptr<void> command_description;
    bool showing_command = true;
    bool ready = false;
    // Keys and buttons held when the node opened; Backspace, Space and pad buttons 1 and 2 bind
    // only after they were let go once.
    std::array<bool, 256> key_held;
    std::array<bool, 32> button_held;

private:
    void finish(core::frame_t& frame);
    bool take_key(std::int32_t key, core::frame_t& frame);
    bool take_button(std::int32_t button, core::frame_t& frame);
    void stop_listening();

    std::shared_ptr<inputter::node_t> listener_;
};

}  // namespace rothmel::camp
