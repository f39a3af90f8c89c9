// The bytes of an attack row and of a unit record that the attack reads, by their byte offsets:
// the records keep these places as raw bytes.
#pragma once
#include <cstdint>

#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

// The attack row's parameter block (kind 2).
struct attack_row_t {
    explicit attack_row_t(const info::skillinf_t& row) : row(row) {}

    std::int32_t id() const { return row.id; }
    std::uint8_t mode_flags() const { return byte(0x20); }
    std::uint8_t extra_flags() const { return byte(0x21); }
    std::uint8_t more_flags() const { return byte(0x22); }
    std::uint8_t fourth_flags() const { return byte(0x23); }
    std::int32_t listed_race() const { return fields::read_at<std::int32_t>(row, 0x24); }
    std::int32_t critical_percent() const { return fields::read_at<std::int8_t>(row, 0x28); }
    std::int32_t hit_percent() const { return fields::read_at<std::int8_t>(row, 0x29); }
    std::int32_t lethal_percent() const { return fields::read_at<std::int8_t>(row, 0x2a); }
    float scale() const { return fields::read_at<float>(row, 0x34); }
    float addend() const { return fields::read_at<float>(row, 0x38); }
    float factor() const { return fields::read_at<float>(row, 0x3c); }
    std::int32_t element() const { return fields::read_at<std::int32_t>(row, 0x44); }
    std::uint8_t byte(std::size_t offset) const { return fields::read_at<std::uint8_t>(row, offset); }

    // Every roll first steps its engine once unless the row's byte 0x54 has 0x80.
    bool secondary_class() const { return (byte(0x54) & 0x80) != 0; }

    const info::skillinf_t& row;
};

// Row byte 0x50: the threshold reaction follows blows of every class.
inline constexpr std::uint8_t kThresholdForAll = 0x40;

namespace attack_flags {
inline constexpr std::uint8_t kPhysical = 0x01;
inline constexpr std::uint8_t kMagical = 0x02;
inline constexpr std::uint8_t kBaseMaxHp = 0x04;
inline constexpr std::uint8_t kBaseHp = 0x08;
inline constexpr std::uint8_t kFixed = 0x10;
inline constexpr std::uint8_t kNoDamage = 0x20;
inline constexpr std::uint8_t kLethalWithPassive37 = 0x40;
inline constexpr std::uint8_t kNoDefence = 0x80;

inline constexpr std::uint8_t kSureLethalRace = 0x01;
inline constexpr std::uint8_t kNeverCountered = 0x02;
inline constexpr std::uint8_t kHalf = 0x04;
inline constexpr std::uint8_t kExactLethal = 0x08;
inline constexpr std::uint8_t kCooperative = 0x10;
inline constexpr std::uint8_t kItemBased = 0x20;
inline constexpr std::uint8_t kOnePoint = 0x40;
inline constexpr std::uint8_t kConfigLethal = 0x80;

inline constexpr std::uint8_t kNonLethal = 0x01;
inline constexpr std::uint8_t kDoubleWhenMarked = 0x02;
inline constexpr std::uint8_t kScaledByMp = 0x04;
inline constexpr std::uint8_t kKeepsSleeping = 0x10;
inline constexpr std::uint8_t kRaceBonus = 0x20;
}  // namespace attack_flags

// Unit record bytes of the attack rules.
inline std::int32_t attack_race(const info::unitinf_t& record) { return fields::read_at<std::int32_t>(record, 0x1c); }
inline bool is_protected(const info::unitinf_t& record) { return (fields::read_at<std::uint8_t>(record, 0x45) & 0x40) != 0; }
inline bool is_quiet(const info::unitinf_t& record) { return (fields::read_at<std::uint8_t>(record, 0x46) & 0x02) != 0; }
inline bool shows_events(const info::unitinf_t& record) { return (fields::read_at<std::uint8_t>(record, 0x46) & 0x20) != 0; }
inline bool swaps_class(const info::unitinf_t& record) { return (fields::read_at<std::uint8_t>(record, 0x48) & 0x40) != 0; }
// The element of a unit or an item: byte 0x26 holds 1 to 3 for elements 0 to 2; any other value,
// and no record, is none (-1).
inline std::int32_t record_element(const info::unitinf_t* record)
{
    const std::int32_t code = record != nullptr ? fields::read_at<std::int8_t>(*record, 0x26) : 0;
    return code >= 1 && code <= 3 ? code - 1 : -1;
}

// The attack class bit of the row for an attacker of this record (null: none): physical, or
// magical for a unit that swaps its class.
inline bool has_attack_class(const attack_row_t& row, const info::unitinf_t* attacker)
{
    const bool swapped = attacker != nullptr && swaps_class(*attacker);
    return (row.mode_flags() & (swapped ? attack_flags::kMagical : attack_flags::kPhysical)) != 0;
}

}  // namespace rothmel::battle::logic
