/*
 * Plays generated pieces through the music window and its worker, and checks them in two ways.
 * While a piece runs, the tests pump messages and read the global music state; for what was heard,
 * they close the device and measure the captured samples. Those are interleaved stereo at 44100
 * frames a second, and positions count from the first loud frame, so the start-up delay does not
 * matter. Pitch is told from the rate of zero crossings, which is why each part has its own
 * frequency.
 */
#include "audio_test_support.h"

#include "sound/music_stream.h"

#include <future>
#include <thread>

namespace {

using namespace audio_test;

class Music : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        ASSERT_NE(CreateMusicWindow(window_), nullptr);
        // The pause flag is global; left set by an earlier test, it would keep every piece here
        // from starting.
        music_paused = 0;
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the music window goes before the base fixture
        // clears up.
        DestroyMusicWindow();
        SoundTest::TearDown();
    }

    void Piece(const char* name, double frequency, double seconds)
    {
        WriteFile(root_ / "music" / name, MakeWave(Sine(frequency, seconds, 22050), 1, 22050));
    }

    // The condition is never met, so this pumps for the whole time. A plain sleep would leave the
    // messages of this thread waiting.
    void Wait(std::chrono::milliseconds time)
    {
        PumpUntil([] { return false; }, time);
    }

    // Plays, lets it run, stops, closes the device and returns the output.
    std::vector<std::int16_t> Record(std::int32_t mode, int piece, std::chrono::milliseconds time)
    {
        PlayMusic(mode, CreateFileName(1, piece));
        Wait(time);
        StopMusic();
        // The capture is complete only after the device has closed its output file, so the samples
        // are read last.
        DirectSound::Uninitialize();
        return CapturedSamples();
    }
};

TEST_F(Music, ModeTwoPlaysTheFirstPartOnceAndLoopsTheSecond)
{
    Piece("bgm09a.wav", 440, 0.6);
    Piece("bgm09b.wav", 880, 0.5);
    PlayMusic(2, CreateFileName(1, 9));
    EXPECT_TRUE(PumpUntil([] { return music_playing != 0; }, std::chrono::seconds(1)));
    EXPECT_EQ(music_mode, 2);
    // From the onset the parts run 0 to 0.6 s, 0.6 to 1.1, 1.1 to 1.6 and 1.6 to 2.1. Each window
    // measured below is 8820 frames, 0.2 s, and lies inside one pass; the last ends at 1.9 s,
    // within this wait.
    Wait(std::chrono::milliseconds(2200));
    EXPECT_NE(GetMusicName().find(u"bgm09b.wav"), std::u16string::npos);
    StopMusic();
    EXPECT_EQ(music_playing, 0);
    DirectSound::Uninitialize();

    const auto samples = CapturedSamples();
    const std::size_t onset = FirstLoudFrame(samples, 3000);
    ASSERT_NE(onset, std::string::npos);
    const auto at = [&](double seconds) { return onset + static_cast<std::size_t>(seconds * 44100); };
    EXPECT_NEAR(CrossingRate(samples, at(0.1), 8820), 440, 25);   // the first part
    EXPECT_NEAR(CrossingRate(samples, at(0.7), 8820), 880, 40);   // then the second
    EXPECT_NEAR(CrossingRate(samples, at(1.2), 8820), 880, 40);   // and the second again
    EXPECT_NEAR(CrossingRate(samples, at(1.7), 8820), 880, 40);
}

TEST_F(Music, WithoutASecondPartTheFirstLoops)
{
    Piece("bgm08a.wav", 440, 0.5);
    const auto samples = Record(2, 8, std::chrono::milliseconds(1600));
    const std::size_t onset = FirstLoudFrame(samples, 3000);
    ASSERT_NE(onset, std::string::npos);
    // The piece lasts 0.5 s, so the window from 0.7 to 0.9 s falls wholly in its second pass.
    EXPECT_NEAR(CrossingRate(samples, onset + 30870, 8820), 440, 25);  // 0.7 s in: looped
}

