// The platform-neutral base of the model renderer: the drawing settings every backend shares.
// Make returns whatever the installed backend builds; without one there is no renderer.
#pragma once
#include <cstdint>

#include "rig2d/framework/facet_matrix.h"
#include "rig2d/framework/facet_model.h"

namespace Rig2D::Facet::Framework {

// A backend reads these settings while it draws, so a change made between two draws applies from
// the next one.
class FacetRenderer {
public:
    using Factory = FacetRenderer* (*)();

    FacetRenderer() = default;
    // Not copyable: a backend may own resources through raw pointers, as the Direct3D 9 one owns
    // its mask manager, and a copy would delete them twice.
    FacetRenderer(const FacetRenderer&) = delete;
    FacetRenderer& operator=(const FacetRenderer&) = delete;

    virtual void Prepare(FacetModel* model, std::int32_t maskBufferCount);
    // Forwards to the virtual two-argument form with one mask buffer. A derived class that
    // declares only one overload hides the other by name unless it adds a using declaration.
    virtual void Prepare(FacetModel* model) { Prepare(model, 1); }
    // Destroy deletes through a base pointer, which needs this to be virtual.
    virtual ~FacetRenderer() = default;
    virtual void RenderModel() = 0;
    virtual void DrawMeshGeneric(std::int32_t textureNumber, std::int32_t indexCount, std::int32_t vertexCount,
                                 const std::uint16_t* indices, const float* positions, const float* uvs,
                                 float opacity, std::int32_t blending, bool invertedMask) = 0;
    virtual void SaveDeviceState() = 0;
    virtual void RestoreDeviceState() = 0;

    // A renderer of the installed backend, or null while none is installed.
    static FacetRenderer* Make();
    static void Destroy(FacetRenderer* renderer);
    static void InstallFactory(Factory factory);

    FacetMatrix44& Transform() { return transform_; }
    FacetTextureColor& Tint() { return tint_; }
    // The Direct3D 9 renderer overwrites this before each drawable with the drawable's own flag,
    // so a value set from outside does not last through RenderModel.
    void SetCullBackFaces(bool cull) { cullBackFaces_ = cull; }
    bool CullBackFaces() const { return cullBackFaces_; }
    void SetPremultiplied(bool premultiplied) { premultiplied_ = premultiplied; }
    bool Premultiplied() const { return premultiplied_; }
    void SetAnisotropyLevel(float level) { anisotropyLevel_ = level; }
    float AnisotropyLevel() const { return anisotropyLevel_; }
    FacetModel* Model() const { return model_; }
    void SetPerDrawableMasks(bool perDrawable) { perDrawableMasks_ = perDrawable; }
    bool PerDrawableMasks() const { return perDrawableMasks_; }

private:
    FacetMatrix44 transform_;
    FacetTextureColor tint_;
    bool cullBackFaces_ = false;
    bool premultiplied_ = false;
    float anisotropyLevel_ = 0.0f;
    FacetModel* model_ = nullptr;
    bool perDrawableMasks_ = false;
};

}  // namespace Rig2D::Facet::Framework
