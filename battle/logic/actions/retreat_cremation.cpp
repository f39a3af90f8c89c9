/*
 * Carries out two effects that act once for the whole action, before the targets are computed: a
 * retreat and the burning of carried items. The retreat notes its result and shares one counter
 * between the system and the order it queues. Cremation first settles whose items are at risk,
 * then sends one run over the bag and after it over each enemy. The run keeps a single random
 * engine throughout, so the order of units and draws decides what burns. Losses are tallied by
 * kind and become log lines and burn orders on the action's order.
 */
#include "battle/logic/actions/retreat_cremation.h"

#include <map>
#include <vector>

#include "base/random.h"
#include "battle/act/effect_suborders.h"
#include "battle/act/suborder.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/party_items.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/text/object_names.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/skill_use.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kNoResult = -1;
constexpr std::int32_t kRetreated = 1;
constexpr std::int32_t kBurnableRace = 0x21000062;
constexpr std::int32_t kBurnedLine = 86;
// Items burned by kind, walked in ascending kind order.
using tally_t = std::map<std::int32_t, std::int32_t>;
using burn_list_t = weighted_list_t<std::size_t>;

// from_targets says whose items burn, allows losses above one, and selects the variant of the log
// and burn orders. The two weights are the chances of two and of three pieces once a loss is
// certain.
struct burn_rule_t {
    bool from_targets = true;
    double loss_chance = 0.0;
    double two_weight = 0.0;
    double three_weight = 0.0;
};

bool burnable(const item_t& item)
{
    // Individual pieces and empty stacks never burn, so a candidate always has a positive weight.
    return item.info != nullptr && item.info->race_id == kBurnableRace && !item.individual() && item.stack.count > 0;
}

// How many items one unit loses, 0 to 3.
std::int32_t burn_count(xorshift32_t& engine, const burn_rule_t& rule)
{
    if (!engine_chance(engine, rule.loss_chance))
        return 0;
    // With a loss chance of 0.5 and weights 0.3 and 0.1, half the units lose nothing. Of the rest,
    // 0.4 lose more than one, and 0.1 / 0.4 = 0.25 of those lose three: 60% lose one piece, 30%
    // two and 10% three.
    const double more = rule.two_weight + rule.three_weight;
    // The test for more than zero also guards the division below. When the user's own bag burns,
    // this draw is skipped and at most one piece is lost.
    if (rule.from_targets && more > 0.0 && engine_chance(engine, more))
        return engine_chance(engine, rule.three_weight / more) ? 3 : 2;
    return 1;
}

// The burnable entries grouped by kind, flattened in ascending kind order, each weighing its
// count; a kind in `spared` whose group holds one piece at most is left out.
burn_list_t burn_candidates(const std::vector<const item_t*>& items, std::int32_t spared)
{
    // The ordered map makes the candidate order depend on the kind first and on the place in the
    // list second, so a given seed picks the same way for the same items.
    std::map<std::int32_t, burn_list_t> groups;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (burnable(*items[i]))
            groups[items[i]->id].add(items[i]->stack.count, i);
    // The total is the number of pieces over all stacks of the kind: a single piece is spared,
    // while two stacks of one total 2 and stay in the draw.
    if (const auto kept = groups.find(spared); kept != groups.end() && kept->second.total <= 1.0)
        groups.erase(kept);
    burn_list_t flat;
    for (const auto& [kind, group] : groups)
        for (const auto& entry : group.entries)
            flat.add(entry.weight, entry.value);
    return flat;
}

template <class Range>
std::vector<const item_t*> pointers_to(const Range& items)
{
    // The pointers lead into the range itself and hold only until it changes; the burning loops
    // therefore collect them anew for each draw.
    std::vector<const item_t*> pointers;
    for (const item_t& item : items)
        pointers.push_back(&item);
    return pointers;
}

}  // namespace

bool retreat_t::global_before_compute(target_list&)
{
    auto& result = result_section();
    // A result that is already set stands; only an unset one becomes a retreat.
    if (result.get().result == kNoResult)
        result.for_update().result = kRetreated;
    auto request = std::make_shared<retreat_request_t>();
    request->counter = std::make_shared<std::int32_t>(0);
    // The system and the request hold the same counter, so a value set through one is seen through
    // the other.
    if (system != nullptr)
        system->requests.push_back(request->counter);
    // Comes last because the request is moved into the order and can no longer be used here.
    push_effect_order(*order, std::make_unique<act::discard_object_t<0>>(0, std::move(request)));
    return true;
}

namespace {

// Holds the order by reference and must not outlive it. The engine is a copy that moves on with
// each draw, so every unit continues the sequence where the one before stopped.
class cremation_run_t {
public:
    cremation_run_t(act::action_t& order, const burn_rule_t& rule, xorshift32_t engine)
        : order_(order), rule_(rule), engine_(engine)
    {
    }

