// Pendulum physics: sub-rigs read parameters as a translation and an angle, swing a strand of
// particles at a fixed rate and write the strand back to parameters, interpolated between steps.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/core/facet_core.h"
#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_id.h"

namespace Rig2D::Facet::Framework {

class FacetModel;

struct PhysicsRange {
    float minimum = 0.0f, maximum = 0.0f, defaultValue = 0.0f;
};

struct FacetPhysicsSubRig {
    std::int32_t inputTotal = 0, outputTotal = 0, particleTotal = 0;
    std::int32_t firstInput = 0, firstOutput = 0, firstParticle = 0;
    PhysicsRange positionRange, angleRange;
};

enum PhysicsType : std::int32_t { kPhysicsX = 0, kPhysicsY = 1, kPhysicsAngle = 2, kPhysicsUnknown = -1 };

struct FacetPhysicsInput {
    FacetId* source = nullptr;
    std::int32_t sourceSlot = -1;
    float weight = 0.0f;
    std::int32_t type = kPhysicsUnknown;
    bool reflect = false;
};

struct FacetPhysicsOutput {
    FacetId* destination = nullptr;
    std::int32_t destinationSlot = -1;
    std::int32_t vertexIndex = 0;
    fctVector2 moveScale{1.0f, 1.0f};  // the file gives none: X and Y outputs move one to one
    float turnScale = 0.0f;
    float weight = 0.0f;
    std::int32_t type = kPhysicsUnknown;
    bool reflect = false;
    float lowestSeen = 0.0f, highestSeen = 0.0f;
};

struct FacetPhysicsParticle {
    fctVector2 restPosition{}, position{}, previousPosition{}, previousGravity{}, force{}, velocity{};
    float mobility = 0.0f, delay = 0.0f, acceleration = 0.0f, radius = 0.0f;
};

struct PhysicsDescription {
    std::int32_t settingCount = 0;
    fctVector<FacetPhysicsSubRig> settings;
    fctVector<FacetPhysicsInput> inputs;
    fctVector<FacetPhysicsOutput> outputs;
    fctVector<FacetPhysicsParticle> particles;
    fctVector2 gravity{}, wind{};
    float fps = 0.0f;
};

class FacetPhysics {
public:
    struct PhysicsOutput {
        fctVector<float> values;
    };

    // Rates above this are refused as malformed.
    static constexpr float kMaxFps = 1000.0f;
    // Steps one Simulate runs at most; time beyond them is dropped, as after a long pause.
    static constexpr std::int32_t kMaxStepsPerUpdate = 100;

    // Physics from rigphysics.json bytes, or null (logged) when the text does not parse, its
    // rate is not a number from 0 to kMaxFps, or its settings do not fit the tables its Meta
    // declares.
    static FacetPhysics* FromJson(const std::uint8_t* bytes, std::size_t size);
    static void Destroy(FacetPhysics* physics);

    FacetPhysics() = default;
    FacetPhysics(const FacetPhysics&) = delete;
    FacetPhysics& operator=(const FacetPhysics&) = delete;
    virtual ~FacetPhysics();

    void Simulate(FacetModel* model, float deltaSeconds);
    void SetGravity(fctVector2 gravity) { gravityOption_ = gravity; }
    void SetWind(fctVector2 wind) { windOption_ = wind; }
    const PhysicsDescription& Description() const { return *description_; }
    std::int32_t StepsRun() const { return stepsRun_; }

private:
    bool Load(const std::uint8_t* bytes, std::size_t size);
    void Step(const float* minimums, const float* maximums, std::int32_t parameterCount, float step);

    PhysicsDescription* description_ = nullptr;
    fctVector2 gravityOption_{0.0f, -1.0f};
    fctVector2 windOption_{0.0f, 0.0f};
    fctVector<PhysicsOutput> latestOutputs_;
    fctVector<PhysicsOutput> priorOutputs_;
    float pendingTime_ = 0.0f;
    fctVector<float> workingValues_;
    fctVector<float> inputValues_;
    bool parsedOk_ = false;
    FacetModel* model_ = nullptr;
    std::int32_t stepsRun_ = 0;
};

}  // namespace Rig2D::Facet::Framework
