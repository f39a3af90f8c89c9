// Voice lines of the units: immediate kinds play at once; spaced kinds of one character start at
// least 0.25 s apart, the early ones waiting in that character's queue; a line may make another
// character answer.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

struct voice_request_t {
    std::int32_t character = 0;
    std::int32_t variant = 0;
    std::int32_t kind = 0;
};
struct answer_t {
    std::int32_t character = 0;
    std::int32_t kind = 0;
};
using answer_map_t = std::map<std::int32_t, answer_t>;

// What speaking needs of the program: the clock, the voice player and the system sound.
struct voice_links_t {
    std::function<double()> now;
    // Plays one of the requests; the request that started, or none.
    std::function<bool(const std::vector<voice_request_t>& group, voice_request_t& started)> play;
    std::function<void(const char16_t* name)> system_sound;
};
voice_links_t& VoiceLinks();

bool is_immediate_kind(std::int32_t kind);
void speak(core::core_t& core, const voice_request_t& request, const answer_map_t& answers);
void speak(core::core_t& core, std::vector<voice_request_t> requests, const answer_map_t& answers);
// Forgets every spacing and queued line (a new run of the program, or a test).
void reset_voices();

}  // namespace rothmel::Interface
