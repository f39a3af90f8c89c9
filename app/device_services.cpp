/*
 * Fills the shell's table of device functions with small forwarders to the input owner, the sound
 * device and the music window. The input object exists only after input_initialize has succeeded,
 * so the functions that use it test for null first: queries then answer false or 0, and commands
 * do nothing.
 */
#include "app/device_services.h"

#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/shell_services.h"
#include "base/file_names.h"
#include "input/input_devices.h"
#include "sound/music_stream.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"

#include <string>

namespace {

// The system-menu button of the pad (button 9, counting from 0).
constexpr std::size_t kSystemMenuButton = 9;

// Reports the moment of the press, not the holding: the high bit must be set now and clear in the
// previous state. Readings of 0, 0x80, 0x80 give false, true, false. The frame step posts a window
// command on true.
bool PollInput()
{
    if (diApplication == nullptr) {
        return false;
    }
    diApplication->Poll(7);
    return (diApplication->pad.state.rgbButtons[kSystemMenuButton] & 0x80) != 0 &&
           (diApplication->prev_pad.state.rgbButtons[kSystemMenuButton] & 0x80) == 0;
}

// Widening turns each char into one UTF-16 unit, so the name has to be plain ASCII. An empty path
// plays nothing.
void PlayEffectOnce(const char* name)
{
    const std::u16string wide(name, name + std::char_traits<char>::length(name));
    const std::u16string path = CreateFileName(8, wide.c_str());
    if (!path.empty()) {
        PlaySoundOnce(path, ApplyMasterVolume(soundEffectLevel) - 10000, 0, 1.0);
    }
}

}  // namespace

void InstallDeviceServices(rothmel::app::device_services_t& devices)
{
    devices.input_initialize = [] {
        if (FAILED(DIApplication::Initialize(mainWindow))) {
            return false;
        }
        // This goes through the object that Initialize makes, so it may run only after success.
        diApplication->SetupDevices();
        return true;
    };
    devices.input_exists = [] { return diApplication != nullptr; };
    devices.input_message = [](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
        return diApplication != nullptr && diApplication->OnWindowMessage(message, wParam, lParam);
    };
    devices.set_acquire = [](bool acquire) {
        if (diApplication != nullptr) {
            diApplication->SetAcquire(7, acquire);
        }
    };
    devices.reset_state = [](bool clear) {
        if (diApplication != nullptr) {
            diApplication->ResetState(clear);
        }
    };
    devices.poll = PollInput;
    devices.advance_input_clock = [](double delta) {
        if (diApplication != nullptr) {
            diApplication->input_clock += delta;
        }
    };
    // Reading clears the mark, so a change is reported to one caller, once.
    devices.take_changed = [] {
        if (diApplication == nullptr || diApplication->changed == 0) {
            return false;
        }
        diApplication->changed = 0;
        return true;
    };
    // The frame step calls this in pairs around the process update, with true before and false
    // after it.
    devices.hold_back_input = [](bool held) {
        if (diApplication == nullptr) {
            return;
        }
        if (held) {
            diApplication->HoldBackInput();
        } else {
            diApplication->HandBackInput();
        }
    };
    devices.wheel_restart = [] { return diApplication != nullptr ? diApplication->wheel_restart : 0; };
    devices.input_uninitialize = [] { DIApplication::Uninitialize(); };

    devices.sound_initialize = [] { DirectSound::Initialize(mainWindow); };
    devices.sound_release = [] {
        DestroyMusicWindow();
        DirectSound::Uninitialize();
    };
    devices.create_music_window = [](HWND owner) { CreateMusicWindow(owner); };
    devices.pause_music = [](bool paused) { PauseMusic(paused); };
    devices.play_sound_once = PlayEffectOnce;
    // Passes a function and not the value, so a setting changed later counts without installing
    // again.
    rothmel::sound::SetVoicePowerSource([] { return mainSettings.VoicePower != 0; });
}
