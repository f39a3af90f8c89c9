// Back voices: background players that keep drawing random lines from a list, fade a line out
// when stopped, and keep quiet while their character speaks in the foreground. The scene holds
// them by number; the scene process steps every one each frame.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"

class DSSound;

struct BackVoiceLine {
    std::u16string name;
    std::int32_t volume = 100;  // percent
};

class BackVoice {
public:
    BackVoice();
    ~BackVoice();
    BackVoice(const BackVoice&) = delete;
    BackVoice& operator=(const BackVoice&) = delete;

    // Appends a line; a missing or empty name is ignored.
    void AddLine(std::u16string_view name, std::int32_t volume);
    // The playing line fades out; the lines go and the back voice rests.
    void Stop();
    // Everything stops at once.
    void StopNow();
    void Update(double dt);

    // The next line of the shuffle bag: one line always, more play each twice per shuffled pass;
    // none without lines.
    std::optional<std::size_t> NextLine();

    const std::vector<BackVoiceLine>& Lines() const { return lines_; }
    DSSound* Current() const { return current_; }
    const std::u16string& CurrentName() const { return currentName_; }

    bool active = false;
    double timer = 0;  // seconds until the next check

private:
    struct Fading {
        DSSound* sound = nullptr;
        std::int32_t volume = 0;  // percent
        double fade = 1.0;
    };

    void StepFading(double dt);
    bool ForegroundSpeakerPlays() const;
    void FadeOutCurrent();
    bool StartLine(const BackVoiceLine& line);

    std::vector<BackVoiceLine> lines_;
    std::vector<std::size_t> bag_;
    xorshift128_state_t generator_;
    DSSound* current_ = nullptr;
    std::int32_t currentVolume_ = 0;
    std::u16string currentName_;
    std::deque<Fading> fading_;
};

// The scene's back voices by number; removing an entry stops it at once.
std::map<std::int32_t, BackVoice>& BackVoices();
// One frame of every back voice.
void UpdateBackVoices(double dt);
// Every back voice checks on its next frame (a foreground voice started).
void WakeBackVoices();
// Every back voice with lines becomes active (a fast-forward kept them quiet).
void ActivateBackVoices();
