#include "rig2d/app/cr2d_model.h"

#include <string>

#include "base/string_cast.h"
#include "framework/scene_links.h"
#include "graphics/device/d3d_application.h"
#include "rig2d/app/rig2d_context.h"
#include "rig2d/app/rig2d_manager.h"
#include "rig2d/framework/facet_renderer_d3d9.h"

namespace Rig2D::Facet::App {

namespace {

rothmel::scene_model_t* LoadModel(const std::u16string& file, std::int32_t mode)
{
    auto* model = new CR2DModel();
    if (model->Load(file, mode))
        return model;
    delete model;
    return nullptr;
}

rothmel::scene_model_t* CopyModel(rothmel::scene_model_t* source, std::int32_t)
{
    auto* original = dynamic_cast<CR2DModel*>(source);
    if (!original)
        return nullptr;
    auto* copy = new CR2DModel();
    if (original->DuplicateInto(*copy))
        return copy;
    delete copy;
    return nullptr;
}

}  // namespace

void CR2DModel::start_motion(std::u16string_view group, std::int32_t option)
{
    const std::string name = rothmel::string_cast<char, std::string>(std::u16string(group));
    SelectMotionGroup(name.c_str(), option);
}

void CR2DModel::draw()
{
    pivotX = pivot.x;
    pivotY = pivot.y;
    positionX = position.x + shake.x;
    positionY = position.y + shake.y;
    scaleX = scale.x;
    scaleY = scale.y;
    AppModel::rotation = scene_model_t::rotation;
    layerAlpha = opacity;
    DrawCharacter();
}

void InstallRig2DLink(Rig2DClock& clock)
{
    rothmel::rig2d_link_t& link = rothmel::Rig2DLink();
    link.running = [] { return Rig2DContext::Existing() != nullptr; };
    link.load_model = LoadModel;
    link.copy_model = CopyModel;
    link.update_models = [&clock](double seconds) {
        if (AppRig2DManager* manager = AppRig2DManager::Existing())
            manager->UpdateAllModels(clock, seconds);
    };
    link.update_speed = [&clock] { return clock.scale; };
    link.catch_up = [&clock] {
        AppRig2DManager* manager = AppRig2DManager::Existing();
        if (!manager)
            return;
        const double scale = clock.scale;
        clock.scale = 1.0;
        manager->UpdateAllModels(clock, Rig2DClock::kShortestStep);
        clock.scale = scale;
    };
    link.end_frame = [] {
        Framework::FacetRenderer_D3D9::FinishFrame(D3D_Device());
        if (AppRig2DManager* manager = AppRig2DManager::Existing())
            manager->ProcessReleaseList();
    };
}

void ClearRig2DLink()
{
    rothmel::Rig2DLink() = rothmel::rig2d_link_t{};
}

}  // namespace Rig2D::Facet::App
