// The struck unit's counter-attack: each of its passive-46 entries names a skill whose attack rows
// hurt the striker at once and whose condition rows are put on it, announced by the entry's line.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/act/hp_display.h"
#include "battle/logic/actions/action_factory.h"
#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/attack_log_lines.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/blow_landing.h"
#include "battle/logic/actions/condition_action.h"
#include "battle/logic/actions/effect_list.h"
#include "battle/logic/actions/reaction_events.h"
#include "battle/support/order_emission.h"
#include "battle/support/passive_row.h"
#include "battle/text/battle_message.h"
#include "battle/text/battle_texts.h"
#include "battle/text/object_names.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kCounterPassive = 46;
constexpr std::int32_t kConditionKind = 4;
constexpr std::int32_t kCounterSkillLine = 168;
constexpr std::int32_t kFellToAllyEvent = 16;
// The bytes of a counter entry where other passives keep their fourth parameter.
constexpr std::size_t kLogsDamageByte = 0x1c;
constexpr std::size_t kRemembersDefeatByte = 0x1d;
constexpr std::size_t kCountersUnhurtByte = 0x1e;
// A skill row's presentation id (byte 8); ids of this top byte are not presentations.
constexpr std::size_t kPresentationOffset = 0x08;
constexpr std::uint32_t kNotPresentationTop = 0x23;

std::uint8_t entry_byte(const info::passiveinf_t& entry, std::size_t offset)
{
    return fields::read_at<std::uint8_t>(entry, offset);
}

bool has_skill_name(std::int32_t skill) { return bttext_wide_text(bttext_get(1, skill)).size() != 0; }

std::int32_t presentation_of(const info::skillinf_t& skill)
{
    const auto id = fields::read_at<std::int32_t>(skill, kPresentationOffset);
    return id != 0 && (static_cast<std::uint32_t>(id) >> 24) != kNotPresentationTop ? id : 0;
}

// The skill a counter entry names, when it applies against this striker and damage.
const info::skillinf_t* counter_skill(const info::passiveinf_t& entry, const unit::unit_t& striker, double damage)
{
    const std::int32_t race = row_parameter(entry, 1);
    if (race != 0 && (striker.record == nullptr || race != attack_race(*striker.record)))
        return nullptr;
    if (!(damage > 0.0) && entry_byte(entry, kCountersUnhurtByte) == 0)
        return nullptr;
    const std::int32_t id = row_parameter(entry, 0);
    return (id & kEffectRowBit) == 0 ? find_skillinf(id) : nullptr;
}

// The entry's announcement naming a unit, logged with a shared flag of its own: true keeps the
// line from being shown.
std::shared_ptr<bool> announce(act::action_t& order, std::int32_t line_id, const unit::unit_t& named)
{
    bttext_message_t message = bttext_plain_text(line_id, 0);
    bttext_put_unit_of(message, named);
    act::show_log_t<4>* line = push_attack_line(order, log_text_t(std::u16string_view(message.text)));
    if (line == nullptr)
        return nullptr;
    auto flag = std::make_shared<bool>(true);
    line->skip_flag = flag;
    return flag;
}

// What one counter entry keeps while its skill's rows run.
struct counter_run_t {
    act::action_t& order;
    unit::unit_snapshot_t& counterer;
    unit::unit_snapshot_t& striker;
    const info::passiveinf_t& entry;
    const info::skillinf_t& skill;
    bool presented = false;
    std::shared_ptr<bool> first_announcement;
    std::shared_ptr<bool> second_announcement;
    bool announced_again = false;
};

void log_counter_damage(counter_run_t& run)
{
    act::action_t& order = run.order;
    if (entry_byte(run.entry, kLogsDamageByte) == 0 || !order.user.hp_change)
        return;
    const std::int64_t shown = act::hp_change_amount(*order.user.hp_change);
    const unit::unit_t& striker = *run.striker.unit;
    if (run.presented && has_skill_name(run.skill.id) && shown <= 0) {
        bttext_message_t message = bttext_plain_text(kCounterSkillLine, 0);
        bttext_put_unit_of(message, striker);
        bttext_put_num(message, static_cast<std::int32_t>(std::min<std::int64_t>(-shown, INT32_MAX)));
        bttext_put_skill(message, run.skill.id);
        push_attack_line(order, log_text_t(std::u16string_view(message.text)));
        return;
    }
    push_attack_line(order, unit_number_line(shown > 0 ? kRecoveredLine : kDamageLine, striker, shown));
}

