// Holds presented frames to the display's refresh when the device asked to wait for the vertical
// blank. A display that has none to wait for (a virtual X server, some software renderers) would
// otherwise let the program draw as fast as it can, a core's worth of frames nobody sees.
#pragma once

namespace rothmel::gfx {

class present_pacer_t {
public:
    // refreshHz <= 0 means the display did not say (60 then); waitForBlank false turns pacing off.
    void Configure(int refreshHz, bool waitForBlank);
    // Seconds to wait at `now` (seconds of a monotonic clock) before the next frame is presented.
    double WaitBefore(double now) const;
    // The frame was presented at `now`.
    void Presented(double now);

private:
    double interval_ = 0;
    double last_ = -1;
};

}  // namespace rothmel::gfx
