// Keyed timelines of field objects: each key, from its start for its duration, tweens a part of
// the object's transform or colour with an easing, or at its start sets a flag, a value, the time
// scale or a motion. Later keys start from where earlier ones end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "presentation/field/field_object.h"

namespace senvaro {

enum timeline_kind_t : std::int32_t {
    kKeyFinish = 1,
    kKeyTimeScale = 2,
    kKeyUpdateFlag = 3,
    kKeyDrawFlag = 4,
    kKeyRemoveFlag = 5,
    kKeyValue = 6,
    kKeyPosition = 7,
    kKeyOffset = 8,
    kKeyScale = 9,
    kKeyPivot = 10,
    kKeyRotation = 11,
    kKeyColour = 12,
    kKeyMotion = 13,
    kKeySaveState = 14,
    kKeyRestoreState = 15,
};

struct key_motion_t {
    std::string name;
    bool loop = false;
};
struct key_value_t {
    std::int32_t index = 0;
    std::int32_t value = 0;
};

struct TimelineKey {
    std::int32_t kind = kKeyFinish;
    double start = 0.0;
    double duration = 0.0;
    // The easing of the progress; when absent, the script function of the name (none: linear).
    float (*ease)(double progress) = nullptr;
    std::string ease_function;
    // Tween targets (a NaN component stays as it is), the time scale, a flag, a value or a motion.
    std::variant<float4, double, bool, key_value_t, key_motion_t> payload;
};

// An object's transform and colour.
struct object_state_t {
    float3 position{0.0f, 0.0f, 0.0f};
    float3 offset{0.0f, 0.0f, 0.0f};
    float3 scale{1.0f, 1.0f, 1.0f};
    float3 pivot{0.0f, 0.0f, 0.0f};
    float3 rotation{0.0f, 0.0f, 0.0f};
    float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
};

struct ObjectTimeline {
    std::weak_ptr<CObject> object;
    double time = 0.0;
    object_state_t base;
    std::vector<TimelineKey> keys;
};

std::vector<ObjectTimeline>& ObjectTimelineList();
// Steps the object's timeline by dt; false when it has none.
bool RunObjectTimeline(const std::shared_ptr<CObject>& object, double dt);
ObjectTimeline* FindObjectTimeline(const CObject* object);
void RemoveObjectTimeline(const CObject* object);
// The named script function of one number; the argument itself when the name is empty, no
// script runs or the call fails, 0 when the result is not a number.
float CallScriptNumber(const char* function, double argument);

}  // namespace senvaro
