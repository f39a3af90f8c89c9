/*
 * Plays a list of skill uses over and over on the units stage's battle and logs what each one
 * changed. InstallSkillsStage registers Decorate, which builds the view and adds a skills_show_t
 * node; its advance takes one step at a time, a unit's own turn while any are owed, else a use
 * from the list. Either step takes a battle_state_t, lets the battle logic run and hands the
 * orders to play_logged, which logs, compares and only then plays them. That first state must be
 * taken before the logic runs, as units are changed in place.
 */
#include "battle/skills_stage.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/debug_log.h"
#include "battle/act/action.h"
#include "battle/act/battle_utilities.h"
#include "battle/act/hud_orders.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/snapshot_vitals.h"
#include "battle/logic/turn/execute_skill.h"
#include "battle/skills_stage_uses.h"
#include "battle/support/log_entries.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/units_stage.h"
#include "battle/units_stage_battle.h"
#include "framework/core.h"
#include "framework/test_stage.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle {
namespace {

constexpr double kUseSeconds = 1.0;
constexpr std::int32_t kAttackKind = 2;
// Stat ids of the attack's base: the attacker's second or fourth stat, the target's third.
constexpr std::int32_t kPhysicalStat = 2;
constexpr std::int32_t kMagicalStat = 4;
constexpr std::int32_t kTargetDefence = 16;
// The use is announced, charged and carried out on the target it is given.
constexpr std::uint8_t kAnnounceUse = 0x01;
constexpr std::int32_t kCommitToTargets = 1;

// The attack's numbers for this pair: scale x attack + addend, less half the defence, times the
// row's factor, and what the formula gives without the rolls.
std::string formula_text(const info::skillinf_t& row, const unit::unit_snapshot_t& user,
                         const unit::unit_snapshot_t& target, double estimate)
{
    // The row's magical flag picks the attacker's stat, 4 or 2. Scale 1.5, attack 80, addend 10,
    // defence 40 and factor 1 read as 1.5 x 80 + 10 - 40 / 2, x 1 = 110; the last figure is the
    // estimate passed in, not worked out here.
    const logic::attack_row_t attack(row);
    const std::int32_t stat = (attack.mode_flags() & logic::attack_flags::kMagical) ? kMagicalStat : kPhysicalStat;
    char text[160];
    std::snprintf(text, sizeof text, "%g x %g + %g - %g / 2, x %g = %g", static_cast<double>(attack.scale()),
                  logic::snapshot_stat(user, target, stat, 0.0), static_cast<double>(attack.addend()),
                  logic::snapshot_stat(user, target, kTargetDefence, 0.0), static_cast<double>(attack.factor()),
                  estimate);
    return text;
}

double estimate(const info::skillinf_t& row, const unit::unit_snapshot_t& user, const unit::unit_snapshot_t& target)
{
    // The snapshot's unit is dereferenced, so the user's snapshot must hold one.
    logic::condition_source_t source(*user.unit);
    return logic::attack_damage({user, source, target, row, nullptr, target.hp_now()}).damage;
}

// The target comes back to its full HP when the blow might fell it: the stage shows blows, not
// deaths. A critical blow ignores the defence, so twice the estimate is the margin.
void keep_standing(const info::skillinf_t& row, unit::unit_t& user, const std::shared_ptr<unit::unit_t>& target)
{
    // With 100 HP, an estimate of 49 leaves 100 - 98 = 2 and the target stays as it is, while 50
    // leaves 0, below 1, and the HP is refilled.
    if (target->hp() - 2.0 * estimate(row, unit::unit_snapshot_t(user.shared_unit()), unit::unit_snapshot_t(target)) >= 1.0)
        return;
    target->set_stored_hp(target->max_hp(), false);
    DebugPrintf("TestStage: skills unit %u back to %g HP", target->serial, target->hp());
}

// The formula's numbers as a line of the battle log ahead of the use's own lines.
std::string formula_line(const info::skillinf_t& row, unit::unit_t& user, const std::shared_ptr<unit::unit_t>& target,
                         act::order_list_t& orders)
{
    const unit::unit_snapshot_t user_snapshot(user.shared_unit());
    const unit::unit_snapshot_t target_snapshot(target);
    const std::string formula =
        formula_text(row, user_snapshot, target_snapshot, estimate(row, user_snapshot, target_snapshot));
    bttext_message_t message{u"<skill>: " + std::u16string(formula.begin(), formula.end())};
    bttext_put_skill(message, row.id);
    // The list is still empty here, since use calls this before execute; that order keeps the
    // formula ahead.
    orders.push_back(make_log_order_single(log_text_t(std::u16string_view(message.text))));
    return formula;
}

void face(unit::unit_t& user, const unit::unit_t& target)
{
    const stratum::horizontal_t from = user.position();
    const stratum::horizontal_t to = target.position();
    // On a shared cell the offset is 0,0 and names no direction, so the user keeps the one it has.
    if (from != to)
        user.dir = act::dir8_from_offset(static_cast<float>(to.x - from.x), static_cast<float>(to.z - from.z));
}

// The battle log's lines the orders carry, in their order.
void log_lines(const act::order_list_t& orders)
{
    // Lines sit in two places: as orders of their own and among the suborders of an action, one
    // level down. Orders of other types are passed over.
    for (const auto& order : orders) {
        if (const auto* line = dynamic_cast<const act::log_t*>(order.get()))
            DebugPrintfW(u"TestStage: skills log: %s", std::u16string(line->text.view()).c_str());
        if (const auto* use = dynamic_cast<const act::action_t*>(order.get()))
            for (const auto& suborder : use->suborders)
                if (const auto* line = dynamic_cast<const act::show_log_t<0>*>(suborder.get()))
                    DebugPrintfW(u"TestStage: skills log: %s", std::u16string(line->text.view()).c_str());
    }
}

struct unit_state_t {
    std::int32_t record = 0;
    stratum::horizontal_t cell{};
    double hp = 0.0;
    std::size_t carried = 0;
};

// What a use may change, taken before and after it.
struct battle_state_t {
    std::map<serial_t, unit_state_t> units;
    std::size_t traps = 0;
    std::int32_t bag_pieces = 0;
    // Empty while no alert is on, which the comparison tells apart from an alert with 0 turns
    // left.
    std::optional<std::int32_t> alert_turns;
    std::optional<float> darkness;
};

std::size_t carried_items(const unit::unit_t& unit)
{
    // Units of other types count 0 before and after, so they never show a change in what they
    // carry.
    const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&unit);
    return enemy != nullptr ? enemy->level_record().held_items.size() : 0;
}

