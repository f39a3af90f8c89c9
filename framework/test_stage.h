// The test stage: a core run by an immediate process body named "TestStage", started before the
// processes update in the first frame after the start script's prologue returned, when the
// test-only switch ROTHMEL_TEST_STAGE asks for it. Its 3D layer has the default perspective and an empty field with a ring of round shadows, around
// which the camera glides slowly; the core's debug overlay lists frame time, substeps and live
// nodes. It is where content that no scene places yet is shown, for the end-to-end tests.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/process_body.h"

namespace rothmel::test_stage {

inline constexpr const char* kSwitch = "ROTHMEL_TEST_STAGE";
inline constexpr std::size_t kRingShadows = 12;
inline constexpr float kRingRadius = 150.0f;
inline constexpr double kGlideRadiansPerSecond = 0.25;

// ring: the ring alone (value "1"); models: the ring and the model show (value "models"); added:
// content a library above the framework adds (below).
enum class content_t { ring, models, added };

// Content that a library above the framework adds to the stage for switch values it recognises
// ("floor:1:7"): the stage's empty field without the ring, decorated by the library once the
// stage's core exists.
struct stage_content_t {
    std::function<bool(std::string_view value)> recognises;
    std::function<void(std::string_view value, core::core_t& core)> decorate;
    // The empty field also draws the registered field models (those that effects load).
    bool drawsFieldModels = false;
    // The camera keeps the yaw the content gives it instead of circling (content that steers the
    // camera itself, so that its pictures compare).
    bool keepsCameraStill = false;
    // The empty field's ground is drawn; content whose scenes cover the whole screen leaves it
    // out, as it would be drawn under every scene and hidden by it.
    bool drawsGround = true;
};
// Added at start-up, before the first frame.
void AddStageContent(stage_content_t content);

// The content a switch value names, or none (an unknown value).
std::optional<content_t> ParseStageValue(std::string_view value);

// Tells, once, the frame at which the start script is back alone on the script stack after it
// called its prologue.
class prologue_watch_t {
public:
    bool finished();

private:
    bool deeper_ = false;
    bool told_ = false;
};

// Run before the processes update each frame: starts the stage for the switch's value once the
// start script is back from its prologue. The wait is logged once when it begins, so a start script
// that never calls a prologue cannot leave the stage away without a word; an unknown value is
// logged and ignored at once.
class stage_starter_t {
public:
    void before_update(const char* value);

private:
    enum class phase_t { unseen, waiting, over };
    phase_t phase_ = phase_t::unseen;
    prologue_watch_t watch_;
};

process::immediate::process_t<core::core_t>& TestStageProcess();

// Starts the stage's body for the switch's value: nothing without a value; an unknown value is
// logged once and ignored. True when the body was made.
bool StartTestStage(const char* value);

}  // namespace rothmel::test_stage
