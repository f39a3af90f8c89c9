/*
 * Turns queued follow-up requests into skill uses. Both entry points work on the same queue in the
 * system's turn step: they lock a request's weak units, take the request out of the queue, and
 * have carry_out choose skill and facing and call the hook that performs the use. What happened
 * goes back through the actor's no_extra_action flag and the context's reaction_happened. Uses
 * performed here may queue further requests, so a request leaves the queue before its use runs.
 */
#include "battle/logic/turn/follow_ups.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/battle_system.h"
#include "battle/logic/turn/turn_hooks.h"
#include "battle/logic/turn/turn_step.h"
#include "battle/unit/pickup_orders.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::battle::logic {

namespace {

constexpr char kSourcePath[] = "battle/logic/turn/follow_ups";
constexpr std::uint32_t kRelayedSkillClass = 0x13;
constexpr std::uint8_t kFollowUpMessage = 1;
// Uses that keep answering each other (two units countering every blow) are cut after this many
// per unit of the battle.
constexpr std::size_t kFollowUpsPerUnit = 4;

bool is_hostile(const unit::unit_t& unit) { return unit::hostile_byte(unit.sides) != 0; }
bool is_player(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & unit::kPlayerSide) != 0; }
bool is_companion_group(std::int32_t group) { return group == kCompanionGroup || group == kCompanionExtraGroup; }

struct live_request_t {
    std::shared_ptr<unit::unit_t> actor;
    std::shared_ptr<unit::unit_t> target;
};

// A unit below 1.0 hit points counts as fallen, so 0.4 is not enough. If either unit fails, both
// pointers come back empty, which lets callers test the actor alone. The locked pointers keep both
// units in memory while the use runs.
live_request_t lock_request(const follow_up_request_t& request)
{
    live_request_t live{request.actor.lock(), request.target.lock()};
    if (!live.actor || !live.target || live.actor->stored_hp() < 1.0 || live.target->stored_hp() < 1.0)
        return {};
    return live;
}

enum class performer_t { by_kind, always_npc };

// Aims the request's skill at the target and hands the use to its performer; true when the
// actor had a skill to use.
bool carry_out(npc_step_context_t& context, const follow_up_request_t& request, const live_request_t& live,
               performer_t performer)
{
    unit::unit_t& actor = *live.actor;
    const info::skillinf_t* skill = request.skill != nullptr ? request.skill : actor.attack_skill().row;
    // The facing choice may return a skill of its own, so from here on only aim.skill counts; null
    // means there is nothing to use.
    const unit::skill_facing_t aim = unit::choose_skill_facing(actor, *live.target, skill, request.reserved != 0);
    if (aim.skill == nullptr)
        return false;
    // Compared before actor.dir is overwritten below; afterwards the turn could no longer be
    // detected.
    const bool turned = aim.direction != actor.dir;
    unit::skill_use_t use(aim.skill, 0, 0, live.target, kFollowUpMessage);
    use.name_id = request.reserved;
    use.message_id = request.announcement;
    actor.dir = aim.direction;
    turn_step_hooks_t& hooks = turn_step_hooks();
    if (performer == performer_t::by_kind && is_player(actor)) {
        hooks.perform_player_skill_use.call_or(0, *context.orders, actor, use, turned);
        return true;
    }
    // Quirks are rolled on this path only. With always_npc even a player actor comes here.
    const use_quirks_t quirks = roll_use_quirks(actor, use);
    hooks.perform_skill_use.call_or(0, *context.orders, actor, use, quirks, turned);
    return true;
}

}  // namespace

void carry_out_first_follow_up(npc_step_context_t& context)
{
    std::deque<follow_up_request_t>& queue = context.system->turn_step.follow_ups;
    for (auto entry = queue.begin(); entry != queue.end(); ++entry) {
        const live_request_t live = lock_request(*entry);
        if (!live.actor)
            continue;
        // The class is the top byte of the skill id: 0x13000005 shifted right by 24 gives 0x13.
        // The cast to unsigned keeps a high bit from being sign-extended.
        const bool relayed = entry->skill != nullptr &&
                             (static_cast<std::uint32_t>(entry->skill->id) >> 24) == kRelayedSkillClass;
        if (!is_hostile(*live.actor) && !relayed)
            continue;
        // Moved out and erased before the use, since a use that queues a request would invalidate
        // the deque iterator. The request is spent even when carry_out finds no skill, and the
        // return ends the loop before the erased iterator is touched.
        const follow_up_request_t request = std::move(*entry);
        queue.erase(entry);
        if (carry_out(context, request, live, performer_t::always_npc)) {
            if (is_hostile(*live.actor) && !is_player(*live.actor))
                live.actor->ai().no_extra_action = false;
            context.reaction_happened = true;
        }
        return;
    }
}

void carry_out_follow_ups(npc_step_context_t& context, std::int32_t group)
{
    std::deque<follow_up_request_t>& queue = context.system->turn_step.follow_ups;
    // Fixed once from the unit count at the start: five units allow 20 rounds, and an empty battle
    // still allows 4. Dropped requests count as rounds too.
    const std::size_t limit = kFollowUpsPerUnit * std::max<std::size_t>(1, context.system->units.size());
    // Emptiness is tested anew each round, so requests queued by the uses themselves are handled
    // in this same call.
    for (std::size_t carried = 0; !queue.empty(); ++carried) {
        if (carried == limit) {
            log_line_t(kSourcePath, __LINE__, log_line_t::warning)
                << "follow-up uses cut after " << carried << "; " << queue.size() << " dropped";
            queue.clear();
            return;
        }
        const follow_up_request_t request = std::move(queue.front());
        queue.pop_front();
        const live_request_t live = lock_request(request);
        if (!live.actor || !carry_out(context, request, live, performer_t::by_kind) || is_player(*live.actor))
            continue;
        // The flag is cleared when the actor stands on the other side from the group that just
        // ran: a non-hostile actor after a non-companion group, a hostile one after a companion
        // group. Only the hostile case also reports a reaction.
        if (!is_hostile(*live.actor)) {
            if (!is_companion_group(group))
                live.actor->ai().no_extra_action = false;
        } else if (is_companion_group(group)) {
            live.actor->ai().no_extra_action = false;
            context.reaction_happened = true;
        }
    }
}

}  // namespace rothmel::battle::logic
