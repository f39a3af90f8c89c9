/*
 * Turns a finished level change into what the log and the scene show, reading the gainer after the
 * change was made. Both output forms take their text and learned cells from level_change_lines,
 * then wrap them: present_level_change as suborders of one action, push_level_change as orders of
 * a list. Each sends the new level with the stored HP first, then the log lines, then the
 * sparkles. A result kind of 0 produces nothing, a negative one is a fall, a positive one a rise.
 * present_level_shift is the short path, which skips skills altogether.
 */
#include "battle/unit/level_presentation.h"

#include <algorithm>

#include "battle/act/value_suborders.h"
#include "battle/act/effect_suborders.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_change_values.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kLevelUpText = 3;
constexpr std::int32_t kLevelDownText = 4;
constexpr std::int32_t kSkillLearnedText = 5;
constexpr double kSparkleDelay = 0.1;
// A level moved by a skill shows its new value without the level-up mark.
constexpr std::int32_t kNoLevelMark = -1;

bool is_player(const unit_t& unit) { return (friendly_byte(unit.sides) & kPlayerSide) != 0; }
bool is_companion(const unit_t& unit) { return (friendly_byte(unit.sides) & kCompanionSide) != 0; }

void append_unit_line(std::vector<basic_string_t<char16_t>>& lines, std::int32_t text, const unit_t& unit)
{
    lines.push_back(shared_text(unit_log_message(text, unit)));
}

std::vector<std::int32_t> master_skills_at(std::int32_t master_id, std::int32_t level)
{
    std::vector<std::int32_t> skills;
    for (const entry_element_t& element : masterinf_entries_in_range(master_id, level, 0))
        if (element.entry != nullptr)
            skills.push_back(element.entry->id);
    return skills;
}

// Which levels the gainer's new skills are counted between; none for units that learn nothing
// from experience.
std::optional<std::pair<std::int32_t, std::int32_t>> learning_span(const unit_t& gainer, const level_change_t& result,
                                                                   std::int32_t old_level)
{
    if (is_player(gainer)) {
        // A player needs a kind of at least 2 and a real rise in the result: kind 2 from 4 to 6
        // counts skills between 4 and 6, while kind 1 teaches nothing here.
        if (result.kind >= 2 && result.from < result.to)
            return std::pair{result.from, result.to};
        return std::nullopt;
    }
    // A companion is measured by its own level instead of the result: old level 7 and current
    // level 8 give the span 7 to 8, and an unchanged or lower level gives none.
    if (is_companion(gainer) && old_level < gainer.current_level())
        return std::pair{old_level, gainer.current_level()};
    return std::nullopt;
}

}  // namespace

level_lines_t level_change_lines(unit_t& gainer, const level_change_t& result, std::int32_t old_level,
                                 std::optional<stratum::horizontal_t> position)
{
    level_lines_t out;
    // A fall ends here with its one line, so no skill is ever reported as lost.
    if (result.kind < 0) {
        append_unit_line(out.lines, kLevelDownText, gainer);
        return out;
    }
    if (result.kind == 0)
        return out;
    append_unit_line(out.lines, kLevelUpText, gainer);
    // A unit without a record looks its skills up under id 0.
    const std::int32_t master_id = gainer.record != nullptr ? gainer.record->id : 0;
    // The sparkle cells are entered only when at least one skill line was written, so a rise that
    // teaches nothing has no sparkle.
    if (const auto span = learning_span(gainer, result, old_level))
        if (learned_skill_lines(out.lines, gainer, master_id, span->first, span->second))
            add_learned_rect(out.learned, position, gainer);
    return out;
}

bool learned_skill_lines(std::vector<basic_string_t<char16_t>>& lines, const unit_t& gainer, std::int32_t master_id,
                         std::int32_t from, std::int32_t to)
{
    // The new skills are those listed at `to` and missing from the list at `from`: with 10 and 11
    // known and 10, 11 and 14 listed at `to`, one line for 14 is added. Lines already in `lines`
    // stay, and the result tells only of this call.
    const std::vector<std::int32_t> known = master_skills_at(master_id, from);
    bool appended = false;
    for (const std::int32_t skill : master_skills_at(master_id, to)) {
        if (std::find(known.begin(), known.end(), skill) != known.end())
            continue;
        bttext_message_t message = bttext_plain_text(kSkillLearnedText, 0);
        bttext_put_unit_of(message, gainer);
        bttext_put_skill(message, skill);
        lines.push_back(shared_text(message.text));
        appended = true;
    }
    return appended;
}

void add_learned_rect(std::map<std::int32_t, stratum::both_edge_t>& learned,
                      std::optional<stratum::horizontal_t> position, const unit_t& gainer)
{
    const std::int32_t id = order_id(gainer);
    // The first cells entered for a unit stay; a later call for the same unit changes nothing.
    if (learned.contains(id))
        return;
    if (position && is_companion(gainer)) {
        // The upper edge lies one past the last cell: size 2 at x 5, z 7 gives 5,7 to 7,9.
        learned[id] = {*position, {position->x + gainer.size, position->z + gainer.size}};
        return;
    }
    learned[id] = gainer.area();
}

