#include "battle/act/thrown.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "battle/act/battle_utilities.h"
#include "presentation/hud/battle_commands.h"
#include "presentation/hud/log_commands.h"

namespace rothmel::battle::act {
namespace {

using text_ptr = std::shared_ptr<const basic_string_t<char16_t>>;

// A thrown actor starts above the thrower's hands; a dropped one above the fallen unit; one that
// only settles, a little above its cell.
constexpr float kRaisedHeight = 3.0f;
constexpr float kDropStartHeight = 5.0f;
constexpr double kSettleSpeed = 1.0;
constexpr float kFlatHeight = 0.01f;
constexpr double kFullArc = 0.99;
constexpr std::int32_t kSoundThenVanish = 3;
constexpr std::int32_t kCombinedMotion = 11;
constexpr double kLongestCombinedMotion = 10.0;
constexpr double kCombinedMotionHold = 0.5;
// The unit turns to face the hit this long before it lands.
constexpr double kCombineTurnLead = 16.0 / 30.0;
constexpr double kLatchFrame = 1.0 / 60.0;

// The mark the actor keeps, and the token its flight effects (blur, growth) last while: the actor
// keeps its mark as long as it lives, so effects bound to the mark would never end for an actor
// that lands and stays, and the actor would stay busy for every later order.
struct flight_tokens_t {
    std::shared_ptr<const void> mark = std::make_shared<const int>(0);
    std::shared_ptr<const void> flight = std::make_shared<const int>(0);