TEST_F(Music, ModeZeroLongPieceStreamsThenGoesSilent)
{
    // 1.5 s of 22.05 kHz stereo is 264600 bytes: more than the ring holds.
    std::vector<std::int16_t> stereo;
    // Each sample is written twice, once for each channel, so both carry the same tone.
    for (const std::int16_t s : Sine(660, 1.5, 22050)) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    WriteFile(root_ / "music/bgm07a.wav", MakeWave(stereo, 2, 22050));
    const auto samples = Record(0, 7, std::chrono::milliseconds(2600));
    const std::size_t onset = FirstLoudFrame(samples, 3000);
    ASSERT_NE(onset, std::string::npos);
    EXPECT_NEAR(CrossingRate(samples, onset + 22050, 8820), 660, 30);  // streamed past the ring
    // 57330 frames are 1.3 s, and the window of 0.2 s ends just where the piece does.
    EXPECT_NEAR(CrossingRate(samples, onset + 57330, 8820), 660, 30);
    // Frames 75000 to 95000 are about 1.7 to 2.15 s, after the end at 1.5 s. The factor 2 turns
    // frames into samples of two channels, and the recording of 2.6 s is long enough to hold them.
    EXPECT_LT(Peak(std::vector<std::int16_t>(samples.begin() + static_cast<std::ptrdiff_t>((onset + 75000) * 2),
                                             samples.begin() + static_cast<std::ptrdiff_t>((onset + 95000) * 2)),
                   0),
              64);  // silence after the end
}

TEST_F(Music, APieceWithLongChunksBeforeItsDataStreams)
{
    std::vector<std::int16_t> stereo;
    for (const std::int16_t s : Sine(660, 1.5, 22050)) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    // The extra 10000 bytes move the audio far behind the usual 44-byte header, so the worker has
    // to find the data chunk instead of counting on its place.
    WriteFile(root_ / "music/bgm05a.wav", WithChunkBeforeData(MakeWave(stereo, 2, 22050), 10000));
    const auto samples = Record(0, 5, std::chrono::milliseconds(1600));
    const std::size_t onset = FirstLoudFrame(samples, 3000);
    ASSERT_NE(onset, std::string::npos) << "the piece did not play";
    EXPECT_NEAR(CrossingRate(samples, onset + 22050, 8820), 660, 30);
    EXPECT_NEAR(CrossingRate(samples, onset + 57330, 8820), 660, 30);  // streamed past the ring
}

TEST_F(Music, TheSamePieceIsNotRestartedAndStopIsPrompt)
{
    Piece("bgm06a.wav", 440, 2.0);
    PlayMusic(1, CreateFileName(1, 6));
    ASSERT_TRUE(PumpUntil([] { return music_playing != 0; }, std::chrono::seconds(1)));
    Wait(std::chrono::milliseconds(300));
    const std::uint32_t before = GetMusicPosition();
    EXPECT_GT(before, 200u);
    PlayMusic(1, CreateFileName(1, 6));
    // Starting again would have put the position back near zero.
    EXPECT_GE(GetMusicPosition(), before);
    const auto start = std::chrono::steady_clock::now();
    StopMusic();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(GetMusicPosition(), 0u);
    EXPECT_TRUE(directSound->sounds.empty());
}

