// One frame of a field: the shared render targets prepared for the options and the field, the
// reflection image (the scene mirrored in the water plane, with a sky plane) and the underwater
// image drawn into their textures, the background cleared or painted, the scene passes drawn
// into the main target, and with glare the final picture composed from an off-screen scene
// image with light streaks.
#pragma once
#include <cstdint>

#include "platform/gfx/d3dx_math.h"

class CFieldMap;
class CModel;
class D3DMesh;
class D3DTexture;
struct D3DFrame;
struct SFieldSetting;
struct SModelMaterial;

// target: a texture to draw into, or null for the back buffer; rect: the viewport rectangle or
// null; map null: the current field map. Without a setting the steps that read one (reflection,
// background image, glare streaks) are left out. Returns 0.
std::int32_t DrawField(D3DTexture* target, const SFieldSetting* setting, const RECT* rect, CFieldMap* map);
// Makes, keeps or releases the targets, the shadow map and the field shader for the options and
// the setting, switching off the features that cannot be had.
void PrepareFieldTargets(const SFieldSetting& setting, CFieldMap* map);
// The landscape background: the ground plane at the setting's height textured with the
// background image up to the horizon, fogged as the device fogs.
void DrawLandscape(D3DCOLOR colour, const SFieldSetting& setting);
// Widens the box (context: two D3DXVECTOR3, min then max) by the vertices of every shadow
// receiver; always 1.
std::int32_t ReceiverBoundsCallback(CModel* model, D3DFrame* frame, D3DMesh* container, SModelMaterial* record,
                                    void* context);
// The base size of the field's targets: the smallest power of two not below the smaller
// back-buffer side, at least 256 (0 before the first preparation).
std::uint32_t FieldBaseSize();