// Copies values and keeps no pointer to a unit, so a state taken earlier stays as it was while
// units move, take damage or leave.
battle_state_t state_of(system_t& system)
{
    battle_state_t state;
    for (const auto& [serial, unit] : system.units)
        state.units[serial] = {unit->race(), unit->position(), unit->hp(), carried_items(*unit)};
    for (const unit::lower_cell_index_t::entry_t& entry : system.lowers.entries())
        state.traps += dynamic_cast<const unit::ltrap_t*>(entry.object.get()) != nullptr;
    state.bag_pieces = units_stage_battle_t::bag_pieces();
    if (system.turn_step.alert)
        state.alert_turns = system.turn_step.alert->turns_left;
    state.darkness = system.field_conditions.darkness;
    return state;
}

void log_unit_changes(system_t& system, const battle_state_t& before, const battle_state_t& after)
{
    // Units in the first state alone have left, those in the second alone have come in, and the
    // rest are compared field by field, in the map's serial order.
    for (const auto& [serial, was] : before.units)
        if (!after.units.contains(serial))
            DebugPrintf("TestStage: skills unit %u leaves the battle", serial);
    for (const auto& [serial, now] : after.units) {
        const auto was = before.units.find(serial);
        if (was == before.units.end()) {
            DebugPrintf("TestStage: skills unit %u of record 0x%08x comes in at cell %d,%d", serial,
                        static_cast<unsigned>(now.record), now.cell.x, now.cell.z);
            // A newcomer has no earlier entry, and going on would read through the end iterator.
            continue;
        }
        if (was->second.cell != now.cell)
            DebugPrintf("TestStage: skills unit %u moves from %d,%d to %d,%d", serial, was->second.cell.x,
                        was->second.cell.z, now.cell.x, now.cell.z);
        if (was->second.hp != now.hp)
            DebugPrintf("TestStage: skills unit %u has HP %g", serial, now.hp);
        if (was->second.carried != now.carried) {
            // The state doesn't hold loot_turns, so it is read from the unit itself, with 0 for a
            // unit no longer found.
            const std::shared_ptr<unit::unit_t> unit = system.find_unit(serial);
            DebugPrintf("TestStage: skills unit %u carries %zu items and keeps away %d turns", serial, now.carried,
                        unit ? unit->ai().loot_turns : 0);
        }
    }
}

