/*
 * Queues on track_b how the targets of a blow react. Each body call builds one damage_play_t,
 * which walks the struck and side targets and pushes their turns, motions, falls and
 * reappearances. Motions and visibility last as long as a shared token lives, so units that should
 * stop together are handed the same token. The tokens are moved into timed callbacks at the very
 * end, which is why releasing them has to come after the last reaction has been queued.
 */
#include "battle/act/parts/damage_part.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "battle/act/action.h"
#include "battle/act/parts/step_forms.h"
#include "battle/act/pileup_chain.h"

namespace rothmel::battle::act {

namespace {

constexpr std::int32_t kFirstReactionMotion = 11;
constexpr std::int32_t kLastReactionMotion = 111;
constexpr std::int32_t kDownMotion = 6;
constexpr std::int32_t kGoesDown = 1;
constexpr double kShortestHold = 0.5;
constexpr double kPileupLag = 1.0 / 15.0;
constexpr double kShowLead = 0.25;
constexpr double kReappearLead = 0.075;
// A side target's flinch: held at least this long, stepping this far away and back.
constexpr double kShortestFlinch = 0.625;
constexpr double kFlinchOut = 0.1;
constexpr double kFlinchBack = 0.2;
constexpr float kFlinchDistance = 0.3f;
constexpr std::int32_t kFlinchFace = 3;

using token_t = std::shared_ptr<const void>;

// The int is never read; the token's lifetime is what matters.
token_t make_token() { return std::make_shared<int>(0); }

// The later of two times; a time that is not a number gives way, so that no token is keyed by NaN.
double later(double a, double b) { return std::isnan(a) ? b : std::max(a, b); }

bool crash_goes_down(const crash_t* crash) { return crash != nullptr && crash->down_mark == kGoesDown; }

// One body call: the tokens the reactions share and how long the common hold lasts.
class damage_play_t {
public:
    // The common hold runs from time to anchor_1000, but no shorter than 0.5 s: with the anchor at
    // 2.0, a time of 1.2 gives 0.8 and a time of 1.8 gives 0.5. latest_hold_ starts from hold_, so
    // hold_ must stay declared before it.
    damage_play_t(const damage_t& part, const Interface::interface_t& facade, const driver::node_ptr& track,
                  action_t& action, const motion_clock_t& clock, double time)
        : part_(part),
          facade_(facade),
          track_(track),
          action_(action),
          clock_(clock),
          time_(time),
          hold_(later(clock.anchor_1000 - time, kShortestHold)),
          latest_hold_(hold_)
    {
    }

    void play()
    {
        // Reaction 0 goes through the action's targets and queues no motion; other values work
        // from the struck and secondary lists, whose entries may be null.
        if (part_.reaction == 0) {
            for (const subject_t& target : action_.targets)
                reappear(track_, target);
        } else {
            for (subject_t* target : action_.hard_struck)
                if (target != nullptr)
                    strike(*target);
            for (subject_t* target : action_.secondary_targets)
                if (target != nullptr)
                    flinch(*target);
        }
        // Has to stay last: it moves the tokens out, and a reaction queued afterwards would be
        // handed an empty one.
        release_tokens();
    }

private:
    bool has(std::int32_t flag) const { return (part_.reaction & flag) != 0; }

    void strike(subject_t& target)
    {
        if (!target.pileups) {
            const bool falls = target.down_mark == kGoesDown || crash_goes_down(target.crash.get());
            // Just the low byte counts, so 0x100 still reacts. A nonzero low byte suppresses the
            // reaction unless the target has a crash record; a fall plays regardless.
            const bool reacts = (target.crash_react_only & 0xFF) == 0 || target.crash != nullptr;
            react(track_, target, target, falls, reacts, target.reaction_offset);
            return;
        }
        const std::vector<pileup_t*> chain = pileup_chain(target);
        // Collected before anyone reacts, because a crash record names the unit it brings down,
        // and a record late in the chain may name a unit that comes earlier.
        const std::set<std::int32_t> fallen = fallen_units(target, chain);
        react(track_, target, target, fallen.contains(target.unit), true, target.reaction_offset);
        for (pileup_t* pileup : chain) {
            // Keeps the common token until the last pileup has had a full hold: a crash at 0.3
            // with a hold of 0.8 moves its release to 1.1.
            latest_hold_ = later(pileup->crash_time + hold_, latest_hold_);
            // The pileup's whole reaction hangs under this wait, so it starts just after its
            // crash. Its offset of 0.0 is a number, not NaN, so a pileup unit other than the user
            // gets a time token and not the common one.
            const driver::node_ptr sink = track_->push(facade_.wait_time(pileup->crash_time + kPileupLag));
            react(sink, *pileup, *pileup, fallen.contains(pileup->unit), true, 0.0);
        }
    }

