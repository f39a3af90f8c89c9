// The pose: groups of alternative parts kept mutually exclusive, the part whose switch parameter
// is on fading in while the others fade out, and linked parts copying their leader's opacity.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_id.h"

namespace Rig2D::Facet::Framework {

class FacetModel;

class FacetPose {
public:
    class PartData {
    public:
        virtual ~PartData() = default;
        void Bind(FacetModel* model);

        FacetId* partName = nullptr;
        std::int32_t switchParam = 0;
        std::int32_t partSlot = 0;
        fctVector<PartData> followers;
    };

    // A pose from rigpose.json bytes, or null (logged) when the text does not parse.
    static FacetPose* FromJson(const std::uint8_t* bytes, std::size_t size);
    static void Destroy(FacetPose* pose);

    virtual ~FacetPose() = default;
    void Apply(FacetModel* model, float deltaSeconds);
    float SwitchTime() const { return switchTime_; }

private:
    void Reset(FacetModel* model);
    void FadeGroup(FacetModel* model, std::int32_t begin, std::int32_t count, float deltaSeconds);

    fctVector<PartData> parts_;
    fctVector<std::int32_t> groupSizes_;
    float switchTime_ = 0.5f;
    FacetModel* boundModel_ = nullptr;
};

}  // namespace Rig2D::Facet::Framework
