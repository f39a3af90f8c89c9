// A sample the sound page plays while a volume slider is dragged, at the level being set; its
// volume changes reach every live sound of the same kind.
#pragma once
#include <cstdint>
#include <string>

class DSSound;

namespace rothmel::launcher {

class VolumeSamplePlayer {
public:
    // kind 1 sound effect, 2 voice; `level` is the derived level the sample follows (the
    // 0..10000 attenuation form); the boost switch and factor, when given, raise voices.
    VolumeSamplePlayer(std::int32_t kind, std::u16string name, const std::int32_t* level,
                       const std::int32_t* boostSwitch = nullptr, const float* boostFactor = nullptr);
    virtual ~VolumeSamplePlayer();
    VolumeSamplePlayer(const VolumeSamplePlayer&) = delete;
    VolumeSamplePlayer& operator=(const VolumeSamplePlayer&) = delete;

    // Starts the sample (looping) or keeps it playing; true while it plays.
    bool play();
    void stop();
    // Gives every live sound of the kind the followed level.
    void apply_volume();
    bool playing() const { return playing_; }

private:
    void release();
    void set_volume(DSSound& sound);

    std::int32_t kind_;
    std::u16string name_;
    const std::int32_t* level_;
    const std::int32_t* boost_switch_;
    const float* boost_factor_;
    float factor_ = 1.0f;
    bool loop_ = true;
    bool all_of_kind_ = true;
    bool playing_ = false;
    DSSound* buffer_ = nullptr;
};

}  // namespace rothmel::launcher
