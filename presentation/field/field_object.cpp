/*
 * Holds the base behaviour of field objects, the one list they live in, the pointer to the scene's
 * field setting, and angle and colour helpers. The base motion and drawing methods do nothing, so
 * a derived class overrides what it needs. List and setting pointer are function-local statics
 * returned by reference, so callers change the shared value itself.
 */
#include "presentation/field/field_object.h"

#include <cmath>
#include <numbers>

#include "base/debug_log.h"
#include "base/string_cast.h"
#include "presentation/field/field_timeline.h"

namespace senvaro {

void InitObjectInfo(SObjectInfo& info, std::int32_t kind)
{
    info = SObjectInfo{};
    info.kind = kind;
}

bool CObject::Load(const char16_t*)
{
    DebugPrintf("%s Loading.", ClassName());
    return true;
}

float3 CObject::GetBodySize() const
{
    return {info.base_scale * info.radius_factor, info.base_scale * info.height + info.height_offset, 0.0f};
}

void CObject::SetYaw(float yaw) { SetRotation(yaw, rotation[0], rotation[2]); }

void CObject::SetDirection(std::int32_t direction)
{
    // The remainder keeps its sign in C++, so -1 gives -1 + 8 = 7, a yaw of 315 degrees.
    const std::int32_t wrapped = ((direction % 8) + 8) % 8;
    SetYaw(static_cast<float>(wrapped) * std::numbers::pi_v<float> / 4.0f);
}

std::int32_t CObject::GetDirection() const { return AngleToDirection(GetYaw()); }

void CObject::SetMotion(const char*, bool, double) {}

double CObject::GetMotionLength(const char*) const { return 0.0; }

bool CObject::HasMotion(const char*) const { return false; }

void CObject::Update(double dt)
{
    const double scaled = time_scale * dt;
    if ((flags & kObjectUpdated) != 0 && scaled > 0.0)
        RunObjectTimeline(shared_from_this(), scaled);
}

void CObject::Draw(std::int32_t, std::int32_t) {}

void CObject::SetValue(std::int32_t index, std::int32_t value)
{
    if (index < 0)
        return;
    // Growth fills the gap with zeros: index 3 on an empty vector gives {0, 0, 0, value}.
    if (values.size() <= static_cast<std::size_t>(index))
        values.resize(static_cast<std::size_t>(index) + 1, 0);
    values[static_cast<std::size_t>(index)] = value;
}

object_list_t& FieldObjectList()
{
    static object_list_t list;
    return list;
}

// The first match in list order wins; keys start at 0, so a search for 0 can match an object never
// given one.
std::shared_ptr<CObject> FindObjectByKey(std::int32_t key)
{
    for (const auto& object : FieldObjectList())
        if (object && object->key == key)
            return object;
    return nullptr;
}

std::shared_ptr<CObject> FindObjectShared(const CObject* object)
{
    for (const auto& held : FieldObjectList())
        if (held.get() == object)
            return held;
    return nullptr;
}

SFieldSetting*& ObjectFieldSetting()
{
    static SFieldSetting* setting = nullptr;
    return setting;
}

std::uint32_t ColourByte(float channel)
{
    if (channel >= 1.0f)
        return 255;
    if (!(channel > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(std::trunc(channel * 255.0f + 0.5f));
}

float WrapAngle(float value, float period)
{
    // -400 with period 360 gains (1 + 1) * 360 and becomes 320; -360 becomes 360, which fmod folds
    // to 0.
    if (value < 0.0f)
        value += (1.0f - std::trunc(value / period)) * period;
    return std::fmod(value, period);
}

std::int32_t AngleToDirection(float radians)
{
    const float degrees = WrapAngle(radians * 57.295776f, 360.0f);
    // Half a step is added to round: 350 degrees gives 372.5 / 45, cut to 8, and the modulo brings
    // it to 0.
    return static_cast<std::int32_t>((degrees + 22.5f) / 45.0f) % 8;
}

}  // namespace senvaro
