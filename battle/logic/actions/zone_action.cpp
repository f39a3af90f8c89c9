/*
 * Lays a zone under the user or reports what prevents it. zone_blocker scans the user's area and
 * serves both sides of that choice: is_hit refuses while it finds something, and compute asks it
 * again after a failure to name the object. The target only matters for the hit test; place and
 * message come from the user.
 */
#include "battle/logic/actions/zone_action.h"

#include <memory>
#include <string>

#include "battle/battle_system.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/support/order_emission.h"
#include "battle/text/object_names.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kTrapType = 4;
constexpr std::int32_t kZoneSubtype = 7;
constexpr std::int32_t kPlainObjectType = 12;
constexpr std::int32_t kZoneLaidLine = 95;
constexpr std::int32_t kZoneBlockedLine = 94;

bool lets_a_zone_in(const unit::lower_t& object)
{
    // An object without a record keeps the zone out.
    if (object.record == nullptr)
        return false;
    const std::int32_t type = object.record->type;
    return (type == kTrapType && fields::read_at<std::int32_t>(*object.record, 20) == kZoneSubtype) ||
           type == kPlainObjectType;
}

const char16_t* kind_colour(const unit::lower_t& object)
{
    if (object.record == nullptr)
        return nullptr;
    switch (unit::lower_kind_of(*object.record)) {
    case unit::lower_kind_t::trap: return kTrapColour;
    case unit::lower_kind_t::item: return kItemColour;
    default: return nullptr;
    }
}

}  // namespace

std::shared_ptr<unit::lower_t> zone_blocker(system_t& system, const unit::unit_t& user)
{
    std::shared_ptr<unit::lower_t> blocker;
    // Returning true ends the scan at the first blocker. The scan hands out a plain reference, so
    // the owning pointer is looked up by serial.
    system.lowers.any_in_area(user.area(), [&](unit::lower_t& object) {
        if (lets_a_zone_in(object))
            return false;
        blocker = system.lowers.find(object.serial);
        return true;
    });
    return blocker;
}

bool add_zone_t::is_hit(unit::unit_snapshot_t& target)
{
    if (system == nullptr || zone_blocker(*system, *user->unit))
        return false;
    // The first call for a serial inserts 0 and counts as a hit; later calls hit only while the
    // stored value is still 0.
    const auto [at, added] = hit_memo.emplace(target.unit->serial, 0);
    return added || at->second == 0;
}

bool add_zone_t::lay_zone()
{
    const info::unitinf_t* record = find_unitinf(param_word(0));
    if (record == nullptr)
        return false;
    auto token = std::make_shared<std::int32_t>(0);
    const unit::unit_t& layer = *user->unit;
    // With no hook set, call_or gives the empty pointer, which is treated like a zone that could
    // not be laid: no order and no message.
    if (!system->hooks.add_floor_trap.call_or(std::shared_ptr<unit::lower_t>{}, *record, layer.position(), 0, 0, token,
                                              false))
        return false;
    // Queued only after the zone was laid, and last to use the token, which is moved away.
    append_suborder(*order, std::make_unique<act::discard_object_t<3>>(std::move(token)));
    bttext_message_t message = bttext_plain_text(kZoneLaidLine, 0);
    bttext_put_unit_of(message, layer);
    bttext_put_col(message, kColourEnd);
    push_kind4_line(*order, message);
    return true;
}

void add_zone_t::name_blocker(const unit::lower_t& blocker)
{
    std::u16string named = blocker.base_name();
    // The colour opens in front of the name; kColourEnd below closes it.
    if (const char16_t* colour = kind_colour(blocker))
        named.insert(0, colour);
    bttext_message_t message = bttext_plain_text(kZoneBlockedLine, 0);
    bttext_replace_tag(message, bttext_tag_str, named, nullptr);
    bttext_put_col(message, kColourEnd);
    push_kind4_line(*order, message);
}

bool add_zone_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (system == nullptr)
        return false;
    // The tests run left to right, so a zone is laid only on a hit.
    if (hit_state(*subject) >= kHit && is_hit(target) && lay_zone())
        return true;
    // A failure for another reason than a blocker finds none here and stays silent.
    if (const std::shared_ptr<unit::lower_t> blocker = zone_blocker(*system, *user->unit))
        name_blocker(*blocker);
    return false;
}

}  // namespace rothmel::battle::logic
