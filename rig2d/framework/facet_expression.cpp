/*
 * Turns an expression's JSON text into a list of parameter changes and plays that list onto a
 * model. FromJson parses through a holder that lives only for the call, and ApplyToModel replays
 * the stored changes in file order with the given fade weight, ignoring the time. Blend words
 * become numbers at load, so no text is compared when the expression is applied.
 */
#include "rig2d/framework/facet_expression.h"

#include <algorithm>

#include "rig2d/framework/facet_json_holder.h"
#include "rig2d/framework/facet_model.h"

namespace Rig2D::Facet::Framework {

namespace {

// Gives 1.0 for a missing key and for text, but keeps an explicit 0.
float FadeOrOne(Utils::Value& value)
{
    return value.HoldsNull() ? 1.0f : value.AsFloat(1.0f);
}

}  // namespace

FacetExpressionMotion* FacetExpressionMotion::FromJson(const std::uint8_t* bytes, std::size_t size)
{
    FacetJsonHolder holder(bytes, size);
    if (!holder.Document())
        return nullptr;
    Utils::Value& root = holder.Root();
    auto* expression = FrameworkNew<FacetExpressionMotion>();
    expression->fadeInLength_ = FadeOrOne(root["FadeInTime"]);
    expression->fadeOutLength_ = FadeOrOne(root["FadeOutTime"]);
    Utils::Value& parameters = root["Parameters"];
    // A missing or non-array Parameters gives an expression without changes, not a failure.
    const std::int32_t count = parameters.HoldsList() ? parameters.ElementCount() : 0;
    expression->changes_.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i) {
        Utils::Value& entry = parameters[i];
        ExpressionParameter change;
        change.target = InternName(entry["Id"].CharData());
        change.amount = entry["Value"].AsFloat();
        Utils::Value& blend = entry["Blend"];
        // Any other word, or no Blend at all, means add.
        change.blend = blend.SameAs("Multiply") ? 1 : blend.SameAs("Overwrite") ? 2 : 0;
        expression->changes_.PushBack(change);
    }
    return expression;
}

void FacetExpressionMotion::ApplyToModel(FacetModel* model, float, float fadeWeight, FacetMotionQueueEntry*)
{
    for (const ExpressionParameter& change : changes_) {
        switch (change.blend) {
        case 0: model->AddToParameter(change.target, change.amount, fadeWeight); break;
        case 1: model->ScaleParameter(change.target, change.amount, fadeWeight); break;
        case 2: model->WriteParameter(change.target, change.amount, fadeWeight); break;
        default: break;
        }
    }
}

}  // namespace Rig2D::Facet::Framework