    driver::node_ptr release(Interface::interface_t& facade)
    {
        return facade.release_list({std::move(mark), std::move(flight)});
    }
};

bool has_text(const text_ptr& text) { return text && text->length() > 0; }

Interface::cell_t cell_of(const std::int32_t (&cell)[2]) { return {cell[0], cell[1]}; }

driver::node_ptr push_sound(Interface::interface_t& facade, const driver::node_ptr& at, const landing_sound_t& sound)
{
    return at->push(facade.se(std::u16string(sound.name), sound.volume));
}

// The flight of a thrown actor; returns the node its landing follows. An arc runs its toss and
// its way to the landing cell side by side, so that the actor travels while it rises and falls.
driver::node_ptr push_throw_flight(Interface::interface_t& facade, const driver::node_ptr& at, const thrown_t& thrown,
                                   const std::shared_ptr<const void>& flight, double seconds)
{
    if (!(thrown.height > kFlatHeight))
        return at->push(facade.fly(thrown.unit, cell_of(thrown.to_cell), seconds));
    const std::int32_t dx = thrown.to_cell[0] - thrown.from_cell[0];
    const std::int32_t dz = thrown.to_cell[1] - thrown.from_cell[1];
    if (dx != 0 || dz != 0)
        at->push(facade.hiscale(thrown.unit, flight, thrown.height, arc_scale(dx, dz)));
    at->push(facade.fly(thrown.unit, cell_of(thrown.to_cell), seconds));
    // The portion of the arc: a full one lands on the ground, a shorter one ends in the air.
    return at->push(facade.toss(thrown.unit, thrown.height, thrown.arc, seconds));
}

bool throw_settles(const thrown_t& thrown)
{
    if (thrown.kind != 0 && thrown.kind != kSoundThenVanish)
        return false;
    return !(thrown.height > kFlatHeight) || thrown.arc < kFullArc;
}

// Time and height of one drop's arc, drawn in a fixed order so that a seeded engine replays it.
struct drop_arc_t {
    double seconds = 0.0;
    float height = 0.0f;
};

drop_arc_t draw_drop_arc(double distance, bool high, xorshift32_t& engine)
{
    const double reach = std::pow(distance, 0.8);
    const double base_time = UniformDouble(0.1, 0.3, engine) * reach;
    const auto base_height = static_cast<float>(2.0 * reach);
    drop_arc_t arc;
    if (high) {
        arc.seconds = base_time + 0.25 + UniformDouble(0.0, 0.2, engine);
        arc.height = base_height + 7.0f + UniformFloat({0.0f, 3.0f}, engine);
    } else {
        arc.seconds = base_time + UniformDouble(0.0, 0.2, engine);
        arc.height = base_height + UniformFloat({1.0f, 5.0f}, engine);
    }
    return arc;
}

// The drop's way from the origin to its cell, or its settling where it stands; returns the node
// its landing follows.
driver::node_ptr push_drop_flight(Interface::interface_t& facade, driver::node_ptr at, const drops_t& drops,
                                  const drop_entry_t& entry, const std::shared_ptr<const void>& flight)
{
    const double distance = drop_distance(drops, entry);
    if (!(distance > 0.1)) {
        return at->push(facade.set_height(entry.object, kRaisedHeight))
            ->push(facade.subside(entry.object, kSettleSpeed));
    }
    const drop_arc_t arc = draw_drop_arc(distance, entry.high == 1, drop_engine());
    const double dx = entry.target[0] - drops.origin_x;
    const double dz = entry.target[1] - drops.origin_z;
    at = at->push(facade.place_exact(entry.object, drops.origin_x, drops.origin_z, kDropStartHeight));
    at->push(facade.hiscale(entry.object, flight, arc.height, arc_scale(dx, dz)));
    at->push(facade.toss(entry.object, arc.height, 1.0, arc.seconds));
    return at->push(facade.fly(entry.object, {entry.target[0], entry.target[1]}, arc.seconds));
}

void play_drop(const drops_t& drops, const drop_entry_t& entry, Interface::interface_t& facade,
               timelines_t& timelines, const motion_clock_t& clock, std::uint64_t log_stamp)
{
    driver::node_ptr at = timelines.free.at(entry.late == 1 ? clock.anchor_400 : clock.motion_base);
    flight_tokens_t tokens;
    at = at->push(facade.wait_watch(entry.source.lock()))
             ->push(Interface::make_actor_mark_callback(facade, entry.object, tokens.mark))
             ->push(facade.callback_copy(entry.token));
    at = push_drop_flight(facade, at, drops, entry, tokens.flight);
    at = push_sound(facade, at, drop_landing_sound(entry.state));
    if (drop_vanishes(entry.state))
        at = at->push(facade.erase_actor(entry.object));
    if (has_text(entry.text))
        at = at->push(Interface::make_log_callback(facade, log_stamp, *entry.text));
    at->push(tokens.release(facade));
}

// A combined unit's motion 11 runs its own length when that is sensible; otherwise it is bound to
// the token, which the caller lets go a little later.
void push_combined_motion(Interface::interface_t& facade, const driver::node_ptr& at, std::int32_t unit,
                          std::shared_ptr<const void>& token)
{
    const double length = facade.state_motion_time(unit, kCombinedMotion);
    if (length > std::numeric_limits<double>::epsilon() && length < kLongestCombinedMotion) {
        at->push(facade.play_motion(unit, kCombinedMotion, length, nullptr));
        return;
    }
    if (!token)
        token = std::make_shared<const int>(0);
    at->push(facade.motion(unit, kCombinedMotion, token, nullptr, false));
}

}  // namespace

float arc_scale(double dx, double dz)
{
    const double angle = std::atan2(std::abs(dz), std::abs(dx));
    return static_cast<float>(std::clamp(angle / (std::numbers::pi / 2.0) * 0.375 + 1.125, 1.125, 1.5));
}

double drop_distance(const drops_t& drops, const drop_entry_t& entry)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double x = entry.target[0] == stratum::kMissing ? kNaN : entry.target[0];
    const double z = entry.target[1] == stratum::kMissing ? kNaN : entry.target[1];
    const double distance = std::hypot(x - drops.origin_x, z - drops.origin_z);
    return std::isnan(distance) ? distance : std::max(1.5, distance);
}

