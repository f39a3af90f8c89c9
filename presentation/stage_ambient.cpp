/*
 * Writes one ambient colour into both the field setting and the current setting of the 3D layer's
 * camera block.
 */
#include "presentation/stage_ambient.h"

#include "framework/camera.h"
#include "framework/layer3d.h"

namespace rothmel {

void LightStageModels(core::core_t& core)
{
    if (core.layer3d == nullptr)
        return;
    core::camera_block_t& camera = *core.layer3d->camera->block;
    camera.field_setting.ambientColor = kStageAmbient;
    camera.current_setting.ambientColor = kStageAmbient;
}

}  // namespace rothmel
