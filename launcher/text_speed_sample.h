// The message page's live sample of the text speed: the sample text typed out cluster by
// cluster at the speed's delay, held complete for half a second, then typed again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rothmel::launcher {

// Seconds per character for TextSpeed 0..12 (12 shows the whole text at once).
double TextSpeedDelay(std::int32_t textSpeed);

class text_speed_sample_t {
public:
    explicit text_speed_sample_t(std::u16string text);
    void restart();
    // Lets `seconds` pass at the speed; returns the text shown now.
    std::u16string advance(double seconds, std::int32_t textSpeed);
    int shown() const { return shown_; }

private:
    std::u16string text_;
    std::vector<std::int32_t> ends_;  // where each grapheme cluster ends
    int shown_ = -1;
    double time_ = 0.0;
};

}  // namespace rothmel::launcher
