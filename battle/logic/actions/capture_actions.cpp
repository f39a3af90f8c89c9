/*
 * Brings a unit into the player's companion collection, either by a capture attempt on a target
 * with at least 1 HP or by an automatic check on a hostile that has fallen below 1. Both paths
 * settle eligibility first, then collect the currently granted deviltry skills, call add_companion
 * with a level cap, and leave the outcome in the subject's down_later. The skill list has to be
 * taken before the companion is added, because the announcement subtracts it from the list of the
 * grown collection. The floor flag and the collection revision are function-local statics handed
 * out by reference, so other code reads and changes the same values.
 */
#include "battle/logic/actions/capture_actions.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/battle_system.h"
#include "battle/logic/actions/party_items.h"
#include "battle/support/hit_tests.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/field_effect_ends.h"
#include "battle/unit/hold.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_messages.h"
#include "battle/unit/unit_statistics.h"
#include "zentlib/data/deviltry.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kHoldCondition = 0x24000007;
constexpr std::int32_t kChainBlockCondition = 0x24000028;
constexpr std::uint32_t kPlayerBit = 0x01;
constexpr std::uint32_t kKeepsBestExperience = 0x08;

constexpr std::int32_t kCannotCaptureText = 90;
constexpr std::int32_t kCaptureFailedText = 93;
constexpr std::int32_t kCapturedText = 178;
constexpr std::int32_t kCapturedNoValetFloorText = 215;
constexpr std::int32_t kTakenBackText = 233;
constexpr std::int32_t kSkillGrantedText = 235;
constexpr std::int32_t kAutoCapturedText = 237;
constexpr std::int32_t kCaptureResistedText = 250;
constexpr std::int32_t kNotReadyText = 251;

bool is_object(const unit::unit_t& unit)
{
    // A unit without a record counts as no object, so callers may ask before they know that a
    // record exists.
    return unit.record != nullptr && (fields::unit_flag_word(*unit.record) & unit::kFlagObject) != 0;
}

log_text_t unit_text(std::int32_t id, const unit::unit_t& unit)
{
    return unit::shared_text(unit::unit_log_message(id, unit));
}

// The skills the deviltry table grants for the collection's present size.
std::vector<std::int32_t> deviltry_skill_ids()
{
    // The size is clamped before the cast, so the count handed on can never wrap to a negative
    // number.
    const auto owned = static_cast<std::int32_t>(std::min<std::size_t>(dvalet_section().size(), INT32_MAX));
    const std::unique_ptr<deviltry_skills_t> granted = collect_deviltry_skills(owned);
    std::vector<std::int32_t> ids;
    // Entries without a record, or whose id has no skill row, are dropped, so they reach neither
    // the list taken before a capture nor the announcement after it.
    for (const entry_element_t& element : granted->entries)
        if (element.entry != nullptr && find_skillinf(element.entry->id) != nullptr)
            ids.push_back(element.entry->id);
    return ids;
}

// One line per deviltry skill the grown collection grants that `before` did not hold.
void announce_new_skills(act::action_t& order, const std::vector<std::int32_t>& before)
{
    // The ids are collected again here, so the companion must already have joined. With {5, 9} in
    // `before` and {5, 9, 12} now, only 12 gets a line.
    for (const std::int32_t id : deviltry_skill_ids()) {
        if (std::ranges::find(before, id) != before.end())
            continue;
        bttext_message_t message = bttext_plain_text(kSkillGrantedText, 0);
        bttext_put_skill(message, id);
        log_text_t line(std::u16string_view(message.text));
        show_log_push_7(order, line);
    }
}

// The cell number of the rectangle's centre, each axis rounded half to even; -1 off the floor.
std::int32_t centre_cell(const system_t& system, const stratum::both_edge_t& area)
{
    const stratum::floor_t* floor = system.floor();
    const stratum::float_point_t centre = stratum::rect_center(area);
    // NaN must be caught before the casts below, as converting it to an integer is undefined.
    if (floor == nullptr || std::isnan(centre.x) || std::isnan(centre.z))
        return -1;
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const auto x = static_cast<std::int64_t>(std::nearbyint(centre.x));
    const auto z = static_cast<std::int64_t>(std::nearbyint(centre.z));
    if (x < 0 || z < 0 || x >= floor->width() || z >= floor->height())
        return -1;
    // Cells are numbered row by row: x 3, z 2 on a floor 10 wide gives 23.
    return static_cast<std::int32_t>(x + z * floor->width());
}