    static std::set<std::int32_t> fallen_units(const subject_t& target, const std::vector<pileup_t*>& chain)
    {
        std::set<std::int32_t> fallen;
        if (target.down_mark == kGoesDown)
            fallen.insert(target.unit);
        const auto add_crash = [&fallen](const crash_t* crash) {
            if (crash_goes_down(crash))
                fallen.insert(crash->unit);
        };
        add_crash(target.crash.get());
        for (const pileup_t* pileup : chain) {
            add_crash(pileup->crash.get());
            add_crash(pileup->crash2.get());
        }
        return fallen;
    }

    void react(const driver::node_ptr& sink, pre_subject_t& subject, const pre_unit_t& record, bool falls, bool reacts,
               double offset)
    {
        turn_to_blow(sink, subject, record.unit);
        if (has(damage_t::kReactionMotions) && (falls || reacts)) {
            const std::int32_t motion = part_.reaction_motion();
            // The acting unit can be struck by its own action. It gets a timed motion with an
            // explicit release instead of a token.
            if (record.unit == action_.user.unit) {
                // NaN means the common hold. A number counts from the clock's latest, with hold_
                // as the floor: with latest 1.5 and hold_ 0.8, an offset of -0.2 gives 1.3 and an
                // offset of -1.0 gives 0.8.
                const double held = std::isnan(offset) ? hold_ : later(offset + clock_.latest, hold_);
                sink->push(facade_.play_motion(record.unit, motion, held, nullptr))
                    ->push(facade_.wait_time(held))
                    ->push(facade_.release_motion(record.unit));
            } else {
                const token_t& token =
                    std::isnan(offset) ? common_ : time_token(later(offset + clock_.latest, hold_));
                // The last argument is true just for the record's first reaction. The mark set
                // below stays on the record, so a later call for it passes false.
                sink->push(facade_.motion(record.unit, motion, token, nullptr, subject.reacted == 0));
            }
            subject.reacted = 1;
            if (falls && !has(damage_t::kNoDown)) {
                // This token is not kept in the class, so release_tokens does not end the fall;
                // keep_with_actor takes it over for the unit.
                const token_t down = make_token();
                sink->push(facade_.motion(record.unit, kDownMotion, down, nullptr, false))
                    ->push(facade_.keep_with_actor(record.unit, down));
            }
        }
        reappear(sink, record);
    }

    void turn_to_blow(const driver::node_ptr& sink, const pre_subject_t& subject, std::int32_t unit) const
    {
        // A strike_class of -1 means there is no direction to turn to.
        if (has(damage_t::kTurnToBlow) && subject.strike_class != -1)
            sink->push(facade_.turn(unit, static_cast<std::uint32_t>(subject.strike_class), false, false));
    }

    // A side target flinches with "FIRE" and a short step away from the blow.
    void flinch(subject_t& target)
    {
        turn_to_blow(track_, target, target.unit);
        if (!has(damage_t::kReactionMotions))
            return;
        track_->push(facade_.play_motion(target.unit, "FIRE", kFlinchFace, true, 0.0, nullptr));
        track_->push(facade_.step(target.unit, damage_t::flinch_step(target, clock_)));
    }

    // A hidden or masked unit shows again shortly before the hit, for as long as the reappear
    // token lives.
    void reappear(const driver::node_ptr& sink, const pre_unit_t& record)
    {
        if (record.hidden == 0 && record.masked == 0)
            return;
        // Made on first need and shared by the units that reappear; while it is empty,
        // release_tokens queues nothing for it.
        if (!reappear_)
            reappear_ = make_token();
        // With anchor_400 at 1.0 and time 0.4 the wait is 0.35 s; a hit nearer than the lead shows
        // the unit at once.
        sink->push(facade_.wait_time(std::max(0.0, clock_.anchor_400 - time_ - kShowLead)))
            ->push(facade_.show(record.unit, reappear_, Interface::fade_timing_t::unset(),
                                Interface::fade_timing_t::unset(), 0));
    }

