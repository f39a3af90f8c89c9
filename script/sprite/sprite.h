// ISprite: the engine's animated 2D sprite. It plays the compiled animations of its shared sprite
// data, moves as they say, calls its owner back on labels, ends and every advance, plays the
// animations' sounds and draws the current frame's cells. Every live sprite is in one global
// list, which UpdateAll advances once per frame for the sprites their owners do not advance.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/device/texture.h"
#include "platform/win/win_types.h"
#include "script/sprite/sprite_data.h"

namespace sprite {

// Flag bits.
inline constexpr std::uint32_t kSpriteShown = 0x1;
inline constexpr std::uint32_t kSpriteMirrorX = 0x2;
inline constexpr std::uint32_t kSpriteMirrorY = 0x4;
inline constexpr std::uint32_t kSpritePlaying = 0x8;
inline constexpr std::uint32_t kSpriteLooping = 0x10;
inline constexpr std::uint32_t kSpritePlayOnce = kSpritePlaying;
inline constexpr std::uint32_t kSpritePlayLoop = kSpritePlaying | kSpriteLooping;
inline constexpr std::uint32_t kSpriteUpright = 0x400;
inline constexpr std::uint32_t kSpriteLit = 0x800;
inline constexpr std::uint32_t kSpriteAnyDepth = 0x10000;
inline constexpr std::uint32_t kSpriteUseDepth = 0x20000;
inline constexpr std::uint32_t kSpriteSubpixel = 0x40000;

// A corner of a cell as the 3D draw puts it on screen (its vertex layout as drawn).
struct ProjectedCorner {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

class ISprite;
// Callbacks return nonzero to go on.
using FrameCallback = int (*)(ISprite* sprite, double step, void* argument);
using EndCallback = int (*)(ISprite* sprite, double leftOver, void* argument);
using LabelCallback = int (*)(ISprite* sprite, int label, void* argument);

class ISprite {
public:
    ISprite();
    ISprite(const ISprite&) = delete;
    ISprite& operator=(const ISprite&) = delete;
    virtual ~ISprite();

    static ISprite* Create(std::u16string_view name, std::uint32_t mipLevels);
    bool Load(std::u16string_view name, std::uint32_t mipLevels);
    // Takes data already loaded (one more reference); for owners and tests that made it.
    void Attach(SpriteData* data);
    void CopyFrom(const ISprite& source);

    int FindAnimation(std::string_view name) const;
    const AnimationEntry* GetAnimation(std::string_view name) const;
    const AnimationEntry* GetCurrentAnimation() const;
    // The given flags become the sprite's flags (owners pass the shown bit along).
    bool SetAnimation(const AnimationEntry* entry, std::uint32_t animationFlags, double startTime);
    bool SetAnimationByName(std::string_view name, std::uint32_t animationFlags, double startTime);
    // Plays on by a time step in seconds; false when a callback stopped it (after a label
    // callback's zero the sprite has deleted itself).
    bool Advance(double step);
    static void UpdateAll(double step);
    // The frame's own sprite draw: every sprite with data that is shown, advanced by the frame
    // loop and not drawn yet this frame.
    static void DrawUndrawn();
    // Whether a sprite is still alive (for owners holding raw pointers across callbacks).
    static bool IsLive(const ISprite* sprite);
    static std::size_t LiveCount();

    // Draws the current frame's cells in screen space; setBlend sets each cell's blend states.
    void Draw(bool setBlend);
    // Draws the current frame into the 3D scene: the cells of the blend mode (5: every cell whose
    // texture's mode is below 5), facing the screen or standing upright, lit or unlit.
    void Draw3D(std::int32_t mode);
    RECT GetRect() const;
    // Appends the screen rectangles of the current frame's cells that the 3D draw of the mode
    // would place, turned as drawn; the greatest depth among them, 0 when there is none.
    float GetProjectedRects(std::int32_t mode, std::vector<RECT>& rects) const;
    bool NeedsSmoothFilter() const;

    SpriteData* data = nullptr;
    std::uint32_t flags = 0;
    float moveX = 0.0f, moveY = 0.0f, moveZ = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float stepX = 0.0f, stepY = 0.0f, stepZ = 0.0f;
    float rotation = 0.0f;
    float pivotY = std::numeric_limits<float>::quiet_NaN();
    double elapsed = 0.0;
    double listDuration = 0.0;
    double listTime = 0.0;
    std::int32_t currentFrame = -1;
    std::uint32_t interval = kDefaultIntervalMs;
    double frameTimer = 0.0;
    std::uint32_t moveSteps = 0;
    std::uint32_t moveStepsDone = 0;
    std::int32_t inList = 0;
    std::string animationName;
    RECT bounds{0, 0, 0, 0};
    std::int32_t drawn = 0;
    std::int32_t blendMode = 5;
    float scaleX = 0.0f, scaleY = 0.0f;
    float cameraPull = 0.0f;
    std::uint32_t colour = 0;
    float brightness = 1.0f;
    float speed = 1.0f;
    std::int32_t filter = 0;
    std::int32_t ownerAdvanced = 0;
    float pixelsPerUnit = 64.0f;
    float depthFactor = 1.0f;
    FrameCallback frameCallback = nullptr;
    void* frameArgument = nullptr;
    EndCallback endCallback = nullptr;
    void* endArgument = nullptr;
    LabelCallback labelCallback = nullptr;
    void* labelArgument = nullptr;
    std::int32_t serial = 0;

private:
    static constexpr std::size_t kNoCode = static_cast<std::size_t>(-1);
    enum class Outcome { Go, Stop, Ended, Deleted };

    std::uint16_t Word(std::size_t at) const;
    void ApplyMoveStep();
    void ApplyMissingMoves();
    Outcome FinishList();
    Outcome ReadCommands();
    void ReadList();
    void ReadMove(std::uint32_t frames);
    Outcome StepFrames(bool freshList);
    void PlaySound(std::uint16_t slot);
    bool AnimationConsumesTime() const;
    std::int32_t EffectiveBlend(const SpriteCell& cell) const;
    void SetFilter(IDirect3DDevice9Ex* device, std::uint32_t& savedMip) const;
    void DrawTurned(D3DTexture* texture, const D3DRECTF& quad, const D3DRECTF& source, const SpriteCell& cell,
                    float pivot, float depth) const;
    bool DrawsIn3D(const SpriteCell& cell, std::int32_t mode) const;
    using ProjectedCellVisitor = std::function<void(const SpriteCell& cell, std::vector<ProjectedCorner>& corners)>;
    // Visits each cell of the current frame that the 3D draw of the mode places, with its screen
    // corners as a fan; false when the sprite's point lies outside the scene's depth range.
    bool ForEachProjectedCell(std::int32_t mode, const ProjectedCellVisitor& visit) const;

    std::size_t animationStart_ = kNoCode;
    std::size_t listPointer_ = kNoCode;
    std::size_t programCounter_ = kNoCode;
    bool consumesTime_ = false;
};

} // namespace sprite
