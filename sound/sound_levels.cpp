/*
 * Holds shared level values, all zero until something assigns them, and one replaceable callback
 * that VoicePowerOn calls afresh each time, so a changed setting shows at the next query.
 */
#include "sound/sound_levels.h"

#include <utility>

std::int32_t soundEffectLevel = 0;
std::int32_t voiceLevel = 0;
std::int32_t backgroundVoiceLevel = 0;
std::int32_t musicLevel = 0;
std::int32_t referenceVoiceLevel = 0;

namespace rothmel::sound {
namespace {

std::function<bool()>& VoicePowerSource()
{
    static std::function<bool()> source;
    return source;
}

}  // namespace

void SetVoicePowerSource(std::function<bool()> source)
{
    VoicePowerSource() = std::move(source);
}

bool VoicePowerOn()
{
    const auto& source = VoicePowerSource();
    return source && source();
}

}  // namespace rothmel::sound
