// A script test with a sound device: output into a wave file, a headless main window that owns
// the sounds' timers, settings in memory, and voice and sound files written by the test.
#pragma once
#include <filesystem>
#include <string>

#include "app/settings_values.h"
#include "platform/registry.h"
#include "platform/win/window_system.h"
#include "script/scene/scene_sound_commands.h"
#include "script/scene/scene_state.h"
#include "script/scene/scene_voice.h"
#include "script/script_test_support.h"
#include "sound/audio_test_support.h"
#include "sound/sound_device.h"
#include "sound/sound_levels.h"

// Gives script tests a working sound path without audio hardware or a visible window. SetUp saves
// the global settings and levels, replaces them with fixed values, and then builds window system,
// window and sound device in that order, each needing the one before. TearDown stops the scene's
// audio first and takes the chain down in reverse before the saved values return. Derived fixtures
// call both methods and add their files with WriteWave.
class SceneAudioTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // Has to precede DirectSound::Initialize, so that the device opens on the wave file.
        audio_test::UseWaveCapture();
        rothmel::registry::use_memory();
        savedSettings_ = mainSettings;
        savedVoiceLevel_ = voiceLevel;
        savedEffectLevel_ = soundEffectLevel;
        savedBackLevel_ = backgroundVoiceLevel;
        // One known level for all three, so a test does not depend on what an earlier one left
        // behind.
        voiceLevel = soundEffectLevel = backgroundVoiceLevel = 10000;
        for (VoiceSetting& slot : voiceSettings)
            slot = {1, 100};
        ResetSceneState();
        ASSERT_TRUE(rothmel::win::InitWindowSystem(rothmel::win::backend_kind_t::headless));
        rothmel::win::RegisterClass({"SceneAudioWindow", audio_test::TestWindowProc, 0});
        window_ = rothmel::win::CreateWindowEx(0, "SceneAudioWindow", u"", 0, 0, 0, 0, 0, nullptr);
        ASSERT_EQ(DirectSound::Initialize(window_), S_OK);
    }

    void TearDown() override
    {
        // Sounds have to end while their device and the window that owns their timers still exist.
        StopSceneAudio();
        DirectSound::Uninitialize();
        rothmel::win::DestroyWindow(window_);
        rothmel::win::ShutdownWindowSystem();
        ResetSceneState();
        mainSettings = savedSettings_;
        voiceLevel = savedVoiceLevel_;
        soundEffectLevel = savedEffectLevel_;
        backgroundVoiceLevel = savedBackLevel_;
        ScriptTest::TearDown();
    }

    // A mono 22.05 kHz sine of that length as "FOLDER\NAME.wav".
    void WriteWave(const std::string& folder, const std::string& name, double seconds)
    {
        // The path starts at the test's own folder_, so the files stay within that test's data.
        audio_test::WriteFile(std::filesystem::path(folder_) / folder / (name + ".wav"),
                              audio_test::MakeWave(audio_test::Sine(440, seconds, 22050), 1, 22050));
    }

    MainSettings savedSettings_;
    std::int32_t savedVoiceLevel_ = 0;
    std::int32_t savedEffectLevel_ = 0;
    std::int32_t savedBackLevel_ = 0;
    HWND window_ = nullptr;
};
