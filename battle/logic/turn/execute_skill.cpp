/*
 * Carries one use through a chain of steps that share the members of a `use_run_t` built for that
 * call alone. `prepare` creates the use order and decides `fixed_`, `aim` picks the units,
 * `make_snapshots` wraps them, and `run_actions` hands the snapshots to the action passes, which
 * come back through hooks for each target. Those hooks write log lines, reactions and deaths into
 * the same order. Later steps read what earlier ones left: `reach_` and the order's targets decide
 * whether a thrown item hit and whether the use counts as executed. Only an executed use is
 * charged, pushed to the caller's list and observed by NPCs.
 */
#include "battle/logic/turn/execute_skill.h"

#include <algorithm>
#include <set>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/actions/action_passes.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/logic/actions/walk_action.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/hidden_attacker.h"
#include "battle/logic/turn/boss_fall.h"
#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/turn/item_marks.h"
#include "battle/logic/turn/ranged_path.h"
#include "battle/logic/turn/reactions.h"
#include "battle/logic/turn/result_presentation.h"
#include "battle/logic/turn/thrown_items.h"
#include "battle/logic/turn/use_aim.h"
#include "battle/logic/turn/use_announcement.h"
#include "battle/logic/turn/use_costs.h"
#include "battle/logic/turn/use_deaths.h"
#include "battle/logic/turn/use_order.h"
#include "battle/logic/turn/use_passives.h"
#include "battle/logic/turn/use_rows.h"
#include "battle/logic/turn/warp_presentation.h"
#include "battle/support/moved_unit_notices.h"
#include "battle/support/chain_scans.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/hold.h"
#include "battle/unit/lower.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

// A record with this value in its word at 0x08 is displayed under its own id; any other value
// there is the display id itself.
constexpr std::int32_t kOwnDisplayId = 0x23FFFFFF;
constexpr std::int32_t kDisplayPassive = 112;
constexpr std::int32_t kLinkedDisplayPassive = 169;
constexpr std::int32_t kRequiredKindsPassive = 116;
constexpr std::int32_t kAnyKindPassive = 130;
constexpr std::int32_t kEvadedText = 204;
constexpr std::int32_t kNoEffectText = 186;
// A use whose range key is listed here counts as fixed, so it is carried out even when the aim
// finds no unit.
constexpr std::int32_t kFixedRangeKeys[] = {0x220000F6, 0x220000F7, 0x220000FD};

std::int32_t display_id_of(const info::skillinf_t& row)
{
    const auto id = fields::read_at<std::int32_t>(row, 0x08);
    return id == kOwnDisplayId ? row.id : id;
}

// The first of the user's passive rows of the kind keyed by the display record's id replaces the
// display id; without such a row it stays.
std::int32_t replaced_display(unit::unit_t& user, std::int32_t kind, std::int32_t key, std::int32_t id)
{
    // Returning true ends the walk over the rows, which is what makes the first match win; a later
    // row with the same key is not looked at.
    user.for_each_passive(kind, [&](const info::passiveinf_t& row) {
        if (fields::passive_param(row, 0) != key)
            return false;
        id = fields::passive_param(row, 1);
        return true;
    });
    return id;
}

// The confused user turns to any other direction, drawn from the dungeon's state B.
void turn_confused(unit::unit_t& user)
{
    // The draw has seven outcomes for the seven directions that differ from the present one. A
    // draw equal to the present direction stands for 7: facing 3, a draw of 3 gives 7 and a draw
    // of 5 gives 5. Facing 7, no draw can collide, so 0 to 6 are used as they come.
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(seed_role_t::movement_b)];
    xorshift32_t engine(word);
    auto direction = static_cast<std::int32_t>(random_index(engine, 7));
    // The advanced state goes back into the dungeon's word; without this the next draw from it
    // would repeat this one.
    word = engine.x;
    user.dir = direction == user.dir ? 7 : direction;
}

// Mode 1 forces the rule on, mode 0 leaves it to the user's passives, and any other value switches
// it off even for a user who has the passive.
bool rule_applies(unit::unit_t& user, std::int32_t kind, std::int32_t mode)
{
    return mode == 1 || (mode == 0 && user.has_passive(kind));
}

