// Expressions: timeless motions that add to, multiply or overwrite parameters, faded by the
// expression queue like any motion.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/framework/facet_motion.h"

namespace Rig2D::Facet::Framework {

class FacetExpressionMotion : public AFacetMotion {
public:
    struct ExpressionParameter {
        FacetId* target = nullptr;
        std::int32_t blend = 0;  // 0 add, 1 multiply, 2 overwrite
        float amount = 0.0f;
    };

    // An expression from rigexp.json bytes, or null (logged) when the text does not parse.
    static FacetExpressionMotion* FromJson(const std::uint8_t* bytes, std::size_t size);

    void ApplyToModel(FacetModel* model, float userTime, float fadeWeight, FacetMotionQueueEntry* entry) override;
    const fctVector<ExpressionParameter>& Changes() const { return changes_; }

private:
    fctVector<ExpressionParameter> changes_;
};

}  // namespace Rig2D::Facet::Framework
