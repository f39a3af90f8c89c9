/*
 * Holds the process-wide factory that a backend installs and Make calls, so callers get a renderer
 * without naming its class; the base Prepare only records the model.
 */
#include "rig2d/framework/facet_renderer.h"

namespace Rig2D::Facet::Framework {

namespace {

FacetRenderer::Factory factory = nullptr;

}  // namespace

void FacetRenderer::Prepare(FacetModel* model, std::int32_t)
{
    model_ = model;
}

FacetRenderer* FacetRenderer::Make()
{
    return factory ? factory() : nullptr;
}

void FacetRenderer::Destroy(FacetRenderer* renderer)
{
    FrameworkDelete(renderer);
}

void FacetRenderer::InstallFactory(Factory make)
{
    factory = make;
}

}  // namespace Rig2D::Facet::Framework