// Collects parameter 0 of the rows whose parameter 1 names the skill. The callback returns false
// so that the walk goes on through all rows. The list may be empty, which the two rules in
// `excluded` treat in opposite ways.
std::vector<std::int32_t> listed_kinds(unit::unit_t& user, std::int32_t kind, std::int32_t skill)
{
    std::vector<std::int32_t> kinds;
    user.for_each_passive(kind, [&](const info::passiveinf_t& row) {
        if (fields::passive_param(row, 1) == skill)
            kinds.push_back(fields::passive_param(row, 0));
        return false;
    });
    return kinds;
}

// The result is the square of the distance: centres 3 and 4 cells apart give 25, not 5. That is
// enough to order units, but it must not be compared with a range in cells.
double centre_distance(const unit::unit_t& a, const unit::unit_t& b)
{
    const stratum::float_point_t ca = stratum::rect_center(a.area());
    const stratum::float_point_t cb = stratum::rect_center(b.area());
    const double dx = static_cast<double>(ca.x) - cb.x;
    const double dz = static_cast<double>(ca.z) - cb.z;
    return dx * dx + dz * dz;
}

bool is_companion(const unit::unit_t& unit) { return (unit::friendly_byte(unit.sides) & 0x02u) != 0; }

// Some attack row of the use puts companion targets first.
bool companions_first(const action_list_t& list)
{
    // An action may have no effect row, so the pointer is tested before the row's kind and flag
    // byte are read.
    return std::ranges::any_of(list.actions, [](const std::unique_ptr<action_t>& action) {
        return action->effect != nullptr && action->effect->kind == kAttackKind && (byte_at(*action->effect, 0x21) & 0x10) != 0;
    });
}

// The requests an attack left on the target: what it turns into, divides into or splits into.
void present_replacements(act::action_t& order, subject_ref_t subject, unit::unit_snapshot_t& target)
{
    if (target.transform_kind != nullptr)
        present_transform(order, subject.index(), *target.unit, *target.transform_kind);
    if (target.call_reaction)
        present_divide(order, subject.index(), *target.unit, target.call_reaction->rows);
    if (target.threshold_reaction)
        present_split(order, subject.index(), *target.unit, *target.threshold_reaction);
}

// Slot 0 and slot 3 each have their own order; every other slot, such as the 4 used for the
// no-effect line, takes the last branch. An empty line is dropped, so callers need not test for
// one.
void push_line(act::action_t& order, std::int32_t slot, log_text_t line)
{
    if (line.view().empty())
        return;
    if (slot == 0)
        push_show_log_order(order, line);
    else if (slot == 3)
        show_log_push_2(order, line);
    else
        show_log_push_3b(order, line);
}

// One execution, its steps in order; everything it works on lives as long as the call.
class use_run_t {
public:
    // `effective_` is bound here for the whole run, so the use must already have its skill record;
    // `execute_skill` tests that first. `user` and `use` are held by reference and must outlive
    // the object.
    use_run_t(unit::unit_t& user, unit::skill_use_t& use) : user_(user), use_(use), effective_(*effective_record(use)) {}

    std::int32_t run(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, bool turned,
                     const use_quirks_t* quirks, std::int32_t commit, std::int32_t snapshot_passives,
                     FLICK_WEAPON* evasion_out, std::uint8_t* use_flags, unit_list_t* collected_out,
                     const unit_list_t* preset_targets, std::shared_ptr<warping_t>* warp, std::int32_t rule116_mode,
                     std::int32_t rule130_mode, const subjects_callback_t& on_subjects);

private:
    void prepare(bool turned, const use_quirks_t* quirks, std::int32_t commit, std::int32_t snapshot_passives,
                 std::uint8_t flags, bool warped);
    void set_display_id();
    void announce(std::uint8_t flags);
    void aim(const unit_list_t* preset_targets);
    void discard_pending_held();
    void make_snapshots();
    void run_actions(std::int32_t rule116_mode, std::int32_t rule130_mode);
    bool excluded(unit::unit_snapshot_t& target);
    std::int32_t face_user(unit::unit_snapshot_t& target);
    void after_target(subject_ref_t subject, unit::unit_snapshot_t& target, bool applied);
    void note_touched(const unit::unit_snapshot_t& target, bool applied);
    void keep_counter_snapshot();
    void carry_out_walk_plan();
    void finish_passes(FLICK_WEAPON* evasion_out);
    void reveal_ranged_path();
    void learn_used_item();
    void push_throw_line();
    void observe_use(act::order_list_t& orders);
    bool kind_one() const { return use_.skill->kind == kThrownKind; }

