#include "camp/menus/buildup_effect.h"

#include <cmath>
#include <optional>

#include "app/startup.h"
#include "base/debug_log.h"
#include "camp/camp_links.h"
#include "camp/camp_scene.h"
#include "camp/solid_flash.h"
#include "effects/classes/upper.h"
#include "framework/camera.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/data_io.h"

namespace rothmel::camp {
namespace {

// Where the figure stands (the lower right of the logical screen), a little in front of it.
constexpr float kFigureX = 1184.0f;
constexpr float kFigureY = 684.0f;
constexpr float kDepth = 0.9f;
constexpr std::uint32_t kFirstColour = 0xC8C83232;
constexpr std::uint32_t kSecondColour = 0xC8C85032;

// The world point under the figure's place on the screen, through the last camera drawn; none
// before any camera was drawn.
std::optional<D3DXVECTOR3> figure_point()
{
    const D3DVIEWPORT9& viewport = camera_snapshot.stored_viewport;
    if (viewport.Width == 0 || viewport.Height == 0) return std::nullopt;
    const auto scale = static_cast<float>(uiScale);
    const D3DXVECTOR3 screen(kFigureX * scale + static_cast<float>(letterboxRect.left),
                             kFigureY * scale + static_cast<float>(letterboxRect.top), kDepth);
    D3DXVECTOR3 world(0.0f, 0.0f, 0.0f);
    if (D3DXVec3Unproject(&world, &screen, &viewport, &camera_snapshot.stored_view_projection, nullptr, nullptr) == nullptr)
        return std::nullopt;
    if (!std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z)) return std::nullopt;
    return world;
}

}  // namespace

void buildup_effect_t::play(system_t& system) const
{
    make_solid_flash(system);
    io_t* io = system.io_raw;
    if (io != nullptr && io->is_battle()) {
        for (const char16_t* sound : {u"ef064", u"ef109", u"ef802"}) PlayCampSound(sound);
        return;
    }
    const std::optional<D3DXVECTOR3> point = io != nullptr && io->get_3d_layer() != nullptr ? figure_point() : std::nullopt;
    if (!point) {
        DebugPrintf("Camp: development effect, the flash only (no figure layer drawn)");
        return;
    }
    // A size from the tables that is no number, or out of all measure, takes the default.
    const float tuned = config::tuning_float(72, 5.0f);
    const float size = (std::isfinite(tuned) && std::abs(tuned) <= 1000.0f ? tuned : 5.0f) * 0.4f * 0.15f;
    const D3DXVECTOR3 at = *point;
    // The tasks belong to the effect table, which the camp's figure layer advances and draws.
    new efEffect::CUpper(at, kFirstColour, 1.0f, true, 5, size);
    new efEffect::CUpper(at, kSecondColour, 1.0f, true, 5, size);
    DebugPrintf("Camp: development effect at (%.2f, %.2f, %.2f), size %.2f", at.x, at.y, at.z, size);
}

}  // namespace rothmel::camp
