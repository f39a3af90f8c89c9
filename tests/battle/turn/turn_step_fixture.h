// Test support for the turn step: the unit fixture's battle with a small passive table, the
// NPCs' acts scripted per unit and recorded as they are asked, and a step run with or without a
// player's command.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "battle/act/order.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/logic/turn/turn_start.h"
#include "battle/logic/turn/turn_step.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit_fixture.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kFast = 0x24000060;      // kind 27 at 0: a fast unit
inline constexpr std::int32_t kSlow = 0x24000061;      // kind 27 at 2: a slow unit
inline constexpr std::int32_t kConfused = 0x24000062;  // kind 26
inline constexpr std::int32_t kVeering = 0x24000063;   // kind 43
inline constexpr std::int32_t kAnswering = 0x24000064; // kind 127: the skill below, the unit a target
inline constexpr std::int32_t kAnsweredSkill = 0x22000040;
inline constexpr std::int32_t kActorTargeted = 0x04;

// One NPC act as the turn step asked for it.
struct asked_act_t {
    serial_t unit = 0;
    std::int32_t phase_kind = 0;
    std::int32_t use_mode = 0;
    bool no_follow_up = false;
    friend bool operator==(const asked_act_t&, const asked_act_t&) = default;
};

class turn_step_fixture : public unit_fixture {
protected:
    void SetUp() override
    {
        unit_fixture::SetUp();
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kFast, 27, 0),
                                       passive_row(kSlow, 27, 2),
                                       passive_row(kConfused, 26, 0),
                                       passive_row(kVeering, 43, 0),
                                       answering_row(),
                                   }));
        logic::turn_step_hooks().npc_act.set([this](act::order_list_t&, std::shared_ptr<act::action_t>&,
                                                    unit::unit_t& unit, std::int32_t use_mode, unit::unit_t&,
                                                    std::int32_t phase_kind, bool, bool, bool no_follow_up) {
            asked.push_back({unit.serial, phase_kind, use_mode, no_follow_up});
            const auto script = scripts.find(unit.serial);
            return script != scripts.end() ? script->second(asked.size()) : 0;
        });
    }
    void TearDown() override
    {
        logic::turn_step_hooks() = logic::turn_step_hooks_t{};
        unit_fixture::TearDown();
    }

    static info::passiveinf_t answering_row()
    {
        info::passiveinf_t row = passive_row(kAnswering, 127, kActorTargeted, kAnsweredSkill);
        return row;
    }

    // A companion of the chain with HP to act on (a new companion's stored HP is 0).
    std::shared_ptr<unit::valet_unit_t> make_companion(std::int32_t race, stratum::horizontal_t position,
                                                       std::uint32_t chain_position)
    {
        std::shared_ptr<unit::valet_unit_t> valet = make_valet(race, position, chain_position);
        valet->valet_set_hp(60.0);
        return valet;
    }
    std::shared_ptr<unit::player_unit_t> make_living_player(stratum::horizontal_t position)
    {
        std::shared_ptr<unit::player_unit_t> player = make_player(position);
        player->player_set_hp(150.0);
        return player;
    }

    // The acts asked of one unit, as (phase kind) in order.
    std::vector<std::int32_t> kinds_asked_of(const unit::unit_t& unit) const
    {
        std::vector<std::int32_t> kinds;
        for (const asked_act_t& act : asked)
            if (act.unit == unit.serial)
                kinds.push_back(act.phase_kind);
        return kinds;
    }

    // A round's start and one step with the command.
    act::order_list_t step(const logic::player_action_t& command = {}, bool new_round = true)
    {
        act::order_list_t orders;
        if (new_round)
            logic::begin_round(orders, system_);
        return logic::advance_turn(*player_, command, false, false);
    }

    // Answers the same for every act.
    static std::function<std::int32_t(std::size_t)> always(std::int32_t result)
    {
        return [result](std::size_t) { return result; };
    }

    std::shared_ptr<unit::player_unit_t> player_;
    std::map<serial_t, std::function<std::int32_t(std::size_t)>> scripts;
    std::vector<asked_act_t> asked;
};

inline std::size_t count_turn_ends(const act::order_list_t& orders)
{
    std::size_t ends = 0;
    for (const auto& order : orders)
        ends += dynamic_cast<const act::turnend_t*>(order.get()) != nullptr ? 1 : 0;
    return ends;
}

}  // namespace rothmel::battle::test
