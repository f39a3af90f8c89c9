/*
 * Plays footstep events through a real sound device object whose output is captured in a wave
 * file, and checks who holds the sound. The fixture builds a temporary program folder with one
 * generated tone, then brings up the window system, the sound device and the graphics in that
 * order. A model's event table loads the tone, Update starts it, and the table of a duplicate
 * shares it until both are released.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_names.h"
#include "graphics/model/d3d_object.h"
#include "graphics/model/model_animation.h"
#include "graphics/model/model_files.h"
#include "platform/audio_wave_capture.h"
#include "platform/fs.h"
#include "platform/win/window_system.h"
#include "sound/sound_device.h"

namespace rothmel::test {
namespace {

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return win::DefWindowProc(window, message, wParam, lParam);
}

// A wave file of a short 16-bit mono tone.
std::vector<std::uint8_t> Tone()
{
    const std::uint32_t samples = 2205;
    // The overall size is left at zero here and filled in once the length is known; the data size
    // is appended next.
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16,  0,   0,   0,   1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0,
                                     2,   0,   16,  0,   'd', 'a', 't', 'a'};
    // 2205 samples of two bytes make 4410 bytes, written low byte first as the format requires.
    const std::uint32_t bytes = samples * 2;
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(bytes >> (8 * i)));
    }
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The sign flips every ten samples, which gives a square wave.
        const auto value = static_cast<std::int16_t>((i / 10) % 2 == 0 ? 8000 : -8000);
        out.push_back(static_cast<std::uint8_t>(value));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    // The size field leaves out the first eight bytes: 44 header bytes plus 4410 of data is 4454,
    // so 4446 is stored.
    const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    }
    return out;
}

// Models with sound events, with a sound device writing into a wave file and a program folder
// whose sound\se001.wav the footstep events name.
class model_sound_test : public application_test {
protected:
    // The order matters: capture is chosen before the sound device opens, and the device needs the
    // window. The folder and its tone exist before a model can ask for them.
    void SetUp() override
    {
        audio_test::UseWaveCapture();
        // mkdtemp writes the final name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/rothmel-model-sound-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "sound");
        const auto tone = Tone();
        // The temporary stream closes at the end of the statement, so the whole tone is on disk
        // before anything loads it.
        std::ofstream(root_ / "sound" / "se001.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(tone.data()), static_cast<std::streamsize>(tone.size()));
        platform::SetProgramFolder(platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::headless));
        win::RegisterClass({"ModelSoundWindow", WindowProc, 0});
        window_ = win::CreateWindowEx(0, "ModelSoundWindow", u"", 0, 0, 0, 0, 0, nullptr);
        ASSERT_EQ(DirectSound::Initialize(window_), S_OK);
        application_test::SetUp();
    }
    // Takes things down in reverse: graphics, sound, then the window the sound device was given.
    void TearDown() override
    {
        application_test::TearDown();
        DirectSound::Uninitialize();
        win::DestroyWindow(window_);
        win::ShutdownWindowSystem();
        platform::SetProgramFolder(u"");
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::size_t Sounds()
    {
        // The list is read under the lock that guards it.
        std::lock_guard guard(SoundLock());
        return directSound->sounds.size();
    }

    std::filesystem::path root_;
    HWND window_ = nullptr;
};

TEST_F(model_sound_test, FootstepsPlayTheirSoundAndTablesReleaseTheirSounds)
{
    // Tick 3 of 30 is 0.1 s, the kind is 0, and value 1 selects se001.wav.
    const std::u16string path = WriteModel("steps.x", AnimatedModel("AnimationEvents { \"walk\"; 0; 1; 3,0,1;; }\n"));
    D3DObject* walker = nullptr;
    ASSERT_EQ(D3D_LoadObject(&walker, path.c_str(), 0), S_OK);
    // The sound is loaded along with the model, before any step is taken.
    ASSERT_EQ(Sounds(), 1u);
    DSSound* step = walker->eventTables->at("walk").events[0].sound;
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->refs, 1);

    ASSERT_EQ(walker->SetAnimation(walker->FindAnimation("walk"), 0), S_OK);
    walker->Update(0.2);
    EXPECT_NE(step->GetStatus() & 1u, 0u); // playing

    D3DObject* copy = walker->Duplicate();
    ASSERT_NE(copy, nullptr);
    // The copy's table takes its own reference to the same sound instead of loading a second one.
    EXPECT_EQ(step->refs, 2);
    walker->Release();
    EXPECT_EQ(Sounds(), 1u);
    copy->Release();
    // The list is checked here, not the sound's own count, because the sound no longer exists.
    EXPECT_EQ(Sounds(), 0u); // the last table let go of the sound
}

} // namespace
} // namespace rothmel::test
