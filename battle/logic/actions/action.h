// The effect actions of a skill use: one object per effect row, made by the factory and driven by
// the passes (action_passes.h) before the targets, once per target and after them. An action
// changes the game at once inside its hooks and records what the player sees in the skill use's
// presentation order (`act::action_t`, a different class from this one despite the name).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "battle/act/action.h"
#include "battle/support/hit_tests.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit_snapshot.h"
#include "zentlib/data/table_records.h"

namespace rothmel::battle {
class system_t;
}

namespace rothmel::battle::logic {

// The targets of one skill use, owned, in the order the target enumeration produced them.
using target_list = std::vector<std::unique_ptr<unit::unit_snapshot_t>>;
// Item kinds whose identity became known during the skill use; shared by its actions.
using known_item_set_t = std::set<std::int32_t>;

// A target's hit state, kept in its subject record's hit count.
inline constexpr std::int32_t kMissed = 0;
inline constexpr std::int32_t kNotAffected = 1;
inline constexpr std::int32_t kHit = 2;
inline constexpr std::int32_t kHitSpecial = 3;
inline std::int32_t& hit_state(act::subject_t& subject) { return subject.result; }
// The direction the target turned to face the user; -1 while it has not turned.
inline std::int32_t& turn_dir(act::subject_t& subject) { return subject.strike_class; }
// The order's outcome: 0 nothing happened, 1 a counted before hook ran or a target was left
// unaffected, 2 something took effect, 3 some target was hit with the special outcome.
inline std::int32_t& outcome(act::action_t& order) { return order.strike_level; }

// A subject record of the order by position. Actions may bring units into the battle and so grow
// the order's subject list while a record is in use; a position stays right when the list grows,
// where a reference would dangle.
class subject_ref_t {
public:
    subject_ref_t(act::action_t& order, std::size_t index) : order_(&order), index_(index) {}

    act::subject_t& operator*() const { return order_->targets[index_]; }
    act::subject_t* operator->() const { return &order_->targets[index_]; }
    std::size_t index() const { return index_; }

private:
    act::action_t* order_;
    std::size_t index_;
};

// The six things every action is made with, in the constructor's order.
struct action_args_t {
    act::action_t* order = nullptr;
    unit::unit_snapshot_t* user = nullptr;
    known_item_set_t* known_items = nullptr;
    unit::skill_use_t* skill_use = nullptr;
    const info::skillinf_t* effect = nullptr;
    const info::skillinf_t* modifier = nullptr;
    // What a fixed-row class is made with besides (auto-capture: an attack was made by the
    // player); 0 for table rows.
    std::uint8_t fixed_flag = 0;
};

// A new subject record for the unit at the end of the order's list (not hit, not turned).
subject_ref_t append_subject(act::action_t& order, const unit::unit_t& unit);
// The position just after the unit's last subject record in the list; 0 when it has none.
std::size_t rfind_target_record(const std::vector<act::subject_t>& records, const unit::unit_t& unit);

// The serial the last action took; 0 when none has been made yet.
extern std::int32_t action_serial_counter;

class action_t {
public:
    explicit action_t(const action_args_t& args);
    virtual ~action_t();
    action_t(const action_t&) = delete;
    action_t& operator=(const action_t&) = delete;

    // The effect on one target; checks the hit state itself.
    virtual bool compute(subject_ref_t subject, unit::unit_snapshot_t& target);
    // What the passes call: `compute`, unless a class needs the whole list.
    virtual bool compute_with_targets(subject_ref_t subject, unit::unit_snapshot_t& target, target_list& targets);

    // The unit's subject record in the order, appended when it has none.
    subject_ref_t subject_of(const unit::unit_t& unit);
    // The row's kind parameter n (P0 at byte 32, P1 at 36, ...).
    std::int32_t param_word(std::size_t n) const;
    float param_float(std::size_t n) const;

    system_t* system = nullptr;
    act::action_t* order = nullptr;
    unit::unit_snapshot_t* user = nullptr;
    unit::skill_use_t* skill_use = nullptr;
    const info::skillinf_t* effect = nullptr;
    const info::skillinf_t* modifier = nullptr;
    known_item_set_t* known_items = nullptr;
    std::int32_t serial = 0;
    // Per target, by its object number; the condition family's cache.
    std::map<std::int32_t, std::int32_t> target_memo;
};

// The condition family's base: a chance test per condition record.
class base_add_condition_t : public action_t {
public:
    using action_t::action_t;
    // 1 the condition is certain, 0 the roll succeeded, -1 it failed.
    virtual std::int32_t test_chance(unit::unit_snapshot_t& target, const info::conditioninf_t& condition);
};

// An action whose row may take the hit test answers it itself; repeated questions about one unit
// get the answer remembered in `hit_memo`.
class has_is_hit_t {
public:
    virtual bool is_hit(unit::unit_snapshot_t& target) = 0;

    virtual ~has_is_hit_t() = default;

    hit_memo_t hit_memo;
};

// A hook before the targets.
class has_global_before_compute_t {
public:
    virtual ~has_global_before_compute_t() = default;
    // May add or remove targets; true when something took effect.
    virtual bool global_before_compute(target_list& targets) = 0;
    // Whether running the hook counts for the order's outcome.
    virtual bool counts_for_outcome() const { return true; }
};

// A hook after the targets; `reach` is 2 when at least one target passed the exclusion, else 1.
class has_global_after_compute_t {
public:
    virtual ~has_global_after_compute_t() = default;
    virtual void global_after_compute(target_list& targets, std::int32_t reach) = 0;
};

}  // namespace rothmel::battle::logic
