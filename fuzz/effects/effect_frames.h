// Frames of the effect fuzz targets: 1/60 s updates with every layer drawn on the recording
// device, the live particles kept under a bound.
#pragma once
#include <cstdlib>

#include "effects/framework/effect_task.h"
#include "effects/framework/vertex_manager.h"
#include "platform/gfx/recording_backend.h"

inline std::size_t LiveEffectParticles()
{
    std::size_t live = 0;
    for (std::int32_t type = 0; type < kRenderTypeCount; ++type)
        if (const CVertexMgr* manager = VertexMgrFor(type)) live += manager->LiveCount();
    return live;
}

// Runs the frames, calling afterUpdate after each update; aborts once the particles pass the
// bound.
inline void RunEffectFrames(rothmel::gfx::recording_log_t* log, int frames, std::size_t bound, void (*afterUpdate)())
{
    UpdateEffects(0.0);
    for (int frame = 0; frame < frames; ++frame) {
        log->Clear();
        UpdateEffects(1.0 / 60.0);
        afterUpdate();
        for (std::int32_t layer = 0; layer < kEffectLayerCount; ++layer) DrawEffectLayer(layer, 0xFFFFFFFFu);
        if (LiveEffectParticles() > bound) std::abort();
    }
}
