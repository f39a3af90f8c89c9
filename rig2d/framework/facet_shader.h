// The model renderer's effect (seven techniques: mask set-up, and normal, masked and inverted
// masked drawing with straight or premultiplied alpha) and its vertex declaration (x, y, u, v).
#pragma once
#include "platform/gfx/d3dx_effect.h"
#include "platform/gfx/device.h"

namespace Rig2D::Facet::Framework {

class FacetShader_D3D9 {
public:
    // The process-wide set, made on first use; Release deletes it.
    static FacetShader_D3D9* Instance();
    static void Release();

    virtual ~FacetShader_D3D9();

    // Makes the effect and declaration when neither exists (failures logged), then sets the
    // declaration on the device.
    void EnsureEffect(IDirect3DDevice9* device);
    void ReleaseEffect();
    ID3DXEffect* EffectObject() const { return effect_; }

private:
    ID3DXEffect* effect_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
};

}  // namespace Rig2D::Facet::Framework
