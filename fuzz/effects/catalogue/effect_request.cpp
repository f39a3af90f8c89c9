// Effect requests from game data: any number, variant, parameters (NaN, infinities, the lowest
// integer), place and scale, started through the catalogue's three doors. The caller owns what
// comes back unregistered, as a puppet would; then 2 s of 1/60 s frames run on the recording
// device. Nothing may crash, hang or leak, and the live particles stay under a bound.
#include <cstdlib>
#include <vector>

#include "effects/catalogue/play_effect.h"
#include "effects/framework/effect_task.h"
#include "effects/framework/sound_effect.h"
#include "effects/effect_frames.h"
#include "effects/recording_device.h"
#include "effects/value_reader.h"
#include "platform/gfx/gfx_log.h"

namespace {

constexpr std::size_t kMaxLiveParticles = 400000;

class request_reader_t : public fuzz_value_reader_t {
public:
    using fuzz_value_reader_t::fuzz_value_reader_t;
    EffectRequest request()
    {
        EffectRequest r;
        r.number = static_cast<std::int32_t>(word());
        r.startTime = number();
        r.position = point();
        r.target = point();
        r.angle = number();
        r.length = number();
        r.scale = number();
        r.variant = word();
        r.param1 = number();
        r.param2 = number();
        r.param3 = number();
        // Read last, so that the stored inputs keep the meaning of their earlier bytes.
        r.direction3 = number();
        return r;
    }
};

std::vector<CEffect*> ownedResults;

// As a puppet keeps what the catalogue hands it: registered, kept past its end, then deleted.
void OwnResult(CEffect* effect)
{
    if (effect == nullptr) return;
    effect->Flags |= kTaskKeepAfterFinish;
    effect->RegisterTask(kRegisterSlot);
    ownedResults.push_back(effect);
}

// A puppet lets go of an effect that has ended by itself.
void DropEndedResults()
{
    std::erase_if(ownedResults, [](CEffect* effect) {
        if (effect->Registered()) return false;
        delete effect;
        return true;
    });
}

void StartRequest(request_reader_t& in)
{
    const std::uint8_t door = in.byte();
    const EffectRequest r = in.request();
    switch (door % 3) {
    case 0: OwnResult(PlayEffect(r)); break;
    case 1: PlayEffectAt(r.number, r.position, r.scale, (door & 4) != 0 ? &r.target : nullptr); break;
    default: PlayEffectHere(r.number, r.position); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rothmel::gfx::recording_log_t* log = OpenRecordingDevice();
    if (log == nullptr) std::abort();
    rothmel::gfx::SetLogSink([](std::string_view) {});
    SetEffectSoundSink([](const std::u16string&, std::int32_t) { return S_OK; });
    request_reader_t in(data, size);
    for (int calls = 0; in.more() && calls < 8; ++calls) StartRequest(in);
    RunEffectFrames(log, 120, kMaxLiveParticles, DropEndedResults);
    for (CEffect* effect : ownedResults) effect->UnregisterTask();
    for (CEffect* effect : ownedResults) delete effect;
    ownedResults.clear();
    ClearTasks();
    return 0;
}
