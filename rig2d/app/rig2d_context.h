// The process-wide frame of the Rig2D layer: the allocator and start-up settings handed to the
// framework, the clock that advances the characters, and the layer's trace writers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "rig2d/app/app_texture_manager.h"
#include "rig2d/app/rig2d_view.h"
#include "rig2d/framework/facet_framework.h"

namespace Rig2D::Facet::App {

// Blocks from the process heap; aligned blocks through aligned allocation, so that nothing of a
// 64-bit address is cut.
class AppAllocator : public Framework::IFacetAllocator {
public:
    void* AllocBlock(std::size_t size) override;
    void FreeBlock(void* block) override;
    void* AllocAlignedBlock(std::size_t size, std::size_t alignment) override;
    void FreeAlignedBlock(void* block) override;
};

class Rig2DContext {
public:
    // Created on first use, never moved; null after Destroy until the next Instance.
    static Rig2DContext* Instance();
    static Rig2DContext* Existing();
    static void Destroy();

    AppAllocator allocator;
    Framework::StartUpSettings settings;
    std::unique_ptr<AppTextureManager> textures = std::make_unique<AppTextureManager>();
    std::unique_ptr<Rig2DView> view = std::make_unique<Rig2DView>();

private:
    Rig2DContext() = default;
};

// Scaled time gathered until at least 2 ms have passed, then handed out as one frame step.
class Rig2DClock {
public:
    static constexpr double kShortestStep = 0.002;

    // Adds the frame delta times the scale; true with the step when the characters advance.
    bool Advance(double delta, double& step);
    void Reset();

    double accumulated = 0.0;
    double scale = 1.0;
};

// The one generator of blinking and random motions: uniform in 0..32767.
std::int32_t Rig2DRandom();
// Restarts the generator from a seed, so that tests replay the same draws.
void SeedRig2DRandom(std::uint32_t seed);

// Lines for the debug log when it is on: cut at 65,531 characters, ended by "\r\n".
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TraceLineWide(const char16_t* format, ...);
// The framework's log sink: while a ReadingFile lives, each line starts with the file's name.
void FrameworkLogLine(const char* text);

// Names a character's file on the framework's and the Core's lines while it is read, so that a
// refusal names its file. Scopes nest; the innermost name is used.
class ReadingFile {
public:
    explicit ReadingFile(const char* name);
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

private:
    const char* previous_;
};

}  // namespace Rig2D::Facet::App
