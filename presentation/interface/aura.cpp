/*
 * Hangs condition effects on actors, one slot per kind. set_conditions merges the wanted entries
 * and goes through set_condition_aura, where make_aura picks the class for a kind and registers
 * pulse and resident auras for frame steps. On an update these ask locate where the body is and
 * how visible it is, then burst a ring or move their lasting effect. Auras refer to their actor
 * weakly, so an actor that goes away is noticed at the next locate.
 */
#include "presentation/interface/aura.h"

#include <algorithm>
#include <cmath>

#include "effects/framework/effect_task.h"
#include "effects/spawners/aura_spawners.h"
#include "framework/camera.h"
#include "framework/core.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/command.h"
#include "presentation/interface/conditions.h"
#include "presentation/interface/implement.h"
#include "presentation/puppet/effect_part.h"
#include "presentation/puppet/placement.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kResidentRecord = 38;
constexpr std::int32_t kElementRecord = 98;
constexpr float kSmokeSize = 0.7f;
constexpr float kRingSize = 1.2f;

// A row gives the ring to burst, the record that sizes it, the seconds between bursts and a
// variant, which emit reads for the tint and element rings.
struct pulse_kind_t {
    std::int32_t kind;
    pulse_ring_t ring;
    std::int32_t record;
    double period;
    std::int32_t variant;
};

// Kinds 4 and 8 have classes of their own and kinds 14 to 21 share one record, so make_aura
// handles them apart from this table.
constexpr pulse_kind_t kPulseKinds[] = {
    {1, pulse_ring_t::smoke, 33, 0.1, 0},    {2, pulse_ring_t::watery, 36, 0.1, 0},
    {3, pulse_ring_t::smoke2, 37, 0.1, 0},   {5, pulse_ring_t::red, 90, 0.075, 0},
    {6, pulse_ring_t::tint, 91, 0.3, 4},     {7, pulse_ring_t::tint, 92, 0.3, 1},
    {9, pulse_ring_t::tint, 93, 0.3, 3},     {10, pulse_ring_t::tint, 94, 0.3, 2},
    {11, pulse_ring_t::tint, 95, 0.3, 6},    {12, pulse_ring_t::tint, 96, 0.3, 7},
    {13, pulse_ring_t::evasion, 97, 0.15, 0},
};
constexpr std::int32_t kElementKinds[] = {0, 1, 2, 3, 4, 5, 6, 12};  // kinds 14 to 21

std::uint32_t truncated_alpha_byte(double alpha)
{
    // Truncates, so 0.5 gives 127. The clamp has to come before the cast, because converting a
    // negative double to an unsigned integer is undefined.
    return static_cast<std::uint32_t>(std::clamp(std::trunc(alpha * 255.0), 0.0, 255.0));
}

void remember_for_prewarm(const std::shared_ptr<aura_i>& aura, bool widget_flag)
{
    if (!widget_flag)
        return;
    auto& list = prewarm_auras();
    std::erase_if(list, [](const std::weak_ptr<aura_i>& entry) { return entry.expired(); });
    list.push_back(aura);
}

// A template, because the aura is needed here under three of its bases: as an advance node, as a
// warm-up entry and as the aura_t for the slot.
template <class Aura>
std::shared_ptr<aura_t> started_pulse(std::shared_ptr<Aura> aura, core::core_t& core)
{
    core.advancers.add(std::shared_ptr<advancer::node_t>(aura));
    remember_for_prewarm(aura, aura->widget_flag);
    return aura;
}

std::shared_ptr<aura_t> make_resident(const std::shared_ptr<actor_t>& actor, aura_params_t params)
{
    auto aura = std::make_shared<resident_aura_t>(actor, params);
    // An aura without a record or a body gets no frame steps, but it is still returned and fills
    // its slot.
    if (aura->started())
        actor->implement.core.advancers.add(std::shared_ptr<advancer::node_t>(aura));
    remember_for_prewarm(aura, aura->widget_flag);
    return aura;
}

}  // namespace

std::pair<float, float> singly_extent(const std::shared_ptr<actor_t>& actor, const singlyinf_t* record)
{
    const float width = actor ? actor->width() : 5.0f;
    if (record == nullptr)
        return {width, 0.0f};
    // A NaN factor marks an absolute size. Otherwise the factor multiplies the actor's width:
    // width 5 and factor 1.2 give 6.
    if (std::isnan(record->size_factor))
        return {record->size, record->lift};
    return {width * record->size_factor, record->lift};
}

aura_t::aura_t(const std::shared_ptr<actor_t>& actor, float scale, float lift, aura_params_t params)
    : actor(actor), scale(scale), lift(lift), widget_flag(actor && actor->widgets), params(params)
{
}

