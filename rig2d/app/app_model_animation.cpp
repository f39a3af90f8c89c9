// Playing a character: motion groups and their sequencing, expression slots, and the per-frame
// update that layers blinking, dragging, breathing, physics, lip sync and the pose over them.
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

#include "rig2d/app/app_model.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/framework/facet_framework.h"

namespace Rig2D::Facet::App {

using namespace Framework;

namespace {

// This value skips the Reserve check in PlayMotion and also caps the priority that PlayMotion
// works out for itself.
constexpr std::int32_t kForcedPriority = 3;

// Builds the key under which motionByName_ is searched: group "idle" and index 2 give "idle_2".
// Each lookup must go through this function, or a stored motion would not be found.
std::string MotionName(const char* group, std::int32_t index)
{
    char name[256];
    std::snprintf(name, sizeof name, "%s_%d", group, index);
    return name;
}

}  // namespace

// Mode 1 queues a group that plays through once on top of the base group, which AdvanceMotions
// resumes afterwards. Any other mode replaces the base group, drops a queued one and becomes the
// play mode.
MotionHandle AppModel::SelectMotionGroup(const char* group, std::int32_t mode)
{
    if (mode == 1) {
        nextGroup = group;
    } else {
        nextGroup.clear();
        baseGroup = group;
        playMode = mode;
    }
    LoadMotionGroup(group);
    if (busy_) {
        motionQueue_->ClearQueue();
        ready_ = true;
        busy_ = false;
    }
    if (mode != 3)
        return PlayMotion(group, 0, -1);
    const std::int32_t count = settings_->MotionCountOf(group);
    // The test for zero keeps the modulo from dividing by zero; with 4 motions the index falls
    // between 0 and 3.
    return count == 0 ? 0 : PlayMotion(group, Rig2DRandom() % count, -1);
}

// Returns the stored motion if there is one, else reads it from its file. ownedByQueue tells the
// caller who must destroy the result: false for a stored motion, true for one just read.
AFacetMotion* AppModel::MotionToStart(const char* group, std::int32_t index, bool& ownedByQueue)
{
    ownedByQueue = false;
    AFacetMotion*& stored = motionByName_[fctString(MotionName(group, index).c_str())];
    if (stored)
        return stored;
    // The motion read below is not put into the map, because the queue is to own it and a stored
    // pointer would dangle after the queue destroys it. The next start therefore reads the file
    // again.
    ownedByQueue = true;
    std::uint32_t size = 0;
    const ReadingFile reading(settings_->MotionFileAt(group, index));
    const local_bytes_t bytes = ReadNamedFile(settings_->MotionFileAt(group, index), size);
    return ReadMotion(bytes.get(), size, MotionName(group, index).c_str(), nullptr);
}

// Works in a fixed order: reserve the priority, obtain the motion, set its fades, switch blink,
// lip and breath over to it, record it as current, and last hand it to the queue. A priority of -1
// asks for an automatic one.
MotionHandle AppModel::PlayMotion(const char* group, std::int32_t index, std::int32_t priority)
{
    if (!settings_ || !model_)
        return kInvalidMotionHandle;
    // Read before the queue is touched, since it later tells a motion looping after its end from
    // one that interrupts another.
    const bool wasFinished = motionQueue_->AllEnded();
    const std::int32_t reservedBefore = motionQueue_->ReservedPriority();
    // Automatic priority is one above the current motion, capped at 3: a current 1 gives 2, while
    // a current 3 gives min(4, 3) = 3 and takes the forced path.
    const std::int32_t resolved = priority == -1 ? std::min(motionPriority + 1, kForcedPriority) : priority;
    if (resolved == kForcedPriority) {
        motionQueue_->SetReservedPriority(kForcedPriority);
    } else if (!motionQueue_->Reserve(resolved)) {
        // A refused explicit priority ends the call here, with the playing motion untouched. A
        // refused automatic one goes on and reserves the forced priority instead.
        if (priority != -1) {
            if (debugMode_)
                TraceLine("[APP]can't start motion.");
            return kInvalidMotionHandle;
        }
        motionQueue_->SetReservedPriority(kForcedPriority);
    }
    if (settings_->MotionCountOf(group) == 0) {
        motionByName_[fctString(MotionName(group, index).c_str())];
        TraceLine("[APP]motion[%s] is null ", group);
        return 0;
    }
    bool ownedByQueue = false;
    AFacetMotion* motion = MotionToStart(group, index, ownedByQueue);
    // The cast gives null both for a motion that could not be read and for one of another type, so
    // a single test covers the two.
    auto* keyframed = dynamic_cast<FacetMotion*>(motion);
    if (!keyframed) {
        // Nothing of the playing state changes for a motion that cannot be read.
        AFacetMotion::Destroy(ownedByQueue ? motion : nullptr);
        motionQueue_->SetReservedPriority(reservedBefore);
        return kInvalidMotionHandle;
    }
    // A negative length means the settings give none, and the motion keeps its own fade-out.
    const float fadeOut = settings_->MotionFadeOutAt(group, index);
    if (fadeOut >= 0.0f)
        motion->SetFadeOutLength(fadeOut);
    // An empty current group means nothing has played yet, so there is no pose to fade from.
    if (currentGroup.empty()) {
        motion->SetFadeInLength(0.0f);
    } else {
        float fadeIn = settings_->MotionFadeInAt(group, index);
        // The same motion starting again after its end is a loop, and a fade there would show as a
        // hitch between its last and first frames.
        if (wasFinished && currentGroup == group && currentIndex == index)
            fadeIn = 0.0f;
        if (fadeIn >= 0.0f) {
            // The outgoing motion fades out over the time the new one fades in, for example 0.5
            // seconds each, so the two cross over. This must happen before currentGroup and
            // currentIndex are overwritten below.
            if (AFacetMotion* previous = MotionNamed(MotionName(currentGroup.c_str(), currentIndex).c_str()))
                previous->SetFadeOutLength(fadeIn);
            motion->SetFadeInLength(fadeIn);
        }
    }
    // Blinking stays off until OnMotionsFinished turns it on again.
    if (blinkAnimator_)
        blinkAnimator_->enabled = false;
    lipWeights_.Clear();
    lipTimers_.Clear();
    settings_->MotionLipIds(group, index, lipParameterIds_);
    mouthSync_ = lipParameterIds_.Count() > 0;
    if (mouthSync_) {
        settings_->MotionLipWeights(group, index, lipWeights_);
        settings_->MotionLipTimers(group, index, lipTimers_);
    }
    keyframed->SetBlinkAndMouthTargets(blinkParameterIds_, lipParameterIds_);
    if (breathAnimator_) {
        // The weight is kept in a member because OnMotionsFinished fades breathing in with it once
        // more.
        breathWeight = settings_->MotionBreathWeight(group, index);
        breathAnimator_->enabled = false;
        breathAnimator_->FadeIn(breathWeight);
    }
    currentGroup = group;
    currentIndex = index;
    motionPriority = resolved;
    // Rearms the call of OnMotionsFinished for the end of this motion; lipTime restarts with it
    // because the lip windows count from the motion's start.
    finishHandled = false;
    lipTime = 0.0f;
    if (debugMode_)
        TraceLine("[APP]start motion: [%s_%d]", group, index);
    return motionQueue_->PlayWithPriority(motion, ownedByQueue, resolved);
}

MotionHandle AppModel::PlayRandomMotion(const char* group, std::int32_t priority)
{
    // Missing settings count as an empty group, so both cases leave before the modulo.
    const std::int32_t count = settings_ ? settings_->MotionCountOf(group) : 0;
    if (count == 0)
        return kInvalidMotionHandle;
    return PlayMotion(group, Rig2DRandom() % count, priority);
}

// Looks up the slot of the expression and notes the name for that slot. UpdateFrame ticks a slot's
// manager only while its noted name is not empty.
void AppModel::ApplyExpression(const char* name)
{
    const std::int32_t slot = expressionSlotByName_[fctString(name)];
    lastExpressionSlot_ = slot;
    if (slotExpressionNames_.size() < static_cast<std::size_t>(slot) + 1)
        slotExpressionNames_.resize(slot + 1);
    slotExpressionNames_[slot] = name;
    ApplyExpressionToSlot(name, slot);
}

// Gives each slot its own motion manager, so expressions in different slots add up while a new one
// in the same slot takes over from the old. An unknown name is logged and changes nothing else.
void AppModel::ApplyExpressionToSlot(const char* name, std::int32_t slot)
{
    AFacetMotion* expression = expressionByName_[fctString(name)];
    if (debugMode_)
        TraceLine("[APP]expression: [%s]", name);
    if (!expression) {
        TraceLine("[APP]expression[%s] is null ", name);
        return;
    }
    if (slot < 0 || slot >= kExpressionSlots) {
        // A slot of -2 becomes 0, and one at or past kExpressionSlots becomes the last slot.
        const std::int32_t kept = std::clamp(slot, 0, kExpressionSlots - 1);
        TraceLine("Rig2D: expression \"%s\" names slot %d; slot %d is used.", name, slot, kept);
        slot = kept;
    }
    if (expressionManagers_.size() < static_cast<std::size_t>(slot) + 1)
        expressionManagers_.resize(slot + 1, nullptr);
    // The reference lets the branch below store a new manager in the list. It must be taken after
    // the resize, which may move the elements.
    FacetMotionManager*& manager = expressionManagers_[slot];
    if (manager) {
        manager->PlayWithPriority(expression, false, kForcedPriority);
    } else {
        manager = FrameworkNew<FacetMotionManager>();
        manager->PlayWithPriority(expression, false, kForcedPriority);
        // The first expression of a slot has no earlier one to blend from, so it shows at once.
        expression->SetFadeInLength(0.0f);
    }
    // The position in the map serves as the index into the settings, so expressionByName_ must
    // iterate in the order of the settings' expressions. If the name is not met, position ends at
    // the map's size.
    std::int32_t position = 0;
    for (auto& pair : expressionByName_) {
        if (pair.first == name)
            break;
        ++position;
    }
    fctVector<FacetId*> ids;
    // Only an expression with lip ids of its own takes the mouth over; otherwise the setup made by
    // the current motion stays.
    if (settings_ && position < settings_->ExpressionCount() && settings_->ExpressionLipIds(position, ids) > 0) {
        lipParameterIds_ = ids;
        settings_->ExpressionLipWeights(position, lipWeights_);
        settings_->ExpressionLipTimers(position, lipTimers_);
        mouthSync_ = true;
    }
}

// An empty group name stands for what is selected now: the queued group if there is one, else the
// base group.
const char* AppModel::MotionMemo(const char* group)
{
    if (!settings_)
        return "";
    std::string chosen = group;
    if (chosen.empty())
        chosen = nextGroup.empty() ? baseGroup : nextGroup;
    if (settings_->MotionCountOf(chosen.c_str()) == 0)
        return "";
    return settings_->MotionGroupMemo(chosen.c_str());
}

void AppModel::FreeExpressionManagers()
{
    for (FacetMotionManager* manager : expressionManagers_)
        FrameworkDelete(manager);
    expressionManagers_.clear();
}

void AppModel::OnMotionEvent(const fctString& event)
{
    FrameworkLog(kLogInfo, "[FCT][I]%s is fired on AppModel!!\n", event.CharData());
}

// AdvanceMotions calls this once for each finish, guarded by finishHandled, to give the eyes and
// the breath back to their animators.
void AppModel::OnMotionsFinished()
{
    if (blinkAnimator_) {
        blinkAnimator_->CaptureOpenWeights(model_);
        // Restart is kept for a blink that was off, so one already running is not thrown back to
        // its beginning.
        if (!blinkAnimator_->enabled)
            blinkAnimator_->Restart();
        blinkAnimator_->enabled = true;
    }
    if (breathAnimator_) {
        breathAnimator_->enabled = true;
        breathAnimator_->FadeIn(breathWeight);
    }
}

// Ticks the running motion or, once all have ended, waits out the end delay and starts the next
// one. UpdateFrame blinks only when this returns false.
bool AppModel::AdvanceMotions(float deltaSeconds)
{
    if (!motionQueue_->AllEnded())
        return motionQueue_->Tick(model_, deltaSeconds);
    if (!finishHandled) {
        finishHandled = true;
        OnMotionsFinished();
    }
    if (!settings_)
        return false;
    const bool queued = !nextGroup.empty();
    const std::string group = queued ? nextGroup : baseGroup;
    const std::int32_t count = settings_->MotionCountOf(group.c_str());
    const std::int32_t i = currentIndex;
    std::int32_t jump = -1;
    float delay = 0.0f;
    if (queued) {
        const std::int32_t asked = settings_->MotionJumpIndex(nextGroup.c_str(), i);
        // In a queued group only a forward jump counts, which makes sure the group comes to its
        // end. From index 2 a jump to 4 is taken, while one to 1 becomes -1 and the following
        // motion plays.
        jump = asked > i ? asked : -1;
        delay = std::max(0.0f, settings_->MotionEndDelay(nextGroup.c_str(), i));
    } else if (playMode == 2) {
        // The base group in mode 2 may also jump backwards. Its delay is left unclamped, so a
        // negative one stops the sequence on the last motion.
        jump = std::max(-1, settings_->MotionJumpIndex(baseGroup.c_str(), i));
        delay = settings_->MotionEndDelay(baseGroup.c_str(), i);
    }
    if (delay < 0.0f)
        return false;
    if (delay > 0.0f) {
        // Zero marks that no wait is running. With elapsedTime 10 and a delay of 2 the deadline
        // becomes 12, later frames return early until then, and the reset readies it for the next
        // motion.
        if (endDelayDeadline == 0.0f)
            endDelayDeadline = elapsedTime + delay;
        if (elapsedTime < endDelayDeadline)
            return false;
        endDelayDeadline = 0.0f;
    }
    std::int32_t next = jump >= 0 ? jump : i + 1;
    if (queued) {
        if (next < count) {
            PlayMotion(nextGroup.c_str(), next, 1);
            return motionQueue_->Tick(model_, deltaSeconds);
        }
        // The queued group has run out: with 3 motions, index 2 leads to 3, which is not below the
        // count. The base group then takes over, from index 0 in mode 2.
        nextGroup.clear();
        next = 0;
    }
    const std::int32_t baseCount = settings_->MotionCountOf(baseGroup.c_str());
    // Mode 2 plays in order and wraps, so next 3 of 3 motions gives 0; the other modes pick at
    // random and ignore the index.
    if (playMode == 2)
        PlayMotion(baseGroup.c_str(), baseCount == 0 ? 0 : next % baseCount, 1);
    else
        PlayRandomMotion(baseGroup.c_str(), 1);
    // Ticking in the same frame lets the new motion pose the model at once, with no frame between
    // the two.
    return motionQueue_->Tick(model_, deltaSeconds);
}

// Adds the look direction on top of the motion's values. With dragWeight 1, a look of (0.5, 1)
// turns the head by 15 and 30 and tilts it by -15. The sums do not pile up because UpdateFrame
// restores the parameters first.
void AppModel::ApplyDrag()
{
    const float x = dragWeight * std::clamp(lookX_, -1.0f, 1.0f);
    const float y = dragWeight * std::clamp(lookY_, -1.0f, 1.0f);
    model_->AddToParameter(ids_.angleX, x * 30.0f);
    model_->AddToParameter(ids_.angleY, y * 30.0f);
    model_->AddToParameter(ids_.angleZ, x * y * -30.0f);
    model_->AddToParameter(ids_.bodyAngleX, x * 10.0f);
    model_->AddToParameter(ids_.eyeBallX, x);
    model_->AddToParameter(ids_.eyeBallY, y);
}

void AppModel::ApplyLipSync()
{
    // A window whose start the settings do not give is open from the start; the settings are
    // expected to give one timer fewer than ids.
    for (std::int32_t k = 0; k < lipParameterIds_.Count(); ++k) {
        // An id without a weight of its own counts fully.
        const float weight = k < lipWeights_.Count() ? lipWeights_[k] : 1.0f;
        float start = 0.0f;
        if (k > 0 && lipTimers_.Count() > 0)
            start = k - 1 < lipTimers_.Count() ? lipTimers_[k - 1] : -1.0f;
        // Id k is open from timer k-1 to timer k: timers {1, 2} with three ids give 0 to 1, 1 to
        // 2, and 2 onwards. A negative or absent timer leaves the window without an end.
        const float end = k < lipTimers_.Count() && lipTimers_[k] >= 0.0f ? lipTimers_[k] : FLT_MAX;
        // The end is excluded, so at a shared boundary the mouth passes from one id to the next
        // without both being open.
        const bool open = start <= lipTime && lipTime < end;
        model_->AddToParameter(lipParameterIds_[k], open ? lastMouthValue_ : 0.0f, weight);
    }
}

void AppModel::UpdateFrame(double deltaSeconds)
{
    if (!model_)
        return;
    const float dt = static_cast<float>(deltaSeconds * speed);
    elapsedTime += dt;
    lipTime += dt;
    lookAt_->Step(dt);
    lookX_ = lookAt_->FaceX();
    lookY_ = lookAt_->FaceY();
    // Goes back to the values of the last snapshot, which holds the motion's result alone.
    // Everything applied after the snapshot below is thus added afresh in each frame instead of
    // growing.
    model_->RestoreParameters();
    const bool motionUpdated = AdvanceMotions(dt);
    model_->SnapshotParameters();
    alpha_ = model_->ReadWholeOpacity() * layerAlpha;
    if (!motionUpdated && blinkAnimator_ && blinkAnimator_->enabled)
        blinkAnimator_->Apply(model_, dt);
    for (std::size_t k = 0; k < expressionManagers_.size(); ++k) {
        if (expressionManagers_[k] && k < slotExpressionNames_.size() && !slotExpressionNames_[k].empty())
            expressionManagers_[k]->Tick(model_, dt);
    }
    ApplyDrag();
    if (breathAnimator_)
        breathAnimator_->Apply(model_, dt);
    // Physics runs after drag and breath so that it reacts to the movement they add in this frame.
    if (physics_)
        physics_->Simulate(model_, dt);
    if (mouthSync_)
        ApplyLipSync();
    if (pose_)
        pose_->Apply(model_, dt);
    // Must stay last, since the drawables are computed from the parameters set above.
    model_->Evaluate();
}

}  // namespace Rig2D::Facet::App
