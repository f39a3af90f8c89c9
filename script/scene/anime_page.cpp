/*
 * Animates the layers, sprites and models of a scene, each by its own page of timed items.
 * StepSceneEntries settles the step time, sorts the scene list and steps the page of each entry
 * through an owner object for its kind. RunItems gets an item's progress from StepItemProgress,
 * lets the owner capture the start values and then apply the value reached; the owner's EndStep
 * adds shake and, for layers, scrolling. Items change in place as they run, a page with no active
 * item left is emptied, and a remove item has the entry erased. The Set functions put new items
 * into a page.
 */
#include "script/scene/anime_page.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "app/startup.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/random.h"
#include "framework/scene_links.h"
#include "platform/clock.h"
#include "script/scene/scene_draw.h"
#include "script/scene/scene_links.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_state.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"
#include "sound/sound_device.h"

namespace {

// About 1/60 second, the time between two shake offsets.
constexpr double kShakeStep = 0.01666666753590107;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kEnableRealtimeScene = 21;
constexpr double kModelClockStep = 0.002;

float Lerp(float start, float target, double progress)
{
    return static_cast<float>(start + (target - start) * progress);
}

std::uint32_t LerpByte(std::uint32_t start, std::uint32_t target, double progress)
{
    // Widened to double before the subtraction, as an unsigned difference would wrap on a falling
    // value: 200 to 100 at 0.5 gives 150. The clamp keeps the cast within range.
    const double value = static_cast<double>(start) + (static_cast<double>(target) - start) * progress;
    return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
}

std::uint32_t LerpColour(std::uint32_t start, std::uint32_t target, double progress)
{
    std::uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8)
        colour |= LerpByte(start >> shift & 0xFFu, target >> shift & 0xFFu, progress) << shift;
    return colour;
}

bool Skipping() { return SceneState.skipping; }

// One shake offset: a draw modulo the amplitude in the given units; no draw for a zero span.
float ShakeOffset(float amplitude, double units)
{
    // The units set the grain. Amplitude 3 with 100 units draws 0 to 299, an offset of 0.00 to
    // 2.99; with 1 unit it draws 0, 1 or 2. The amplitude's sign is ignored, and the early return
    // avoids a modulo by zero.
    const std::int32_t span = SaturateToInt32(std::fabs(static_cast<double>(amplitude)) * units);
    if (span == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(NextRandom() % static_cast<std::uint32_t>(span)) / units);
}

// The signed offsets of one shake step (x, y, then the y sign and the x sign).
D3DXVECTOR2 ShakeStep(const D3DXVECTOR2& amplitude, double units)
{
    // The braces fix the order of the draws, x before y, and the signs follow. Another order would
    // hand the same random numbers to other values.
    D3DXVECTOR2 offset{ShakeOffset(amplitude.x, units), ShakeOffset(amplitude.y, units)};
    offset.y *= NextRandom() % 2 == 0 ? -1.0f : 1.0f;
    offset.x *= NextRandom() % 2 == 0 ? -1.0f : 1.0f;
    return offset;
}

// Runs the shake clock; true when the owner moved to rest + offset.
bool RunShake(D3DXVECTOR2& shake, const D3DXVECTOR2& rest, double& clock, double dt, double units, D3DXVECTOR2& at)
{
    clock += dt;
    bool moved = false;
    // At most one new offset for each call, however long the step. It is added to the rest
    // position and not to the current one, so the owner does not drift away.
    if ((shake.x != 0.0f || shake.y != 0.0f) && clock >= kShakeStep) {
        const D3DXVECTOR2 offset = ShakeStep(shake, units);
        at = {rest.x + offset.x, rest.y + offset.y};
        moved = true;
    }
    // Takes off whole steps and keeps the remainder: 0.04 leaves about 0.0067. The clock runs
    // without a shake too.
    while (clock > kShakeStep)
        clock -= kShakeStep;
    return moved;
}

void PlayPageSound(const AnimePageItem& item)
{
    if (!SoundDeviceOpen())
        return;
    // The item's volume value is shifted by 10000, so 10000 passes 0 and smaller values pass a
    // negative number. The cast comes first to keep the subtraction signed.
    const std::u16string path = CreateFileName(8, item.text.c_str());
    PlaySoundOnce(path, static_cast<std::int32_t>(item.valueA) - 10000, 128, 1.0);
}

