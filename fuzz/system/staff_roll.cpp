// Any bytes as a staff roll file: loading, then sixty seconds of frames on the recording device
// with the music clock moving a tenth of a second a frame.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/debug_log.h"
#include "effects/recording_device.h"
#include "system/title/staff_roll.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::uint32_t music = 0;
    static rothmel::gfx::recording_log_t* log = [] {
        debugLogEnabled = 0;
        StaffMusicClock() = [] { return music; };
        return OpenRecordingDevice();
    }();
    if (log == nullptr) return 0;
    music = 0;
    CStaffRoll roll;
    roll.LoadRecords(ParseStaffRecords({data, size}));
    for (int frame = 0; frame < 600; ++frame) {
        music += 100;
        roll.Draw();
        log->Clear();
    }
    return 0;
}
