// The units an action brings down: who gets a down record and in which order, their battle-log
// lines, and where on the action's tracks each down starts.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "battle/act/action_steps.h"
#include "battle/act/action_voices.h"
#include "battle/act/down.h"
#include "battle/act/pileup_chain.h"
#include "battle/btConfig.h"
#include "battle/text/battle_message.h"
#include "presentation/hud/hud_services.h"
#include "presentation/hud/log_commands.h"

namespace rothmel::battle::act {

namespace {

constexpr std::int32_t kCaptorSubId = 1011;
constexpr std::int32_t kCaptorSingly = 45;
constexpr std::uint32_t kCaptorVolumeConfig = 161;

// A target's crash, then the crashes along its pile-ups.
std::vector<const crash_t*> crash_records(const subject_t& target)
{
    std::vector<const crash_t*> crashes;
    if (target.crash)
        crashes.push_back(target.crash.get());
    for (const pileup_t* pileup : pileup_chain(target)) {
        // Either crash of a pile-up may be absent, so both are tested. Direct crash first, then
        // chain order: collect_downs keeps this order for its records.
        for (const crash_t* crash : {pileup->crash.get(), pileup->crash2.get()})
            if (crash)
                crashes.push_back(crash);
    }
    return crashes;
}

std::u16string unit_name(std::int32_t sub_id) { return Interface::hud_battle_text(1, sub_id); }

// Fetches the text by id and puts the coloured unit name in place of its unit tag.
basic_string_t<char16_t> named_line(std::int32_t id, const char16_t* colour, std::int32_t sub_id)
{
    bttext_message_t line{Interface::hud_battle_text(2, id), 0};
    bttext_replace_tag(line, bttext_tag_unit, unit_name(sub_id), colour);
    return basic_string_t<char16_t>(std::u16string_view(line.text));
}

bool has_side(std::int32_t flags) { return (flags & 0xFF) != 0; }

// Keeps the starting points apart from the ends of the log chains. Logging moves only early_log
// and late_log, so a down started from early does not wait for the lines written before it.
struct down_nodes_t {
    driver::node_ptr early;  // the free track at anchor_800
    driver::node_ptr late;   // the free track at latest
    driver::node_ptr early_log;
    driver::node_ptr late_log;

