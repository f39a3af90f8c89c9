// Field objects: the immediate-mode scene objects of the effect test scene (a stage, characters
// and a camera). Each is made from a description record, kept by one global list of shared
// pointers, updated and drawn by the scene that made it, and animated by keyed timelines.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SFieldSetting;

namespace senvaro {

using float3 = std::array<float, 3>;
using float4 = std::array<float, 4>;

enum object_kind_t : std::int32_t {
    kPlainObject = 0,
    kSpriteObject = 2,
    kModelObject = 3,
    kFieldObject = 5,
    kCameraObject = 6,
};

struct SObjectInfo {
    std::int32_t user0 = 0;
    std::int32_t user1 = 0;
    std::int32_t kind = kPlainObject;
    std::u16string name;
    std::int32_t direction_mode = 0;
    float base_scale = 1.0f;
    float radius_factor = 0.0f;
    float shadow_height = 0.0f;
    float height_offset = 0.0f;  // added to the drawn height of sprites and models
    float height = 0.0f;
};

// The defaults for an object of the kind.
void InitObjectInfo(SObjectInfo& info, std::int32_t kind);

// Flag bits of an object.
inline constexpr std::uint32_t kObjectUpdated = 1u;
inline constexpr std::uint32_t kObjectDrawn = 2u;
inline constexpr std::uint32_t kObjectRemoved = 4u;

class CObject : public std::enable_shared_from_this<CObject> {
public:
    explicit CObject(const SObjectInfo& info) : info(info) {}
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual void Unload() {}
    virtual bool Load(const char16_t* name);
    // (base scale x radius factor, base scale x height + height offset, 0).
    virtual float3 GetBodySize() const;
    virtual void SetPosition(const float3& value) { position = value; }
    virtual void SetOffset(const float3& value) { offset = value; }
    virtual void SetScale(const float3& value) { scale = value; }
    virtual void SetPivot(const float3& value) { pivot = value; }
    // Stored as (pitch about X, yaw about Y, roll about Z).
    virtual void SetRotation(const float3& value) { rotation = value; }
    virtual void SetColor(const float4& value) { colour = value; }
    void SetPosition(float x, float y, float z) { SetPosition(float3{x, y, z}); }
    void SetOffset(float x, float y, float z) { SetOffset(float3{x, y, z}); }
    void SetScale(float x, float y, float z) { SetScale(float3{x, y, z}); }
    void SetPivot(float x, float y, float z) { SetPivot(float3{x, y, z}); }
    void SetRotation(float yaw, float pitch, float roll) { SetRotation(float3{pitch, yaw, roll}); }
    void SetColor(float r, float g, float b, float a) { SetColor(float4{r, g, b, a}); }
    // The camera answers its eye.
    virtual float3 GetPosition() const { return position; }
    const float3& GetOffset() const { return offset; }
    const float3& GetScale() const { return scale; }
    const float3& GetPivot() const { return pivot; }
    const float3& GetRotation() const { return rotation; }
    const float4& GetColor() const { return colour; }

    virtual void SetYaw(float yaw);
    // One of the eight directions, 0 facing yaw 0 and each next a quarter turn further by
    // halves; taken modulo 8, negative ones too.
    virtual void SetDirection(std::int32_t direction);
    virtual float GetYaw() const { return rotation[1]; }
    virtual std::int32_t GetDirection() const;

    virtual void ClearMotion() {}
    virtual void SetMotion(const char* name, bool loop, double start);
    virtual double GetMotionLength(const char* name) const;
    virtual bool HasMotion(const char* name) const;
    virtual void SetTimeScale(double value) { time_scale = value; }
    virtual double GetTimeScale() const { return time_scale; }
    // Runs the object's timeline while it is updated and its scaled time moves on.
    virtual void Update(double dt);
    virtual void Draw(std::int32_t subpass, std::int32_t layer);
    virtual void SaveState() {}
    virtual void RestoreState() {}

    void SetValue(std::int32_t index, std::int32_t value);
    // The class name "Loading." is logged with.
    virtual const char* ClassName() const { return "CObject"; }

    SObjectInfo info;
    std::int32_t key = 0;
    std::vector<std::int32_t> values;
    std::uint32_t flags = kObjectUpdated | kObjectDrawn;
    float3 position{0.0f, 0.0f, 0.0f};
    float3 offset{0.0f, 0.0f, 0.0f};
    float3 scale{1.0f, 1.0f, 1.0f};
    float3 pivot{0.0f, 0.0f, 0.0f};
    float3 rotation{0.0f, 0.0f, 0.0f};
    float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    double time_scale = 1.0;
};

using object_list_t = std::vector<std::shared_ptr<CObject>>;
// The objects of the running scene, in the order they are updated and drawn.
object_list_t& FieldObjectList();
std::shared_ptr<CObject> FindObjectByKey(std::int32_t key);
std::shared_ptr<CObject> FindObjectShared(const CObject* object);

// The field setting of the running scene: its camera is the one the objects face and the camera
// object moves (none: the objects face yaw 0 and the camera object moves nothing).
SFieldSetting*& ObjectFieldSetting();

// A colour channel of 0..1 as a byte: 255 from 1 up, 0 from 0 down, else rounded.
std::uint32_t ColourByte(float channel);

// 0..7: the nearest of the eight directions.
std::int32_t AngleToDirection(float radians);
// The value in [0, period).
float WrapAngle(float value, float period);

}  // namespace senvaro
