/*
 * Grants and removes detection bits in the battle's marker masks. Bits granted for good sit in one
 * fixed word, which the AI test also reads, and bits with a limit sit in a timed list. Both
 * actions edit these stores first, then have the combination rebuilt and ordered for display. A
 * grant goes on to the detection level, the hidden traps and the text line, in that order. Without
 * a battle system neither action changes anything.
 */
#include "battle/logic/actions/detection_actions.h"

#include <algorithm>
#include <vector>

#include "battle/act/actor_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/party_items.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/support/order_emission.h"
#include "battle/text/detected_kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kPermanent = 0x7FFFFFFF;
constexpr std::int32_t kLevelUnchanged = static_cast<std::int32_t>(0x80000000u);
constexpr std::uint32_t kWholeMapBit = 0x01;
constexpr std::uint32_t kTrapBit = 0x08;
constexpr std::int32_t kWholeMapLine = 7;
constexpr std::int32_t kDetectedLine = 288;
constexpr std::uint8_t kRadarFollowsMarkers = 0x01;

std::int32_t& skill_word(system_t& system) { return system.marker_masks.fixed[marker_masks_t::kSkillWord]; }

// The combination anew, and its presentation.
void recombine_and_show(system_t& system, act::action_t& order)
{
    system.marker_masks.recombine();
    const bool radar = (floor_option_byte(dungeon_instance().get()) & kRadarFollowsMarkers) != 0;
    push_effect_order(order, std::make_unique<act::update_marker_t>(true, system.marker_masks.combined, radar));
}

}  // namespace

bool detector_t::global_before_compute(target_list&)
{
    if (system == nullptr)
        return true;
    const auto bits = static_cast<std::uint32_t>(effect->params[0]);
    const std::int32_t limit = effect->params[1];
    // A limit of 20 appends {20, bits} to the timed list, while 0x7FFFFFFF sets the bits in the
    // fixed word. Timed entries are not merged here, so one bit may stand in several of them.
    if (limit < kPermanent)
        system->marker_masks.timed.push_back({limit, bits});
    else
        skill_word(*system) |= static_cast<std::int32_t>(bits);
    recombine_and_show(*system, *order);
    const std::int32_t level = effect->params[2];
    // An unset parameter, or the level already in force, skips the step and spares a reset of the
    // sight radius.
    if (level != kLevelUnchanged && system->marker_masks.detection_level != level)
        set_detection_level(level);
    if ((bits & kTrapBit) != 0)
        uncover_traps();
    report(bits);
    return true;
}

void detector_t::set_detection_level(std::int32_t level)
{
    system->marker_masks.detection_level = level;
    // The player's sight is worked out again with the new level.
    status_instance().for_update().sight_radius = 0;
    if (user != nullptr && user->unit != nullptr)
        queue_pending_unit(user->unit);
}

void detector_t::uncover_traps()
{
    bool first = true;
    for (const auto& entry : system->lowers.entries()) {
        auto* trap = dynamic_cast<unit::ltrap_t*>(entry.object.get());
        // A trap whose flag is already clear is passed over, so granting the trap bit again emits
        // no second order for it.
        if (trap == nullptr || !trap->state.ext)
            continue;
        trap->state.ext = false;
        push_effect_order(*order, std::make_unique<act::ignite_actor_t>(static_cast<std::int32_t>(trap->serial), true, first));
        first = false;
    }
}

void detector_t::report(std::uint32_t bits)
{
    // The whole-map bit outranks the rest: bits 0x09 uncover traps as well, yet the log gets the
    // map line alone.
    if ((bits & kWholeMapBit) != 0) {
        push_line(*order, bttext_plain_text(kWholeMapLine, 0));
        return;
    }
    const std::u16string names = detected_kinds_text(bits);
    if (names.empty())
        return;
    bttext_message_t message = bttext_plain_text(kDetectedLine, 0);
    bttext_replace_tag(message, bttext_tag_str, names, nullptr);
    push_line(*order, message);
}

bool jamming_t::global_before_compute(target_list&)
{
    if (system == nullptr)
        return true;
    const auto bits = static_cast<std::uint32_t>(effect->params[0]);
    skill_word(*system) &= ~static_cast<std::int32_t>(bits);
    std::vector<timed_detection_t>& timed = system->marker_masks.timed;
    // Entries lose bits but keep their limits: jamming 0x08 turns 0x0A into 0x02, and an entry
    // left at 0 is erased.
    for (timed_detection_t& detection : timed)
        detection.bits &= ~bits;
    std::erase_if(timed, [](const timed_detection_t& detection) { return detection.bits == 0; });
    recombine_and_show(*system, *order);
    return true;
}

std::int32_t detector_ai_test(unit::unit_t&, unit::unit_t& candidate, const info::skillinf_t& row, std::int32_t)
{
    // Timed grants do not count as known, as the fixed word alone is read. A row with 0x0A against
    // a known 0x02 leaves 0x08, which makes the candidate good.
    const std::int32_t known = candidate.owner != nullptr ? skill_word(*candidate.owner) : 0;
    return (row.params[0] & ~known) != 0 ? kAiGood : kAiNotGood;
}

}  // namespace rothmel::battle::logic