void PlayPageVoice(const AnimePageItem& item)
{
    if (const auto& play = PageHooks().playVoice)
        play(item.text);
}

// Untimed items have no clock to reset, and during a skip the progress is 1 whatever the clock
// says, so the flag alone is enough there.
void ReArm(AnimePageItem& item)
{
    item.flags |= kPageItemActive;
    if (item.duration != 0.0 && !Skipping()) {
        item.started = 0;
        item.elapsed = 0.0;
    }
}

void Rewind(std::vector<AnimePageItem>& page, const AnimePageItem& rewind)
{
    std::size_t from = 0;
    if (!rewind.text.empty()) {
        const auto label = std::find_if(page.begin(), page.end(),
                                        [](const AnimePageItem& item) { return item.type == kItemLabel; });
        if (label != page.end())
            from = static_cast<std::size_t>(label - page.begin()) + 1;
        else
            DebugPrintf("rewind error. is not found label [%s]", WideToThread(rewind.text).c_str());
    }
    // The rewind item is re-armed with the rest when it lies in this range, which makes the loop
    // repeat.
    for (std::size_t i = from; i < page.size(); ++i)
        ReArm(page[i]);
}

// What one owner does with the items: capture start values, apply a type, and its end of step.
class PageOwner {
public:
    virtual ~PageOwner() = default;
    virtual std::vector<AnimePageItem>& Page() = 0;
    virtual void Capture(AnimePageItem& item) = 0;
    virtual void Apply(const AnimePageItem& item, double progress) = 0;
    // May return null; RunItems then leaves an order item without effect.
    virtual SceneEntry* OwnEntry() = 0;
    // Runs after the items, but not in a step that removed the owner or rewound its page.
    virtual void EndStep(double dt) = 0;

    bool moved = false;  // a timed move, a scale off 1 or a rotation off 0 ran this step
};

// Removed asks for the entry to be erased, Stopped means a rewind ended the step, and Done is the
// usual end, also when a sequential item is still running.
enum class StepResult { Removed, Stopped, Done };

// Items run side by side until an unfinished sequential one blocks those behind it. When a
// sequential item finishes, the next ones get its leftover time in place of the full step: with a
// duration of 1.0 and 1.1 elapsed, they receive 0.1.
StepResult RunItems(PageOwner& owner, double dt)
{
    std::vector<AnimePageItem>& page = owner.Page();
    double carried = dt;
    bool anyActive = false;
    for (std::size_t i = 0; i < page.size(); ++i) {
        AnimePageItem& item = page[i];
        // Kept because StepItemProgress sets this field, and the capture test below needs the
        // value from before.
        const std::int32_t startedBefore = item.started;
        // Called for inactive items as well; the result is then dropped.
        const double progress = StepItemProgress(item, carried);
        if ((item.flags & kPageItemActive) == 0)
            continue;
        // Cleared before the item is applied, so the last application still happens at progress 1
        // and the item is passed over from the next step on.
        if (progress >= 1.0)
            item.flags &= ~kPageItemActive;
        // Start values are taken when an item begins, not when the page is set. A move behind
        // another sequential move thus starts from where the first one ended.
        if (item.duration == 0.0 || progress == 0.0 || startedBefore == 0)
            owner.Capture(item);
        // Leaves at once; the rest of the page is not run, because the entry is about to go.
        if (item.type == kItemRemove)
            return StepResult::Removed;
        if (item.type == kItemRewind) {
            Rewind(page, item);
            // The rewound items wait for the next step. Running them now could loop forever on a
            // page of untimed items.
            return StepResult::Stopped;
        }
        if (item.type == kItemOrder) {
            if (SceneEntry* entry = owner.OwnEntry())
                entry->order = static_cast<std::int32_t>(item.valueA);
        } else if (item.type == kItemSound) {
            PlayPageSound(item);
        } else if (item.type == kItemVoice) {
            PlayPageVoice(item);
        } else {
            owner.Apply(item, progress);
        }
        const bool active = (item.flags & kPageItemActive) != 0;
        if ((item.flags & kPageItemSequential) != 0) {
            // Returns before the clean-up below, so the items still waiting stay in the page.
            if (active)
                return StepResult::Done;
            carried = item.elapsed - item.duration;
        }
        anyActive = anyActive || active;
    }
    // Reached only when the whole page was walked. One active item is enough to keep the finished
    // ones too, which a rewind may need again.
    if (!anyActive)
        page.clear();
    return StepResult::Done;
}