    unit::unit_t& user_;
    unit::skill_use_t& use_;
    // Flag bytes, range key and costs-related tests in this class go by this record, while target
    // collecting, the effect list and the rule rows go by `use_.skill`. The two may differ, so one
    // must not be swapped for the other.
    const info::skillinf_t& effective_;
    system_t* system_ = nullptr;
    std::shared_ptr<unit::player_unit_t> player_;
    bool active_player_ = false;
    bool companion_user_ = false;
    // Set when the use is to happen whether or not it finds a target. It is settled in `prepare`,
    // because `aim` and the executed test both depend on it.
    bool fixed_ = false;
    bool user_warded_ = false;
    stratum::horizontal_t start_position_{};
    std::shared_ptr<act::action_t> order_;
    announcement_t announcement_;
    std::shared_ptr<unit::litem_t> carried_;
    aim_t aim_;
    target_list targets_;
    // Stays null when the aim finds no unit and the use is not fixed, so steps that run after that
    // branch have to test it.
    std::unique_ptr<unit::unit_snapshot_t> user_snapshot_;
    known_item_set_t known_items_;
    // The actions were given raw pointers to the order, the user's snapshot and `known_items_`.
    // Being declared after those members, the list is destroyed before them.
    action_list_t actions_;
    // Result of the action passes. The starting 1 keeps a use whose actions never ran from passing
    // for a hit, which needs 2.
    std::int32_t reach_ = 1;
    std::vector<std::int32_t> rule116_kinds_;
    std::vector<std::int32_t> rule130_kinds_;
    bool rule116_ = false;
    bool rule130_ = false;
    bool user_hidden_ = false;
    bool postponed_pushed_ = false;
    bool step_requested_ = false;
    // The target that was being dealt with when the user was found down.
    unit::unit_t* users_killer_ = nullptr;
    // Built in `prepare` rather than in the constructor because it works on the order, which does
    // not exist earlier.
    std::unique_ptr<use_deaths_t> deaths_;
};

void use_run_t::prepare(bool turned, const use_quirks_t* quirks, std::int32_t commit, std::int32_t snapshot_passives,
                        std::uint8_t flags, bool warped)
{
    system_ = user_.owner;
    player_ = system_->active_player();
    active_player_ = player_.get() == &user_;
    // Taken before any step can move the user; `observe_use` compares it with the final position.
    start_position_ = user_.position();
    // The active player is left out even if its side byte has the companion bit, so the two flags
    // are never both set.
    companion_user_ = !active_player_ && (unit::friendly_byte(user_.sides) & 0x02u) != 0;
    // Quirks passed by the caller win, and the link is asked only when there are none, so a use is
    // not rolled twice. `rolled` is declared outside the condition because `in_force` may refer to
    // it until the end of the method.
    use_quirks_t rolled;
    if (quirks == nullptr && use_links().roll_use_quirks.is_set())
        rolled = use_links().roll_use_quirks.call_or(use_quirks_t{}, user_, use_);
    const use_quirks_t& in_force = quirks != nullptr ? *quirks : rolled;
    fixed_ = commit == 1 || warped;
    // Confusion turns the user before the order is made and before `aim` reads `user_.dir`, so
    // targets are collected along the new direction. It also fixes the use: a confused user facing
    // nobody still spends it.
    if (in_force.confused) {
        turn_confused(user_);
        turned = true;
        fixed_ = true;
    }
    const auto range_key = fields::read_at<std::int32_t>(effective_, 0x10);
    fixed_ = fixed_ || std::ranges::find(kFixedRangeKeys, range_key) != std::end(kFixedRangeKeys);
    order_ = make_use_order({user_, use_.action_flag != 0, flags, effective_, use_.action_word, snapshot_passives == 1});
    order_->user.moved = turned ? 1 : 0;
    // Every use run here reports what its absorbing rows took, once, in their after pass.
    order_->absorb_log = 1;
    set_display_id();
    user_warded_ = is_warded_area(*system_, user_.area());
    deaths_ = std::make_unique<use_deaths_t>(*order_, user_, effective_, use_.action_flag != 0);
}