std::int32_t aura_t::locate(aura_place_t& place) const
{
    const std::shared_ptr<actor_t> held = actor.lock();
    if (!held || !held->puppet)
        return 0;
    const puppet::implement_t& body = *held->puppet.runtime;
    place.alpha = body.alpha;
    // The alpha is already stored when -1 is returned, but position and size are not, so callers
    // may use just the alpha then. An alpha of exactly 0.25 still counts as too transparent.
    if (place.alpha <= kAuraVisibleAlpha)
        return -1;
    place.position = body.base_position;
    place.size = body.scale_x * scale / 1.75f;
    const float pull = body.front_bias + lift;
    if (pull != 0.0f) {
        // The call takes two sizes and an aura has one, so a throwaway copy fills the other place.
        float unused = place.size;
        puppet::pull_toward_camera(place.position, place.size, unused, camera_snapshot.view.eye, pull);
    }
    return 1;
}

bool aura_t::is_frozen() const
{
    if (!widget_flag)
        return false;
    const std::shared_ptr<actor_t> held = actor.lock();
    return held && held->is_stopped();
}

pulse_aura_t::pulse_aura_t(const std::shared_ptr<actor_t>& actor, const singlyinf_t* record, aura_params_t params,
                           double period)
    : aura_t(actor, singly_extent(actor, record).first, singly_extent(actor, record).second, params), period(period)
{
}

void pulse_aura_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs && !is_frozen())
        update(time.dt);
}

void pulse_aura_t::update(double dt)
{
    // The countdown starts at 0, so the first update bursts at once. It is set afresh after a
    // burst, not added to, so a long frame causes one burst and no catching up.
    countdown -= dt;
    if (countdown > 0.0)
        return;
    aura_place_t place;
    const std::int32_t found = locate(place);
    if (found > 0) {
        emit(place.position, params, place.size);
        countdown = period;
    } else if (found < 0) {
        // Too transparent at the moment: look again after a full period.
        countdown = period;
    } else {
        // The actor or its puppet is gone. Infinity stays infinite under subtraction, so this aura
        // never bursts again.
        countdown = INFINITY;
    }
}

ring_aura_t::ring_aura_t(const std::shared_ptr<actor_t>& actor, const singlyinf_t* record, aura_params_t params,
                         double period, pulse_ring_t ring, std::int32_t variant)
    : pulse_aura_t(actor, record, params, period), ring(ring), variant(variant)
{
}

void ring_aura_t::emit(const D3DXVECTOR3& position, aura_params_t pair, float size)
{
    // Named so that the scope lasts until the function returns and covers the spawn calls below.
    const effect_front_scope_t front(!widget_flag);
    // The first parameter widens the ring and the second scales the spawner's size argument: size
    // 2 with parameters 1.5 and 1 gives radius 3 and, for smoke, 0.7.
    const float radius = size * pair.a;
    switch (ring) {
    case pulse_ring_t::smoke: SpawnDustRing(position, radius, pair.b * kSmokeSize); break;
    case pulse_ring_t::smoke2:
        SpawnDustRing({position.x, position.y, position.z - 1.0f}, radius, pair.b * kSmokeSize);
        break;
    case pulse_ring_t::watery: SpawnWateryAuraRing(position, radius, pair.b * kRingSize); break;
    case pulse_ring_t::red: SpawnRedAuraRing(position, radius, pair.b * kRingSize); break;
    case pulse_ring_t::evasion: SpawnAuraMotes(position, radius, pair.b * kRingSize); break;
    case pulse_ring_t::element: SpawnElementAuraRing(position, variant, radius, pair.b * kRingSize); break;
    case pulse_ring_t::tint: SpawnPulseAuraRing(position, variant, radius, pair.b * kRingSize); break;
    }
}

resident_aura_t::resident_aura_t(const std::shared_ptr<actor_t>& actor, aura_params_t params)
    : aura_t(actor, 0.0f, 0.0f, params), record(find_singly_record(kResidentRecord))
{
    std::tie(scale, lift) = singly_extent(actor, record);
    if (record == nullptr)
        return;
    aura_place_t place;
    // With -1 the effect is still started, at zero position and size and with the actor's low
    // alpha; update places it once the actor is visible enough.
    const std::int32_t found = locate(place);
    if (found == 0)
        return;
    const auto& play = puppet::Links().play_effect;
    if (play) {
        const effect_front_scope_t front(!widget_flag);
        puppet::effect_request_t request;
        request.number = record->effect_no;
        request.position = place.position;
        request.scale = place.size * params.a;
        effect = play(request);
    } else {
        puppet::log_missing_link("condition aura effects");
    }
    if (effect)
        effect->set_alpha(truncated_alpha_byte(place.alpha));
    // Set even when no effect was made, so the aura is registered and its updates simply return.
    started_ = true;
}

// The aura alone owns its effect: it is ended here exactly once.
resident_aura_t::~resident_aura_t() = default;

void resident_aura_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs)
        update(time.dt);
}

void resident_aura_t::update(double)
{
    // An effect that has finished or lost its actor is not started again; from then on updates end
    // here.
    if (!effect)
        return;
    if (effect->finished()) {
        effect.reset();
        return;
    }
    aura_place_t place;
    const std::int32_t found = locate(place);
    if (found == 0) {
        effect.reset();
        return;
    }
    // The alpha follows the actor also while it is nearly transparent; position and size are used
    // only when locate has filled them in.
    effect->set_alpha(truncated_alpha_byte(place.alpha));
    if (found > 0) {
        effect->move(place.position);
        effect->set_scale(place.size * params.a);
    }
}

