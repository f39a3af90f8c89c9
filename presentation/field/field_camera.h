// The field camera object: an orbit camera (look-at point, yaw, pitch, distance) kept in the
// object's own transform fields and handed each update, as the target to move toward, to the
// camera of the scene's field setting. Its look-at point is the pivot, pitch and yaw the X and Y rotation,
// the distance the Z scale, the follow rates (position, yaw, pitch, distance) the colour, and the
// key of the object it follows value 0.
#pragma once
#include <memory>

#include "presentation/field/field_object.h"

namespace senvaro {

class CCameraObj final : public CObject {
public:
    explicit CCameraObj(const SObjectInfo& info) : CObject(info) {}

    using CObject::SetPosition;
    void SetPosition(const float3& eye) override { SetEye(eye); }
    float3 GetPosition() const override { return GetEye(); }
    void Update(double dt) override;
    void SaveState() override;
    void RestoreState() override;
    const char* ClassName() const override { return "CCameraObj"; }

    // Places the camera so that it looks from the eye at its look-at point; an eye on the
    // look-at point only makes the distance 0 and keeps the angles.
    void SetEye(const float3& eye);
    float3 GetEye() const;
    void SetLookAt(const float3& point) { SetPivot(point); }
    const float3& GetLookAt() const { return GetPivot(); }
    void SetDistance(float distance) { SetScale(float3{scale[0], scale[1], distance}); }
    float GetDistance() const { return scale[2]; }
    void SetFollowRates(const float4& rates) { SetColor(rates); }
    const float4& GetFollowRates() const { return GetColor(); }
    void SetTargetKey(std::int32_t key) { SetValue(0, key); }
    std::int32_t GetTargetKey() const { return values.empty() ? 0 : values[0]; }
    void SetTargetOffset(const float3& value) { target_offset_ = value; }
    const float3& GetTargetOffset() const { return target_offset_; }
    // Takes the field camera's look-at point, angles, distance and rates as its own.
    void PullFieldCamera();

private:
    struct saved_t {
        float3 look_at{0.0f, 0.0f, 0.0f};
        float yaw = 0.0f;
        float pitch = 0.0f;
        float distance = 0.0f;
        float rates[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    };

    saved_t saved_;
    float3 target_offset_{0.0f, 0.0f, 0.0f};
};

// A camera object, appended to the object list; not loaded.
std::shared_ptr<CCameraObj> CreateCameraObject();

}  // namespace senvaro
