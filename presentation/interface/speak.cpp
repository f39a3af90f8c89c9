/*
 * Decides when a character's voice line may start. speak plays immediate kinds at once and checks
 * the others against the character's next start time; early ones wait in the queues of a speaker
 * node, which is made on demand, drained by advance and removed once empty. Lines start through
 * play_group_now, and after_start then moves the next start time and launches the answer. The
 * clock, the player and the system sound are reached through VoiceLinks, whose functions can be
 * replaced.
 */
#include "presentation/interface/speak.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "app/settings_values.h"
#include "base/debug_log.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/suicider.h"
#include "platform/clock.h"
#include "sound/sound_cache.h"
#include "sound/volume_limiter.h"

namespace rothmel::Interface {

namespace {

constexpr double kSpacing = 0.25;

bool voices_audible()
{
    return ApplyMasterVolume(mainSettings.VoiceVolume * 100) >= 1;
}

bool play_from_table(const std::vector<voice_request_t>& group, voice_request_t& started)
{
    // With voices inaudible the group counts as not started, so it causes neither spacing nor an
    // answer.
    if (!voices_audible())
        return false;
    std::vector<sound::voice_t> candidates;
    // The masks cut the character to 16 bits and the variant and kind to 8, so character 0x10005
    // is offered as 5.
    for (const voice_request_t& r : group)
        candidates.push_back({static_cast<std::uint32_t>(r.character) & 0xFFFFu,
                              static_cast<std::uint32_t>(r.variant) & 0xFFu, static_cast<std::uint32_t>(r.kind) & 0xFFu});
    const sound::voice_result_t result = sound::play_voice(candidates, 1.0f, 0.0f);
    if (!result.data)
        return false;
    DebugPrintf("voice: %02X%02X%04X heard", result.voice.group & 0xFFu, result.voice.sub_index & 0xFFu,
                result.voice.voice_number & 0xFFFFu);
    // Reports the voice the player chose, which need not be the first of the group; spacing and
    // answer follow from it.
    started = {static_cast<std::int32_t>(result.voice.voice_number), static_cast<std::int32_t>(result.voice.sub_index),
               static_cast<std::int32_t>(result.voice.group)};
    return true;
}

// Earliest next start in seconds, keyed by the character's low 16 bits. Looking up a new character
// inserts 0, which means no wait once the clock is at or past zero.
std::map<std::int32_t, double>& next_start()
{
    static std::map<std::int32_t, double> table;
    return table;
}

struct queued_t {
    std::vector<voice_request_t> group;
    answer_map_t answers;
};

void play_group_now(core::core_t& core, const std::vector<voice_request_t>& group, const answer_map_t& answers);

// Queues early lines and plays them when their character may speak again.
class speaker_t final : public advancer::node_t, public suicider::node_t {
public:
    explicit speaker_t(core::core_t& core) : core_(core) {}

    void advance(core::frame_t&) override
    {
        const double now = VoiceLinks().now();
        for (auto it = queues.begin(); it != queues.end();) {
            std::deque<queued_t>& queue = it->second;
            // The start time is read again each round because playing moves it: after a line
            // starts, the rest wait at least 0.25 s, while a line that fails to start lets the
            // next one try at once.
            while (!queue.empty() && now >= next_start()[it->first]) {
                // The entry leaves the queue before it plays, since playing may call speak for an
                // answer, and that inspects and extends these same queues.
                const queued_t entry = std::move(queue.front());
                queue.pop_front();
                play_group_now(core_, entry.group, entry.answers);
            }
            // Map insertions made while playing leave this iterator valid, and erase returns the
            // following one.
            it = queue.empty() ? queues.erase(it) : std::next(it);
        }
        if (queues.empty())
            suicide();
    }

