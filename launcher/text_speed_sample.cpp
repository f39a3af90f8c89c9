/*
 * Plays a sample text at the chosen text speed, character by character, then holds it and starts
 * again. The caller passes the elapsed seconds to `advance` and gets back the part to show.
 */
#include "launcher/text_speed_sample.h"

#include <algorithm>
#include <array>

#include "platform/graphemes.h"

namespace rothmel::launcher {

namespace {

constexpr std::array<double, 13> kDelays = {0.0,   0.0025, 0.005, 0.01,  0.015, 0.02, 0.03,
                                            0.04,  0.05,   0.065, 0.08,  0.095, 0.115};
constexpr double kHold = 0.5;

}  // namespace

double TextSpeedDelay(std::int32_t textSpeed)
{
    // Speed 12 picks the first entry, no delay; speed 0 picks the last, 0.115 seconds.
    return kDelays[static_cast<std::size_t>(12 - std::clamp(textSpeed, 0, 12))];
}

text_speed_sample_t::text_speed_sample_t(std::u16string text) : text_(std::move(text))
{
    platform::WalkGraphemes(platform::IcuDefaultLocale(), text_.c_str(), static_cast<std::int32_t>(text_.size()),
                            [this](std::int32_t, std::int32_t end) {
                                // Cutting only at these ends keeps combined characters and
                                // surrogate pairs whole.
                                ends_.push_back(end);
                                return true;
                            });
}

void text_speed_sample_t::restart()
{
    // The next `advance` shows nothing and ignores its seconds, unless there is no delay.
    shown_ = -1;
    time_ = 0.0;
}

std::u16string text_speed_sample_t::advance(double seconds, std::int32_t textSpeed)
{
    const int total = static_cast<int>(ends_.size());
    const double delay = TextSpeedDelay(textSpeed);
    if (delay <= 0.0) {
        shown_ = total;
    } else if (shown_ < 0) {
        shown_ = 0;
    } else {
        time_ += seconds;
        // With a delay of 0.03, a step of 0.1 from zero shows three more and leaves 0.01.
        while (shown_ < total && time_ >= delay) {
            ++shown_;
            time_ -= delay;
        }
        if (shown_ >= total && time_ >= kHold) {
            time_ -= kHold;
            shown_ = 0;
        }
    }
    return shown_ <= 0 ? std::u16string() : text_.substr(0, static_cast<std::size_t>(ends_[shown_ - 1]));
}

}  // namespace rothmel::launcher