namespace {

// Takes level, HP and area from the unit at the moment of the call, so the change must already be
// applied to it.
void append_levelup_suborder(act::action_t& action, unit_t& gainer, std::int32_t mark_count, bool mark_sound)
{
    const hp_reading_t reading = read_stored_hp(gainer);
    auto level = std::make_unique<act::show_levelup_t>();
    level->panels = panel_bits(gainer);
    level->unit = order_id(gainer);
    level->cells = gainer.area();
    level->level = gainer.level();
    level->hp = reading.hp;
    level->max_hp = reading.max_hp;
    level->footer_flag = reading.dying;
    level->mark_count = mark_count;
    level->mark_sound = mark_sound;
    append_suborder(action, std::move(level));
}

}  // namespace

void present_level_change(act::action_t& action, unit_t& gainer, const level_change_t& result, std::int32_t old_level,
                          bool first, std::optional<stratum::horizontal_t> position)
{
    if (result.kind == 0)
        return;
    // The kind doubles as the mark count, and only the first level change of a defeat asks for the
    // mark's sound.
    append_levelup_suborder(action, gainer, result.kind, first);

    const level_lines_t lines = level_change_lines(gainer, result, old_level, position);
    for (const basic_string_t<char16_t>& line : lines.lines)
        if (!line.empty())
            push_show_log_shared<8>(action, line);
    for (const auto& [id, cells] : lines.learned) {
        auto sparkle = std::make_unique<act::singly_so>();
        sparkle->id = kLearnedSparkle;
        sparkle->source_unit = id;
        sparkle->cells = cells;
        sparkle->unit = id;
        sparkle->cells2 = cells;
        sparkle->offset = kSparkleDelay;
        sparkle->late = 1;
        append_suborder(action, std::move(sparkle));
    }
}

void present_level_shift(act::action_t& action, unit_t& gainer, std::int32_t difference)
{
    if (difference == 0)
        return;
    // Only the sign of the difference matters: it picks the line, while the level shown is the one
    // the unit already has.
    append_levelup_suborder(action, gainer, kNoLevelMark, true);
    push_show_log_shared<8>(action, shared_text(unit_log_message(difference > 0 ? kLevelUpText : kLevelDownText, gainer)));
}

void push_level_change(act::order_list_t& orders, unit_t& gainer, const unit_t& source, const level_change_t& result,
                       const unit_t* partner, std::int32_t old_level, bool first)
{
    if (result.kind == 0)
        return;
    const hp_reading_t reading = read_stored_hp(gainer);
    orders.push_back(make_change_lv(partner, gainer, source, gainer.level(), reading.hp, reading.max_hp,
                                    reading.dying != 0, first, result));
    // No position is passed, so a companion sparkles on its own area here, just like the others.
    const level_lines_t lines = level_change_lines(gainer, result, old_level, std::nullopt);
    for (const basic_string_t<char16_t>& line : lines.lines)
        if (!line.empty())
            orders.push_back(make_unit_log_shared(source, partner, line));
    for (const auto& [id, cells] : lines.learned)
        orders.push_back(make_learned_singly(partner, source, kLearnedSparkle, id, cells));
}

std::shared_ptr<act::change_lv_t> make_change_lv(const unit_t* partner, const unit_t& gainer, const unit_t& source,
                                                 std::int32_t level, double stored_hp, double max_hp, bool dying,
                                                 bool first, const level_change_t& result)
{
    auto order = std::make_shared<act::change_lv_t>();
    address_by_other(*order, source, partner);
    const std::uint8_t panels = panel_bits(gainer);
    order->target = order_id(gainer);
    order->level = level;
    order->to = stored_hp;
    order->max = max_hp;
    order->pops = result.kind;
    order->cells = gainer.area();
    order->footer_flag = dying ? 1 : 0;
    order->player = (panels & kPlayerSide) != 0;
    order->valet = (panels & kCompanionSide) != 0;
    order->pop_flag = first;
    order->focus = 0;
    return order;
}

std::shared_ptr<act::singly_od> make_learned_singly(const unit_t* partner, const unit_t& source, std::int32_t effect,
                                                    std::int32_t unit_id, const stratum::both_edge_t& cells)
{
    // The last argument is 0.0 when a partner is named and 1.0 when the source stands alone.
    std::unique_ptr<act::singly_od> order =
        make_singly_od(source.serial, effect, unit_id, cells, partner != nullptr ? 0.0 : 1.0);
    address_by_other(*order, source, partner);
    return unique_to_shared(order);
}

}  // namespace rothmel::battle::unit
