// The model's user data from riguserdata.json: texts attached to ids, the art-mesh ones listed
// apart.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_id.h"

namespace Rig2D::Facet::Framework {

class FacetModelUserData {
public:
    struct FacetModelUserDataNode {
        FacetId* kind = nullptr;
        FacetId* target = nullptr;
        fctString value;
    };

    // User data from riguserdata.json bytes, or null (logged) when the text does not parse.
    static FacetModelUserData* FromJson(const std::uint8_t* bytes, std::size_t size);
    static void Destroy(FacetModelUserData* userData);

    FacetModelUserData() = default;
    FacetModelUserData(const FacetModelUserData&) = delete;
    FacetModelUserData& operator=(const FacetModelUserData&) = delete;
    virtual ~FacetModelUserData();

    const fctVector<FacetModelUserDataNode*>& Entries() const { return entries_; }
    const fctVector<FacetModelUserDataNode*>& ArtMeshEntries() const { return artMeshEntries_; }

private:
    fctVector<FacetModelUserDataNode*> entries_;
    fctVector<FacetModelUserDataNode*> artMeshEntries_;
};

}  // namespace Rig2D::Facet::Framework