// Returns 0 when the entry must be erased and 1 when it stays, the value StepSceneEntries tests.
int RunPage(PageOwner& owner, double dt)
{
    const StepResult result = RunItems(owner, dt);
    if (result == StepResult::Removed)
        return 0;
    if (result == StepResult::Done)
        owner.EndStep(dt);
    return 1;
}

// Each pair is the source factor, then the destination factor; mode 2, for example, adds the
// source times its alpha to what is there. A mode outside 0 to 4 leaves the current factors alone.
void SetLayerBlend(CLayer* layer, std::int32_t mode)
{
    static constexpr D3DBLEND kBlends[5][2] = {{D3DBLEND_ONE, D3DBLEND_ZERO},
                                                {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                                {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                                {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
                                                {D3DBLEND_ZERO, D3DBLEND_INVDESTCOLOR}};
    if (mode >= 0 && mode <= 4) {
        layer->srcBlend = kBlends[mode][0];
        layer->destBlend = kBlends[mode][1];
    }
}

bool WholeNumber(float value) { return value == std::floor(value); }

// Works between the items' units and the layer's: a layer keeps its scale multiplied by
// displayScale and its angle in radians, while items give plain scales and degrees.
class LayerOwner : public PageOwner {
public:
    explicit LayerOwner(CLayer* layer) : layer_(layer) {}
    std::vector<AnimePageItem>& Page() override { return layer_->pages; }
    SceneEntry* OwnEntry() override { return FindEntryOfLayer(layer_); }

    void Capture(AnimePageItem& item) override
    {
        switch (item.type) {
        case kItemPivot: item.SetStart(layer_->pivot.x, layer_->pivot.y); break;
        case kItemMoveTo:
        case kItemMoveBy: item.SetStart(layer_->position.x, layer_->position.y); break;
        case kItemAlpha: item.startA = layer_->colour >> 24; break;
        case kItemScale:
            // Divided back to the items' unit, as Apply multiplies by displayScale again. A stored
            // 3.0 with a displayScale of 1.5 starts from 2.0.
            item.SetStart(layer_->scale.x / layer_->displayScale, layer_->scale.y / layer_->displayScale);
            break;
        case kItemRotate: item.SetStart(layer_->angle * kDegreesPerRadian, 0.0f); break;
        case kItemShake: item.SetStart(layer_->shake.x, layer_->shake.y); break;
        case kItemScroll: item.SetStart(layer_->scrollSpeed.x, layer_->scrollSpeed.y); break;
        case kItemColour: item.startA = layer_->colour; break;
        default: break;
        }
    }

    void Apply(const AnimePageItem& item, double p) override
    {
        switch (item.type) {
        case kItemPivot: ApplyPivot(item, p); break;
        case kItemMoveTo:
            MoveTo(Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p));
            // An untimed move does not count, so a layer that was just placed can still get the
            // point filter in EndStep.
            moved = moved || item.duration != 0.0;
            break;
        case kItemMoveBy:
            // The value is a distance here and a place in the move above: from 100 with a value of
            // 50, this ends at 150 and the other at 50.
            MoveTo(static_cast<float>(item.StartFloatA() + item.FloatA() * p),
                   static_cast<float>(item.StartFloatB() + item.FloatB() * p));
            moved = moved || item.duration != 0.0;
            break;
        case kItemAlpha:
            // Replaces the top byte and keeps the colour bytes; the target is the low byte of the
            // value.
            layer_->colour = (layer_->colour & 0x00FFFFFFu) | LerpByte(item.startA, item.valueA & 0xFFu, p) << 24;
            layer_->flags |= kPlaneRefaded;
            break;
        case kItemScale:
            layer_->scale = {Lerp(item.StartFloatA(), item.FloatA(), p) * layer_->displayScale,
                             Lerp(item.StartFloatB(), item.FloatB(), p) * layer_->displayScale};
            layer_->flags |= kPlaneMoved;
            moved = moved || layer_->scale.x != 1.0f || layer_->scale.y != 1.0f;
            break;
        case kItemRotate:
            layer_->angle = Lerp(item.StartFloatA(), item.FloatA(), p) * kRadiansPerDegree;
            layer_->flags |= kPlaneMoved;
            moved = moved || layer_->angle != 0.0f;
            break;
        case kItemShake: ApplyShake(item, p); break;
        case kItemBlend:
            // A negative first value makes this a mosaic item, whose size is in the second value;
            // the blend factors are then left alone.
            if (static_cast<std::int32_t>(item.valueA) < 0)
                layer_->mosaic = static_cast<std::int32_t>(item.valueB);
            else
                SetLayerBlend(layer_, static_cast<std::int32_t>(item.valueA));
            break;
        case kItemScroll:
            layer_->scrollSpeed = {Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)};
            break;
        case kItemColour:
            // Blends all four bytes, so this item changes the alpha as well.
            layer_->colour = LerpColour(item.startA, item.valueA, p);
            layer_->flags |= kPlaneRecoloured;
            break;
        default: break;
        }
    }

    void EndStep(double dt) override
    {
        // RunShake writes this only when it returns true, which is when it is copied back. With
        // 100 units the offsets are in hundredths.
        D3DXVECTOR2 at{layer_->position.x, layer_->position.y};
        if (RunShake(layer_->shake, layer_->restPosition, layer_->shakeClock, dt, 100.0, at)) {
            layer_->position = D3DXVECTOR3(at.x, at.y, 0.0f);
            layer_->flags |= kPlaneMoved;
        }
        if ((layer_->scrollSpeed.x != 0.0f || layer_->scrollSpeed.y != 0.0f) && layer_->vertexBuffer != nullptr) {
            Scroll(dt);
            // Scrolling puts the texture coordinates between texels, so linear filtering is chosen
            // and the test for rest is passed over.
            layer_->filter = D3DTEXF_LINEAR;
            return;
        }
        // Point filtering needs a layer that maps pixel to pixel: no timed move this step, no
        // interface or layer scaling, no rotation and a whole-number pivot. The moved flag covers
        // this step alone, because StepAnimePage makes a new owner each time.
        const bool atRest = !moved && uiScale == 1.0 && layer_->scale.x == 1.0f && layer_->scale.y == 1.0f &&
                            layer_->angle == 0.0f && WholeNumber(layer_->pivot.x) && WholeNumber(layer_->pivot.y);
        layer_->filter = atRest ? D3DTEXF_POINT : D3DTEXF_LINEAR;
    }

private:
    void MoveTo(float x, float y)
    {
        layer_->position = D3DXVECTOR3(x, y, 0.0f);
        // The rest position moves along, so a shake swings around the new place and does not pull
        // the layer back to the old one.
        layer_->restPosition = {x, y};
        layer_->flags |= kPlaneMoved;
    }

    void ApplyPivot(const AnimePageItem& item, double p)
    {
        const D3DXVECTOR2 pivot{Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)};
        if (item.duration == 0.0) {
            // The picture stays where it is on screen.
            const float dx = (pivot.x - item.StartFloatA()) * layer_->displayScale;
            const float dy = (pivot.y - item.StartFloatB()) * layer_->displayScale;
            layer_->position.x += dx;
            layer_->position.y += dy;
            // Shifted by the same amount, or the next shake step would undo the correction.
            layer_->restPosition = {layer_->restPosition.x + dx, layer_->restPosition.y + dy};
        }
        layer_->pivot = pivot;
        layer_->flags |= kPlaneMoved;
    }

    void ApplyShake(const AnimePageItem& item, double p)
    {
        layer_->shake = {Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)};
        // RunShake does nothing once both amplitudes are 0, so the last offset has to be taken
        // back here.
        if (layer_->shake.x == 0.0f && layer_->shake.y == 0.0f) {
            layer_->position = D3DXVECTOR3(layer_->restPosition.x, layer_->restPosition.y, layer_->position.z);
            layer_->flags |= kPlaneMoved;
        }
    }

    // Wraps one coordinate of every vertex back near 0..1 once all of them passed an edge.
    void Rewrap(std::size_t offset)
    {
        auto& bytes = layer_->vertices;
        const std::size_t stride = layer_->vertexStride;
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        // The coordinates lie inside a byte buffer, so they are copied in and out with memcpy and
        // not read through a float pointer.
        for (std::size_t at = offset; at + sizeof(float) <= bytes.size(); at += stride) {
            float value;
            std::memcpy(&value, bytes.data() + at, sizeof value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        float shift = 0.0f;
        // The shift is a whole number, which a repeating texture does not show. Values from 1.2 to
        // 2.2 become 0.2 to 1.2, and a highest value of -1.3 moves all of them up by 1. Without
        // this the numbers would grow with time and lose precision.
        if (high < -1.0f)
            shift = std::trunc(high);
        else if (low > 1.0f)
            shift = std::trunc(low);
        if (shift == 0.0f)
            return;
        for (std::size_t at = offset; at + sizeof(float) <= bytes.size(); at += stride) {
            float value;
            std::memcpy(&value, bytes.data() + at, sizeof value);
            value -= shift;
            std::memcpy(bytes.data() + at, &value, sizeof value);
        }
    }

    void Scroll(double dt)
    {
        constexpr std::size_t kUOffset = 20;  // after x, y, z, rhw and the colour
        auto& bytes = layer_->vertices;
        const std::size_t stride = layer_->vertexStride;
        // Vertices too short for a pair of texture coordinates are left alone.
        if (stride < kUOffset + 2 * sizeof(float))
            return;
        const float du = static_cast<float>(layer_->scrollSpeed.x * dt);
        const float dv = static_cast<float>(layer_->scrollSpeed.y * dt);
        for (std::size_t at = kUOffset; at + 2 * sizeof(float) <= bytes.size(); at += stride) {
            float uv[2];
            std::memcpy(uv, bytes.data() + at, sizeof uv);
            uv[0] += du;
            uv[1] += dv;
            std::memcpy(bytes.data() + at, uv, sizeof uv);
        }
        // u and v are wrapped separately, since they may scroll at different speeds.
        Rewrap(kUOffset);
        Rewrap(kUOffset + sizeof(float));
        layer_->flags |= kPlaneMoved | kPlaneRecoloured | kPlaneRefaded;
        layer_->UpdateVB(true);
    }

    CLayer* layer_;
};

// Handles fewer item types than a layer: pivot, rotation and scroll items fall through to the
// default and do nothing.
class SpriteOwner : public PageOwner {
public:
    explicit SpriteOwner(CSprite* sprite) : sprite_(sprite) {}
    std::vector<AnimePageItem>& Page() override { return sprite_->pages; }
    SceneEntry* OwnEntry() override { return FindEntryByPrefix(sprite_->name); }

    void Capture(AnimePageItem& item) override
    {
        switch (item.type) {
        case kItemMoveTo:
        case kItemMoveBy: item.SetStart(sprite_->x, sprite_->y); break;
        case kItemAlpha: item.startA = sprite_->colour >> 24; break;
        case kItemScale: item.SetStart(sprite_->scaleX, sprite_->scaleY); break;
        case kItemShake:
            item.SetStart(sprite_->shake.x, sprite_->shake.y);
            // The shake swings around the place the sprite has when the item starts.
            sprite_->restPosition = {sprite_->x, sprite_->y};
            break;
        case kItemColour: item.startA = sprite_->colour; break;
        default: break;
        }
    }

    void Apply(const AnimePageItem& item, double p) override
    {
        const auto screenScale = static_cast<float>(uiScale);
        switch (item.type) {
        case kItemMoveTo: MoveTo(Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)); break;
        case kItemMoveBy:
            MoveTo(static_cast<float>(item.StartFloatA() + item.FloatA() * p),
                   static_cast<float>(item.StartFloatB() + item.FloatB() * p));
            break;
        case kItemAlpha:
            sprite_->colour = (sprite_->colour & 0x00FFFFFFu) | LerpByte(item.startA, item.valueA & 0xFFu, p) << 24;
            break;
        case kItemScale:
            // Only the target is multiplied by the interface scale, because the captured start
            // already is a screen scale. With an interface scale of 1.5, going from 1.5 to a
            // target of 2 ends at 3.
            sprite_->scaleX = Lerp(item.StartFloatA(), item.FloatA() * screenScale, p);
            sprite_->scaleY = Lerp(item.StartFloatB(), item.FloatB() * screenScale, p);
            sprite_->cameraPull = 1.0f;
            break;
        case kItemShake:
            sprite_->shake = {Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)};
            if (sprite_->shake.x == 0.0f && sprite_->shake.y == 0.0f) {
                sprite_->x = sprite_->restPosition.x;
                sprite_->y = sprite_->restPosition.y;
            }
            break;
        case kItemBlend: sprite_->blendMode = static_cast<std::int32_t>(item.valueA); break;
        case kItemAnimation:
            sprite_->SetAnimationByName(WideToThread(item.text), item.valueA != 0 ? 25u : 9u, 0.0);
            break;
        case kItemColour: sprite_->colour = LerpColour(item.startA, item.valueA, p); break;
        default: break;
        }
    }

    void EndStep(double dt) override
    {
        D3DXVECTOR2 at{sprite_->x, sprite_->y};
        // One unit for each pixel, so sprites shake by whole pixels.
        if (RunShake(sprite_->shake, sprite_->restPosition, sprite_->shakeClock, dt, 1.0, at)) {
            sprite_->x = at.x;
            sprite_->y = at.y;
        }
        sprite_->filter = sprite_->NeedsSmoothFilter() ? 2 : 1;
    }