void use_run_t::set_display_id()
{
    // A reported record, when there is one, stands in for the effective one, but only for the
    // display.
    const info::skillinf_t& display = use_.reported != nullptr ? *use_.reported : effective_;
    // The first lookup is keyed by the record's id, the linked one by the result of the first. Say
    // record 500 shows its own id: a row 500 to 620 gives 620, and with link state 1 a linked row
    // must be keyed 620, not 500, to replace it again.
    std::int32_t id = replaced_display(user_, kDisplayPassive, display.id, display_id_of(display));
    if (unit::link_state(user_) == 1)
        id = replaced_display(user_, kLinkedDisplayPassive, id, id);
    order_->motion_id = static_cast<std::uint32_t>(id);
}

void use_run_t::announce(std::uint8_t flags)
{
    // Without the announce bit `carried_` stays null as well, which also silences the line after
    // the throw.
    if ((flags & kUseAnnounce) == 0)
        return;
    announcement_ = announce_use(use_, user_, effective_);
    if (announcement_.line)
        push_line(*order_, 0, *announcement_.line);
    // The use holds its item only weakly. Taking a shared hold now lets `push_throw_line` still
    // name the item after the actions have run, even if its other owners have let it go.
    if (announcement_.after_throw_text != 0)
        carried_ = use_.source.lock();
}

void use_run_t::aim(const unit_list_t* preset_targets)
{
    skill_targets_t targets;
    // An empty preset list is treated like none and leads to normal collecting. A filled one
    // bypasses the range roll entirely and marks the order.
    if (preset_targets != nullptr && !preset_targets->empty()) {
        add_unit_entry(targets, user_.area(), *preset_targets);
        order_->preset_mark = 1;
    } else {
        const skill_roll_t roll =
            skill_roll_init(static_cast<std::uint32_t>(fields::read_at<std::int32_t>(effective_, 0x10)), user_);
        const bool target_option = false;
        targets = collect_targets_with_roll(*use_.skill, roll, user_, user_.dir, fixed_, target_option);
    }
    // Entries of a thrown use lose their units but keep their place in the list, so the choice
    // below is made without units. Preset units are cleared in the same way.
    if (kind_one())
        for (target_entry_t& entry : targets.entries)
            entry.units.clear();
    // The origin is held weakly too and may be gone by now; the choice then gets a null
    // preference.
    std::shared_ptr<unit::object_t> preferred = use_.origin.lock();
    aim_ = choose_aim(targets, user_, preferred);
    order_->focus_cells = {aim_.area.lo.x, aim_.area.lo.z, aim_.area.hi.x, aim_.area.hi.z};
    order_->effect_cells = aim_.cells;
}

// The object the presentation still held goes with this use's order, which lets it go.
void use_run_t::discard_pending_held()
{
    // Moving the pointer out empties the system's slot, so the object is handed over once. A use
    // that stops for lack of targets does not get here and leaves it pending for a later one.
    std::shared_ptr<const void> held = std::move(system_->pending_held);
    if (held == nullptr)
        return;
    if ((byte_at(*use_.skill, 0x54) & 0x80) != 0)
        append_suborder(*order_, make_discard_object_2(std::move(held)));
    else
        append_suborder(*order_, make_discard_object_1(std::move(held)));
}

