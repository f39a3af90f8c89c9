// Test support for the condition kinds: condition records with their duration ranges, rated
// passive rows, kind-4 rows, the seed words' draws, and the skill-use harness with a poison and
// a sleep condition and the common resistance, breaker and mirror passives.
#pragma once
#include <cmath>
#include <limits>
#include <vector>

#include "base/random.h"
#include "battle/actions/skill_use_harness.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/support/seed_roles.h"
#include "battle/unit/unit_entries.h"

namespace rothmel::battle::test {

namespace condition_fixture_values {

constexpr std::int32_t kSkill = 0x22000200;
constexpr std::int32_t kPoison = 0x24000001;
constexpr std::int32_t kSleep = 0x24000008;
constexpr std::int32_t kMissingCondition = 0x24000050;
// Passive sources granted to units by the tests.
constexpr std::int32_t kFullWard = 0x24000080;     // kind 3 against poison, 1.0 for side 1
constexpr std::int32_t kPartWard = 0x24000081;     // kind 3 against poison, 0.6 for side 1
constexpr std::int32_t kBreakerA = 0x24000082;     // kind 100 factor 2 for poison
constexpr std::int32_t kBreakerB = 0x24000083;     // kind 100 factor 2 for every condition
constexpr std::int32_t kMirror = 0x24000084;       // kind 101: turns conditions back
constexpr std::int32_t kAllyWard = 0x24000085;     // kind 3 against poison, 1.0 for side 0
constexpr std::int32_t kUnlimited = std::numeric_limits<std::int32_t>::max();
constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

inline info::conditioninf_t condition_record(std::int32_t id, std::int16_t lo, std::int16_t hi, std::int8_t favoured = 0)
{
    auto record = rothmel::test::blank<info::conditioninf_t>();
    record.id = id;
    for (std::size_t slot = 0; slot < 6; ++slot) {
        fields::write_at<std::int16_t>(record, 24 + 4 * slot, lo);
        fields::write_at<std::int16_t>(record, 26 + 4 * slot, hi);
    }
    fields::write_at<std::int8_t>(record, 48, favoured);
    return record;
}

inline info::passiveinf_t rated_row(std::int32_t source, std::int32_t kind, std::int32_t p1, float side0, float side1)
{
    info::passiveinf_t row = passive_row(source, kind, p1);
    row.rates[0] = side0;
    row.rates[1] = side1;
    row.rates[2] = 0.0f;
    return row;
}

// A kind-4 row: the condition, table durations, the adjacent chance only.
inline info::skillinf_t condition_row(std::int32_t condition, float chance, std::uint8_t flags_85 = 0)
{
    info::skillinf_t row = effect_row(kSkill, 4, flags_85);
    fields::write_at<std::int32_t>(row, 0x20, condition);
    for (std::size_t offset : {0x24, 0x28, 0x2c})
        fields::write_at<std::int32_t>(row, offset, logic::kDurationFromTable);
    fields::write_at<std::int32_t>(row, 0x30, 0);
    fields::write_at<float>(row, 0x34, chance);
    for (std::size_t offset : {0x38, 0x3c, 0x40})
        fields::write_at<float>(row, offset, kUnset);
    return row;
}

inline std::uint32_t word_of(seed_role_t role) { return dungeon_instance().get().words[seed_position(role)]; }

// The word after one canonical draw from it.
inline std::uint32_t after_one_draw(std::uint32_t word)
{
    xorshift32_t engine(word);
    canonical_double(engine);
    return engine.x;
}

inline double remaining_turns(unit::unit_t& unit, std::int32_t source)
{
    for (const auto& [kind, entry] : *unit.entries())
        if (entry.id == source)
            return entry.remaining;
    return std::nan("");
}

class condition_fixture : public skill_use_harness {
protected:
    void SetUp() override
    {
        skill_use_harness::SetUp();
        use_tables({condition_record(kPoison, 5, 5), condition_record(kSleep, 3, 3, 1)});
    }

    // The condition records, and passive rows of the test's own besides the common ones.
    void use_tables(std::vector<info::conditioninf_t> conditions, std::vector<info::passiveinf_t> extra_rows = {})
    {
        folder_.write("btCondition", rothmel::test::fld1_of(conditions));
        tables::btCondition.invalidate();
        std::vector<info::passiveinf_t> rows{
            passive_row(kPoison, 7, 0),
            passive_row(kSleep, 7, 0, 0, 0.0f, 0.0f, 0x01),  // curable
            rated_row(kFullWard, 3, kPoison, 0.0f, 1.0f),
            rated_row(kPartWard, 3, kPoison, 0.0f, 0.6f),
            rated_row(kBreakerA, 100, kPoison, 2.0f, 0.0f),
            rated_row(kBreakerB, 100, std::numeric_limits<std::int32_t>::min(), 2.0f, 0.0f),
            passive_row(kMirror, 101, 0),
            rated_row(kAllyWard, 3, kPoison, 1.0f, 0.0f),
        };
        rows.insert(rows.end(), extra_rows.begin(), extra_rows.end());
        folder_.write("btPassive", rothmel::test::fld1_of(rows));
        tables::btPassive.invalidate();
        unit::drop_shared_passive_map();
        for (unit::unit_t* unit : all_units())
            unit->release_caches();
    }

    std::vector<unit::unit_t*> all_units() { return {hero.get(), companion.get(), goblin.get(), second_goblin.get()}; }
};

}  // namespace condition_fixture_values

}  // namespace rothmel::battle::test