private:
    void MoveTo(float x, float y)
    {
        sprite_->x = x;
        sprite_->y = y;
        sprite_->restPosition = {x, y};
        NudgeLinkCursor(sprite_);
    }

    CSprite* sprite_;
};

// A model has an opacity from 0 to 1 in place of a colour, so colour items use just their alpha,
// and blend and scroll items do nothing.
class ModelOwner : public PageOwner {
public:
    explicit ModelOwner(rothmel::scene_model_t* model) : model_(model) {}
    std::vector<AnimePageItem>& Page() override { return model_->page; }
    SceneEntry* OwnEntry() override { return FindEntryByPrefix(model_->name); }

    void Capture(AnimePageItem& item) override
    {
        switch (item.type) {
        case kItemPivot: item.SetStart(model_->pivot.x, model_->pivot.y); break;
        case kItemMoveTo:
        case kItemMoveBy: item.SetStart(model_->position.x, model_->position.y); break;
        case kItemAlpha:
        case kItemColour: item.SetStart(model_->opacity, 0.0f); break;
        case kItemScale: item.SetStart(model_->scale.x, model_->scale.y); break;
        case kItemRotate: item.SetStart(model_->rotation * kDegreesPerRadian, 0.0f); break;
        case kItemShake: item.SetStart(model_->shake.x, model_->shake.y); break;
        default: break;
        }
    }

