/*
 * Starts the layer on the one context and on a clock kept here, and stops it so that nothing
 * outlives what it points to. The framework is given the addresses of the context's allocator and
 * settings, and the link a reference to the clock, so the context and then the clock go last.
 */
#include "rig2d/app/rig2d_layer.h"

#include <memory>

#include "graphics/device/d3d_application.h"
#include "rig2d/app/cr2d_model.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/framework/facet_renderer_d3d9.h"

namespace Rig2D::Facet::App {

namespace {

std::unique_ptr<Rig2DClock> clock;

}  // namespace

void StartRig2D()
{
    clock = std::make_unique<Rig2DClock>();
    Rig2DContext* context = Rig2DContext::Instance();
    const Rig2DScreen screen = CurrentRig2DScreen();
    context->view->InitializeMatrices(screen);
    context->settings.logSink = FrameworkLogLine;
    context->settings.logThreshold = Framework::kLogWarning;
    Framework::FacetFramework::StartUp(&context->allocator, &context->settings);
    Framework::FacetFramework::Initialize();
    Framework::FacetRenderer_D3D9::Install();
    Framework::FacetRenderer_D3D9::SetDeviceAndMaskSets(1, d3dApplication ? d3dApplication->device : nullptr);
    AppRig2DManager::Instance();
    context->view->CreateSpriteAndShaders(screen);
    clock->Reset();
    InstallRig2DLink(*clock);
}

void StopRig2D()
{
    // Existing makes no context, so a stop without a start, or a second stop, ends here.
    Rig2DContext* context = Rig2DContext::Existing();
    if (!context)
        return;
    ClearRig2DLink();
    context->view->ReleaseSpriteAndShaders();
    AppRig2DManager::Destroy();
    // The view's destructor also takes back its device-reset handler, which was registered with
    // the view's address.
    context->view.reset();
    Rig2DContext::Destroy();
}

Rig2DClock* LayerClock()
{
    return clock.get();
}

void InstallRig2DServices(rothmel::app::rig2d_services_t& services)
{
    services.start = StartRig2D;
    services.stop = [] {
        StopRig2D();
        clock.reset();
    };
}

}  // namespace Rig2D::Facet::App