void use_run_t::make_snapshots()
{
    // Nulls have to go first, since the comparison below dereferences both units.
    std::erase(aim_.units, nullptr);
    // Nearest units come first, and units at equal distance keep the order the aim gave them.
    std::stable_sort(aim_.units.begin(), aim_.units.end(), [&](const auto& a, const auto& b) {
        return centre_distance(*a, user_) < centre_distance(*b, user_);
    });
    // Farthest first for records with this bit. The reversal flips ties as well: A at 1, B and C
    // both at 4 become C, B, A.
    if ((byte_at(effective_, 0x53) & 0x10) != 0)
        std::reverse(aim_.units.begin(), aim_.units.end());
    // Remembered before any action runs, so a user whom the use itself reveals still counts as a
    // hidden attacker in `after_target`.
    user_hidden_ = !unit_unhidden(user_);
    for (const std::shared_ptr<unit::unit_t>& unit : aim_.units)
        targets_.push_back(std::make_unique<unit::unit_snapshot_t>(unit));
    // A user who is also a target has a separate snapshot in `targets_`; marks set on one do not
    // show on the other.
    user_snapshot_ = std::make_unique<unit::unit_snapshot_t>(user_.shared_unit());
    party_trigger(*use_.skill, *order_, *user_snapshot_);
}

void use_run_t::run_actions(std::int32_t rule116_mode, std::int32_t rule130_mode)
{
    rule116_ = rule_applies(user_, kRequiredKindsPassive, rule116_mode);
    rule130_ = rule_applies(user_, kAnyKindPassive, rule130_mode);
    rule116_kinds_ = listed_kinds(user_, kRequiredKindsPassive, use_.skill->id);
    rule130_kinds_ = listed_kinds(user_, kAnyKindPassive, use_.skill->id);
    // The actions keep working through these pointers during the passes, so what they point to are
    // members and not locals.
    const action_args_t args{order_.get(), user_snapshot_.get(), &known_items_, &use_, nullptr, nullptr};
    actions_ = make_actions(args, build_effect_list(*use_.skill), targets_);
    // Runs after the distance sort and, being stable, keeps that order within each group: enemy A,
    // companion B, enemy C, companion D become B, D, A, C. Only the owning pointers move, so a
    // snapshot's address stays valid for the actions already made.
    if (companions_first(actions_))
        std::stable_sort(targets_.begin(), targets_.end(), [](const auto& a, const auto& b) {
            return is_companion(*a->unit) && !is_companion(*b->unit);
        });
    target_pass_hooks_t hooks;
    hooks.excluded = [this](unit::unit_snapshot_t& target) { return excluded(target); };
    hooks.face_user = [this](unit::unit_snapshot_t& target) { return face_user(target); };
    hooks.after_target = [this](subject_ref_t subject, unit::unit_snapshot_t& target, bool applied) {
        after_target(subject, target, applied);
    };
    hooks.before_after_pass = [this] { trigger_party(*use_.skill, *order_, user_, targets_); };
    reach_ = run_action_passes(actions_, *order_, use_, targets_, hooks);
}

// Tells the passes to skip a target; the first reason that holds decides. A use with its action
// flag set that is no longer active skips everyone, whatever the target.
bool use_run_t::excluded(unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    if (use_.action_flag != 0 && use_.active == 0)
        return true;
    if (target_out_of_reach(*system_, user_, user_warded_, unit))
        return true;
    const auto has = [&](std::int32_t kind) { return unit.has_passive(kind); };
    // The target needs every listed kind. With an empty list `all_of` is true, so the rule then
    // excludes nobody.
    if (rule116_ && !std::ranges::all_of(rule116_kinds_, has))
        return true;
    // One listed kind is enough. With an empty list `none_of` is true, so here a rule in force
    // without rows for the skill excludes every target.
    return rule130_ && std::ranges::none_of(rule130_kinds_, has);
}

// A negative direction means there is none to turn to; the target then keeps its facing, and the
// negative value is still returned to the caller.
std::int32_t use_run_t::face_user(unit::unit_snapshot_t& target)
{
    const std::int32_t direction =
        direction_toward(stratum::rect_center(target.unit->area()), stratum::rect_center(user_.area()));
    if (direction >= 0)
        target.unit->dir = direction;
    return direction;
}

