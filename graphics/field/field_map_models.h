// Loading a field's model: each material gets its definition entry (by material name, else by
// texture file name), a draw callback by kind, its extra textures, and the vertex components
// the field shaders need; water surfaces define the shared water plane.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/field/field_material.h"
#include "graphics/field/model.h"

class CXFileExtend;
class ID3DXMesh;

// One CFieldMap::LoadModel call's state, handed to the material set-up as its context.
struct SFieldLoadContext {
    CXFileExtend* definitions = nullptr;
    void* userData = nullptr;
    std::uint32_t flags = 0;
    float sumX1 = 0, topY = 0, sumZ1 = 0;
    float sumX2 = 0, bottomY = 0, sumZ2 = 0;
    D3DXVECTOR3 bestNormal{0, 0, 0};
    std::uint32_t waterCount = 0;
};

// The field material drawing's callbacks, which the set-up assigns by material kind. Null ones
// leave the material to the model's default draw.
struct SFieldMaterialCallbacks {
    model_draw_callback_t standardDraw = FieldMaterialDraw;
    model_draw_callback_t clipDraw = FieldClipDraw;
    model_advance_callback_t transAdvance = SeeThroughAdvance;
    model_draw_callback_t transDraw = SeeThroughDraw;
};
SFieldMaterialCallbacks& FieldMaterialCallbacks();

// Whether pixel and vertex shaders 2.0 may be used (the shader option, the effects switch and
// the device); the layer above installs its tests, and until then shaders are not used.
struct SFieldShaderCaps {
    bool (*pixel)() = nullptr;
    bool (*vertex)() = nullptr;
};
SFieldShaderCaps& FieldShaderCaps();
bool FieldCanUseShaders();
bool FieldCanUseVertexShaders();
// True when the device's depth format has a stencil (D15S1, D24S8, D24X4S4).
bool DepthFormatHasStencil();

// The material-creation callback of field models: (model, frame, container, record, load
// context) → 0.
std::int32_t FieldMaterialSetUp(CModel* model, D3DFrame* frame, D3DMesh* container, SModelMaterial* record,
                                void* context);
// Rewrites tangent and binormal of every vertex so the shaders' tangent frame follows the
// normal; E_FAIL without NORMAL, TANGENT and BINORMAL elements.
HRESULT FixTangentFrame(ID3DXMesh* mesh);
// The file paths of an animated texture's frames: trailing digits of the name count on in
// their width, a name without digits gets the numbers from 0.
std::vector<std::u16string> AnimeFrameNames(const std::u16string& texturePath, std::size_t count);
