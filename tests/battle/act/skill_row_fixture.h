// A blank btSkill row with some of its flag bytes set, for tests of the rules that read them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "zentlib/data/table_records.h"

namespace rothmel::battle::act::act_test {

inline info::skillinf_t skill_row_with(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
{
    info::skillinf_t row;
    std::memset(&row, 0, sizeof row);
    for (const auto& [offset, value] : bytes)
        reinterpret_cast<unsigned char*>(&row)[offset] = value;
    return row;
}

}  // namespace rothmel::battle::act::act_test
