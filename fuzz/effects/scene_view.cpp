// The scene view driven by untrusted values: the bytes are read as calls of the scene functions
// with any numbers (NaN, infinities, huge and negative ones included), then the view runs ten
// seconds of frames on the recording device. The particles stay within their bound and no
// drawn vertex holds a number that is not finite.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "effects/framework/effect_task.h"
#include "effects/framework/scene_particles.h"
#include "graphics/device/d3d_application.h"
#include "platform/gfx/gfx_log.h"
#include "platform/gfx/recording_backend.h"
#include "recording_device.h"

namespace {

// Cursor over the input bytes, which it does not own, so they must outlive it. Reads past the end
// give 0 without moving on, so a call cut short still gets all its arguments.
class reader_t {
public:
    reader_t(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    float number()
    {
        std::uint32_t bits = 0;
        // Lowest byte first: 00 00 80 3F gives 0x3F800000, which is 1.0f.
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// One byte picks the call, and its arguments follow in the input. Remainder 7 lands in the default
// branch.
void Call(reader_t& in)
{
    switch (in.byte() % 8) {
    case 0: {
        // Shifts the byte's range to -2..253, so negative kinds are tried too.
        const auto kind = static_cast<std::int32_t>(in.byte()) - 2;
        // Read into locals because declarators run left to right, while the order of function
        // arguments is unspecified; the same input must always give the same call.
        const float speed = in.number(), size = in.number(), density = in.number();
        SetSceneInfo(kind, speed, size, density, in.byte() % 2 == 0 ? "*" : nullptr);
        break;
    }
    case 1: {
        const float width = in.number(), start = in.number(), end = in.number();
        SetSceneArea(width, start, end);
        break;
    }
    case 2: {
        const float seconds = in.number(), yaw = in.number(), pitch = in.number(), roll = in.number();
        SetSceneCamera(seconds, yaw, pitch, roll);
        break;
    }
    case 3: SetSceneFov(in.number()); break;
    case 4: SceneExec(in.byte() % 2 == 0); break;
    case 5: SceneRelease(); break;
    case 6:
        // With no view the flag byte stays unread and becomes the selector of the next call.
        if (CSceneMgr* view = CSceneMgr::Instance()) view->Active = in.byte() % 2 == 0;
        break;
    default:
        if (CSceneMgr* view = CSceneMgr::Instance()) view->Visible = in.byte() % 2 == 0;
        break;
    }
}

void CheckVertices(const rothmel::gfx::recording_log_t& log)
{
    for (const auto& draw : log.draws) {
        // Steps by whole vertices; leftover bytes shorter than one are skipped.
        for (std::size_t at = 0; at + sizeof(EffectScreenVertex) <= draw.vertices.size(); at += sizeof(EffectScreenVertex)) {
            EffectScreenVertex v;
            std::memcpy(&v, draw.vertices.data() + at, sizeof v);
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.rhw)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rothmel::gfx::recording_log_t* log = OpenRecordingDevice();
    if (log == nullptr) std::abort();
    rothmel::gfx::SetLogSink([](std::string_view) {});
    // Both are globals that outlive a run, so they go back to defaults or a result would depend on
    // earlier inputs.
    GetSceneInfo() = SceneInfo{};
    GetSceneCamera() = SceneCamera{};
    reader_t in(data, size);
    for (int calls = 0; in.more() && calls < 64; ++calls) Call(in);
    UpdateEffects(0.0);
    for (int frame = 0; frame < 100; ++frame) {
        // Leaves only this frame's draws for CheckVertices.
        log->Clear();
        UpdateEffects(0.1);
        DrawEffectLayer(5, 0xFFFFFFFFu);
        CheckVertices(*log);
        if (const CSceneMgr* view = CSceneMgr::Instance(); view != nullptr && view->Particles.size() > kMaxSceneParticles)
            std::abort();
    }
    ClearTasks();
    return 0;
}