// Runs once the passes are done with a target. Result lines come first, then reactions and
// replacements, and the death check last, so that the order holds what the target did before it
// goes down.
void use_run_t::after_target(subject_ref_t subject, unit::unit_snapshot_t& target, bool applied)
{
    if (target.avoided())
        push_line(*order_, 3, unit_line(kEvadedText, *target.unit, 0));
    if ((byte_at(effective_, 0x52) & 0x02) != 0 && hit_state(*subject) < kHit && kind_one()) {
        bttext_message_t message = bttext_plain_text(kNoEffectText, 0);
        bttext_put_unit_of(message, *target.unit);
        bttext_put_skill(message, effective_.id);
        push_line(*order_, 4, unit::shared_text(message.text));
    }
    // The postponed announcement follows the result lines of the first target handled, and the
    // flag keeps later targets from repeating it.
    if (!postponed_pushed_ && announcement_.postponed) {
        postponed_pushed_ = true;
        push_line(*order_, 0, unit_line(kPostponedAnnouncementText, user_, 0));
    }
    // Sticky across targets: one request is enough to make the whole use return
    // `kUseStepRequested`.
    step_requested_ = step_requested_ || user_snapshot_->step_requested;
    note_touched(target, applied);
    react_to_use({use_, user_, target, *subject, *use_.skill, *order_});
    if (user_hidden_ && (byte_at(effective_, 0x54) & 0x20) != 0)
        note_hidden_attacker(*target.unit, user_, reactions_allowed(use_));
    wake_up_target(*order_, target);
    present_replacements(*order_, subject, target);
    if (target.conditions_changed)
        show_unit_conditions(*order_, target);
    if (user_snapshot_->conditions_changed)
        show_unit_conditions(*order_, *user_snapshot_);
    // A target that evaded turns to the user, unless the record's bit 0x80 forbids it or the
    // subject already has a direction; -1 marks one not yet set.
    if (target.avoided() && (byte_at(effective_, 0x52) & 0x80) == 0 && turn_dir(*subject) == -1)
        turn_dir(*subject) = face_user(target);
    // Only the first target after which the user is marked down is kept. Later targets find the
    // mark set too and would otherwise take the blame in `finish_passes`.
    if (order_->user.down_mark != 0 && users_killer_ == nullptr)
        users_killer_ = target.unit.get();
    // Removal of a captured unit is tried only when the death check reports nothing, so a unit is
    // not taken out twice.
    if (!deaths_->check(*subject, *target.unit, nullptr, target.defeated_by != nullptr))
        deaths_->take_out_captured(*subject, *target.unit);
}

// The player's skills that ask for it remember, for the rest of the command, whom they reached.
void use_run_t::note_touched(const unit::unit_snapshot_t& target, bool applied)
{
    // `active_player_` is true only when `player_` points at the user, which is why the pointer
    // needs no test of its own.
    if (applied && active_player_ && (byte_at(effective_, 0x53) & 0x04) != 0)
        player_->touched_set.insert(target.unit->serial);
}

// A user felled by a counter leaves the counterer's record in the order.
void use_run_t::keep_counter_snapshot()
{
    const unit::unit_t* counterer = user_snapshot_ != nullptr ? user_snapshot_->defeated_by.get() : nullptr;
    if (counterer == nullptr || deaths_->reason_for(order_->user, true) != kFellToReflection)
        return;
    // Subjects store the serial as a signed number, so it is converted once before comparing. If
    // the counterer is not among the targets, the order gets no counter snapshot.
    const auto serial = static_cast<std::int32_t>(counterer->serial);
    for (const act::subject_t& subject : order_->targets)
        if (subject.unit == serial) {
            order_->counter_snapshot = static_cast<const act::unit_t&>(subject);
            return;
        }
}

// A walk row only plans; the user walks once every action has run, unless it fell meanwhile.
void use_run_t::carry_out_walk_plan()
{
    // Any HP below 1 counts as fallen: a user left with 0.5 does not walk.
    if (user_snapshot_->walk && user_.stored_hp() >= 1.0)
        carry_out_walk(*order_, user_, *user_snapshot_->walk);
}

