// One action played from its start to its holds: the steps in their order, each pushing its
// commands onto the action's two tracks at the clock's times.
#include "battle/act/action_steps.h"
#include "battle/act/action_voices.h"
#include "battle/act/motion_table.h"
#include "battle/act/thrown.h"
#include "presentation/hud/overlay_commands.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::act {

namespace {

constexpr std::int32_t kAreaBurstSingly = 80;
constexpr std::int32_t kThrowRaceOperation = 5;
constexpr double kItemPopSpacing = 0.5;

// Units the action struck hard, and those it reached that speak for another.
void sort_targets(action_t& action)
{
    // The lists hold pointers into action.targets, so that container must not grow or be reordered
    // while they are in use. Being struck hard goes first: an unspared target with result 2 and a
    // voice owner lands only in hard_struck. A target that fits neither test is in no list.
    action.hard_struck.clear();
    action.secondary_targets.clear();
    for (subject_t& target : action.targets) {
        if (target.spared == 0 && target.result >= 2)
            action.hard_struck.push_back(&target);
        else if (target.voice_owner != 0)
            action.secondary_targets.push_back(&target);
    }
}

timelines_t open_tracks(Interface::interface_t& facade, const driver::node_ptr& start)
{
    // Both tracks hang on the same start node, the free one through a container of its own.
    return timelines_t{timeline_t(facade, start), timeline_t(facade, facade.open_free_track(start))};
}

driver::node_ptr begin_step(action_t& action, play_context_t& context)
{
    // The combination counts only for units whose row carries the flag; for others 0 is passed,
    // even if the record holds a value.
    const std::int32_t combination = unit_row_flag(action.user.row, 69, 0x40) ? action.user.combination : 0;
    return context.begin_action_step(action.user.unit, action.targets, combination, action.warp != nullptr);
}

// The burst over every unit an area caught, and the sound of a throw without a motion.
void play_area_burst(action_play_t& play)
{
    const action_t& action = play.action;
    const Interface::interface_t& facade = play.facade;
    if (!action.area_units.empty()) {
        std::vector<Interface::singly_target_t> caught;
        for (const area_unit_t& entry : action.area_units)
            caught.push_back({entry.unit, to_both_edge(entry.cells)});
        // The sound is chained behind the burst, so both belong to anchor_400. With no unit
        // caught, neither is played.
        play.timelines.free.at(play.clock.anchor_400)
            ->push(facade.singly_on_units(kAreaBurstSingly, action.user.cells, caught))
            ->push(facade.se(u"ef228", 1.0f));
    }
    if (action.motion_id == kBareThrowMotion)
        play.timelines.free.at(play.clock.motion_base)->push(facade.se(u"ef014", 1.0f));
}

void play_throw_operation(action_play_t& play)
{
    const action_t& action = play.action;
    // A quiet unit plays no operation. Other units need a throw motion that was found or the
    // motion id kRaceFiveMotion.
    if (is_quiet(action.user) || !(play.throw_motion || action.motion_id == kRaceFiveMotion))
        return;
    play.timelines.free.at(play.clock.motion_base)
        ->push(race_operation(play.facade, action.user.sub_id, kThrowRaceOperation));
}

// The items the action turned up, one every half second over the acting unit.
void pop_items(action_play_t& play)
{
    const action_t& action = play.action;
    if (!action.popped_items)
        return;
    const driver::node_ptr first = play.timelines.free.at((action.skill_byte(85) & 0x08) ? 0.35 : 0.2);
    for (std::size_t k = 0; k < action.popped_items->size(); ++k) {
        // Each wait hangs on the same first node, so it has to carry the item's whole offset. With
        // a first time of 0.2 the third item appears at 0.2 + 2 * 0.5 = 1.2.
        first->push(play.facade.wait_time(static_cast<double>(k) * kItemPopSpacing))
            ->push(Interface::make_pop_item_callback(play.facade, (*action.popped_items)[k], action.user.cells.lo.x,
                                                     action.user.cells.lo.z, 1));
    }
}

void play_flights(action_play_t& play)
{
    const action_t& action = play.action;
    // The throw and the drops are independent: an action may have both, one or neither, and the
    // items are tried in any case.
    if (action.thrown)
        play_thrown(*action.thrown, play.facade, play.timelines, play.clock, action.log_stamp);
    if (action.drops)
        play_drops(*action.drops, play.facade, play.timelines, play.clock, action.log_stamp);
    pop_items(play);
}

struct reaction_count_t {
    std::int32_t struck = 0;
    std::int32_t missed = 0;
};

// Plays the reactions of targets, acting unit and others against one scene taken beforehand. Only
// the targets are counted, by the result of play_reaction; the numbers decide the miss voice.
reaction_count_t play_reactions(action_play_t& play)
{
    action_t& action = play.action;
    const reaction_scene_t scene = action.reaction_scene();
    reaction_count_t count;
    for (subject_t& target : action.targets)
        ++(target.play_reaction(play.facade, play.timelines, play.clock, scene) ? count.struck : count.missed);
    action.user.play_reaction(play.facade, play.timelines, play.clock, scene);
    for (auto& [id, record] : action.others)
        record.play_reaction(play.facade, play.timelines, play.clock, scene);
    return count;
}

void play_suborders(action_play_t& play)
{
    // Empty slots are allowed and skipped; the rest play in list order.
    for (const std::unique_ptr<suborder_t>& suborder : play.action.suborders)
        if (suborder)
            suborder->body(play.facade, play.timelines, play.clock);
}

}  // namespace

