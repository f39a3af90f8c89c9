// Rig2D characters of the story scene: the commands that make them and start their motions and
// expressions, and their behaviour each frame: mouths that move with their voices, eyes that
// follow the cursor, and voices and motions answering touches and the player's idleness.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "script/scene/stage_pointer.h"

// Field sizes of a reaction: names of 31 narrow bytes, voice lists of 63 UTF-16 units.
inline constexpr std::size_t kReactionNameBytes = 31;
inline constexpr std::size_t kReactionVoiceUnits = 63;

inline constexpr std::int32_t kReactionEyes = 1;
inline constexpr std::int32_t kReactionTouch = 2;
inline constexpr std::int32_t kReactionIdle = 3;

struct Rig2DReaction {
    std::u16string model;     // the model's scene entry
    std::int32_t kind = 0;
    double timer = 0.0;       // eyes: seconds of following left
    std::string hitArea;      // touch
    std::string motionGroup;  // touch, idle
    std::u16string voices;    // touch, idle: names separated by " ", "," or "/"
    double remaining = 0.0;   // idle
    double duration = 0.0;    // idle
};
std::vector<Rig2DReaction>& Rig2DReactions();

// One voice the scene plays: its name, whether its buffer plays and its output level now.
struct VoiceLevel {
    std::u16string name;
    bool playing = false;
    float level = 0.0f;  // 0..1: the loudness of its samples at the play cursor
};
// What the characters use of the scene's voices. Unset: no voice plays, none is started.
struct Rig2DVoiceHooks {
    std::function<std::vector<VoiceLevel>()> playingVoices;
    std::function<void(std::u16string_view name)> playVoice;
};
Rig2DVoiceHooks& Rig2DVoices();

// The text cut to at most `units` UTF-16 units without splitting a surrogate pair.
std::u16string CutWide(std::u16string_view text, std::size_t units);
// The names of a voice list, separated by " ", "," or "/" (empty names skipped).
std::vector<std::u16string> SplitVoiceList(std::u16string_view voices);

void AddTouchReaction(std::u16string_view model, std::string_view hitArea, std::string_view motionGroup,
                      std::u16string_view voices);
void AddIdleReaction(std::u16string_view model, std::string_view motionGroup, std::u16string_view voices,
                     double seconds);
void AddEyeReaction(std::u16string_view model);

// Each frame from the page step: a character's mouth opens with the level of its voice.
void UpdateLipSync();
// Each frame from the scene: eyes, touches and idleness. The first form reads the player.
void UpdateRig2DReactions(double dt);
void UpdateRig2DReactions(double dt, const StagePointer& pointer);

// The playback speed every new character starts with; `_r2d_speed` with the layer "*" sets it.
double& DefaultModelSpeed();

void RegisterSceneRig2DFunctions(lua_State* L);