// The user's own end is settled after all targets, since counters and the walk can still change
// its state. Bosses come last, because `fallen_bosses` is complete only once the death checks
// above are done.
void use_run_t::finish_passes(FLICK_WEAPON* evasion_out)
{
    if (user_snapshot_ != nullptr && user_snapshot_->conditions_changed)
        show_unit_conditions(*order_, *user_snapshot_);
    // `users_killer_` may be null here, when the user went down without a target being recorded
    // for it.
    if (user_.stored_hp() < 1.0 &&
        deaths_->check(order_->user, user_, users_killer_,
                       user_snapshot_ != nullptr && user_snapshot_->defeated_by != nullptr))
        keep_counter_snapshot();
    if (use_.callback)
        use_.callback();
    if (evasion_out != nullptr)
        *evasion_out = after_evasion_roll(use_, user_, effective_, targets_);
    // Each unit that collapses with the bosses goes through the same `deaths_` object as the
    // targets, so one place keeps the deaths of the use.
    if (!deaths_->fallen_bosses.empty())
        resolve_boss_deaths(*order_, &user_, deaths_->fallen_bosses,
                            [this](act::unit_t& record, unit::unit_t& unit) { deaths_->check(record, unit); });
}

// A ranged attack of the player shows the hidden traps its shot passes over; a thrown item only
// when it reached someone.
void use_run_t::reveal_ranged_path()
{
    if (!active_player_ || !aim_.entry_aimed || (byte_at(effective_, 0x56) & 0x10) == 0)
        return;
    // At distance 1 or less there are no cells between user and target area, so a path starts to
    // matter at 2.
    if (effective_.kind != kAttackKind || (byte_at(effective_, 0x22) & 0x40) == 0
        || area_distance(user_.area(), aim_.area) <= 1)
        return;
    // For a thrown item whose source still exists, both a recorded target and a `reach_` of 2 are
    // required; a throw that only aimed at someone reveals nothing.
    if (kind_one() && use_.source.lock() != nullptr && (order_->targets.empty() || reach_ != 2))
        return;
    order_->ranged_path = ranged_path(user_.area(), aim_.cells);
    reveal_path_traps(*system_, *order_, order_->ranged_path);
}

void use_run_t::learn_used_item()
{
    // A fixed use teaches its item even without a target, except for a thrown one, which must have
    // reached somebody.
    const bool reached = !order_->targets.empty() || (fixed_ && !kind_one());
    // `learn_item` stands last because it does the learning; the tests before it keep it from
    // being called for a use that should teach nothing.
    if (!active_player_ || use_.source_id == 0 || !reached || !learn_item(use_.source_id))
        return;
    known_items_.insert(use_.source_id);
    // The callback carries its own copy of the set and does not depend on this run. Ids the
    // actions put into `known_items_` are refreshed along with the one just learned.
    const known_item_set_t learned = known_items_;
    refresh_known_items(*system_, *order_, [learned](std::int32_t id) { return learned.contains(id); });
}

// Has to precede `throw_carried_item`, so the count in the line is the one the item has before the
// throw is dealt with.
void use_run_t::push_throw_line()
{
    if (carried_ == nullptr || announcement_.after_throw_text == 0)
        return;
    bttext_message_t message = bttext_plain_text(announcement_.after_throw_text, 0);
    bttext_put_unit_of(message, user_);
    append_item_with_count(message, carried_->item);
    push_line(*order_, 0, unit::shared_text(message.text));
}

// A player-side user that moved, or whose use calls for it, is looked at by every watching NPC;
// an NPC user takes its own step instead.
void use_run_t::observe_use(act::order_list_t& orders)
{
    const bool watched = (byte_at(effective_, 0x52) & 0x20) != 0 || user_.position() != start_position_;
    if (unit::friendly_byte(user_.sides) != 0 && watched) {
        for_each_npc_watcher(*system_, [&](unit::npc_unit_t& npc) { npc.turn_step(orders, true, &user_); });
        return;
    }
    // Also reached by a friendly NPC that neither moved nor used a watched skill: it takes its own
    // step although its side byte is set.
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(&user_))
        npc->turn_step(orders, true, nullptr);
}

