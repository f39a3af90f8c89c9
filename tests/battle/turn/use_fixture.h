// Test support for whole uses: the targeting floor with the hero, a companion and two goblins, a
// btPassive table with the rows the uses read (counters, responses, blindness, free TP), btConfig
// with the TP limits, and one call that runs a skill through the execution at preset targets.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/actions/attack_fixture.h"
#include "battle/actions/skill_use_harness.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/logic/turn/use_costs.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kHalfCounter = 0x24000090;    // kind 90, chance 0.75
inline constexpr std::int32_t kOtherHalfCounter = 0x24000093;  // the same again
inline constexpr std::int32_t kResponding = 0x24000091;     // kind 140: kResponseSkill at any side, chance 1
inline constexpr std::int32_t kFreeTp = 0x24000092;         // kind 68
inline constexpr std::int32_t kResponseSkill = 0x22000190;  // byte 0x54 bit 0x20: aimed at the user
inline constexpr std::int32_t kStrike = 0x22000191;         // an attack of 80 that always hits

class use_fixture : public skill_use_harness {
protected:
    void SetUp() override
    {
        skill_use_harness::SetUp();
        std::vector<info::passiveinf_t> rows{
            passive_row(kBlinding, 29, 0),
            passive_row(kHalfCounter, 90, 0, 0, 0.75f),
            passive_row(kOtherHalfCounter, 90, 0, 0, 0.75f),
            response_row(),
            passive_row(kFreeTp, 68, 0),
            passive_row(kAttackOverride, 94, kOverrideSkill),
        };
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        folder_.write("btPassive", rothmel::test::fld1_of(rows));
        tables::btPassive.invalidate();
        use_config({{3, 100}, {4, 100}});
        strike_row = attack_row({.f0 = 0x91, .hit = 100, .addend = 80.0f});
        strike_row.id = kStrike;
    }

    static info::passiveinf_t response_row()
    {
        info::passiveinf_t row = passive_row(kResponding, 140, kResponseSkill, 0, 1.0f, 1.0f);
        fields::write_at<float>(row, 0x28, 1.0f);
        return row;
    }

    static info::skillinf_t response_skill()
    {
        info::skillinf_t row = effect_row(kResponseSkill, 3);
        fields::write_at<std::uint8_t>(row, 0x54, 0x20);
        return row;
    }

    // The skill used by the unit at the preset targets (none: the use is fixed and aims at
    // nothing), announced and charged as a single execution.
    std::int32_t use_at(const info::skillinf_t& row, unit::unit_t& user, const logic::unit_list_t& targets,
                        act::order_list_t& orders, std::shared_ptr<act::action_t>& order,
                        const logic::use_quirks_t* quirks = nullptr, std::int32_t commit = 1)
    {
        unit::skill_use_t use(&row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        std::uint8_t flags = logic::kUseAnnounce | logic::kUseCharged;
        return logic::execute_skill(orders, order, user, false, use, quirks, commit, 0, nullptr, &flags, nullptr,
                                    &targets, nullptr, 0, 0, {});
    }

    // The hero's strike at the goblin with the response byte set, so that a boss may answer it.
    void strike_goblin_for_an_answer()
    {
        unit::skill_use_t use(&strike_row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
        use.spare_byte = 1;
        std::uint8_t flags = logic::kUseAnnounce | logic::kUseCharged;
        const logic::unit_list_t targets{goblin};
        act::order_list_t orders;
        std::shared_ptr<act::action_t> order;
        logic::execute_skill(orders, order, *hero, false, use, nullptr, 1, 0, nullptr, &flags, nullptr, &targets,
                             nullptr, 0, 0, {});
    }

    info::skillinf_t strike_row{};
};

}  // namespace rothmel::battle::test
