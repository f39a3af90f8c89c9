// Test support for battle units: a data folder with a small unit, level and passive table, a
// battle system, and enemies built from it. No core, actor or device.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_system.h"
#include "battle/unit/enemy_unit.h"
#include "zentlib/data/data_fixture.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::test {

inline constexpr std::int32_t kGoblin = 0x21000101;    // 200 HP, no growth
inline constexpr std::int32_t kSpeaker = 0x21000102;   // speaks, 80 HP
inline constexpr std::int32_t kDagger = 0x21000201;    // an equippable item (type 7)
inline constexpr std::int32_t kHerb = 0x21000202;      // a stack item (type 6)
inline constexpr std::int32_t kWeakening = 0x24000030;  // kind 1: statistic 0 minus 1000

inline info::unitinf_t unit_record(std::int32_t id, std::int32_t type, float hp, std::uint32_t flags)
{
    auto r = rothmel::test::blank<info::unitinf_t>();
    r.id = id;
    r.type = type;
    fields::write_at<std::int32_t>(r, 16, 1);
    fields::write_at<float>(r, 44, hp);
    fields::write_at<std::uint32_t>(r, 68, flags);
    return r;
}

class unit_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.write("btUnit", rothmel::test::fld1_of(std::vector<info::unitinf_t>{
                                    unit_record(kGoblin, 0, 200.0f, 0),
                                    unit_record(kSpeaker, 0, 80.0f, unit::kFlagSpeaks),
                                    unit_record(kDagger, 7, 0.0f, 0),
                                    unit_record(kHerb, 6, 0.0f, 0),
                                }));
        std::vector<info::levelinf_t> levels;
        for (std::int32_t level = 0; level <= 120; ++level) {
            auto record = rothmel::test::blank<info::levelinf_t>();
            record.exp = level * 100;
            levels.push_back(record);
        }
        folder_.write("btLevel", rothmel::test::fld1_of(levels));
        auto weakening = rothmel::test::blank<info::passiveinf_t>();
        weakening.id = kWeakening;
        fields::write_at<std::int32_t>(weakening, 12, 1);
        fields::write_at<float>(weakening, 32, -1000.0f);
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{weakening}));
    }

    std::shared_ptr<unit::enemy_unit_t> make_enemy(std::int32_t race, std::int32_t level, std::uint32_t sides = 0x0100)
    {
        unit::unit_init_t init =
            unit::make_unit_init(system_, find_unitinf(race), {2, 3}, 0, sides, {1, 2, 3, 4}, nullptr);
        init.initial_level = level;
        auto enemy = std::make_shared<unit::enemy_unit_t>(init);
        system_.add_unit(enemy);
        return enemy;
    }

    rothmel::test::data_folder_t folder_;
    system_t system_;
};

}  // namespace rothmel::battle::test