void log_floor_changes(const battle_state_t& before, const battle_state_t& after)
{
    if (before.traps != after.traps)
        DebugPrintf("TestStage: skills %zu traps lie on the floor", after.traps);
    if (before.bag_pieces != after.bag_pieces)
        DebugPrintf("TestStage: skills the bag holds %d pieces", after.bag_pieces);
    // An alert that begins or whose count changes is logged; one that ends is not, as no number is
    // left to print. The darkness below follows the same rule.
    if (before.alert_turns != after.alert_turns && after.alert_turns)
        DebugPrintf("TestStage: skills the floor is on alert for %d turns", *after.alert_turns);
    if (before.darkness != after.darkness && after.darkness)
        DebugPrintf("TestStage: skills the floor darkens by %g", static_cast<double>(*after.darkness));
}

// One use a second, each a real use on the units stage's battle.
class skills_show_t final : public advancer::node_t {
public:
    explicit skills_show_t(units_view_t view) : advancer::node_t(0), view_(view) {}

    void advance(core::frame_t& frame) override
    {
        // Time counts on while the orders play, so after an animation longer than a second the
        // next step starts in the first frame that finds both engines empty. Without that wait a
        // new use could start while the last one still plays.
        waited_ += frame.delta;
        Interface::implement_t& implement = view_.facade.implement();
        if (waited_ < kUseSeconds || !implement.front->engine->is_empty() || !implement.back->engine->is_empty())
            return;
        waited_ = 0.0;
        // Turns owed from the last use come first: an entry with 2 own turns is followed by two of
        // these steps, and then by the next use.
        if (own_turns_left_ > 0) {
            --own_turns_left_;
            own_turn();
            return;
        }
        const std::span<const stage_use_t> uses = skills_stage_uses();
        // The list must not be empty: it is indexed here and its size is the divisor below.
        const stage_use_t& next = uses[next_];
        // A use that worked moves the show on at once. One that failed is counted: with 3 tries
        // the first and second failure leave next_ where it is, and the third makes 3 < 3 false
        // and moves on.
        if (!use(next) && ++tries_ < next.tries)
            return;
        tries_ = 0;
        next_ = (next_ + 1) % uses.size();
        own_turns_left_ = next.own_turns;
        // Picked after the use, from the battle as the use left it. A null pick is taken by
        // own_turn as the end of the turns.
        own_turner_ = next.own_turns > 0 ? pick_user(view_.battle, next.user) : nullptr;
    }

private:
    // Whether the use did what it is tried for: its target left the battle or moved.
    bool use(const stage_use_t& entry)
    {
        const info::skillinf_t* row = find_skillinf(entry.skill);
        const std::shared_ptr<unit::unit_t> user = pick_user(view_.battle, entry.user);
        const std::shared_ptr<unit::unit_t> target = user ? pick_target(view_.battle, entry.target, *user) : nullptr;
        if (row == nullptr || !user || !target) {
            DebugPrintf("TestStage: skills skill 0x%08x has no %s", static_cast<unsigned>(entry.skill),
                        row == nullptr ? "row" : !user ? "user" : "target");
            // Reported as done, so an entry that can't be carried out is passed over and not tried
            // again.
            return true;
        }
        if (target != user)
            face(*user, *target);
        act::order_list_t orders;
        std::optional<std::string> formula;
        if (row->kind == kAttackKind) {
            // The refill comes before the formula is written and before the state and HP below are
            // read, so it doesn't count as an effect of the use.
            keep_standing(*row, *user, target);
            formula = formula_line(*row, *user, target, orders);
        }
        system_t& system = view_.battle.system();
        const battle_state_t before = state_of(system);
        const double hp_before = target->hp();
        const stratum::horizontal_t cell_before = target->position();
        std::shared_ptr<act::action_t> order;
        const std::int32_t result = execute(*row, entry.chosen, *user, target, orders, order);
        // A hit state of -1 means that there was no order, or one without targets.
        DebugPrintf("TestStage: skills use 0x%08x by unit %u on unit %u: hit state %d, HP %g -> %g%s%s%s",
                    static_cast<unsigned>(entry.skill), user->serial, target->serial,
                    !order || order->targets.empty() ? -1 : order->targets.front().result, hp_before, target->hp(),
                    formula ? "; formula " : "", formula ? formula->c_str() : "",
                    result == logic::kUseNotExecuted ? "; not carried out" : "");
        play_logged(before, orders);
        // Success is a changed cell for target_moves, and otherwise a serial the system no longer
        // finds. The shared pointer keeps the target readable even after it has left the battle.
        if (entry.until == stage_until_t::target_moves)
            return target->position() != cell_before;
        return system.find_unit(target->serial) == nullptr;
    }

