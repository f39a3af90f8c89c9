// Routes OpenAL Soft's output into a wave file for the whole test process, so tests can hear
// what was played without a sound card. Must be set up before the first device opens.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audio_test {

inline const std::string& CaptureFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/rothmel-audio-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

inline std::string CapturePath() { return CaptureFolder() + "/output.wav"; }

// Sets the environment once: the wave-file driver, 44.1 kHz 16-bit stereo.
inline void UseWaveCapture()
{
    static const bool done = [] {
        const std::string config = CaptureFolder() + "/alsoft.conf";
        std::ofstream out(config);
        out << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
            << "[wave]\nfile = " << CapturePath() << "\n";
        out.close();
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return true;
    }();
    (void)done;
}

// The interleaved stereo samples written so far (the whole file once the device has closed).
inline std::vector<std::int16_t> CapturedSamples()
{
    std::ifstream in(CapturePath(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t position = 12;
    while (position + 8 <= bytes.size()) {
        const bool data = std::memcmp(bytes.data() + position, "data", 4) == 0;
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + position + 4, 4);
        if (data) {
            position += 8;
            break;
        }
        position += 8 + size;
    }
    std::vector<std::int16_t> samples;
    for (std::size_t i = position; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return samples;
}

// Largest magnitude on one channel (0 left, 1 right) of interleaved stereo samples.
inline int Peak(const std::vector<std::int16_t>& samples, int channel)
{
    int peak = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

}  // namespace audio_test
