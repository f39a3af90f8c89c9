/*
 * Keeps the live characters, steps them by the clock and deletes them late. A scene reset moves
 * them to the release list, which ProcessReleaseList counts down; deleting the manager skips that
 * wait and disposes of the framework once no character is left.
 */
#include "rig2d/app/rig2d_manager.h"

#include "rig2d/app/app_model.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/framework/facet_renderer_d3d9.h"

namespace Rig2D::Facet::App {

namespace {

AppRig2DManager* manager = nullptr;

}  // namespace

AppRig2DManager* AppRig2DManager::Instance()
{
    if (!manager)
        manager = new AppRig2DManager();
    return manager;
}

AppRig2DManager* AppRig2DManager::Existing()
{
    return manager;
}

void AppRig2DManager::Destroy()
{
    delete manager;
    manager = nullptr;
}

void AppRig2DManager::UpdateAllModels(Rig2DClock& clock, double delta)
{
    // The clock gathers time even with no character loaded; one that is busy or not ready misses
    // the step.
    double step = 0.0;
    if (!clock.Advance(delta, step))
        return;
    for (AppModel* model : models) {
        if (model->IsReady() && !model->IsBusy())
            model->UpdateFrame(step);
    }
}

void AppRig2DManager::RetireAllModels()
{
    for (AppModel* model : models) {
        model->releaseRequested = true;
        // With a count of 2, the first ProcessReleaseList leaves 1 and the second reaches 0 and
        // deletes.
        releaseList.push_back({model, 2});
    }
    models.clear();
}

void AppRig2DManager::DropAllRenderers()
{
    for (AppModel* model : models) {
        model->offscreenFrame.ReleaseTarget();
        model->DetachRenderer();
    }
    Framework::FacetRenderer_D3D9::ReleaseDeviceObjects();
}

void AppRig2DManager::ProcessReleaseList()
{
    // Walking from the back keeps the indices still to be visited valid when an entry is erased.
    for (auto entry = releaseList.size(); entry-- > 0;) {
        if (--releaseList[entry].framesLeft > 0)
            continue;
        delete releaseList[entry].model;
        releaseList.erase(releaseList.begin() + static_cast<std::ptrdiff_t>(entry));
    }
}

AppRig2DManager::~AppRig2DManager()
{
    RetireAllModels();
    for (auto entry = releaseList.rbegin(); entry != releaseList.rend(); ++entry)
        delete entry->model;
    releaseList.clear();
    Framework::FacetFramework::Dispose();
}

}  // namespace Rig2D::Facet::App
