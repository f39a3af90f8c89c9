/*
 * Steps an object's keyed timeline and writes the resulting transform and colour to the object.
 * Each step starts again from the stored base state and walks the started keys in list order, so a
 * tween depends on the time reached and not on the size of the steps. Flags, values, the time
 * scale, motions and saves instead fire once, in the step that crosses their start. The timelines
 * sit in one shared list and are found by object address.
 */
#include "presentation/field/field_timeline.h"

#include <algorithm>
#include <cmath>

#include "script/host/lua_host.h"

namespace senvaro {
namespace {

object_state_t state_of(const CObject& object)
{
    return {object.GetPosition(), object.GetOffset(), object.GetScale(),
            object.GetPivot(),    object.GetRotation(), object.GetColor()};
}

float ease_key(const TimelineKey& key, double progress)
{
    if (key.ease != nullptr)
        return key.ease(progress);
    return CallScriptNumber(key.ease_function.c_str(), progress);
}

// The components of `working` and `base` a tween key moves: toward the target by e, and the base
// by e at the end.
template <std::size_t N>
void tween(std::array<float, N>& working, std::array<float, N>& base, const float4& target, float e, float e_end)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (std::isnan(target[i]))
            continue;
        // The order matters: working reads base before base moves to the key's end. With base 0,
        // target 10, e 0.5 and e_end 1, working becomes 5 and base 10; a following key to 20 at e
        // 0.25 then gives 12.5.
        working[i] = base[i] + (target[i] - base[i]) * e;
        base[i] = base[i] + (target[i] - base[i]) * e_end;
    }
}

// The member of a state a tween kind moves.
template <class F>
void with_tweened(std::int32_t kind, object_state_t& working, object_state_t& base, F f)
{
    switch (kind) {
    case kKeyPosition: f(working.position, base.position); break;
    case kKeyOffset: f(working.offset, base.offset); break;
    case kKeyScale: f(working.scale, base.scale); break;
    case kKeyPivot: f(working.pivot, base.pivot); break;
    case kKeyRotation: f(working.rotation, base.rotation); break;
    default: break;
    }
}

void set_flag(CObject& object, std::uint32_t bit, const TimelineKey& key)
{
    const bool* on = std::get_if<bool>(&key.payload);
    if (on != nullptr)
        object.flags = *on ? object.flags | bit : object.flags & ~bit;
}

// What a key does once, at the step its start is crossed.
void fire(CObject& object, const TimelineKey& key, double since_start)
{
    switch (key.kind) {
    case kKeyTimeScale:
        if (const auto* value = std::get_if<double>(&key.payload))
            object.SetTimeScale(*value);
        break;
    case kKeyUpdateFlag: set_flag(object, kObjectUpdated, key); break;
    case kKeyDrawFlag: set_flag(object, kObjectDrawn, key); break;
    case kKeyRemoveFlag: set_flag(object, kObjectRemoved, key); break;
    case kKeyValue:
        if (const auto* value = std::get_if<key_value_t>(&key.payload))
            object.SetValue(value->index, value->value);
        break;
    case kKeyMotion:
        if (const auto* motion = std::get_if<key_motion_t>(&key.payload)) {
            // Cleared first so that the request does not meet the motion applied before;
            // since_start makes up for the part of the step that lies after the key's start.
            object.ClearMotion();
            object.SetMotion(motion->name.c_str(), motion->loop, since_start);
        }
        break;
    case kKeySaveState: object.SaveState(); break;
    default: break;
    }
}

void apply_state(CObject& object, const object_state_t& state)
{
    object.SetPosition(state.position);
    object.SetOffset(state.offset);
    object.SetScale(state.scale);
    object.SetPivot(state.pivot);
    object.SetRotation(state.rotation);
    object.SetColor(state.colour);
}

}  // namespace

std::vector<ObjectTimeline>& ObjectTimelineList()
{
    static std::vector<ObjectTimeline> list;
    return list;
}

ObjectTimeline* FindObjectTimeline(const CObject* object)
{
    // Entries whose object is gone fail to lock and are passed over, so a new object at an old
    // address cannot match them. The result points into the list and holds only until the list
    // changes.
    for (ObjectTimeline& timeline : ObjectTimelineList())
        if (const auto held = timeline.object.lock(); held && held.get() == object)
            return &timeline;
    return nullptr;
}

void RemoveObjectTimeline(const CObject* object)
{
    auto& list = ObjectTimelineList();
    std::erase_if(list, [&](const ObjectTimeline& timeline) {
        const auto held = timeline.object.lock();
        return held && held.get() == object;
    });
}

bool RunObjectTimeline(const std::shared_ptr<CObject>& object, double dt)
{
    ObjectTimeline* timeline = FindObjectTimeline(object.get());
    if (timeline == nullptr)
        return false;
    if (timeline->keys.empty()) {
        RemoveObjectTimeline(object.get());
        return false;
    }
    const double previous = timeline->time;
    timeline->time += dt;
    const double time = timeline->time;
    object_state_t working = timeline->base;
    object_state_t base = timeline->base;
    bool finished = false;
    for (const TimelineKey& key : timeline->keys) {
        if (!(key.start < time))
            continue;
        // True in one step only: with previous 0.9 and time 1.1 a start of 1.0 fires, while a
        // start of 1.1 waits for the next step, where it equals previous.
        const bool fired = key.start >= previous && time > key.start;
        // Start 1 and duration 2 give 0.5 at time 2. A key that has run out stays at 1 and is
        // still evaluated, as later keys build on its end.
        const double progress = key.duration > 0.0 ? std::clamp((time - key.start) / key.duration, 0.0, 1.0) : 1.0;
        if (key.kind == kKeyFinish) {
            // Only noted here, because removal would destroy the keys being walked; the keys after
            // this one still take part in the last step.
            finished = true;
        } else if (key.kind >= kKeyPosition && key.kind <= kKeyColour) {
            const auto* target = std::get_if<float4>(&key.payload);
            if (target == nullptr)
                continue;
            const float e = ease_key(key, progress);
            const float e_end = ease_key(key, 1.0);
            if (key.kind == kKeyColour)
                tween(working.colour, base.colour, *target, e, e_end);
            else
                with_tweened(key.kind, working, base, [&](float3& w, float3& b) { tween(w, b, *target, e, e_end); });
        } else if (key.kind == kKeyRestoreState) {
            // Not limited to the crossing step: each step rebuilds from the stored base, so the
            // restore has to be repeated for later keys to tween from the restored state.
            object->RestoreState();
            working = base = state_of(*object);
        } else if (fired) {
            fire(*object, key, time - key.start);
        }
    }
    // All six parts are written, so changes made to them elsewhere are overwritten while the
    // timeline runs.
    apply_state(*object, working);
    if (finished)
        RemoveObjectTimeline(object.get());
    return true;
}

float CallScriptNumber(const char* function, double argument)
{
    if (function == nullptr || *function == '\0' || CurrentLuaHost() == nullptr)
        return static_cast<float>(argument);
    ScriptValueList arguments;
    AppendNumber(arguments, argument);
    ScriptValueList results;
    if (!CallFunction(function, &results, 1, &arguments))
        return static_cast<float>(argument);
    if (results.empty() || results[0].type != ScriptValue::kNumber)
        return 0.0f;
    return static_cast<float>(results[0].number);
}

}  // namespace senvaro
