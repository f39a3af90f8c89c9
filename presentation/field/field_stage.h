// The stage of a field scene: the field's .x model (and meshes placed on it) in field-map
// holders, advanced with the effects every frame and rendered into a viewport by the field
// renderer, which calls back at each of its passes so that the sprite characters, their shadows
// and the effect layers are drawn between the field's own passes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3dx_math.h"
#include "presentation/field/field_object.h"

class CFieldMap;
class D3DTexture;
struct SFieldSetting;

namespace senvaro {

// The field setting of the field scenes: camera, lights, fog and background of the running one.
SFieldSetting& FieldStageSetting();

// The environment "<mesh>_env.txt" beside a mesh path (a relative one found among the meshes),
// loaded into the field setting after resetting it; false (and the defaults) when it cannot be.
bool LoadFieldEnvironment(const char16_t* mesh_path);

class CFieldObj : public CObject {
public:
    explicit CFieldObj(const SObjectInfo& info) : CObject(info) {}

    void Unload() override { models_.clear(); }
    // The field "mesh\<name>.x" (a path as it stands) with its material definitions; its
    // animation 0 starts when it has one. Replaces what was loaded.
    bool Load(const char16_t* name) override;
    // Advances the field's models and the effects.
    void Update(double dt) override;
    const char* ClassName() const override { return "CFieldObj"; }

    // A mesh placed on the field; an empty reference when it does not load.
    std::weak_ptr<CFieldMap> AddModel(const char16_t* path, const D3DXMATRIX& placement);
    // The scene into the viewport (the whole back buffer when null) of the target (the back
    // buffer when null).
    void Render(const RECT* viewport, D3DTexture* target);
    // Called at each of the field renderer's passes before the default work; false skips it.
    virtual bool OnRenderPass(std::int32_t pass, std::uint32_t flags, std::int32_t argument);

    // The pass handler the field renderer calls; the answer 1 lets the renderer go on.
    bool HandlePass(std::int32_t pass, std::uint32_t flags);

    const std::vector<std::shared_ptr<CFieldMap>>& models() const { return models_; }

private:
    std::vector<std::shared_ptr<CFieldMap>> models_;
};

}  // namespace senvaro
