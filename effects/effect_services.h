// Hands the effect system to the layers below it: the 3D layer's and the scene's effect link
// (view capture, lights, update, layer drawing, clearing) and the scene-view script functions,
// which join the script interface registered before (install it after the script services).
#pragma once

void InstallEffectServices();
