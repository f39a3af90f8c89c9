// Test support for the vital, level and oust actions and the AI's target tests: the skill-use
// harness with a hero whose record collects reaction events, conditions that move (or not) from
// one unit to another, and rows of kinds 3, 8, 23 and 26 built byte by byte.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "battle/actions/skill_use_harness.h"
#include "zentlib/data/battle_params.h"
#include "zentlib/data/tagged_writer.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kTakenCondition = 0x24000080;    // moves to any user
inline constexpr std::int32_t kBondCondition = 0x24000081;     // moves, but not to a companion
inline constexpr std::int32_t kStuckCondition = 0x24000082;    // never moves
inline constexpr std::uint32_t kBossSides = 0x0200;

inline info::conditioninf_t movable_condition(std::int32_t id, std::uint8_t flags50)
{
    auto row = rothmel::test::blank<info::conditioninf_t>();
    row.id = id;
    fields::write_at<std::uint8_t>(row, 50, flags50);
    return row;
}

// Kind 3: the vital to change, the stat the amount comes from, scale, addend and factor.
inline info::skillinf_t repair_row(std::int32_t id, std::int32_t vital, std::int32_t source, float addend,
                                   float scale = 0.0f)
{
    info::skillinf_t row = effect_row(id, 3);
    fields::write_at<std::int32_t>(row, 0x24, vital);
    fields::write_at<std::int32_t>(row, 0x28, source);
    fields::write_at<float>(row, 0x34, scale);
    fields::write_at<float>(row, 0x38, addend);
    fields::write_at<float>(row, 0x3c, 1.0f);
    return row;
}

// Kind 26: the vital or stat lowered and by how much.
inline info::skillinf_t drain_row(std::int32_t id, std::int32_t lowered, float amount)
{
    info::skillinf_t row = effect_row(id, 26);
    fields::write_at<std::int32_t>(row, 0x20, lowered);
    fields::write_at<float>(row, 0x34, amount);
    return row;
}

class vitals_fixture : public skill_use_harness {
protected:
    void write_tables() override
    {
        info::unitinf_t hero = unit_record(kHero, 0, 150.0f, 0);
        fields::write_at<std::uint8_t>(hero, 0x46, 0x20);
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    hero,
                                    unit_record(kCompanion, 1, 60.0f, 0),
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                }));
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kTakenCondition, 999, 0),
                                       passive_row(kBondCondition, 999, 0),
                                       passive_row(kStuckCondition, 999, 0),
                                   }));
        folder_.write("btCondition", rothmel::test::fld1_of(std::vector<info::conditioninf_t>{
                                         movable_condition(kTakenCondition, 0x40),
                                         movable_condition(kBondCondition, 0x44),
                                         movable_condition(kStuckCondition, 0x00),
                                     }));
        tables::btUnit.invalidate();
        tables::btPassive.invalidate();
        tables::btCondition.invalidate();
        use_config({{3, 100}, {4, 100}});
    }

    void TearDown() override
    {
        set_bt_param(nullptr);
        skill_use_harness::TearDown();
    }

    // btParam with one "usage-rate" object under the skill id; `fill` writes its members.
    template <class Fill>
    void use_usage_rate(std::int32_t skill, Fill fill)
    {
        auto root = tagged_writer_t::begin_root_object(tagged_writer_t::strings_t::interned);
        root.put_string(std::to_string(skill));
        auto param = root.begin_object();
        param.put_string("usage-rate");
        auto rule = param.begin_object();
        fill(rule);
        rule.close();
        param.close();
        rothmel::test::bytes_t bytes;
        root.finish(bytes);
        folder_.write("btParam", bytes);
        set_bt_param(nullptr);
    }
};

}  // namespace rothmel::battle::test
