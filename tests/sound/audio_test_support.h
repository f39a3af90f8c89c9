// Shared set-up of the sound tests: output into a wave file, a headless window system with a
// main window that owns the sound timers, and a program folder of the test's own.
#pragma once
#include "platform/audio_wave_capture.h"

#include "base/file_names.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "platform/win/window_system.h"
#include "sound/sound_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace audio_test {

namespace win = rothmel::win;

inline LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return win::DefWindowProc(window, message, wParam, lParam);
}

// Runs the main thread's messages (timers) until the condition holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        MSG msg;
        while (win::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
            win::DispatchMessage(msg);
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A canonical wave file of 16-bit samples.
inline std::vector<std::uint8_t> MakeWave(const std::vector<std::int16_t>& samples, std::uint16_t channels,
                                          std::uint32_t rate)
{
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * channels * 2);
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (const std::int16_t s : samples) {
        put16(static_cast<std::uint16_t>(s));
    }
    return out;
}

// A file that is a pipe no one writes to: a read of it waits until ReleasePipe.
inline void MakeStuckFile(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

// Lets a reader waiting on the pipe go on (it reads an empty file); harmless without one.
inline void ReleasePipe(const std::filesystem::path& path)
{
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
        close(writer);
    }
}

// The wave file with a chunk of `bytes` zero bytes ("LIST") between its format and data chunks.
inline std::vector<std::uint8_t> WithChunkBeforeData(std::vector<std::uint8_t> wave, std::uint32_t bytes)
{
    constexpr std::size_t kDataChunk = 36;
    std::vector<std::uint8_t> chunk = {'L', 'I', 'S', 'T'};
    for (int i = 0; i < 4; ++i) {
        chunk.push_back(static_cast<std::uint8_t>(bytes >> (8 * i)));
    }
    chunk.resize(chunk.size() + bytes, 0);
    wave.insert(wave.begin() + kDataChunk, chunk.begin(), chunk.end());
    const auto riff = static_cast<std::uint32_t>(wave.size() - 8);
    for (int i = 0; i < 4; ++i) {
        wave[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    }
    return wave;
}

// A mono sine of the frequency at half scale.
inline std::vector<std::int16_t> Sine(double frequency, double seconds, std::uint32_t rate)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate));
    }
    return samples;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseWaveCapture();
        rothmel::registry::use_memory();
        char pattern[] = "/tmp/rothmel-sound-XXXXXX";
        root_ = mkdtemp(pattern);
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(root_.string()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        ASSERT_TRUE(win::InitWindowSystem(win::backend_kind_t::headless));
        win::RegisterClass({"SoundTestWindow", TestWindowProc, 0});
        window_ = win::CreateWindowEx(0, "SoundTestWindow", u"", 0, 0, 0, 0, 0, nullptr);
        ASSERT_EQ(DirectSound::Initialize(window_), S_OK);
    }

    void TearDown() override
    {
        DirectSound::Uninitialize();
        win::DestroyWindow(window_);
        win::ShutdownWindowSystem();
        rothmel::platform::SetProgramFolder(u"");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path root_;
    HWND window_ = nullptr;
};

// Zero crossings per second of one channel of interleaved 44.1 kHz stereo, over a window.
inline double CrossingRate(const std::vector<std::int16_t>& samples, std::size_t firstFrame, std::size_t frames)
{
    int crossings = 0;
    for (std::size_t f = firstFrame + 1; f < firstFrame + frames && f * 2 < samples.size(); ++f) {
        const bool before = samples[(f - 1) * 2] >= 0;
        const bool now = samples[f * 2] >= 0;
        crossings += before != now ? 1 : 0;
    }
    return crossings / 2.0 / (static_cast<double>(frames) / 44100.0);
}

// The first frame whose left sample reaches the level; npos when none.
inline std::size_t FirstLoudFrame(const std::vector<std::int16_t>& samples, int level)
{
    for (std::size_t f = 0; f * 2 < samples.size(); ++f) {
        if (std::abs(static_cast<int>(samples[f * 2])) >= level) {
            return f;
        }
    }
    return std::string::npos;
}

}  // namespace audio_test