// Where a kind new to the collection was found: by the active player, or by the unit itself.
void record_capture_site(system_t& system, std::int32_t kind, const unit::unit_t& unit)
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    const std::int32_t cell = centre_cell(system, player != nullptr ? player->area() : unit.area());
    std::vector<std::uint32_t>& sites = dung2_instance().capture_queue;
    // Kind and cell are pushed as two neighbouring words, so the queue has to be read in pairs. A
    // cell of -1 ends up as 0xFFFFFFFF.
    sites.push_back(static_cast<std::uint32_t>(kind));
    sites.push_back(static_cast<std::uint32_t>(cell));
}

// The level a new companion may start at: the player character's, or no cap without a player.
std::int32_t capture_level_cap(system_t& system)
{
    // The active player is only tested for presence; the level itself comes from the save's player
    // section.
    return system.active_player() != nullptr ? store_sections().pc.get().level : INT32_MAX;
}

// With the difficulty flag set, lifts the record to the best experience stored for its kind and
// never lowers it. A best of 500 raises 120 to 500 but leaves 800 alone; a kind without an entry
// stays as it is.
void keep_best_experience(const system_t& system, dvalet_record_t& record)
{
    if ((system.difficulty_flags() & kKeepsBestExperience) == 0)
        return;
    const auto& best = store_sections().bexp.get();
    const auto found = best.find(record.kind_id);
    if (found != best.end() && record.levels.exp < found->second)
        set_experience(record.levels, found->second, valet_max_level());
}

}  // namespace

float auto_capture_chance(const info::captureinf_t& row) { return fields::read_at<float>(row, kAutoChanceOffset); }

capture_target_t capture_info_of(const unit::unit_t& unit)
{
    if (is_object(unit))
        return {};
    // A friendly unit is described by its own record, without a capture row, and this must come
    // before the race lookup so that a companion is taken back as itself. Without a record the
    // kind is 0.
    if (unit::friendly_byte(unit.sides) != 0)
        return {unit.record != nullptr ? unit.record->id : 0, nullptr, unit.record};
    const info::captureinf_t* row = find_captureinf(unit.race());
    if (row == nullptr)
        return {};
    // A row whose valet_id is 0 is still returned, but with no unit row, which test() then turns
    // into kind 0.
    return {row->valet_id, row, row->valet_id != 0 ? find_unitinf(row->valet_id) : nullptr};
}

std::uint8_t& no_valet_floor()
{
    static std::uint8_t flag = 0;
    return flag;
}

std::int32_t& valet_collection_revision()
{
    static std::int32_t revision = 0;
    return revision;
}

void touch_condition_record(unit::unit_t& unit) { unit.entries_for_update(); }

bool remove_chain_condition(act::action_t& order, unit::unit_t* unit, std::uint8_t variant, std::int32_t timing)
{
    if (unit == nullptr)
        return false;
    const unit::entries_change_t removed = unit::remove_passives_of(*unit, kHoldCondition);
    // Nothing is shown when the condition was absent, yet the result is still true: it tells that
    // a unit was given, not that something was removed.
    if (removed.changed)
        unit::apply_condition(order, *unit, removed.before, unit::entry_sources(*unit), {}, variant, timing);
    return true;
}

std::int32_t capture_t::test(unit::unit_snapshot_t& target, const capture_target_t& info)
{
    // The capture test refuses a kind without its own btUnit row by an empty key.
    const capture_info_t tested{info.unit_row != nullptr ? info.kind : 0, info.capture_row};
    return capture_outcome(hit_memo, target, *user->unit, tested);
}

bool capture_t::is_hit(unit::unit_snapshot_t& target) { return test(target, capture_info_of(*target.unit)) == kLands; }

// A refusal, a target not ready, or a failed or missed attempt, each with its own lines.
void capture_t::report_failure(std::int32_t answer, const unit::unit_t& unit)
{
    // Whatever is neither refused nor not ready gets the failure text, including a test that lands
    // while the subject's hit state is below kHit. Such a case has no resisted line, since that
    // one needs kCaptureFailed.
    const std::int32_t text = answer == kCaptureRefused     ? kCannotCaptureText
                              : answer == kCaptureNotReady ? kNotReadyText
                                                           : kCaptureFailedText;
    log_text_t line = unit_text(text, unit);
    show_log_push_3b(*order, line);
    if (answer == kCaptureFailed) {
        log_text_t resisted = unit_text(kCaptureResistedText, unit);
        show_log_push_3b(*order, resisted);
    }
}