    void Apply(const AnimePageItem& item, double p) override
    {
        switch (item.type) {
        case kItemPivot: {
            const D3DXVECTOR2 pivot{Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)};
            if (item.duration == 0.0) {
                // As for layers, an untimed pivot change is made up for in both positions, here
                // without a display scale.
                model_->position = {model_->position.x + pivot.x - item.StartFloatA(),
                                    model_->position.y + pivot.y - item.StartFloatB()};
                model_->restPosition = {model_->restPosition.x + pivot.x - item.StartFloatA(),
                                        model_->restPosition.y + pivot.y - item.StartFloatB()};
            }
            model_->pivot = pivot;
            break;
        }
        case kItemMoveTo: MoveTo(Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)); break;
        case kItemMoveBy:
            MoveTo(static_cast<float>(item.StartFloatA() + item.FloatA() * p),
                   static_cast<float>(item.StartFloatB() + item.FloatB() * p));
            break;
        // The byte becomes a fraction: 128 gives about 0.502. The colour item below takes the top
        // byte instead, where a colour has its alpha.
        case kItemAlpha: model_->opacity = Lerp(item.StartFloatA(), static_cast<float>(item.valueA & 0xFFu) / 255.0f, p); break;
        case kItemColour: model_->opacity = Lerp(item.StartFloatA(), static_cast<float>(item.valueA >> 24) / 255.0f, p); break;
        case kItemScale: model_->scale = {Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)}; break;
        case kItemRotate: model_->rotation = Lerp(item.StartFloatA(), item.FloatA(), p) * kRadiansPerDegree; break;
        case kItemShake:
            model_->shake = {Lerp(item.StartFloatA(), item.FloatA(), p), Lerp(item.StartFloatB(), item.FloatB(), p)};
            // Takes back the last shake offset, which RunShake no longer touches once both
            // amplitudes are 0.
            if (model_->shake.x == 0.0f && model_->shake.y == 0.0f)
                model_->position = model_->restPosition;
            break;
        case kItemAnimation:
            model_->start_motion(item.text, static_cast<std::int32_t>(item.valueA));
            model_->drawn = false;
            break;
        default: break;
        }
    }

    void EndStep(double dt) override
    {
        D3DXVECTOR2 at = model_->position;
        if (RunShake(model_->shake, model_->restPosition, model_->shakeClock, dt, 100.0, at))
            model_->position = at;
    }