// A worker stuck in a read: another piece is dropped after a second, a stop takes the piece off
// after four; neither waits for the read.
TEST_F(Music, AWorkerStuckInAReadIsWaitedForABoundedTime)
{
    const std::filesystem::path stuck = root_ / "music/bgm04a.wav";
    MakeStuckFile(stuck);
    Piece("bgm03a.wav", 440, 0.5);
    PlayMusic(1, CreateFileName(1, 4));
    // Gives the worker time to open the file and block in its read before the first request comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    struct case_t {
        const char* what;
        std::function<void()> request;
        std::chrono::milliseconds bound;
    };
    // The order matters: the dropped request leaves the stuck worker in place, and the stop then
    // has to deal with that same worker.
    const case_t cases[] = {
        {"another piece", [] { PlayMusic(1, CreateFileName(1, 3)); }, std::chrono::milliseconds(1000)},
        {"stop", [] { StopMusic(); }, std::chrono::milliseconds(4000)},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        // The request runs on another thread, so the test can still act when it overstays its
        // bound by 1.5 s.
        auto answered = std::async(std::launch::async, c.request);
        const bool inTime = answered.wait_for(c.bound + std::chrono::milliseconds(1500)) == std::future_status::ready;
        EXPECT_TRUE(inTime);
        if (!inTime) {
            // Only the end of the read can free an overdue request, so the pipe is released before
            // waiting for it.
            ReleasePipe(stuck);
            answered.wait();
        }
        // The lower limit shows that the worker was really given its time: at least 0.9 s for
        // another piece and 3.9 s for a stop.
        EXPECT_GE(std::chrono::steady_clock::now() - start, c.bound - std::chrono::milliseconds(100));
    }
    EXPECT_EQ(music_playing, 0);
    EXPECT_EQ(GetMusicPosition(), 0u);
    EXPECT_TRUE(directSound->sounds.empty());
    ReleasePipe(stuck);
    // The worker let go ends once its read returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST_F(Music, PausedRequestStartsOnResume)
{
    Piece("bgm05a.wav", 440, 1.0);
    music_paused = 1;
    PlayMusic(1, CreateFileName(1, 5));
    ASSERT_TRUE(PumpUntil([] { return music_playing != 0; }, std::chrono::seconds(1)));
    EXPECT_EQ(GetMusicPosition(), 0u);
    // While paused the sound already exists but does not run; resuming starts this same one.
    ASSERT_EQ(directSound->sounds.size(), 1u);
    EXPECT_EQ(directSound->sounds.front()->GetStatus(), 0u);
    PauseMusic(false);
    EXPECT_NE(directSound->sounds.front()->GetStatus(), 0u);
    StopMusic();
}

TEST_F(Music, FadesStepEveryFiftyMilliseconds)
{
    Piece("bgm04a.wav", 440, 1.0);
    PlayMusic(1, CreateFileName(1, 4));
    ASSERT_TRUE(PumpUntil([] { return music_playing != 0; }, std::chrono::seconds(1)));
    FadeMusicTo(1000, 0);
    EXPECT_TRUE(PumpUntil([] { return music_level < 10000; }, std::chrono::milliseconds(500)));
    // From 10000 to 0 in 1000 ms at 50 ms a step makes 20 steps of 500, so each level on the way
    // is a multiple of 500.
    EXPECT_EQ(music_level % 500, 0);
    EXPECT_TRUE(PumpUntil([] { return music_level == 0; }, std::chrono::seconds(3)));
    ASSERT_EQ(directSound->sounds.size(), 1u);
    // Level 0 is the lowest buffer volume, -10000, and the sound itself stays.
    EXPECT_EQ(directSound->sounds.front()->volume, -10000);

    FadeMusicTo(5000, 8000);
    // Far shorter than the fade of 5000 ms, so the stop comes in the middle of it.
    Wait(std::chrono::milliseconds(200));
    StopMusic();
    EXPECT_EQ(music_level, 8000);  // stopping during a fade lands on its target
}

TEST_F(Music, AMissingPieceEndsTheWorkerQuietly)
{
    // No file was written for piece 3, so the worker finds nothing to open and must leave neither
    // a sound nor the playing flag behind.
    PlayMusic(1, CreateFileName(1, 3));
    Wait(std::chrono::milliseconds(300));
    EXPECT_EQ(music_playing, 0);
    EXPECT_TRUE(directSound->sounds.empty());
    StopMusic();
}

}  // namespace
