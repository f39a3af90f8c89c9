/*
 * Answers questions about unit, item and skill records and about flag bytes without keeping state.
 * The answers come from the arguments alone, except that skill kind 4 also looks up a condition
 * record. unitinf_class goes by record type first, then by the flag bits of type 7, and falls back
 * to the race.
 */
#include "zentlib/data/record_tests.h"

#include "zentlib/data/table_lookups.h"

namespace rothmel {

namespace {

bool is_race_item(const info::unitinf_t& unit, std::int32_t race)
{
    // Types outside 6 to 10 fail even when race_id matches.
    return unit.type >= 6 && unit.type <= 10 && unit.race_id == race;
}

std::int32_t class_by_race(std::int32_t race)
{
    switch (static_cast<std::uint32_t>(race)) {
    case 0x21000020: return 1;
    case 0x21000021: return 2;
    case 0x21000022: return 3;
    case 0x21000023: return 4;
    case 0x21000024: return 5;
    case 0x21000050: return 6;
    case 0x21000030: return 7;
    case 0x21000040:
    case 0x21000080:
    case 0x21000081: return 8;
    case 0x21000060: return 9;
    case 0x21000061: return 10;
    case 0x21000062: return 11;
    case 0x21000063: return 12;
    default: return 13;
    }
}

}  // namespace

bool info::unitinf_t::is_race_0x21000060() const { return is_race_item(*this, 0x21000060); }
bool info::unitinf_t::is_race_0x21000061() const { return is_race_item(*this, 0x21000061); }
bool info::unitinf_t::is_race_0x21000063() const { return is_race_item(*this, 0x21000063); }

bool info::unitinf_t::is_type6_or_type7_bit4_clear() const
{
    return type == 6 || (type == 7 && (class_flags() & 0x10) == 0);
}

bool info::skillinf_t::kind_test() const
{
    switch (kind) {
    case 2:
    case 9:
    case 11:
    case 18:
    case 34:
        return true;
    case 4: {
        const info::conditioninf_t* condition = find_conditioninf(params[0]);
        // An id without a condition record fails the test.
        return condition != nullptr && (condition->flags & 0x1) != 0;
    }
    case 8:
        return params[0] < 0 || params[1] < 0 || params[2] < 0;
    default:
        return false;
    }
}

bool status_flag_filter(std::uint32_t mask, std::uint8_t s0, std::uint8_t s1)
{
    // With no condition selected the filter passes, whatever bit 0 says.
    if ((mask & 0x7E) == 0)
        return true;
    const bool hit = ((mask & 0x02) && (s0 & 0x01)) || ((mask & 0x04) && (s0 & 0x02)) ||
                     ((mask & 0x08) && (s1 & 0x01)) || ((mask & 0x10) && (s1 & 0x02)) ||
                     ((mask & 0x20) && ((s1 & 0x04) || (s0 & 0x0C)));
    // One matching condition is enough either way: with s0 = 0x02, mask 0x05 passes and mask 0x04
    // fails.
    const bool require = (mask & 0x01) != 0;
    return require ? hit : !hit;
}

std::int32_t flag_tristate(const std::uint8_t* flags)
{
    // Bit 1 wins over the others: 0x03 gives 2, 0x01 gives 1.
    if (flags[1] & 0x02)
        return 2;
    return flags[1] != 0 ? 1 : 0;
}

const std::int16_t* first_threshold_value(std::int32_t value, std::span<const threshold_pair_t> pairs,
                                          const std::int16_t* fallback)
{
    for (const threshold_pair_t& pair : pairs) {
        if (pair.threshold == 0)
            break;
        // The first match wins, so pairs must ascend to give the nearest threshold: with 10, 20,
        // 0, the value 15 picks the second pair and 25 the fallback. The result points into the
        // caller's pairs and lives no longer than they do.
        if (pair.threshold >= value)
            return &pair.result;
    }
    return fallback;
}

std::int32_t unitinf_class(const info::unitinf_t& record)
{
    switch (record.type) {
    case 6: return 6;
    case 8: return 7;
    case 9: return 8;
    case 7:
        // The lowest set bit decides: 0x12 gives class 2.
        for (int bit = 0; bit < 5; ++bit)
            if (record.class_flags() & (1u << bit))
                return bit + 1;
        return class_by_race(record.race_id);
    default: return class_by_race(record.race_id);
    }
}

}  // namespace rothmel
