/*
 * Produces an item for a theft, either a newly rolled one of a random race or a plain fallback
 * chosen by weight. The generated path passes a chance, draws a race, gathers the rows of that
 * race at the floor's level and picks one by weight; a miss at any step ends in an empty item. Its
 * draws share one stored seed word, so each step has to leave the word advanced for the next.
 */
#include "battle/logic/actions/theft_generation.h"

#include <algorithm>
#include <array>

#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/unit/defeat_rewards.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/chance_rules.h"
#include "zentlib/store/item_rules.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::uint32_t kGenerationChanceKey = 97;
constexpr double kDefaultGenerationChance = 0.1;
// Repeated races are twice as likely.
constexpr std::array<std::int32_t, 13> kGenerationRaces{0x21000020, 0x21000021, 0x21000022, 0x21000023, 0x21000024,
                                                        0x21000030, 0x21000030, 0x21000040, 0x21000060, 0x21000061,
                                                        0x21000061, 0x21000062, 0x21000062};

bool item_row(const info::unitinf_t& record) { return record.type >= 6 && record.type <= 11; }

// A new item of the row: equipment rolled as one piece, anything else a stack of the row's
// starting count, of one at least (a row without one would give an empty stack, which no bag takes).
item_t new_item_of(const info::unitinf_t& record, std::int32_t difficulty)
{
    item_t item = make_item_ref(record.id, 0);
    init_item_default(item, nullptr, store_roll_context(), difficulty);
    if (!item.individual())
        item.stack.count = std::max(item.stack.count, 1);
    return item;
}

}  // namespace

weighted_list_t<const info::unitinf_t*> race_drop_candidates(std::int32_t difficulty, std::int32_t level,
                                                             std::int32_t race)
{
    // Item rows come under every id class the tables know.
    const drop_candidates_t classes[] = {
        drop_weights_class0(difficulty, level),     drop_weights_class1(difficulty, level),
        drop_weights_gear(difficulty, level, -1),   drop_weights_gear(difficulty, level, 0),
        drop_weights_gear(difficulty, level, 1),    drop_weights_other(difficulty, level),
    };
    weighted_list_t<const info::unitinf_t*> candidates;
    // A row offered by several of these tables is added once for each, so its chances add up
    // across them.
    for (const drop_candidates_t& by_class : classes)
        for (const auto& [weight, id] : by_class.entries) {
            const info::unitinf_t* record = find_unitinf(id);
            if (record != nullptr && item_row(*record) && record->race_id == race)
                candidates.add(weight, record);
        }
    return candidates;
}

item_t generated_theft_item(const system_t& system)
{
    // The seeds are touched before the first draw of this path.
    touch_seeds();
    if (!draw_chance(seed_role_t::theft, bt_config_double(kGenerationChanceKey, kDefaultGenerationChance)))
        return {};
    std::uint32_t& word = seed_word(seed_role_t::theft);
    // The engine is loaded only after the chance draw, so that it starts from the word as that
    // draw left it.
    xorshift32_t engine(word);
    // There are 13 slots, so a race listed twice comes up with 2 in 13 and the others with 1 in
    // 13.
    const std::int32_t race = kGenerationRaces[random_index(engine, static_cast<std::uint32_t>(kGenerationRaces.size()))];
    // The advanced state must be stored before theft_pick, which loads the word itself. Without
    // this the shuffle would start from the same state that chose the race.
    word = engine.x;
    const std::int32_t difficulty = unit::difficulty_of(system).id;
    weighted_list_t<const info::unitinf_t*> candidates = race_drop_candidates(difficulty, system.floor_number, race);
    // The race is not drawn again when it has no rows at this level, so the real chance of an item
    // is lower than the tuning value.
    if (candidates.entries.empty())
        return {};
    const auto* picked = theft_pick(candidates.entries, candidates.total);
    return picked != nullptr ? new_item_of(*picked->value, difficulty) : item_t{};
}

item_t fallback_theft_item(system_t& system)
{
    // This draw uses the battle's own engine and leaves the theft seed word alone.
    const info::unitinf_t* record = find_unitinf(pick_weighted_tuning_value(false, system.random));
    if (record == nullptr || !item_row(*record))
        return {};
    return make_item_ref(record->id, 0);
}

}  // namespace rothmel::battle::logic
