// Sprite files (.spr): textures, cells grouped into numbered frames, anchor points per frame,
// per-cell rotation and scale, and named animations written as short command texts that are
// compiled here into 16-bit animation code for ISprite to play.
//
// The reader works on bytes only: loading textures and sounds is the caller's (see
// sprite_data.h). Every offset, count, text range and index is checked against the file;
// a structural error fails the read with a reason, a cell with a bad texture index is skipped.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sprite {

// Code words of compiled animations.
inline constexpr std::uint16_t kCodeEnd = 0xFFFF;
inline constexpr std::uint16_t kCodeInterval = 0xFFFE;
inline constexpr std::uint16_t kCodeList = 0xFFFD;
inline constexpr std::uint16_t kCodeMove = 0xFFFC;
inline constexpr std::uint16_t kCodeListEnd = 0xFF01;
inline constexpr std::uint16_t kCodeLabel = 0xFF03;
inline constexpr std::uint16_t kCodeSound = 0xFF04;
// Frame numbers must stay below the control words.
inline constexpr std::uint16_t kFirstControlWord = 0xFF00;

inline constexpr int kMaxTextures = 256;
inline constexpr int kMaxSounds = 64;
inline constexpr std::size_t kMaxSoundNameBytes = 63;
inline constexpr std::uint32_t kDefaultIntervalMs = 20;

// The file's header word: family "SPA" (integer moves) or "SPX" (float moves), version 0-5.
struct SpriteVersion {
    bool floatMoves = false;
    int number = 0;  // 0, 2, 3, 4 or 5
};

struct TextureRecord {
    std::string name;  // a plain file name in the sprite's folder
    std::int32_t blendMode = 0;
};

struct SpriteCell {
    std::uint16_t frame = 0;
    std::uint16_t texture = 0;
    int offsetX = 0;
    int offsetY = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float rotationZ = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float extra = 1.0f;  // kept with the cell; drawing does not use it
};

// A packed anchor point: x in the low 16 bits, y in the high 16 bits (both signed).
struct AnchorPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};
inline constexpr std::uint32_t kNoAnchorPoint = 0x7FFF7FFF;

struct AnimationEntry {
    std::string name;          // as written in the record
    std::size_t block = 0;     // word index of the block's size word in the code
    std::size_t start = 0;     // word index of the first code word
    std::uint32_t totalTimeMs = 0;
    std::uint32_t frameSteps = 0;
};

// Loads the sound of a "(name)" item; true when a buffer was made. Called only while fewer than
// kMaxSounds sounds are loaded for the file; the sound takes the next slot.
using SoundLoader = std::function<bool(std::string_view name)>;

struct SpriteFileContents {
    SpriteVersion version;
    std::int16_t textureCount = 0;
    std::int16_t cellCount = 0;
    std::int16_t anchorListCount = 0;
    std::int16_t animationCount = 0;
    std::vector<TextureRecord> textures;
    std::vector<std::vector<AnchorPoint>> anchorLists;  // list i belongs to frame number i
    std::vector<SpriteCell> cells;                       // in file order, bad ones left out
    std::vector<std::uint16_t> code;                     // all animation blocks back to back
    std::vector<AnimationEntry> animations;
    std::map<std::string, std::size_t> animationIndex;   // upper-cased name → first entry
    std::vector<std::string> soundNames;                 // by slot
    std::vector<std::string> warnings;                   // skipped cells, emptied animations

    const AnimationEntry* FindAnimation(std::string_view name) const;
};

// Reads a whole sprite file. False with error set to the reason on a structural fault.
bool ReadSpriteFile(std::span<const std::uint8_t> bytes, const SoundLoader& loadSound,
                    SpriteFileContents& out, std::string& error);

// Compiles one animation text into out.code (block header, name, code, end word) and appends
// its entry. Used by the reader; exposed for tests and tools.
void CompileAnimation(std::string_view name, std::string_view text, const SoundLoader& loadSound,
                      SpriteFileContents& out);

std::string UpperAscii(std::string_view text);

} // namespace sprite