    // A turn of the unit's own, its AI choosing what it does while the others stand.
    void own_turn()
    {
        system_t& system = view_.battle.system();
        const std::shared_ptr<unit::player_unit_t> hero = view_.battle.player();
        // own_turner_ keeps the object alive even after the unit has left the battle, so its
        // presence is checked by serial. Without the unit or the hero the remaining turns are
        // given up and the next step is a use.
        if (!own_turner_ || !hero || !system.find_unit(own_turner_->serial)) {
            own_turns_left_ = 0;
            return;
        }
        unit::unit_t& unit = *own_turner_;
        const stratum::horizontal_t from = unit.position();
        // The old cell, the distance and the state are read ahead of npc_turn, which may move the
        // unit and change the others.
        const std::int32_t distance_before = area_distance(hero->area(), unit.area());
        const battle_state_t before = state_of(system);
        const act::order_list_t orders = view_.battle.npc_turn(unit);
        const stratum::horizontal_t to = unit.position();
        DebugPrintf("TestStage: skills unit %u takes a turn of its own from %d,%d to %d,%d, %d -> %d cells from the "
                    "hero, keeps away %d turns more",
                    unit.serial, from.x, from.z, to.x, to.z, distance_before, area_distance(hero->area(), unit.area()),
                    unit.ai().loot_turns);
        play_logged(before, orders);
    }

    // The orders' lines and what they changed since `before` are logged, then the orders play.
    void play_logged(const battle_state_t& before, const act::order_list_t& orders)
    {
        system_t& system = view_.battle.system();
        log_lines(orders);
        // Taken before the orders play, so the log shows what the battle logic did and doesn't
        // wait for the animation.
        const battle_state_t after = state_of(system);
        log_unit_changes(system, before, after);
        log_floor_changes(before, after);
        act::play_orders(&view_.facade, orders);
    }

    // The skill's execution by the user on the target, announced and charged as a command's.
    static std::int32_t execute(const info::skillinf_t& row, std::int32_t chosen, unit::unit_t& user,
                                const std::shared_ptr<unit::unit_t>& target, act::order_list_t& orders,
                                std::shared_ptr<act::action_t>& order)
    {
        unit::skill_use_t skill_use(&row, chosen, 0, std::weak_ptr<unit::object_t>{}, 0);
        std::uint8_t flags = kAnnounceUse;
        const logic::unit_list_t targets{target};
        return logic::execute_skill(orders, order, user, false, skill_use, nullptr, kCommitToTargets, 0, nullptr,
                                    &flags, nullptr, &targets, nullptr, 0, 0, {});
    }

    units_view_t view_;
    std::size_t next_ = 0;
    std::int32_t tries_ = 0;
    double waited_ = 0.0;
    std::shared_ptr<unit::unit_t> own_turner_;
    std::int32_t own_turns_left_ = 0;
};

void Decorate(std::string_view, core::core_t& core)
{
    const std::optional<units_view_t> view = DecorateUnitsView(core, arrange_skills_stage);
    if (!view)
        return;
    auto show = std::make_shared<skills_show_t>(*view);
    core.advancers.add(std::shared_ptr<advancer::node_t>(show));
    // Held here as well as handed to the advancers, so the node lives at least as long as this
    // list keeps it.
    core.lifetime_holds.push_back(show);
}

}  // namespace

void InstallSkillsStage()
{
    // The whole value has to match; a longer one that merely starts with it doesn't select this
    // stage.
    test_stage::stage_content_t content{[](std::string_view value) { return value == kSkillsStageValue; }, Decorate};
    content.keepsCameraStill = true;
    test_stage::AddStageContent(std::move(content));
}

}  // namespace rothmel::battle
