/*
 * Simulates strands of linked particles that are driven by some model parameters and write their
 * swing to others. Load fills flat input, output and particle tables from JSON, with each rig
 * owning a consecutive run of each table. Simulate gathers frame time and calls Step zero or more
 * times at a fixed rate, then blends the last two results into the model's values. Step works on
 * workingValues_, not on the model, so a rig can take the output of an earlier rig as its input
 * within the same step.
 */
#include "rig2d/framework/facet_physics.h"

#include <algorithm>
#include <cmath>

#include "rig2d/framework/facet_json_holder.h"
#include "rig2d/framework/facet_matrix.h"
#include "rig2d/framework/facet_model.h"

namespace Rig2D::Facet::Framework {

namespace {

// Divides the change in gravity direction between two steps: a turn of 30 degrees gives a rotation
// angle of 6 degrees for the strand.
constexpr float kAirResistance = 5.0f;
// In seconds. A backlog above this is dropped instead of being simulated.
constexpr float kLongestPending = 5.0f;

float DirectionAngle(fctVector2 a, fctVector2 b)
{
    // The qualified name selects the Vec2 version of the enclosing namespace, not this overload.
    return Framework::DirectionAngle(Vec2{a.x, a.y}, Vec2{b.x, b.y});
}

// A zero vector comes back unchanged, which avoids a division by zero.
fctVector2 Normalized(fctVector2 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? fctVector2{v.x / length, v.y / length} : v;
}

// Any other text gives kPhysicsUnknown, and Step and Simulate skip entries of that type.
std::int32_t TypeOf(Utils::Value& text)
{
    if (text.SameAs("X"))
        return kPhysicsX;
    if (text.SameAs("Y"))
        return kPhysicsY;
    return text.SameAs("Angle") ? kPhysicsAngle : kPhysicsUnknown;
}

PhysicsRange RangeOf(Utils::Value& range)
{
    return {range["Minimum"].AsFloat(), range["Maximum"].AsFloat(), range["Default"].AsFloat()};
}

// Maps a parameter onto the rig's range in two straight pieces that meet at the middle, so the
// middle of the parameter always gives the range's default. With a parameter of -30 to 30 and a
// range of -10 to 10 with default 2, 15 gives (10 - 2) / 30 * 15 + 2 = 6, and -15 gives -4.
float Normalize(float value, float parameterMinimum, float parameterMaximum, const PhysicsRange& range)
{
    const float hi = std::max(parameterMinimum, parameterMaximum);
    const float lo = std::min(parameterMinimum, parameterMaximum);
    value = std::clamp(value, lo, hi);
    const float middle = lo + std::fabs(hi - lo) / 2;
    const float d = value - middle;
    if (d > 0.0f)
        return hi - middle == 0.0f ? 0.0f
                                   : (std::max(range.minimum, range.maximum) - range.defaultValue) / (hi - middle) * d
                + range.defaultValue;
    if (d < 0.0f)
        return lo - middle == 0.0f ? 0.0f
                                   : (std::min(range.minimum, range.maximum) - range.defaultValue) / (lo - middle) * d
                + range.defaultValue;
    return range.defaultValue;
}

// Lays the strand out at rest along +y, each particle its own radius beyond the one before: radii
// of 3 and 2 after the first put them at y 3 and 5. The positions read from the file are replaced,
// except that of the first particle, which UpdateStrand sets. The starting gravity (0, 1) is what
// UpdateStrand computes for angle 0, so an untilted first step sees no turn.
void InitializeStrand(FacetPhysicsParticle* strand, std::int32_t count)
{
    if (count == 0)
        return;
    strand[0].restPosition = strand[0].previousPosition = {0.0f, 0.0f};
    strand[0].previousGravity = {0.0f, 1.0f};
    strand[0].velocity = strand[0].force = {0.0f, 0.0f};
    for (std::int32_t k = 1; k < count; ++k) {
        FacetPhysicsParticle& p = strand[k];
        p.restPosition = {strand[k - 1].restPosition.x, strand[k - 1].restPosition.y + p.radius};
        p.position = p.previousPosition = p.restPosition;
        p.previousGravity = {0.0f, 1.0f};
        p.velocity = p.force = {0.0f, 0.0f};
    }
}

// Moves the strand by one step. The first particle is pinned to the translation, and the rest are
// handled from there to the tip because each is placed relative to its predecessor's new position.
void UpdateStrand(FacetPhysicsParticle* s, std::int32_t count, fctVector2 translation, float angle, fctVector2 wind,
                  float threshold, float step)
{
    if (count == 0)
        return;
    s[0].position = translation;
    const float radians = angle / 180.0f * kPi;
    // Angle 0 points along +y and 90 degrees along +x.
    const fctVector2 gravity = Normalized({std::sin(radians), std::cos(radians)});
    for (std::int32_t k = 1; k < count; ++k) {
        FacetPhysicsParticle& p = s[k];
        p.force = {gravity.x * p.acceleration + wind.x, gravity.y * p.acceleration + wind.y};
        p.previousPosition = p.position;
        // Scales the delay to the step length: at 30 steps per second it is used as it stands, and
        // at 60 a delay of 0.8 becomes 0.4.
        const float delay = p.delay * step * 30.0f;
        fctVector2 dir{p.position.x - s[k - 1].position.x, p.position.y - s[k - 1].position.y};
        const float r = DirectionAngle(p.previousGravity, gravity) / kAirResistance;
        dir.x = std::cos(r) * dir.x - std::sin(r) * dir.y;
        dir.y = std::sin(r) * dir.x + std::cos(r) * dir.y;
        p.position = {s[k - 1].position.x + dir.x + p.velocity.x * delay + p.force.x * delay * delay,
                      s[k - 1].position.y + dir.y + p.velocity.y * delay + p.force.y * delay * delay};
        // The free movement above may stretch or shrink the link, so only its direction is kept
        // and the length is set back to the radius. With the predecessor at (0, 0), a radius of 10
        // turns (3, 4) into (6, 8).
        const fctVector2 pulled =
            Normalized({p.position.x - s[k - 1].position.x, p.position.y - s[k - 1].position.y});
        p.position = {s[k - 1].position.x + pulled.x * p.radius, s[k - 1].position.y + pulled.y * p.radius};
        // Snaps a tiny sideways offset to zero so that a nearly resting strand settles instead of
        // trembling around the centre line.
        if (std::fabs(p.position.x) < threshold)
            p.position.x = 0.0f;
        // A zero delay would divide by zero, so the particle then keeps its earlier velocity.
        if (delay != 0.0f) {
            // Derived from the corrected position, so the length constraint also affects the
            // speed. Mobility is the share carried into the next step; 0 removes it all.
            p.velocity = {(p.position.x - p.previousPosition.x) / delay * p.mobility,
                          (p.position.y - p.previousPosition.y) / delay * p.mobility};
        }
        p.force = {0.0f, 0.0f};
        p.previousGravity = gravity;
    }
}

// Turns a raw strand value into a parameter value: scale, clamp to the parameter's limits, then
// mix with the present value by weight. With a present value of 5, a scaled value of 10 and weight
// 40, the result is 5 * 0.6 + 10 * 0.4 = 7; a weight of 100 or more replaces the value outright.
// Values beyond a limit are recorded unclamped in lowestSeen or highestSeen.
float ApplyOutput(FacetPhysicsOutput& output, float x, float parameter, float minimum, float maximum)
{
    const float scale = output.type == kPhysicsX ? output.moveScale.x
        : output.type == kPhysicsY             ? output.moveScale.y
                                               : output.turnScale;
    float y = x * scale;
    if (y < minimum) {
        output.lowestSeen = std::min(output.lowestSeen, y);
        y = minimum;
    } else if (y > maximum) {
        output.highestSeen = std::max(output.highestSeen, y);
        y = maximum;
    }
    const float w = output.weight / 100.0f;
    return w >= 1.0f ? y : parameter * (1.0f - w) + y * w;
}

}  // namespace

FacetPhysics* FacetPhysics::FromJson(const std::uint8_t* bytes, std::size_t size)
{
    auto* physics = FrameworkNew<FacetPhysics>();
    if (!physics->Load(bytes, size)) {
        Destroy(physics);
        return nullptr;
    }
    physics->description_->gravity.y = 0.0f;
    return physics;
}

void FacetPhysics::Destroy(FacetPhysics* physics)
{
    FrameworkDelete(physics);
}

// Owns the description. Load allocates it before parsing, so it also exists when FromJson destroys
// an object whose load failed.
FacetPhysics::~FacetPhysics()
{
    FrameworkDelete(description_);
}

bool FacetPhysics::Load(const std::uint8_t* bytes, std::size_t size)
{
    description_ = FrameworkNew<PhysicsDescription>();
    FacetJsonHolder holder(bytes, size);
    parsedOk_ = holder.Document() != nullptr;
    if (!parsedOk_)
        return false;
    Utils::Value& root = holder.Root();
    Utils::Value& meta = root["Meta"];
    PhysicsDescription& d = *description_;
    Utils::Value& forces = meta["EffectiveForces"];
    d.gravity = {forces["Gravity"]["X"].AsFloat(), forces["Gravity"]["Y"].AsFloat()};
    d.wind = {forces["Wind"]["X"].AsFloat(), forces["Wind"]["Y"].AsFloat()};
    d.fps = meta["Fps"].AsFloat();
    // Written as a negated range test so that NaN is refused too. An Fps of 0 passes and makes
    // Simulate step by the frame time.
    if (!(d.fps >= 0.0f && d.fps <= kMaxFps)) {
        FrameworkLog(kLogError, "[FCT][E]Physics Fps %g is outside 0 to %g.\n", static_cast<double>(d.fps),
                     static_cast<double>(kMaxFps));
        return false;
    }
    const std::int32_t settings = meta["PhysicsSettingCount"].AsInt();
    const std::int32_t inputs = meta["TotalInputCount"].AsInt();
    const std::int32_t outputs = meta["TotalOutputCount"].AsInt();
    const std::int32_t particles = meta["VertexCount"].AsInt();
    // The counts come from the file and decide how much is allocated. An entry takes at least one
    // byte of text, so a count above the file size cannot be honest; the sign is tested first
    // because the cast would make a negative count huge.
    const auto fits = [size](std::int32_t count) { return count >= 0 && static_cast<std::size_t>(count) <= size; };
    if (!fits(settings) || !fits(inputs) || !fits(outputs) || !fits(particles)) {
        FrameworkLog(kLogError, "[FCT][E]Physics counts in Meta are out of range.\n");
        return false;
    }
    d.settingCount = settings;
    d.settings.Resize(settings);
    d.inputs.Resize(inputs);
    d.outputs.Resize(outputs);
    d.particles.Resize(particles);
    // Running starts of the current rig's slices in the shared tables, moved on at the end of each
    // pass.
    std::int32_t inputBase = 0, outputBase = 0, particleBase = 0;
    Utils::Value& list = root["PhysicsSettings"];
    for (std::int32_t i = 0; i < settings; ++i) {
        Utils::Value& source = list[i];
        FacetPhysicsSubRig& rig = d.settings[i];
        rig.positionRange = RangeOf(source["Normalization"]["Position"]);
        rig.angleRange = RangeOf(source["Normalization"]["Angle"]);
        Utils::Value& in = source["Input"];
        Utils::Value& out = source["Output"];
        Utils::Value& vertices = source["Vertices"];
        rig.inputTotal = in.HoldsList() ? in.ElementCount() : 0;
        rig.outputTotal = out.HoldsList() ? out.ElementCount() : 0;
        rig.particleTotal = vertices.HoldsList() ? vertices.ElementCount() : 0;
        rig.firstInput = inputBase;
        rig.firstOutput = outputBase;
        rig.firstParticle = particleBase;
        // Has to come before the loops below, which write without further checks. With 4 inputs
        // declared, a first rig using 3 and a second using 2 reach 5, and the load fails.
        if (inputBase + rig.inputTotal > inputs || outputBase + rig.outputTotal > outputs
            || particleBase + rig.particleTotal > particles) {
            FrameworkLog(kLogError, "[FCT][E]Physics setting %d does not fit the declared tables.\n", i);
            return false;
        }
        for (std::int32_t j = 0; j < rig.inputTotal; ++j) {
            FacetPhysicsInput& input = d.inputs[inputBase + j];
            input.source = InternName(in[j]["Source"]["Id"].CharData());
            input.weight = in[j]["Weight"].AsFloat();
            input.type = TypeOf(in[j]["Type"]);
            input.reflect = in[j]["Reflect"].AsBool();
        }
        for (std::int32_t j = 0; j < rig.outputTotal; ++j) {
            FacetPhysicsOutput& output = d.outputs[outputBase + j];
            output.destination = InternName(out[j]["Destination"]["Id"].CharData());
            output.vertexIndex = out[j]["VertexIndex"].AsInt();
            output.turnScale = out[j]["Scale"].AsFloat();
            output.weight = out[j]["Weight"].AsFloat();
            output.type = TypeOf(out[j]["Type"]);
            output.reflect = out[j]["Reflect"].AsBool();
        }
        for (std::int32_t k = 0; k < rig.particleTotal; ++k) {
            Utils::Value& vertex = vertices[k];
            FacetPhysicsParticle& particle = d.particles[particleBase + k];
            particle.position = {vertex["Position"]["X"].AsFloat(), vertex["Position"]["Y"].AsFloat()};
            particle.mobility = vertex["Mobility"].AsFloat();
            particle.delay = vertex["Delay"].AsFloat();
            particle.acceleration = vertex["Acceleration"].AsFloat();
            particle.radius = vertex["Radius"].AsFloat();
        }
        inputBase += rig.inputTotal;
        outputBase += rig.outputTotal;
        particleBase += rig.particleTotal;
        // One zeroed entry per rig with one value per output, so both histories can be indexed by
        // rig and output, and blending works before any step has run.
        PhysicsOutput zeros;
        zeros.values.Resize(rig.outputTotal, 0.0f);
        latestOutputs_.PushBack(zeros);
        priorOutputs_.PushBack(zeros);
    }
    for (const FacetPhysicsSubRig& rig : d.settings) {
        if (rig.particleTotal > 0)
            InitializeStrand(&d.particles[rig.firstParticle], rig.particleTotal);
    }
    return true;
}

// Advances every rig by one step, in table order. Simulate must have set model_ and sized
// workingValues_ first. For each rig it sums the weighted inputs into a translation and an angle,
// moves the strand, and measures the links for the outputs.
void FacetPhysics::Step(const float* minimums, const float* maximums, std::int32_t parameterCount, float step)
{
    PhysicsDescription& d = *description_;
    for (std::int32_t i = 0; i < d.settingCount; ++i) {
        FacetPhysicsSubRig& rig = d.settings[i];
        fctVector2 translation{0.0f, 0.0f};
        float angle = 0.0f;
        for (std::int32_t j = 0; j < rig.inputTotal; ++j) {
            FacetPhysicsInput& input = d.inputs[rig.firstInput + j];
            // A slot of -1 means not looked up yet; the result is kept so that later steps skip
            // the search by id.
            if (input.sourceSlot == -1)
                input.sourceSlot = model_->ParameterSlot(input.source);
            // Ids the model lacks have no values here; entries without a known type have no rule.
            if (input.sourceSlot >= parameterCount || input.type == kPhysicsUnknown)
                continue;
            const std::int32_t s = input.sourceSlot;
            const PhysicsRange& range = input.type == kPhysicsAngle ? rig.angleRange : rig.positionRange;
            const float r = Normalize(workingValues_[s], minimums[s], maximums[s], range);
            // The sign is flipped unless reflect is set: a normalized 5 with weight 60 contributes
            // -3, or 3 when reflected.
            const float contribution = (input.reflect ? r : -r) * input.weight / 100.0f;
            if (input.type == kPhysicsX)
                translation.x += contribution;
            else if (input.type == kPhysicsY)
                translation.y += contribution;
            else
                angle += contribution;
        }
        const float r = -angle / 180.0f * kPi;
        translation.x = translation.x * std::cos(r) - translation.y * std::sin(r);
        translation.y = translation.x * std::sin(r) + translation.y * std::cos(r);
        // A rig without particles gets a null strand. That is never dereferenced, as UpdateStrand
        // returns on a count of 0 and the vertex index test below rejects every output.
        FacetPhysicsParticle* strand = rig.particleTotal > 0 ? &d.particles[rig.firstParticle] : nullptr;
        UpdateStrand(strand, rig.particleTotal, translation, angle, windOption_, rig.positionRange.maximum * 0.001f, step);
        for (std::int32_t j = 0; j < rig.outputTotal; ++j) {
            FacetPhysicsOutput& output = d.outputs[rig.firstOutput + j];
            if (output.destinationSlot == -1)
                output.destinationSlot = model_->ParameterSlot(output.destination);
            // An output measures the link between a particle and its predecessor, so index 0 has
            // nothing to measure.
            if (output.vertexIndex < 1 || output.vertexIndex >= rig.particleTotal || output.type == kPhysicsUnknown
                || output.destinationSlot >= parameterCount)
                continue;
            const fctVector2 a = strand[output.vertexIndex].position;
            const fctVector2 b = strand[output.vertexIndex - 1].position;
            const fctVector2 t{a.x - b.x, a.y - b.y};
            float value;
            if (output.type == kPhysicsX) {
                value = t.x;
            } else if (output.type == kPhysicsY) {
                value = t.y;
            } else {
                // The angle is measured against the previous link. The first link has none, so the
                // reversed gravity option serves as its reference.
                const fctVector2 g = output.vertexIndex >= 2
                    ? fctVector2{b.x - strand[output.vertexIndex - 2].position.x,
                                 b.y - strand[output.vertexIndex - 2].position.y}
                    : fctVector2{-gravityOption_.x, -gravityOption_.y};
                value = DirectionAngle(g, t);
            }
            if (output.reflect)
                value = -value;
            // Stored with the reflection applied but before scaling and clamping, because Simulate
            // blends these raw values and calls ApplyOutput on the mix.
            latestOutputs_[i].values[j] = value;
            const std::int32_t slot = output.destinationSlot;
            workingValues_[slot] = ApplyOutput(output, value, workingValues_[slot], minimums[slot], maximums[slot]);
        }
    }
}

// Runs as many fixed steps as the gathered time allows and carries the remainder over to the next
// call, so the motion depends little on the frame rate. A zero or negative time leaves the model
// untouched.
void FacetPhysics::Simulate(FacetModel* model, float deltaSeconds)
{
    if (deltaSeconds <= 0.0f)
        return;
    model_ = model;
    pendingTime_ += deltaSeconds;
    if (pendingTime_ > kLongestPending)
        pendingTime_ = 0.0f;
    fctModel* core = model->CoreModel();
    float* values = fctGetParameterValues(core);
    const float* minimums = fctGetParameterMinimumValues(core);
    const float* maximums = fctGetParameterMaximumValues(core);
    const std::int32_t count = fctGetParameterCount(core);
    if (workingValues_.Count() < count)
        workingValues_.Resize(count, 0.0f);
    // Seeds the inputs with the model's current values; otherwise the first steps would sweep
    // every parameter up from 0.
    if (inputValues_.Count() < count) {
        inputValues_.Resize(count, 0.0f);
        for (std::int32_t j = 0; j < count; ++j)
            inputValues_[j] = values[j];
    }
    const float step = description_->fps > 0.0f ? 1.0f / description_->fps : deltaSeconds;
    for (std::int32_t steps = 0; pendingTime_ >= step; ++steps) {
        // Caps the work of one slow frame. The remainder is cut to less than one step, which also
        // keeps the blend factor below under 1.
        if (steps == kMaxStepsPerUpdate) {
            pendingTime_ = std::fmod(pendingTime_, step);
            break;
        }
        // Must happen before Step overwrites the latest outputs, since the final blend needs both
        // results.
        for (std::int32_t i = 0; i < latestOutputs_.Count(); ++i)
            priorOutputs_[i].values = latestOutputs_[i].values;
        // The share of the remaining time this step covers, which moves the inputs evenly towards
        // the frame's values. With 0.05 s pending and steps of 0.02 s, an input going from 0 to 10
        // reaches 4 at w = 0.4 and then 8 at w = 0.667.
        const float w = step / pendingTime_;
        for (std::int32_t j = 0; j < count; ++j) {
            workingValues_[j] = inputValues_[j] * (1.0f - w) + values[j] * w;
            // Saved before Step writes rig outputs into workingValues_, so the input history stays
            // free of physics results.
            inputValues_[j] = workingValues_[j];
        }
        Step(minimums, maximums, count, step);
        ++stepsRun_;
        pendingTime_ -= step;
    }
    // Position between the last two steps: 0.01 s left over from steps of 0.02 s gives an even
    // mix. The model therefore trails the newest step slightly but moves smoothly in frames where
    // no step runs.
    const float a = pendingTime_ / step;
    PhysicsDescription& d = *description_;
    for (std::int32_t i = 0; i < d.settingCount; ++i) {
        const FacetPhysicsSubRig& rig = d.settings[i];
        for (std::int32_t j = 0; j < rig.outputTotal; ++j) {
            FacetPhysicsOutput& output = d.outputs[rig.firstOutput + j];
            const std::int32_t slot = output.destinationSlot;
            // The slot is still -1 when no step has run yet, as Step is what looks it up.
            if (slot < 0 || slot >= count || output.type == kPhysicsUnknown)
                continue;
            const float mixed = priorOutputs_[i].values[j] * (1.0f - a) + latestOutputs_[i].values[j] * a;
            values[slot] = ApplyOutput(output, mixed, values[slot], minimums[slot], maximums[slot]);
        }
    }
}

}  // namespace Rig2D::Facet::Framework
