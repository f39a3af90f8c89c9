/*
 * Picks one NPC to answer a skill use and queues a skill for it. try_assist stamps the use with a
 * turn and a user's serial, then walks the unit map for the first living NPC with the assist
 * passive, a skill that fits the visibility level and the distance, and no such stamp yet. The
 * stamp is copied to the NPC's AI controller, which keeps it from answering again under the same
 * stamp.
 */
#include "battle/logic/turn/assists.h"

#include <algorithm>
#include <vector>

#include "battle/battle_system.h"
#include "battle/logic/turn/follow_up.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/logic/turn/use_rows.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kAssistPassive = 126;
constexpr std::int32_t kListEnd = static_cast<std::int32_t>(0x80000000u);
constexpr std::size_t kSkillsPerRow = 3;

struct assist_option_t {
    const info::skillinf_t* skill = nullptr;
    std::int32_t reach = 0;
};

// The skills the assistant's rows offer at the visibility level, each with the greatest distance
// any row gives it, in the order they are first named.
std::vector<assist_option_t> offered_skills(unit::unit_t& assistant, std::int32_t level)
{
    std::vector<assist_option_t> offered;
    assistant.for_each_passive(kAssistPassive, [&](const info::passiveinf_t& row) {
        if (fields::read_at<std::int16_t>(row, 0x12) != level)
            return false;
        const std::int32_t reach = fields::read_at<std::int16_t>(row, 0x10);
        for (std::size_t index = 0; index < kSkillsPerRow; ++index) {
            const std::int32_t id = fields::read_at<std::int32_t>(row, 0x14 + 4 * index);
            // The end mark closes the row's list, while an id without a skill row is merely
            // skipped and the ids after it still count.
            if (id == kListEnd)
                break;
            const info::skillinf_t* skill = find_skillinf(id);
            if (skill == nullptr)
                continue;
            // A skill named with reach 2 in one row and 5 in another keeps its first place and
            // gets reach 5. Listing it twice would double its chance in the draw of try_assist.
            const auto known = std::ranges::find(offered, skill, &assist_option_t::skill);
            if (known == offered.end())
                offered.push_back({skill, reach});
            else
                known->reach = std::max(known->reach, reach);
        }
        return false;
    });
    return offered;
}

std::vector<const info::skillinf_t*> assist_options(system_t& battle, unit::unit_t& assistant, const unit::unit_t& user)
{
    const std::int32_t distance = point_distance(assistant.position(), user.position());
    std::vector<const info::skillinf_t*> options;
    // The distance is compared first, so the hook is asked only about skills that reach the user.
    for (const assist_option_t& offer : offered_skills(assistant, assist_visibility(battle, assistant)))
        if (offer.reach >= distance && battle.hooks.skill_unsealed.call_or(true, assistant, *offer.skill))
            options.push_back(offer.skill);
    return options;
}

// -1 stands for no room, and is also the answer when the battle has no floor.
std::int32_t room_at(const system_t& battle, stratum::horizontal_t position)
{
    const stratum::floor_t* floor = battle.floor();
    return floor != nullptr ? floor->room_index_at(position).first : -1;
}

void renew_stamp(system_t& battle, const reaction_context_t& context)
{
    turn_step_records_t& records = battle.turn_step;
    // A new turn or a use across sides sets a new stamp. A use within one side later in the same
    // turn keeps the old one, so NPCs that already answered stay marked.
    if (records.assist_turn != battle.turn.current || differ_in_side(context.user, *context.target.unit)) {
        records.assist_turn = battle.turn.current;
        records.assist_serial = context.user.serial;
    }
}

}  // namespace

std::int32_t assist_visibility(system_t& battle, const unit::unit_t& assistant)
{
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    if (!player)
        return 2;
    const std::int32_t player_room = room_at(battle, player->position());
    // The test against -1 keeps two units that both stand outside any room from counting as
    // sharing one.
    if (point_distance(assistant.position(), player->position()) <= player->sight().radius ||
        (player_room != -1 && player_room == room_at(battle, assistant.position())))
        return 0;
    return player_room != -1 ? 1 : 2;
}

bool try_assist(const reaction_context_t& context)
{
    system_t* battle = context.user.owner;
    // Tested before the stamp is renewed, so a skill without this bit leaves the stamp as it was.
    if (battle == nullptr || (byte_at(*context.use.skill, 0x54) & 0x02) == 0)
        return false;
    renew_stamp(*battle, context);
    const std::uint32_t turn = battle->turn_step.assist_turn;
    const serial_t serial = battle->turn_step.assist_serial;
    const auto marked = [&](const ai_t& controller) {
        return controller.assist_turn == turn && controller.assist_serial == serial;
    };
    for (const auto& [key, unit] : battle->units) {
        auto* npc = dynamic_cast<unit::npc_unit_t*>(unit.get());
        if (npc == nullptr)
            continue;
        ai_t& controller = npc->ai();
        // The user does not assist itself. It takes the stamp instead, so it does not answer
        // another unit's use under the same stamp either.
        if (npc == &context.user) {
            controller.assist_turn = turn;
            controller.assist_serial = serial;
            continue;
        }
        if (npc->stored_hp() < 1.0 || !npc->has_passive(kAssistPassive))
            continue;
        const std::vector<const info::skillinf_t*> options = assist_options(*battle, *npc, context.user);
        if (options.empty() || marked(controller))
            continue;
        controller.assist_turn = turn;
        controller.assist_serial = serial;
        // The list is known not to be empty here, which the modulo needs: a draw of 7 among 3
        // options takes index 1. The engine is called only for the NPC that will act, so those
        // passed over use up no draw.
        const info::skillinf_t* chosen = options[controller.action_engine() % options.size()];
        queue_reaction(*npc, *npc, chosen, kAssistAnnouncement);
        return true;
    }
    return false;
}

}  // namespace rothmel::battle::logic
