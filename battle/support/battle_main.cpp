#include "battle/support/battle_main.h"

#include "battle/support/after_action.h"
#include "battle/unit/turn_advance.h"

namespace rothmel::battle {

main_t::main_t(const pre_shared::self_t<main_t>& self, system_t& system, core::core_t* core,
               Interface::interface_t* presentation)
    : enable_pre_shared_from_this<main_t>(self), system(&system), core(core)
{
    if (presentation != nullptr)
        play = [presentation](const act::order_list_t& orders) { act::play_orders(presentation, orders); };
}

std::shared_ptr<main_t> make_battle_main(system_t& system, core::core_t* core, Interface::interface_t* presentation)
{
    std::shared_ptr<main_t> driver = make_pre_shared<main_t>(system, core, presentation);
    driver->hooks.advance_turn.set(unit::advance_turn);
    driver->hooks.count_turn.set(unit::count_turn);
    driver->hooks.player_action_turn.set(unit::use_turn);
    install_after_action(*driver);
    return driver;
}

std::uint8_t& command_taken_flag()
{
    static std::uint8_t taken = 0;
    return taken;
}

}  // namespace rothmel::battle
