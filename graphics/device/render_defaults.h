// Shared render records that drawing code starts from and copies before changing: the default
// directional light and the default material. (The default camera, perspective, blend presets
// and identity bone are the object framework's shared records.)
#pragma once
#include <memory>

#include "platform/gfx/d3d_types.h"

// Directional, pointing along +Y, all colours black.
const std::shared_ptr<const D3DLIGHT9>& GetDefaultLight();
// Diffuse and ambient white, no specular or emission.
const std::shared_ptr<const D3DMATERIAL9>& GetDefaultMaterial();
