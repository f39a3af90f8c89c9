// What the uses read of a skill row: a flag byte by its offset, and the row a use works with (its
// item's row when it has one, else its skill's).
#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/unit/skill_use.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

// The effect kind of a thrown item's row.
inline constexpr std::int32_t kThrownKind = 1;

inline std::uint8_t byte_at(const info::skillinf_t& row, std::size_t offset)
{
    return fields::read_at<std::uint8_t>(row, offset);
}

inline const info::skillinf_t* effective_record(const unit::skill_use_t& use)
{
    return use.second != nullptr ? use.second : use.skill;
}

}  // namespace rothmel::battle::logic