// One attack row of the counter skill, with the struck unit hitting the striker. It lands as any
// blow does: a protected striker keeps 1 HP, and a worn weapon's lines follow this blow's own.
void counter_blow(counter_run_t& run, const info::skillinf_t& row)
{
    unit::unit_snapshot_t& striker = run.striker;
    const double before = striker.hp_now();
    condition_source_t source(*run.counterer.unit);
    const damage_result_t result = attack_damage({run.counterer, source, striker, row, nullptr, before});
    keep_immunity_lines(*run.counterer.unit, striker, result);
    const double damage = result.damage;
    const std::optional<double> after = land_blow_hp(run.order.user, striker, *run.counterer.unit, before, damage);
    if (!after)
        return;
    if (entry_byte(run.entry, kRemembersDefeatByte) != 0 && *after < 1.0)
        striker.defeated_by = run.counterer.unit;
    log_counter_damage(run);
    log_pending_lines(run.order, striker);
    if (damage > 0.0 && record_shows_events(run.order.user.row) && striker.unit->stored_hp() < 1.0)
        add_event(run.order.user, kFellToAllyEvent);
}

// Once a condition of the counter went on, the announcement moves after it: the first line is
// let go and the counterer's line logged again under a new flag.
void announce_again(counter_run_t& run)
{
    if (!run.first_announcement || !run.second_announcement || !*run.first_announcement ||
        !*run.second_announcement)
        return;
    run.first_announcement.reset();
    run.second_announcement = announce(run.order, row_parameter(run.entry, 2), *run.counterer.unit);
    run.announced_again = true;
}

bool counter_condition(counter_run_t& run, const action_args_t& args, const info::skillinf_t& row)
{
    action_args_t condition_args = args;
    condition_args.user = &run.counterer;
    condition_args.skill_use = nullptr;
    condition_args.effect = &row;
    condition_args.modifier = nullptr;
    condition_t condition(condition_args);
    if (!condition.compute_for_user_record(run.striker))
        return false;
    announce_again(run);
    return true;
}

// Which announcement stays shown once a condition of the counter went on.
void settle_announcements(counter_run_t& run)
{
    if (run.announced_again && run.second_announcement &&
        (!run.first_announcement || *run.first_announcement))
        *run.second_announcement = false;
    else if (run.first_announcement)
        *run.first_announcement = false;
}

void present_counter(counter_run_t& run)
{
    const unit::unit_t& striker = *run.striker.unit;
    auto effect = std::make_unique<act::singly_so>();
    effect->id = presentation_of(run.skill);
    effect->source_unit = static_cast<std::int32_t>(striker.serial);
    effect->cells = striker.area();
    effect->unit = effect->source_unit;
    effect->cells2 = effect->cells;
    append_suborder(run.order, std::move(effect));
}

}  // namespace

void attack_t::counter_attack(const landing_t& landing) const
{
    const attack_row_t row(*effect);
    unit::unit_t& striker = *landing.attacker.unit;
    if ((row.mode_flags() & attack_flags::kPhysical) == 0 || (row.extra_flags() & attack_flags::kNeverCountered) ||
        modifier != nullptr || uses_stats_record() ||
        (unit::is_npc(striker) && striker.ai_if_made() && striker.ai_if_made()->strike_count > 0))
        return;
    const action_args_t args{order, user, known_items, skill_use, effect, modifier};
    const condition_source_t counterer(*landing.damaged.unit);
    for (const auto& [entry, count] : counterer.collect(kCounterPassive)) {
        const info::skillinf_t* skill = counter_skill(*entry, striker, landing.blow.damage);
        if (skill == nullptr)
            continue;
        counter_run_t run{*order, landing.damaged, landing.attacker, *entry, *skill, presentation_of(*skill) != 0, {}, {}, false};
        if (const std::int32_t line = row_parameter(*entry, 2); line != 0) {
            run.first_announcement = announce(*order, line, striker);
            run.second_announcement = announce(*order, line, *landing.damaged.unit);
        }
        const std::vector<const info::skillinf_t*> rows = build_effect_list(*skill);
        bool landed = false;
        for (const info::skillinf_t* counter_row : rows)
            if (counter_row->kind == kAttackKind) {
                counter_blow(run, *counter_row);
                landed = true;
            }
        if (landed && run.first_announcement)
            *run.first_announcement = false;
        bool condition_applied = false;
        for (const info::skillinf_t* counter_row : rows)
            if (counter_row->kind == kConditionKind && counter_condition(run, args, *counter_row))
                condition_applied = true;
        if (condition_applied)
            settle_announcements(run);
        if (landed && run.presented)
            present_counter(run);
    }
}

}  // namespace rothmel::battle::logic