    // Lines of one node follow one another.
    void log(Interface::interface_t& facade, const down_record_t& down, std::uint64_t stamp,
             basic_string_t<char16_t> line)
    {
        // A reference on purpose: the assignment below moves the stored chain end on, and the next
        // line is hung behind this one. Linked downs write at latest, the others at anchor_800.
        driver::node_ptr& at = down.linked ? late_log : early_log;
        at = at->push(Interface::make_log_callback(facade, stamp, std::move(line)));
    }
};

// The capture sound over the captor kind, and its effect when a unit record stands behind it.
void play_captor_cue(const Interface::interface_t& facade, const down_record_t& down, const driver::node_ptr& start)
{
    const float volume = static_cast<float>(bt_config_double(kCaptorVolumeConfig, 1.0));
    start->push(facade.se(Interface::hud_battle_text(0, 314), volume));
    // The effect needs cells from a unit record; a down without one gets the sound alone.
    if (down.record)
        start->push(facade.wait_time(0.1))
            ->push(facade.singly(kCaptorSingly, down.record->cells, down.unit, down.record->cells));
}

void present(Interface::interface_t& facade, const down_record_t& down, const driver::node_ptr& start,
             bool vanish, std::shared_ptr<const void> token)
{
    down_t shown;
    shown.unit = down.unit;
    shown.sub_id = down.sub_id;
    shown.cells = down.cells;
    shown.marked = has_side(down.flags);
    shown.result_flag = (down.flags & 0x400) != 0;
    shown.vanish = vanish;
    shown.token = std::move(token);
    shown.kind = down.down_later;
    // Only a down that is not postponed may wait for the motion, whatever the row's flag says.
    shown.motion_wait = unit_row_flag(down.row, 70, 0x04) && down.down_later == 0;
    shown.short_wait = unit_row_flag(down.row, 69, 0x20);
    present_down(start, facade, shown);
}

}  // namespace

// Rebuilds the list in the order in which it is played: targets first, then units known only
// through crashes, and the acting unit last. Clearing it first lets the function run again on the
// same action.
void collect_downs(action_t& action)
{
    action.downs.clear();
    std::set<std::int32_t> seen;
    // Entered before the crashes are searched, so that a crash of the acting unit adds no second
    // record; its own is appended at the end.
    if (action.user.down_mark != 0)
        seen.insert(action.user.unit);
    // Gathered from all targets before a record is made, because a target may be hit by the crash
    // of one that comes later in the list.
    std::set<std::int32_t> linked;
    for (const subject_t& target : action.targets)
        for (const crash_t* crash : crash_records(target))
            linked.insert(crash->unit);
    for (const subject_t& target : action.targets) {
        if (target.down_mark == 0 && target.down_later <= 0)
            continue;
        action.downs.emplace_back(target, linked.contains(target.unit));
        seen.insert(target.unit);
    }
    // A second pass, so a unit that is both target and crash victim keeps its target record. The
    // down mark is tested before the insert; a crash without a mark therefore does not use up the
    // unit, and a later marked crash can still add it.
    for (const subject_t& target : action.targets)
        for (const crash_t* crash : crash_records(target))
            if (crash->down_mark != 0 && seen.insert(crash->unit).second)
                action.downs.push_back(down_record_t::of_crash(*crash));
    if (action.user.down_mark != 0)
        action.downs.push_back(down_record_t::of_user(action.user));
}

// Returns whether a unit was captured, for the capture voice; false also when nobody goes down.
bool play_downs(const action_t& action, Interface::interface_t& facade, timelines_t& timelines,
                const motion_clock_t& clock)
{
    if (action.downs.empty())
        return false;
    down_nodes_t nodes;
    nodes.early = nodes.early_log = timelines.free.at(clock.anchor_800);
    nodes.late = nodes.late_log = timelines.free.at(clock.latest);
    const driver::node_ptr after_motion = timelines.action.at(std::max({clock.latest, clock.anchor_end, clock.anchor_800}));
    // One token per down under the same index, including those the first loop handles, so both
    // loops can use tokens[i] directly.
    std::vector<std::shared_ptr<const void>> tokens;
    for (std::size_t i = 0; i < action.downs.size(); ++i)
        tokens.push_back(std::make_shared<const std::int32_t>(0));

    // Downs with flag 0x01 go first, and their lines stand ahead of the others on the same log
    // chain. They queue a motion behind the action's end instead of going through present.
    for (std::size_t i = 0; i < action.downs.size(); ++i) {
        const down_record_t& down = action.downs[i];
        if (!(down.flags & 0x01))
            continue;
        nodes.log(facade, down, action.log_stamp, named_line(105, kFriendColour, down.sub_id));
        queue_down_motion(facade, after_motion, down.unit, tokens[i]);
    }
    bool captured = false;
    for (std::size_t i = 0; i < action.downs.size(); ++i) {
        const down_record_t& down = action.downs[i];
        if ((down.flags & 0x01))
            continue;
        // Captured means down_mark 1 together with a bit in the second flag byte: flags 0x0200
        // count, flags 0x0002 do not. One such down is enough.
        captured = captured || (down.down_mark == 1 && (down.flags & 0xFF00) != 0);
        const bool vanish = down.down_later == 0 && down.down_mark == kVanishMark;
        // A postponed down starts on the action track, an immediate one on the free track, both at
        // anchor_800.
        const driver::node_ptr start = down.down_later != 0 ? timelines.action.at(clock.anchor_800) : nodes.early;
        // Postponed and vanishing downs get neither a log line nor the captor cue. The row flag
        // below silences only the line, not the cue.
        if (down.down_later == 0 && !vanish) {
            if (!unit_row_flag(down.row, 69, 0x40))
                nodes.log(facade, down, action.log_stamp,
                          (down.flags & 0xFE) ? named_line(105, kFriendColour, down.sub_id) : down_text(down, action.user));
            if (down.sub_id == kCaptorSubId)
                play_captor_cue(facade, down, start);
        }
        present(facade, down, start, vanish, tokens[i]);
    }
    return captured;
}

basic_string_t<char16_t> down_text(const down_record_t& down, const user_t& user)
{
    if (unit_row_flag(down.row, 70, 0x02))
        return named_line(141, kFoeColour, down.sub_id);
    if (down.down_text == 2) {
        // A down without a captor of its own is credited to the acting unit.
        const pre_unit_t& captor = down.captor ? static_cast<const pre_unit_t&>(*down.captor) : user;
        bttext_message_t line{Interface::hud_battle_text(2, 244), 0};
        bttext_replace_tag(line, bttext_tag_unit, unit_name(down.sub_id), kFoeColour);
        // The captor's colour follows its side and is put in separately, as the tag replacement
        // below passes no colour.
        bttext_put_col(line, has_side(captor.flags) ? kFriendColour : kFoeColour);
        bttext_replace_tag(line, bttext_tag_str, unit_name(captor.sub_id), nullptr);
        return basic_string_t<char16_t>(std::u16string_view(line.text));
    }
    return named_line(down.down_text >= 3 ? 106 : 107, kFoeColour, down.sub_id);
}

}  // namespace rothmel::battle::act
