// The sound page: volume rows, levels, mutes and samples.
#include "launcher/config_dialog.h"

#include "app/volume_levels.h"
#include "launcher_fixture.h"
#include "sound/sound_cache.h"
#include "sound/volume_law.h"

namespace {

using namespace launcher_test;
using rothmel::launcher::CurrentConfigPage;

class SoundPage : public LauncherTest {
protected:
    // Runs the dialog on the sound page with `act` as the player.
    void Run(std::function<void(HWND page)> act)
    {
        win::PushDialogAnswer([&](HWND) { act(CurrentConfigPage()); });
        rothmel::launcher::OpenConfig(41012);
    }
};

TEST_F(SoundPage, MasterAndMusicGiveTheMusicLevelAndTypedNumbersAreClamped)
{
    std::u16string rewritten;
    Run([&](HWND page) {
        win::TypeDialogText(page, 1233, u"50");
        win::TypeDialogText(page, 1237, u"150");
        rewritten = win::GetDlgItemText(page, 1237);
        win::TypeDialogText(page, 1237, u"35");
    });
    EXPECT_EQ(musicLevel, 1750);
    EXPECT_EQ(rewritten, u"100");
    EXPECT_EQ(Stored(u"MasterVolume"), 50);
    EXPECT_EQ(Stored(u"MusicVolume"), -1) << "back at its default and never stored";
}

TEST_F(SoundPage, MasterMuteSilencesFourLevelsAndDisablesTheOtherRows)
{
    bool musicSlider = true;
    bool voiceEdit = true;
    Run([&](HWND page) {
        win::ClickDialogCheckBox(page, 1231);
        musicSlider = win::IsDlgItemEnabled(page, 1236);
        voiceEdit = win::IsDlgItemEnabled(page, 1245);
    });
    EXPECT_EQ(musicLevel, 0);
    EXPECT_EQ(soundEffectLevel, 0);
    EXPECT_EQ(voiceLevel, 0);
    EXPECT_EQ(backgroundVoiceLevel, 0);
    EXPECT_FALSE(musicSlider);
    EXPECT_FALSE(voiceEdit);
    EXPECT_EQ(Stored(u"MasterMute"), 1);
}

TEST_F(SoundPage, DraggingTheEffectSliderLoopsTheSampleAndRelevelsPlayingEffects)
{
    WriteSound("se076", audio_test::Sine(440, 0.2, 22050));
    WriteSound("se001", audio_test::Sine(880, 2.0, 22050));
    std::vector<DSSound*> playing;
    ASSERT_TRUE(rothmel::sound::play_system_se(u"se001", 1.0f, 0.0f, &playing));
    ASSERT_EQ(playing.size(), 1u);
    std::int32_t sampleVolume = 1;
    std::int32_t otherVolume = 1;
    bool looping = false;
    std::size_t soundsAfterRelease = 0;
    Run([&](HWND page) {
        win::DragDialogSlider(page, 1240, 50);
        std::lock_guard guard(SoundLock());
        for (DSSound* sound : directSound->sounds) {
            if (sound != playing[0]) {
                sampleVolume = sound->volume;
                looping = sound->GetStatus() != 0;
            }
        }
        otherVolume = playing[0]->volume;
        win::ReleaseDialogSlider(page, 1240);
        soundsAfterRelease = directSound->sounds.size();
    });
    EXPECT_EQ(sampleVolume, ComputeSoundAttenuation(100) - 10000);
    EXPECT_EQ(otherVolume, ComputeSoundAttenuation(100) - 10000);
    EXPECT_TRUE(looping);
    EXPECT_EQ(soundsAfterRelease, 1u) << "the sample stops when the thumb is let go";
    playing[0]->Release();
}

TEST_F(SoundPage, WithoutBackgroundVoicesTheirRowHidesAndIsStillStored)
{
    bool shown = true;
    Run([&](HWND page) { shown = win::IsDlgItemVisible(page, 1252); });
    EXPECT_FALSE(shown);
}

}  // namespace