    const token_t& time_token(double at)
    {
        // Units with exactly the same release time share one token. The key must not be NaN, which
        // would break the map's ordering; callers pass it through later(). References into a
        // std::map stay valid as more times are added.
        token_t& token = time_tokens_[at];
        if (!token)
            token = make_token();
        return token;
    }

    // The queued callbacks hold the last references: each token goes when its wait has passed.
    void release_tokens()
    {
        if (reappear_) {
            // With anchor_end 2.0, anchor_1000 1.5 and hold_ 0.8, this is min(1.75, 0.725) =
            // 0.725, so the reappear token goes just before the common hold ends.
            const double shown = std::max(0.0, std::min(std::max(clock_.anchor_end - kShowLead, clock_.anchor_1000),
                                                        hold_ - kReappearLead));
            track_->push(facade_.wait_time(shown))->push(facade_.callback(std::move(reappear_)));
        }
        track_->push(facade_.wait_time(latest_hold_))->push(facade_.callback(std::move(common_)));
        for (auto& [at, token] : time_tokens_)
            track_->push(facade_.wait_time(at))->push(facade_.callback(std::move(token)));
        time_tokens_.clear();
    }

    const damage_t& part_;
    const Interface::interface_t& facade_;
    // A reference to the caller's handle: the object is a temporary inside body and must not
    // outlive that call. The queued callbacks own their tokens and do not point back here.
    const driver::node_ptr& track_;
    action_t& action_;
    const motion_clock_t& clock_;
    const double time_;
    const double hold_;
    double latest_hold_;
    token_t common_ = make_token();
    std::map<double, token_t> time_tokens_;
    token_t reappear_;
};

}  // namespace

Interface::step_params_t damage_t::flinch_step(const subject_t& target, const motion_clock_t& clock)
{
    // The step ends with the target's own reaction when it has an offset, otherwise at
    // anchor_1000.
    const double until =
        std::isnan(target.reaction_offset) ? clock.anchor_1000 : clock.latest + target.reaction_offset;
    const double held = later(until - clock.anchor_400, kShortestFlinch);
    // The opposite of eight directions: 2 gives 6, and 6 gives 10 % 8 = 2. A class outside 0 to 7
    // gives -1.
    const std::int32_t away =
        target.strike_class >= 0 && target.strike_class <= 7 ? (target.strike_class + 4) % 8 : -1;
    const step_form_t form{0.0f, kFlinchOut, held, kFlinchBack, std::numeric_limits<float>::quiet_NaN(), nullptr};
    return step_by_params(target.cells2, away, kFlinchDistance, form);
}

// The default 3 sets kReactionMotions and kTurnToBlow, so a fall is played too.
damage_t::damage_t(part_params_t& params) : reaction(params.next_int(3)), motion_offset(params.next_int(0)) {}

std::int32_t damage_t::reaction_motion() const
{
    // Added in 64 bits so that a huge offset cannot overflow before the clamp. An offset of 5
    // gives 16, 200 gives 111 and -3 gives 11.
    const std::int64_t motion = std::int64_t{kFirstReactionMotion} + motion_offset;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(motion, kFirstReactionMotion, kLastReactionMotion));
}

void damage_t::body(part_drivers_t& drivers, play_context_t& context, action_t* action, double time,
                    motion_clock_t& clock, const motion_t&, bool) const
{
    if (action == nullptr || context.facade == nullptr || !drivers.track_b)
        return;
    // Tests the same lists that play will walk, so that an action without targets queues no
    // release callbacks either.
    const bool nobody = reaction == 0 ? action->targets.empty()
                                      : action->hard_struck.empty() && action->secondary_targets.empty();
    if (nobody)
        return;
    damage_play_t(*this, *context.facade, drivers.track_b, *action, clock, time).play();
}

}  // namespace rothmel::battle::act