private:
    void MoveTo(float x, float y)
    {
        model_->position = {x, y};
        model_->restPosition = {x, y};
    }

    rothmel::scene_model_t* model_;
};

double SequenceLength(const std::vector<AnimeFrameStep>& steps)
{
    double total = 0.0;
    for (const AnimeFrameStep& step : steps)
        total += step.duration;
    return total;
}

// Finds the step that covers the sequence time. Time stops at the total length, so a sequence
// without a jump holds its last step. Both ends of a step count and the first match wins: with two
// steps of 0.5 seconds, time 0.5 is still in the first and 0.6 in the second.
void StepFrameSequence(CLayer* layer, double dt)
{
    if (layer->sequenceName.empty())
        return;
    const std::vector<AnimeFrameStep>& steps = layer->sequences[layer->sequenceName];
    layer->sequenceTime = std::min(SequenceLength(steps), layer->sequenceTime + dt);
    double start = 0.0;
    for (const AnimeFrameStep& step : steps) {
        if (layer->sequenceTime >= start && layer->sequenceTime <= start + step.duration) {
            if (step.kind == AnimeFrameStep::kShowFrame) {
                // The hook is called on a change of frame only, not at each step within the same
                // frame.
                if (step.frame != layer->sequenceFrame) {
                    if (const auto& show = PageHooks().showSequenceFrame)
                        show(layer, step.frame);
                }
                layer->sequenceFrame = step.frame;
            } else if (step.kind == AnimeFrameStep::kJump && !step.nextNames.empty()) {
                // Picks one of the names at random. The sequence it starts begins at time 0 and
                // shows its first frame in the next step.
                const std::string next = step.nextNames[NextRandom() % step.nextNames.size()];
                StartFrameSequence(layer, next);
            }
            return;
        }
        start += step.duration;
    }
}

