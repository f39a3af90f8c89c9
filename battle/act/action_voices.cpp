// The voices of an action: what each unit it reached says and when, the acting unit's voice
// when it missed everyone, and its voice when it captured a unit.
#include "battle/act/action_voices.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "base/random.h"
#include "battle/act/action_steps.h"
#include "battle/act/pileup_chain.h"
#include "battle/act/value_suborders.h"

namespace rothmel::battle::act {

namespace {

// Goes into the voice request as the kind, like the kinds a record offers, but play_miss_voice
// sends it directly, so neither the exclusive pairs nor the draw among choices touches it.
constexpr std::int32_t kMissVoice = 3;
constexpr std::int32_t kCaptureVoice = 2;
// Of each pair, the second wins when both are offered.
constexpr std::pair<std::int32_t, std::int32_t> kExclusiveKinds[] = {{33, 34}, {15, 16}, {15, 17}, {16, 17}};
// With bit 0x01 of the action's voice flags these are said at the hit; without the bit they stay
// among the rest and come at anchor_end.
constexpr std::int32_t kHurtKinds[] = {12, 13};
// With bit 0x02 these wait for clock.latest; without it they too come at anchor_end.
constexpr std::int32_t kLateKinds[] = {33, 34};

driver::node_ptr speak_command(const Interface::interface_t& facade, const pre_unit_t& record, std::int32_t kind)
{
    auto voices = std::make_shared<const std::vector<Interface::voice_request_t>>(
        std::vector<Interface::voice_request_t>{{record.sub_id, 0, kind}});
    return facade.speak(std::move(voices), record.unit_set);
}

// A record without a row stays silent, because unit_row_flag answers false for it.
bool speaks(const pre_unit_t& record) { return !is_quiet(record) && unit_row_flag(record.row, 70, 0x20); }

// The offered kinds with one of the choices drawn among them (a choice of 0 is none).
std::vector<std::int32_t> offered_kinds(const pre_unit_t& record)
{
    std::vector<std::int32_t> kinds = record.voice_kinds;
    // The set drops repeats, so a kind listed twice is no likelier to be drawn: choices {0, 12,
    // 12, 33} leave {12, 33}, each picked by one remainder of the draw modulo 2.
    std::set<std::int32_t> choices(record.voice_choices.begin(), record.voice_choices.end());
    if (!choices.empty() && *choices.begin() == 0)
        choices.erase(choices.begin());
    // The test also keeps the modulo from dividing by zero, and no random number is used up when
    // nothing is left to choose from.
    if (!choices.empty())
        kinds.push_back(*std::next(choices.begin(), static_cast<std::ptrdiff_t>(NextRandom() % choices.size())));
    return kinds;
}

// Takes the kinds out of the list, saying each that was in it at the node.
void say_early(std::vector<std::int32_t>& kinds, const std::int32_t (&early)[2], const driver::node_ptr& at,
               const Interface::interface_t& facade, const pre_unit_t& record)
{
    for (const std::int32_t kind : early) {
        const auto found = std::find(kinds.begin(), kinds.end(), kind);
        if (found == kinds.end())
            continue;
        // One erase is enough because settle_voice_kinds has already removed duplicates. Whatever
        // stays in the list is what unit_voices says at anchor_end, so a kind said here must leave
        // it or it would be heard twice.
        kinds.erase(found);
        at->push(speak_command(facade, record, kind));
    }
}

// What a unit says about the values its costs left (its TP running low), said with the late kinds.
void play_cost_speech(const action_t& action, Interface::interface_t& facade, timelines_t& timelines,
                      const motion_clock_t& clock)
{
    // These requests come ready made from the suborder, so no kinds are drawn or settled for them;
    // only the time is chosen here, by the same flag bit that delays the late kinds.
    for (const std::unique_ptr<suborder_t>& suborder : action.suborders) {
        const auto* consumed = dynamic_cast<const show_consumed_t*>(suborder.get());
        if (consumed == nullptr || consumed->voices.empty())
            continue;
        const double at = (action.voice_flags & 0x02) != 0 ? clock.latest : clock.anchor_end;
        timelines.free.at(at)->push(
            facade.speak(std::make_shared<const std::vector<Interface::voice_request_t>>(consumed->voices), {}));
    }
}

}  // namespace

std::vector<std::int32_t> settle_voice_kinds(std::vector<std::int32_t> kinds)
{
    // Both unique and the binary searches below need the sorted order, and erasing single elements
    // keeps it.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    // The pairs are applied in turn to what the earlier ones left: {15, 16, 17} loses 15 to 16,
    // the pair 15 and 17 then finds no 15, and 16 loses to 17, so only 17 is said.
    for (const auto& [loser, winner] : kExclusiveKinds) {
        if (std::binary_search(kinds.begin(), kinds.end(), loser) && std::binary_search(kinds.begin(), kinds.end(), winner))
            kinds.erase(std::lower_bound(kinds.begin(), kinds.end(), loser));
    }
    return kinds;
}

// The draw and the exclusions come first, then the flagged kinds are taken out for their own
// times, and the remainder goes to anchor_end. The voice time shifts only the hurt kinds: a crash
// time of 0.5 with anchor_400 at 1.2 puts them at 1.7.
void unit_voices(const pre_unit_t& record, double voice_time, const action_t& action, Interface::interface_t& facade,
                 timelines_t& timelines, const motion_clock_t& clock)
{
    if (!speaks(record) || (record.voice_kinds.empty() && record.voice_choices.empty()))
        return;
    std::vector<std::int32_t> kinds = settle_voice_kinds(offered_kinds(record));
    if (action.voice_flags & 0x01)
        say_early(kinds, kHurtKinds, timelines.free.at(voice_time + clock.anchor_400), facade, record);
    if (action.voice_flags & 0x02)
        say_early(kinds, kLateKinds, timelines.free.at(clock.latest), facade, record);
    if (kinds.empty())
        return;
    const driver::node_ptr at_end = timelines.free.at(clock.anchor_end);
    for (const std::int32_t kind : kinds)
        at_end->push(speak_command(facade, record, kind));
}

void play_action_voices(const action_t& action, Interface::interface_t& facade, timelines_t& timelines,
                        const motion_clock_t& clock)
{
    // Units are handled as target, its pile-ups, next target, then the acting unit. Each may draw
    // a random number, so changing this order changes which voices a given random sequence yields.
    for (const subject_t& target : action.targets) {
        unit_voices(target, 0.0, action, facade, timelines, clock);
        for (const pileup_t* pileup : pileup_chain(target))
            unit_voices(*pileup, pileup->crash_time, action, facade, timelines, clock);
    }
    unit_voices(action.user, 0.0, action, facade, timelines, clock);
    play_cost_speech(action, facade, timelines, clock);
}

void play_miss_voice(const action_t& action, std::int32_t struck, std::int32_t missed, Interface::interface_t& facade,
                     timelines_t& timelines, const motion_clock_t& clock)
{
    if (missed == 0 || struck != 0 || !speaks(action.user))
        return;
    // One target with a result of at most 1 and no counter flag is enough: with nobody struck and
    // two missed, results 1 and 2 without counter flags still give the voice. If no target
    // qualifies, the unit says nothing.
    const bool plain_miss = std::any_of(action.targets.begin(), action.targets.end(), [](const subject_t& target) {
        return target.result <= 1 && target.counter_flag == 0;
    });
    if (plain_miss)
        timelines.free.at(clock.anchor_end)->push(speak_command(facade, action.user, kMissVoice));
}

void play_capture_voice(const action_t& action, bool captured, Interface::interface_t& facade,
                        timelines_t& timelines, const motion_clock_t& clock)
{
    // Only a unit the player controls speaks here, and at clock.latest regardless of the voice
    // flags.
    if (captured && is_marked(action.user) && speaks(action.user))
        timelines.free.at(clock.latest)->push(speak_command(facade, action.user, kCaptureVoice));
}

}  // namespace rothmel::battle::act
