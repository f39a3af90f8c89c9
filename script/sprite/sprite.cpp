/*
 * Plays sprite animations stored as a run of 16-bit words: intervals, lists of frames mixed with
 * labels and sounds, and moves. SetAnimation puts the program counter at an entry's start and
 * makes a first Advance; later calls of Advance add time, finish lists whose time ran out, read
 * the next ones and show the frames now due. Callbacks run in the middle of this and may delete
 * the sprite, so Outcome::Deleted is passed up before a member is touched again. The constructor
 * and destructor keep the global live list, which UpdateAll and DrawUndrawn walk through copies.
 */
#include "script/sprite/sprite.h"
#include "script/sprite/live_sprites.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "sound/sound_device.h"
#include "sound/sound_levels.h"
#include "sound/volume_limiter.h"

namespace sprite {
namespace {

std::vector<ISprite*>& LiveSprites()
{
    static std::vector<ISprite*> sprites;
    return sprites;
}

// The snapshots of the UpdateAll passes running now (a callback may start another): a sprite
// deleted during a pass leaves them as a null, so the pass needs no look-up per sprite.
std::vector<std::vector<ISprite*>*>& RunningPasses()
{
    static std::vector<std::vector<ISprite*>*> passes;
    return passes;
}

std::int32_t nextSerial = 0;
// Set only around the first advance of SetAnimation.
bool firstStep = false;

// The low word comes first: 0x0000 then 0x3F80 gives the bits 0x3F800000, which is 1.0. Infinity
// and NaN become 0, since adding them to a position would spoil it for good.
float FloatFromWords(std::uint16_t low, std::uint16_t high)
{
    const std::uint32_t bits = low | static_cast<std::uint32_t>(high) << 16;
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : 0.0f;
}

// Whole pixels of a step, truncated toward zero.
float Truncated(float value) { return std::trunc(value); }

} // namespace

ISprite::ISprite()
{
    serial = ++nextSerial;
    LiveSprites().push_back(this);
}

// A dying sprite must also leave the live list and blank itself in the running UpdateAll
// snapshots, or a pass would call a deleted object.
ISprite::~ISprite()
{
    ReleaseSpriteData(data);
    auto& live = LiveSprites();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (std::vector<ISprite*>* pass : RunningPasses())
        std::replace(pass->begin(), pass->end(), this, static_cast<ISprite*>(nullptr));
}

ISprite* ISprite::Create(std::u16string_view name, std::uint32_t mipLevels)
{
    auto* sprite = new ISprite;
    if (!sprite->Load(name, mipLevels)) {
        delete sprite;
        return nullptr;
    }
    return sprite;
}

// Acquire hands over one reference and Attach takes another, so the release leaves the sprite
// holding just one. When loading fails, the former data stays attached.
bool ISprite::Load(std::u16string_view name, std::uint32_t mipLevels)
{
    SpriteData* loaded = AcquireSpriteData(name, mipLevels);
    if (loaded == nullptr)
        return false;
    Attach(loaded);
    ReleaseSpriteData(loaded);
    return true;
}

void ISprite::Attach(SpriteData* loaded)
{
    // Retained before the old data is released, so attaching the same data again cannot drop its
    // count to zero.
    RetainSpriteData(loaded);
    ReleaseSpriteData(data);
    data = loaded;
    scaleX = scaleY = 1.0f;
    cameraPull = 1.0f;
    colour = 0xFFFFFFFF;
    filter = 1;
    ownerAdvanced = 0;
}

void ISprite::CopyFrom(const ISprite& source)
{
    RetainSpriteData(source.data);
    ReleaseSpriteData(data);
    SpriteData* shared = source.data;
    // Every field but the list membership, which the constructor made.
    data = shared;
    flags = source.flags;
    moveX = source.moveX, moveY = source.moveY, moveZ = source.moveZ;
    x = source.x, y = source.y, z = source.z;
    stepX = source.stepX, stepY = source.stepY, stepZ = source.stepZ;
    rotation = source.rotation;
    pivotY = source.pivotY;
    elapsed = source.elapsed, listDuration = source.listDuration, listTime = source.listTime;
    currentFrame = source.currentFrame;
    interval = source.interval;
    frameTimer = source.frameTimer;
    moveSteps = source.moveSteps, moveStepsDone = source.moveStepsDone;
    inList = source.inList;
    animationName = source.animationName;
    bounds = source.bounds;
    drawn = source.drawn;
    blendMode = source.blendMode;
    scaleX = source.scaleX, scaleY = source.scaleY;
    cameraPull = source.cameraPull;
    colour = source.colour;
    brightness = source.brightness;
    speed = source.speed;
    filter = source.filter;
    ownerAdvanced = source.ownerAdvanced;
    pixelsPerUnit = source.pixelsPerUnit;
    depthFactor = source.depthFactor;
    frameCallback = source.frameCallback, frameArgument = source.frameArgument;
    endCallback = source.endCallback, endArgument = source.endArgument;
    labelCallback = source.labelCallback, labelArgument = source.labelArgument;
    // Code positions are offsets into the shared data, not pointers, so the copy plays on from the
    // same word.
    animationStart_ = source.animationStart_;
    listPointer_ = source.listPointer_;
    programCounter_ = source.programCounter_;
    consumesTime_ = source.consumesTime_;
    serial = ++nextSerial;
}

int ISprite::FindAnimation(std::string_view name) const
{
    if (data == nullptr)
        return -1;
    const AnimationEntry* entry = data->contents.FindAnimation(name.substr(0, 255));
    return entry == nullptr ? -1 : static_cast<int>(entry - data->contents.animations.data());
}

const AnimationEntry* ISprite::GetAnimation(std::string_view name) const
{
    const int index = FindAnimation(name);
    return index < 0 ? nullptr : &data->contents.animations[static_cast<std::size_t>(index)];
}

const AnimationEntry* ISprite::GetCurrentAnimation() const { return GetAnimation(animationName); }

bool ISprite::SetAnimationByName(std::string_view name, std::uint32_t animationFlags, double startTime)
{
    return SetAnimation(GetAnimation(name), animationFlags, startTime);
}

// Restarts playback but leaves position and scale alone. Without data or an entry it returns false
// and the running animation goes on untouched.
bool ISprite::SetAnimation(const AnimationEntry* entry, std::uint32_t animationFlags, double startTime)
{
    if (data == nullptr || entry == nullptr)
        return false;
    animationName = entry->name;
    animationStart_ = programCounter_ = entry->start;
    listPointer_ = kNoCode;
    stepX = stepY = stepZ = 0.0f;
    currentFrame = -1;
    interval = kDefaultIntervalMs;
    speed = 1.0f;
    elapsed = listDuration = listTime = frameTimer = 0.0;
    moveSteps = moveStepsDone = 0;
    inList = 0;
    flags = animationFlags;
    consumesTime_ = AnimationConsumesTime();
    // Lets Advance run even when startTime is 0, and read just one pass of commands, so the first
    // frame is set at once.
    firstStep = true;
    const bool going = Advance(startTime);
    // A file-level variable, so it can be cleared even if a label callback made Advance delete
    // this sprite; members are off limits here.
    firstStep = false;
    return going;
}

std::uint16_t ISprite::Word(std::size_t at) const
{
    const auto& code = data->contents.code;
    // Reading past the code gives kCodeEnd, so a scan of truncated code stops.
    return at < code.size() ? code[at] : kCodeEnd;
}

// An animation whose lists never take time would reach its end again at once: it cannot loop.
bool ISprite::AnimationConsumesTime() const
{
    std::uint32_t currentInterval = kDefaultIntervalMs;
    for (std::size_t at = animationStart_; Word(at) != kCodeEnd;) {
        const std::uint16_t word = Word(at);
        if (word == kCodeInterval) {
            currentInterval = Word(at + 1);
            at += 2;
        } else if (word == kCodeList) {
            for (++at; Word(at) != kCodeListEnd && Word(at) != kCodeEnd; ++at) {
                const std::uint16_t item = Word(at);
                if (item == kCodeLabel || item == kCodeSound)
                    ++at;
                else if (currentInterval > 0)
                    return true;
            }
            ++at;
        } else {
            ++at;
        }
    }
    return false;
}

void ISprite::ApplyMoveStep()
{
    if (moveStepsDone >= moveSteps)
        return;
    ++moveStepsDone;
    // Data with float moves gathers the full step in moveX to moveZ. Other data shifts x and y by
    // whole pixels, reversed when mirrored: a stepX of 2.5 moves 2, or -2 under kSpriteMirrorX.
    if (data->contents.version.floatMoves) {
        moveX += stepX, moveY += stepY, moveZ += stepZ;
        return;
    }
    x += (flags & kSpriteMirrorX) != 0 ? -Truncated(stepX) : Truncated(stepX);
    y += (flags & kSpriteMirrorY) != 0 ? -Truncated(stepY) : Truncated(stepY);
}

// Makes up the steps of frames that were never shown, so a slow frame rate does not shorten a
// list's travel. Must run before ReadCommands, which overwrites moveSteps and the step values.
void ISprite::ApplyMissingMoves()
{
    while (moveStepsDone < moveSteps)
        ApplyMoveStep();
    moveStepsDone = 0;
}

// Runs through what is left of a list whose time is over: labels are still reported and the last
// frame is kept, but sounds are skipped.
ISprite::Outcome ISprite::FinishList()
{
    if (inList == 0 || listPointer_ == kNoCode)
        return Outcome::Go;
    for (std::uint16_t word = Word(listPointer_); word != kCodeListEnd && word != kCodeEnd; word = Word(listPointer_)) {
        if (word == kCodeLabel) {
            const int label = Word(listPointer_ + 1);
            listPointer_ += 2;
            if (labelCallback != nullptr && labelCallback(this, label, labelArgument) == 0) {
                delete this;
                return Outcome::Deleted;
            }
        } else if (word == kCodeSound) {
            listPointer_ += 2;
        } else {
            currentFrame = word;
            ApplyMoveStep();
            ++listPointer_;
        }
    }
    inList = 0;
    return Outcome::Go;
}

void ISprite::ReadMove(std::uint32_t frames)
{
    const bool floatMoves = data->contents.version.floatMoves;
    const std::size_t at = programCounter_ + 1;
    // Counts the command word plus six operands for floats or two for integers. The jump comes
    // before the test for zero frames, so an ignored move is still stepped over.
    programCounter_ += floatMoves ? 7 : 3;
    // A move after a list without frames has nothing to spread over: ignored.
    if (frames == 0)
        return;
    if (floatMoves) {
        stepX = FloatFromWords(Word(at), Word(at + 1)) / static_cast<float>(frames);
        stepY = FloatFromWords(Word(at + 2), Word(at + 3)) / static_cast<float>(frames);
        stepZ = FloatFromWords(Word(at + 4), Word(at + 5)) / static_cast<float>(frames);
    } else {
        // The words are signed distances for the whole list: 0xFFF6 is -10, which over 5 frames
        // gives -2 per frame.
        stepX = static_cast<float>(static_cast<std::int16_t>(Word(at))) / static_cast<float>(frames);
        stepY = static_cast<float>(static_cast<std::int16_t>(Word(at + 1))) / static_cast<float>(frames);
        stepZ = 0.0f;
    }
    moveSteps = stepX != 0.0f || stepY != 0.0f || stepZ != 0.0f ? frames : 0;
}

// Walks the list once to count its frames and find its end before a frame is shown. Three frames
// at 100 ms give a listDuration of 0.3 seconds.
void ISprite::ReadList()
{
    listPointer_ = programCounter_ + 1;
    std::uint32_t frames = 0;
    std::size_t at = listPointer_;
    for (std::uint16_t word = Word(at); word != kCodeListEnd && word != kCodeEnd; word = Word(at)) {
        if (word == kCodeLabel || word == kCodeSound) {
            at += 2;
        } else {
            ++frames;
            ++at;
        }
    }
    programCounter_ = at + 1;
    listDuration = interval * static_cast<double>(frames) * 0.001;
    inList = 1;
    // Step values from an earlier move carry on through a list that has no move of its own; a move
    // right after the list replaces them.
    moveSteps = stepX != 0.0f || stepY != 0.0f || stepZ != 0.0f ? frames : 0;
    if (Word(programCounter_) == kCodeMove)
        ReadMove(frames);
}

ISprite::Outcome ISprite::ReadCommands()
{
    if (Word(programCounter_) == kCodeEnd) {
        if (endCallback != nullptr && endCallback(this, listTime, endArgument) == 0)
            return Outcome::Stop;
        programCounter_ = animationStart_;
        interval = kDefaultIntervalMs;
        // Left-over time carries into the next round: 0.35 s spent on a 0.3 s list restarts at
        // 0.05 s, so a loop does not drift.
        elapsed = listTime;
        listDuration = 0.0;
        frameTimer = listTime;
        // When playing stops here, currentFrame keeps the last frame. A looping animation falls
        // through and reads its first commands in this same pass.
        if ((flags & kSpriteLooping) == 0 || !consumesTime_) {
            flags &= ~kSpritePlaying;
            return Outcome::Ended;
        }
    }
    if (Word(programCounter_) == kCodeInterval) {
        interval = Word(programCounter_ + 1);
        programCounter_ += 2;
    }
    if (Word(programCounter_) == kCodeList) {
        ReadList();
        return Outcome::Go;
    }
    inList = 0;
    moveSteps = 0;
    // No list was read, so this pass takes no time.
    listDuration = 0.0;
    if (Word(programCounter_) == kCodeMove)
        ReadMove(0);
    return Outcome::Go;
}

ISprite::Outcome ISprite::StepFrames(bool freshList)
{
    const double frameSeconds = interval * 0.001;
    while (inList != 0) {
        // The first frame of a fresh list costs no time; a later one needs more than one interval
        // on the timer. At 100 ms with 0.25 s on it, three frames are passed and 0.05 s remains.
        if (!freshList && frameTimer <= frameSeconds)
            break;
        std::uint16_t word = Word(listPointer_);
        while (word == kCodeLabel || word == kCodeSound) {
            const std::uint16_t operand = Word(listPointer_ + 1);
            listPointer_ += 2;
            if (word == kCodeSound) {
                PlaySound(operand);
            } else if (labelCallback != nullptr && labelCallback(this, operand, labelArgument) == 0) {
                delete this;
                return Outcome::Deleted;
            }
            word = Word(listPointer_);
        }
        if (word == kCodeListEnd || word == kCodeEnd) {
            inList = 0;
            break;
        }
        if (!freshList)
            frameTimer -= frameSeconds;
        freshList = false;
        currentFrame = word;
        ApplyMoveStep();
        ++listPointer_;
        // With nothing behind the last frame the list closes now; labels or sounds after it keep
        // the list open for a later step.
        if (Word(listPointer_) == kCodeListEnd) {
            inList = 0;
            break;
        }
    }
    return Outcome::Go;
}

bool ISprite::Advance(double step)
{
    if (data == nullptr)
        return true;
    // Cleared before the early returns below, so a paused sprite is still drawn again by
    // DrawUndrawn.
    drawn = 0;
    if (std::isnan(step))
        step = 0.0;
    if (!firstStep && step == 0.0)
        return true;
    if (animationStart_ == kNoCode || (flags & kSpritePlaying) == 0)
        return true;
    const double scaled = std::isfinite(speed * step) ? speed * step : 0.0;
    elapsed += scaled;
    listTime += scaled;
    frameTimer += scaled;

    bool freshList = false;
    if (firstStep || listTime > listDuration) {
        // One long step may pass several lists. With lists of 0.1 s and a step of 0.25 s from the
        // start, two are finished and the third begins with 0.05 s used up.
        do {
            if (FinishList() == Outcome::Deleted)
                return false;
            ApplyMissingMoves();
            if (step > 0.0) {
                listTime -= listDuration;
                frameTimer = listTime;
            }
            const Outcome read = ReadCommands();
            if (read == Outcome::Stop)
                return false;
            if (read == Outcome::Ended)
                return true;
            freshList = inList != 0;
        } while (!firstStep && listTime > listDuration);
    }
    // Runs after lists are read but before StepFrames, so a zero answer also holds back the frames
    // due in this step.
    if (scaled > 0.0 && frameCallback != nullptr && frameCallback(this, scaled, frameArgument) == 0)
        return false;
    return StepFrames(freshList) != Outcome::Deleted;
}

void ISprite::UpdateAll(double step)
{
    auto& live = LiveSprites();
    if (step == 0.0) {
        for (ISprite* sprite : live)
            sprite->drawn = 0;
        return;
    }
    // Sprites made during the pass wait for the next frame.
    std::vector<ISprite*> snapshot = live;
    // Registered so the destructor can blank sprites deleted by callbacks. Nested passes push and
    // pop in strict order, and the entry must go before the local snapshot does.
    RunningPasses().push_back(&snapshot);
    for (ISprite* sprite : snapshot) {
        if (sprite != nullptr && sprite->ownerAdvanced == 0)
            sprite->Advance(step);
    }
    RunningPasses().pop_back();
}

void ISprite::DrawUndrawn()
{
    const std::vector<ISprite*> snapshot = LiveSprites();
    for (ISprite* sprite : snapshot) {
        if (sprite->data != nullptr && sprite->ownerAdvanced == 0 && (sprite->flags & kSpriteShown) != 0 &&
            sprite->drawn == 0)
            sprite->Draw(true);
    }
}

bool ISprite::IsLive(const ISprite* sprite)
{
    const auto& live = LiveSprites();
    // Compares addresses without following the pointer, so one to a deleted sprite may be passed.
    // A newer sprite at the same address also counts as live.
    return std::find(live.begin(), live.end(), sprite) != live.end();
}

std::size_t ISprite::LiveCount() { return LiveSprites().size(); }

const std::vector<ISprite*>& LiveSpriteList() { return LiveSprites(); }

void ISprite::PlaySound(std::uint16_t slot)
{
    if (slot >= data->sounds.size())
        return;
    DSSound* sound = data->sounds[slot];
    std::lock_guard lock(SoundLock());
    // A scaled level of 10000 becomes 0 and a level of 0 becomes -10000, the span DirectSound uses
    // from full volume to silence.
    const std::int32_t volume = ApplyMasterVolume(soundEffectLevel) - 10000;
    if (volume != sound->volume)
        sound->SetVolume(volume);
    sound->Play(0);
}

RECT ISprite::GetRect() const
{
    if (data == nullptr)
        return RECT{0, 0, -1, -1};
    return bounds;
}

bool ISprite::NeedsSmoothFilter() const
{
    // A sprite at its own size on whole pixels, such as x 10.0, needs none; at x 10.5 it does.
    return rotation != 0.0f || scaleX != 1.0f || scaleY != 1.0f || x != std::floor(x) || y != std::floor(y);
}

} // namespace sprite