bool capture_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    // Targets under 1 HP are left to auto_capture_t, which accepts only those.
    if (unit.stored_hp() < 1.0)
        return false;
    const capture_target_t info = capture_info_of(unit);
    // The test runs even when the use has already missed, because its answer selects the text of
    // the failure.
    const std::int32_t answer = test(target, info);
    if (hit_state(*subject) < kHit || answer != kLands) {
        if (hit_state(*subject) == kMissed)
            hit_state(*subject) = kNotAffected;
        report_failure(answer, unit);
        return false;
    }
    const std::vector<std::int32_t> granted_before = deviltry_skill_ids();
    const created_companion_t joined = add_companion(info.kind, capture_level_cap(*system));
    // Failing here leaves the chain conditions untouched, as they are removed only once a record
    // exists.
    if (joined.record == nullptr) {
        log_text_t line = unit_text(kCannotCaptureText, unit);
        show_log_push_6(*order, line);
        return false;
    }
    keep_best_experience(*system, *joined.record);
    // When the unit is linked to a holder, the condition comes off the holder, otherwise off the
    // unit itself. The shared pointer keeps the holder alive during the call.
    const std::shared_ptr<unit::unit_t> holder = unit::lock_chain(unit);
    remove_chain_condition(*order, holder != nullptr ? holder.get() : &unit);
    if (unit::remove_passives_of(unit, kChainBlockCondition).changed)
        unit::push_show_dark_so(*system, *order);
    const bool valet = is_valet(unit);
    // A hostile of a kind already owned takes neither branch: no revision, no site and no returned
    // mark.
    if (joined.created) {
        ++valet_collection_revision();
        record_capture_site(*system, joined.record->kind_id, unit);
        announce_new_skills(*order, granted_before);
    } else if (valet) {
        subject->valet_returned = 1;
    }
    touch_condition_record(unit);
    // Being the player's own companion outranks a newly created record here.
    subject->down_later = valet ? kTakenBack : joined.created ? kCapturedNewKind : kCapturedOwnedKind;
    // Capturing another unit of an owned kind succeeds without a line.
    if (joined.created || valet) {
        const std::int32_t text = !joined.created ? kTakenBackText
                                  : no_valet_floor() != 0 ? kCapturedNoValetFloorText
                                                          : kCapturedText;
        log_text_t line = unit_text(text, unit);
        show_log_push_6(*order, line);
    }
    return true;
}

bool auto_capture_t::decides_capture(subject_ref_t subject, unit::unit_snapshot_t& target,
                                     const info::captureinf_t& row)
{
    // Below a special hit, damage reaching the full maximum settles the matter without a roll: yes
    // for the player's attack, no for other uses. Fractions are cut first, so 120.2 damage against
    // a maximum of 120.7 compares as 120 to 120 and counts, while 119.9 does not and goes on to
    // the draw.
    if (hit_state(*subject) < kHitSpecial && std::trunc(target.damage_total) >= std::trunc(target.max_hp))
        return from_player_attack;
    touch_seeds();
    return draw_chance(seed_role_t::auto_capture, auto_capture_chance(row));
}

bool auto_capture_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    if (unit.stored_hp() >= 1.0 || is_object(unit))
        return false;
    if (unit::friendly_byte(unit.sides) != 0 || (unit::hostile_byte(unit.sides) & kBossHostility) != 0)
        return false;
    if (unit::friendly_byte(user->unit->sides) == 0 || no_valet_floor() != 0 || capture_ready_flag() == 0)
        return false;
    const info::captureinf_t* row = find_captureinf(unit.race());
    // The ownership check stands before decides_capture, so a kind already owned uses up no draw.
    if (row == nullptr || dvalet_section().contains(row->valet_id) || !decides_capture(subject, target, *row))
        return false;
    const std::vector<std::int32_t> granted_before = deviltry_skill_ids();
    const created_companion_t joined = add_companion(row->valet_id, capture_level_cap(*system));
    // Unlike the deliberate capture, a companion that cannot be added is passed over without a
    // message.
    if (joined.record == nullptr)
        return false;
    if (joined.created)
        record_capture_site(*system, joined.record->kind_id, unit);
    ++valet_collection_revision();
    announce_new_skills(*order, granted_before);
    touch_condition_record(unit);
    subject->down_later = kCapturedAfterDefeat;
    log_text_t line = unit_text(kAutoCapturedText, unit);
    show_log_push_6(*order, line);
    return true;
}

}  // namespace rothmel::battle::logic