manpu_aura_t::manpu_aura_t(const std::shared_ptr<actor_t>& actor, aura_params_t params)
    : aura_t(actor, 1.0f, 0.0f, params), icon(make_manpu(actor, {1019, 1020}, params.a))
{
}

void manpu_aura_t::set_params(aura_params_t value)
{
    // Changes the icon in place. Only the first parameter reaches it; the second is just stored.
    if (value == params)
        return;
    params = value;
    icon->size = value.a;
}

std::shared_ptr<aura_t> make_aura(std::int32_t kind, const std::shared_ptr<actor_t>& actor, aura_params_t params)
{
    // The actor must not be null here, although singly_extent accepts that.
    core::core_t& core = actor->implement.core;
    for (const pulse_kind_t& pulse : kPulseKinds) {
        if (pulse.kind == kind)
            return started_pulse(std::make_shared<ring_aura_t>(actor, find_singly_record(pulse.record), params,
                                                               pulse.period, pulse.ring, pulse.variant),
                                 core);
    }
    // The kind less 14 is the index: kind 21 reads entry 7, element 12.
    if (kind >= 14 && kind <= 21)
        return started_pulse(std::make_shared<ring_aura_t>(actor, find_singly_record(kElementRecord), params, 0.1,
                                                           pulse_ring_t::element, kElementKinds[kind - 14]),
                             core);
    if (kind == 4)
        return make_resident(actor, params);
    if (kind == 8)
        return std::make_shared<manpu_aura_t>(actor, params);
    return nullptr;
}

std::vector<std::weak_ptr<aura_i>>& prewarm_auras()
{
    static std::vector<std::weak_ptr<aura_i>> list;
    return list;
}

void update_prewarm_auras(double dt)
{
    auto& list = prewarm_auras();
    std::erase_if(list, [](const std::weak_ptr<aura_i>& entry) { return entry.expired(); });
    // An update may create auras, which edits the list, so the loop runs over a copy.
    const std::vector<std::weak_ptr<aura_i>> snapshot = list;
    for (const std::weak_ptr<aura_i>& entry : snapshot) {
        if (const std::shared_ptr<aura_i> aura = entry.lock())
            aura->update(dt);
    }
}

}  // namespace rothmel::Interface

namespace rothmel::Interface {

void actor_t::set_condition_aura(const condition_aura_entry_t& entry, bool on)
{
    // Keeps the kind usable as an index into the slots.
    if (entry.kind < 0 || entry.kind >= kAuraKinds)
        return;
    std::shared_ptr<aura_t>& slot = auras[static_cast<std::size_t>(entry.kind)];
    if (!on) {
        slot.reset();
        return;
    }
    aura_params = {entry.a, entry.b};
    std::shared_ptr<aura_t> made = make_aura(entry.kind, shared_self(), {entry.a, entry.b});
    // The new aura is in its slot before the old one is destroyed, which happens when made goes
    // out of scope. A kind without an aura gives null and so empties the slot.
    slot.swap(made);
}

void actor_t::wear_first_auras(const presentation::aura_request_t& request, std::uint8_t flags)
{
    // Stored even when the request names no kind, because the auras worn by flag take the same
    // parameters.
    aura_params = {request.a, request.b};
    if (request.kind != 0)
        set_condition_aura({request.kind, request.a, request.b}, true);
    constexpr std::pair<std::uint8_t, std::int32_t> kRecordAuras[] = {
        {kFlagSmokeAura, 1}, {kFlagSecondSmokeAura, 3}, {kFlagTwinkleAura, 4}};
    for (const auto& [flag, kind] : kRecordAuras) {
        if (flags & flag)
            set_condition_aura({kind, aura_params.first, aura_params.second}, true);
    }
}

void actor_t::set_conditions(std::vector<std::int32_t> icons, const std::vector<condition_aura_entry_t>& entries)
{
    set_condition_icons(std::move(icons));
    std::map<std::int32_t, std::pair<float, float>> next;
    for (const condition_aura_entry_t& entry : entries) {
        // Several conditions may ask for the same kind; the larger value wins for each parameter
        // separately, so (1, 0.5) and (0.7, 2) merge to (1, 2).
        auto [found, inserted] = next.try_emplace(entry.kind, 0.0f, 0.0f);
        found->second.first = std::max(found->second.first, entry.a);
        found->second.second = std::max(found->second.second, entry.b);
    }
    // A wanted kind is made anew on each call. A kind is cleared only if the previous conditions
    // had asked for it, so other auras, such as those worn from the record's flags, stay.
    for (std::int32_t kind = 0; kind < kAuraKinds; ++kind) {
        if (const auto found = next.find(kind); found != next.end())
            set_condition_aura({kind, found->second.first, found->second.second}, true);
        else if (condition_auras.contains(kind))
            set_condition_aura({kind, 1.0f, 1.0f}, false);
    }
    // Replaced after the loop, which still compares against the previous set.
    condition_auras = std::move(next);
}

}  // namespace rothmel::Interface
