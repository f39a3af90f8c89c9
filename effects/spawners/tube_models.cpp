#include "effects/spawners/tube_models.h"

#include "effects/framework/effect_resources.h"

CEffectModel* NewAxisTube(double duration, const EffectModelDesc& desc, const tube_shape_t& shape,
                          std::u16string_view texture, const D3DXVECTOR3& axis)
{
    auto* model = new CEffectModel(duration, desc, 5);
    if (!model->Registered() || !model->Model.CreateTube(shape.segments, shape.radius0, shape.radius1)) {
        delete model;
        return nullptr;
    }
    LoadEffectTexture(model->Texture, texture);
    model->Axis = axis;
    model->AlignToAxis = true;
    model->CullBack = false;
    return model;
}

void FadeModel(CEffectModel& model, float fadeIn, float fadeOut)
{
    model.Channels[kModelAlpha] = {AnimEnvelope1, {EaseLinear, 0}, {fadeIn}, {fadeOut}};
}

void RampModel(CEffectModel& model, std::uint32_t rgb0, std::uint32_t rgb1)
{
    float from[4], to[4];
    ColorToFloats(rgb0 & 0x00FFFFFFu, from);
    ColorToFloats(rgb1 & 0x00FFFFFFu, to);
    model.Model.SetColorRamp(from, to, EaseLinear);
}