landing_sound_t drop_landing_sound(std::int32_t state)
{
    if (state == 1 || state == 2)
        return {u"ef093", 1.0f};
    return {u"sc033", 0.75f};
}

bool drop_vanishes(std::int32_t state) { return state != 0 && state != 2; }

xorshift32_t& drop_engine()
{
    static xorshift32_t engine(random_seed32());
    return engine;
}

void play_thrown(const thrown_t& thrown, Interface::interface_t& facade, timelines_t& timelines,
                 const motion_clock_t& clock, std::uint64_t log_stamp)
{
    flight_tokens_t tokens;
    driver::node_ptr at = timelines.free.at(clock.motion_base)
                              ->push(facade.set_height(thrown.unit, kRaisedHeight))
                              ->push(Interface::make_actor_mark_callback(facade, thrown.unit, tokens.mark))
                              ->push(facade.callback(thrown.latch));
    if (thrown.reverse)
        at->push(facade.blur(thrown.unit, tokens.flight));
    at = push_throw_flight(facade, at, thrown, tokens.flight, clock.merge_lead);
    if (throw_settles(thrown))
        at = at->push(facade.subside(thrown.unit, kSettleSpeed));
    if (thrown.kind == kSoundThenVanish)
        at = push_sound(facade, at, {u"ef093", 1.0f});
    if (thrown.kind != 0)
        at = at->push(facade.erase_actor(thrown.unit));
    else
        at = at->push(facade.place(thrown.unit, cell_of(thrown.to_cell)));
    at = at->push(tokens.release(facade));
    if (has_text(thrown.text))
        at->push(Interface::make_log_callback(facade, log_stamp, *thrown.text));
}

void play_drops(const drops_t& drops, Interface::interface_t& facade, timelines_t& timelines,
                const motion_clock_t& clock, std::uint64_t log_stamp)
{
    for (const drop_entry_t& entry : drops.entries)
        play_drop(drops, entry, facade, timelines, clock, log_stamp);
}

void combine_t::body(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock)
{
    const double hit = clock.anchor_400;
    const driver::node_ptr& base = timelines.free.base();
    base->push(facade.play_motion(unit, "COMBINE", 5, false, 0.0, nullptr));
    base->push(facade.turn(unit, static_cast<std::uint32_t>(facing_a), false, false))
        ->push(facade.wait_time(hit - kCombineTurnLead))
        ->push(facade.turn(unit, static_cast<std::uint32_t>(facing_b), false, false));
    base->push(facade.wait_time(clock.anchor_200))
        ->push(facade.dynamic(unit, partner, move_a, static_cast<float>(move_b), hit - clock.anchor_200));

    driver::node_ptr at = timelines.free.at(hit);
    if (latch)
        at = at->push(facade.callback(std::move(latch)))->push(facade.wait_time(kLatchFrame));
    if (!result) {
        at->push(facade.erase_actor(unit));
        at->push(facade.erase_actor(partner));
        return;
    }
    place_combined(facade, timelines.free.at(clock.anchor_800));
}

void combine_t::place_combined(Interface::interface_t& facade, const driver::node_ptr& at) const
{
    const auto facing = static_cast<std::uint32_t>(result->facing);
    const Interface::cell_t partner_cell{result->partner_cell[0], result->partner_cell[1]};
    const Interface::cell_t unit_cell{result->unit_cell[0], result->unit_cell[1]};
    at->push(facade.turn(partner, facing, false, true));
    at->push(facade.turn(unit, facing, false, true));
    at->push(facade.place_raised(partner, partner_cell, 0.0f));
    at->push(facade.place_raised(unit, unit_cell, 0.0f));
    std::shared_ptr<const void> token;
    push_combined_motion(facade, at, partner, token);
    push_combined_motion(facade, at, unit, token);
    if (token)
        at->push(facade.wait_time(kCombinedMotionHold))->push(facade.callback(std::move(token)));
}

}  // namespace rothmel::battle::act
