// The launcher's pages on the scripted dialog backend: settings in memory, a sound device whose
// output goes to a file, a headless window system answering message boxes, and the settings
// values at their defaults.
#pragma once
#include "sound/audio_test_support.h"

#include "app/settings_values.h"
#include "base/registry_settings.h"
#include "platform/win/dialog/dialog.h"
#include "platform/win/message_box.h"
#include "sound/sound_levels.h"

namespace launcher_test {

namespace win = rothmel::win;

class LauncherTest : public audio_test::SoundTest {
protected:
    void SetUp() override
    {
        audio_test::SoundTest::SetUp();
        win::SetDialogBackend(win::dialog_backend_kind_t::scripted);
        mainSettings = MainSettings();
        DeriveSoundLevels();
        for (auto& setting : voiceSettings)
            setting = {1, 100};
        voiceMale = voiceFemale = 1;
        win::TakeDialogBeeps();
        win::TakeShownMessageBoxes();
    }

    // The stored DWORD of section "main", or -1 without one.
    static std::int32_t Stored(const char16_t* name, const char16_t* section = u"main")
    {
        std::int32_t value = -1;
        ReadRegistryValue(section, name, &value, sizeof value, nullptr);
        return value;
    }

    void WriteSound(const char* name, const std::vector<std::int16_t>& samples)
    {
        audio_test::WriteFile(root_ / "sound" / (std::string(name) + ".wav"), audio_test::MakeWave(samples, 1, 22050));
    }
};

}  // namespace launcher_test