    std::map<std::int32_t, std::deque<queued_t>> queues;

private:
    core::core_t& core_;
};

// Held weakly so that this static does not keep a finished speaker alive; when the lock fails,
// speaker makes a new one.
std::weak_ptr<speaker_t>& live_speaker()
{
    static std::weak_ptr<speaker_t> speaker;
    return speaker;
}

speaker_t& speaker(core::core_t& core)
{
    if (const std::shared_ptr<speaker_t> live = live_speaker().lock())
        return *live;
    auto made = std::make_shared<speaker_t>(core);
    core.advancers.add(std::shared_ptr<advancer::node_t>(made));
    core.keeper.adopt(std::shared_ptr<suicider::node_t>(made));
    live_speaker() = made;
    return *made;
}

void after_start(core::core_t& core, const voice_request_t& started, const answer_map_t& answers)
{
    const std::int32_t character = started.character & 0xFFFF;
    double& next = next_start()[character];
    // The maximum keeps a later time already set: a start at 10.0 gives 10.25 unless the entry is
    // beyond that.
    next = std::max(next, VoiceLinks().now() + kSpacing);
    if (started.kind == 33 || started.kind == 34)
        VoiceLinks().system_sound(u"sc025");
    const auto answer = answers.find(started.kind);
    if (answer == answers.end())
        return;
    // The answering character gets the same start time, so a spaced answer waits in its queue
    // until then. The empty answer map passed on keeps an answer from being answered in turn.
    next_start()[answer->second.character & 0xFFFF] = next;
    speak(core, voice_request_t{answer->second.character, 0, answer->second.kind}, {});
}

void play_group_now(core::core_t& core, const std::vector<voice_request_t>& group, const answer_map_t& answers)
{
    voice_request_t started;
    if (VoiceLinks().play(group, started))
        after_start(core, started, answers);
}

bool must_wait(core::core_t& core, std::int32_t character)
{
    // Asking for the queues creates the speaker if there is none; left empty, it retires at its
    // next advance.
    const auto& queues = speaker(core).queues;
    const auto queue = queues.find(character);
    // The queue test keeps order: a new line may not overtake older ones still waiting, even when
    // the start time has passed.
    return VoiceLinks().now() < next_start()[character] || (queue != queues.end() && !queue->second.empty());
}

}  // namespace

voice_links_t& VoiceLinks()
{
    static voice_links_t links{
        [] { return GetElapsedSeconds(); },
        play_from_table,
        [](const char16_t* name) { sound::play_system_se(name, 1.0f, 0.0f, nullptr); },
    };
    return links;
}

bool is_immediate_kind(std::int32_t kind)
{
    return kind == 1 || (kind >= 3 && kind <= 14);
}

void speak(core::core_t& core, const voice_request_t& request, const answer_map_t& answers)
{
    // A zero character or kind in the masked bits means no line, so kind 0x100 is dropped as well.
    if ((request.character & 0xFFFF) == 0 || (request.kind & 0xFF) == 0)
        return;
    if (is_immediate_kind(request.kind)) {
        play_group_now(core, {request}, answers);
        return;
    }
    const std::int32_t character = request.character & 0xFFFF;
    if (must_wait(core, character))
        speaker(core).queues[character].push_back(queued_t{{request}, answers});
    else
        play_group_now(core, {request}, answers);
}

void speak(core::core_t& core, std::vector<voice_request_t> requests, const answer_map_t& answers)
{
    // The immediate requests form one group and the spaced ones a group per character. The player
    // starts at most one line of a group, so the members are alternatives, not a sequence.
    std::vector<voice_request_t> immediate;
    std::map<std::int32_t, std::vector<voice_request_t>> spaced;
    for (const voice_request_t& request : requests) {
        if (is_immediate_kind(request.kind))
            immediate.push_back(request);
        else
            spaced[request.character & 0xFFFF].push_back(request);
    }
    if (!immediate.empty())
        play_group_now(core, immediate, answers);
    for (auto& [character, group] : spaced) {
        if (must_wait(core, character))
            speaker(core).queues[character].push_back(queued_t{std::move(group), answers});
        else
            play_group_now(core, group, answers);
    }
}

void reset_voices()
{
    // The start times live outside the speaker, so both they and its queues have to be cleared.
    next_start().clear();
    if (const std::shared_ptr<speaker_t> live = live_speaker().lock())
        live->queues.clear();
}

}  // namespace rothmel::Interface