// The clock reading of the scene's previous step, or of the moment real time was switched on.
double previousSceneStep = 0.0;

// With "EnableRealtimeScene" the step is the real time since the previous call.
double SceneStep(double dt)
{
    // The reading is stored even when real time is off, so switching it on does not add up the
    // time since some earlier step. A stored 0 means there was no previous step and gives a step
    // of 0.
    const double now = GetElapsedSeconds();
    const double real = previousSceneStep != 0.0 ? now - previousSceneStep : 0.0;
    previousSceneStep = now;
    return GetSystemFlag(kEnableRealtimeScene) != 0 ? real : dt;
}

void StepModels(double dt)
{
    static double clock = 0.0;
    if (!rothmel::Rig2DRunning())
        return;
    const auto& link = rothmel::Rig2DLink();
    // Very short steps are saved up: two of 0.0015 seconds at speed 1 are passed on together as
    // 0.003. The clock then returns to 0 with no remainder, since all of it was handed over.
    clock += dt * (link.update_speed ? link.update_speed() : 1.0);
    if (clock >= kModelClockStep) {
        if (link.update_models)
            link.update_models(clock);
        clock = 0.0;
    }
}

}  // namespace

ScenePageHooks& PageHooks()
{
    // Created on the first call, so hooks can be set even while other static objects are being
    // built.
    static ScenePageHooks hooks;
    return hooks;
}

// Gives the progress from 0 to 1 and advances the item's clock. The first step of a timed item
// returns 0 but already counts its time: with a duration of 1.0 and steps of 0.25, the results are
// 0, 0.5, 0.75 and 1.
double StepItemProgress(AnimePageItem& item, double dt)
{
    if (item.duration == 0.0 || Skipping())
        return 1.0;
    // A negative step puts the item back to its beginning, and the next forward step counts as its
    // first again.
    if (dt < 0.0) {
        item.started = 0;
        item.elapsed = 0.0;
        return 0.0;
    }
    item.elapsed += dt;
    if (item.started == 0) {
        item.started = 1;
        return 0.0;
    }
    if (item.elapsed >= item.duration)
        return 1.0;
    const double t = std::min(1.0, item.elapsed / item.duration);
    if (item.easing == 0)
        return t;
    const double e = item.easing;
    // Maps 0 to 0 and 1 to 1 and bends what lies between. Positive easing starts slowly (1 gives
    // 1/3 at half time), negative easing starts fast (-1 gives 2/3). Easing 0 would make h equal
    // to 1 and divide by zero, which is why it returned above.
    const double h = e < 0 ? 1.0 - e : 1.0 / (e + 1.0);
    return 1.0 - (h / ((h - 1.0) * t + 1.0) - 1.0) / (h - 1.0);
}

