/*
 * Works out how a unit looks from its record, its side and its condition ids, and returns the
 * result as plain values for the caller to apply. appearance_of joins a shape with two independent
 * scales, while condition_face_flags reduces two id lists to flag words and compares them.
 * disguise_of is the one function here that stores something: the drawn id, in the enemy's
 * controller. Id lists must be sorted, since has_condition searches them by halves.
 */
#include "battle/unit/condition_appearance.h"

#include <algorithm>
#include <cfloat>
#include <memory>

#include "battle/btConfig.h"
#include "battle/logic/controllers.h"
#include "battle/unit/enemy_unit.h"
#include "zentlib/data/id_names.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kShapeIsId = 0x21FFFFFF;
constexpr std::int32_t kSizeKind = 159;
constexpr float kResizeLimit = 10.0f;
constexpr float kResizeDefault = 0.5f;
constexpr std::uint32_t kFriendlyScaleKey = 117;
constexpr std::uint32_t kHostileScaleKey = 118;

constexpr std::int32_t kMarkedFace = 0x24000004;
constexpr std::int32_t kFacelessCondition = 0x24000010;
constexpr std::uint32_t kPassiveBit2 = 0x00400000u;
constexpr std::uint32_t kPassiveBit4 = 0x00800000u;
constexpr std::uint32_t kFace2 = 0x00200000u;
constexpr std::uint32_t kFace1 = 0x00100000u;
constexpr std::uint32_t kFace7 = 0x00080000u;
constexpr std::size_t kAllConditionsByte = 75;

float side_scale_of(const unit_t& unit)
{
    const std::uint32_t key = friendly_byte(unit.sides) != 0 ? kFriendlyScaleKey : kHostileScaleKey;
    const config::value_t* value = bt_config_t::instance().find(key);
    // A missing or empty setting gives 1, which leaves the unit's size unchanged.
    if (value == nullptr || std::holds_alternative<std::monostate>(*value))
        return 1.0f;
    return bt_config_t::as_float(*value, 1.0f);
}

float resize_scale()
{
    // FLT_MAX also stands for "no size row found": it is above the limit, so the default is
    // returned. Rows of 0.8 and 1.5 give 0.8, a single row of 12 gives 0.5, and exactly 10 stays
    // 10.
    float smallest = FLT_MAX;
    const auto [first, last] = find_passiveinf_range(kResized);
    for (const info::passiveinf_t* row = first; row != last; ++row)
        if (fields::passive_kind(*row) == kSizeKind)
            smallest = std::min(smallest, fields::passive_addend(*row));
    return smallest > kResizeLimit ? kResizeDefault : smallest;
}

std::uint32_t display_flags(std::int32_t id)
{
    // An id without a record adds no bits, so it cannot disturb the flags combined in flags_of.
    const info::conditioninf_t* record = find_conditioninf(id);
    return record != nullptr ? fields::read_at<std::uint32_t>(*record, 50) : 0u;
}

bool shows_all_conditions(const unit_t& unit)
{
    return unit.record != nullptr && (fields::read_at<std::uint8_t>(*unit.record, kAllConditionsByte) & 0x01u) != 0;
}

std::uint32_t flags_of(const unit_t& unit, const condition_ids_t& ids)
{
    if (!shows_all_conditions(unit))
        return has_condition(ids, kMarkedFace) ? display_flags(kMarkedFace) : 0u;
    std::uint32_t flags = 0;
    for (const std::int32_t id : ids)
        flags |= display_flags(id);
    return flags;
}

// The order of the tests is the priority. Face 2 beats face 1, and both beat the faceless
// condition, which therefore suppresses face 7 alone. That condition is looked up in the id list,
// not in the flags, so it also counts for units that show only the marked face.
std::int32_t face_of(std::uint32_t flags, const condition_ids_t& after)
{
    if (flags & kFace2)
        return 2;
    if (flags & kFace1)
        return 1;
    if (has_condition(after, kFacelessCondition))
        return kNoFace;
    if (flags & kFace7)
        return 7;
    return kNoFace;
}

}  // namespace

bool is_scaled_side(std::uint32_t sides)
{
    return (hostile_byte(sides) & 0x04u) != 0 || (friendly_byte(sides) & 0x0Cu) != 0;
}

bool has_condition(const condition_ids_t& ids, std::int32_t id) { return std::binary_search(ids.begin(), ids.end(), id); }

std::int32_t record_shape(const info::unitinf_t& record)
{
    return record.race_id == kShapeIsId ? record.id : record.race_id;
}

appearance_t appearance_of(const unit_t& unit, bool resized, bool disguised)
{
    appearance_t result;
    // Without a record the shape stays 0, while the scales are still worked out.
    if (unit.record != nullptr)
        result.shape = record_shape(*unit.record);
    if (!disguised && is_scaled_side(unit.sides))
        result.side_scale = side_scale_of(unit);
    if (resized)
        result.size_scale = resize_scale();
    return result;
}

face_flags_t condition_face_flags(const unit_t& unit, const condition_ids_t& before, const condition_ids_t& after)
{
    // The XOR leaves only bits that differ. With 0x00400000 before and 0x00C00000 after, it is
    // 0x00800000, so the one change reported is kind 4 switched on. The face is taken from the
    // later state and set even when it did not change.
    const std::uint32_t was = flags_of(unit, before), now = flags_of(unit, after);
    face_flags_t result;
    if ((was ^ now) & kPassiveBit2)
        result.changes.push_back({2, (now & kPassiveBit2) != 0});
    if ((was ^ now) & kPassiveBit4)
        result.changes.push_back({4, (now & kPassiveBit4) != 0});
    result.face = face_of(now, after);
    return result;
}

disguise_t disguise_of(enemy_unit_t& enemy)
{
    logic::ai_t& ai = enemy.ai();
    if (!ai.listed_id_roll)
        ai.listed_id_roll = std::make_unique<logic::listed_id_roll_t>(logic::roll_listed_id(enemy));
    // The roll is kept even when no record matches, so later calls look up the same id instead of
    // drawing again.
    const info::unitinf_t* record = find_unitinf(ai.listed_id_roll->id);
    if (record == nullptr)
        return {};
    return {basic_string_t<char16_t>(battle_text(1, record->id, 0)), kDisguiseMarker, record};
}

}  // namespace rothmel::battle::unit
