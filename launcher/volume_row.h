// A volume row of the sound page: slider, edit box, mute check box and percent label bound to a
// volume (0..100) and a mute value, reporting changes through a notification function.
// `se_volume_t` also plays a sample while its slider is dragged.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "launcher/volume_sample_player.h"
#include "platform/win/dialog/dialog.h"

namespace rothmel::launcher {

class volume_t {
public:
    enum class notify_t : std::int32_t {
        attached = 0,
        changed = 1,       // the volume or the mute changed: recompute the level
        mute_changed = 2,  // after `changed`
        reset = 3,         // back to the defaults
        muted = 4,         // query: nonzero when the row counts as muted
    };
    using notify_function_t = std::function<std::int32_t(notify_t)>;

    struct controls_t {
        int slider;
        int edit;
        int mute;
        int percent;
    };

    volume_t(controls_t controls, std::int32_t* volume, std::int32_t* mute, notify_function_t notify);
    virtual ~volume_t() = default;

    void attach(HWND page);
    // True when the message was this row's.
    bool on_scroll(HWND slider, UINT code);
    bool on_command(int id, UINT code);
    void reset();
    void sync_value();
    void sync_mute();
    std::int32_t notify(notify_t code) { return notify_ ? notify_(code) : 0; }

protected:
    virtual void start_sample() {}
    virtual void stop_sample() {}
    virtual void update_sample() {}

private:
    HWND page_ = nullptr;
    controls_t controls_;
    std::int32_t* volume_;
    std::int32_t* mute_;
    notify_function_t notify_;
};

class se_volume_t final : public volume_t {
public:
    se_volume_t(controls_t controls, std::int32_t* volume, std::int32_t* mute, notify_function_t notify,
                std::unique_ptr<VolumeSamplePlayer> sample);

    VolumeSamplePlayer& sample() { return *sample_; }

protected:
    void start_sample() override { sample_->play(); }
    void stop_sample() override { sample_->stop(); }
    void update_sample() override { sample_->apply_volume(); }

private:
    std::unique_ptr<VolumeSamplePlayer> sample_;
};

}  // namespace rothmel::launcher
