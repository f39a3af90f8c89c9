/*
 * Runs a puppet: motion requests compete by priority, a player steps the winner's compiled motion,
 * and its steps come back to the main part through on_step. advance cuts a frame into substeps;
 * each moves the player, reselects if the leading request was dropped, then advances part, face,
 * accessories and trails. The queue holds requests weakly, so a motion stays wanted while some
 * handle to it lives. A motion played directly holds the queue back until it ends. adopt enters
 * each new runtime in the core's advancers and, where there is one, the layer's node list.
 */
#include "presentation/puppet/puppet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "base/debug_log.h"
#include "base/string_cast.h"
#include "framework/frame.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "framework/node_pool.h"
#include "presentation/puppet/model_part.h"
#include "presentation/puppet/placement.h"
#include "presentation/puppet/sprite_part.h"
#include "sound/sound_cache.h"

namespace rothmel::puppet {
namespace {

// Longer request queues are sorted by merging instead of by insertion.
constexpr std::size_t kInsertionSortedRequests = 32;

// Sets only the sound link. play_sound and smoke test their link before calling it, so an unset
// one is passed over.
links_t MakeLinks()
{
    links_t links;
    links.play_sound = [](std::u16string_view name, float volume) {
        if (!name.empty())
            sound::play_system_se(name, volume, 0.0f, nullptr);
    };
    return links;
}

std::uint8_t channel_byte(float value)
{
    // The limits are tested before the cast, which could not hold values out of range; NaN ends up
    // as 0. A value of 0.5 gives 127.5 + 0.5 = 128.
    if (value >= 1.0f)
        return 255;
    if (!(value > 0.0f))
        return 0;
    return static_cast<std::uint8_t>(value * 255.0f + 0.5f);
}

// A keepsake on either side rules out a match, as keepsakes offer no comparison. select_motion
// uses this to let a motion run on when an equal request takes the lead.
bool same_request(const passive_t& a, const passive_t& b)
{
    return a.random_phase == b.random_phase && a.restart == b.restart && a.face == b.face &&
           a.face_flag == b.face_flag && a.priority == b.priority && a.name.view() == b.name.view() && !a.keepsake &&
           !b.keepsake;
}

// The body a definition's group names: a model for 'M', a sprite for 'S', none for the others.
std::unique_ptr<holder_t> make_part(std::int32_t group, const name_t& name, const definition_t& definition,
                                    bool fast_turn)
{
    if (group == 'M')
        return model_t::load(name, fast_turn);
    if (group == 'S')
        return sprite_part_t::load(name, definition.sprite_flag);
    return std::make_unique<empty_part_t>();
}

}  // namespace

void log_missing_link(const char* what)
{
    // The set lasts as long as the program, so each kind of link is logged once and not on each
    // call.
    static std::set<std::string> logged;
    if (logged.insert(what).second)
        DebugPrintf("puppet: no effect link for %s yet; puppets show none", what);
}

links_t& Links()
{
    static links_t links = MakeLinks();
    return links;
}

// definition points into what shared holds, so shared has to be kept for as long as the pointer is
// used. A part passed in is taken over as it is; for a null one make_part builds it with fast_turn
// false.
implement_t::implement_t(std::int32_t group_, const name_t& name, float scale_, std::unique_ptr<holder_t> part)
    : advancer::node_t(kAdvancePriority),
      group(group_),
      shared(acquire_definitions()),
      definition(&shared->definition(group_, name)),
      main_part(part ? std::move(part) : make_part(group_, name, *definition, false)),
      scale(scale_)
{
    main_part->render_hook = [this](bool begin, std::int32_t pass) { return model_render_hook(begin, pass); };
    if (!main_part->plays_motions())
        return;
    // The queue holds requests weakly, so these two members are what keeps the basic and stand
    // motions wanted when callers have dropped theirs. Each call also selects a motion at once, so
    // the hook above is already in place by then.
    basic_request = request_motion(name_t("BASIC"), -1, false, nullptr, kBasicPriority, true, false);
    stand_request = request_motion(name_t("STAND"), -1, false, nullptr, kStandPriority, true, false);
}

namespace {

template <class T>
std::unique_ptr<T> copy_of(const std::unique_ptr<T>& list)
{
    return list ? std::make_unique<T>(*list) : nullptr;
}

}  // namespace

// The copy shares the source's requests but not its player: its queue and its basic and stand
// handles point to the same objects, so a request that expires does so for both puppets. current
// is not taken over, so the selection at the end starts the leading motion anew.
implement_t::implement_t(const implement_t& source, std::unique_ptr<holder_t> part)
    : advancer::node_t(kAdvancePriority),
      host_core(source.host_core),
      layer(source.layer),
      group(source.group),
      shared(source.shared),
      definition(source.definition),
      main_part(std::move(part)),
      requests(source.requests),
      colour(source.colour),
      brightness(source.brightness),
      alpha(source.alpha),
      colour_sources(copy_of(source.colour_sources)),
      brightness_sources(copy_of(source.brightness_sources)),
      alpha_sources(copy_of(source.alpha_sources)),
      scale(source.scale),
      scale_x(source.scale_x),
      scale_y(source.scale_y),
      front_bias(source.front_bias),
      front_bias_base(source.front_bias_base),
      front_bias_default(source.front_bias_default),
      front_bias_motion(source.front_bias_motion),
      partner_pull(source.partner_pull),
      front_bias_overrides(copy_of(source.front_bias_overrides)),
      front_bias_offsets(copy_of(source.front_bias_offsets)),
      base_position(source.base_position),
      offset(source.offset),
      tilt(source.tilt),
      tilt_pivot(source.tilt_pivot),
      sprite_layout_hint(source.sprite_layout_hint),
      position(source.position),
      drawn_scale_x(source.drawn_scale_x),
      drawn_scale_y(source.drawn_scale_y),
      basic_request(source.basic_request),
      stand_request(source.stand_request)
{
    // The hook captures this, so the cloned part needs one bound to the new puppet.
    main_part->render_hook = [this](bool begin, std::int32_t pass) { return model_render_hook(begin, pass); };
    if (source.shadow_settings_)
        set_shadow(source.shadow_settings_->offset, source.shadow_settings_->size, source.shadow_settings_->percent);
    // Forces a prune and sort of the copied queue, which may hold expired or unsorted entries.
    requests_changed = true;
    select_motion(false);
}

implement_t::~implement_t()
{
    // substep and start_motion hold the player while it runs, so it can outlive the puppet. The
    // mark ends its loops after the event or callback in progress.
    if (player)
        player->retired = true;
}

void implement_t::advance(core::frame_t& frame)
{
    // While the frame is not running, the player's clock stands still, but the parts still get a
    // step of zero time.
    if (!frame.running) {
        step(0.0);
        return;
    }
    update_front_bias();
    const double elapsed = std::max(0.0, frame.delta);
    // The hold on a follow-up motion runs down only when no direct motion plays. Letting go
    // expires the request unless someone else holds it, and substep then turns to the next one.
    if (follow_hold && (!player || !player->direct)) {
        follow_hold->seconds -= elapsed;
        if (follow_hold->seconds <= 0.0)
            follow_hold.reset();
    }
    double rate = main_part->frame_rate();
    if (player && player->attachments)
        if (const auto trail = std::static_pointer_cast<trail_t>(player->attachments->trail.lock()))
            rate = std::max<double>(rate, trail->locus.param()->sample_rate);
    if (rate <= 0.0 || elapsed <= 1.0 / rate) {
        substep(elapsed);
        return;
    }
    // Substeps are no longer than one period of the faster rate, up to the limit of kMaxSubsteps.
    // An elapsed 0.05 at rate 30 gives 1.5, hence two substeps of 0.025.
    const auto wanted = std::ceil(elapsed * rate);
    // The limit is compared before the cast, since a huge count would not fit an int32.
    const std::int32_t n = wanted >= kMaxSubsteps ? kMaxSubsteps : std::max(1, static_cast<std::int32_t>(wanted));
    for (std::int32_t i = 0; i < n; ++i)
        substep(elapsed / n);
}

void implement_t::substep(double dt)
{
    // The local pointer keeps the player alive when a callback replaces it in the middle of its
    // step.
    if (const std::shared_ptr<player_t> playing = player)
        playing->step(*this, [this](const anime_part_t* s) { return on_step(s); }, dt);
    // The front stands for the playing request only while the queue is sorted. With changes
    // pending or a direct motion playing, nothing is reselected here; the end of the direct motion
    // does that through on_step.
    if (!requests_changed && (!player || !player->direct) && !requests.empty() && requests.front().expired())
        select_motion(false);
    step(dt);
}

void implement_t::step(double dt)
{
    dt = std::max(0.0, dt);
    main_part->advance(dt);
    if (face)
        face->tick(dt);
    place_accessories();
    step_trails(dt);
}

// The caller has to keep the returned handle: once the last copy is gone the request expires.
// Unless a direct motion plays, the selection has already run on return, so a new request may be
// playing by then.
std::shared_ptr<passive_t> implement_t::request_motion(const name_t& name, std::int32_t face, bool face_flag,
                                                       const keepsake_t* keepsake, std::int32_t priority,
                                                       bool looping, bool always_new)
{
    // A request without a name is not queued, yet the caller still gets a handle that is not null.
    if (name.empty())
        return node_pool::make_shared<passive_t>();
    if (!always_new) {
        // Face and keepsake are not compared, so the handle found may carry a different face from
        // the one asked for.
        for (const std::weak_ptr<passive_t>& queued : requests) {
            const std::shared_ptr<passive_t> live = queued.lock();
            if (live && live->random_phase == looping && live->priority == priority && live->name.view() == name.view())
                return live;
        }
    }
    auto request = node_pool::make_shared<passive_t>();
    request->name = name;
    request->face = face;
    request->face_flag = face_flag;
    request->keepsake = keepsake != nullptr ? keepsake->copy() : nullptr;
    request->priority = priority;
    request->random_phase = request->restart = looping;
    // New requests go to the front so that, after the stable sort, the newest leads among those of
    // equal priority.
    requests.push_front(request);
    requests_changed = true;
    if (!player || !player->direct)
        select_motion(false);
    return request;
}

void implement_t::prune_and_sort_requests()
{
    requests_changed = false;
    std::erase_if(requests, [](const std::weak_ptr<passive_t>& r) { return r.expired(); });
    const auto priority = [](const std::weak_ptr<passive_t>& request) {
        const auto live = request.lock();
        return live ? live->priority : INT32_MIN;
    };
    // The array below has room for just this many priorities, so longer queues must not reach it.
    if (requests.size() > kInsertionSortedRequests) {
        std::stable_sort(requests.begin(), requests.end(),
                         [&](const auto& a, const auto& b) { return priority(a) > priority(b); });
        return;
    }
    // New requests come in at the front, so the queue is nearly in order: a stable insertion
    // sort moves only the requests out of place, reading each priority once.
    std::array<std::int32_t, kInsertionSortedRequests> priorities{};
    // The first i priorities mirror the part already sorted. From 5, 9, 5, 1 the 9 moves past the
    // first 5, while the strict test leaves the second 5 where it is: 9, 5, 5, 1, with the newer 5
    // still ahead.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const std::int32_t own = priority(requests[i]);
        std::size_t at = i;
        while (at > 0 && priorities[at - 1] < own) {
            priorities[at] = priorities[at - 1];
            --at;
        }
        priorities[at] = own;
        if (at != i)
            std::rotate(requests.begin() + static_cast<std::ptrdiff_t>(at), requests.begin() + static_cast<std::ptrdiff_t>(i),
                        requests.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

// Walks the queue from the highest priority down until a motion starts. Without force, a leading
// request that already plays runs on untouched; with it, the motion starts again. If none starts,
// the puppet is left without a player and its part is stopped.
void implement_t::select_motion(bool force)
{
    // From here on the player no longer holds the queue back, so requests made during the
    // selection may select at once.
    if (player)
        player->direct = false;
    if (requests_changed)
        prune_and_sort_requests();
    std::shared_ptr<passive_t> playing = current.lock();
    for (auto it = requests.begin(); it != requests.end();) {
        const std::shared_ptr<passive_t> request = it->lock();
        if (!request) {
            it = requests.erase(it);
            continue;
        }
        if (playing && !force && (request == playing || same_request(*request, *playing)))
            return;
        const std::shared_ptr<anime_inf_t> motion = find_anime(request->name, true);
        // start_motion works on the member player, so the new one has to be in place first.
        replace_player(node_pool::make_shared<player_t>(motion, false, request->random_phase, request->restart, 0.0));
        // A motion can end within its own start. on_step must not answer that with
        // select_motion(true), which would start the same motion over and over; the flag makes it
        // clear the player instead. The old value is restored because selections can nest through
        // events that request motions.
        const bool was_selecting = selecting_;
        selecting_ = true;
        const bool started = start_motion(motion, request->face, request->face_flag);
        selecting_ = was_selecting;
        if (started) {
            current = request;
            return;
        }
        // The motion that played was replaced by the one that failed: the next request starts
        // afresh even when it is the one that played.
        playing.reset();
        current.reset();
        // A failed request leaves the queue even if its handle lives on, so it is not tried again
        // until it is requested anew.
        it = requests.erase(it);
    }
    replace_player(nullptr);
    main_part->stop();
    current.reset();
}

void implement_t::replace_player(std::shared_ptr<player_t> next)
{
    // The old player may be in the middle of a step further up the stack; the mark stops it once
    // control returns there.
    if (player)
        player->retired = true;
    player = std::move(next);
}

std::shared_ptr<anime_inf_t> implement_t::find_anime(const name_t& name, bool looping)
{
    // Indexing adds an empty entry for an unknown name, which is either filled from the fallback
    // or erased again below.
    std::shared_ptr<anime_inf_t>& entry = definition->motions[name];
    const auto needs_steps = [](const std::shared_ptr<anime_inf_t>& motion) {
        return !motion || (motion->track && (!motion->track->parts || motion->track->parts->empty()));
    };
    if (needs_steps(entry)) {
        // Missing steps are borrowed from the nameless definition of the same group. The step list
        // is shared, not copied, which works because compile_motion only reads it.
        definition_t& fallback = shared->definition(group, name_t());
        const auto inherited = fallback.motions.find(name);
        if (inherited != fallback.motions.end() && inherited->second && inherited->second->track) {
            if (!entry)
                entry = std::make_shared<anime_inf_t>();
            if (entry->track)
                entry->track->parts = inherited->second->track->parts;
        }
    }
    std::shared_ptr<anime_inf_t> motion = entry;
    if (!motion) {
        definition->motions.erase(name);
        // As a last resort the motion plays the animation of its own name. The two kinds need
        // separate maps: the looping step has no integer and so an open end, while the single one
        // counts 1 and ends after one length. For an animation of 1.5 the timings are infinity and
        // 1.5.
        motion_map_t& made = looping ? definition->looping_motions : definition->single_motions;
        std::shared_ptr<anime_inf_t>& synthesised = made[name];
        if (!synthesised) {
            synthesised = std::make_shared<anime_inf_t>();
            anime_part_t step;
            step.flags = looping ? anime_part_t::has_name : anime_part_t::has_name | anime_part_t::has_integer;
            step.integer = looping ? 0 : 1;
            step.real = step.integer;
            step.name = name;
            synthesised->track->parts = std::make_shared<std::vector<anime_part_t>>(1, step);
        }
        motion = synthesised;
    }
    // The definition keeps the motion, so the compiled timeline is found again by later lookups;
    // the lengths come from the main part of the puppet that asked first.
    if (motion->track)
        compile_motion(*motion, [this](const name_t& step) { return main_part->variant_length(step); });
    return motion;
}

// Infinite for a motion with an open end. The lookup also compiles the motion if that has not been
// done.
double implement_t::motion_length(const name_t& name) { return find_anime(name, false)->timing.length; }

// Starts the motion on the player already set, which must not be null. The result tells whether a
// step played at once; the callers take anything else as a failed start.
bool implement_t::start_motion(const std::shared_ptr<anime_inf_t>& motion, std::int32_t face_number, bool face_flag)
{
    if (face && (face->default_face != face_number || face->locked != face_flag)) {
        face->default_face = face_number;
        face->locked = face_flag;
        face->reselect();
    }
    // NaN means that the motion brings no bias of its own and the puppet's default applies.
    front_bias_motion = motion->motion_factor;
    const float base = std::isnan(front_bias_motion) ? front_bias_default : front_bias_motion;
    if (base != front_bias_base) {
        front_bias_base = base;
        update_front_bias();
    }
    // Stepping may replace the member, so a local pointer keeps this player alive until its result
    // is returned.
    const std::shared_ptr<player_t> started = player;
    if (started->direct) {
        follow_hold.reset();
        if (!motion->next_motion.empty()) {
            // The player is still direct, so this only queues the request, to be weighed against
            // the others when the direct motion ends. The hold keeps it alive for 0.1 seconds of
            // elapsed time beyond that.
            auto follow = request_motion(motion->next_motion, motion->next_face, motion->next_face_flag, nullptr, 0,
                                         false, false);
            follow_hold = std::make_unique<follow_hold_t>(follow_hold_t{std::move(follow), 0.1});
        }
    }
    return started->step(*this, [this](const anime_part_t* s) { return on_step(s); }, 0.0) == played;
}

implement_t::play_result_t implement_t::play_motion(const name_t& name, std::int32_t face, bool face_flag,
                                                    double min_length)
{
    const std::shared_ptr<anime_inf_t> motion = find_anime(name, false);
    replace_player(node_pool::make_shared<player_t>(motion, true, false, false, min_length));
    // The result points into the motion's own timing, not to a copy, and does so on failure too.
    play_result_t result{false, &motion->timing};
    if (start_motion(motion, face, face_flag)) {
        // With current empty, the selection after this motion starts the leading request afresh,
        // even if it was the one playing before.
        current.reset();
        result.ok = true;
    } else {
        select_motion(false);
    }
    return result;
}

plaied_t implement_t::on_step(const anime_part_t* step)
{
    if (step == nullptr) {
        // A direct motion gives way to the queue, and a restarting one is forced to begin again.
        // Otherwise the player goes but current stays, so an unforced selection does not replay
        // the finished motion while its request still leads.
        if (player && player->direct) {
            select_motion(false);
        } else if (player && player->restart && !selecting_) {
            select_motion(true);
        } else {
            replace_player(nullptr);
            main_part->stop();
        }
        return not_played;
    }
    // A step without a name stops the part but counts as played, so a motion that opens with one
    // is not taken for a failed start.
    if (!(step->flags & anime_part_t::has_name)) {
        main_part->stop();
        return played;
    }
    const bool has_start = step->flags & anime_part_t::has_start;
    bool ok = false;
    // A count takes precedence, with a missing start read as 0. The random phase reaches only
    // steps with neither count nor start, and the player clears it after its first step that was
    // not skipped.
    if (step->flags & anime_part_t::has_integer)
        ok = main_part->play_counted(step->name, step->rate, has_start ? step->start : 0.0, step->integer);
    else if (has_start)
        ok = main_part->play_from(step->name, step->rate, step->start);
    else
        ok = main_part->play(step->name, step->rate, player && player->random_phase);
    return ok ? played : not_played;
}

std::shared_ptr<double> implement_t::add_alpha_source(double value)
{
    // While there is no list, update_modifiers leaves alpha as it is; once there is one, alpha is
    // worked out from the live sources on each call.
    if (!alpha_sources)
        alpha_sources = std::make_unique<source_list_t<double>>();
    auto source = std::make_shared<double>(value);
    alpha_sources->add(source);
    return source;
}

void implement_t::add_colour_sources(const std::vector<std::shared_ptr<colour_source_t>>& sources)
{
    if (!colour_sources)
        colour_sources = std::make_unique<source_list_t<colour_source_t>>();
    for (const auto& source : sources)
        if (source)
            colour_sources->add(source);
}

void implement_t::add_brightness_sources(const std::vector<std::shared_ptr<float>>& sources)
{
    if (!brightness_sources)
        brightness_sources = std::make_unique<source_list_t<float>>();
    for (const auto& source : sources)
        if (source)
            brightness_sources->add(source);
}

void implement_t::update_modifiers()
{
    if (colour_sources) {
        // Channels take the smallest value and alpha the product. Sources (1, 0.5, 1, 0.5) and
        // (0.8, 0.8, 1, 0.5) combine to (0.8, 0.5, 1, 0.25), packed with alpha on top as
        // 0x40CC80FF. A list without live sources gives opaque white.
        colour_source_t combined{1.0f, 1.0f, 1.0f, 1.0f};
        colour_sources->each_live([&](const colour_source_t& c) {
            for (int i = 0; i < 3; ++i)
                combined[i] = std::min(combined[i], c[i]);
            combined[3] *= c[3];
        });
        colour = static_cast<std::uint32_t>(channel_byte(combined[3])) << 24 | channel_byte(combined[0]) << 16 |
                 channel_byte(combined[1]) << 8 | channel_byte(combined[2]);
    }
    if (brightness_sources) {
        float product = 1.0f;
        brightness_sources->each_live([&](float b) { product *= b; });
        brightness = product;
    }
    if (alpha_sources) {
        double product = 1.0;
        alpha_sources->each_live([&](double a) { product *= a; });
        alpha = static_cast<float>(product);
    }
}

void implement_t::set_front_bias(float bias, float pull)
{
    // A NaN pull counts as 0, while a NaN bias keeps the default set before. A bias brought by the
    // current motion still wins over the default.
    partner_pull = std::isnan(pull) ? 0.0f : pull;
    if (!std::isnan(bias))
        front_bias_default = bias;
    const float base = std::isnan(front_bias_motion) ? front_bias_default : front_bias_motion;
    if (base != front_bias_base) {
        front_bias_base = base;
        update_front_bias();
    }
}

void implement_t::update_front_bias()
{
    front_bias = front_bias_of(front_bias_base, front_bias_overrides.get(), front_bias_offsets.get());
    // front_bias_of has just dropped the expired sources, so an empty list can be freed.
    if (front_bias_overrides && front_bias_overrides->empty())
        front_bias_overrides.reset();
    if (front_bias_offsets && front_bias_offsets->empty())
        front_bias_offsets.reset();
}

bool implement_t::prepare_look()
{
    // Has to run first, since the tests below depend on the alpha it combines.
    update_modifiers();
    if (!visible && !(alpha > 0.0f)) {
        drawn_alpha = 0;
        return false;
    }
    visible = alpha > 0.0f;
    const std::uint32_t previous = drawn_alpha;
    drawn_alpha = puppet::drawn_alpha(colour, alpha);
    // When the alpha byte falls to 0 the look is still reported once, because the previous byte
    // was not 0. Going from 255 to 0 returns true, and the next call at 0 returns false.
    if (drawn_alpha == 0 && previous == 0)
        return false;
    drawn_colour = puppet::drawn_colour(colour, brightness, drawn_alpha);
    return true;
}

void implement_t::play_sound(const std::string& name, float volume)
{
    if (name.empty() || !Links().play_sound)
        return;
    const auto wide = string_cast_t<char16_t, char>::make<std::u16string>(name.data(), static_cast<std::int32_t>(name.size()));
    Links().play_sound(wide, volume);
}

void implement_t::timeline_callback(std::int32_t code, double value)
{
    if (on_timeline_callback)
        on_timeline_callback(code, value);
}

void implement_t::smoke(std::int32_t point, float value, bool cloud)
{
    // The size handed to the link is value times both the puppet's scale and its x scale. No smoke
    // appears if the link is unset or the point yields no locater.
    const auto& spawn = cloud ? Links().smoke_cloud : Links().smoke_puff;
    if (!spawn) {
        log_missing_link("smoke");
        return;
    }
    const std::unique_ptr<locater_t> at = make_locater(point);
    if (!at)
        return;
    const D3DXVECTOR3 where = at->position();
    const float position[3] = {where.x, where.y, where.z};
    spawn(position, scale * scale_x * value);
}

void implement_t::show_accessory(std::int32_t slot, const accessory_pose_t& pose)
{
    // Tokens belong to the player's attachments, so what a motion shows ends with its player. The
    // slot is checked against the limit before it sizes the list.
    if (!player || slot < 0 || slot >= kMaxAccessorySlots)
        return;
    if (!player->attachments)
        player->attachments = std::make_unique<motion_attachments_t>();
    auto& shown = player->attachments->shown;
    if (shown.size() <= static_cast<std::size_t>(slot))
        shown.resize(static_cast<std::size_t>(slot) + 1);
    std::shared_ptr<void>& token = shown[static_cast<std::size_t>(slot)];
    // A slot this motion already shows keeps its first pose until hide_accessory clears the token.
    if (token)
        return;
    token = std::make_shared<bool>(true);
    if (static_cast<std::size_t>(slot) < accessories.size() && accessories[static_cast<std::size_t>(slot)])
        show_accessory_at(*accessories[static_cast<std::size_t>(slot)], pose, token);
}

void implement_t::hide_accessory(std::int32_t slot)
{
    if (!player || !player->attachments || slot < 0)
        return;
    auto& shown = player->attachments->shown;
    if (static_cast<std::size_t>(slot) < shown.size())
        shown[static_cast<std::size_t>(slot)].reset();
}

puppet_t puppet_t::adopt(core::core_t& core, core::has_3d_t* layer, std::shared_ptr<implement_t> runtime)
{
    puppet_t handle;
    handle.runtime = std::move(runtime);
    // Both are set before the runtime enters the lists, and clone reads them later to put its copy
    // in the same places. With a null layer the puppet is advanced but joins no node list.
    handle.runtime->layer = layer;
    handle.runtime->host_core = &core;
    core.advancers.add(std::shared_ptr<advancer::node_t>(handle.runtime));
    if (layer != nullptr && layer->nodes != nullptr)
        layer->nodes->add(std::shared_ptr<render::node_t>(handle.runtime));
    return handle;
}

puppet_t puppet_t::make_effect(core::core_t& core, core::has_3d_t* layer, std::int32_t number, float scale,
                               bool screen_layer)
{
    // An effect has no named definition, so it uses group 0 with an empty name and brings its part
    // ready made.
    return adopt(core, layer,
                           std::make_shared<implement_t>(0, name_t(), scale,
                                                         std::make_unique<effect_part_t>(number, screen_layer)));
}

puppet_t puppet_t::clone() const
{
    // An empty handle comes back when there is no runtime, when it was never adopted, or when its
    // part yields no clone. The part is cloned first because the copying constructor needs one
    // that is not null.
    if (!runtime || runtime->host_core == nullptr)
        return {};
    std::unique_ptr<holder_t> part = runtime->main_part->clone();
    if (!part)
        return {};
    return adopt(*runtime->host_core, runtime->layer, std::make_shared<implement_t>(*runtime, std::move(part)));
}

puppet_t puppet_t::make(core::core_t& core, core::has_3d_t* layer, std::int32_t group, const name_t& name,
                        float scale, bool fast_turn)
{
    std::unique_ptr<holder_t> part;
    {
        // Held so that the definition passed by reference stays valid while the part is built. The
        // part is made here because the constructor's own call to make_part cannot pass fast_turn
        // on.
        const std::shared_ptr<shared_t> shared = acquire_definitions();
        part = make_part(group, name, shared->definition(group, name), fast_turn);
    }
    return adopt(core, layer, std::make_shared<implement_t>(group, name, scale, std::move(part)));
}

}  // namespace rothmel::puppet