std::int32_t use_run_t::run(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, bool turned,
                            const use_quirks_t* quirks, std::int32_t commit, std::int32_t snapshot_passives,
                            FLICK_WEAPON* evasion_out, std::uint8_t* use_flags, unit_list_t* collected_out,
                            const unit_list_t* preset_targets, std::shared_ptr<warping_t>* warp,
                            std::int32_t rule116_mode, std::int32_t rule130_mode, const subjects_callback_t& on_subjects)
{
    const std::uint8_t flags = use_flags != nullptr ? *use_flags : 0;
    // Both the pointer and the object behind it must be there; a caller may pass the address of an
    // empty pointer to mean no warp.
    const bool warped = warp != nullptr && *warp != nullptr;
    prepare(turned, quirks, commit, snapshot_passives, flags, warped);
    if (warped)
        make_warp_presentation(*order_, user_, *warp);
    // Handed out before the outcome is known, so the caller holds the order even when the result
    // is `kUseNotExecuted`.
    out_action = order_;
    announce(flags);
    aim(preset_targets);
    if (!aim_.units.empty() || fixed_) {
        discard_pending_held();
        make_snapshots();
        run_actions(rule116_mode, rule130_mode);
        carry_out_walk_plan();
        finish_passes(evasion_out);
    }
    // Aimed units alone do not make a use executed: unless it is fixed, at least one must have
    // been recorded as a subject of the order.
    const bool executed = fixed_ || !order_->targets.empty();
    if (executed)
        reveal_ranged_path();
    learn_used_item();
    push_throw_line();
    // Comes before the return below, so a thrown item is dealt with even when it met nobody and
    // the use counts as not executed.
    if (kind_one())
        throw_carried_item(*order_, use_, user_, !order_->targets.empty() && reach_ == 2);
    if (!executed)
        return kUseNotExecuted;
    charge_use_costs({*order_, use_, user_, companion_user_, active_player_, flags, outcome(*order_)});
    // A warp makes the use fixed in `prepare`, so a warped use does not leave through the return
    // above and its warp is ended here.
    if (warped && use_links().finish_warp.is_set())
        use_links().finish_warp.call(**warp);
    // The callback gets the subjects by mutable reference and may change them before the order
    // joins the list.
    if (on_subjects)
        on_subjects(order_->targets);
    orders.push_back(order_);
    if (collected_out != nullptr && user_snapshot_ != nullptr && !user_snapshot_->collected.empty())
        *collected_out = user_snapshot_->collected;
    // Comes after the push, so whatever the NPCs' steps append stands behind this use in the list.
    observe_use(orders);
    if (dynamic_cast<unit::npc_unit_t*>(&user_) != nullptr && user_.ai().seen_ids_enabled)
        user_.ai().seen_ids.insert(use_.skill->id);
    return step_requested_ ? kUseStepRequested : kUseExecuted;
}

}  // namespace

// One set of links for the whole program, built on the first call, so a module may fill it in
// without regard to initialization order.
use_links_t& use_links()
{
    static use_links_t links;
    return links;
}

// Quirks obtained here and passed on to `execute_skill` are not rolled a second time by the use.
use_quirks_t linked_use_quirks(unit::unit_t& user, const unit::skill_use_t& use)
{
    return use_links().roll_use_quirks.is_set() ? use_links().roll_use_quirks.call_or(use_quirks_t{}, user, use)
                                                : use_quirks_t{};
}

std::int32_t execute_skill(act::order_list_t& orders, std::shared_ptr<act::action_t>& out_action, unit::unit_t& user,
                           bool turned, unit::skill_use_t& use, const use_quirks_t* quirks, std::int32_t commit,
                           std::int32_t snapshot_passives, FLICK_WEAPON* evasion_out, std::uint8_t* use_flags,
                           unit_list_t* collected_out, const unit_list_t* preset_targets,
                           std::shared_ptr<warping_t>* warp, std::int32_t rule116_mode, std::int32_t rule130_mode,
                           subjects_callback_t on_subjects)
{
    // Tested before the run is built, because its constructor reads the record and `prepare` goes
    // through the owner. On this path `out_action` and `orders` are left untouched.
    if (use.skill == nullptr || user.owner == nullptr) {
        log_line_t("battle/logic/turn", __LINE__, log_line_t::error) << "a use without a skill record or a battle";
        return kUseNotExecuted;
    }
    use_run_t run(user, use);
    return run.run(orders, out_action, turned, quirks, commit, snapshot_passives, evasion_out, use_flags,
                   collected_out, preset_targets, warp, rule116_mode, rule130_mode, on_subjects);
}

}  // namespace rothmel::battle::logic