// Gives out a reference so that the hook can be installed by assignment. The static is built on
// the first call, which makes it usable during start-up too.
race_operation_t& race_operation_hook()
{
    static race_operation_t hook;
    return hook;
}

driver::node_ptr race_operation(const Interface::interface_t& facade, std::int32_t sub_id, std::int32_t operation)
{
    // The hook is looked up inside the callback, so one installed after the node was made is still
    // found. With none installed nothing happens. The two ids are captured by value and outlive
    // the action.
    return facade.for_units({}, [sub_id, operation](const std::set<Interface::unit_id_t>& units) {
        if (const race_operation_t& hook = race_operation_hook())
            hook(sub_id, operation, units);
    });
}

bool unit_row_flag(const info::unitinf_t* row, std::size_t byte, std::uint8_t bit)
{
    // A missing row reads as a cleared flag, so callers need not test it themselves.
    return row != nullptr && (fields::unit_flag_byte(*row, byte) & bit) != 0;
}

cell_rect_t to_cell_rect(const stratum::both_edge_t& cells) { return {cells.lo.x, cells.lo.z, cells.hi.x, cells.hi.z}; }

stratum::both_edge_t to_both_edge(const cell_rect_t& cells)
{
    return {{cells.low_x, cells.low_z}, {cells.high_x, cells.high_z}};
}

// Plays the steps in an order they depend on. Camera and stance come before time_action because
// they may advance the tracks. time_action fills the name, mode and clock that the later steps
// read. close_action must stay last, since it gives away the shared token.
driver::node_ptr action_t::play(play_context_t& context)
{
    Interface::interface_t& facade = *context.facade;
    stamp_warp_serial(*this);
    const driver::node_ptr start = begin_step(*this, context);
    action_play_t play{*this, context, facade, open_tracks(facade, start)};
    // Must come before time_action, whose schedule choice looks at secondary_targets, and before
    // close_action, which reads hard_struck.
    sort_targets(*this);
    collect_downs(*this);

    play.motion = find_motion(motion_id, static_cast<std::uint32_t>(user.sub_id));
    show_user(play);
    play_start_camera(play);
    if (warp)
        context.add_combine(play.timelines.free.base(), user.unit, warp);
    play_stance(play);
    time_action(play);
    play_area_burst(play);
    play_user_motion(play);
    // parts_played is set only when a motion was found, so the pointer may be followed here.
    if (play.parts_played)
        play_motion_parts(*play.motion, play.timelines, context, this, schedule_choice_of(*this), play.clock,
                          play.throw_motion != nullptr);
    // Needs anchor_400 from the clock as well as the request and stored flags left by
    // play_start_camera.
    play_hit_camera(play);
    play_throw_operation(play);
    play_action_voices(*this, facade, play.timelines, play.clock);
    play_flights(play);
    // The counts are needed by the miss voice right after, so the reactions have to be played
    // first.
    const reaction_count_t reactions = play_reactions(play);
    play_miss_voice(*this, reactions.struck, reactions.missed, facade, play.timelines, play.clock);
    play_suborders(play);
    const bool captured = play_downs(*this, facade, play.timelines, play.clock);
    play_capture_voice(*this, captured, facade, play.timelines, play.clock);
    return close_action(play);
}

}  // namespace rothmel::battle::act