// Mode 0 replaces the page, 1 puts the items in front and 2 behind. The place matters, as a
// sequential item holds up those after it. Another mode leaves the page as it was, but the
// caller's items are emptied in each case.
void MergeAnimePage(std::vector<AnimePageItem>& page, std::vector<AnimePageItem>& items, std::int32_t mode)
{
    if (mode == 0)
        page = std::move(items);
    else if (mode == 1)
        page.insert(page.begin(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    else if (mode == 2)
        page.insert(page.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    items.clear();
}

namespace {

bool HasMove(const std::vector<AnimePageItem>& page)
{
    return std::any_of(page.begin(), page.end(),
                       [](const AnimePageItem& item) { return item.type == kItemMoveTo || item.type == kItemMoveBy; });
}

}  // namespace

std::size_t SetLayerAnimePage(CLayer* layer, std::vector<AnimePageItem>& items, std::int32_t mode)
{
    MergeAnimePage(layer->pages, items, mode);
    // Looks at the merged page, so a move that was already there counts too. The mark is set here
    // but not cleared when there is no move.
    if (HasMove(layer->pages))
        layer->standSlot = 1;
    return layer->pages.size();
}

std::size_t SetModelAnimePage(rothmel::scene_model_t* model, std::vector<AnimePageItem>& items, std::int32_t mode)
{
    MergeAnimePage(model->page, items, mode);
    if (HasMove(model->page))
        model->moveFlag = 1;
    return model->page.size();
}

std::size_t SetSpriteAnimePage(CSprite* sprite, std::vector<AnimePageItem>& items, std::int32_t mode)
{
    MergeAnimePage(sprite->pages, items, mode);
    if (HasMove(sprite->pages))
        sprite->moving = true;
    return sprite->pages.size();
}

int StepAnimePage(CLayer* layer, double dt)
{
    // A negative step turns the sequence time back without showing a frame; the items are
    // restarted by StepItemProgress.
    if (dt < 0.0)
        layer->sequenceTime = std::max(0.0, layer->sequenceTime + dt);
    else
        StepFrameSequence(layer, dt);
    LayerOwner owner(layer);
    return RunPage(owner, dt);
}

int StepSpriteAnimePage(CSprite* sprite, double dt)
{
    SpriteOwner owner(sprite);
    return RunPage(owner, dt);
}

int StepModelAnimePage(rothmel::scene_model_t* model, double dt)
{
    ModelOwner owner(model);
    return RunPage(owner, dt);
}

void StartFrameSequence(CLayer* layer, const std::string& name)
{
    layer->sequenceName = name;
    // With -1 as the last frame, the first frame of the new sequence counts as a change and is
    // shown.
    layer->sequenceFrame = -1;
    layer->sequenceTime = 0.0;
    for (AnimeFrameStep& step : layer->sequences[name]) {
        // Pauses get their length anew at each start, so they vary between runs while the total
        // length stays fixed during one.
        if (step.kind == AnimeFrameStep::kPause)
            step.duration = RandomBetween(step.minDuration, step.maxDuration);
    }
}

void StartRealtimeScene() { previousSceneStep = GetElapsedSeconds(); }

void StepSceneEntries(double dt)
{
    dt = SceneStep(dt);
    // Sorted before the walk, so an order item that runs below takes effect at the next sort and
    // does not disturb the iteration.
    SortSceneList();
    auto& list = SceneList();
    for (auto entry = list.begin(); entry != list.end();) {
        int keep = 1;
        // The first kind that is set decides; an entry with none of the three is kept as it is.
        if (entry->layer != nullptr)
            keep = StepAnimePage(entry->layer, dt);
        else if (entry->sprite != nullptr)
            keep = StepSpriteAnimePage(entry->sprite.get(), dt);
        else if (entry->model != nullptr)
            keep = StepModelAnimePage(entry->model, dt);
        // erase returns the following entry, so the walk goes on without touching the removed one.
        entry = keep == 0 ? list.erase(entry) : std::next(entry);
    }
    // Lip sync is left out for zero and negative steps.
    if (dt > DBL_MIN) {
        if (const auto& lipSync = PageHooks().updateLipSync)
            lipSync();
    }
    // Comes after the pages, so motions and positions set in this step are in place when the
    // models are updated.
    StepModels(dt);
    if (SceneDraw().captureInterval > 0.0)
        SceneDraw().captureClock += dt;
}
