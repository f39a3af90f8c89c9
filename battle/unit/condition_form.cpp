/*
 * Works out which form a unit's conditions call for and moves the unit into it when that differs
 * from the form before. change_form compares the aspects of both id lists, picks a record, sets
 * it, corrects the HP, and then reports the marker and the aura. The marker's footer is filled
 * from the unit itself, so it has to be built after the record and the HP are settled.
 */
#include "battle/unit/condition_form.h"

#include <cmath>

#include "battle/battle_system.h"
#include "battle/logic/controllers.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/standing_aura.h"
#include "battle/unit/unit.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kTransformed = 0x24000011;
constexpr std::int32_t kScaled = 0x24000012;
constexpr std::int32_t kDisguised = 0x24000019;
constexpr std::int32_t kQuietTransform = 0x24800001;
constexpr std::int32_t kQuietScale = 0x24800002;
constexpr std::int32_t kQuietResize = 0x24800003;
constexpr std::uint32_t kScaledSideMark = 0x08u;
constexpr std::int32_t kCommonTransformRecord = 0x122;
constexpr std::int32_t kStandingAuraKind = 79;

std::int32_t record_by_size(const unit_t& unit)
{
    // A missing base record counts as size 0 and so gives 0x123, the same as size 1.
    const std::int32_t size = unit.base_record != nullptr ? unit.base_record->size : 0;
    return size >= 3 ? 0x125 : size == 2 ? 0x124 : 0x123;
}

// A change of form shows loudly unless the conditions after it ask each changed aspect to be quiet.
bool is_loud(const form_aspects_t& was, const form_aspects_t& now, const condition_ids_t& after)
{
    // One changed aspect without its quiet condition is enough to be loud: if transformed and
    // scaled both change and only kQuietTransform is present, the result is true. A change of
    // disguise alone matches none of the three tests and is quiet.
    return (was.transformed != now.transformed && !has_condition(after, kQuietTransform)) ||
           (was.scaled != now.scaled && !has_condition(after, kQuietScale)) ||
           (was.resized != now.resized && !has_condition(after, kQuietResize));
}

struct chosen_form_t {
    const info::unitinf_t* record = nullptr;
    std::int32_t marker = 0;
    act::footer_value_t footer;
    bool quiet = false;
};

chosen_form_t choose_form(unit_t& unit, const form_aspects_t& now, bool quiet)
{
    chosen_form_t form{nullptr, 0, {}, quiet};
    if (auto* enemy = dynamic_cast<enemy_unit_t*>(&unit); now.disguised && enemy != nullptr) {
        disguise_t disguise = disguise_of(*enemy);
        if (disguise.record != nullptr) {
            form.record = disguise.record;
            form.marker = disguise.marker;
            form.footer.name = std::move(disguise.name);
            form.quiet = true;
        }
    }
    // A transformation is looked up after the disguise and overrides its record and marker. The
    // footer name and the quiet flag set by the disguise stay.
    if (now.transformed)
        if (const info::unitinf_t* found = find_unitinf(transformed_record_id(unit, now.disguised))) {
            form.record = found;
            form.marker = 0;
        }
    if (form.record == nullptr)
        form.record = unit.base_record;
    return form;
}

// Leaving the scaled form puts an NPC's HP back inside its new range; any other change adds the
// whole points the maximum grew by.
void catch_up_hp(unit_t& unit, bool left_scaled, double max_before, double hp_before)
{
    const double max_after = unit.nominal_max_hp();
    if (hostile_byte(unit.sides) != 0 && left_scaled) {
        const double stored = unit.stored_hp();
        // With a new maximum of 50, a stored 80 becomes 50, a stored 0.4 becomes 1 and a stored 30
        // stays.
        unit.set_stored_hp(stored > max_after ? max_after : stored < 1.0 ? 1.0 : stored, false);
        return;
    }
    // Both maxima are floored before subtracting: 50.6 to 60.2 gives 10, so 30 HP become 40, while
    // 50.2 to 50.9 gives nothing. A smaller maximum leaves the stored HP alone here.
    const double gain = std::floor(max_after) - std::floor(max_before);
    if (gain >= 1.0)
        unit.set_stored_hp(hp_before + gain, false);
}

void report_aura(unit_t& unit, const condition_callbacks_t& callbacks)
{
    if (unit.owner == nullptr)
        return;
    const bool has_aura = unit.has_passive(kStandingAuraKind);
    const std::optional<bool> state = standing_aura_state(unit, logic::controller_of(unit), has_aura);
    // This tests whether there is an answer, not what it is: a false state is reported too, and
    // only an empty one is not.
    if (state)
        callbacks.on_aura(*state);
}

}  // namespace

form_aspects_t form_aspects(const condition_ids_t& ids, std::uint32_t sides)
{
    form_aspects_t aspects;
    aspects.transformed = has_condition(ids, kTransformed);
    aspects.disguised = has_condition(ids, kDisguised);
    // The side mark makes a unit scaled without any condition. When such a unit becomes disguised,
    // scaled turns false, and change_form treats that as leaving the scaled form.
    aspects.scaled =
        !aspects.disguised && ((hostile_byte(sides) & kScaledSideMark) != 0 || has_condition(ids, kScaled));
    aspects.resized = has_condition(ids, kResized);
    return aspects;
}

std::int32_t transformed_record_id(const unit_t& unit, bool disguised)
{
    // This test comes before the disguise, so a disguised unit with this bit and size 2 still gets
    // 0x124 and not the common record.
    if (hostile_byte(unit.sides) & 0x02u)
        return record_by_size(unit);
    if (disguised)
        return kCommonTransformRecord;
    return is_scaled_side(unit.sides) ? record_by_size(unit) : kCommonTransformRecord;
}

void change_form(unit_t& unit, const condition_ids_t& before, const condition_ids_t& after,
                 const condition_callbacks_t& callbacks)
{
    const form_aspects_t was = form_aspects(before, unit.sides), now = form_aspects(after, unit.sides);
    if (was == now)
        return;
    const chosen_form_t form = choose_form(unit, now, !is_loud(was, now, after));
    if (form.record == nullptr)
        return;
    // Both values must be read before set_record, since catch_up_hp measures the growth against
    // the old form.
    const double max_before = unit.nominal_max_hp(), hp_before = unit.hp();
    // When the record is not taken, the HP stays as it is and neither marker nor aura is reported.
    if (!unit.set_record(form.record, now.scaled, now.resized ? 1 : 0))
        return;
    catch_up_hp(unit, was.scaled && !now.scaled, max_before, hp_before);
    act::footer_value_t footer = form.footer;
    footer.hp = unit.stored_hp();
    footer.max_hp = unit.max_hp();
    footer.dying = unit.is_dying() ? 1 : 0;
    const appearance_t look = appearance_of(unit, now.resized, now.disguised);
    const bool scaled = !now.disguised && is_scaled_side(unit.sides);
    callbacks.on_marker(look.shape, look.side_scale, look.size_scale, scaled, form.quiet, form.marker, footer);
    report_aura(unit, callbacks);
}

}  // namespace rothmel::battle::unit