    void burn_bag(unit::unit_t& unit, std::int32_t spared)
    {
        const std::int32_t n = burn_count(engine_, rule_);
        tally_t tally;
        for (std::int32_t i = 0; i < n; ++i) {
            item_container_t& items = items_container().view_for_update();
            // Built again for each piece, since the last loss changed counts and positions. Stacks
            // of 2 and 1 weigh 2 to 1 at first; after a piece of the larger burns they weigh the
            // same.
            burn_list_t candidates = burn_candidates(pointers_to(items.records), spared);
            const std::size_t* picked = weighted_pick_total(engine_, candidates.entries, candidates.total);
            // Nothing left to burn ends the loop early, and what was burned so far is still
            // reported.
            if (picked == nullptr)
                break;
            // The kind is read before the erase, which may shift the records or remove this one.
            ++tally[items.records[*picked].id];
            items.erase_one(*picked, false);
        }
        report(unit, tally);
    }

    void burn_carried(unit::enemy_unit_t& enemy)
    {
        const std::int32_t n = burn_count(engine_, rule_);
        tally_t tally;
        for (std::int32_t i = 0; i < n; ++i) {
            const auto& carried = enemy.level_record().held_items;
            burn_list_t candidates = burn_candidates(pointers_to(carried), 0);
            const std::size_t* picked = weighted_pick_total(engine_, candidates.entries, candidates.total);
            if (picked == nullptr)
                break;
            const std::int32_t kind = carried[*picked].id;
            std::size_t position = 0;
            // The test ignores the item and counts calls: for a picked position of 2 it answers
            // no, no, yes. This relies on the held items being offered in list order, and the kind
            // is compared afterwards so that only the drawn kind is tallied.
            const item_t taken = enemy.take_held_item([&](const item_t&) { return position++ == *picked; });
            if (taken.id == kind)
                ++tally[kind];
        }
        report(enemy, tally);
    }

private:
    // Every line of the unit comes before its burn orders.
    void report(const unit::unit_t& unit, const tally_t& tally)
    {
        // An empty tally runs neither loop, so a unit that lost nothing leaves no trace in the
        // order.
        for (const auto& [kind, count] : tally) {
            bttext_message_t message = bttext_plain_text(kBurnedLine, 0);
            bttext_put_unit_of(message, unit);
            AppendColouredIdName(message, kind);
            bttext_put_num(message, count);
            const log_text_t text(std::u16string_view(message.text));
            // Only the line is dropped when its text is empty; the burn order below is still
            // queued.
            if (text.size() == 0)
                continue;
            if (rule_.from_targets)
                push_show_log_shared<6>(order_, text);
            else
                push_show_log_shared<3>(order_, text);
        }
        // One order per kind, however many pieces burned; the number appears in the log line
        // alone.
        for (const auto& [kind, count] : tally) {
            if (rule_.from_targets)
                push_effect_order(order_, std::make_unique<act::burn_item_t<6>>(0, unit.position(), kind));
            else
                push_effect_order(order_, std::make_unique<act::burn_item_t<3>>(0, unit.position(), kind));
        }
    }

    act::action_t& order_;
    burn_rule_t rule_;
    xorshift32_t engine_;
};

}  // namespace

bool cremation_t::global_before_compute(target_list& targets)
{
    // Parameter 0 at zero burns what the targets carry, any other value the user's own bag.
    // Parameters 5 to 7 are the loss chance and the weights for two and three pieces.
    const burn_rule_t rule{param_word(0) == 0, param_float(5), param_float(6), param_float(7)};
    unit::unit_t* bag_owner = nullptr;
    std::vector<unit::enemy_unit_t*> enemies;
    if (rule.from_targets) {
        // The bag is shared, so one owner is kept and it burns at most once. Enemies holding
        // nothing are left out and use up no draws.
        for (const auto& target : targets) {
            if (target->unit == nullptr)
                continue;
            auto* enemy = dynamic_cast<unit::enemy_unit_t*>(target->unit.get());
            if (is_player_character(*target->unit))
                bag_owner = target->unit.get();
            else if (enemy != nullptr && !enemy->level_record().held_items.empty())
                enemies.push_back(enemy);
        }
    } else if (user != nullptr && is_player_character(*user->unit)) {
        bag_owner = user->unit.get();
    }
    cremation_run_t run(*order, rule, xorshift32_t(seed_word(seed_role_t::cremation)));
    // Stepped after the engine took its seed, and even when nobody has anything to burn, so the
    // next cremation starts from a stepped seed.
    step_seed(seed_role_t::cremation);
    if (bag_owner != nullptr) {
        // When the skill comes from an item in a slot, the last piece of that kind is kept out of
        // the draw, so the item in use is not burned away.
        const bool from_bag = user != nullptr && is_player_side(*user->unit) && skill_use != nullptr &&
                              skill_use->item != nullptr && skill_use->item_slot != unit::kNoItemSlot;
        run.burn_bag(*bag_owner, from_bag ? skill_use->item->id : 0);
    }
    for (unit::enemy_unit_t* enemy : enemies)
        run.burn_carried(*enemy);
    return true;
}

}  // namespace rothmel::battle::logic
